// The client's window offscreen: its lists and totals follow the client, the
// status bar's panels, the play-mode menu, the address dialog's checks, the
// window menu where there is no notification area, a touch held on a list or
// the player, and closing the window.
#include "client_fixture.h"

#include "core/bus/sendout_codec.h"
#include "core/ui/chosen_row.h"
#include "core/ui/held_touch.h"
#include "tests/support/touch.h"
#include "videoclient/client_log.h"
#include "videoclient/ui/address_dialog.h"
#include "videoclient/ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

using namespace clienttest;
using videoclient::ListKind;
using videoclient::TfrmMainVideoClient;
using videoclient::TfrmSettings_Address;

namespace {

class Window : public ClientTest {
  protected:
    void SetUp() override {
        ClientTest::SetUp();
        window_ = std::make_unique<TfrmMainVideoClient>(*client_);
        ASSERT_TRUE(Start());
    }
    void TearDown() override {
        window_.reset();
        ClientTest::TearDown();
    }
    template <class T> T* Find(const char* name) const {
        return window_->findChild<T*>(QString::fromLatin1(name));
    }
    // A touch on an entry of a list, as a finger gives it (the window shown).
    void TouchEntry(QTreeWidget* list, int row) {
        if (!window_->isVisible()) {
            window_->resize(1024, 600);
            window_->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        }
        Find<QTabWidget>("pageRight")->setCurrentIndex(list->objectName() == "lsvOnlineTV" ? 1 : 0);
        QTreeWidgetItem* item = list->topLevelItem(row);
        ASSERT_TRUE(item);
        ASSERT_TRUE(list->isVisible());
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }
    QStringList StatusTexts() const {
        QStringList texts;
        for (QLabel* l : window_->statusBar()->findChildren<QLabel*>())
            texts << l->text();
        return texts;
    }
    std::unique_ptr<TfrmMainVideoClient> window_;
};

TEST_F(Window, ListsTotalsAndStatusFollowTheClient) {
    File(ListKind::Video, {"A", "<b>B</b>"});
    auto* videos = Find<QTreeWidget>("lsvVideo");
    ASSERT_TRUE(videos);
    ASSERT_EQ(videos->topLevelItemCount(), 2);
    EXPECT_EQ(videos->topLevelItem(1)->text(0), "<b>B</b>");
    EXPECT_EQ(videos->topLevelItem(1)->text(1), "2");
    EXPECT_EQ(Find<QLabel>("lblTotal_Video")->text(), "2");
    EXPECT_EQ(Find<QLabel>("lblTotal_Video")->textFormat(), Qt::PlainText);

    // A touch on an entry plays it; the status bar names it as plain text.
    TouchEntry(videos, 1);
    EXPECT_EQ(player_.calls.last(), "load " + share_ + "/<b>B</b>.mp4");
    EXPECT_TRUE(StatusTexts().contains("Current Name:<b>B</b>"));
    EXPECT_TRUE(StatusTexts().contains("Subnet ID:1 Device ID:60"));
    EXPECT_TRUE(StatusTexts().contains("IP:127.0.0.20"));
    for (QLabel* l : window_->statusBar()->findChildren<QLabel*>())
        EXPECT_EQ(l->textFormat(), Qt::PlainText);

    // A send-out of an online-TV channel shows its tab.
    ReceiveSendOut(bus::sendout::Encode(
        bus::sendout::SendItemRequest{1, 100, 1, "http://tv.x/n", "New", 0, 0, 0, 0, 0, 3}));
    EXPECT_EQ(Find<QTabWidget>("pageRight")->currentIndex(), 1);
    EXPECT_EQ(Find<QTreeWidget>("lsvOnlineTV")->topLevelItemCount(), 1);
    EXPECT_EQ(Find<QLabel>("lblTotal_OnlineTV")->text(), "1");
}

// The lists are touch lists: a touch on an entry chooses and plays it and
// gives the list no focus; the list menu's remove acts on the entry shown
// chosen (one a held touch chose, not the one playing), and once the list is
// filled again after a remove no entry is chosen, so the remove acts on
// nothing, also with the view's focus mark put on an entry.
TEST_F(Window, AListsActionsTakeTheEntryShownChosenAndNoneAfterARemove) {
    File(ListKind::Video, {"A", "B", "C"});
    File(ListKind::OnlineTV, {"A", "B", "C"});
    struct Case {
        ListKind kind;
        const char* list;
        const char* remove; // the menu's entry
        const char* table;
        QString question; // with "%1" for the entry's name
    };
    const Case cases[] = {
        {ListKind::Video, "lsvVideo", "Remove current video", "VideoListNeeded",
         "Are you sure you want to remove current video?(%1)"},
        {ListKind::OnlineTV, "lsvOnlineTV", "Remove current online TV", "OnlineTVListNeeded",
         "Are you sure that remove current online TV?(%1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        auto* list = Find<QTreeWidget>(c.list);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->focusPolicy(), Qt::NoFocus);
        QAction* remove = nullptr;
        for (QAction* a : list->findChild<QMenu*>()->actions())
            if (a->text() == c.remove) remove = a;
        ASSERT_TRUE(remove);

        // A touch chooses and plays, and leaves the list without focus.
        TouchEntry(list, 0);
        EXPECT_EQ(ui::ChosenRow(list), 0);
        EXPECT_FALSE(list->hasFocus());
        EXPECT_NE(QApplication::focusWidget(), list);
        const QString playing = player_.calls.last();

        // A touch held on C chooses it: the remove asks about C, not A.
        const QPoint at = list->visualItemRect(list->topLevelItem(2)).center();
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
        ui::HeldTouchOf(list->viewport())->TimeUp();
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
        if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
        EXPECT_FALSE(list->hasFocus());
        ASSERT_EQ(ui::ChosenRow(list), 2);
        notifier_.answer = ui::kIdYes;
        remove->trigger();
        EXPECT_EQ(notifier_.texts.last().toStdString(), c.question.arg("C").toStdString());
        EXPECT_EQ(Ids(c.table), (QList<int>{1, 2}));
        ASSERT_EQ(list->topLevelItemCount(), 2);
        EXPECT_EQ(player_.calls.last().toStdString(), playing.toStdString()) << "the entry playing plays on";

        // The list filled again shows A still chosen, as it plays; removed,
        // the list shows none, and the remove then acts on nothing, whatever
        // entry the view's focus mark lies on.
        EXPECT_EQ(ui::ChosenRow(list), 0);
        remove->trigger();
        EXPECT_EQ(notifier_.texts.last().toStdString(), c.question.arg("A").toStdString());
        ASSERT_EQ(list->topLevelItemCount(), 1);
        EXPECT_EQ(ui::ChosenRow(list), -1);
        EXPECT_TRUE(list->selectedItems().isEmpty());
        const qsizetype asked = notifier_.texts.size();
        for (const bool focusMark : {false, true}) {
            SCOPED_TRACE(focusMark ? "with a focus mark" : "without a mark");
            if (focusMark)
                list->selectionModel()->setCurrentIndex(list->model()->index(0, 0),
                                                        QItemSelectionModel::NoUpdate);
            remove->trigger();
            EXPECT_EQ(notifier_.texts.size(), asked) << notifier_.texts.last().toStdString();
            EXPECT_EQ(Ids(c.table), QList<int>{2});
        }
    }
}

// The client's messages written while one lives (all are written on as before).
class ClientLog {
  public:
    ClientLog() {
        Lines().clear();
        Previous() = qInstallMessageHandler(&ClientLog::Note);
    }
    ~ClientLog() { qInstallMessageHandler(Previous()); }
    static QStringList& Lines() {
        static QStringList lines;
        return lines;
    }

  private:
    static QtMessageHandler& Previous() {
        static QtMessageHandler previous = nullptr;
        return previous;
    }
    static void Note(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (QLatin1String(context.category) == QLatin1String(lcClient().categoryName())) Lines() << text;
        if (Previous()) Previous()(type, context, text);
    }
};

// A file or stream the player cannot open, on a window 800 pixels wide: the
// window leaves full screen, its list chooses nothing, and the status bar
// says which: cut short to its panel, the panels side by side within the
// bar, the whole text in the panel's tooltip and, once, in the log. A wider
// window shows the text whole.
TEST_F(Window, AFileOrStreamThatCannotBeOpenedIsSaidInTheStatusBar) {
    const QString film = "A long name of a video that is gone and will not come back from the archive";
    const QString channel = "city-news-in-high-definition-from-the-archive-server-of-the-old-studio";
    struct Case {
        const char* what;
        ListKind kind;
        QString name;   // of the entry
        QString target; // what the player is given
        QString said;
        QString end; // what tells it from another of its folder or server
    };
    const Case cases[] = {
        {"a file", ListKind::Video, film, share_ + "/" + film + ".mp4", "Cannot open " + film + ".mp4",
         "archive.mp4"},
        {"a stream", ListKind::OnlineTV, channel, "http://tv.example/" + channel,
         "Cannot open http://tv.example/" + channel, "old-studio"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window_->LayoutLists(QSize(800, 600));
        File(c.kind, {"A", c.name});
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        auto* list = Find<QTreeWidget>(c.kind == ListKind::Video ? "lsvVideo" : "lsvOnlineTV");
        TouchEntry(list, 0);
        window_->MakePlayerFullScreen();
        ASSERT_FALSE(window_->statusBar()->isVisible());

        ClientLog log;
        player_.unopenable << c.target;
        client_->ActivateEntry(c.kind, 1); // the list is hidden behind the player: the panel plays it
        player_.Fail();
        EXPECT_FALSE(window_->PlayerFullScreen());
        EXPECT_TRUE(window_->statusBar()->isVisible());
        EXPECT_TRUE(list->selectedItems().isEmpty());
        EXPECT_EQ(client_->StatusText(videoclient::kStateText), c.said);
        window_->resize(800, 600);
        QStatusBar* bar = window_->statusBar();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window_->width() == 800 && bar->width() == 800; }, 5000))
            << window_->width();
        const QList<QLabel*> panels = bar->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
        ASSERT_EQ(panels.size(), 6);
        QLabel* state = panels[videoclient::kStateText];
        // Cut short to its panel in the middle: its start and its end (the
        // file's type) both shown, one "…" between; each panel beside the
        // one before, none past the bar's end.
        const QString shown = state->text();
        EXPECT_NE(shown, c.said);
        EXPECT_EQ(shown.count(QChar(0x2026)), 1) << shown.toStdString();
        const qsizetype cut = shown.indexOf(QChar(0x2026));
        const QString start = shown.left(cut), end = shown.mid(cut + 1);
        EXPECT_TRUE(start.startsWith("Cannot open ")) << shown.toStdString();
        EXPECT_TRUE(c.said.startsWith(start)) << shown.toStdString();
        EXPECT_TRUE(end.endsWith(c.end)) << shown.toStdString();
        EXPECT_TRUE(c.said.endsWith(end)) << shown.toStdString();
        EXPECT_GE(start.size(), shown.size() / 3) << "the cut is in the middle: " << shown.toStdString();
        EXPECT_GE(end.size(), shown.size() / 3) << "the cut is in the middle: " << shown.toStdString();
        EXPECT_LE(state->fontMetrics().horizontalAdvance(shown), state->contentsRect().width());
        EXPECT_EQ(state->toolTip(), c.said);
        for (int i = 1; i < 6; ++i)
            EXPECT_LT(panels[i - 1]->geometry().right(), panels[i]->geometry().left()) << "panel " << i;
        EXPECT_LE(panels[5]->geometry().right(), bar->contentsRect().right());
        // The client's own short texts stay whole.
        EXPECT_EQ(panels[videoclient::kAddress]->text(), "Subnet ID:1 Device ID:60");
        EXPECT_EQ(panels[videoclient::kLocalAddress]->text(), "IP:127.0.0.20");
        EXPECT_EQ(panels[videoclient::kPlayMode]->text(), "Play mode:Repeat list");
        EXPECT_EQ(panels[videoclient::kCurrentItem]->text(), "Current Name:");

        // Wider, the text shows whole.
        window_->resize(1600, 600);
        EXPECT_TRUE(QTest::qWaitFor([&] { return state->text() == c.said; }, 5000))
            << state->text().toStdString();
        EXPECT_TRUE(state->toolTip().isEmpty());
        // Said once in the log, with the whole target.
        EXPECT_EQ(ClientLog::Lines().filter("cannot open").size(), 1)
            << ClientLog::Lines().join('\n').toStdString();
        EXPECT_TRUE(ClientLog::Lines().filter("cannot open").value(0).contains(c.target));
    }
}

TEST_F(Window, ThePlayModeMenuFollowsAndSetsTheMode) {
    QMenu* popup = window_->PopupMenu();
    QMenu* modes = popup->findChild<QMenu*>("menuRepeateMode_video");
    ASSERT_TRUE(modes);
    const auto actions = modes->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_TRUE(actions[2]->isChecked());
    actions[0]->trigger();
    EXPECT_EQ(client_->State().VideoRepeatMode, 0);
    EXPECT_EQ(Ini("System.ini", "ip", "RepeateVideo"), "0");
    EXPECT_EQ(Ini("System.ini", "ip", "repeate"), "0");
    EXPECT_TRUE(actions[0]->isChecked());
    EXPECT_FALSE(actions[2]->isChecked());
    EXPECT_TRUE(StatusTexts().contains("Play mode:Repeat off"));
    client_->SetVideoRepeatMode(7); // no item for an unknown mode
    for (QAction* a : actions)
        EXPECT_FALSE(a->isChecked());
}

// A touch held on a list's entry or on the player is their right-click: the
// list's menu or the program's menu opens, and the entry touched does not
// play. Each row of each menu, the program's play modes too, is a finger
// high inside the menu's frame, shown on the screen.
TEST_F(Window, ATouchHeldOnAListOrThePlayerOpensItsMenu) {
    File(ListKind::Video, {"A", "B"});
    File(ListKind::OnlineTV, {"News", "Sport"});
    window_->resize(1024, 600);
    window_->show();
    auto* videos = Find<QTreeWidget>("lsvVideo");
    auto* channels = Find<QTreeWidget>("lsvOnlineTV");
    auto* tabs = Find<QTabWidget>("pageRight");
    ASSERT_TRUE(videos && channels && tabs);
    struct Case {
        const char* name;
        int tab;
        QWidget* control;
        QTreeWidget* list;     // the entry's, or none
        const char* firstItem; // of the menu that opens
    };
    const Case cases[] = {
        {"an entry of the video list", 0, videos->viewport(), videos, "Remove current video"},
        {"an entry of the online TV list", 1, channels->viewport(), channels, "Remove current online TV"},
        {"the player", 0, Find<QWidget>("wmp"), nullptr, "Address settings..."},
    };
    const qsizetype calls = player_.calls.size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tabs->setCurrentIndex(c.tab);
        const QPoint at =
            c.list ? c.list->visualItemRect(c.list->topLevelItem(1)).center() : c.control->rect().center();
        QTest::mousePress(c.control, Qt::LeftButton, {}, at);
        ui::HeldTouch* hold = ui::HeldTouchOf(c.control);
        ASSERT_TRUE(hold);
        hold->TimeUp(); // the second has passed
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->actions().value(0)->text(), c.firstItem);
        EXPECT_GE(support::LowestMenuRow(menu), ui::kTouchMenuRow) << "each entry a finger high";
        for (QAction* a : menu->actions()) {
            if (!a->menu() || !a->isVisible()) continue;
            SCOPED_TRACE(a->text().toStdString());
            a->menu()->popup(menu->mapToGlobal(menu->actionGeometry(a).topRight()));
            EXPECT_GE(support::LowestMenuRow(a->menu()), ui::kTouchMenuRow) << "each entry a finger high";
            a->menu()->close();
        }
        QTest::mouseRelease(c.control, Qt::LeftButton, {}, at);
        if (c.list) {
            EXPECT_EQ(c.list->selectedItems(), QList<QTreeWidgetItem*>{c.list->topLevelItem(1)});
        }
        menu->close();
    }
    EXPECT_EQ(player_.calls.size(), calls) << "nothing was played";
}

TEST_F(Window, WithoutANotificationAreaTheMenuIsInTheWindowAndClosingMinimizes) {
    // The offscreen platform has no notification area.
    EXPECT_FALSE(window_->AddTrayIcon());
    EXPECT_TRUE(window_->menuBar()->actions().contains(window_->PopupMenu()->menuAction()));
    window_->show();
    EXPECT_FALSE(window_->close()); // the window does not close: the player keeps running
    EXPECT_TRUE(window_->isMinimized());
    // Brought to the front (a second copy of the program), it shows maximized.
    window_->BringToFront();
    EXPECT_TRUE(window_->isVisible());
    EXPECT_FALSE(window_->isMinimized());
    EXPECT_TRUE(window_->isMaximized());
}

TEST_F(Window, TheTraysMenuPausesThePlayer) {
    File(ListKind::Video, {"A"});
    client_->ActivateEntry(ListKind::Video, 0);
    emit window_->PopupMenu()->aboutToShow();
    EXPECT_EQ(player_.state, videoclient::kPaused);
}

struct AddressCase {
    const char* subnet;
    const char* device;
    const char* message; // nullptr: saved
};

TEST_F(Window, TheAddressDialogChecksBothNumbers) {
    const AddressCase cases[] = {
        {"255", "60", "Invalid number, scope is within 0-254"},
        {"1a", "60", "Date type is incorrect, only numbers!"},
        {"1", "-1", "Date type is incorrect, only numbers!"},
        {"2", "70", nullptr},
    };
    for (const AddressCase& c : cases) {
        notifier_.texts.clear();
        TfrmSettings_Address dialog(*client_);
        dialog.findChild<QLineEdit*>("editSubnetID")->setText(c.subnet);
        dialog.findChild<QLineEdit*>("editDeviceID")->setText(c.device);
        dialog.findChild<QPushButton*>("bitbtnSave")->click();
        if (c.message) {
            EXPECT_EQ(notifier_.texts, QStringList{c.message}) << c.subnet << " " << c.device;
            EXPECT_EQ(dialog.result(), 0);
            EXPECT_EQ(Ini("System.ini", "SubnetID", "SubnetID"), "1");
        } else {
            EXPECT_TRUE(notifier_.texts.isEmpty());
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(Ini("System.ini", "SubnetID", "SubnetID"), "2");
            EXPECT_EQ(Ini("System.ini", "DeviceID", "DeviceID"), "70");
            EXPECT_EQ(client_->Bus().device, 70);
        }
    }
}

} // namespace
