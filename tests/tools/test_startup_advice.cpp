// Every start-up refusal that tells the user how to get going again, followed
// as printed: the panel or Vidalko is started on a copy of a data root that
// holds rows (the demo house, its media library and Vidalko's lists), with
// one of its databases missing, empty, another program's, no database at
// all, damaged or a folder; the command the program printed runs as printed
// through a fresh shell whose PATH does not lead to the build (the program
// names the tool by its path in the build), or, for programs installed with
// the tool beside them on the PATH, by its name. It must leave every other
// file of the root byte for byte as it was (the lock file the tool takes, as
// the program does, aside), keep the old file aside under the name it prints
// (byte for byte too), and the program must then come up. Roots with a space
// and a quote in their names take the command as printed as well. Started
// on a display, where the refusal is a box, the program writes it whole to
// standard error as well; and while a program runs on the root, the tool
// refuses to touch its database.
#include "../pages/demo_house.h"

#include "core/data/database_check.h"
#include "core/data/schema.h"
#include "tests/support/build_paths.h"
#include "tests/support/database_files.h"
#include "tests/support/harness.h"
#include "tests/support/xvfb.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kPanel[] = "Database/DB.db", kMedia[] = "Database/Video/Video.db", kClient[] = "config/DB.db";

enum class Program { Panel, Vidalko };

struct Outcome {
    int status = -1;
    QString out, err;
};

// What is done to the database before the program starts.
using Make = std::function<void(const QString& path)>;

struct Case {
    const char* name;
    Program program;
    const char* file; // the database, from the data root
    Make make;
    const char* rootName; // the folder the data root is
    int refusedStatus;    // the first start's exit status
};

class StartupAdvice : public support::Harness {
  public:
    void SetUp() override {
        Harness::SetUp();
        PrepareStartup();
        // The demo house with its media library and Vidalko's lists, in the
        // harness's root, copied for each case.
        OpenDatabases(Schema::Upgraded);
        demohouse::ApplyHouse();
        demohouse::ApplyMediaLibrary();
        CloseDatabases();
        CreateLanguageFiles();
        const QString client = Path("config/DB.db");
        QString error;
        {
            const support::TestsOwnWrite own;
            ASSERT_TRUE(data::CreateDatabaseFile(client, data::SchemaKind::VideoClient, &error))
                << error.toStdString();
        }
        support::WriteDatabase(
            client,
            {"insert into VideoListNeeded(VideoID, Status) values(1, 1)",
             "insert into CMD_of_control(PlayTypeID, OrderID, SubNetID, DeviceID, CommandTypeID, "
             "FirstParameter, SecondParameter, ThirdParameter, DelaySecond) values(3, 1, 1, 12, 4, 1, "
             "30, 0, 0)"});
        ASSERT_TRUE(cases_.isValid());
    }

  protected:
    static void CloseDatabases() {
        const support::TestsOwnWrite own;
        data::CloseDatabase();
    }

    // The root a case runs on: a fresh copy of the harness's.
    QString CopyRoot(const QString& name) {
        const QString copy = cases_.filePath(name);
        EXPECT_TRUE(QDir(copy).removeRecursively());
        for (QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
             it.hasNext();) {
            const QString from = it.next();
            const QString to = copy + "/" + QDir(root).relativeFilePath(from);
            if (it.fileInfo().isDir())
                EXPECT_TRUE(QDir().mkpath(to));
            else
                EXPECT_TRUE(QDir().mkpath(QFileInfo(to).path()) && QFile::copy(from, to)) << to.toStdString();
        }
        return copy;
    }

    // A PATH that leads to no build: a fresh shell's.
    static QString PlainPath() { return "/usr/local/bin:/usr/bin:/bin"; }

    // The program's file: the build's, or the one installed in a folder.
    QString ProgramFile(Program program) const {
        const QString built = support::BuildPath(program == Program::Panel ? TESSARO_PATH : VIDALKO_PATH);
        return installed_.isEmpty() ? built : installed_ + "/" + QFileInfo(built).fileName();
    }

    // Starts the program on the case's root, with the PATH given (the
    // program names the tool for it); without a display unless one is given.
    void Begin(QProcess& p, Program program, const QString& caseRoot, const QString& path,
               const QString& display = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (display.isEmpty()) {
            env.insert("QT_QPA_PLATFORM", "offscreen");
        } else {
            env.insert("QT_QPA_PLATFORM", "xcb");
            env.insert("DISPLAY", display);
        }
        env.insert("PATH", path);
        p.setProcessEnvironment(env);
        QStringList args{"--root", caseRoot, "--port", QString::number(port)};
        if (display.isEmpty())
            args << "--no-dialogs"
                 << "--quit-after-startup";
        if (program == Program::Panel)
            args << "--local-ips"
                 << "127.0.0.1";
        else
            args << "--local-ips"
                 << "127.0.0.20"
                 << "--null-output";
        p.start(ProgramFile(program), args);
    }

    Outcome Start(Program program, const QString& caseRoot, const QString& path = PlainPath()) {
        QProcess p;
        Begin(p, program, caseRoot, path);
        return Finish(p);
    }

    static Outcome Finish(QProcess& p) {
        if (!p.waitForFinished(60000)) {
            ADD_FAILURE() << "still running after 60 s";
            p.kill();
            p.waitForFinished();
        }
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }

    // Runs a command line as a fresh shell takes it, from a folder of its
    // own, with the PATH given.
    Outcome Shell(const QString& command, const QString& path = PlainPath()) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PATH", path);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(elsewhere_.path());
        p.start("sh", {"-c", command});
        return Finish(p);
    }

    // The programs and the tool installed in a folder of their own (hard
    // links of the build's files: a link by name would take them back to
    // the build's folder), which a PATH then leads to; its path.
    QString Install() {
        const QString folder = installs_.filePath("bin");
        EXPECT_TRUE(QDir().mkpath(folder));
        for (const char* built : {TESSARO_PATH, VIDALKO_PATH, TESSARO_MKDB_PATH}) {
            const QString from = support::BuildPath(built);
            const QString to = folder + "/" + QFileInfo(from).fileName();
            if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
                EXPECT_TRUE(QFile::copy(from, to)) << to.toStdString();
            }
        }
        return folder;
    }

    // The build's tool as the programs of the build name it.
    static QString ShellQuotedTool() { return data::ShellQuoted(support::BuildPath(TESSARO_MKDB_PATH)); }

    void RunCases(const std::vector<Case>& cases, const QString& path = PlainPath(),
                  const QString& tool = ShellQuotedTool()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const QString caseRoot = CopyRoot(QString::fromUtf8(c.rootName));
            const QString file = QString::fromLatin1(c.file);
            c.make(caseRoot + "/" + file);
            if (HasFatalFailure()) return;

            const Outcome refused = Start(c.program, caseRoot, path);
            ASSERT_EQ(refused.status, c.refusedStatus) << refused.err.toStdString();
            // The advice is the line that ends with the command, once.
            const QStringList advised = refused.err.split('\n').filter(QRegularExpression("^Make .* with: "));
            ASSERT_EQ(advised.size(), 1) << refused.err.toStdString();
            const QString command = advised.first().mid(advised.first().indexOf(" with: ") + 7);
            EXPECT_TRUE(command.startsWith(tool + " --root ")) << command.toStdString();
            EXPECT_TRUE(refused.err.contains(file)) << refused.err.toStdString();

            const QMap<QString, QByteArray> before = support::FilesUnder(caseRoot);
            const Outcome advice = Shell(command, path);
            ASSERT_EQ(advice.status, 0) << command.toStdString() << "\n" << advice.err.toStdString();
            const QMap<QString, QByteArray> after = support::FilesUnder(caseRoot);

            // What was there under the database's name (a file, a folder
            // and what it holds) is kept aside under one new name.
            const bool wasThere = before.contains(file) || before.contains(file + "/");
            // The lock the tool took, as the program takes it, may be new.
            const QString lock = file == kClient ? "vidalko.lock" : "tessaro.lock";
            QString aside;
            for (auto it = after.begin(); it != after.end(); ++it)
                if (!before.contains(it.key()) && it.key() != file && !it.key().startsWith(file + "/") &&
                    it.key() != lock && aside.isEmpty())
                    aside = it.key().section('/', 0, file.count('/'));
            EXPECT_EQ(!aside.isEmpty(), wasThere) << aside.toStdString();
            if (wasThere) {
                EXPECT_TRUE(aside.startsWith(file + ".replaced-")) << aside.toStdString();
                EXPECT_TRUE(advice.out.contains("aside to " + aside)) << advice.out.toStdString();
            }
            // Every other entry is as it was; the old one's entries are
            // found under the new name with their bytes.
            QStringList changed;
            for (auto it = before.begin(); it != before.end(); ++it) {
                const QString& key = it.key();
                if (key == file || key == file + "/" || key.startsWith(file + "/")) {
                    const QString moved = aside + key.mid(file.size());
                    if (!after.contains(moved) || after.value(moved) != it.value())
                        changed << key + " (kept aside)";
                } else if (!after.contains(key) || after.value(key) != it.value()) {
                    changed << key;
                }
            }
            for (auto it = after.begin(); it != after.end(); ++it)
                if (!before.contains(it.key()) && it.key() != file &&
                    (aside.isEmpty() || !it.key().startsWith(aside)) && (it.key() != lock || !it->isEmpty()))
                    changed << it.key() + " (new)";
            EXPECT_EQ(changed.join(", ").toStdString(), "") << advice.out.toStdString();
            EXPECT_TRUE(QFileInfo(caseRoot + "/" + file).isFile());
            EXPECT_TRUE(advice.out.contains("made " + file)) << advice.out.toStdString();

            const Outcome started = Start(c.program, caseRoot, path);
            EXPECT_EQ(started.status, 0) << started.err.toStdString();
            EXPECT_EQ(started.out, c.program == Program::Panel ? "home page painted\n" : "window painted\n")
                << started.err.toStdString();
            EXPECT_FALSE(started.err.contains("tessaro-mkdb")) << started.err.toStdString();
        }
    }

    // The ways a database is found at start.
    static void Missing(const QString& path) { ASSERT_TRUE(QFile::remove(path)); }
    static void Empty(const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }
    static void Foreign(const QString& path) {
        ASSERT_TRUE(QFile::remove(path));
        support::WriteForeignDatabase(path);
    }
    static void NoDatabase(const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(8192, 'x'));
    }
    static void Damaged(const QString& path) { support::DamageDatabase(path); }
    // A folder with a file in it where the database should be.
    static void Folder(const QString& path) {
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QDir().mkpath(path));
        QFile f(path + "/notes.txt");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kept\n");
    }

    QTemporaryDir cases_, elsewhere_;
    // Inside the build, so that the programs' files can be linked there.
    QTemporaryDir installs_{support::BuildFolder() + "/tests/tools/installed-XXXXXX"};
    QString installed_; // the folder the programs run from, when installed
};

TEST_F(StartupAdvice, ThePanelDatabasesAdviceWorksAsPrinted) {
    RunCases({
        {"missing", Program::Panel, kPanel, Missing, "house", 8},
        {"empty", Program::Panel, kPanel, Empty, "my house", 8},
        {"another program's", Program::Panel, kPanel, Foreign, "Joe's house", 8},
        {"no database", Program::Panel, kPanel, NoDatabase, "house", 8},
        {"damaged", Program::Panel, kPanel, Damaged, "Joe's house", 8},
        {"a folder", Program::Panel, kPanel, Folder, "my house", 8},
        {"missing, a quote in the root", Program::Panel, kPanel, Missing, "Joe's house", 8},
    });
}

TEST_F(StartupAdvice, TheMediaDatabasesAdviceWorksAsPrinted) {
    // The panel comes up without its media library, and says how to make it.
    RunCases({
        {"missing", Program::Panel, kMedia, Missing, "Joe's house", 0},
        {"empty", Program::Panel, kMedia, Empty, "house", 0},
        {"another program's", Program::Panel, kMedia, Foreign, "my house", 0},
        {"damaged", Program::Panel, kMedia, Damaged, "Joe's house", 0},
        {"a folder", Program::Panel, kMedia, Folder, "house", 0},
    });
}

TEST_F(StartupAdvice, VidalkosDatabasesAdviceWorksAsPrinted) {
    RunCases({
        {"missing", Program::Vidalko, kClient, Missing, "my house", 8},
        {"empty", Program::Vidalko, kClient, Empty, "Joe's house", 8},
        {"another program's", Program::Vidalko, kClient, Foreign, "house", 8},
        {"no database", Program::Vidalko, kClient, NoDatabase, "my house", 8},
        {"damaged", Program::Vidalko, kClient, Damaged, "Joe's house", 8},
    });
}

// Installed, the programs beside the tool and that folder on the PATH, the
// advice names the tool alone, and that runs as printed.
TEST_F(StartupAdvice, InstalledTheAdviceNamesTheToolOnThePath) {
    const QString folder = Install();
    if (HasFatalFailure()) return;
    installed_ = folder;
    const QString path = folder + ":" + PlainPath();
    RunCases(
        {
            {"the panel's, missing", Program::Panel, kPanel, Missing, "my house", 8},
            {"the media library's, damaged", Program::Panel, kMedia, Damaged, "Joe's house", 0},
            {"Vidalko's, another program's", Program::Vidalko, kClient, Foreign, "house", 8},
        },
        path, "tessaro-mkdb");
}

// On a display the refusal is a box that waits for its OK; the whole of it
// is on standard error as well before the box waits, as the program writes
// it without a display (there, once), for whoever started it from a
// terminal to copy the command.
TEST_F(StartupAdvice, OnADisplayTheRefusalIsOnStandardErrorWhole) {
    const support::Xvfb x;
    if (x.Display().isEmpty()) GTEST_SKIP() << "no Xvfb";
    struct Refusal {
        const char* name;
        Program program;
        const char* file;
        Make make;
    };
    const Refusal cases[] = {
        {"the panel's, missing", Program::Panel, kPanel, Missing},
        {"the media library's, damaged", Program::Panel, kMedia, Damaged},
        {"Vidalko's, empty", Program::Vidalko, kClient, Empty},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        const QString caseRoot = CopyRoot("Joe's house");
        c.make(caseRoot + "/" + c.file);
        if (HasFatalFailure()) return;
        // Without a display: the refusal, as the boxes' texts go there.
        const Outcome headless = Start(c.program, caseRoot);
        const QString program = c.program == Program::Panel ? "tessaro: " : "vidalko: ";
        const qsizetype from = headless.err.indexOf(program);
        const qsizetype to = headless.err.indexOf('\n', headless.err.indexOf(" with: "));
        ASSERT_TRUE(from >= 0 && to > from) << headless.err.toStdString();
        const QString refusal = headless.err.mid(from, to + 1 - from);
        EXPECT_EQ(headless.err.count(refusal), 1) << headless.err.toStdString();

        QProcess p;
        Begin(p, c.program, caseRoot, PlainPath(), x.Display());
        QString err;
        const bool said = QTest::qWaitFor(
            [&] {
                err += QString::fromUtf8(p.readAllStandardError());
                return err.contains(refusal) || p.state() == QProcess::NotRunning;
            },
            60000);
        EXPECT_TRUE(said && err.contains(refusal)) << err.toStdString() << "\nwanted:\n"
                                                   << refusal.toStdString();
        EXPECT_EQ(err.count(refusal), 1) << err.toStdString();
        EXPECT_EQ(p.state(), QProcess::Running) << "the box waits for its OK";
        p.kill();
        p.waitForFinished(10000);
    }
}

// While the panel or Vidalko runs on the root, the tool refuses to replace
// its database, naming whose lock it is and which file, and the database
// stays as it was; once the program has ended, the same command goes ahead.
TEST_F(StartupAdvice, WhileTheProgramRunsTheToolLeavesItsDatabaseAlone) {
    struct Running {
        const char* name;
        Program program;
        const char* file;
        const char* lock;
        const char* whose;
    };
    const Running cases[] = {
        {"the panel", Program::Panel, kPanel, "tessaro.lock", "the panel's"},
        {"the panel, its media library", Program::Panel, kMedia, "tessaro.lock", "the panel's"},
        {"Vidalko", Program::Vidalko, kClient, "vidalko.lock", "Vidalko's"},
    };
    for (const Running& c : cases) {
        SCOPED_TRACE(c.name);
        const QString caseRoot = CopyRoot("my house");
        QProcess running;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        running.setProcessEnvironment(env);
        QStringList args{"--root", caseRoot, "--port", QString::number(port), "--no-dialogs"};
        args << "--local-ips" << (c.program == Program::Panel ? "127.0.0.1" : "127.0.0.20");
        if (c.program == Program::Vidalko) args << "--null-output";
        running.start(ProgramFile(c.program), args);
        // Running: its lock held (by the program: the test takes none).
        const QString lockPath = caseRoot + "/" + c.lock;
        const auto held = [&lockPath] {
            const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) return false;
            const bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
            ::close(fd);
            return busy;
        };
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return held() || running.state() == QProcess::NotRunning; }, 60000) &&
            held())
            << running.readAllStandardError().toStdString();

        // The program writes its database and files meanwhile: the database
        // is known by its file (the tool never writes one in place).
        const auto fileOf = [&] {
            struct stat st {};
            return ::stat(QFile::encodeName(caseRoot + "/" + c.file).constData(), &st) == 0 ? st.st_ino
                                                                                            : ino_t(0);
        };
        const ino_t database = fileOf();
        ASSERT_NE(database, ino_t(0));
        const QString command =
            ShellQuotedTool() + " --root " + data::ShellQuoted(caseRoot) + " --replace " + c.file;
        const Outcome refused = Shell(command);
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.err.toStdString(),
                  (QString("tessaro-mkdb: ") + c.whose + " lock " + lockPath + " is held by " +
                   (c.program == Program::Panel ? "tessaro" : "vidalko") +
                   QStringLiteral(" (process %1): ").arg(running.processId()) +
                   (c.program == Program::Panel ? "the panel" : "Vidalko") +
                   " runs on this data root. Nothing was made; close it, then run this again.\n")
                      .toStdString());
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(fileOf(), database) << "the database in its place";
        const QStringList besides = support::FilesUnder(caseRoot).keys().filter(QString(c.file) + ".");
        EXPECT_TRUE(besides.isEmpty())
            << besides.join(", ").toStdString() << ": nothing aside, nothing partial";

        running.terminate();
        ASSERT_TRUE(running.waitForFinished(60000));
        EXPECT_EQ(running.exitCode(), 0) << running.readAllStandardError().toStdString();
        const Outcome done = Shell(command);
        EXPECT_EQ(done.status, 0) << done.err.toStdString();
        EXPECT_TRUE(done.out.contains(QString("made ") + c.file)) << done.out.toStdString();
    }
}

} // namespace
