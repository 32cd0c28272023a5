// The shared touch controls: a caption's click relay (press, release, click,
// nothing while disabled) and the up-down laid horizontally.
#include "core/ui/up_down.h"
#include "core/ui/widgets.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(TouchControls, ClickRelayReportsPressReleaseAndClickOfAnEnabledCaption) {
    QLabel caption("On");
    caption.resize(80, 30);
    auto* relay = new ui::ClickRelay(&caption);
    QSignalSpy pressed(relay, &ui::ClickRelay::pressed), released(relay, &ui::ClickRelay::released),
        clicked(relay, &ui::ClickRelay::clicked);
    QTest::mouseClick(&caption, Qt::LeftButton, {}, QPoint(40, 15));
    EXPECT_EQ(pressed.size(), 1);
    EXPECT_EQ(released.size(), 1);
    EXPECT_EQ(clicked.size(), 1);
    // Released outside: no click.
    QTest::mousePress(&caption, Qt::LeftButton, {}, QPoint(40, 15));
    QTest::mouseRelease(&caption, Qt::LeftButton, {}, QPoint(200, 15));
    EXPECT_EQ(released.size(), 2);
    EXPECT_EQ(clicked.size(), 1);
    // A disabled caption (its command runs) takes no touch.
    caption.setEnabled(false);
    QTest::mouseClick(&caption, Qt::LeftButton, {}, QPoint(40, 15));
    EXPECT_EQ(pressed.size(), 2);
    EXPECT_EQ(clicked.size(), 1);
}

TEST(TouchControls, AHorizontalUpDownGoesUpOnTheRightAndDownOnTheLeft) {
    ui::TUpDown ud;
    ud.resize(100, 40);
    ud.SetOrientation(Qt::Horizontal);
    ud.SetRange(0, 10);
    ud.SetPosition(5);
    QSignalSpy clicked(&ud, &ui::TUpDown::clicked);
    QTest::mouseClick(&ud, Qt::LeftButton, {}, QPoint(80, 20));
    EXPECT_EQ(ud.Position(), 6);
    QTest::mouseClick(&ud, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseClick(&ud, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(ud.Position(), 4);
    ASSERT_EQ(clicked.size(), 3);
    EXPECT_EQ(clicked[0][0].value<ui::TUpDown::Button>(), ui::TUpDown::Button::Up);
    EXPECT_EQ(clicked[2][0].value<ui::TUpDown::Button>(), ui::TUpDown::Button::Down);
    // Vertical (the default): up on top.
    ui::TUpDown vertical;
    vertical.resize(30, 60);
    vertical.SetRange(0, 10);
    QTest::mouseClick(&vertical, Qt::LeftButton, {}, QPoint(15, 10));
    EXPECT_EQ(vertical.Position(), 1);
}

} // namespace
