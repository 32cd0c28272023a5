// The shared touch controls: a caption's click relay (press, release, click,
// nothing while disabled), the touch button's signals on picture and caption
// (a caption lying over its picture passes the touch on) and the up-down
// laid horizontally, and a touch held on a control or a list, which asks
// for its menu when nothing came between, and the rows of that menu.
#include "core/ui/held_touch.h"
#include "core/ui/selection_frame.h"
#include "core/ui/touch_button.h"
#include "core/ui/up_down.h"
#include "core/ui/widgets.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

#include "tests/support/touch.h"
#include "tests/support/when_true.h"

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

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

// What one gesture on a touch button's picture or caption reports.
struct GestureCase {
    const char* name;
    bool onCaption;
    enum Gesture { Click, ReleaseOutside, DoubleTouch, Disabled } gesture;
    int pressed, released, clicked, doubleClicked;
};

TEST(TouchControls, ATouchButtonReportsEachGestureOnPictureAndCaption) {
    const GestureCase cases[] = {
        {"click on the picture", false, GestureCase::Click, 1, 1, 1, 0},
        {"click on the caption", true, GestureCase::Click, 1, 1, 1, 0},
        {"released outside the picture", false, GestureCase::ReleaseOutside, 1, 1, 0, 0},
        {"released outside the caption", true, GestureCase::ReleaseOutside, 1, 1, 0, 0},
        // Both touches click; the second also reports the double touch.
        {"double touch on the picture", false, GestureCase::DoubleTouch, 2, 2, 2, 1},
        {"double touch on the caption", true, GestureCase::DoubleTouch, 2, 2, 2, 1},
        {"double touch on a disabled caption", true, GestureCase::Disabled, 0, 0, 0, 0},
    };
    for (const GestureCase& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget host;
        host.resize(300, 200);
        ui::TouchButton* button =
            ui::MakeTouchButton(&host, "imgGo", "lblGo", {50, 50, 120, 60}, ui::TextLook(18));
        int handled = 0;
        // The control each click and double touch says it was touched on.
        std::vector<QWidget*> touched;
        button->OnClick([&] {
            ++handled;
            touched.push_back(button->TouchedControl());
        });
        QObject::connect(button, &ui::TouchButton::doubleClicked,
                         [&] { touched.push_back(button->TouchedControl()); });
        QSignalSpy pressed(button, &ui::TouchButton::pressed), released(button, &ui::TouchButton::released),
            clicked(button, &ui::TouchButton::clicked), doubled(button, &ui::TouchButton::doubleClicked);
        QWidget* target = c.onCaption ? static_cast<QWidget*>(button->Caption()) : button->Picture();
        const QPoint inside(60, 30);
        switch (c.gesture) {
        case GestureCase::Click:
            QTest::mouseClick(target, Qt::LeftButton, {}, inside);
            break;
        case GestureCase::ReleaseOutside:
            QTest::mousePress(target, Qt::LeftButton, {}, inside);
            QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(200, 30));
            break;
        case GestureCase::Disabled:
            button->SetEnabled(false);
            [[fallthrough]];
        case GestureCase::DoubleTouch:
            QTest::mouseClick(target, Qt::LeftButton, {}, inside);
            // A screen sends the second touch as a double click and its
            // release; QTest sends only the double click.
            QTest::mouseDClick(target, Qt::LeftButton, {}, inside);
            QTest::mouseRelease(target, Qt::LeftButton, {}, inside);
            break;
        }
        EXPECT_EQ(pressed.size(), c.pressed);
        EXPECT_EQ(released.size(), c.released);
        EXPECT_EQ(clicked.size(), c.clicked);
        EXPECT_EQ(handled, c.clicked);
        EXPECT_EQ(doubled.size(), c.doubleClicked);
        EXPECT_EQ(touched, std::vector<QWidget*>(size_t(c.clicked + c.doubleClicked), target));
        EXPECT_EQ(button->TouchedControl(), nullptr) << "after the touch";
        touched.clear();
        button->SetEnabled(true);
        button->Click();
        EXPECT_EQ(touched, std::vector<QWidget*>{nullptr}) << "a click from code touched nothing";
    }
}

TEST(TouchControls, ATouchButtonFramedWhileRunningKeepsItsFrameUntilTheHandlerReturns) {
    QWidget host;
    host.resize(300, 200);
    ui::SelectionFrame frame(&host, "shapeLeft", "shapeRight", "shapeTop", "shapeBottom");
    ui::TouchButton* button =
        ui::MakeTouchButton(&host, "imgGo", "lblGo", {50, 50, 120, 60}, ui::TextLook(18));
    button->SetFrame(&frame);
    bool framedMeanwhile = false;
    button->OnClick([&] { framedMeanwhile = frame.IsShown(); });
    // By default the frame goes with the finger.
    QTest::mouseClick(button->Caption(), Qt::LeftButton, {}, QPoint(60, 30));
    EXPECT_FALSE(framedMeanwhile);
    button->SetFramedWhileRunning(true);
    QTest::mouseClick(button->Caption(), Qt::LeftButton, {}, QPoint(60, 30));
    EXPECT_TRUE(framedMeanwhile);
    EXPECT_FALSE(frame.IsShown());
    // A click without a touch (keyboard, tests) frames it as well.
    framedMeanwhile = false;
    button->Click();
    EXPECT_TRUE(framedMeanwhile);
    EXPECT_FALSE(frame.IsShown());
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

// A caption that only gives touch feedback still passes a touch on the part
// of it lying over its picture: the finger cannot reach the picture there.
TEST(TouchControls, ACaptionThatDoesNotClickPassesOnATouchOverItsPicture) {
    struct Case {
        const char* name;
        QRect caption;
        bool clicks;
    };
    const Case cases[] = {
        {"the caption on the whole picture (a Save button)", {100, 100, 130, 64}, true},
        {"the caption under the picture", {100, 170, 130, 24}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget page;
        page.resize(400, 300);
        auto* picture = ui::MakeImage(&page, "imgSave", {100, 100, 130, 64});
        auto* caption =
            ui::MakeLabel(&page, "lblSave", c.caption, ui::TextLook(18, true, Qt::AlignCenter), "Save");
        auto* button = new ui::TouchButton(picture, caption);
        button->SetCaptionClicks(false);
        int clicks = 0;
        button->OnClick([&] { ++clicks; });
        page.show();
        ASSERT_EQ(support::WidgetAt(&page, caption->geometry().center()), caption)
            << "the caption lies on top";
        support::TouchCentre(caption);
        EXPECT_EQ(clicks, c.clicks ? 1 : 0);
        support::TouchAt(&page, picture->geometry().topLeft() + QPoint(2, 2));
        EXPECT_EQ(clicks, c.clicks ? 2 : 1) << "the picture's own corner clicks";
    }
}

// A touch held on a touch button: once the hold time has passed with the
// finger still and down, the control is asked for its context menu at the
// finger's place, the button sees the finger leave (its frame goes) and
// nothing clicks, the release included. A shorter touch, or a finger that
// drifts away before the time, clicks as before and asks for no menu.
TEST(TouchControls, ATouchHeldOnAControlAsksForItsMenuAndClicksNothing) {
    struct Case {
        const char* name;
        enum Gesture { Short, Held, Drifted, HeldByTheTimer } gesture;
        int menus, clicks;
    };
    const Case cases[] = {
        {"a short touch", Case::Short, 0, 1},
        {"a held touch", Case::Held, 1, 0},
        {"a finger that drifts before the time", Case::Drifted, 0, 1},
        {"a touch held until the timer ends", Case::HeldByTheTimer, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget host;
        host.resize(300, 200);
        ui::SelectionFrame frame(&host, "l", "r", "t", "b");
        ui::TouchButton* button =
            ui::MakeTouchButton(&host, "imgGo", "lblGo", {50, 50, 120, 60}, ui::TextLook(18));
        button->SetFrame(&frame);
        QWidget* picture = button->Picture();
        picture->setContextMenuPolicy(Qt::CustomContextMenu);
        ui::HeldTouch* hold = ui::MenuOnHeldTouch(picture); // after the button
        EXPECT_EQ(ui::HeldTouchOf(picture), hold);
        EXPECT_EQ(ui::MenuOnHeldTouch(picture), hold) << "one watch a control";
        int clicks = 0;
        button->OnClick([&] { ++clicks; });
        std::vector<QPoint> menus;
        QObject::connect(picture, &QWidget::customContextMenuRequested,
                         [&](const QPoint& at) { menus.push_back(at); });
        host.show();
        const QPoint finger(40, 20);
        if (c.gesture == Case::HeldByTheTimer) hold->SetHoldTime(0);
        QTest::mousePress(picture, Qt::LeftButton, {}, finger);
        EXPECT_TRUE(hold->Waiting());
        EXPECT_TRUE(frame.IsShown());
        if (c.gesture == Case::Drifted) {
            QTest::mouseMove(picture, finger + QPoint(ui::HeldTouch::kDrift + 1, 0));
            EXPECT_FALSE(hold->Waiting());
        }
        if (c.gesture == Case::Held || c.gesture == Case::Drifted) hold->TimeUp();
        if (c.gesture == Case::HeldByTheTimer) {
            QSignalSpy asked(picture, &QWidget::customContextMenuRequested);
            EXPECT_TRUE(asked.wait(15000));
        }
        if (c.menus) {
            EXPECT_FALSE(frame.IsShown()) << "the touch ended for the button";
            QTest::mouseMove(picture, finger + QPoint(60, 0)); // dropped until the finger is up
        }
        QTest::mouseRelease(picture, Qt::LeftButton, {}, finger);
        EXPECT_FALSE(hold->Waiting());
        EXPECT_FALSE(frame.IsShown());
        EXPECT_EQ(menus, std::vector<QPoint>(size_t(c.menus), finger));
        EXPECT_EQ(clicks, c.clicks);
        // The next touch is a touch again.
        QTest::mouseClick(picture, Qt::LeftButton, {}, finger);
        EXPECT_EQ(clicks, c.clicks + 1);
        EXPECT_EQ(menus.size(), size_t(c.menus));
    }
}

// A list takes the watch on its viewport: a held touch on an entry asks the
// list for its menu (at the place in the viewport, as a right-click does)
// and clicks no entry, whether or not the entry was chosen before, and
// leaves the entry touched chosen for the menu to act on; a shorter touch
// clicks it.
TEST(TouchControls, ATouchHeldOnAListAsksTheListForItsMenu) {
    for (const bool chosenBefore : {false, true}) {
        SCOPED_TRACE(chosenBefore ? "the entry chosen before" : "another entry chosen before");
        QTreeWidget list;
        list.resize(300, 200);
        list.setColumnCount(1);
        for (const char* name : {"First", "Second"})
            new QTreeWidgetItem(&list, QStringList{QString::fromLatin1(name)});
        list.setContextMenuPolicy(Qt::CustomContextMenu);
        ui::HeldTouch* hold = ui::MenuOnHeldTouch(list.viewport());
        QStringList chosenAtMenu;
        std::vector<QPoint> menus;
        QObject::connect(&list, &QWidget::customContextMenuRequested, [&](const QPoint& at) {
            menus.push_back(at);
            for (QTreeWidgetItem* item : list.selectedItems())
                chosenAtMenu << item->text(0);
        });
        QStringList clicked;
        QObject::connect(&list, &QTreeWidget::itemClicked,
                         [&](QTreeWidgetItem* item) { clicked << item->text(0); });
        list.show();
        list.setCurrentItem(list.topLevelItem(chosenBefore ? 1 : 0));
        const QPoint second = list.visualItemRect(list.topLevelItem(1)).center();
        QTest::mousePress(list.viewport(), Qt::LeftButton, {}, second);
        hold->TimeUp();
        QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, second);
        EXPECT_EQ(menus, std::vector<QPoint>{second});
        EXPECT_EQ(chosenAtMenu, QStringList{"Second"});
        EXPECT_TRUE(clicked.isEmpty());
        EXPECT_EQ(list.selectedItems(), QList<QTreeWidgetItem*>{list.topLevelItem(1)});
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, second);
        EXPECT_EQ(clicked, QStringList{"Second"});
        EXPECT_EQ(menus.size(), 1u);
    }
}

// A touch held on a control in a window of its own, and what comes between
// the finger going down and the hold's time running out.
struct HeldScene {
    QWidget host;
    QWidget* panel = nullptr; // the control's panel
    ui::TouchButton* button = nullptr;
    QWidget* picture = nullptr;
    QLabel* beside = nullptr;        // another control of the window
    std::function<void()> onPress;   // the button's press handler
    std::unique_ptr<QDialog> box;    // a question
    std::unique_ptr<QWidget> window; // another window
    std::unique_ptr<QMenu> popup;    // another menu
    bool boxShown = false;

    HeldScene() {
        host.resize(400, 300);
        panel = new QWidget(&host);
        panel->setGeometry(0, 0, 400, 200);
        button = ui::MakeTouchButton(panel, "imgGo", "lblGo", {50, 50, 120, 60}, ui::TextLook(18));
        picture = button->Picture();
        picture->setContextMenuPolicy(Qt::CustomContextMenu);
        ui::MenuOnHeldTouch(picture);
        beside = new QLabel(QStringLiteral("Other"), &host);
        beside->setGeometry(250, 220, 100, 40);
        QObject::connect(button, &ui::TouchButton::pressed, [this] {
            if (onPress) onPress();
        });
    }
    // The question the press asks, answered as soon as it shows (exec), or
    // left open (open).
    void AskOnPress(bool answered) {
        onPress = [this, answered] {
            box = std::make_unique<QDialog>(&host);
            box->setModal(true);
            if (!answered) return box->open();
            const support::WhenTrue answer([this] { return box->isVisible(); },
                                           [this] {
                                               boxShown = true;
                                               box->accept();
                                           });
            box->exec();
        };
    }
};

// A touch held on a control opens its menu only when the finger is still
// down on the control when the time runs out, and nothing came between: a
// question the press itself opened (answered by then or not), a release
// anywhere, the control hidden, disabled, moved or covered, a popup or
// another window shown or activated. The touch is then an ordinary one.
TEST(TouchControls, AHeldTouchOpensNoMenuWhenSomethingCameBetween) {
    struct Case {
        const char* name;
        std::function<void(HeldScene&)> before;    // the finger not yet down
        std::function<void(HeldScene&)> meanwhile; // the finger down
        int menus;
    };
    const auto waitActive = [](QWidget* w) {
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    };
    const Case cases[] = {
        {"nothing comes between", {}, {}, 1},
        {"a question the press opened, answered at once", [](HeldScene& s) { s.AskOnPress(true); },
         [](HeldScene& s) { EXPECT_TRUE(s.boxShown); }, 0},
        {"a question the press opened, still open", [](HeldScene& s) { s.AskOnPress(false); },
         [](HeldScene& s) { EXPECT_EQ(QApplication::activeModalWidget(), s.box.get()); }, 0},
        {"the finger lifted on another control",
         {},
         [](HeldScene& s) { QTest::mouseRelease(s.beside, Qt::LeftButton, {}, QPoint(5, 5)); },
         0},
        {"the control hidden", {}, [](HeldScene& s) { s.picture->hide(); }, 0},
        {"its panel hidden", {}, [](HeldScene& s) { s.panel->hide(); }, 0},
        {"the control disabled", {}, [](HeldScene& s) { s.picture->setEnabled(false); }, 0},
        {"its panel disabled", {}, [](HeldScene& s) { s.panel->setEnabled(false); }, 0},
        {"the control moved from under the finger",
         {},
         [](HeldScene& s) { s.picture->move(s.picture->pos() + QPoint(0, 80)); },
         0},
        {"another control shown over the finger",
         {},
         [](HeldScene& s) {
             s.beside->setGeometry(s.picture->geometry());
             s.beside->raise();
         },
         0},
        {"a popup opened",
         {},
         [](HeldScene& s) {
             s.popup = std::make_unique<QMenu>();
             s.popup->addAction(QStringLiteral("Elsewhere"));
             s.popup->popup(QPoint(300, 250));
         },
         0},
        {"another window shown",
         {},
         [](HeldScene& s) {
             s.window = std::make_unique<QWidget>();
             s.window->resize(100, 100);
             s.window->show();
         },
         0},
        {"another window activated",
         [waitActive](HeldScene& s) {
             s.window = std::make_unique<QWidget>();
             s.window->resize(100, 100);
             s.window->show();
             waitActive(s.window.get());
             waitActive(&s.host);
         },
         [waitActive](HeldScene& s) { waitActive(s.window.get()); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeldScene s;
        s.host.show();
        waitActive(&s.host);
        if (c.before) c.before(s);
        std::vector<QPoint> menus;
        QObject::connect(s.picture, &QWidget::customContextMenuRequested,
                         [&](const QPoint& at) { menus.push_back(at); });
        ui::HeldTouch* hold = ui::HeldTouchOf(s.picture);
        const QPoint finger(40, 20);
        QTest::mousePress(s.picture, Qt::LeftButton, {}, finger);
        if (c.meanwhile) c.meanwhile(s);
        if (c.menus) {
            EXPECT_TRUE(hold->Waiting());
        }
        hold->TimeUp(); // the second has passed, the finger still down
        EXPECT_EQ(menus, std::vector<QPoint>(size_t(c.menus), finger));
        EXPECT_FALSE(hold->Waiting());
        QTest::mouseRelease(s.picture, Qt::LeftButton, {}, finger);
        if (s.popup) s.popup->close();
        if (s.box) s.box->close();
        EXPECT_EQ(menus.size(), size_t(c.menus)) << "the finger lifted asks for no menu";
    }
}

} // namespace

// The menu a held touch opens has rows a finger hits, whatever the font, where
// a desktop menu's rows are a third of that; a submenu has them too, and so
// has a menu with one row shown. Each row is measured shown on the screen,
// inside the frame the menu draws round it.
TEST(TouchControls, ATouchMenuHasRowsAFingerHigh) {
    QWidget host;
    QMenu desktop(&host);
    desktop.addAction(QStringLiteral("Delete current mood"));
    desktop.popup(QPoint(10, 10));
    ASSERT_LT(support::LowestMenuRow(&desktop), ui::kTouchMenuRow) << "the check tells a desktop menu apart";
    desktop.close();
    const QFont before = QApplication::font();
    for (int pixels : {10, 13, 14, 17, 20, 30, 48}) {
        SCOPED_TRACE(pixels);
        QFont font = before;
        font.setPixelSize(pixels);
        QApplication::setFont(font); // a menu is a window of its own: it takes the program's font
        QMenu* menu = ui::MakeTouchMenu(&host);
        menu->addAction(QStringLiteral("Modify current mood name..."));
        menu->addSeparator();
        menu->addAction(QStringLiteral("Delete current mood"));
        QMenu* sub = menu->addMenu(QStringLiteral("Play mode"));
        sub->addAction(QStringLiteral("Repeat all"))->setCheckable(true);
        menu->popup(QPoint(10, 10));
        sub->popup(QPoint(200, 10));
        EXPECT_GE(support::LowestMenuRow(menu), ui::kTouchMenuRow);
        EXPECT_GE(support::LowestMenuRow(sub), ui::kTouchMenuRow);
        EXPECT_GE(support::LowestMenuRow(menu), QFontMetrics(font).height()) << "the text fits its row";
        delete menu;
        // One row shown among hidden ones, as the media library's menu of a video.
        QMenu* one = ui::MakeTouchMenu(&host);
        one->addAction(QStringLiteral("Add folder..."))->setVisible(false);
        one->addSeparator();
        one->addAction(QStringLiteral("Delete video"));
        one->popup(QPoint(10, 10));
        EXPECT_GE(support::LowestMenuRow(one), ui::kTouchMenuRow);
        delete one;
    }
    QApplication::setFont(before);
}
