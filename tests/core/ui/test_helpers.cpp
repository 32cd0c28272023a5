/*
 * Exercises the UI helper functions one area at a time: number checks whose messages land in the
 * harness's recording notifier, splitting and cutting delimited fields, copying text into fixed
 * byte buffers and back, filling placeholders, searching and cycling combo items, data-root paths
 * and open-form lookup, and the on-screen keyboard, both the built-in panel and an external
 * program. Most cases are tables run in a loop, each compared with its expected result and, where
 * it applies, the messages it showed.
 */
#include "core/data/data_root.h"
#include "core/ui/app_helpers.h"
#include "core/ui/input_checks.h"
#include "core/ui/keyboard.h"
#include "core/ui/language_files.h"
#include "core/ui/list_helpers.h"
#include "core/ui/text_helpers.h"
#include "core/ui/widgets.h"
#include "tests/support/harness.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <gtest/gtest.h>

namespace {

// Loads the language text before each test, so that the checks' messages resolve to these short
// texts and can be compared exactly.
class InputChecks : public support::Harness {
  protected:
    // Alias for the harness's notifier; every shown message is recorded in its shown list.
    support::RecordingNotifier& rec = notifier;
    void SetUp() override {
        Harness::SetUp();
        // The range message puts the lower and upper bound in for X and Y: checking "12" against
        // 0..10 shows "Enter 0 to 10 (0..10)".
        OpenLanguageText("[MSG_New]\n00001=Enter X to Y (X..Y)\n00002=Not a number\n"
                         "[frmSettings_Channel_Setup]\n00008=Not an integer\n");
    }
};

class ListHelpers : public support::Harness {};

TEST_F(InputChecks, IntAndFloatChecksWithMessages) {
    struct Case {
        const char* text;
        bool range;
        int lo, hi;
        bool message;
        bool expected;
        const char* shown;
    };
    // A value outside the range shows the range text; text that is not a number shows "Not an
    // integer", but only when the message flag is set.
    const Case cases[] = {
        {"12", true, 0, 10, true, false, "message::Enter 0 to 10 (0..10)"},
        {"-1", true, -5, 10, true, false, "message::Not an integer"},
        {"abc", false, 0, 0, false, false, ""},
        {"abc", false, 0, 0, true, false, "message::Not an integer"},
        {"10", true, 0, 10, true, true, ""},
        {"0", true, 0, 10, true, true, ""},
        {"-3", false, 0, 0, true, true, ""},
        {"99999", false, 0, 0, true, true, ""},
    };
    for (const auto& c : cases) {
        rec.shown.clear();
        EXPECT_EQ(ui::CheckIntInput(c.text, c.range, c.lo, c.hi, c.message), c.expected) << c.text;
        // The messages are joined with '|', so an empty expected string means nothing was shown.
        EXPECT_EQ(rec.shown.join('|').toStdString(), c.shown) << c.text;
    }
    rec.shown.clear();
    EXPECT_TRUE(ui::CheckFloatInput("2.5", true));
    EXPECT_FALSE(ui::CheckFloatInput("-1", true));
    EXPECT_FALSE(ui::CheckFloatInput("x", false));
    // Across the three float checks exactly one message is recorded.
    EXPECT_EQ(rec.shown, QStringList({"message::Not a number"}));
}

TEST(TextHelpers, DelimitedFields) {
    struct Case {
        const char* text;
        int n;
        const char* sep;
        bool rest;
        const char* expected;
    };
    // Fields are counted from 1 and trimmed (" a , b ,c" field 2 is "b"). A field number of 0 or
    // past the last field gives an empty string. With rest set, the result runs from field n to
    // the end, separators included.
    const Case cases[] = {
        {"1-2-3", 2, "-", false, "2"},     {"1-2-3", 4, "-", false, ""},
        {"1-2-3", 3, "-", false, "3"},     {"1-2-3", 1, "-", false, "1"},
        {" a , b ,c", 2, ",", false, "b"}, {"a,b,c,d,e", 3, ",", true, "c,d,e"},
        {"a,b,c,d,e", 3, ",", false, "c"}, {"single", 1, ",", false, "single"},
        {"single", 2, ",", false, ""},     {"", 1, ",", false, ""},
        {"5-Kitchen", 1, "-", false, "5"}, {"1-2", 0, "-", false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::GetDelimitedField(c.text, c.n, c.sep, c.rest).toStdString(), c.expected)
            << c.text << " " << c.n;

    // Cutting returns field n and removes it, with everything before it, from the string: "a;b;c"
    // cut at 2 gives "b" and leaves "c". A number past the end takes the last field and leaves the
    // string empty.
    QString v = "a;b;c";
    EXPECT_EQ(ui::CutDelimitedField(v, 1, ';'), "a");
    EXPECT_EQ(v, "b;c");
    v = "a;b;c";
    EXPECT_EQ(ui::CutDelimitedField(v, 2, ';'), "b");
    EXPECT_EQ(v, "c");
    v = "a;b";
    EXPECT_EQ(ui::CutDelimitedField(v, 5, ';'), "b");
    EXPECT_EQ(v, "");
}

TEST(TextHelpers, BytesAndLetters) {
    // The 0xEE filler shows which bytes a copy left untouched.
    std::array<uint8_t, 24> buf{};
    buf.fill(0xEE);
    // Writes at offset 2, at most 20 characters: the 25 x's fill indices 2 to 21, so index 22
    // keeps its filler.
    ui::StringToBytes(QString(25, 'x'), buf, 20, 2);
    EXPECT_EQ(buf[1], 0xEE);
    EXPECT_EQ(buf[2], 'x');
    EXPECT_EQ(buf[21], 'x');
    EXPECT_EQ(buf[22], 0xEE);
    // A shorter string does not pad: "ab" and 0xE9 overwrite indices 0 to 2, and index 3 keeps the
    // 'x' from before.
    ui::StringToBytes(QString::fromUtf8("ab\xc3\xa9"), buf, 20, 0); // Latin-1, one byte each
    EXPECT_EQ(buf[2], 0xE9);
    EXPECT_EQ(buf[3], 'x');
    // Only 4 bytes are left from offset 20 in the 24-byte buffer, so "over" is written and index
    // 23 holds 'r'.
    ui::StringToBytes("overflow", buf, 20, 20); // never past the end
    EXPECT_EQ(buf[23], 'r');
    // An empty buffer must take the call without a write.
    ui::StringToBytes("x", std::span<uint8_t>(), 5, 0);

    const QByteArray frame("\x01Room\xE9\x02", 7);
    // Reads 5 bytes from offset 1 as Latin-1. A length past the end is cut to the bytes that are
    // left, and an offset past the end gives an empty string.
    EXPECT_EQ(ui::BytesToString(frame, 1, 5), QString::fromUtf8("Room\xc3\xa9"));
    EXPECT_EQ(ui::BytesToString(frame, 5, 10), QString::fromLatin1("\xE9\x02")); // bounded
    EXPECT_EQ(ui::BytesToString(frame, 9, 2), "");

    // Only an ASCII letter gives a start letter, returned upper-case; digits, empty text and
    // accented letters give none.
    EXPECT_EQ(ui::GetStartLetter("apple"), "A");
    EXPECT_EQ(ui::GetStartLetter("9lives"), "");
    EXPECT_EQ(ui::GetStartLetter(""), "");
    EXPECT_EQ(ui::GetStartLetter(QString::fromUtf8("\xc3\xa9t\xc3\xa9")), "");
    EXPECT_TRUE(ui::IsCapitalLetter("b"));
    EXPECT_TRUE(ui::IsCapitalLetter("Z"));
    EXPECT_FALSE(ui::IsCapitalLetter("AB"));
    EXPECT_FALSE(ui::IsCapitalLetter("1"));
    EXPECT_FALSE(ui::IsCapitalLetter(""));
}

// Each placeholder is filled once, with its value as it is: a value holding
// a placeholder character, or a "%1", keeps it.
TEST(TextHelpers, PlaceholdersAreFilledInOnePass) {
    const struct {
        const char* text;
        const char* item;
        const char* machine;
        const char* filled;
    } cases[] = {
        {"% plays on @", "'Live @ Park'", "Alpha", "'Live @ Park' plays on Alpha"},
        {"% plays on @", "'50 % off'", "Hall @ %", "'50 % off' plays on Hall @ %"},
        {"% plays on @", "'%1'", "@@", "'%1' plays on @@"},
        {"@ and @ play %, %", "a", "b", "b and b play a, a"},
        {"no placeholder", "a", "b", "no placeholder"},
        {"% was deleted.", "", "unused", " was deleted."},
    };
    // Every occurrence of a placeholder is filled, as the case with two '@' and two '%' shows.
    for (const auto& c : cases)
        EXPECT_EQ(ui::FillPlaceholders(QString::fromUtf8(c.text),
                                       {{QLatin1Char('%'), QString::fromUtf8(c.item)},
                                        {QLatin1Char('@'), QString::fromUtf8(c.machine)}})
                      .toStdString(),
                  c.filled)
            << c.text << " / " << c.item << " / " << c.machine;
}

TEST_F(ListHelpers, ComboSearchAndCycling) {
    QComboBox combo;
    // Two items carry leading and trailing spaces, so matching has to work on trimmed text.
    combo.addItems({"3-Hall", " 5-Kitchen-Top ", "5-Kitchen-Low", "7"});
    // As the cases show, an inexact search matches the first n dash-separated fields, and the
    // first matching item wins: "5-Kitchen" over 2 fields finds index 1, not 2. An exact search
    // compares the whole trimmed item.
    EXPECT_EQ(ui::GetItemIndexIncboCtrl(&combo, "5", false, 1), 1);
    EXPECT_EQ(ui::GetItemIndexIncboCtrl(&combo, "5-Kitchen", false, 2), 1);
    EXPECT_EQ(ui::GetItemIndexIncboCtrl(&combo, "5-Kitchen-Low", true, 1), 2);
    EXPECT_EQ(ui::GetItemIndexIncboCtrl(&combo, "5-Kitchen-Top", true, 1), 1);
    EXPECT_EQ(ui::GetItemIndexIncboCtrl(&combo, "9", false, 1), -1);
    EXPECT_EQ(ui::GetItemIndexIncboCtrl(&combo, "5", false, 3), -1);

    // Mode 0 steps forward and wraps from the last item to the first; mode 1 steps back and wraps
    // from the first to the last. With no selection, mode 2 lands on item 0, and an empty combo
    // stays unselected.
    combo.setCurrentIndex(3);
    ui::CycleComboItem(&combo, 0);
    EXPECT_EQ(combo.currentIndex(), 0);
    ui::CycleComboItem(&combo, 1);
    EXPECT_EQ(combo.currentIndex(), 3);
    combo.setCurrentIndex(-1);
    ui::CycleComboItem(&combo, 2);
    EXPECT_EQ(combo.currentIndex(), 0);
    QComboBox empty;
    ui::CycleComboItem(&empty, 1);
    EXPECT_EQ(empty.currentIndex(), -1);
}

TEST(AppHelpers, PathsAndOpenForms) {
    QTemporaryDir root;
    data::SetDataRoot(root.path());
    QDir().mkpath(root.filePath("Database"));
    // The "database" part matches the existing "Database" folder, and backslashes become slashes.
    // An empty path gives the root with a trailing slash.
    EXPECT_EQ(ui::AppPath("database\\DB.db"), root.filePath("Database/DB.db"));
    EXPECT_EQ(ui::AppPath(""), root.path() + "/");

    // The lookup goes by the exact object name of widgets that exist now: the lower-case name is
    // not found, and the form is gone once its scope ends.
    EXPECT_FALSE(ui::IsFormOpen("frmTestOpen"));
    {
        QWidget form;
        form.setObjectName("frmTestOpen");
        EXPECT_TRUE(ui::IsFormOpen("frmTestOpen"));
        EXPECT_FALSE(ui::IsFormOpen("frmtestopen"));
    }
    EXPECT_FALSE(ui::IsFormOpen("frmTestOpen"));
}

TEST(Keyboard, ThePanelsOwnKeyboardTypesIntoTheFocusedFieldWithoutADesktop) {
    // With no program configured and the environment variable unset, the built-in touch keyboard
    // is used.
    ui::SetKeyboardProgram({});
    qunsetenv("TESSARO_KEYBOARD");
    QWidget window;
    window.resize(1024, 768);
    auto* field = new QLineEdit(&window);
    field->setGeometry(10, 10, 300, 40);
    window.show();
    QApplication::setActiveWindow(&window);
    field->setFocus();
    ASSERT_TRUE(ui::ShowOnScreenKeyboard());
    QWidget* keyboard = ui::ShownTouchKeyboard();
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->window(), &window) << "drawn over the page, no window of its own";
    EXPECT_EQ(keyboard->geometry().bottom(), window.height() - 1);
    // Clicks a key by its object name, and fails the test if the key is missing.
    const auto key = [keyboard](const QString& name) {
        auto* button = keyboard->findChild<QPushButton*>(name);
        EXPECT_TRUE(button) << name.toStdString();
        if (button) QTest::mouseClick(button, Qt::LeftButton);
    };
    // Shift affects only the next letter, so "Ok" is typed; the backspace then removes the 'x'.
    key("keyShift");
    key(QStringLiteral("key_%1").arg(int('o')));
    key(QStringLiteral("key_%1").arg(int('k')));
    key("keySpace");
    key(QStringLiteral("key_%1").arg(int('x')));
    key("keyBackspace");
    key(QStringLiteral("key_%1").arg(int('1')));
    EXPECT_EQ(field->text(), "Ok 1");
    EXPECT_TRUE(field->hasFocus()) << "the keys never take the focus";
    // The Done key closes the keyboard, so none is shown any more.
    key("keyDone");
    EXPECT_EQ(ui::ShownTouchKeyboard(), nullptr);
}

TEST(Keyboard, StartsTheConfiguredProgramAndEndsOnlyItsOwn) {
    // Still running at the end proves that replacing the keyboard ends only the keyboard's own
    // process.
    QProcess bystander; // a process we did not start through the keyboard
    bystander.start("/bin/sleep", {"30"});
    ASSERT_TRUE(bystander.waitForStarted());

    ui::SetKeyboardProgram({"/bin/sleep", {"30"}});
    ASSERT_TRUE(ui::ShowOnScreenKeyboard());
    QProcess* first = ui::KeyboardProcess();
    ASSERT_NE(first, nullptr);
    const qint64 firstPid = first->processId();
    EXPECT_EQ(first->arguments(), QStringList({"30"}));
    // Showing it again while it runs ends the old process and starts a new one with a different
    // process id.
    ASSERT_TRUE(ui::ShowOnScreenKeyboard()); // the previous keyboard ends, a new one starts
    EXPECT_NE(ui::KeyboardProcess()->processId(), firstPid);
    EXPECT_EQ(ui::KeyboardProcess()->state(), QProcess::Running);
    EXPECT_EQ(bystander.state(), QProcess::Running);

    ui::SetKeyboardProgram({"/bin/true", {"a b", "$(touch x)"}}); // arguments, no shell
    // The program exits at once, yet showing it still succeeds: success reflects that the program
    // started.
    EXPECT_TRUE(ui::ShowOnScreenKeyboard());
    ui::SetKeyboardProgram({"/nonexistent/keyboard", {}});
    // A program that cannot start makes showing fail.
    EXPECT_FALSE(ui::ShowOnScreenKeyboard());
    // Ends the keyboard process and the bystander, so the test leaves no sleep processes behind.
    ui::CloseOnScreenKeyboard();
    bystander.kill();
    bystander.waitForFinished();
}

} // namespace
