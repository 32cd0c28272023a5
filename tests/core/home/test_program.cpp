// The panel program as a process: start-up to the home page and exit, the
// early exits' statuses, and a second copy on the same data root.
#include "tests/support/build_paths.h"
#include "tests/support/cut_write.h"
#include "tests/support/database_files.h"
#include "tests/support/harness.h"
#include "tests/support/loaded_libraries.h"
#include "tests/support/read_only_root.h"
#include "tests/support/xvfb.h"

#include "core/data/database.h"
#include "core/data/database_check.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <optional>
#include <sched.h>
#include <tuple>

namespace {

class ProgramTest : public support::Harness {
  public:
    void SetUp() override {
        Harness::SetUp();
        PrepareStartup();
    }

  protected:
    QStringList Args(const QStringList& more = {}) const {
        return QStringList{"--root",       root,        "--local-ips",
                           "127.0.0.1",    "--port",    QString::number(port),
                           "--no-dialogs", "-platform", "offscreen"} +
               more;
    }
    // Runs the program to its end; its exit status and standard error. With
    // readOnly, the program cannot write what has no write bit
    // (support::ReadOnlyRoot).
    // program, when given, runs instead of the panel (with args).
    std::pair<int, QString> Run(const QStringList& args,
                                const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                                bool readOnly = false, const QString& program = {}) {
        QProcess p;
        p.setProcessEnvironment(env);
        if (readOnly) p.setChildProcessModifier(&support::ReadOnlyRoot::KeepFromWriting);
        p.start(program.isEmpty() ? support::BuildPath(TESSARO_PATH) : program, args);
        if (!p.waitForFinished(30000)) {
            ADD_FAILURE() << "still running after 30 s";
            p.kill();
            p.waitForFinished();
        }
        out = QString::fromUtf8(p.readAllStandardOutput());
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
    }
    // A machine with no display at all: the X11 platform and nowhere to connect.
    static QProcessEnvironment NoDisplay() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        return env;
    }
    QString out;
};

} // namespace

TEST_F(ProgramTest, QuitAfterStartupExitsCleanly) {
    CreateDatabaseFiles();
    CreateLanguageFiles();
    const auto [status, err] = Run(Args({"--quit-after-startup"}));
    EXPECT_EQ(status, 0) << err.toStdString();
    EXPECT_TRUE(err.contains("start-up complete")) << err.toStdString();
}

TEST_F(ProgramTest, MissingDatabaseExitsWithAnErrorAndCreatesNoFile) {
    CreateLanguageFiles();
    const auto [status, err] = Run(Args({"--quit-after-startup"}));
    EXPECT_NE(status, 0);
    EXPECT_TRUE(err.contains("DB.db")) << err.toStdString();
    EXPECT_FALSE(QFile::exists(Path("Database/DB.db")));
}

// The program checks its database on a thread of its own while it builds the
// home page; a damaged file is still refused before anything is written: not
// the file, folders or ini files of the data root. The one thing made is the
// empty lock file, taken before anything there is opened.
TEST_F(ProgramTest, DamagedDatabaseIsRefusedBeforeAnythingIsWritten) {
    CreateDatabaseFiles();
    CreateLanguageFiles();
    for (int i = 0; i < 100; ++i)
        Sql("insert into Reminder(ID, ReminderName) values(?, ?)", {i + 1, QString(500, 'x')});
    data::CloseDatabase();
    {
        QFile f(Path("Database/DB.db"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(f.size() - 3 * 4096);
        f.write(QByteArray(64, '\x7f'));
    }
    const QStringList before = RootListing();
    const QByteArray bytes = ReadFile("Database/DB.db");
    const auto [status, err] = Run(Args({"--quit-after-startup"}));
    EXPECT_EQ(status, 8) << err.toStdString();
    EXPECT_TRUE(err.contains("damaged")) << err.toStdString();
    EXPECT_EQ(out, "") << "no home page";
    EXPECT_EQ(ReadFile("Database/DB.db"), bytes);
    QStringList expected = before + QStringList{"/tessaro.lock 0"};
    expected.sort();
    EXPECT_EQ(RootListing(), expected);
}

// Every database the panel opens at start is checked before anything is
// written into it. An empty file, another program's database, a file that is
// no database and a damaged one are left byte for byte as they are, with a
// message that names the file from the data root and says what is wrong:
// for the panel database the start ends there (status 8) with nothing at all
// written; without the media database the panel comes up. A file whose last
// write was cut off is checked as it is once its journal is rolled back. A
// data root that cannot be written is refused as such (status 6), also when
// a journal there waits to be rolled back, and nothing is written.
TEST_F(ProgramTest, EveryDatabaseIsCheckedBeforeAnythingIsWrittenIntoIt) {
    if (!support::ReadOnlyRoot::Possible()) GTEST_SKIP() << "the superuser here cannot give up writing";
    const QString panel = "Database/DB.db", media = "Database/Video/Video.db";
    const auto empty = [this](const QString& file) { WriteFile(file, {}); };
    const auto foreign = [this](const QString& file) {
        QFile::remove(Path(file));
        support::WriteForeignDatabase(Path(file));
    };
    const auto garbage = [this](const QString& file) { WriteFile(file, QByteArray(8192, 'x')); };
    const auto damaged = [this](const QString& file) { support::DamageDatabase(Path(file)); };
    const auto missing = [this](const QString& file) { QFile::remove(Path(file)); };
    const auto sound = [](const QString&) {};
    // The last line names the command that gets the panel going again: the
    // tool as a shell with the panel's PATH reaches it from the build.
    const QString mkdb =
        data::MkdbCommand(QFileInfo(support::BuildPath(TESSARO_PATH)).path(), qEnvironmentVariable("PATH"));
    const QString replacePanel =
        "\nMake a new one (the old one is kept aside under a new name) with: " + mkdb + " --root " + root +
        " --replace Database/DB.db\n";
    const QString replaceMedia =
        "\nMake a new one (the old one is kept aside under a new name) with: " + mkdb + " --root " + root +
        " --replace Database/Video/Video.db\n";
    const QString noPanelTables =
        "No panel database at Database/DB.db (the file holds none of the panel's tables)." + replacePanel;
    const QString noMediaTables =
        "The database file Database/Video/Video.db holds none of the media library's tables (it is empty or "
        "another program's database) and was left as it is. The panel goes on without its media library. To "
        "mend it, close the panel first (the command below refuses while the panel runs), run the command, "
        "then start the panel again." +
        replaceMedia;
    const QString rootNotWritable = "The data root " + root + " is not writable: ";
    struct Case {
        const char* name;
        QString file; // the database the case is about
        std::function<void(const QString&)> make;
        bool cut;      // a write into it was cut off, its journal beside it
        bool readOnly; // the data root cannot be written
        int status;
        QString message;
        bool onlyFileKept; // the panel comes up: only the file stays as it was
    };
    const Case cases[] = {
        {"empty panel database", panel, empty, false, false, 8, noPanelTables, false},
        {"another program's database as the panel's", panel, foreign, false, false, 8, noPanelTables, false},
        {"no database as the panel's", panel, garbage, false, false, 8,
         "The database file Database/DB.db is not a database file and was left as it is (file is not a "
         "database)." +
             replacePanel,
         false},
        {"another program's database as the panel's, its write cut off", panel, foreign, true, false, 8,
         noPanelTables, false},
        {"empty media database", media, empty, false, false, 0, noMediaTables, true},
        {"another program's database as the media's", media, foreign, false, false, 0, noMediaTables, true},
        {"another program's database as the media's, its write cut off", media, foreign, true, false, 0,
         noMediaTables, true},
        {"damaged media database", media, damaged, false, false, 0,
         "The database file Database/Video/Video.db is damaged and was left as it is (", true},
        {"no media database", media, missing, false, false, 0,
         "The database file Database/Video/Video.db does not exist. The panel goes on without its media "
         "library. To mend it, close the panel first (the command below refuses while the panel runs), run "
         "the command, then start the panel again.\nMake one with: " +
             mkdb + " --root " + root + " Database/Video/Video.db\n",
         true},
        {"read-only data root", panel, sound, false, true, 6,
         rootNotWritable + "cannot create tessaro.lock (Permission denied).\n", false},
        // The lock comes first: a root where it cannot be made is refused as
        // such before any database is opened.
        {"read-only data root, a write into the panel database cut off", panel, sound, true, true, 6,
         rootNotWritable + "cannot create tessaro.lock (Permission denied).\n", false},
        {"read-only data root, a write into the media database cut off", media, sound, true, true, 6,
         rootNotWritable + "cannot create tessaro.lock (Permission denied).\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir(root).removeRecursively() && QDir().mkpath(root));
        CreateDatabaseFiles();
        CreateLanguageFiles();
        c.make(c.file);
        if (HasFatalFailure()) return;
        QMap<QString, QByteArray> expected;
        if (c.cut) {
            const QByteArray committed = ReadFile(c.file);
            // A write that spills pages into the file before it commits.
            support::CutOffWrite(Path(c.file),
                                 {"create table CutRows(ID integer primary key, Text text)",
                                  "with recursive n(i) as (select 1 union all select i + 1 from n "
                                  "where i < 200) insert into CutRows(Text) "
                                  "select hex(zeroblob(500)) from n"});
            if (HasFatalFailure()) return;
            expected = support::FilesUnder(root);
            if (!c.readOnly) { // rolled back to what was committed
                expected[c.file] = committed;
                expected.remove(c.file + "-journal");
            }
        } else {
            expected = support::FilesUnder(root);
        }
        int status = -1;
        QString err;
        {
            std::optional<support::ReadOnlyRoot> readOnly;
            if (c.readOnly) readOnly.emplace(root);
            std::tie(status, err) =
                Run(Args({"--quit-after-startup"}), QProcessEnvironment::systemEnvironment(), c.readOnly);
        }
        EXPECT_EQ(status, c.status) << err.toStdString();
        EXPECT_EQ(err.count(c.message), 1) << err.toStdString();
        // A refusal that ends the start comes first on standard error, whole:
        // no raw database error before it (an empty database's "no such
        // table: SkinUsing" came first).
        if (!c.onlyFileKept) {
            QStringList lines = err.split('\n');
            lines.removeIf([](const QString& line) { return line.startsWith("QStandardPaths:"); });
            EXPECT_TRUE(lines.join('\n').startsWith("tessaro: " + c.message.left(30))) << err.toStdString();
        }
        // A root that cannot be written is no database the tool could make.
        if (c.readOnly) {
            EXPECT_FALSE(err.contains("tessaro-mkdb")) << err.toStdString();
        }
        EXPECT_FALSE(err.contains(root + "/Database")) << "the file is named from the data root\n"
                                                       << err.toStdString();
        const QMap<QString, QByteArray> after = support::FilesUnder(root);
        if (c.onlyFileKept) {
            for (const QString& file : {c.file, c.file + "-journal"}) {
                EXPECT_EQ(after.contains(file), expected.contains(file)) << file.toStdString();
                EXPECT_TRUE(after.value(file) == expected.value(file)) << file.toStdString() << " changed";
            }
            EXPECT_EQ(out, "home page painted\n");
        } else {
            // The empty lock file, taken first (but where it cannot be made).
            if (!c.readOnly) expected["tessaro.lock"] = "";
            EXPECT_EQ(support::ChangedFiles(expected, after), QStringList{});
            EXPECT_EQ(out, "") << "no home page";
        }
    }
}

// A power cut during a save leaves the journal of the cut write beside the
// database. The panel comes up on such a root every time, also on one CPU
// (where the database check's thread and the start-up's own connection take
// turns), with the rows committed before the cut and nothing of the cut
// write: the panel database and the media library's alike.
TEST_F(ProgramTest, AfterAWriteWasCutOffEveryStartComesUpWithTheCommittedRows) {
    CreateDatabaseFiles();
    CreateLanguageFiles();
    struct Database {
        QString path, table, column;
    };
    const Database databases[] = {{Path("Database/DB.db"), "Reminder", "ReminderName"},
                                  {Path("Database/Video/Video.db"), "Video_Info", "VideoName"}};
    // Read-only, as the start-up's check reads: a journal still hot makes it fail.
    const auto read = [](const Database& d, const QString& what) {
        const QString name = "read-" + d.path;
        QVariant value;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
            db.setDatabaseName("file:" + d.path + "?mode=ro");
            db.setConnectOptions("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY");
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(QString("select %1 from %2").arg(what, d.table)) && q.next())
                << d.path.toStdString() << ": " << q.lastError().text().toStdString();
            value = q.value(0);
        }
        QSqlDatabase::removeDatabase(name);
        return value.toString();
    };
    QMap<QString, QByteArray> cut;
    for (const Database& d : databases) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "commit");
            db.setDatabaseName(d.path);
            ASSERT_TRUE(db.open());
            ASSERT_TRUE(db.transaction());
            QSqlQuery q(db);
            for (int i = 1; i <= 100; ++i)
                ASSERT_TRUE(q.exec(QString("insert into %1(%2) values('%3')").arg(d.table, d.column).arg(i)));
            q.finish();
            ASSERT_TRUE(db.commit());
            db.close();
        }
        QSqlDatabase::removeDatabase("commit");
        support::CutOffWrite(
            d.path,
            {QString("update %1 set %2 = 'cut %2 ' || %2 || '%3'").arg(d.table, d.column, QString(1000, 'x')),
             QString("insert into %1(%2) select 'cut' from %1").arg(d.table, d.column)});
        for (const QString& file : {d.path, d.path + "-journal"})
            cut[file] = ReadFile(QDir(root).relativeFilePath(file));
    }
    // The CPU this test may run on first, for the starts pinned to one.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(::sched_getaffinity(0, sizeof allowed, &allowed), 0);
    int cpu = 0;
    while (!CPU_ISSET(cpu, &allowed))
        ++cpu;
    for (const bool pinned : {false, true}) {
        for (int run = 0; run < 10; ++run) {
            SCOPED_TRACE((pinned ? "pinned to one CPU, start " : "start ") + std::to_string(run + 1));
            for (auto it = cut.begin(); it != cut.end(); ++it)
                WriteFile(QDir(root).relativeFilePath(it.key()), it.value());
            QProcess p;
            if (pinned)
                p.setChildProcessModifier([cpu] {
                    cpu_set_t one;
                    CPU_ZERO(&one);
                    CPU_SET(cpu, &one);
                    ::sched_setaffinity(0, sizeof one, &one);
                });
            p.start(support::BuildPath(TESSARO_PATH), Args({"--quit-after-startup"}));
            ASSERT_TRUE(p.waitForFinished(30000));
            const QString err = QString::fromUtf8(p.readAllStandardError());
            ASSERT_EQ(p.exitCode(), 0) << err.toStdString();
            for (const Database& d : databases) {
                EXPECT_FALSE(QFileInfo(d.path + "-journal").size() > 0) << "the journal was rolled back";
                EXPECT_EQ(read(d, QString("count(*) || ' ' || sum(%1 like 'cut%')").arg(d.column)), "100 0")
                    << d.path.toStdString();
            }
        }
    }
}

TEST_F(ProgramTest, ASecondCopyIsRefusedWhileTheFirstKeepsRunning) {
    CreateDatabaseFiles();
    CreateLanguageFiles();
    QProcess first;
    first.start(support::BuildPath(TESSARO_PATH), Args());
    ASSERT_TRUE(first.waitForStarted());
    QString firstErr;
    // The first copy reports that its start-up is complete.
    for (int i = 0; i < 100 && !firstErr.contains("start-up complete"); ++i) {
        first.waitForReadyRead(300);
        firstErr += QString::fromUtf8(first.readAllStandardError());
    }
    ASSERT_TRUE(firstErr.contains("start-up complete")) << firstErr.toStdString();

    // The second copy says why it stops, once, and nothing of the bus port
    // it never tried to open.
    const auto [status, err] = Run(Args({"--quit-after-startup"}));
    EXPECT_EQ(status, 3) << err.toStdString();
    EXPECT_EQ(err.count("another copy", Qt::CaseInsensitive), 1) << err.toStdString();
    EXPECT_TRUE(err.contains("Another copy of the panel runs on this data root")) << err.toStdString();
    EXPECT_FALSE(err.contains("network port")) << err.toStdString();

    EXPECT_EQ(first.state(), QProcess::Running);
    first.terminate();
    EXPECT_TRUE(first.waitForFinished(10000));
}

// The data root's lock comes before any database is opened, and a start
// refused by it names who holds it. While tessaro-mkdb makes the databases
// (held here right after it took the lock), a start says so, not that
// another panel runs, and ends having opened no database (it opened them
// first, then ran on a database the tool moved aside, or was refused as a
// second copy while none ran). While a panel runs, the tool cannot replace
// its database: refused, naming the panel.
TEST_F(ProgramTest, TheLockComesFirstAndARefusalNamesWhoHoldsIt) {
    CreateDatabaseFiles();
    CreateLanguageFiles();
    {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TESSARO_MKDB_HOLD_AT", "locked");
        tool.setProcessEnvironment(env);
        tool.start(support::BuildPath(TESSARO_MKDB_PATH), {"--root", root, "--replace", "Database/DB.db"});
        ASSERT_TRUE(tool.waitForStarted());
        QString said;
        while (!said.contains("holding at locked") && tool.waitForReadyRead(30000))
            said += QString::fromUtf8(tool.readAllStandardOutput());
        ASSERT_TRUE(said.contains("holding at locked")) << said.toStdString();

        // strace shows what the refused start opened (when it is installed).
        // The sanitized build's leak check cannot run under it: it is off
        // for that run.
        const QString strace = QStandardPaths::findExecutable("strace");
        const QString trace = Path("start.trace");
        QProcessEnvironment traced = QProcessEnvironment::systemEnvironment();
        const QString asan = traced.value("ASAN_OPTIONS");
        traced.insert("ASAN_OPTIONS", (asan.isEmpty() ? QString() : asan + ":") + "detect_leaks=0");
        const auto [status, err] = strace.isEmpty()
                                       ? Run(Args({"--quit-after-startup"}))
                                       : Run(QStringList{"-f", "-e", "trace=open,openat", "-o", trace,
                                                         support::BuildPath(TESSARO_PATH)} +
                                                 Args({"--quit-after-startup"}),
                                             traced, false, strace);
        EXPECT_EQ(status, 3) << err.toStdString();
        EXPECT_TRUE(err.contains("tessaro-mkdb is making the databases of this data root"))
            << err.toStdString();
        EXPECT_FALSE(err.contains("Another copy of the panel")) << err.toStdString();
        EXPECT_FALSE(err.contains("network port")) << err.toStdString();
        if (!strace.isEmpty()) {
            QFile record(trace);
            ASSERT_TRUE(record.open(QIODevice::ReadOnly));
            const QString opened = QString::fromUtf8(record.readAll());
            EXPECT_FALSE(opened.contains(".db\"")) << "a database was opened before the lock:\n"
                                                   << opened.toStdString();
            EXPECT_TRUE(opened.contains("tessaro.lock")) << opened.toStdString();
            QFile::remove(trace);
        }
        tool.closeWriteChannel(); // the tool goes on and replaces the database
        ASSERT_TRUE(tool.waitForFinished(30000));
        EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    }

    // A running panel: the tool is refused and names it.
    QProcess panel;
    panel.setReadChannel(QProcess::StandardError);
    panel.start(support::BuildPath(TESSARO_PATH), Args());
    ASSERT_TRUE(panel.waitForStarted());
    QString panelErr;
    while (!panelErr.contains("start-up complete") && panel.waitForReadyRead(30000))
        panelErr += QString::fromUtf8(panel.readAllStandardError());
    ASSERT_TRUE(panelErr.contains("start-up complete")) << panelErr.toStdString();
    const QByteArray replacedBefore = ReadFile("Database/DB.db");
    QProcess tool;
    tool.start(support::BuildPath(TESSARO_MKDB_PATH), {"--root", root, "--replace", "Database/DB.db"});
    ASSERT_TRUE(tool.waitForFinished(30000));
    const QString toolErr = QString::fromUtf8(tool.readAllStandardError());
    EXPECT_EQ(tool.exitCode(), 1) << toolErr.toStdString();
    EXPECT_TRUE(toolErr.contains(
        QStringLiteral("the panel's lock %1/tessaro.lock is held by tessaro (process %2): the "
                       "panel runs on this data root")
            .arg(root)
            .arg(panel.processId())))
        << toolErr.toStdString();
    EXPECT_EQ(ReadFile("Database/DB.db"), replacedBefore) << "the panel's database changed under it";
    panel.terminate();
    EXPECT_TRUE(panel.waitForFinished(30000));
}

// TERM (as a service manager or a shut-down of the machine sends it) ends the
// panel through its close path, as closing the home page does: the shut-down
// runs and says so, and the program exits with status 0.
TEST_F(ProgramTest, TermEndsThePanelThroughItsClosePath) {
    CreateDatabaseFiles();
    CreateLanguageFiles();
    QProcess panel;
    panel.start(support::BuildPath(TESSARO_PATH), Args());
    ASSERT_TRUE(panel.waitForStarted());
    QString err;
    for (int i = 0; i < 100 && !err.contains("start-up complete"); ++i) {
        panel.waitForReadyRead(300);
        err += QString::fromUtf8(panel.readAllStandardError());
    }
    ASSERT_TRUE(err.contains("start-up complete")) << err.toStdString();
    panel.terminate();
    ASSERT_TRUE(panel.waitForFinished(30000));
    err += QString::fromUtf8(panel.readAllStandardError());
    EXPECT_EQ(panel.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(panel.exitCode(), 0) << err.toStdString();
    EXPECT_TRUE(err.contains("tessaro.home: shut down")) << err.toStdString();
}

// TERM while a start-up box is open, on a display where the box is shown
// (no --no-dialogs): the box closes and the panel ends at once. A refusal
// that ends the start (an empty panel database) keeps its own status, 8:
// what a service manager or installer reads is why the panel did not start,
// which the TERM only spared waiting for OK. A box after which the start goes
// on (a damaged media library) ends through the close path, status 0. The
// box's text on standard error says it is open; without the signal reaching
// the box, the panel would wait for OK and the deadline, a bound for that
// failure only, would pass.
TEST_F(ProgramTest, TermClosesAStartUpBoxAndEndsThePanel) {
    if (QStandardPaths::findExecutable("Xvfb").isEmpty()) GTEST_SKIP() << "no Xvfb on this machine";
    const support::Xvfb display;
    ASSERT_FALSE(display.Display().isEmpty()) << "Xvfb did not start";
    struct Case {
        const char* name;
        QString file;
        std::function<void(const QString&)> make;
        QString shown; // a part of the box's text
        int status;
        bool closePath; // the start went on: the shut-down ran
    };
    const Case cases[] = {
        {"empty panel database", "Database/DB.db", [this](const QString& file) { WriteFile(file, {}); },
         "No panel database at Database/DB.db", 8, false},
        {"damaged media database", "Database/Video/Video.db",
         [this](const QString& file) { support::DamageDatabase(Path(file)); },
         "The panel goes on without its media library.", 0, true},
    };
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    env.insert("DISPLAY", display.Display());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir(root).removeRecursively() && QDir().mkpath(root));
        CreateDatabaseFiles();
        CreateLanguageFiles();
        c.make(c.file);
        if (HasFatalFailure()) return;
        QProcess panel;
        panel.setProcessEnvironment(env);
        panel.setReadChannel(QProcess::StandardError);
        panel.start(support::BuildPath(TESSARO_PATH), {"--root", root, "--local-ips", "127.0.0.1", "--port",
                                                       QString::number(port), "-platform", "xcb"});
        ASSERT_TRUE(panel.waitForStarted());
        QString err;
        while (!err.contains(c.shown) && panel.waitForReadyRead(30000))
            err += QString::fromUtf8(panel.readAllStandardError());
        ASSERT_TRUE(err.contains(c.shown)) << err.toStdString();
        panel.terminate();
        const bool ended = panel.waitForFinished(30000);
        err += QString::fromUtf8(panel.readAllStandardError());
        if (!ended) {
            ADD_FAILURE() << "the box kept the panel running\n" << err.toStdString();
            panel.kill();
            panel.waitForFinished();
            continue;
        }
        EXPECT_EQ(panel.exitStatus(), QProcess::NormalExit) << err.toStdString();
        EXPECT_EQ(panel.exitCode(), c.status) << err.toStdString();
        EXPECT_EQ(err.contains("tessaro.home: shut down"), c.closePath) << err.toStdString();
    }
}

TEST_F(ProgramTest, HelpAndOptionErrorsNeedNoDisplay) {
    const auto [status, err] = Run({"--help"}, NoDisplay());
    EXPECT_EQ(status, 0) << err.toStdString();
    EXPECT_TRUE(out.contains("--port <port>")) << out.toStdString();
    EXPECT_TRUE(out.contains("(default: 6000)")) << out.toStdString();
    EXPECT_TRUE(out.startsWith("Usage: tessaro [options]")) << out.toStdString();
    EXPECT_TRUE(out.contains("--root <dir>")) << out.toStdString();
    EXPECT_FALSE(out.contains("platformtheme")) << "Qt's own options stay out of the usage";

    struct Case {
        const char* name;
        QStringList args;
        const char* message;
    };
    const Case cases[] = {
        {"unknown option", {"--bogus"}, "Unknown option 'bogus'"},
        {"stray argument", {"extra"}, "unexpected argument extra"},
        {"port not a number", {"--port", "sixty"}, "bad port sixty"},
        {"port out of range", {"--port", "70000"}, "bad port 70000"},
        {"room not a number", {"--room", "kitchen"}, "bad room kitchen"},
        {"room screenshot without a room", {"--room-screenshot", "x.png"}, "needs --room"},
        {"page screenshot without a file", {"--page-screenshot", "macro.buttons"}, "needs ID=FILE"},
        {"page screenshot of no page",
         {"--page-screenshot", "macro.nothing=x.png"},
         "there is no page macro.nothing"},
        {"missing root", {"--root", "/nonexistent/tessaro-root"}, "does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [code, text] = Run(c.args, NoDisplay());
        EXPECT_EQ(code, 2) << text.toStdString();
        EXPECT_TRUE(text.contains(c.message)) << text.toStdString();
        EXPECT_FALSE(text.contains("display")) << text.toStdString();
    }
}

TEST_F(ProgramTest, WithoutADisplayMessagesGoToStandardErrorWithoutBoxes) {
    // No --no-dialogs: the error that would be a box is written and the
    // program ends instead of waiting on a box nobody sees.
    CreateLanguageFiles();
    QStringList args = Args({"--quit-after-startup"});
    args.removeAll("--no-dialogs");
    const auto [status, err] = Run(args);
    EXPECT_EQ(status, 8) << err.toStdString();
    EXPECT_TRUE(err.contains("No panel database at Database/DB.db")) << err.toStdString();
    EXPECT_TRUE(err.contains("tessaro-mkdb --root " + root)) << err.toStdString();
    EXPECT_FALSE(QDir(Path("Database/My Icons")).exists())
        << "nothing is created in a root without a database";
    EXPECT_FALSE(QFile::exists(Path("Database/DB.db")));
}

TEST_F(ProgramTest, UnknownRoomIsRefused) {
    CreateDatabaseFiles();
    CreateLanguageFiles();
    for (const char* room : {"99", "0"}) {
        SCOPED_TRACE(room);
        const auto [status, err] = Run(Args({"--room", room, "--room-screenshot", Path("zone.png")}));
        EXPECT_NE(status, 0);
        EXPECT_TRUE(err.contains(QStringLiteral("there is no room %1").arg(room))) << err.toStdString();
        EXPECT_FALSE(QFile::exists(Path("zone.png")));
        EXPECT_FALSE(QFile::exists(Path("zone-before.png")));
    }
}

// --quit-after-startup ends once the home page has been painted (start-up
// benchmarks time that line), not before anything is drawn.
TEST_F(ProgramTest, QuitAfterStartupWaitsForTheHomePagesFirstPaint) {
    CreateDatabaseFiles();
    CreateLanguageFiles();
    QProcess p;
    p.start(support::BuildPath(TESSARO_PATH), Args({"--quit-after-startup"}));
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()), "home page painted\n");
}

// Qt Charts, Qt Multimedia, Qt Network and Qt WebEngine are not loaded at
// start-up (the dynamic loader's own record of every library it loads): the
// meter's charts come with their module beside the program when the meter
// page first opens, and bring only Qt Charts. The sound module is the one
// loaded at start, on a thread of its own once the start-up handles its
// first events (the sounds are made at start, and no sound waits for it
// then), with what it links (the libmpv layer, Qt Multimedia and what that
// links): it is left out here, found by what the loader says needed each.
TEST_F(ProgramTest, HeavyQtModulesLoadOnlyWithThePagesThatUseThem) {
    CreateDatabaseFiles();
    CreateLanguageFiles();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_DEBUG", "files");
    const auto loaded = &support::LoadedBesidesTheSoundModule;
    const QRegularExpression& late = support::LateLibrary();

    const auto [status, err] = Run(Args({"--quit-after-startup"}), env);
    ASSERT_EQ(status, 0) << err.right(2000).toStdString();
    const QStringList atStart = loaded(err);
    ASSERT_TRUE(atStart.contains("libQt6Widgets.so.6")) << "the loader's record was read";
    EXPECT_TRUE(atStart.filter(late).isEmpty()) << atStart.filter(late).join(' ').toStdString();

    const auto [pageStatus, pageErr] =
        Run(Args({"--page-screenshot", "com.meters.electricity=" + Path("meter.png")}), env);
    ASSERT_EQ(pageStatus, 0) << pageErr.right(2000).toStdString();
    const QStringList withMeter = loaded(pageErr).filter(late);
    EXPECT_TRUE(withMeter.contains("libtessaro_meter_charts.so")) << withMeter.join(' ').toStdString();
    EXPECT_TRUE(withMeter.contains("libQt6Charts.so.6")) << withMeter.join(' ').toStdString();
    EXPECT_TRUE(withMeter.filter(QRegularExpression("Multimedia|Network|WebEngine|sound|camera")).isEmpty())
        << withMeter.join(' ').toStdString();
}

// On a real X display the panel starts without making an OpenGL context (the
// cameras' browser makes the one it shares when it loads): the loader's record
// shows no OpenGL driver loaded by the time the home page is painted.
TEST_F(ProgramTest, OnAnXDisplayStartUpMakesNoOpenGLContext) {
    if (QStandardPaths::findExecutable("Xvfb").isEmpty()) GTEST_SKIP() << "no Xvfb on this machine";
    const support::Xvfb display;
    ASSERT_FALSE(display.Display().isEmpty()) << "Xvfb did not start";
    CreateDatabaseFiles();
    CreateLanguageFiles();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    env.insert("DISPLAY", display.Display());
    env.insert("LD_DEBUG", "files");
    const auto [status, err] =
        Run({"--root", root, "--local-ips", "127.0.0.1", "--port", QString::number(port), "--no-dialogs",
             "--quit-after-startup", "-platform", "xcb"},
            env);
    ASSERT_EQ(status, 0) << err.right(2000).toStdString();
    EXPECT_EQ(out, "home page painted\n");
    QStringList opengl;
    static const QRegularExpression driver(QStringLiteral("file=(\\S*(_dri\\.so|libGLX_mesa|libLLVM)\\S*)"));
    for (auto it = driver.globalMatch(err); it.hasNext();)
        opengl << it.next().captured(1);
    EXPECT_TRUE(opengl.isEmpty()) << opengl.join(' ').toStdString();
}
