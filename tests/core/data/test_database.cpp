#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "tests/support/cut_write.h"
#include "tests/support/harness.h"

#include "core/data/database.h"
#include "core/data/database_check.h"
#include "core/data/db_dump.h"
#include "core/data/failure_note.h"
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
    EXPECT_EQ(data::FindTable(PanelDb(), "Mood"), true);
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
    EXPECT_EQ(data::FindTable(PanelDb(), "Mood"), true);
    EXPECT_EQ(data::FindTable(PanelDb(), "mood"), true);
    EXPECT_EQ(data::FindTable(PanelDb(), "ROOM"), true);
    EXPECT_EQ(data::FindTable(PanelDb(), "Moods"), false);
    EXPECT_EQ(data::FindTable(PanelDb(), "sqlite_master"), false);
    EXPECT_EQ(data::FindTable(QSqlDatabase(), "Mood"), std::nullopt) << "a closed connection cannot answer";
    EXPECT_TRUE(data::QueryHasField(q1(), "Mood", "MoodName"));
    EXPECT_TRUE(data::QueryHasField(q1(), "mood", "moodname"));
    EXPECT_FALSE(data::QueryHasField(q1(), "Mood", "OrderID"));
    EXPECT_THROW(data::QueryHasField(q1(), "NoSuchTable", "ID"), data::DbError);
    EXPECT_EQ(data::FindTable(PanelDb(), "NoSuchTable"), false);
}

// The probe that prepares its statements once answers as the one-off checks,
// and asked again after the schema changed (in a transaction, as the upgrade
// does) it sees the change.
TEST_F(DatabaseServices, SchemaProbeAnswersAsTheOneOffChecksAndSeesChanges) {
    data::SchemaProbe probe(PanelDb());
    for (const char* table : {"Mood", "mood", "ROOM", "Moods", "sqlite_master", "NoSuchTable", ""})
        EXPECT_EQ(probe.HasTable(table), data::FindTable(PanelDb(), table)) << table;
    struct Field {
        const char* table;
        const char* field;
    };
    for (const Field f : {Field{"Mood", "MoodName"}, Field{"mood", "moodname"}, Field{"Mood", "OrderID"}})
        EXPECT_EQ(probe.HasField(f.table, f.field), data::QueryHasField(q1(), f.table, f.field))
            << f.table << "." << f.field;
    EXPECT_THROW(probe.HasField("NoSuchTable", "ID"), data::DbError);
    EXPECT_THROW(probe.HasField("Mood; drop table Mood", "ID"), data::DbError);

    data::Transaction tx(PanelDb());
    QSqlQuery change(PanelDb());
    ASSERT_TRUE(change.exec("alter table Mood add OrderID INTEGER"));
    ASSERT_TRUE(change.exec("create table ProbeLater(ID INTEGER)"));
    EXPECT_TRUE(probe.HasField("Mood", "OrderID"));
    EXPECT_TRUE(probe.HasTable("probelater"));
    EXPECT_TRUE(probe.HasField("ProbeLater", "id"));
    EXPECT_TRUE(tx.commit());
    EXPECT_TRUE(data::QueryHasField(q1(), "Mood", "OrderID"));

    // A rolled back change puts the schema's older version back, and the next
    // change may take the same version again: Forget reads the names anew.
    {
        data::Transaction undone(PanelDb());
        ASSERT_TRUE(change.exec("create table RolledBack(ID INTEGER)"));
        EXPECT_TRUE(probe.HasTable("RolledBack"));
    }
    probe.Forget();
    data::Transaction again(PanelDb());
    ASSERT_TRUE(change.exec("create table MadeInstead(ID INTEGER)"));
    EXPECT_FALSE(probe.HasTable("RolledBack"));
    EXPECT_TRUE(probe.HasTable("MadeInstead"));
    EXPECT_TRUE(again.commit());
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

// A transaction begun inside another is a part of it: its rollback undoes only
// its own rows, its commit leaves them to the outer one, and the outer
// rollback undoes everything.
TEST_F(DatabaseServices, NestedTransactionIsAPartOfTheOuterOne) {
    {
        data::Transaction outer(PanelDb());
        ASSERT_TRUE(outer.active());
        SqlAll({"insert into Mood values(1, 1, 'a')"});
        {
            data::Transaction inner(PanelDb());
            ASSERT_TRUE(inner.active());
            SqlAll({"insert into Mood values(1, 2, 'b')"});
        }
        {
            data::Transaction inner(PanelDb());
            SqlAll({"insert into Mood values(1, 3, 'c')"});
            EXPECT_TRUE(inner.commit());
        }
        EXPECT_EQ(Rows("Mood", {"MoodID"}), (QStringList{"1", "3"}));
    }
    EXPECT_TRUE(Rows("Mood", {"MoodID"}).isEmpty());
    {
        data::Transaction outer(PanelDb());
        {
            data::Transaction inner(PanelDb());
            SqlAll({"insert into Mood values(1, 4, 'd')"});
            EXPECT_TRUE(inner.commit());
        }
        EXPECT_TRUE(outer.commit());
    }
    EXPECT_EQ(Rows("Mood", {"MoodID"}), QStringList{"4"});
    // After both ended, a new one is outermost again and commits by itself.
    data::Transaction next(PanelDb());
    SqlAll({"insert into Mood values(1, 5, 'e')"});
    EXPECT_TRUE(next.commit());
    EXPECT_EQ(Rows("Mood", {"MoodID"}), (QStringList{"4", "5"}));
}

// A failed save says why: a watch keeps the database's own words for the
// first step that failed (what failed after it follows from it), nested
// watches each see what failed while they live, and a transaction whose
// commit is refused keeps the reason.
TEST_F(DatabaseServices, AFailureWatchKeepsTheFirstReasonOfWhatFailed) {
    QSqlQuery q(PanelDb());
    EXPECT_FALSE(data::PrepareExec(q, "insert into Nothing values(1)")); // no watch: nothing kept
    {
        const data::FailureWatch outer;
        EXPECT_TRUE(data::PrepareExec(q, "insert into Mood values(1, 1, 'a')"));
        EXPECT_TRUE(outer.Reason().isEmpty());
        {
            const data::FailureWatch inner;
            EXPECT_FALSE(data::PrepareExec(q, "insert into Mood values(1, 1, 'again')"));
            EXPECT_FALSE(data::PrepareExec(q, "select * from Nothing"));
            EXPECT_EQ(inner.Reason(), "UNIQUE constraint failed: Mood.RoomID, Mood.MoodID");
        }
        EXPECT_EQ(outer.Reason(), "UNIQUE constraint failed: Mood.RoomID, Mood.MoodID");
        const data::FailureWatch later;
        {
            // A step on the way tells no watch around it.
            const data::UnwatchedStep onTheWay;
            EXPECT_FALSE(data::PrepareExec(q, "insert into Nothing values(2)"));
            data::NoteFailure("cannot write Names.ini: File too large");
        }
        EXPECT_TRUE(later.Reason().isEmpty());
        data::NoteFailure("cannot write Settings.ini: it is a folder");
        EXPECT_EQ(later.Reason(), "cannot write Settings.ini: it is a folder");
        EXPECT_EQ(outer.Reason(), "UNIQUE constraint failed: Mood.RoomID, Mood.MoodID");
    }

    // A reader holds the file: the commit, which must write it, is refused
    // at once (no busy wait), the transaction says why and rolls back.
    Sql("pragma busy_timeout=0");
    {
        QSqlDatabase reader = QSqlDatabase::addDatabase("QSQLITE", "reader");
        reader.setDatabaseName(Path("Database/DB.db"));
        ASSERT_TRUE(reader.open());
        QSqlQuery read(reader);
        ASSERT_TRUE(read.exec("begin"));
        ASSERT_TRUE(read.exec("select count(*) from Mood") && read.next());
        const data::FailureWatch watch;
        data::Transaction tx(PanelDb());
        ASSERT_TRUE(tx.active());
        EXPECT_TRUE(tx.error().isEmpty());
        SqlAll({"insert into Mood values(1, 2, 'b')"});
        EXPECT_FALSE(tx.commit());
        EXPECT_EQ(tx.error(), "database is locked");
        EXPECT_EQ(watch.Reason(), "database is locked");
        read.finish();
        ASSERT_TRUE(read.exec("commit"));
    }
    QSqlDatabase::removeDatabase("reader");
    EXPECT_EQ(Rows("Mood", {"MoodID"}), QStringList{"1"});
    data::Transaction next(PanelDb());
    SqlAll({"insert into Mood values(1, 3, 'c')"});
    EXPECT_TRUE(next.commit());
    EXPECT_TRUE(next.error().isEmpty());
}

// A full disk makes SQLite roll the whole transaction back itself,
// savepoints and all. What the program's transactions then undo is nothing:
// no savepoint is asked for that is no longer there (no "no such savepoint"
// in the log to hide the real line), the outer commit fails with a reason
// and nothing is kept.
TEST_F(DatabaseServices, ATransactionTheDatabaseEndedItselfIsNotUndoneAgain) {
    QStringList warnings;
    static QStringList* seen = nullptr;
    seen = &warnings;
    const QtMessageHandler old =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& m) {
            if (type >= QtWarningMsg && seen) *seen << m;
        });
    const auto restore = qScopeGuard([old] {
        qInstallMessageHandler(old);
        seen = nullptr;
    });
    const auto MoodsOfRoom7 = [this] {
        QSqlQuery q(PanelDb());
        QStringList ids;
        if (q.exec("select MoodID from Mood where RoomID=7 order by MoodID"))
            while (q.next())
                ids << q.value(0).toString();
        return ids;
    };
    for (const bool innerCommits : {false, true}) {
        SCOPED_TRACE(innerCommits ? "the inner part commits" : "the inner part rolls back");
        warnings.clear();
        const data::FailureWatch watch;
        data::Transaction outer(PanelDb());
        ASSERT_TRUE(outer.active());
        {
            data::Transaction inner(PanelDb());
            ASSERT_TRUE(inner.active());
            SqlAll({"insert into Mood values(7, 1, 'lost')"});
            // What SQLite does after a write the full disk refused.
            QSqlQuery end(PanelDb());
            ASSERT_TRUE(end.exec("rollback"));
            if (innerCommits) {
                EXPECT_FALSE(inner.commit());
            }
        }
        EXPECT_FALSE(outer.commit());
        EXPECT_FALSE(outer.error().isEmpty());
        EXPECT_FALSE(watch.Reason().isEmpty());
        EXPECT_TRUE(warnings.filter("no such savepoint").isEmpty()) << warnings.join('\n').toStdString();
        EXPECT_EQ(MoodsOfRoom7(), QStringList{});
    }
    // The connection goes on as before.
    data::Transaction next(PanelDb());
    SqlAll({"insert into Mood values(7, 2, 'kept')"});
    EXPECT_TRUE(next.commit());
    EXPECT_EQ(MoodsOfRoom7(), QStringList{"2"});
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
    EXPECT_EQ(data::FindTable(PanelDb(), "Room"), true);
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

// The start-up's checks of a database file on their own thread: each kind of
// unusable file gets its verdict, a sound one none, and the checks leave the
// file and its folder exactly as they were (they open it read-only): a file
// whose last write was cut off keeps its journal for the program's own
// read-write connection to roll back.
TEST_F(DatabaseServices, DatabaseCheckGivesEachFileItsVerdictAndWritesNothing) {
    using Verdict = data::DatabaseCheck::Verdict;
    const QString folder = dir.filePath("Checked");
    ASSERT_TRUE(QDir().mkpath(folder));
    auto fileWith = [&](const QString& name, const QStringList& statements) {
        const QString path = folder + "/" + name;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "make-" + name);
            db.setDatabaseName(path);
            EXPECT_TRUE(db.open());
            db.transaction();
            QSqlQuery q(db);
            for (const QString& statement : statements)
                EXPECT_TRUE(q.exec(statement)) << statement.toStdString();
            q.finish();
            db.commit();
            db.close();
        }
        QSqlDatabase::removeDatabase("make-" + name);
        return path;
    };
    auto overwrite = [](const QString& path, qint64 at, const QByteArray& bytes) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        if (at < 0) f.resize(0);
        f.seek(std::max<qint64>(at, 0));
        f.write(bytes);
    };
    QStringList panelSchema = data::SchemaStatements(data::SchemaKind::Panel);
    const QString sound = fileWith("Sound.db", panelSchema);
    const QString roomLost = fileWith("RoomLost.db", panelSchema + QStringList{"drop table Room"});
    const QString foreign = fileWith("Foreign.db", {"create table Notes(ID integer, Text text)"});
    const QString empty = folder + "/Empty.db";
    overwrite(empty, -1, {});
    const QString garbage = folder + "/Garbage.db";
    overwrite(garbage, -1, QByteArray(8192, 'x'));
    QStringList rows{"pragma page_size=4096"};
    rows += panelSchema;
    for (int i = 0; i < 100; ++i)
        rows << QStringLiteral("insert into Reminder(ID, ReminderName) values(%1, '%2')")
                    .arg(i + 1)
                    .arg(QString(500, 'x'));
    const QString damaged = fileWith("Damaged.db", rows);
    overwrite(damaged, QFileInfo(damaged).size() - 3 * 4096, QByteArray(64, '\x7f'));
    // A save cut off by a power cut: its journal is left beside the file.
    const QString cut = fileWith("Cut.db", rows);
    support::CutOffWrite(cut, {"update Reminder set ReminderName = 'cut ' || ReminderName",
                               "insert into Reminder(ReminderName) select ReminderName from Reminder"});

    const int all = int(data::BaseTables(data::SchemaKind::Panel).size());
    struct Case {
        const char* name;
        QString path;
        Verdict::Problem problem;
        QStringList missing;
        const char* text; // in the message
    };
    // The file named from the data root, what is wrong in plain words, and
    // SQLite's reason after it.
    const char* noTables =
        "holds none of the panel's tables (it is empty or another program's database) and was "
        "left as it is.";
    const Case cases[] = {
        {"sound", sound, Verdict::None, {}, ""},
        {"a base table dropped",
         roomLost,
         Verdict::MissingTables,
         {"Room"},
         "The database file Checked/RoomLost.db lacks the table Room and was left as it is."},
        {"another program's tables", foreign, Verdict::MissingTables,
         data::BaseTables(data::SchemaKind::Panel), noTables},
        {"zero bytes", empty, Verdict::MissingTables, data::BaseTables(data::SchemaKind::Panel), noTables},
        {"no database",
         garbage,
         Verdict::Unreadable,
         {},
         "The database file Checked/Garbage.db is not a database file and was left as it is (file is not a "
         "database)."},
        {"damaged pages",
         damaged,
         Verdict::Damaged,
         {},
         "The database file Checked/Damaged.db is damaged and was left as it is ("},
        {"a journal left by a cut-off write",
         cut,
         Verdict::JournalPending,
         {},
         "The database file Checked/Cut.db cannot be written to roll back a write that was cut off and was "
         "left as it is (attempt to write a readonly database)."},
    };
    QMap<QString, QByteArray> before;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        QFile f(folder + "/" + name);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        before[name] = f.readAll();
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data::DatabaseCheck check(c.path, data::SchemaKind::Panel);
        EXPECT_EQ(check.Path(), c.path);
        const Verdict& verdict = check.Wait();
        EXPECT_EQ(verdict.problem, c.problem) << verdict.text.toStdString();
        EXPECT_EQ(verdict.missing, c.missing);
        EXPECT_EQ(verdict.baseTables, all);
        EXPECT_TRUE(verdict.text.contains(c.text)) << verdict.text.toStdString();
        EXPECT_EQ(&check.Wait(), &verdict) << "the same verdict again";
    }
    QMap<QString, QByteArray> after;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        QFile f(folder + "/" + name);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        after[name] = f.readAll();
    }
    EXPECT_EQ(after.keys(), before.keys()) << "no journal or other file left";
    EXPECT_TRUE(after == before) << "no file changed";
    EXPECT_TRUE(dbErrors.empty()) << "the checks show nothing themselves";
}

TEST_F(DatabaseServices, CreateDatabaseFileRefusesAnExistingFile) {
    QString error;
    EXPECT_FALSE(data::CreateDatabaseFile(Path("Database/DB.db"), data::SchemaKind::Panel, &error));
    EXPECT_TRUE(error.contains("exists"));
    EXPECT_EQ(data::FindTable(PanelDb(), "Room"), true);
}

// A refused database's message gives the remedy that gets the program going
// again: a missing file is made, a file that is no database of the
// program's (empty, another program's, no database at all, damaged) or
// something else under its name (a folder, a link to nothing) is replaced,
// the old one kept; a sound file that is locked by another program is no
// case for either, and its message names no command.
TEST_F(DatabaseServices, EachRefusalAtStartNamesItsRemedy) {
    const QString folder = Path("Remedies");
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    const QString sound = Path("Database/DB.db");
    const QString empty = folder + "/Empty.db", garbage = folder + "/Garbage.db",
                  foreign = folder + "/Foreign.db";
    write(empty, {});
    write(garbage, QByteArray(8192, 'x'));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "foreign");
        db.setDatabaseName(foreign);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("create table Notes(ID integer)"));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase("foreign");
    const QString directory = folder + "/Folder.db";
    ASSERT_TRUE(QDir().mkpath(directory));
    const QString link = folder + "/Link.db";
    ASSERT_TRUE(QFile::link(folder + "/nothing", link));

    // Another connection holds the panel database's write lock while the
    // start opens it.
    QSqlDatabase locker = QSqlDatabase::addDatabase("QSQLITE", "locker");
    locker.setDatabaseName(sound);
    ASSERT_TRUE(locker.open());
    const auto unlock = qScopeGuard([&locker] {
        locker.rollback();
        locker.close();
        locker = QSqlDatabase();
        QSqlDatabase::removeDatabase("locker");
    });

    using data::Remedy;
    struct Case {
        const char* name;
        QString path;
        data::StartupOpen::Outcome outcome;
        Remedy remedy;
        const char* message; // its start
        bool locked = false;
    };
    const Case cases[] = {
        {"missing", folder + "/Missing.db", data::StartupOpen::Missing, Remedy::Make,
         "The database file Remedies/Missing.db does not exist."},
        {"empty", empty, data::StartupOpen::Refused, Remedy::Replace,
         "The database file Remedies/Empty.db holds none"},
        {"another program's", foreign, data::StartupOpen::Refused, Remedy::Replace,
         "The database file Remedies/Foreign.db holds none"},
        {"no database", garbage, data::StartupOpen::Refused, Remedy::Replace,
         "The database file Remedies/Garbage.db is not a database file"},
        {"a folder", directory, data::StartupOpen::Refused, Remedy::Replace,
         "Remedies/Folder.db is a folder, not a database file, and was left as it is."},
        {"a link to nothing", link, data::StartupOpen::Refused, Remedy::Replace,
         "Remedies/Link.db is a link to "},
        {"locked by another program", sound, data::StartupOpen::Refused, Remedy::None,
         "The database file Database/DB.db is locked by another program", true},
    };
    data::CloseDatabase();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.locked) {
            QSqlQuery q(locker);
            ASSERT_TRUE(q.exec("begin exclusive")) << q.lastError().text().toStdString();
        }
        const data::StartupOpen opened = data::OpenAtStart(
            c.path, data::SchemaKind::Panel,
            [&c](data::OpenFailure* failure) {
                return data::OpenConnection("at-start", c.path, data::OpenCheck::Probe, failure);
            },
            [] { QSqlDatabase::database("at-start", false).close(); });
        EXPECT_EQ(opened.outcome, c.outcome) << opened.message.toStdString();
        EXPECT_EQ(int(opened.remedy), int(c.remedy)) << opened.message.toStdString();
        EXPECT_TRUE(opened.message.startsWith(c.message)) << opened.message.toStdString();
        EXPECT_FALSE(QSqlDatabase::database("at-start", false).isOpen());
    }
    QSqlDatabase::removeDatabase("at-start");
    EXPECT_TRUE(QFileInfo(link).isSymLink() && QFileInfo(directory).isDir()) << "left as they were";

    // The line of each remedy, for a root a shell must take quoted.
    data::SetDataRoot(Path("it's mine"));
    const QString media = data::RootPath("Database/Video/Video.db");
    const QString mkdb = data::MkdbCommand(); // as the running program reaches the tool
    EXPECT_EQ(data::RemedyLine(Remedy::Make, media),
              "Make one with: " + mkdb + " --root '" + root + "/it'\\''s mine' Database/Video/Video.db");
    EXPECT_EQ(data::RemedyLine(Remedy::Make, media, false),
              "Make one with: " + mkdb + " --root '" + root + "/it'\\''s mine'");
    EXPECT_EQ(data::RemedyLine(Remedy::Replace, media),
              "Make a new one (the old one is kept aside under a new name) with: " + mkdb + " --root '" +
                  root + "/it'\\''s mine' --replace Database/Video/Video.db");
    EXPECT_EQ(data::RemedyLine(Remedy::None, media), "");
    EXPECT_EQ(data::WithRemedy("Refused.", Remedy::None, media), "Refused.");
    EXPECT_EQ(data::WithRemedy("Refused.", Remedy::Make, media),
              "Refused.\n" + data::RemedyLine(Remedy::Make, media));
}

// Text quoted for a shell comes back from it unchanged, as one word.
TEST(ShellQuoted, AShellReadsTheTextBackAsItWas) {
    const QString texts[] = {"/srv/panel",
                             "/srv/my panel",
                             "/srv/Joe's panel",
                             "it''s",
                             "'",
                             "",
                             "$HOME `id` \"x\" \\ * ? ; & | < > ( ) { } [ ] ! # ~",
                             "tab\there",
                             "line\nbreak",
                             "-dash",
                             QString::fromUtf8("/srv/caf\u00e9 \u00fcber")};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        QProcess shell;
        shell.start("sh", {"-c", "printf '%s|' " + data::ShellQuoted(text)});
        ASSERT_TRUE(shell.waitForFinished(30000));
        EXPECT_EQ(QString::fromUtf8(shell.readAllStandardOutput()), text + "|");
    }
    EXPECT_EQ(data::ShellQuoted("/srv/panel-2/root_1"), "/srv/panel-2/root_1") << "plain text stays plain";
}

// The command names tessaro-mkdb so that a shell with the user's PATH runs
// the tool that goes with the program: by its name where it is installed
// (beside the program, and the PATH's first one is that very file), else by
// its path: beside the program, or where a build puts it. Each command is
// run as printed, with that PATH, and must start the file meant.
TEST(MkdbCommand, AShellWithThePathGivenRunsTheToolBesideTheProgram) {
    QTemporaryDir dir;
    const QString base = dir.filePath("my place"); // a space: the path is quoted
    // A stand-in tool that says which file it is.
    const auto tool = [](const QString& path, bool executable = true) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho \"$0\"\n");
        f.close();
        if (executable) {
            ASSERT_TRUE(f.setPermissions(f.permissions() | QFileDevice::ExeOwner));
        }
    };
    tool(base + "/usr/bin/tessaro-mkdb");
    tool(base + "/other/tessaro-mkdb");
    tool(base + "/build/tools/mkdb/tessaro-mkdb");
    tool(base + "/plain/tessaro-mkdb", false);
    ASSERT_TRUE(QDir().mkpath(base + "/build/apps/tessaro") && QDir().mkpath(base + "/build/apps/vidalko"));
    ASSERT_TRUE(QFile::link(base + "/usr/bin", base + "/bin"));
    if (::testing::Test::HasFatalFailure()) return;

    struct Case {
        const char* name;
        const char* program; // the program's folder, under base
        QString path;        // the PATH, its folders under base but for /usr/local/bin
        const char* command; // "NAME": the name alone; else the file, under base
    };
    const Case cases[] = {
        {"installed", "usr/bin", "/usr/local/bin:BASE/usr/bin", "NAME"},
        {"installed, its folder on the PATH through a link", "usr/bin", "BASE/bin", "NAME"},
        {"beside the program, not on the PATH", "usr/bin", "/usr/local/bin", "usr/bin/tessaro-mkdb"},
        {"beside the program, another first on the PATH", "usr/bin", "BASE/other:BASE/usr/bin",
         "usr/bin/tessaro-mkdb"},
        {"beside the program, no PATH", "usr/bin", "", "usr/bin/tessaro-mkdb"},
        {"the panel in a build", "build/apps/tessaro", "/usr/local/bin", "build/tools/mkdb/tessaro-mkdb"},
        {"Vidalko in a build, another on the PATH", "build/apps/vidalko", "BASE/other",
         "build/tools/mkdb/tessaro-mkdb"},
        {"none to be found", "build/apps", "/usr/local/bin", "NAME"},
        {"one beside that does not run", "plain", "/usr/local/bin", "NAME"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString path = c.path;
        path.replace("BASE", base);
        const QString command = data::MkdbCommand(base + "/" + c.program, path);
        if (QString(c.command) == "NAME") {
            EXPECT_EQ(command, "tessaro-mkdb");
            if (QString(c.program) != "usr/bin") continue;
        } else {
            EXPECT_EQ(command, data::ShellQuoted(base + "/" + c.command));
        }
        QProcess shell;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PATH", path.isEmpty() ? "/usr/local/bin" : path);
        shell.setProcessEnvironment(env);
        shell.start("/bin/sh", {"-c", command + " --root /nowhere"});
        ASSERT_TRUE(shell.waitForFinished(30000));
        const QString ran = QString::fromUtf8(shell.readAllStandardOutput()).trimmed();
        EXPECT_EQ(QFileInfo(ran).canonicalFilePath(),
                  QFileInfo(base + "/" + (QString(c.command) == "NAME" ? "usr/bin/tessaro-mkdb" : c.command))
                      .canonicalFilePath())
            << command.toStdString() << " ran " << ran.toStdString();
    }
}

// A check's report is said in one line a box shows whole: its first three
// problems and how many more there are.
TEST(ProblemsSummary, ThreeProblemsAndACountOfTheRest) {
    QStringList many{"*** in database main ***"};
    for (int i = 1; i <= 37; ++i)
        many << QStringLiteral("On tree page 19 cell %1: Offset 32639 out of range 3837..4092").arg(i);
    const QString ellipsis = QString(QChar(0x2026));
    struct Case {
        const char* name;
        QString report;
        QString summary;
    };
    const Case cases[] = {
        {"one problem under the heading",
         "*** in database main ***\nPage 34: btreeInitPage() returns error code 11",
         "Page 34: btreeInitPage() returns error code 11"},
        {"three", "a\nb\nc", "a; b; c"},
        {"four", "*** in database main ***\na\nb\nc\nd", "a; b; c " + ellipsis + " and 1 more problem"},
        {"a row each, blank lines and spaces", "  a \n\n b\tc \n\nd\ne",
         "a; b c; d " + ellipsis + " and 1 more problem"},
        {"37 lines", many.join('\n'),
         "On tree page 19 cell 1: Offset 32639 out of range 3837..4092; On tree page 19 cell 2: Offset 32639 "
         "out "
         "of range 3837..4092; On tree page 19 cell 3: Offset 32639 out of range 3837..4092 " +
             ellipsis + " and 34 more problems"},
        {"a very long line", QString(400, 'x'), QString(159, 'x') + ellipsis},
        {"only the heading", "*** in database main ***", "the check gave no reason"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(data::ProblemsSummary(c.report), c.summary) << c.name;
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
