/*
 * Tests the language-file layer against a temporary data root. SetUp writes Default.ini, which
 * names a language ID, and fills a SQLite Define_language table that maps IDs to file names. It
 * also writes a text file under Language and a names file under Database/Config. OpenLanguageFiles
 * follows the ID through the table to those two files. LangText and NameText read them,
 * LoadFormTexts and LoadFormTextsWithItems put texts on a form's widgets by object name, and
 * WriteFormTexts writes captions back. TearDown closes the files and removes the connection, so
 * each test starts from SetUp's files.
 */
#include "core/data/data_root.h"
#include "core/ui/language_files.h"
#include "core/ui/widgets.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Creates the parent folders first, because SetUp writes into subfolders of an empty temporary
// root.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

class LanguageTest : public ::testing::Test {
  protected:
    QTemporaryDir root;

    void SetUp() override {
        // Points data lookups at this test's temporary root.
        data::SetDataRoot(root.path());
        // Default.ini goes under "language" in lower case, while English.ini goes under
        // "Language".
        WriteAll(root.filePath("language/Default.ini"), "[Language]\r\nLanguage=2\r\n");
        // lblKept and rdoOne are present but empty, and lstItems1 and lvRows0 are absent, so tests
        // can tell an empty key from a missing one.
        WriteAll(root.filePath("Language/English.ini"),
                 "[frmTest]\nlblKept=\nlblSet=From file\nchkBox=Check text\ngrpBox=Group text\n"
                 "rdoOne=\nlstItems0=first\nlstItems2=third\nlvRows1=row two\n"
                 "[NUVO]\n00001=Playing\n00010=Ten\n00011=Unknown\n");
        WriteAll(root.filePath("Database/Config/English.ini"), "[DBRoom]\n00001=Kitchen\n");
        {
            // TearDown closes and removes this connection by name. The local handle ends with the
            // block.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "PanelConnection");
            db.setDatabaseName(root.filePath("lang.db"));
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec("create table Define_language(ID integer primary key, FileName text)"));
            // ID 2 is a plain file name, while IDs 3 and 4 reach outside the Language folder.
            ASSERT_TRUE(q.exec(
                "insert into Define_language values(2,'English.ini'),(3,'../evil.ini'),(4,'../%2.ini')"));
        }
    }
    void TearDown() override {
        // Closed before the database, so no language file stays open into the next test.
        ui::CloseLanguageFiles();
        QSqlDatabase::database("PanelConnection", false).close();
        QSqlDatabase::removeDatabase("PanelConnection");
    }

    // A small form: labels, a tab page, a group, a radio button, a check box
    // and two list views.
    struct Form {
        QWidget form;
        // Each Add call sets the form's name to frmTest, the section texts are read from, and
        // parents the widget to form, which deletes it.
        QLabel* lblKept = Add<QLabel>("lblKept", "Design kept");
        QLabel* lblSet = Add<QLabel>("lblSet", "Design set");
        QLabel* lblMissing = Add<QLabel>("lblMissing", "Design missing");
        QCheckBox* chkBox = Add<QCheckBox>("chkBox", "Design check");
        QGroupBox* grpBox = Add<QGroupBox>("grpBox", "Design group");
        QRadioButton* rdoOne = Add<QRadioButton>("rdoOne", "Design radio");
        QListWidget* lstItems = nullptr;
        ui::TListView* lvRows = nullptr;
        QTabWidget* tabs = nullptr;

        // W must take (text, parent). The object name given here is the key looked up in frmTest.
        template <class W> W* Add(const char* name, const char* text) {
            form.setObjectName("frmTest");
            auto* w = new W(text, &form);
            w->setObjectName(name);
            return w;
        }
        // Runs after the member initializers above, so form already exists. The tab page's object
        // name, tabFirst, is its key.
        Form() {
            lstItems = new QListWidget(&form);
            lstItems->setObjectName("lstItems");
            lstItems->addItems({"a", "b", "c"});
            lvRows = new ui::TListView(&form);
            lvRows->setObjectName("lvRows");
            for (const char* t : {"r0", "r1"})
                lvRows->addTopLevelItem(new QTreeWidgetItem(QStringList{t}));
            tabs = new QTabWidget(&form);
            auto* page = new QWidget;
            page->setObjectName("tabFirst");
            tabs->addTab(page, "Design tab");
        }
    };
};

TEST_F(LanguageTest, FindsFilesThroughDefaultIniAndDatabase) {
    // Default.ini gives ID 2, and the table maps it to English.ini. The NUVO section is matched
    // without case, and LangTextNo(10) finds key 00010.
    ASSERT_TRUE(ui::OpenLanguageFiles());
    EXPECT_EQ(LanguageFiles.LanguageID, 2);
    EXPECT_EQ(ui::LangText("nuvo", "00001"), "Playing");
    EXPECT_EQ(ui::NameText("DBRoom", "00001"), "Kitchen");
    EXPECT_EQ(ui::LangTextNo("NUVO", 10), "Ten");
}

TEST_F(LanguageTest, RefusesAFileNameThatLeavesItsFolder) {
    // ID 3 maps to ../evil.ini, outside Language, so opening fails and texts read as empty.
    WriteAll(root.filePath("language/Default.ini"), "[Language]\nLanguage=3\n");
    EXPECT_FALSE(ui::OpenLanguageFiles());
    EXPECT_EQ(ui::LangText("NUVO", "00001"), "");
    // The refusal names the file as it is stored ("%2" in it too).
    WriteAll(root.filePath("language/Default.ini"), "[Language]\nLanguage=4\n");
    QString problem;
    EXPECT_FALSE(ui::OpenLanguageFiles(&problem));
    // The %2 in the stored name shows up literally in the message.
    EXPECT_EQ(problem.toStdString(), "The language file name \"../%2.ini\" of the language ID 4 is refused.");
}

TEST_F(LanguageTest, MissingRowReadsAsEmpty) {
    // No row exists for ID 9, so opening fails and both loaders keep every design text.
    WriteAll(root.filePath("language/Default.ini"), "[Language]\nLanguage=9\n");
    EXPECT_FALSE(ui::OpenLanguageFiles());
    Form f;
    ui::LoadFormTexts(&f.form);
    ui::LoadFormTextsWithItems(&f.form);
    EXPECT_EQ(f.lblSet->text(), "Design set");
    EXPECT_EQ(f.lstItems->item(0)->text(), "a");
}

TEST_F(LanguageTest, LoadFormTextsKeepsDesignForMissingOrEmptyKeys) {
    ASSERT_TRUE(ui::OpenLanguageFiles());
    Form f;
    ui::LoadFormTexts(&f.form);
    EXPECT_EQ(f.lblKept->text(), "Design kept"); // present but empty
    EXPECT_EQ(f.lblMissing->text(), "Design missing");
    EXPECT_EQ(f.lblSet->text(), "From file");
    EXPECT_EQ(f.chkBox->text(), "Check text");
    EXPECT_EQ(f.grpBox->title(), "Group text");
    EXPECT_EQ(f.lstItems->item(0)->text(), "a"); // list items are not touched here
}

// Unlike LoadFormTexts, an empty value here clears the caption. List rows take keys made of the
// name plus the row index, and rows without a key keep their text.
TEST_F(LanguageTest, LoadFormTextsWithItemsEmptiesOnEmptyKeyAndFillsItems) {
    ASSERT_TRUE(ui::OpenLanguageFiles());
    Form f;
    ui::LoadFormTextsWithItems(&f.form);
    EXPECT_EQ(f.lblKept->text(), "");
    EXPECT_EQ(f.rdoOne->text(), "");
    EXPECT_EQ(f.lblMissing->text(), "Design missing");
    EXPECT_EQ(f.lblSet->text(), "From file");
    EXPECT_EQ(f.chkBox->text(), "Design check"); // check boxes are not handled here
    EXPECT_EQ(f.lstItems->item(0)->text(), "first");
    EXPECT_EQ(f.lstItems->item(1)->text(), "b");
    EXPECT_EQ(f.lstItems->item(2)->text(), "third");
    EXPECT_EQ(f.lvRows->topLevelItem(0)->text(0), "r0");
    EXPECT_EQ(f.lvRows->topLevelItem(1)->text(0), "row two");
}

// A caption that is only a number, or that is empty, is not written. lblKept keeps its stored
// empty value, and lblMissing stays absent.
TEST_F(LanguageTest, WriteFormTextsSkipsNumbersAndEmptyCaptions) {
    ASSERT_TRUE(ui::OpenLanguageFiles());
    Form f;
    f.lblKept->setText("5");
    f.lblSet->setText("5 a");
    f.lblMissing->setText("");
    ui::WriteFormTexts(&f.form);
    const ui::IniFile written(LanguageFiles.TextIni.FileName());
    EXPECT_EQ(written.ReadString("frmTest", "lblKept"), "");
    EXPECT_EQ(written.ReadString("frmTest", "lblSet"), "5 a");
    EXPECT_FALSE(written.ValueExists("frmTest", "lblMissing"));
    EXPECT_EQ(written.ReadString("frmTest", "chkBox"), "Design check");
    EXPECT_EQ(written.ReadString("frmTest", "tabFirst"), "Design tab");
    EXPECT_FALSE(written.ValueExists("frmTest", "rdoOne_x"));
    // Radio buttons are not written; the file's own value stays.
    EXPECT_EQ(written.ReadString("frmTest", "rdoOne", "<none>"), "");
}

// Codes with their own key read that text, while 0, 11 and 255 read the 00011 text.
TEST_F(LanguageTest, NuvoTextsFallBackToKey11) {
    ASSERT_TRUE(ui::OpenLanguageFiles());
    EXPECT_EQ(ui::GetNUVOText(1), "Playing");
    EXPECT_EQ(ui::GetNUVOText(10), "Ten");
    EXPECT_EQ(ui::GetNUVOText(0), "Unknown");
    EXPECT_EQ(ui::GetNUVOText(11), "Unknown");
    EXPECT_EQ(ui::GetNUVOText(255), "Unknown");
}

TEST_F(LanguageTest, MissingLanguageFileIsReportedAndNeverCreated) {
    // Without the text file, opening fails with a message that names its path.
    QFile::remove(root.filePath("Language/English.ini"));
    QString problem;
    EXPECT_FALSE(ui::OpenLanguageFiles(&problem));
    EXPECT_TRUE(problem.contains("Language/English.ini")) << problem.toStdString();
    EXPECT_TRUE(problem.contains("does not exist")) << problem.toStdString();
    // The names file still opens; texts read as empty, and a write does not
    // create the language file.
    EXPECT_EQ(ui::NameText("DBRoom", "00001"), "Kitchen");
    // The write fails rather than create the missing file.
    EXPECT_FALSE(ui::WriteLanguageText("DBSystem", "00029", "4 input sensor"));
    EXPECT_FALSE(QFile::exists(root.filePath("Language/English.ini")));

    // With the file there, the write goes in.
    WriteAll(root.filePath("Language/English.ini"), "[DBSystem]\n");
    // Once the file exists again, reopening succeeds, and the write is read back.
    ASSERT_TRUE(ui::OpenLanguageFiles(&problem));
    EXPECT_TRUE(ui::WriteLanguageText("DBSystem", "00029", "4 input sensor"));
    EXPECT_EQ(ui::LangText("DBSystem", "00029"), "4 input sensor");
}

// What the language page asks before it lets a language be chosen.
TEST_F(LanguageTest, ATextFileIsInstalledWhenItsPlainNameIsAFileInLanguage) {
    // A folder named like a file, and a file named in upper case, check that only a regular file
    // counts and that the name is matched without case.
    QDir().mkpath(root.filePath("Language/Folder.ini"));
    WriteAll(root.filePath("Language/ARABIC.INI"), "[Public]\n");
    WriteAll(root.filePath("Database/Config/French.ini"), "[DBRoom]\n");
    const struct {
        const char* name;
        bool installed;
    } cases[] = {{"English.ini", true},
                 {" English.ini ", true},
                 {"arabic.ini", true},
                 {"French.ini", false},
                 {"Folder.ini", false},
                 {"", false},
                 {"../Language/English.ini", false},
                 {"Language\\English.ini", false}};
    // Surrounding blanks are ignored. Any path part, an empty name, or a file found only under
    // Database/Config gives false.
    for (const auto& c : cases)
        EXPECT_EQ(ui::LanguageTextInstalled(QString::fromUtf8(c.name)), c.installed) << c.name;
}

TEST_F(LanguageTest, Utf16FilesKeepTheirNames) {
    // As a Windows editor saves them: UTF-16 with its byte-order mark.
    auto utf16 = [](const char* text) {
        // WriteBom puts the UTF-16 mark in front, which lets the reader pick the encoding.
        QStringEncoder encode(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        return QByteArray(encode(QString::fromUtf8(text)));
    };
    WriteAll(root.filePath("Language/English.ini"), utf16("[NUVO]\r\n00001=Lecture en cours\r\n"));
    WriteAll(root.filePath("Database/Config/English.ini"), utf16("[DBRoom]\r\n00001=Küche\r\n"));
    // Both the text file and the names file are decoded from UTF-16.
    ASSERT_TRUE(ui::OpenLanguageFiles());
    EXPECT_EQ(ui::GetNUVOText(1), "Lecture en cours");
    EXPECT_EQ(ui::NameText("DBRoom", "00001"), QString::fromUtf8("Küche"));
}

} // namespace
