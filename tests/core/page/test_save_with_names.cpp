// Rows and their names saved as one through the page context: the rows are
// kept only when the names file was written, and the names only when the
// rows were. A page that wrote tells its opener by its result.
#include "tests/support/harness.h"

#include "core/data/database.h"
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
    struct Case {
        const char* name;
        int id;            // the row written (2: none such)
        bool blockNames;   // the names file cannot be written
        bool saved;        // what the save answers
        const char* row;   // the row afterwards
        const char* named; // the name afterwards
    };
    for (const Case& c : {Case{"both written", 1, false, true, "1|Kitchen", "Kitchen"},
                          Case{"no row changed", 2, false, false, "1|Hall", "Hall"},
                          Case{"names file not written", 1, true, false, "1|Hall", "Hall"}}) {
        SCOPED_TRACE(c.name);
        Sql("update Named set Name='Hall'");
        WriteFile("Database/Config/English.ini", "[DBRoom]\n00001=Hall\n");
        ASSERT_TRUE(ui::OpenLanguageFilesByName("English.ini"));
        if (c.blockNames) BlockNamesFile();
        const bool saved = Context().SaveWithNames([&c] { return Rename(c.id, "Kitchen"); },
                                                   {{"DBRoom", "00001", "Kitchen"}});
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(Rows("Named", {"ID", "Name"}), QStringList{c.row});
        EXPECT_EQ(LanguageFiles.NamesIni.ReadString("DBRoom", "00001"), c.named);
        if (c.blockNames) {
            // Nothing else of the run's names changed, and the next save,
            // with the file back, writes both.
            ASSERT_TRUE(QDir(Path("Database/Config/English.ini")).removeRecursively());
            WriteFile("Database/Config/English.ini", "[DBRoom]\n00001=Hall\n");
            ASSERT_TRUE(ui::OpenLanguageFilesByName("English.ini"));
            EXPECT_TRUE(
                Context().SaveWithNames([] { return Rename(1, "Porch"); }, {{"DBRoom", "00001", "Porch"}}));
            EXPECT_EQ(Rows("Named", {"Name"}), QStringList{"Porch"});
            EXPECT_EQ(ui::NameText("DBRoom", "00001"), "Porch");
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
