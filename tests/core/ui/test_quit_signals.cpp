// TERM and INT end a program whatever box is open: before the program has
// given its close path (a start-up's refusal box, which waits before the
// main loop runs) the open boxes and dialogs close, a box opened afterwards
// is answered at once, and the close path runs once it is given; after that
// the close path runs at once and every loop ends, the boxes' too. Each test
// runs in a process of its own (what a signal leaves is the process's).
#include "core/ui/msg_dialog.h"
#include "core/ui/notifier.h"
#include "core/ui/quit_signals.h"
#include "tests/support/harness.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

class QuitSignals : public support::Harness {
  protected:
    void SetUp() override {
        Harness::SetUp();
        OpenLanguageText("[frmMsgDlg]\n00001=Yes\n00002=No\n00003=Cancel\n00004=OK\n");
        ASSERT_TRUE(ui::CatchQuitSignals());
        // Only a bound for a failure: a box the signal did not close is
        // closed here, long after, so that the test ends and says so.
        bound_.setSingleShot(true);
        QObject::connect(&bound_, &QTimer::timeout, [this] {
            stuck_ = true;
            while (QWidget* modal = QApplication::activeModalWidget())
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                else
                    modal->close();
        });
        bound_.start(30000);
    }
    void TearDown() override {
        EXPECT_FALSE(stuck_) << "a box stayed open after the signal";
        Harness::TearDown();
    }
    // Sends the signal to this process, as a service manager does, once the
    // kit's box is shown.
    static void SignalOnceTheBoxShows(int signal) {
        WhenShown<ui::TfrmMsgDlg>([signal](ui::TfrmMsgDlg&) { ::kill(::getpid(), signal); });
    }

    QTimer bound_;
    bool stuck_ = false;
};

// A start-up: a box over a dialog (a refusal box, or a page's question), and
// no close path given yet.
TEST_F(QuitSignals, BeforeTheClosePathATermClosesWhatIsOpenAndTheClosePathGivenLaterRuns) {
    QDialog page;
    bool boxReturned = false;
    QTimer::singleShot(0, &page, [&] {
        SignalOnceTheBoxShows(SIGTERM);
        ui::RunMessage("No panel database at Database/DB.db (the file is empty).", {});
        boxReturned = true;
    });
    EXPECT_EQ(page.exec(), QDialog::Rejected);
    EXPECT_TRUE(boxReturned);
    EXPECT_TRUE(ui::QuitSignalCaught());

    // Boxes after it are answered at once, as Cancel answers them.
    EXPECT_EQ(ui::RunQuestion(nullptr, "Go on without the media library?", "Inquire"), ui::kIdCancel);
    EXPECT_EQ(ui::RunMsgDlg("Really?"), ui::kIdNone);
    ui::RunPlainError("The data root is not writable.");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // The close path given afterwards runs, once, from the loop.
    QObject program;
    int closed = 0;
    ui::OnQuitSignal(&program, [&closed] { ++closed; });
    EXPECT_EQ(closed, 0) << "not inside the call that gives it";
    EXPECT_TRUE(QTest::qWaitFor([&closed] { return closed == 1; }));
    EXPECT_EQ(closed, 1);
}

// A running program: its close path ends every loop, those of the box and of
// the page's dialog under it too.
TEST_F(QuitSignals, WithTheClosePathAnIntEndsEveryLoopWhateverBoxIsOpen) {
    QObject program;
    int closed = 0;
    ui::OnQuitSignal(&program, [&closed] {
        ++closed;
        QCoreApplication::exit(0); // the panel's close path
    });
    QDialog page;
    int answer = -1;
    QTimer::singleShot(0, &page, [&] {
        SignalOnceTheBoxShows(SIGINT);
        answer = ui::RunQuestion(&page, "Delete the room Kitchen?", "Inquire");
    });
    page.exec(); // returns: its loop ended too
    EXPECT_EQ(answer, ui::kIdCancel);
    EXPECT_EQ(closed, 1);
}

} // namespace
