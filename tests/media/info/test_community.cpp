// The community menu: not-active lines, the icons and captions that open
// pages, the frame while pressed; the home status board.
#include "info_test.h"

#include "media/info/community_menu.h"
#include "media/info/notices.h"
#include "media/info/weather.h"

#include <QMouseEvent>

using namespace infotest;

namespace {

class Community : public InfoTest {};

int IconIndex(const char* name) {
    for (int i = 0; i < TfrmCommunity::kIcons; ++i)
        if (QLatin1String(TfrmCommunity::Icons()[i].image) == QLatin1String(name)) return i;
    return -1;
}

// Each click on a not-active icon puts a numbered line on top of the memo, and the number runs on
// from 1 to 2; the single line feed shows the memo holds exactly those two lines.
TEST_F(Community, NotActiveIconsWriteNumberedLinesOnTop) {
    auto& p = Open<TfrmCommunity>();
    Click(p.img[IconIndex("imgBulletin")]);
    EXPECT_EQ(MemoTop(p.memo), "1.This function is not active.");
    Click(p.img[IconIndex("imgVote")]);
    EXPECT_EQ(MemoTop(p.memo), "2.This function is not active.");
    EXPECT_EQ(p.memo->toPlainText().count('\n'), 1);
}

TEST_F(Community, IconsOpenTheirPagesAndOnlyFiveCaptionsDo) {
    auto& p = Open<TfrmCommunity>();
    int opened = 0;
    // The hook closes each notice page as soon as it shows, so opened counts every opening and the
    // menu stays in front for the next step.
    WhenShown<TfrmNotice>([&opened](TfrmNotice& n) {
        ++opened;
        n.close();
    });
    Click(p.img[IconIndex("imgNotice")]);
    EXPECT_EQ(opened, 1);
    // The notice caption only frames its icon.
    const int notice = IconIndex("imgNotice");
    // shapeTop is the frame around the pressed icon: it shows while the caption is pressed and
    // hides on release. After the short wait, opened still at 1 and an empty memo show the notice
    // caption neither opens its page nor writes the not-active line.
    QTest::mousePress(p.lbl[notice], Qt::LeftButton, {}, p.lbl[notice]->rect().center());
    auto* top = Find<QWidget>(&p, "shapeTop");
    EXPECT_TRUE(top->isVisible());
    QTest::mouseRelease(p.lbl[notice], Qt::LeftButton, {}, p.lbl[notice]->rect().center());
    EXPECT_FALSE(top->isVisible());
    QTest::qWait(20);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(p.memo->toPlainText(), "");

    // The weather caption opens the weather page as its icon does.
    WhenShown<TfrmWeatherForecast>([&opened](TfrmWeatherForecast& w) {
        ++opened;
        w.close();
    });
    Click(p.lbl[IconIndex("imgWeather")]);
    EXPECT_EQ(opened, 2);

    int captionsOpening = 0;
    // labelOpens is summed as a count, so exactly five entries of the icon table have captions
    // that open pages as their icons do.
    for (const auto& icon : TfrmCommunity::Icons())
        captionsOpening += icon.labelOpens;
    EXPECT_EQ(captionsOpening, 5);
}

TEST_F(Community, HomeStatusShowsItsBoardAndTheNotActiveLine) {
    // Texts of the HomeStatus section fill the board: key 00003 becomes the title at index 2,
    // 00012 its status, and 00010 the status at index 0.
    SetText("HomeStatus", "00003", "Water tank");
    SetText("HomeStatus", "00012", "Full");
    SetText("HomeStatus", "00010", "Normal");
    auto& p = Open<TfrmHomeStatus>();
    EXPECT_EQ(p.lblTitle_[2]->text(), "Water tank");
    EXPECT_EQ(p.lblStatus[2]->text(), "Full");
    EXPECT_EQ(p.lblStatus[0]->text(), "Normal");
    EXPECT_EQ(MemoTop(p.memo), "1.This function is not active.");
}

} // namespace
