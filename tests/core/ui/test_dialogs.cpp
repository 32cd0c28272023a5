/*
 * Exercises the panel's message boxes and a few small UI helpers. Questions and messages go
 * through an installed notifier that tests can record, or, with the production notifier and no
 * display, become lines on standard error; bus messages are routed into the same notifier.
 * TfrmMsgDlg is checked for its button answers, plain-text message, growth for long texts, line
 * breaks only at spaces, scrolling by a drag, and touch answers inside RunQuestion and RunMessage.
 * The numbered memo log and the four-shape selection frame are checked by their exact text and
 * geometry.
 */
#include "core/bus/socket.h"
#include "core/data/data_root.h"
#include "core/ui/controls.h"
#include "core/ui/form_layout.h"
#include "core/ui/language_files.h"
#include "core/ui/message_log.h"
#include "core/ui/msg_dialog.h"
#include "core/ui/selection_frame.h"
#include "core/ui/ui_state.h"
#include "core/ui/widgets.h"
#include "tests/support/build_paths.h"
#include "tests/support/harness.h"
#include "tests/support/touch.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Uses the harness's recording notifier, whose answer field sets what each question returns and
// whose shown list records each box in order.
class Notifier : public support::Harness {};

TEST_F(Notifier, AnswersComeFromTheInstalledNotifier) {
    auto& rec = notifier;
    // In each pass ShowMsgDlg records first and AskYesNoCancel second, so entry 1 is the first
    // "Save?" question, shown with the default caption "Inquire".
    for (int answer : {ui::kIdYes, ui::kIdNo, ui::kIdCancel}) {
        rec.answer = answer;
        EXPECT_EQ(ui::ShowMsgDlg("Delete?"), answer);
        EXPECT_EQ(ui::AskYesNoCancel(nullptr, "Save?"), answer);
    }
    ui::AskYesNoCancel(nullptr, "Q", "Title");
    EXPECT_EQ(rec.shown.at(1), "ask:Inquire:Save?");
    EXPECT_EQ(rec.shown.last(), "ask:Title:Q");
}

// Standard error of the process, caught in a file from Start to Text.
class StderrCapture {
  public:
    // Restoring in the destructor puts standard error back even when an assertion leaves the test
    // before Text runs.
    ~StderrCapture() { Restore(); }
    // Flushing first sends output already buffered to the old target; the saved duplicate of
    // descriptor 2 lets Restore undo the redirection, and dup2 then points descriptor 2 at the
    // temporary file.
    bool Start() {
        if (!file_.open()) return false;
        std::fflush(stderr);
        saved_ = ::dup(2);
        return ::dup2(file_.handle(), 2) >= 0;
    }
    // Restores before reading so the flush empties stdio's buffer into the file, then reads the
    // whole file from its start.
    QString Text() {
        Restore();
        file_.seek(0);
        return QString::fromUtf8(file_.readAll());
    }

  private:
    // saved_ below zero means never started or already restored, so Text followed by the
    // destructor restores only once.
    void Restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
    }
    QTemporaryFile file_;
    int saved_ = -1;
};

// With the offscreen platform and the production notifier no box may open: each call writes its
// text to standard error and answers at once, ShowMsgDlg with kIdNone and the three-way question
// with kIdCancel.
TEST_F(Notifier, WithoutADisplayBoxesBecomeLinesOnStandardError) {
    ASSERT_EQ(QGuiApplication::platformName(), "offscreen");
    ui::SetNotifier(nullptr); // the production notifier
    // A box that opens anyway is closed again so the test ends, and counted.
    int boxes = 0;
    // Polling every 100 ms for a modal widget keeps a wrongly opened box from blocking the test
    // forever, and the count makes the test fail instead.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&boxes] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            ++boxes;
            box->close();
        }
    });
    closer.start(100);
    QString text;
    {
        StderrCapture capture;
        ASSERT_TRUE(capture.Start());
        ui::ShowError("Disk full");
        ui::ShowMessage("Saved", "Title");
        EXPECT_EQ(ui::ShowMsgDlg("Delete the room?"), ui::kIdNone);
        EXPECT_EQ(ui::AskYesNoCancel(nullptr, "Save changes?"), ui::kIdCancel);
        text = capture.Text();
    }
    EXPECT_EQ(boxes, 0);
    for (const char* line : {"Disk full", "Saved", "Delete the room?", "Save changes?"})
        EXPECT_TRUE(text.contains(line)) << line << " in " << text.toStdString();
}

// After InstallBusMessages, a bus language-text message reaches the notifier as a message with the
// looked-up text (section "msg_new" finds "[MSG_New]"), and a bus error as an error with its text
// unchanged; the caption part is empty in both records.
TEST_F(Notifier, BusMessagesGoThroughTheNotifier) {
    OpenLanguageText("[MSG_New]\n00003=Socket failed\n");
    auto& rec = notifier;
    ui::InstallBusMessages();
    bus::Messages().ShowLanguageText("msg_new", "00003");
    bus::Messages().ShowError("boom(Routine)");
    EXPECT_EQ(rec.shown, QStringList({"message::Socket failed", "error::boom(Routine)"}));
    // Closing the language files keeps this test's text from reaching later tests.
    ui::CloseLanguageFiles();
}

class MsgDlgTest : public support::Harness {
  protected:
    // Gives the dialog its three button captions from section frmMsgDlg.
    void SetUp() override {
        Harness::SetUp();
        OpenLanguageText("[frmMsgDlg]\n00001=Yes\n00002=No\n00003=Cancel\n");
    }
};

// Each case opens a fresh dialog and clicks either a button's picture or its caption; both answer
// alike, 6 for Yes, 7 for No and 2 for Cancel, in SettingsFlags.MsgDlgResult and in the dialog's
// own result, and the dialog closes.
TEST_F(MsgDlgTest, ButtonsAndCaptionsAnswer) {
    struct Case {
        const char* control;
        int expected;
    };
    const Case cases[] = {{"imgYES", 6}, {"lblYes", 6},    {"imgNO", 7},
                          {"lblNo", 7},  {"imgCancel", 2}, {"lblCancel", 2}};
    for (const auto& c : cases) {
        // Reset so the value checked can only come from this click.
        SettingsFlags.MsgDlgResult = -1;
        ui::TfrmMsgDlg dlg; // pictures are missing here: the dialog still opens
        dlg.SetMessage("Really?");
        EXPECT_EQ(dlg.lblYes->text(), "Yes");
        EXPECT_EQ(dlg.lblNo->text(), "No");
        EXPECT_EQ(dlg.lblCancel->text(), "Cancel");
        EXPECT_EQ(dlg.lblMsg->text(), "Really?");
        // open() shows the dialog without a blocking loop, so the click can follow directly.
        dlg.open();
        auto* w = dlg.findChild<QWidget*>(c.control);
        ASSERT_NE(w, nullptr) << c.control;
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(SettingsFlags.MsgDlgResult, c.expected) << c.control;
        EXPECT_EQ(dlg.result(), c.expected) << c.control;
        EXPECT_FALSE(dlg.isVisible());
    }
}

// A question naming a record (a room, a song) shows the name as it is.
TEST_F(MsgDlgTest, TheMessageIsShownAsText) {
    // The label's size is taken before the message is set, to show that markup in the message
    // cannot resize it.
    ui::TfrmMsgDlg dlg;
    const QSize size = dlg.lblMsg->size();
    dlg.SetMessage("Delete <img src=x width=500>?");
    // Plain text, so the img tag is shown as characters instead of a 500-pixel picture, and the
    // hint stays within three lines.
    EXPECT_EQ(dlg.lblMsg->textFormat(), Qt::PlainText);
    EXPECT_EQ(dlg.lblMsg->text(), "Delete <img src=x width=500>?");
    EXPECT_EQ(dlg.lblMsg->size(), size);
    EXPECT_LE(dlg.lblMsg->sizeHint().height(), 3 * dlg.lblMsg->fontMetrics().height());
}

// A message longer than the box's place (a start-up refusal with a damaged
// file's problems and the command that helps) makes the box taller: every
// line is inside the message's place, the buttons below it and inside the
// box; a short one leaves the box as it is.
TEST_F(MsgDlgTest, ALongMessageMakesTheBoxTallEnoughToReadWhole) {
    // A short message leaves the dialog at its designed size.
    ui::TfrmMsgDlg shortBox;
    const QSize size = shortBox.size();
    shortBox.SetMessage("Saved.");
    EXPECT_EQ(shortBox.size(), size);

    const QString text = "The database file Database/Video/Video.db is damaged and was left as it is (On "
                         "tree page 19 cell 31: "
                         "Offset 32639 out of range 3837..4092; On tree page 19 cell 30: Offset 32639 out of "
                         "range 3837..4092; "
                         "On tree page 19 cell 29: Offset 32639 out of range 3837..4092 \u2026 and 29 more "
                         "problems). The panel "
                         "goes on without its media library.\nMake a new one (the old one is kept aside "
                         "under a new name) with: "
                         "tessaro-mkdb --root '/srv/Joe'\\''s house' --replace Database/Video/Video.db";
    // Setting the message before ShowOkOnly lays the box out for it: the label gets at least its
    // hint height, the box grows past the designed height, the OK picture and caption sit below
    // the message and inside the box, and panMain fills the box.
    ui::TfrmMsgDlg box;
    box.SetMessage(text);
    box.ShowOkOnly();
    const QRect message = box.lblMsg->geometry();
    EXPECT_GE(message.height(), box.lblMsg->sizeHint().height()) << "every line in its place";
    EXPECT_GT(box.height(), size.height());
    for (QWidget* button : {static_cast<QWidget*>(box.imgYES), static_cast<QWidget*>(box.lblYes)}) {
        EXPECT_GE(button->y(), message.bottom()) << button->objectName().toStdString();
        EXPECT_LE(button->geometry().bottom(), box.height()) << button->objectName().toStdString();
    }
    EXPECT_EQ(box.panMain->size(), box.size());
}

// The box breaks its lines at spaces only: a command or a path of a start-up
// refusal stays whole on its line (Qt's own wrapping broke "tessaro-" |
// "mkdb" at 800x480 and "Database/" | "Video/Video.db" at 1024x768). A word
// wider than the box makes it wider, as far as the screen; one wider than
// the screen scrolls in its place. At both sizes of the panel's screen, the
// box stays on the screen, every line within the message's place and every
// word of the text whole and in its order.
TEST_F(MsgDlgTest, LinesBreakOnlyAtSpacesACommandOrAPathStaysWhole) {
    // One word long enough to widen the box at both screen sizes, yet narrower than either screen.
    const QString longRoot =
        "/srv/installations/the-house-on-the-hill/panel-data-root-of-the-living-room-wall-number-two";
    // Sixteen folder names of 22 characters each make one word wider than either screen, the case
    // that must scroll.
    const QString tooLong = "/srv/" + QString("very-long-folder-name/").repeated(16) + "root";
    struct Case {
        const char* name;
        QSize screen;
        QString text;
        // wider means the box ends wider than its designed width; scrolls means the message is put
        // inside a scroller named scrMsg.
        bool wider; // than the box's own width
        bool scrolls;
    };
    const Case cases[] = {
        {"the panel's, 800x480 (the command at the message's size is wider than the box)",
         {800, 480},
         "No panel database at Database/DB.db (the file does not exist).\nMake one with: "
         "/home/installer/panel/build/tools/mkdb/tessaro-mkdb --root '/tmp/demo r1'",
         true,
         false},
        {"the media library's, 1024x768",
         {1024, 768},
         "The database file Database/Video/Video.db does not exist. The panel goes on without its media "
         "library.\nMake one with: /home/installer/panel/build/tools/mkdb/tessaro-mkdb --root "
         "'/srv/Joe'\\''s house' Database/Video/Video.db",
         false,
         false},
        {"a long root, 800x480",
         {800, 480},
         "Make a new one (the old one is kept aside under a new name) with: tessaro-mkdb --root " + longRoot +
             " --replace Database/Video/Video.db",
         true,
         false},
        {"a long root, 1024x768",
         {1024, 768},
         "Make a new one (the old one is kept aside under a new name) with: tessaro-mkdb --root " + longRoot +
             " --replace Database/Video/Video.db",
         true,
         false},
        {"a root wider than the screen, 800x480",
         {800, 480},
         "Make one with: tessaro-mkdb --root " + tooLong + " Database/DB.db",
         true,
         true},
    };
    // Splitting at spaces and newlines compares the words and their order while ignoring where the
    // lines were broken.
    const auto words = [](const QString& text) {
        return text.split(QRegularExpression("[ \n]"), Qt::SkipEmptyParts);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before any dialog is built, so the designed size taken next is the one for this
        // screen.
        ui::SetScreenSizeOverride(c.screen);
        const QSize designed = ui::TfrmMsgDlg().size();
        ui::TfrmMsgDlg box;
        box.SetMessage(c.text);
        box.ShowOkOnly();
        QLabel* message = box.lblMsg;
        EXPECT_FALSE(message->wordWrap()) << "the label breaks no line itself";
        EXPECT_EQ(words(message->text()), words(c.text)) << message->text().toStdString();
        const QFontMetrics metrics(message->font());
        const QStringList lines = message->text().split('\n');
        for (const QString& line : lines) {
            // A line without a space is a single word, which may exceed the label in the scrolling
            // case, so only lines that could have been broken are measured.
            if (line.contains(' ')) {
                EXPECT_LE(metrics.horizontalAdvance(line), message->width()) << line.toStdString();
            }
        }
        EXPECT_LE(message->sizeHint().width(), message->width()) << "every line in the label";
        EXPECT_LE(message->sizeHint().height(), message->height());
        EXPECT_LE(box.width(), c.screen.width());
        EXPECT_LE(box.height(), c.screen.height());
        EXPECT_EQ(box.width() > designed.width(), c.wider) << box.width() << " against " << designed.width();
        auto* scroller = box.findChild<QScrollArea*>("scrMsg");
        EXPECT_EQ(scroller != nullptr, c.scrolls);
        // Where it is shown: its place, or the scroller's.
        const QRect place = (scroller ? static_cast<QWidget*>(scroller) : message)->geometry();
        EXPECT_TRUE(box.panMain->rect().contains(place)) << "the message inside the box";
        if (scroller) {
            EXPECT_EQ(scroller->widget(), message);
        }
        for (QWidget* button : {static_cast<QWidget*>(box.imgYES), static_cast<QWidget*>(box.lblYes)}) {
            EXPECT_GE(button->y(), place.bottom()) << button->objectName().toStdString();
            EXPECT_LE(button->geometry().right(), box.width());
            EXPECT_LE(button->geometry().bottom(), box.height());
        }
        // The line that holds the command has it whole, with its root.
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& line) {
            return line.contains(QRegularExpression("(^| )\\S*tessaro-mkdb( |$)"));
        })) << message->text().toStdString();

        // Vidalko's plain box the same.
        ui::PlainErrorBox plain(c.text);
        // The plain box gets the same word and fit checks; its label's width is compared with its
        // hint only when it has no scroller.
        plain.adjustSize();
        EXPECT_FALSE(plain.lblMsg->wordWrap());
        EXPECT_EQ(words(plain.lblMsg->text()), words(c.text)) << plain.lblMsg->text().toStdString();
        const QWidget* shown = plain.scrMsg ? static_cast<QWidget*>(plain.scrMsg) : plain.lblMsg;
        if (!plain.scrMsg) {
            EXPECT_GE(plain.lblMsg->width(), plain.lblMsg->sizeHint().width()) << "every line in the label";
        }
        EXPECT_LE(plain.width(), c.screen.width());
        EXPECT_LE(plain.height(), c.screen.height());
        EXPECT_TRUE(plain.rect().contains(shown->geometry()));
        // The plain box's scroller is compared only for cases that scroll or stay narrow; for
        // cases that just widen the dialog it is left unchecked.
        if (c.scrolls || !c.wider) {
            EXPECT_EQ(plain.scrMsg != nullptr, c.scrolls);
        }
    }
}

// A long start-up refusal (a damaged media library's, with its problems and
// the command that helps) on both sizes of the panel's screen: its text
// keeps the panel's message size (on 800x480 scaling made it 8 pixels), the
// box fits the screen, and what does not fit scrolls inside it, by a finger
// dragging it. The boxes are kept beside the test (msg_refusal_<w>x<h>.png).
TEST_F(MsgDlgTest, ALongRefusalKeepsTheMessageSizeAndScrollsInsideTheScreen) {
    QString text = "The database file Database/Video/Video.db is damaged and was left as it is:";
    // Fifty problem lines, cells 60 down to 11, make the text taller than either screen, so both
    // sizes must scroll.
    for (int cell = 60; cell > 10; --cell)
        text += QStringLiteral("\nOn tree page 19 cell %1: Offset 32639 out of range 3837..4092;").arg(cell);
    text +=
        "\nThe panel goes on without its media library.\nMake a new one (the old one is kept aside under a "
        "new name) with: /home/installer/panel/build/tools/mkdb/tessaro-mkdb --root '/srv/Joe'\\''s house' "
        "--replace Database/Video/Video.db";
    for (const QSize screen : {QSize(800, 480), QSize(1024, 768)}) {
        SCOPED_TRACE(testing::Message() << screen.width() << "x" << screen.height());
        ui::SetScreenSizeOverride(screen);
        ui::TfrmMsgDlg box;
        box.SetMessage(text);
        box.ShowOkOnly();
        // The font keeps at least the message pixel size, so the box fits by scrolling and not by
        // shrinking the text.
        EXPECT_GE(box.lblMsg->font().pixelSize(), ui::kMessagePixelSize);
        EXPECT_GE(box.lblMsg->fontMetrics().height(), ui::kMessagePixelSize) << "a line's height";
        EXPECT_LE(box.width(), screen.width());
        EXPECT_LE(box.height(), screen.height());
        auto* scroller = box.findChild<QScrollArea*>("scrMsg");
        ASSERT_NE(scroller, nullptr) << "the text is longer than the screen holds";
        EXPECT_EQ(scroller->widget(), box.lblMsg);
        EXPECT_TRUE(box.panMain->rect().contains(scroller->geometry()));
        EXPECT_GE(box.lblMsg->width(), box.lblMsg->sizeHint().width()) << "every line whole";
        EXPECT_GE(box.imgYES->y(), scroller->geometry().bottom()) << "OK under the text";
        EXPECT_LE(box.imgYES->geometry().bottom(), box.height());
        // Shown and exposed before the grab, so the saved picture is the window as drawn.
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        box.grab().save(support::BuildPath(DIALOGS_ARTIFACT_DIR) +
                        QStringLiteral("/msg_refusal_%1x%2.png").arg(screen.width()).arg(screen.height()));

        // A finger drags the text up: the lines below come into sight.
        EXPECT_EQ(scroller->horizontalScrollBar()->maximum(), 0) << "every line in the width shown";
        QScrollBar* bar = scroller->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 0);
        EXPECT_EQ(bar->value(), 0);
        QWidget* viewport = scroller->viewport();
        // The press starts three quarters down the viewport; eight moves of a sixteenth each drag
        // the finger up by half the viewport's height, 20 ms apart.
        QPoint at(viewport->width() / 2, viewport->height() * 3 / 4);
        QTest::mousePress(viewport, Qt::LeftButton, {}, at);
        for (int step = 0; step < 8; ++step) {
            at.ry() -= viewport->height() / 16;
            QTest::mouseMove(viewport, at, 20);
        }
        // The text follows the finger while it is down.
        EXPECT_TRUE(QTest::qWaitFor([bar] { return bar->value() > 0; }));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at, 20);
    }
}

// The kit's question and message box, in place of the desktop's: the
// caption over the question, buttons a finger hits, each answering a touch
// at its centre as a finger gives it.
TEST_F(MsgDlgTest, TheQuestionAndTheMessageBoxAnswerATouchOnTheirButtons) {
    struct Case {
        const char* button;
        int expected;
    };
    const Case cases[] = {{"lblYes", ui::kIdYes}, {"lblNo", ui::kIdNo}, {"lblCancel", ui::kIdCancel}};
    // A shown 1024x768 owner for the boxes to open over.
    QWidget owner;
    owner.resize(1024, 768);
    owner.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        QString caption;
        // RunQuestion blocks in its own loop, so this zero-delay timer fires while the dialog is
        // the active modal widget; it records the caption, checks each button picture is at least
        // kMinTouchSize tall and touches the case's caption.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<ui::TfrmMsgDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            caption = dialog->lblTitle->isVisible() ? dialog->lblTitle->text() : QString();
            EXPECT_EQ(dialog->lblMsg->text(), "Import the 3 items?");
            for (QWidget* picture :
                 {static_cast<QWidget*>(dialog->imgYES), static_cast<QWidget*>(dialog->imgNO),
                  static_cast<QWidget*>(dialog->imgCancel)})
                EXPECT_GE(picture->height(), ui::kMinTouchSize) << "a finger's height";
            support::TouchCentre(dialog->findChild<QWidget*>(c.button));
        });
        // The answer is the touched button's ID, and the caption "Inquire" shows above the
        // question.
        EXPECT_EQ(ui::RunQuestion(&owner, "Import the 3 items?", "Inquire"), c.expected);
        EXPECT_EQ(caption, "Inquire");
    }

    bool okOnly = false;
    // For RunMessage only the Yes caption shows, reading "OK", with No and Cancel hidden; touching
    // it closes the box.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<ui::TfrmMsgDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        okOnly = dialog->lblYes->isVisible() && dialog->lblYes->text() == "OK" &&
                 !dialog->imgNO->isVisible() && !dialog->imgCancel->isVisible();
        support::TouchCentre(dialog->lblYes);
    });
    ui::RunMessage("Saved.", "Backup");
    EXPECT_TRUE(okOnly) << "one OK button";
    // Once RunMessage returns, no modal box is left open.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Each added line gets the next number and goes on top, so the third call puts "3.third" above the
// two older lines.
TEST(MessageLog, NumbersNewestLineOnTop) {
    QPlainTextEdit memo;
    ui::AddMemoLine(&memo, "first");
    EXPECT_EQ(memo.toPlainText(), "1.first");
    ui::AddMemoLine(&memo, "second");
    ui::AddMemoLine(&memo, "third");
    EXPECT_EQ(memo.toPlainText(), "3.third\n2.second\n1.first");
}

// Appending a msg_active section to the English file and reopening it gives the active line its
// text; over the two existing lines it gets number 3.
TEST_F(MsgDlgTest, ActiveMessageLineUsesTheLanguageText) {
    QFile f(Path("Language/English.ini"));
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("[msg_active]\n00001=Sent\n");
    f.close();
    ui::OpenLanguageFilesByName("English.ini");
    QPlainTextEdit memo;
    memo.setPlainText("2.b\n1.a");
    ui::AddActiveMsgLine(&memo);
    EXPECT_EQ(memo.toPlainText(), "3.Sent\n2.b\n1.a");
}

// The frame is four shapes two pixels thick just outside the control: for a control at (100,50)
// sized 40x30, left and right lie at x 98 and 140, top and bottom at y 48 and 80, the sides are 34
// long (30 plus 2 at each end) and the top and bottom 44.
TEST(SelectionFrame, FramesOneLineOutsideTheControl) {
    QWidget page;
    auto* img = new ui::TImage(&page);
    img->setGeometry(100, 50, 40, 30);
    // The shapes are children of the page under the four names given, hidden until Show.
    ui::SelectionFrame frame(&page, "shapeLeft", "shapeRight", "shapeTop", "shapeBottom");
    ui::TShape* s[4] = {frame.Left(), frame.Right(), frame.Top(), frame.Bottom()};
    for (auto* shape : s)
        EXPECT_TRUE(shape->isHidden());
    frame.Show(img);
    EXPECT_EQ(s[0]->geometry(), QRect(98, 48, 2, 34));
    EXPECT_EQ(s[1]->geometry(), QRect(140, 48, 2, 34));
    EXPECT_EQ(s[2]->geometry(), QRect(98, 48, 44, 2));
    EXPECT_EQ(s[3]->geometry(), QRect(98, 80, 44, 2));
    for (auto* shape : s)
        EXPECT_FALSE(shape->isHidden());
    EXPECT_EQ(page.findChild<QWidget*>("shapeTop"), s[2]);
    frame.Hide();
    for (auto* shape : s)
        EXPECT_TRUE(shape->isHidden());

    // A hidden control leaves the frame hidden when it is shown for that control.
    img->hide();
    frame.Show(img);
    for (auto* shape : s)
        EXPECT_TRUE(shape->isHidden());
    frame.Show(nullptr); // ignored
    EXPECT_FALSE(frame.IsShown());
}

} // namespace
