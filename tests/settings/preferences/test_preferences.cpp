// The preference pages: which buttons the home page shows (the store without
// widgets, then the page), the language (language/Default.ini, the program
// ends) and the cursor (Cursor/Cursor.ini keeps its comments).
#include "../../support/full_disk.h"
#include "../../support/harness.h"
#include "../../support/touch.h"

#include "core/ui/language_files.h"
#include "core/ui/ui_state.h"
#include "settings/preferences/cursor_settings.h"
#include "settings/preferences/customization_settings.h"
#include "settings/preferences/home_buttons_store.h"
#include "settings/preferences/language_settings.h"
#include "settings/preferences/preferences_pages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>

namespace {

using preferences::HomeButton;
using preferences::HomeSection;

// Each test starts from the upgraded databases, a small language text and the registered
// preference pages, so Open<...> can build any of the three pages against the same state.
class PreferencesTest : public support::Harness {
  protected:
    void SetUp() override {
        Harness::SetUp();
        OpenDatabases(Schema::Upgraded);
        // The text holds only the entries these tests read: Public 00004 and 00011 are the words
        // LastMemo compares ("Failed", "Saved."), the button sections name boxes 0, 7 and middle
        // 1, and the MSG_New pairs make the questions the notifier records.
        OpenLanguageText(
            "[Public]\n00004=Failed.\n00011=Saved.\n"
            "[DBCommunicationButtons]\n00000=Intercom\n00007=Meters\n"
            "[DBMacroButtons]\n00001=Security\n"
            "[MSG_New]\n00158=Change the language?\n00159=The program ends.\n00162=Change the cursor?\n"
            "[Language_settings]\n00001=Changed.\n");
        RegisterPreferencesPages(registry);
    }
    // The memo keeps its newest entry on the first line, so this takes that line and strips a
    // leading number and dot: "3. Saved." gives "Saved.".
    static QString LastMemo(const page::Page& p) {
        return p.memo->toPlainText().split('\n').first().remove(QRegularExpression("^\\d+\\.\\s*"));
    }
    // Gives one "ID|NeededID" string per row in OrderID order, e.g. "5|1" for a shown macro button
    // 5.
    QStringList Needed(const char* table) const { return Rows(table, {"ID", "NeededID"}, "OrderID"); }
};

// ---- Home-page buttons ------------------------------------------------------------------

TEST_F(PreferencesTest, TheStoreReadsByOrderAndWritesBothSectionsOrNeither) {
    const QSqlDatabase db = PanelDb();
    // OrderID = 10 - ID reverses the order (ID 7 gets 3, ID 0 gets 10), so a reader that sorts by
    // OrderID must return ID 7 first; macro row 2 is switched off for the Needed checks.
    SqlAll({"update Communication_buttons_define set OrderID = 10 - ID",
            "update MacroButtons_define set NeededID=0 where ID=2"});
    const auto left = preferences::ReadHomeButtons(db, HomeSection::Communication);
    // The upgraded schema holds eight communication rows and six macro rows; these counts size the
    // checks below.
    ASSERT_EQ(left.size(), 8u);
    EXPECT_EQ(left.front().ID, 7);
    const auto middle = preferences::ReadHomeButtons(db, HomeSection::Macro);
    ASSERT_EQ(middle.size(), 6u);
    // The macro order is untouched, so index 2 is the row whose NeededID was just cleared and
    // index 1 is still on.
    EXPECT_FALSE(middle[2].Needed);
    EXPECT_TRUE(middle[1].Needed);

    // The two lists are (ID, shown) pairs for the communication and then the macro section; only
    // the listed IDs are written.
    EXPECT_TRUE(preferences::SaveHomeButtons(db, {{7, false}}, {{2, true}, {0, false}}));
    EXPECT_EQ(SqlValue("select NeededID from Communication_buttons_define where ID=7").toInt(), 0);
    EXPECT_EQ(SqlValue("select NeededID from MacroButtons_define where ID=2").toInt(), 1);
    EXPECT_EQ(SqlValue("select NeededID from MacroButtons_define where ID=0").toInt(), 0);
    // The middle section's table gone: the left flags are not written either.
    Sql("alter table MacroButtons_define rename to MacroButtons_gone");
    // The save fails on the macro table, and the check below shows ID 7 still 0 although true was
    // asked, so both sections are written in one unit.
    EXPECT_FALSE(preferences::SaveHomeButtons(db, {{7, true}}, {{2, false}}));
    EXPECT_EQ(SqlValue("select NeededID from Communication_buttons_define where ID=7").toInt(), 0);
}

// Eight left boxes map to the communication rows and six middle boxes to the macro rows, each
// captioned from its section of the language text by index.
TEST_F(PreferencesTest, TheFourteenBoxesShowTheButtonsAndSaveTheirFlags) {
    Sql("update Communication_buttons_define set NeededID=0 where ID=7");
    // The flag is reset so the checks see only what this page sets.
    SettingsFlags.HomeButtonsChanged = false;
    auto& p = Open<TfrmSettings_of_Customization>();
    EXPECT_EQ(p.chkLeft[0]->text(), "Intercom");
    EXPECT_EQ(p.chkLeft[7]->text(), "Meters");
    EXPECT_EQ(p.chkLeft[3]->text(), ""); // no name in the language file
    // Unchecked because row 7 was given NeededID 0 above.
    EXPECT_FALSE(p.chkLeft[7]->isChecked());
    EXPECT_EQ(p.chkMiddle[1]->text(), "Security");
    // All eight communication rows exist, so no left box is disabled (compare the test below,
    // where missing rows disable their boxes).
    for (QCheckBox* box : p.chkLeft)
        EXPECT_TRUE(box->isEnabled());
    // Closing without a save changes nothing.
    p.close();
    EXPECT_FALSE(SettingsFlags.HomeButtonsChanged);

    // A fresh page; every box is cleared and only middle box 5 is set, so the save must leave the
    // communication sum at 0 and only macro row 5 on.
    auto& again = Open<TfrmSettings_of_Customization>();
    for (QCheckBox* box : again.chkLeft)
        box->setChecked(false);
    for (QCheckBox* box : again.chkMiddle)
        box->setChecked(false);
    again.chkMiddle[5]->setChecked(true);
    EXPECT_TRUE(again.Save());
    EXPECT_EQ(LastMemo(again), "Saved.");
    EXPECT_TRUE(again.isVisible()); // stays open
    EXPECT_TRUE(SettingsFlags.HomeButtonsChanged);
    EXPECT_EQ(SqlValue("select sum(NeededID) from Communication_buttons_define").toInt(), 0);
    EXPECT_EQ(Needed("MacroButtons_define"), QStringList({"0|0", "1|0", "2|0", "3|0", "4|0", "5|1"}));

    // Saving without a change still sets the flag.
    SettingsFlags.HomeButtonsChanged = false;
    // The boxes are as they were saved, yet Save still reports success and raises the flag.
    EXPECT_TRUE(again.Save());
    EXPECT_TRUE(SettingsFlags.HomeButtonsChanged);
}

// With macro rows 4 and 5 deleted their boxes are disabled, and the save writes only the four
// remaining rows, row 0 now off.
TEST_F(PreferencesTest, ABoxWithoutARowIsNeverWrittenAndAFailedSaveSaysSo) {
    Sql("delete from MacroButtons_define where ID >= 4");
    auto& p = Open<TfrmSettings_of_Customization>();
    EXPECT_FALSE(p.chkMiddle[4]->isEnabled());
    EXPECT_FALSE(p.chkMiddle[5]->isEnabled());
    p.chkMiddle[0]->setChecked(false);
    EXPECT_TRUE(p.Save());
    EXPECT_EQ(Needed("MacroButtons_define"), QStringList({"0|0", "1|1", "2|1", "3|1"}));

    SettingsFlags.HomeButtonsChanged = false;
    // Renaming the macro table makes the next save fail; the memo joins the public failure word
    // and the database's error with ": ".
    Sql("alter table MacroButtons_define rename to MacroButtons_gone");
    p.chkLeft[0]->setChecked(false);
    EXPECT_FALSE(p.Save());
    EXPECT_EQ(LastMemo(p), "Failed: no such table: MacroButtons_define"); // with the database's reason
    EXPECT_FALSE(SettingsFlags.HomeButtonsChanged);
    // Left box 0 was unchecked, but the failed save left its row at 1 and the flag false.
    EXPECT_EQ(SqlValue("select NeededID from Communication_buttons_define where ID=0").toInt(), 1);
}

// ---- Language -------------------------------------------------------------------------------

TEST_F(PreferencesTest, TheLanguageInUseIsChosenAndSavingItDoesNothing) {
    // LanguageID 2 is shown as "Simplified Chinese"; saving the language already in use asks
    // nothing and does not end the program.
    LanguageFiles.LanguageID = 2;
    auto& p = Open<TfrmSettings_Language>();
    int ended = 0;
    // endProgram is replaced with a counter so the test process goes on and each call to end it is
    // counted.
    p.endProgram = [&ended] { ++ended; };
    EXPECT_EQ(p.cboLanugage->itemText(0), "English");
    EXPECT_EQ(p.cboLanugage->currentText(), "Simplified Chinese");
    p.imgSaveClick();
    EXPECT_TRUE(notifier.texts.isEmpty()); // nothing asked
    EXPECT_EQ(ended, 0);
    // Default.ini is either absent or was not written with Language=2.
    EXPECT_FALSE(QFile::exists(Path("language/Default.ini")) &&
                 ReadFile("language/Default.ini").contains("Language=2"));

    // A language ID without a row: no choice, and saving compares two empty names.
    LanguageFiles.LanguageID = 99;
    auto& none = Open<TfrmSettings_Language>();
    none.endProgram = [&ended] { ++ended; };
    // No row for ID 99, so the combo box has no current item.
    EXPECT_EQ(none.cboLanugage->currentIndex(), -1);
    none.imgSaveClick();
    EXPECT_TRUE(notifier.texts.isEmpty());
    EXPECT_EQ(ended, 0);
}

TEST_F(PreferencesTest, ChangingTheLanguageAsksWritesDefaultIniAndEndsTheProgram) {
    LanguageFiles.LanguageID = 1;
    // Default.ini has a comment and CRLF line endings; after the Yes answer only the value changes
    // and both are kept, as compared byte for byte below.
    WriteFile("language/Default.ini", "; the language of the texts\r\n[Language]\r\nLanguage=1\r\n");
    // The Arabic text file is installed, so the choice passes the file check tested further down.
    WriteFile("Language/Arabic.ini", "[Public]\n00032=Save\n");
    auto& p = Open<TfrmSettings_Language>();
    int ended = 0;
    p.endProgram = [&ended] { ++ended; };
    p.cboLanugage->setCurrentIndex(p.cboLanugage->findText("Arabic"));
    // Answering No: the question is shown once, MSG_New 00158 and 00159 joined with CRLF, and the
    // file and program are untouched.
    notifier.answer = ui::kIdNo;
    p.imgSaveClick();
    ASSERT_EQ(notifier.texts.size(), 1);
    EXPECT_EQ(notifier.texts[0], "Change the language?\r\nThe program ends.");
    EXPECT_TRUE(ReadFile("language/Default.ini").contains("Language=1"));
    EXPECT_EQ(ended, 0);

    notifier.answer = ui::kIdYes;
    // Save as a finger touches it: its caption lies over the whole picture.
    support::TouchCentre(Find<QLabel>(&p, "lblSave"));
    // Arabic is written as Language=4; the page then closes and endProgram runs once.
    EXPECT_EQ(ReadFile("language/Default.ini"),
              "; the language of the texts\r\n[Language]\r\nLanguage=4\r\n");
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(p.isVisible());
}

// 25 languages are offered and an installation holds the text files of a
// few: choosing one without its file would start the panel with no texts at
// all. Save says so, asks nothing, writes nothing and the program goes on.
TEST_F(PreferencesTest, ALanguageWithoutItsTextFileIsRefused) {
    LanguageFiles.LanguageID = 1;
    const QByteArray defaults = "; the language of the texts\r\n[Language]\r\nLanguage=1\r\n";
    WriteFile("language/Default.ini", defaults);
    // Farsi's FileName climbs out of the Language folder, so the check refuses it as not
    // installed.
    Sql("update Define_language set FileName='../Language/English.ini' where LanguageName='Farsi'");
    const struct {
        const char* language;
        const char* said;
    } cases[] = {
        {"French", "French cannot be chosen: its text file Language/French.ini is not installed."},
        // A name that leaves the folder is never looked for.
        {"Farsi", "Farsi cannot be chosen: its text file Language/../Language/English.ini is not installed."},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE tags each failure with the language of the case.
        SCOPED_TRACE(c.language);
        auto& p = Open<TfrmSettings_Language>();
        int ended = 0;
        p.endProgram = [&ended] { ++ended; };
        p.cboLanugage->setCurrentIndex(p.cboLanugage->findText(c.language));
        // The notifier is cleared per case so "nothing asked" covers this pass only; Yes is set so
        // a refusal cannot come from the answer.
        notifier.texts.clear();
        notifier.answer = ui::kIdYes;
        support::TouchCentre(Find<QLabel>(&p, "lblSave"));
        // The memo names the file with its Language/ folder and the FileName as stored in the
        // table.
        EXPECT_EQ(LastMemo(p), c.said);
        EXPECT_TRUE(notifier.texts.isEmpty()); // nothing asked
        EXPECT_EQ(ReadFile("language/Default.ini"), defaults);
        EXPECT_EQ(ended, 0);
        EXPECT_TRUE(p.isVisible());
    }

    // Installed (another letter case, as a Windows copy may bring it), it is taken.
    WriteFile("Language/FRENCH.INI", "[Public]\n00032=Enregistrer\n");
    auto& p = Open<TfrmSettings_Language>();
    int ended = 0;
    p.endProgram = [&ended] { ++ended; };
    p.cboLanugage->setCurrentIndex(p.cboLanugage->findText("French"));
    support::TouchCentre(Find<QLabel>(&p, "lblSave"));
    EXPECT_EQ(notifier.texts.size(), 1);
    // French is written as Language=6, once its file is found under a different letter case.
    EXPECT_TRUE(ReadFile("language/Default.ini").endsWith("Language=6\r\n"));
    EXPECT_EQ(ended, 1);
}

// A full disk: Save says that it failed, the file keeps every byte, and
// nothing is applied (the program goes on, the cursor stays).
TEST_F(PreferencesTest, AFileThatCannotBeWrittenIsSaidAndNothingChanges) {
    // Yes is answered in both parts so each save reaches its write.
    notifier.answer = ui::kIdYes;
    {
        SCOPED_TRACE("language");
        LanguageFiles.LanguageID = 1;
        const QByteArray defaults = "; the language of the texts\r\n[Language]\r\nLanguage=1\r\n";
        WriteFile("language/Default.ini", defaults);
        WriteFile("Language/Arabic.ini", "[Public]\n00032=Save\n");
        auto& p = Open<TfrmSettings_Language>();
        int ended = 0;
        p.endProgram = [&ended] { ++ended; };
        p.cboLanugage->setCurrentIndex(p.cboLanugage->findText("Arabic"));
        {
            // While this object lives, file writes fail with "File too large", as the memo below
            // quotes; leaving the block ends that.
            support::FullDisk full;
            support::TouchCentre(Find<QLabel>(&p, "lblSave"));
        }
        EXPECT_EQ(notifier.texts.size(), 1); // asked, then the write failed
        EXPECT_EQ(ReadFile("language/Default.ini"), defaults);
        EXPECT_EQ(ended, 0);
        EXPECT_TRUE(p.isVisible());
        // The file is named once, relative to the data root.
        EXPECT_EQ(LastMemo(p),
                  "The language was not changed: cannot write language/Default.ini: File too large");
    }
    {
        SCOPED_TRACE("cursor");
        const QByteArray ini = "; 1 shows the cursor, 0 hides it\n[Cursor]\nShowCursor=1\n";
        WriteFile("Cursor/Cursor.ini", ini);
        // CursorValue 0 goes with a shown cursor; after the failed write it stays 0 and the page
        // keeps the arrow.
        SkinState.CursorValue = 0;
        auto& p = Open<TfrmSettings_cursor>();
        p.chkShowCursor->setChecked(false);
        {
            support::FullDisk full;
            support::TouchCentre(Find<QLabel>(&p, "lblSave"));
        }
        EXPECT_EQ(ReadFile("Cursor/Cursor.ini"), ini);
        EXPECT_EQ(SkinState.CursorValue, 0);
        EXPECT_EQ(p.cursor().shape(), Qt::ArrowCursor);
        EXPECT_EQ(LastMemo(p),
                  "The cursor setting was not changed: cannot write Cursor/Cursor.ini: File too large");
    }
}

// ---- Cursor -------------------------------------------------------------------------------------

TEST_F(PreferencesTest, TheCursorSettingKeepsTheIniCommentsAndAppliesAtOnce) {
    // The file has a comment before and one inside the section; saving rewrites only the
    // ShowCursor value.
    const QByteArray ini =
        "; 1 shows the cursor, 0 hides it (touch screens)\n[Cursor]\n; on a PC: 1\nShowCursor=1\n";
    WriteFile("Cursor/Cursor.ini", ini);
    SkinState.CursorValue = 0;
    auto& p = Open<TfrmSettings_cursor>();
    // The box starts checked from ShowCursor=1.
    EXPECT_TRUE(p.chkShowCursor->isChecked());
    p.chkShowCursor->setChecked(false);
    // Answering No leaves both the file and CursorValue untouched.
    notifier.answer = ui::kIdNo;
    p.imgSaveClick();
    EXPECT_EQ(ReadFile("Cursor/Cursor.ini"), ini);
    EXPECT_EQ(SkinState.CursorValue, 0);

    notifier.answer = ui::kIdYes;
    support::TouchCentre(Find<QLabel>(&p, "lblSave"));
    EXPECT_EQ(ReadFile("Cursor/Cursor.ini"),
              "; 1 shows the cursor, 0 hides it (touch screens)\n[Cursor]\n; on a PC: 1\nShowCursor=0\n");
    // Hiding the cursor sets CursorValue to -1 and the page's cursor to blank at once, without a
    // restart; the page stays open.
    EXPECT_EQ(SkinState.CursorValue, -1);
    EXPECT_EQ(p.cursor().shape(), Qt::BlankCursor);
    EXPECT_EQ(LastMemo(p), "Saved.");
    EXPECT_TRUE(p.isVisible());

    // The answer is still Yes from before, so this save goes through and brings back the arrow.
    p.chkShowCursor->setChecked(true);
    p.imgSaveClick();
    EXPECT_TRUE(ReadFile("Cursor/Cursor.ini").endsWith("ShowCursor=1\n"));
    EXPECT_EQ(p.cursor().shape(), Qt::ArrowCursor);
}

} // namespace
