#include <QDate>
#include <QFile>
#include <QFileInfo>

#include "tests/support/harness.h"

#include "core/data/database.h"
#include "core/data/db_dump.h"
#include "core/data/schema.h"
#include "core/data/upgrade.h"

using data::SharedDatabase;

class DatabaseServices : public support::Harness {
  protected:
    void SetUp() override {
        Harness::SetUp();
        OpenDatabases();
        SqlAll({"create table Mood(RoomID integer, MoodID integer, MoodName text, primary key(RoomID, MoodID))",
             "create table Names(ID integer, Remark text, Extra text)"});
    }
    QSqlQuery& q1() { return SharedDatabase.PanelQuery(1); }
};

TEST_F(DatabaseServices, GetNextIdCases) {
    struct Case {
        const char* name;
        QStringList setup;
        QString clause;
        QVariantList values;
        QString expected;
    } cases[] = {
        {"empty table", {}, {}, {}, "1"},
        {"maximum 7",
         {"insert into Mood values(1, 7, 'a')", "insert into Mood values(1, 3, 'b')"},
         {},
         {},
         "8"},
        {"clause selects one room",
         {"insert into Mood values(1, 7, 'a')", "insert into Mood values(2, 2, 'b')"},
         "where RoomID=?",
         {2},
         "3"},
        {"no matching row", {"insert into Mood values(1, 7, 'a')"}, "where RoomID=?", {9}, "1"},
    };
    for (const Case& c : cases) {
        SqlAll({"delete from Mood"});
        SqlAll(c.setup);
        EXPECT_EQ(data::GetNextID(q1(), "Mood", "MoodID", c.clause, c.values), c.expected) << c.name;
    }
    EXPECT_TRUE(dbErrors.isEmpty());
}

TEST_F(DatabaseServices, GetNextIdFailsVisibly) {
    // A failed read is empty text with the error box, not "1".
    EXPECT_EQ(data::GetNextID(q1(), "NoSuchTable", "ID"), QString());
    ASSERT_EQ(dbErrors.size(), 1);
    EXPECT_TRUE(dbErrors.front().endsWith("(GetSearchResultFrmDB)")) << dbErrors.front().toStdString();
    // A maximum that is no whole number is empty text without a box.
    dbErrors.clear();
    SqlAll({"insert into Names values(0, 'x', 'y')"});
    EXPECT_EQ(data::GetNextID(q1(), "Names", "Remark"), QString());
    EXPECT_TRUE(dbErrors.isEmpty());
    // Names that are not plain identifiers never reach the SQL text.
    EXPECT_EQ(data::GetNextID(q1(), "Mood; drop table Mood", "MoodID"), QString());
    EXPECT_TRUE(data::TableExists(PanelDb(), "Mood"));
}

TEST_F(DatabaseServices, SearchResultCases) {
    SqlAll({"insert into Names values(1, '  a ', ' b  ')"});
    struct Case {
        QString f1, f2, expected;
    } cases[] = {{"Remark", "Extra", "a-b"},
                 {"Remark", "", "a"},
                 {"", "Extra", "b"},
                 {"", "", ""},
                 {"remark", "EXTRA", "a-b"}};
    for (const Case& c : cases)
        EXPECT_EQ(data::GetSearchResultFrmDB(q1(), "select * from Names", c.f1, c.f2), c.expected)
            << c.f1.toStdString() << "/" << c.f2.toStdString();
    EXPECT_EQ(data::GetSearchResultFrmDB(q1(), "select * from Names where ID=?", "Remark", {}, {2}),
              QString());
    EXPECT_TRUE(dbErrors.isEmpty());
    EXPECT_EQ(data::GetSearchResultFrmDB(q1(), "select * from Nothing", "Remark"), QString());
    ASSERT_EQ(dbErrors.size(), 1);
    EXPECT_TRUE(dbErrors.front().endsWith("(GetSearchResultFrmDB)"));
}

TEST_F(DatabaseServices, QuotedTextAndBoundValuesStoreApostrophes) {
    EXPECT_EQ(data::QuotedSQL("O'Neil"), "'O''Neil'");
    EXPECT_EQ(data::QuotedSQL(""), "''");
    EXPECT_TRUE(data::ExecSQLText(q1(), "insert into Names(ID, Remark) values(1, " +
                                            data::QuotedSQL("O'Neil") + ")"));
    EXPECT_TRUE(data::ExecSQLText(q1(), "insert into Names(ID, Remark) values(?, ?)", {2, "D'Arcy'; --"}));
    EXPECT_EQ(Rows("Names", {"ID", "Remark"}), QStringList({"1|O'Neil", "2|D'Arcy'; --"}));
    // A failing statement is false without a box.
    EXPECT_FALSE(data::ExecSQLText(q1(), "insert into Nothing values(1)"));
    EXPECT_TRUE(dbErrors.isEmpty());
}

TEST_F(DatabaseServices, LiteralHelpers) {
    EXPECT_EQ(data::DateLiteral(QDate(2012, 2, 29)), "'2012-02-29'");
    EXPECT_EQ(data::LikeClause("ab", true, true), " like '%ab%'");
    EXPECT_EQ(data::LikeClause("ab", false, true), " like 'ab%'");
    EXPECT_EQ(data::LikeClause("it's", false, false), " like 'it''s'");
    SqlAll({"insert into Names(ID, Remark) values(1, 'It''s ok')"});
    EXPECT_EQ(data::GetSearchResultFrmDB(
                  q1(), "select ID from Names where Remark" + data::LikeClause("it's", false, true), "ID"),
              "1");
}

TEST_F(DatabaseServices, GetIdFromNoteReturnsTheWholeId) {
    SqlAll({"insert into Names(ID, Remark) values(300, 'Gardening')",
           "insert into Names(ID, Remark) values(4, 'O''Neil')"});
    EXPECT_EQ(data::GetIDFrmNote(q1(), "Names", "Gardening"), 300);
    EXPECT_EQ(data::GetIDFrmNote(q1(), "Names", "gardening"), 0); // plain text column: exact
    EXPECT_EQ(data::GetIDFrmNote(q1(), "Names", "O'Neil"), 4);
    EXPECT_EQ(data::GetIDFrmNote(q1(), "Names", "Nothing"), 0);
    EXPECT_TRUE(dbErrors.isEmpty());
    EXPECT_EQ(data::GetIDFrmNote(q1(), "Nothing", "x"), 0);
    ASSERT_EQ(dbErrors.size(), 1);
    EXPECT_TRUE(dbErrors.front().endsWith("(GetIDFrmNote)"));
}

TEST_F(DatabaseServices, TableAndFieldProbesIgnoreLetterCase) {
    EXPECT_TRUE(data::TableExists(PanelDb(), "Mood"));
    EXPECT_TRUE(data::TableExists(PanelDb(), "mood"));
    EXPECT_TRUE(data::TableExists(PanelDb(), "ROOM"));
    EXPECT_FALSE(data::TableExists(PanelDb(), "Moods"));
    EXPECT_FALSE(data::TableExists(PanelDb(), "sqlite_master"));
    EXPECT_FALSE(data::TableExists(QSqlDatabase(), "Mood"));
    EXPECT_TRUE(data::QueryHasField(q1(), "Mood", "MoodName"));
    EXPECT_TRUE(data::QueryHasField(q1(), "mood", "moodname"));
    EXPECT_FALSE(data::QueryHasField(q1(), "Mood", "OrderID"));
    EXPECT_THROW(data::QueryHasField(q1(), "NoSuchTable", "ID"), data::DbError);
    EXPECT_FALSE(data::TableExists(PanelDb(), "NoSuchTable"));
}

TEST_F(DatabaseServices, QueryHasRecordsAndGetSqlInt) {
    SqlAll({"insert into Mood values(1, 5, 'a')"});
    EXPECT_TRUE(data::QueryHasRecords(q1(), "select * from Mood where RoomID=?", {1}));
    EXPECT_FALSE(data::QueryHasRecords(q1(), "select * from Mood where RoomID=?", {2}));
    EXPECT_TRUE(dbErrors.isEmpty());
    EXPECT_FALSE(data::QueryHasRecords(q1(), "select * from Nothing"));
    ASSERT_EQ(dbErrors.size(), 1);
    EXPECT_FALSE(dbErrors.front().contains("("));

    EXPECT_EQ(data::GetSqlInt("select max(MoodID) from Mood"), 5);
    try {
        data::GetSqlInt("select x from Nothing");
        FAIL() << "no exception";
    } catch (const data::DbError& e) {
        EXPECT_EQ(e.text(), "GetSqlInt Error.\nSqlCode: select x from Nothing");
    }
}

TEST_F(DatabaseServices, TransactionRollsBackUnlessCommitted) {
    {
        data::Transaction tx(PanelDb());
        ASSERT_TRUE(tx.active());
        SqlAll({"insert into Mood values(1, 1, 'a')"});
    }
    EXPECT_TRUE(Rows("Mood", {"MoodID"}).isEmpty());
    {
        data::Transaction tx(PanelDb());
        SqlAll({"insert into Mood values(1, 2, 'b')"});
        EXPECT_TRUE(tx.commit());
    }
    EXPECT_EQ(Rows("Mood", {"MoodID"}), QStringList{"2"});
}

TEST_F(DatabaseServices, MissingFileIsAnErrorAndNoFileIsCreated) {
    const QString missing = dir.filePath("Other/DB.db");
    const QString missingMedia = dir.filePath("Database/Video/Nothing.db");
    EXPECT_FALSE(data::OpenDatabase(missing));
    EXPECT_FALSE(data::OpenMediaDatabase(missingMedia));
    EXPECT_EQ(dbErrors.size(), 2);
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_FALSE(QFile::exists(missingMedia));
    // Opening the real file again works.
    EXPECT_TRUE(data::OpenDatabase(Path("Database/DB.db")));
    EXPECT_TRUE(data::TableExists(PanelDb(), "Room"));
}

TEST_F(DatabaseServices, FileThatIsNoDatabaseIsAnError) {
    const QString bogus = dir.filePath("Database/Old.db");
    QFile f(bogus);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    EXPECT_FALSE(data::OpenDatabase(bogus));
    ASSERT_EQ(dbErrors.size(), 1);
    EXPECT_TRUE(dbErrors.front().contains("Old.db"));
    EXPECT_FALSE(data::SharedDatabase.PanelConnection().isOpen());
}

TEST_F(DatabaseServices, DamagedFileIsRefusedAndLeftUntouched) {
    // A database of several pages, then garbage over the header of a page in
    // the middle, as a crash during a write can leave it.
    const QString damaged = dir.filePath("Database/Damaged.db");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "damage");
        db.setDatabaseName(damaged);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("pragma page_size=4096"));
        ASSERT_TRUE(q.exec("create table Rows(ID integer primary key, Remark text)"));
        for (int i = 0; i < 200; ++i)
            ASSERT_TRUE(
                q.exec(QStringLiteral("insert into Rows values(%1, '%2')").arg(i).arg(QString(300, 'r'))));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase("damage");
    QFile f(damaged);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_GT(f.size(), 10 * 4096);
    f.seek(5 * 4096);
    f.write(QByteArray(64, '\x7f'));
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();

    EXPECT_FALSE(data::OpenDatabase(damaged));
    ASSERT_EQ(dbErrors.size(), 1);
    EXPECT_TRUE(dbErrors.front().contains("damaged")) << dbErrors.front().toStdString();
    EXPECT_TRUE(dbErrors.front().contains("Damaged.db")) << dbErrors.front().toStdString();
    EXPECT_FALSE(data::SharedDatabase.PanelConnection().isOpen());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(DatabaseServices, BaseTablesOfEmptyAndFreshFiles) {
    EXPECT_TRUE(data::BaseTables(data::SchemaKind::Panel).contains("Room"));
    EXPECT_TRUE(data::MissingBaseTables(PanelDb(), data::SchemaKind::Panel).isEmpty());
    EXPECT_TRUE(data::MissingBaseTables(MediaDb(), data::SchemaKind::Media).isEmpty());
    SqlAll({"drop table Room", "drop table LocalIP"});
    EXPECT_EQ(data::MissingBaseTables(PanelDb(), data::SchemaKind::Panel), QStringList({"LocalIP", "Room"}));
    // A zero-byte file opens (SQLite takes it for an empty database) and
    // lacks every table.
    const QString empty = dir.filePath("Database/Empty.db");
    QFile f(empty);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ASSERT_TRUE(data::OpenDatabase(empty));
    EXPECT_EQ(data::MissingBaseTables(PanelDb(), data::SchemaKind::Panel),
              data::BaseTables(data::SchemaKind::Panel));
    EXPECT_EQ(QFileInfo(empty).size(), 0);
}

TEST_F(DatabaseServices, CreateDatabaseFileRefusesAnExistingFile) {
    QString error;
    EXPECT_FALSE(data::CreateDatabaseFile(Path("Database/DB.db"), data::SchemaKind::Panel, &error));
    EXPECT_TRUE(error.contains("exists"));
    EXPECT_TRUE(data::TableExists(PanelDb(), "Room"));
}

TEST(SkinColor, AcceptsHexAndDecimal) {
    struct Case {
        const char* text;
        unsigned int value;
    } cases[] = {{"$00B27021", 0x00B27021u},
                 {"$00b27021", 0x00B27021u},
                 {"11694113", 11694113u},
                 {"", 0},
                 {"$zz", 0},
                 {"blue", 0},
                 {" $0024734A ", 0x0024734Au}};
    for (const Case& c : cases)
        EXPECT_EQ(data::ParseSkinColor(c.text), c.value) << c.text;
}
