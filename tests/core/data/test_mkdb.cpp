// tessaro-mkdb as a process: it makes the databases that are missing or
// named and leaves every other file of the root byte for byte (the programs'
// lock files it takes aside); a database it replaces is moved aside (with
// its journal) under a new name it prints, never deleted. A run stopped
// half-way leaves no database at the final paths, and the old one whole or
// aside. While a program (or another run) holds the root's lock, a run makes
// nothing; two at once never leave a root without a whole database. A root
// it cannot write is said with the file and why. The installation's PINs are
// stored as their hashes only, and only in a new panel database.
#include "tests/support/build_paths.h"
#include "tests/support/database_files.h"
#include "tests/support/read_only_root.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/file.h>
#include <unistd.h>

#include "core/data/database_check.h"
#include "core/data/db_dump.h"
#include "core/data/password.h"

namespace {

constexpr char kPanel[] = "Database/DB.db", kMedia[] = "Database/Video/Video.db", kClient[] = "config/DB.db";

// The lock files the tool takes in a root, as the programs do: left there,
// as the programs leave theirs.
constexpr const char* kLockFiles[] = {"tessaro.lock", "vidalko.lock"};

// What a run changed under a root, the lock files it made aside.
QStringList ChangedBesidesLocks(QMap<QString, QByteArray> before, QMap<QString, QByteArray> after) {
    for (const char* lock : kLockFiles)
        if (after.value(lock).isEmpty()) {
            before.remove(lock);
            after.remove(lock);
        }
    return support::ChangedFiles(before, after);
}

// A program's lock on its data root held as the program holds it (an
// exclusive flock on the file), until the object goes.
class HeldLock {
  public:
    explicit HeldLock(const QString& path)
        : fd_(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {}
    ~HeldLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    bool Held() const { return fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0; }

  private:
    int fd_;
};

class MkdbTest : public ::testing::Test {
  public:
    // Runs the tool; its exit status (-1 when it crashed or was stopped).
    // A read-only root's run is kept from writing as any user is.
    int Run(const QStringList& args, const QString& stopAt = {}, bool readOnly = false) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!stopAt.isEmpty()) env.insert("TESSARO_MKDB_STOP_AT", stopAt);
        p.setProcessEnvironment(env);
        if (readOnly) p.setChildProcessModifier(&support::ReadOnlyRoot::KeepFromWriting);
        p.start(support::BuildPath(TESSARO_MKDB_PATH), args);
        EXPECT_TRUE(p.waitForFinished(30000));
        out = QString::fromUtf8(p.readAllStandardOutput());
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
    // A root made anew with its databases' rows, then scene's changes.
    void SceneWithRows(const std::function<void(MkdbTest&)>& scene) {
        ASSERT_TRUE(QDir(root.path()).removeRecursively() && QDir().mkpath(root.path()));
        MakeRootWithRows();
        scene(*this);
    }
    // The root's databases, each with a table of rows of its own, so that
    // a database made anew shows.
    void MakeRootWithRows() {
        ASSERT_EQ(Run({"--root", root.path(), "--video-client"}), 0) << err.toStdString();
        for (const char* db : {kPanel, kMedia, kClient})
            support::WriteDatabase(Path(db), support::TableOfManyRows("Mine", 'm'));
    }
    // Where the tool says it moved the old file at relative.
    QString AsideOf(const QString& relative) const {
        const QRegularExpression moved("^moved the old " + QRegularExpression::escape(relative) +
                                           " aside to (\\S+)$",
                                       QRegularExpression::MultilineOption);
        return moved.match(out).captured(1);
    }

    QTemporaryDir root;
    QString out, err;
};

// What each way of running the tool makes, keeps and moves aside, on a root
// whose databases hold rows; every other file stays byte for byte.
TEST_F(MkdbTest, ItMakesWhatIsMissingOrNamedAndKeepsEverythingElse) {
    struct Case {
        const char* name;
        std::function<void(MkdbTest&)> before; // done to the root with rows
        QStringList args;                      // after --root DIR; "ROOT/" stands for DIR
        QStringList made;                      // the files made anew
        QStringList aside;                     // the old files moved aside (with the file's name)
        QStringList said;                      // lines the tool prints
    };
    const auto remove = [](const char* file) {
        return [file](MkdbTest& t) { ASSERT_TRUE(QFile::remove(t.Path(file))); };
    };
    const Case cases[] = {
        {"nothing named, the media database missing",
         remove(kMedia),
         {},
         {kMedia},
         {},
         {"kept Database/DB.db (it exists)", "made Database/Video/Video.db"}},
        {"nothing named, the panel database missing",
         remove(kPanel),
         {},
         {kPanel},
         {},
         {"made Database/DB.db", "kept Database/Video/Video.db (it exists)"}},
        {"nothing missing",
         [](MkdbTest&) {},
         {"--video-client"},
         {},
         {},
         {"kept Database/DB.db (it exists)", "kept config/DB.db (it exists)"}},
        {"the media database named",
         remove(kMedia),
         {kMedia},
         {kMedia},
         {},
         {"made Database/Video/Video.db"}},
        {"the client's named", remove(kClient), {kClient}, {kClient}, {}, {"made config/DB.db"}},
        {"the panel's replaced",
         [](MkdbTest&) {},
         {"--replace", kPanel},
         {kPanel},
         {kPanel},
         {"made Database/DB.db"}},
        {"the media's replaced, named in another letter case and as a path under the root",
         [](MkdbTest&) {},
         {"--replace", "ROOT/DATABASE/video/video.DB"},
         {kMedia},
         {kMedia},
         {"made Database/Video/Video.db"}},
        {"two replaced",
         [](MkdbTest&) {},
         {"--replace", kPanel, "--replace", kClient},
         {kPanel, kClient},
         {kPanel, kClient},
         {}},
        {"a folder replaced",
         [](MkdbTest& t) {
             ASSERT_TRUE(QFile::remove(t.Path(kPanel)));
             ASSERT_TRUE(QDir().mkpath(t.Path(kPanel)));
             QFile f(t.Path(kPanel) + "/notes.txt");
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("kept");
         },
         {"--replace", kPanel},
         {kPanel},
         {kPanel},
         {}},
        {"replaced where none is",
         remove(kMedia),
         {"--replace", kMedia},
         {kMedia},
         {},
         {"made Database/Video/Video.db"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneWithRows(c.before);
        if (HasFatalFailure()) return;
        const QMap<QString, QByteArray> before = support::FilesUnder(root.path());
        QStringList args{"--root", root.path()};
        for (const QString& arg : c.args)
            args << (arg.startsWith("ROOT/") ? root.filePath(arg.mid(5)) : arg);
        ASSERT_EQ(Run(args), 0) << err.toStdString();
        for (const QString& line : c.said)
            EXPECT_TRUE(out.contains(line + "\n")) << out.toStdString();
        QMap<QString, QByteArray> after = support::FilesUnder(root.path());
        for (const QString& file : c.aside) {
            const QString aside = AsideOf(file);
            EXPECT_TRUE(aside.startsWith(file + ".replaced-")) << out.toStdString();
            // The old file, or the folder with what it held, under the new name.
            for (auto it = before.begin(); it != before.end(); ++it) {
                if (it.key() != file && it.key() != file + "/" && !it.key().startsWith(file + "/")) continue;
                const QString moved = aside + it.key().mid(file.size());
                EXPECT_TRUE(after.contains(moved) && after.take(moved) == it.value()) << moved.toStdString();
            }
        }
        for (const QString& file : c.made) {
            EXPECT_TRUE(out.contains("made " + file + "\n")) << out.toStdString();
            EXPECT_GT(TableCount(root.filePath(file)), 0) << file.toStdString();
            EXPECT_TRUE(after.contains(file));
            EXPECT_NE(after.take(file), before.value(file)) << file.toStdString() << " made anew";
        }
        // Everything else as it was.
        QMap<QString, QByteArray> expected = before;
        for (const QString& file : c.made + c.aside)
            for (const QString& key : before.keys())
                if (key == file || key == file + "/" || key.startsWith(file + "/")) expected.remove(key);
        EXPECT_EQ(ChangedBesidesLocks(expected, after).join(", ").toStdString(), "") << out.toStdString();
    }
}

// A database named that exists is left as it is, with the command that
// replaces it; that command, run as printed, does it and keeps the old one.
// The tool names itself by its path, which a shell whose PATH does not
// lead to it runs, and by its name alone where the PATH's first
// tessaro-mkdb is the tool itself, as where it is installed.
TEST_F(MkdbTest, ANamedDatabaseThatExistsIsRefusedWithTheCommandThatReplacesIt) {
    const QString tool = QFileInfo(support::BuildPath(TESSARO_MKDB_PATH)).canonicalFilePath();
    const QString toolFolder = QFileInfo(tool).path();
    const QString systemPath = QProcessEnvironment::systemEnvironment().value("PATH");
    struct Case {
        const char* name;
        QString path;    // the PATH of the run and of the shell
        QString command; // as the tool names itself
    };
    const Case cases[] = {
        {"not on the PATH", "/usr/local/bin:/usr/bin:/bin", data::ShellQuoted(tool)},
        {"first on the PATH", toolFolder + ":" + systemPath, "tessaro-mkdb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeRootWithRows();
        const QMap<QString, QByteArray> before = support::FilesUnder(root.path());
        {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("PATH", c.path);
            p.setProcessEnvironment(env);
            p.start(tool, {"--root", root.path(), kMedia});
            ASSERT_TRUE(p.waitForFinished(30000));
            EXPECT_EQ(p.exitCode(), 1);
            err = QString::fromUtf8(p.readAllStandardError());
        }
        EXPECT_EQ(support::FilesUnder(root.path()), before);
        const QString command = err.mid(err.indexOf("aside: ") + 7).trimmed();
        EXPECT_EQ(command, c.command + " --root " + root.path() + " --replace " + kMedia)
            << err.toStdString();
        QProcess shell;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PATH", c.path);
        shell.setProcessEnvironment(env);
        shell.start("sh", {"-c", command});
        ASSERT_TRUE(shell.waitForFinished(30000));
        EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
        out = QString::fromUtf8(shell.readAllStandardOutput());
        const QString aside = AsideOf(kMedia);
        ASSERT_FALSE(aside.isEmpty()) << out.toStdString();
        QFile kept(root.filePath(aside));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), before.value(kMedia));
        ASSERT_TRUE(QDir(root.path()).removeRecursively() && QDir().mkpath(root.path()));
    }
}

// A journal belongs to its database: SQLite would play a hot journal back
// into whatever database it finds under the name. Replaced, the old database
// goes aside with its journal (under the names that still pair them); a
// journal left without its database goes aside before a new one is put
// there. The kept-aside names are never taken twice.
TEST_F(MkdbTest, AJournalGoesAsideWithItsDatabase) {
    MakeRootWithRows();
    const QByteArray journal("a journal's bytes");
    const auto writeJournal = [&](const char* database) {
        QFile f(Path(database) + "-journal");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(journal);
    };
    writeJournal(kPanel);
    QFile old(Path(kPanel));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    const QByteArray oldBytes = old.readAll();
    ASSERT_EQ(Run({"--root", root.path(), "--replace", kPanel}), 0) << err.toStdString();
    const QString aside = AsideOf(kPanel);
    ASSERT_FALSE(aside.isEmpty()) << out.toStdString();
    EXPECT_TRUE(out.contains("moved Database/DB.db-journal (it belongs to the old Database/DB.db) aside to " +
                             aside + "-journal"))
        << out.toStdString();
    const auto bytes = [this](const QString& relative) {
        QFile f(root.filePath(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    };
    EXPECT_EQ(bytes(aside), oldBytes);
    EXPECT_EQ(bytes(aside + "-journal"), journal);
    EXPECT_FALSE(QFile::exists(Path(kPanel) + "-journal"));
    EXPECT_GT(TableCount(Path(kPanel)), 70);

    // Replaced again at once: a name of its own.
    ASSERT_EQ(Run({"--root", root.path(), "--replace", kPanel}), 0) << err.toStdString();
    const QString second = AsideOf(kPanel);
    EXPECT_NE(second, aside);
    EXPECT_EQ(bytes(aside), oldBytes);

    // A journal without its database.
    ASSERT_TRUE(QFile::remove(Path(kMedia)));
    writeJournal(kMedia);
    ASSERT_EQ(Run({"--root", root.path()}), 0) << err.toStdString();
    EXPECT_TRUE(
        out.contains("moved Database/Video/Video.db-journal (it belongs to the old Database/Video/Video.db) "
                     "aside to Database/Video/Video.db.replaced-"))
        << out.toStdString();
    EXPECT_FALSE(QFile::exists(Path(kMedia) + "-journal"));
    EXPECT_GT(TableCount(Path(kMedia)), 5);
}

// A database made alone gets the whole start-up upgrade of its kind, as one
// made with the others: the media library's tables and rows the upgrade
// adds are there, and the panel database is not needed for it.
TEST_F(MkdbTest, ADatabaseMadeAloneIsUpgradedAsOneMadeWithTheOthers) {
    QTemporaryDir alone;
    ASSERT_EQ(Run({"--root", root.path()}), 0) << err.toStdString();
    ASSERT_EQ(Run({"--root", alone.path(), kMedia}), 0) << err.toStdString();
    EXPECT_EQ(out, "made Database/Video/Video.db\n");
    EXPECT_FALSE(err.contains("skipped")) << "nothing said of the panel's steps: " << err.toStdString();
    EXPECT_FALSE(QFile::exists(alone.filePath(kPanel)));
    const auto dump = [](const QString& path) {
        data::DatabaseDump rows;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "mkdb-dump");
            db.setDatabaseName(path);
            EXPECT_TRUE(db.open());
            rows = data::DumpDatabase(db);
            db.close();
        }
        QSqlDatabase::removeDatabase("mkdb-dump");
        return rows;
    };
    const data::DatabaseDump made = dump(alone.filePath(kMedia));
    EXPECT_TRUE(made == dump(Path(kMedia)));
    EXPECT_EQ(made.count("format_of_video"), 1u) << "a table the upgrade adds";
    EXPECT_EQ(made.count("onlinetv_info"), 1u) << "a table the upgrade adds";
}

TEST_F(MkdbTest, AStoppedRunLeavesNoDatabaseBehind) {
    for (const char* stage : {"schema", "upgrade"}) {
        SCOPED_TRACE(stage);
        EXPECT_NE(Run({"--root", root.path(), "--video-client"}, stage), 0);
        for (const char* db : {kPanel, kMedia, kClient})
            EXPECT_FALSE(QFile::exists(Path(db))) << db;
    }
    // The next run makes them, and the leftovers of the stopped one go.
    EXPECT_EQ(Run({"--root", root.path(), "--video-client"}), 0) << err.toStdString();
    EXPECT_GT(TableCount(Path(kPanel)), 70);
    EXPECT_GT(TableCount(Path(kMedia)), 5);
    EXPECT_GT(TableCount(Path(kClient)), 0);
    for (const char* partial :
         {"Database/DB.db.partial", "Database/Video/Video.db.partial", "config/DB.db.partial"})
        EXPECT_FALSE(QFile::exists(Path(partial))) << partial;
}

// Stopped before the new database is complete, a replace leaves the old one
// in place, whole; stopped once the old one is aside, the next run makes the
// missing database and the old one stays aside.
TEST_F(MkdbTest, AStoppedReplaceLosesNothing) {
    MakeRootWithRows();
    const int marked = TableCount(Path(kPanel));
    const QMap<QString, QByteArray> before = support::FilesUnder(root.path());
    EXPECT_NE(Run({"--root", root.path(), "--replace", kPanel}, "upgrade"), 0);
    EXPECT_EQ(ChangedBesidesLocks(before, support::FilesUnder(root.path())).join(", ").toStdString(),
              "Database/DB.db.partial");
    EXPECT_EQ(TableCount(Path(kPanel)), marked);

    EXPECT_NE(Run({"--root", root.path(), "--replace", kPanel}, "aside"), 0);
    EXPECT_FALSE(QFile::exists(Path(kPanel)));
    const QString aside = AsideOf(kPanel);
    ASSERT_FALSE(aside.isEmpty()) << out.toStdString();
    EXPECT_EQ(TableCount(root.filePath(aside)), marked);
    EXPECT_EQ(Run({"--root", root.path()}), 0) << err.toStdString();
    EXPECT_EQ(TableCount(Path(kPanel)), marked - 1);
    EXPECT_EQ(TableCount(root.filePath(aside)), marked);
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
        db.setDatabaseName(Path(kPanel));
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
    QFile file(Path(kPanel));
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
        EXPECT_FALSE(QFile::exists(other.filePath(kPanel)));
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
        db.setDatabaseName(Path(kPanel));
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
    QFile file(Path(kPanel));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("4826"));

    QTemporaryDir other;
    QFile f(other.filePath("pin.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("482");
    f.close();
    EXPECT_NE(Run({"--root", other.path(), "--settings-pin-file", other.filePath("pin.txt")}), 0);
    EXPECT_TRUE(err.contains("settings PIN must be four digits")) << err.toStdString();
    EXPECT_FALSE(QFile::exists(other.filePath(kPanel)));
}

// A PIN goes only into a panel database the run makes: where it keeps the
// one there, or makes only another database, the PIN is refused (status 2)
// and nothing is made.
TEST_F(MkdbTest, APinWithoutANewPanelDatabaseIsRefused) {
    QFile pin(Path("pin.txt"));
    ASSERT_TRUE(pin.open(QIODevice::WriteOnly));
    pin.write("7391\n");
    pin.close();
    ASSERT_EQ(Run({"--root", root.path(), kPanel}), 0) << err.toStdString();
    const QMap<QString, QByteArray> before = support::FilesUnder(root.path());
    for (const QStringList& args : {QStringList{}, QStringList{kMedia}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        EXPECT_EQ(Run(QStringList{"--root", root.path(), "--security-pin-file", Path("pin.txt")} + args), 2);
        EXPECT_TRUE(err.contains("a PIN is stored only in a new Database/DB.db")) << err.toStdString();
        EXPECT_EQ(support::FilesUnder(root.path()), before);
    }
}

// While the program whose databases a run would make holds its lock on the
// root (here the test holds it as the program does), the run says whose
// lock, which file and which process holds it, makes nothing and ends with
// status 1; the other
// program's lock does not keep it off, and once the lock is free the run
// goes ahead.
TEST_F(MkdbTest, ARunIsRefusedWhileTheProgramHoldsItsLock) {
    struct Case {
        const char* name;
        const char* lock; // held by the test
        std::function<void(MkdbTest&)> before;
        QStringList args; // after --root DIR
        const char* said; // the program said to run there ("" when it goes ahead)
    };
    const auto remove = [](const char* file) {
        return [file](MkdbTest& t) { ASSERT_TRUE(QFile::remove(t.Path(file))); };
    };
    const Case cases[] = {
        {"the panel's, replacing its database",
         "tessaro.lock",
         [](MkdbTest&) {},
         {"--replace", kPanel},
         "the panel"},
        {"the panel's, making its media database", "tessaro.lock", remove(kMedia), {}, "the panel"},
        {"Vidalko's, replacing its database",
         "vidalko.lock",
         [](MkdbTest&) {},
         {"--replace", kClient},
         "Vidalko"},
        {"Vidalko's, making the panel's", "vidalko.lock", remove(kPanel), {kPanel}, ""},
        {"the panel's, making Vidalko's", "tessaro.lock", remove(kClient), {kClient}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneWithRows(c.before);
        if (HasFatalFailure()) return;
        const QStringList args = QStringList{"--root", root.path()} + c.args;
        const QMap<QString, QByteArray> before = support::FilesUnder(root.path());
        {
            const HeldLock lock(Path(c.lock));
            ASSERT_TRUE(lock.Held());
            const int status = Run(args);
            if (*c.said) {
                EXPECT_EQ(status, 1);
                const QString whose = QString(c.lock) == "tessaro.lock" ? "the panel's" : "Vidalko's";
                const QString holder =
                    QStringLiteral(" is held by %1 (process %2): %3 runs on this data root.")
                        .arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName())
                        .arg(QCoreApplication::applicationPid())
                        .arg(QLatin1String(c.said));
                EXPECT_EQ(err.toStdString(), ("tessaro-mkdb: " + whose + " lock " + Path(c.lock) + holder +
                                              " Nothing was made; close it, then run this again.\n")
                                                 .toStdString());
                EXPECT_EQ(out, "");
                EXPECT_EQ(support::FilesUnder(root.path()), before);
                continue;
            }
            EXPECT_EQ(status, 0) << err.toStdString();
        }
        EXPECT_TRUE(out.contains("made ")) << out.toStdString();
    }
    // Free again: the run that was refused goes ahead.
    EXPECT_EQ(Run({"--root", root.path(), "--replace", kClient}), 0) << err.toStdString();
}

// Two runs on one root at once: one makes the database, the other waits
// for nothing and is refused with the lock's word; never is the root left
// without a whole database, nor with a partial one. Ten roots side by side,
// half of them empty (both runs would make it), half with a database both
// runs replace.
TEST_F(MkdbTest, TwoRunsAtOnceNeverLeaveARootWithoutAWholeDatabase) {
    constexpr int kRoots = 10;
    QStringList roots;
    for (int i = 0; i < kRoots; ++i) {
        roots << root.filePath(QStringLiteral("root-%1").arg(i));
        if (i % 2 == 1) {
            ASSERT_EQ(Run({"--root", roots.last(), kPanel}), 0) << err.toStdString();
            support::WriteDatabase(roots.last() + "/" + kPanel, support::TableOfManyRows("Mine", 'm'));
        }
    }
    std::vector<std::unique_ptr<QProcess>> runs;
    for (int i = 0; i < kRoots; ++i)
        for (int twice = 0; twice < 2; ++twice) {
            auto p = std::make_unique<QProcess>();
            p->start(support::BuildPath(TESSARO_MKDB_PATH),
                     i % 2 == 1 ? QStringList{"--root", roots[i], "--replace", kPanel}
                                : QStringList{"--root", roots[i], kPanel});
            runs.push_back(std::move(p));
        }
    for (int i = 0; i < kRoots; ++i) {
        SCOPED_TRACE(roots[i].toStdString());
        int made = 0;
        for (int twice = 0; twice < 2; ++twice) {
            QProcess& p = *runs[size_t(2 * i + twice)];
            ASSERT_TRUE(p.waitForFinished(60000));
            const QString said = QString::fromUtf8(p.readAllStandardError());
            if (p.exitCode() == 0) {
                ++made;
                continue;
            }
            // Refused: by the lock, or (an empty root, after the other made
            // it) because the named database now exists.
            EXPECT_EQ(p.exitCode(), 1) << said.toStdString();
            EXPECT_TRUE(said.contains("the panel's lock " + roots[i] + "/tessaro.lock is held") ||
                        (i % 2 == 0 && said.contains("exists and was left as it is")))
                << said.toStdString();
        }
        EXPECT_GE(made, 1);
        const data::DatabaseCheck::Verdict verdict =
            data::DatabaseCheck::Run(roots[i] + "/" + kPanel, data::SchemaKind::Panel);
        EXPECT_EQ(verdict.problem, data::DatabaseCheck::Verdict::None) << verdict.text.toStdString();
        EXPECT_FALSE(QFile::exists(roots[i] + "/Database/DB.db.partial"));
    }
}

// A root, or a folder of it, that the tool cannot write: it says which file
// it could not make and why (not SQLite's "unable to open database file"),
// makes nothing and ends with status 1.
TEST_F(MkdbTest, ARootThatCannotBeWrittenIsNamedWithTheFileAndWhy) {
    if (!support::ReadOnlyRoot::Possible()) GTEST_SKIP() << "the superuser here cannot give up writing";
    struct Case {
        const char* name;
        std::function<void(MkdbTest&)> before; // on a root the tool made
        const char* readOnly;                  // the folder made read-only, under the root
        QStringList args;                      // after --root DIR
        QString said;                          // after "tessaro-mkdb: "; ROOT/ stands for the root
    };
    const auto removeAll = [](MkdbTest& t) {
        ASSERT_TRUE(QDir(t.root.path()).removeRecursively() && QDir().mkpath(t.root.path()));
    };
    const Case cases[] = {
        {"an empty root",
         removeAll,
         "",
         {},
         "cannot write the data root ROOT: cannot create tessaro.lock: "
         "Permission denied"},
        {"a root without the folder",
         [](MkdbTest& t) { ASSERT_TRUE(QDir(t.Path("Database")).removeRecursively()); },
         "",
         {},
         "cannot make Database/DB.db: cannot create the folder ROOT/Database: Permission denied"},
        {"the folder of a missing database",
         [](MkdbTest& t) { ASSERT_TRUE(QFile::remove(t.Path(kPanel))); },
         "Database",
         {},
         "cannot make Database/DB.db: cannot create Database/DB.db.partial: Permission denied"},
        {"the folder of one to replace",
         [](MkdbTest&) {},
         "config",
         {"--replace", kClient},
         "cannot make config/DB.db: cannot create config/DB.db.partial: Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneWithRows(c.before);
        if (HasFatalFailure()) return;
        const QMap<QString, QByteArray> before = support::FilesUnder(root.path());
        {
            const support::ReadOnlyRoot readOnly(root.filePath(c.readOnly));
            EXPECT_EQ(Run(QStringList{"--root", root.path()} + c.args, {}, true), 1);
        }
        QString said = c.said;
        said.replace("ROOT", root.path());
        EXPECT_EQ(err.toStdString(), ("tessaro-mkdb: " + said + "\n").toStdString());
        EXPECT_EQ(support::FilesUnder(root.path()), before);
    }
}

// The old database moved aside, and the new one put in place, each stay
// where they went through a power cut: the new file is synced before it is
// renamed, and its folder after each rename. (Seen through strace, where
// there is one.)
TEST_F(MkdbTest, TheFolderIsSyncedAfterEachRename) {
    const QString strace = QStandardPaths::findExecutable("strace");
    if (strace.isEmpty()) GTEST_SKIP() << "no strace";
    MakeRootWithRows();
    const QString log = root.filePath("strace.log");
    QProcess p;
    // (LeakSanitizer cannot run under a tracer: a sanitized tool leaves it out.)
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":detect_leaks=0");
    p.setProcessEnvironment(env);
    p.start(strace,
            {"-f", "-y", "-o", log, "-e", "trace=rename,renameat,renameat2,fsync,fdatasync,write,pwrite64",
             support::BuildPath(TESSARO_MKDB_PATH), "--root", root.path(), "--replace", kPanel});
    ASSERT_TRUE(p.waitForFinished(60000));
    QFile file(log);
    if (p.exitCode() != 0 && !file.exists()) GTEST_SKIP() << "strace cannot trace here";
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList calls = QString::fromUtf8(file.readAll()).split('\n');
    const QString folder = "<" + Path("Database") + ">)";
    const QString partial = Path(kPanel) + ".partial";
    const auto find = [&calls](const std::function<bool(const QString&)>& is, qsizetype from = 0) {
        for (qsizetype i = from; i < calls.size(); ++i)
            if (is(calls[i])) return i;
        return qsizetype(-1);
    };
    const auto syncOf = [](const QString& what) {
        return [what](const QString& call) { return call.contains("sync(") && call.contains(what); };
    };
    const qsizetype aside = find([&](const QString& call) {
        return call.contains("rename") && call.contains("\"" + Path(kPanel) + "\"") &&
               call.contains(".replaced-");
    });
    const qsizetype placed = find([&](const QString& call) {
        return call.contains("rename") && call.contains("\"" + partial + "\"") &&
               call.contains("\"" + Path(kPanel) + "\"");
    });
    ASSERT_GE(aside, 0) << calls.join('\n').toStdString();
    ASSERT_GT(placed, aside) << calls.join('\n').toStdString();
    const qsizetype syncedAside = find(syncOf(folder), aside);
    EXPECT_TRUE(syncedAside > aside && syncedAside < placed) << "the folder after the old one went aside";
    EXPECT_GT(find(syncOf(folder), placed), placed) << "the folder after the new one was put in place";
    qsizetype lastWrite = -1;
    const auto writeOf = [&partial](const QString& call) {
        return call.contains("write") && call.contains("<" + partial + ">");
    };
    for (qsizetype at = find(writeOf); at >= 0; at = find(writeOf, at + 1))
        lastWrite = at;
    ASSERT_GE(lastWrite, 0) << calls.join('\n').toStdString();
    const qsizetype fileSynced = find(syncOf("<" + partial + ">"), lastWrite);
    EXPECT_TRUE(fileSynced > lastWrite && fileSynced < placed) << "the new file synced after its last write";
}

} // namespace
