// Rows and their names saved as one through the page context: the rows are
// kept only when the names file was written, and the names only when the
// rows were (also when the rows' commit is what fails). A page that wrote tells its opener by its result.
#include "tests/support/harness.h"

#include "core/data/database.h"
#include "core/data/failure_note.h"
#include "core/page/page.h"
#include "core/page/page_context.h"
#include "core/page/page_ids.h"
#include "core/ui/language_files.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

namespace {

class SaveWithNames : public support::Harness {
  protected:
    void SetUp() override {
        Harness::SetUp();
        OpenDatabases();
        OpenLanguageText("", "[DBRoom]\n00001=Hall\n");
        Sql("create table Named(ID INTEGER, Name TEXT)");
        Sql("insert into Named values(1, 'Hall')");
    }
    // A store's write: its own transaction, which joins the caller's.
    static bool Rename(int id, const QString& name) {
        data::Transaction transaction(data::SharedDatabase.PanelConnection());
        QSqlQuery q(data::SharedDatabase.PanelConnection());
        return data::PrepareExecChanges(q, "update Named set Name=? where ID=?", {name, id}) &&
               transaction.commit();
    }
    // The names file can no longer be replaced: a folder stands in its place.
    void BlockNamesFile() {
        const QString names = Path("Database/Config/English.ini");
        ASSERT_TRUE(QFile::remove(names));
        ASSERT_TRUE(QDir().mkpath(names));
    }
};

TEST_F(SaveWithNames, RowsAndNamesAreWrittenTogetherOrNotAtAll) {
    enum class Trouble {
        None,
        NamesFileBlocked, // the names file cannot be replaced
        LatinNamesFile,   // a Latin-1 names file, and a name it cannot hold
        CommitFails,      // the rows' commit fails after the names' new text was written
    };
    struct Case {
        const char* name;
        int id; // the row written (2: none such)
        Trouble trouble;
        const char* written; // the name saved
        bool saved;          // what the save answers
        const char* row;     // the row afterwards
        const char* named; // the name afterwards
        const char* reason; // what a failure watch is told ("": nothing)
    };
    const Case cases[] = {
        {"both written", 1, Trouble::None, "Kitchen", true, "1|Kitchen", "Kitchen", ""},
        {"no row changed", 2, Trouble::None, "Kitchen", false, "1|Hall", "Hall", ""},
        {"names file not written", 1, Trouble::NamesFileBlocked, "Kitchen", false, "1|Hall", "Hall",
         "cannot write Database/Config/English.ini: "},
        {"a name the names file cannot hold", 1, Trouble::LatinNamesFile, "Кухня", false, "1|Hall", "Hall",
         "cannot write Database/Config/English.ini: \"Кухня\" has characters outside Latin-1, the file's "
         "encoding"},
        {"the commit fails after the names were written", 1, Trouble::CommitFails, "Kitchen", false, "1|Hall",
         "Hall", "database is locked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sql("update Named set Name='Hall'");
        const QByteArray names = c.trouble == Trouble::LatinNamesFile
                                     ? QByteArray("[DBRoom]\n00001=Hall\n; caf\xe9\n")
                                     : QByteArray("[DBRoom]\n00001=Hall\n");
        WriteFile("Database/Config/English.ini", names);
        ASSERT_TRUE(ui::OpenLanguageFilesByName("English.ini"));
        if (c.trouble == Trouble::NamesFileBlocked) BlockNamesFile();
        // Another program reading the database keeps the rows from being
        // committed: the commit finds the file in use and fails at once.
        QSqlDatabase reader = QSqlDatabase::addDatabase("QSQLITE", "reader");
        if (c.trouble == Trouble::CommitFails) {
            reader.setDatabaseName(Path("Database/DB.db"));
            ASSERT_TRUE(reader.open());
            ASSERT_TRUE(reader.transaction());
            QSqlQuery read(reader);
            ASSERT_TRUE(read.exec("select count(*) from Named") && read.next());
            ASSERT_TRUE(QSqlQuery(PanelDb()).exec("pragma busy_timeout=0"));
        }
        const QString written = QString::fromUtf8(c.written);
        bool saved = false;
        QString reason;
        {
            const data::FailureWatch watch;
            saved = Context().SaveWithNames([&] { return Rename(c.id, written); },
                                            {{"DBRoom", "00001", written}});
            reason = watch.Reason();
        }
        if (c.trouble == Trouble::CommitFails) {
            reader.rollback();
            reader.close();
            ASSERT_TRUE(QSqlQuery(PanelDb()).exec("pragma busy_timeout=2000"));
        }
        reader = QSqlDatabase();
        QSqlDatabase::removeDatabase("reader");
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(Rows("Named", {"ID", "Name"}), QStringList{c.row});
        EXPECT_EQ(LanguageFiles.NamesIni.ReadString("DBRoom", "00001"), c.named);
        if (*c.reason)
            EXPECT_TRUE(reason.startsWith(QString::fromUtf8(c.reason))) << reason.toStdString();
        else
            EXPECT_EQ(reason, "");
        if (c.trouble == Trouble::NamesFileBlocked) {
            // Nothing else of the run's names changed, and the next save,
            // with the file back, writes both.
            ASSERT_TRUE(QDir(Path("Database/Config/English.ini")).removeRecursively());
            WriteFile("Database/Config/English.ini", "[DBRoom]\n00001=Hall\n");
            ASSERT_TRUE(ui::OpenLanguageFilesByName("English.ini"));
            EXPECT_TRUE(
                Context().SaveWithNames([] { return Rename(1, "Porch"); }, {{"DBRoom", "00001", "Porch"}}));
            EXPECT_EQ(Rows("Named", {"Name"}), QStringList{"Porch"});
            EXPECT_EQ(ui::NameText("DBRoom", "00001"), "Porch");
        } else {
            // The file holds what was kept, and nothing was left beside it.
            EXPECT_EQ(ReadFile("Database/Config/English.ini"),
                      c.saved ? QByteArray("[DBRoom]\n00001=Kitchen\n") : names);
            EXPECT_EQ(QDir(Path("Database/Config")).entryList(QDir::Files | QDir::Hidden),
                      QStringList{"English.ini"});
        }
    }
}

TEST_F(SaveWithNames, AnErasedNameGoesWithItsDeletedRow) {
    const bool saved = Context().SaveWithNames(
        [] {
            QSqlQuery q(data::SharedDatabase.PanelConnection());
            return data::PrepareExecChanges(q, "delete from Named where ID=?", {1});
        },
        {{"DBRoom", "00001", {}, true}});
    EXPECT_TRUE(saved);
    EXPECT_TRUE(Rows("Named", {"ID"}).isEmpty());
    EXPECT_FALSE(LanguageFiles.NamesIni.ValueExists("DBRoom", "00001"));
}

class WritingPage : public page::Page {
  public:
    explicit WritingPage(const page::PageContext& context)
        : page::Page(context, QStringLiteral("frmWriting"), page::Chrome::FullPage(), nullptr) {
        Build();
    }

  protected:
    void CreateControls() override {}
};

// However the page closes, a write it marked makes its result "changed";
// without one its result is its own.
TEST_F(SaveWithNames, APageThatWroteClosesWithTheChangedResult) {
    struct Case {
        bool wrote, accept;
        int result;
    };
    for (const Case& c :
         {Case{false, true, QDialog::Accepted}, Case{false, false, QDialog::Rejected},
          Case{true, true, page::result::kDataChanged}, Case{true, false, page::result::kDataChanged}}) {
        WritingPage p(Context());
        ShowActive(&p);
        if (c.wrote) p.MarkDataChanged();
        c.accept ? p.accept() : p.reject();
        EXPECT_EQ(p.result(), c.result) << c.wrote << c.accept;
        EXPECT_EQ(page::result::DataChanged(p.result()), c.wrote);
    }
}

} // namespace
