// Every start-up refusal that tells the user how to get going again, followed
// as printed: the panel or Vidalko is started on a copy of a data root that
// holds rows (the demo house, its media library and Vidalko's lists), with
// one of its databases missing, empty, another program's, no database at
// all, damaged or a folder; the command the program printed runs as printed
// through a shell, tessaro-mkdb found on the PATH as an installation has it.
// It must leave every other file of the root byte for byte as it was, keep
// the old file aside under the name it prints (byte for byte too), and the
// program must then come up. Roots with a space and a quote in their names
// take the command as printed as well.
#include "../pages/demo_house.h"

#include "core/data/schema.h"
#include "tests/support/build_paths.h"
#include "tests/support/database_files.h"
#include "tests/support/harness.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <functional>

namespace {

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

    Outcome Start(Program program, const QString& caseRoot) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        const QStringList common{
            "--root", caseRoot, "--port", QString::number(port), "--no-dialogs", "--quit-after-startup"};
        if (program == Program::Panel)
            p.start(support::BuildPath(TESSARO_PATH), common + QStringList{"--local-ips", "127.0.0.1"});
        else
            p.start(support::BuildPath(VIDALKO_PATH),
                    common + QStringList{"--local-ips", "127.0.0.20", "--null-output"});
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

    // Runs a command line as a shell takes it, from a folder of its own, with
    // the tool's folder first on the PATH.
    Outcome Shell(const QString& command) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PATH", QFileInfo(support::BuildPath(TESSARO_MKDB_PATH)).path() + ":" + env.value("PATH"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(elsewhere_.path());
        p.start("sh", {"-c", command});
        return Finish(p);
    }

    void RunCases(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const QString caseRoot = CopyRoot(QString::fromUtf8(c.rootName));
            const QString file = QString::fromLatin1(c.file);
            c.make(caseRoot + "/" + file);
            if (HasFatalFailure()) return;

            const Outcome refused = Start(c.program, caseRoot);
            ASSERT_EQ(refused.status, c.refusedStatus) << refused.err.toStdString();
            // The advice is the line that ends with the command.
            QString command;
            for (const QString& line : refused.err.split('\n'))
                if (line.startsWith("Make ") && line.contains("tessaro-mkdb "))
                    command = line.mid(line.indexOf("tessaro-mkdb "));
            ASSERT_FALSE(command.isEmpty()) << refused.err.toStdString();
            EXPECT_TRUE(refused.err.contains(file)) << refused.err.toStdString();

            const QMap<QString, QByteArray> before = support::FilesUnder(caseRoot);
            const Outcome advice = Shell(command);
            ASSERT_EQ(advice.status, 0) << command.toStdString() << "\n" << advice.err.toStdString();
            const QMap<QString, QByteArray> after = support::FilesUnder(caseRoot);

            // What was there under the database's name (a file, a folder
            // and what it holds) is kept aside under one new name.
            const bool wasThere = before.contains(file) || before.contains(file + "/");
            QString aside;
            for (auto it = after.begin(); it != after.end(); ++it)
                if (!before.contains(it.key()) && it.key() != file && !it.key().startsWith(file + "/") &&
                    aside.isEmpty())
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
                    (aside.isEmpty() || !it.key().startsWith(aside)))
                    changed << it.key() + " (new)";
            EXPECT_EQ(changed.join(", ").toStdString(), "") << advice.out.toStdString();
            EXPECT_TRUE(QFileInfo(caseRoot + "/" + file).isFile());
            EXPECT_TRUE(advice.out.contains("made " + file)) << advice.out.toStdString();

            const Outcome started = Start(c.program, caseRoot);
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
};

constexpr char kPanel[] = "Database/DB.db", kMedia[] = "Database/Video/Video.db", kClient[] = "config/DB.db";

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

} // namespace
