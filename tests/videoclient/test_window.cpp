// The client's window offscreen: its lists and totals follow the client, the
// status bar's panels, the play-mode menu, the address dialog's checks, the
// window menu where there is no notification area, and closing the window.
#include "client_fixture.h"

#include "core/bus/sendout_codec.h"
#include "videoclient/ui/address_dialog.h"
#include "videoclient/ui/main_window.h"

#include <QAction>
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

    // A click on an entry plays it; the status bar names it as plain text.
    emit videos->itemClicked(videos->topLevelItem(1), 0);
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

// A file the player cannot open: the window leaves full screen, its list
// chooses nothing, and the status bar says which file, whole.
TEST_F(Window, AFileThatCannotBeOpenedIsSaidInTheStatusBar) {
    File(ListKind::Video, {"A", "A long name of a video that is gone"});
    window_->show();
    auto* videos = Find<QTreeWidget>("lsvVideo");
    emit videos->itemClicked(videos->topLevelItem(0), 0);
    window_->MakePlayerFullScreen();
    ASSERT_FALSE(window_->statusBar()->isVisible());

    const QString gone = share_ + "/A long name of a video that is gone.mp4";
    player_.unopenable << gone;
    emit videos->itemClicked(videos->topLevelItem(1), 0);
    player_.Fail();
    EXPECT_FALSE(window_->PlayerFullScreen());
    EXPECT_TRUE(window_->statusBar()->isVisible());
    EXPECT_TRUE(videos->selectedItems().isEmpty());
    QLabel* state = nullptr;
    for (QLabel* l : window_->statusBar()->findChildren<QLabel*>())
        if (l->text().startsWith("Cannot open")) state = l;
    ASSERT_TRUE(state) << StatusTexts().join(" | ").toStdString();
    EXPECT_EQ(state->text(), "Cannot open A long name of a video that is gone.mp4");
    // Shown whole once laid out (the panels after it give way).
    EXPECT_TRUE(QTest::qWaitFor([state] { return state->width() >= state->sizeHint().width(); }, 5000))
        << state->width() << " of " << state->sizeHint().width();
    EXPECT_TRUE(StatusTexts().contains("Current Name:"));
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
