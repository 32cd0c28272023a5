// tessaro-mkdb as a process: a run stopped half-way leaves no database at the
// final paths, so the next run works without --force; --force replaces the
// databases only once the new ones are complete. The installation's security
// PIN is stored as its hash only.
#include "tests/support/build_paths.h"
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/data/password.h"

namespace {

class MkdbTest : public ::testing::Test {
  protected:
    // Runs the tool; its exit status (-1 when it crashed or was stopped).
    int Run(const QStringList& args, const QString& stopAt = {}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!stopAt.isEmpty()) env.insert("TESSARO_MKDB_STOP_AT", stopAt);
        p.setProcessEnvironment(env);
        p.start(support::BuildPath(TESSARO_MKDB_PATH), args);
        EXPECT_TRUE(p.waitForFinished(30000));
        err = QString::fromUtf8(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    QString Path(const char* relative) const { return root.filePath(QString::fromLatin1(relative)); }
    // The number of tables in the database at path (-1: not readable).
    static int TableCount(const QString& path) {
        int count = -1;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "mkdb-check");
            db.setDatabaseName(path);
            if (db.open()) {
                QSqlQuery q(db);
                if (q.exec("select count(*) from sqlite_master where type='table'") && q.next())
                    count = q.value(0).toInt();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase("mkdb-check");
        return count;
    }

    QTemporaryDir root;
    QString err;
};

TEST_F(MkdbTest, AStoppedRunLeavesNoDatabaseBehind) {
    for (const char* stage : {"schema", "upgrade"}) {
        SCOPED_TRACE(stage);
        EXPECT_NE(Run({"--root", root.path(), "--video-client"}, stage), 0);
        for (const char* db : {"Database/DB.db", "Database/Video/Video.db", "config/DB.db"})
            EXPECT_FALSE(QFile::exists(Path(db))) << db;
    }
    // The next run needs no --force, and the leftovers of the stopped one go.
    EXPECT_EQ(Run({"--root", root.path(), "--video-client"}), 0) << err.toStdString();
    EXPECT_GT(TableCount(Path("Database/DB.db")), 70);
    EXPECT_GT(TableCount(Path("Database/Video/Video.db")), 5);
    EXPECT_GT(TableCount(Path("config/DB.db")), 0);
    for (const char* partial :
         {"Database/DB.db.partial", "Database/Video/Video.db.partial", "config/DB.db.partial"})
        EXPECT_FALSE(QFile::exists(Path(partial))) << partial;
    // A second run is refused without --force.
    EXPECT_NE(Run({"--root", root.path()}), 0);
    EXPECT_TRUE(err.contains("use --force")) << err.toStdString();
}

TEST_F(MkdbTest, ForceReplacesOnlyACompleteDatabase) {
    ASSERT_EQ(Run({"--root", root.path()}), 0) << err.toStdString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "mkdb-mark");
        db.setDatabaseName(Path("Database/DB.db"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("create table Mine(ID integer)"));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase("mkdb-mark");
    const int marked = TableCount(Path("Database/DB.db"));
    // Stopped half-way: the old database is still there, whole.
    EXPECT_NE(Run({"--root", root.path(), "--force"}, "upgrade"), 0);
    EXPECT_EQ(TableCount(Path("Database/DB.db")), marked);
    // Completed: replaced.
    EXPECT_EQ(Run({"--root", root.path(), "--force"}), 0) << err.toStdString();
    EXPECT_EQ(TableCount(Path("Database/DB.db")), marked - 1);
}

TEST_F(MkdbTest, TheInstallationsSecurityPinIsStoredAsItsHashOnly) {
    QFile pin(Path("pin.txt"));
    ASSERT_TRUE(pin.open(QIODevice::WriteOnly));
    pin.write("7391\n");
    pin.close();
    ASSERT_EQ(Run({"--root", root.path(), "--security-pin-file", Path("pin.txt")}), 0) << err.toStdString();
    QString stored;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "mkdb-pin");
        db.setDatabaseName(Path("Database/DB.db"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("select PSW from Macro_Security_PSW") && q.next());
        stored = q.value(0).toString();
        EXPECT_FALSE(q.next()); // one row
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase("mkdb-pin");
    EXPECT_TRUE(stored.startsWith("pbkdf2-sha256$")) << stored.toStdString();
    QFile file(Path("Database/DB.db"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("7391"));

    // Anything but four digits is refused before a database is made.
    for (const char* bad : {"123", "12345", "12a4", ""}) {
        SCOPED_TRACE(bad);
        QTemporaryDir other;
        QFile f(other.filePath("pin.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bad);
        f.close();
        EXPECT_NE(Run({"--root", other.path(), "--security-pin-file", other.filePath("pin.txt")}), 0);
        EXPECT_TRUE(err.contains("four digits")) << err.toStdString();
        EXPECT_FALSE(QFile::exists(other.filePath("Database/DB.db")));
    }
}

TEST_F(MkdbTest, TheInstallationsSettingsPinIsStoredAsItsHashOnly) {
    QFile pin(Path("settings-pin.txt"));
    ASSERT_TRUE(pin.open(QIODevice::WriteOnly));
    pin.write("4826\n");
    pin.close();
    ASSERT_EQ(Run({"--root", root.path(), "--settings-pin-file", Path("settings-pin.txt")}), 0)
        << err.toStdString();
    QString stored;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "mkdb-settings-pin");
        db.setDatabaseName(Path("Database/DB.db"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("select PSW from p_for_settings") && q.next());
        stored = q.value(0).toString();
        EXPECT_FALSE(q.next()); // one row
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase("mkdb-settings-pin");
    EXPECT_TRUE(data::VerifyPassword("4826", stored));
    QFile file(Path("Database/DB.db"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("4826"));

    QTemporaryDir other;
    QFile f(other.filePath("pin.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("482");
    f.close();
    EXPECT_NE(Run({"--root", other.path(), "--settings-pin-file", other.filePath("pin.txt")}), 0);
    EXPECT_TRUE(err.contains("settings PIN must be four digits")) << err.toStdString();
    EXPECT_FALSE(QFile::exists(other.filePath("Database/DB.db")));
}

} // namespace
