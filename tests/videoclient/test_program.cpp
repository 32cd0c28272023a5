// Vidalko as a process: its options (read before any display is needed), its
// early exits with their messages, one copy per data root (a second copy
// brings the first one's window to the front), and the end on TERM, which
// saves the volume as "Close" does.
#include "core/bus/sendout_codec.h"
#include "core/data/schema.h"
#include "core/ui/ini_file.h"
#include "tests/support/build_paths.h"
#include "tests/support/cut_write.h"
#include "tests/support/database_files.h"
#include "tests/support/read_only_root.h"
#include "tests/support/xvfb.h"
#include "tools/busdev/busdev.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <unistd.h>

namespace {

class Program : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path();
        port_ = busdev::FreeUdpPort();
    }
    void CreateDatabase() {
        QString error;
        ASSERT_TRUE(data::CreateDatabaseFile(root_ + "/config/DB.db", data::SchemaKind::VideoClient, &error))
            << error.toStdString();
    }
    QStringList Args(const QString& ip = QStringLiteral("127.0.0.20"), const QStringList& more = {}) const {
        return QStringList{
                   "--root",        root_,         "--local-ips", ip, "--port", QString::number(port_),
                   "--null-output", "--no-dialogs"} +
               more;
    }
    struct Result {
        int status = -1;
        QString out, err;
    };
    // With readOnly, the program cannot write what has no write bit
    // (support::ReadOnlyRoot).
    Result Run(const QStringList& args, const QProcessEnvironment& env = Offscreen(), bool readOnly = false) {
        QProcess p;
        p.setProcessEnvironment(env);
        if (readOnly) p.setChildProcessModifier(&support::ReadOnlyRoot::KeepFromWriting);
        p.start(support::BuildPath(VIDALKO_PATH), args);
        EXPECT_TRUE(p.waitForFinished(30000));
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }
    static QProcessEnvironment Offscreen() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        return env;
    }
    // Starts a copy and waits until its start-up is complete.
    bool StartCopy(QProcess& p, QString& log) {
        p.setProcessEnvironment(Offscreen());
        p.start(support::BuildPath(VIDALKO_PATH), Args());
        return p.waitForStarted() && WaitForLog(p, log, "start-up complete");
    }
    // Reads a running copy's standard error into log until it holds text.
    static bool WaitForLog(QProcess& p, QString& log, const char* text) {
        QDeadlineTimer deadline(30000);
        while (!log.contains(QLatin1String(text)) && !deadline.hasExpired() &&
               p.state() == QProcess::Running) {
            p.waitForReadyRead(300);
            log += QString::fromUtf8(p.readAllStandardError());
        }
        return log.contains(QLatin1String(text));
    }

    QTemporaryDir dir_;
    QString root_;
    uint16_t port_ = 0;
};

TEST_F(Program, HelpAndWrongOptionsNeedNoDisplay) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.insert("QT_QPA_PLATFORM", "xcb"); // would abort if a display were opened
    const Result help = Run({"--help"}, env);
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains("Usage: vidalko")) << help.out.toStdString();
    const Result wrong = Run({"--no-such-option"}, env);
    EXPECT_EQ(wrong.status, 2);
    EXPECT_TRUE(wrong.err.contains("no-such-option")) << wrong.err.toStdString();
    EXPECT_EQ(Run({"stray"}, env).status, 2);
    EXPECT_EQ(Run({"--port", "70000"}, env).status, 2);
    EXPECT_EQ(Run({"--root", root_ + "/missing"}, env).status, 2);
}

TEST_F(Program, StartsAndQuitsCreatingItsFiles) {
    CreateDatabase();
    const Result r = Run(Args("127.0.0.20", {"--quit-after-startup"}));
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "window painted\n"); // offscreen: no notification area
    EXPECT_TRUE(r.err.contains("start-up complete: client 127.0.0.20")) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(root_ + "/config/OnlineTVList.ini"));
    EXPECT_TRUE(QFile::exists(root_ + "/config/MusicList.ini"));
    EXPECT_EQ(ui::IniFile(root_ + "/config/System.ini").ReadString("ip", "ip"), "127.0.0.20");
}

TEST_F(Program, WhereNoPictureCanBeShownItSaysSoAndPlaysWithNullOutput) {
    CreateDatabase();
    // The offscreen platform composes no OpenGL widget.
    QStringList args = Args();
    args.removeAll("--null-output");
    const Result quick = Run(args + QStringList{"--quit-after-startup"});
    EXPECT_EQ(quick.status, 0) << quick.err.toStdString();
    EXPECT_TRUE(
        quick.err.contains("no video output (the offscreen platform shows no OpenGL widget): the player "
                           "plays without picture and sound"))
        << quick.err.toStdString();

    QProcess copy;
    copy.setProcessEnvironment(Offscreen());
    copy.start(support::BuildPath(VIDALKO_PATH), args);
    QString log;
    ASSERT_TRUE(copy.waitForStarted());
    EXPECT_TRUE(WaitForLog(copy, log, "player ready (null output)")) << log.toStdString();
    copy.terminate();
    ASSERT_TRUE(copy.waitForFinished(10000));
    EXPECT_EQ(copy.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(copy.exitCode(), 0) << log.toStdString();
}

TEST_F(Program, OnAnXDisplayThePictureComesOnceTheWindowHasShown) {
    const support::Xvfb x(QSize(1280, 1024));
    if (x.Display().isEmpty()) GTEST_SKIP() << "no Xvfb";
    CreateDatabase();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", x.Display());
    QStringList args = Args();
    args.removeAll("--null-output");
    QProcess copy;
    copy.setProcessEnvironment(env);
    copy.start(support::BuildPath(VIDALKO_PATH), args);
    ASSERT_TRUE(copy.waitForStarted());
    QString log;
    EXPECT_TRUE(WaitForLog(copy, log, "player ready (OpenGL picture)")) << log.toStdString();
    EXPECT_TRUE(WaitForLog(copy, log, "the picture is drawn with OpenGL")) << log.toStdString();
    // The window showed before the picture's OpenGL was set up.
    EXPECT_LT(log.indexOf("start-up complete"), log.indexOf("player ready")) << log.toStdString();
    EXPECT_FALSE(log.contains("QOpenGLWidget")) << log.toStdString();
    copy.terminate();
    ASSERT_TRUE(copy.waitForFinished(10000));
    EXPECT_EQ(copy.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(copy.exitCode(), 0) << log.toStdString();
}

// libmpv loads on a thread of its own, which holds the dynamic loader's locks
// the whole time its libraries are mapped; the main thread must not need them
// meanwhile. Here libmpv loads as long as the test wants (VIDALKO_LIBMPV): a
// play and a status request that come while it is still loading are both
// answered, the picture's OpenGL set-up (whose driver starts threads, which
// need those locks) waiting until libmpv is there.
TEST_F(Program, WhileLibmpvLoadsThePanelIsAnswered) {
    const support::Xvfb x(QSize(1280, 1024));
    if (x.Display().isEmpty()) GTEST_SKIP() << "no Xvfb";
    CreateDatabase();
    QFile ini(root_ + "/config/System.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[SubnetID]\nSubnetID=1\n[DeviceID]\nDeviceID=60\n[ip]\nip=127.0.0.20\n");
    ini.close();
    QTemporaryDir work; // where the slow libmpv looks for its hold
    const QString hold = work.filePath("slow-libmpv-hold"), entered = work.filePath("slow-libmpv-entered");
    QFile(hold).open(QIODevice::WriteOnly);
    struct Release {
        QString hold;
        ~Release() { QFile::remove(hold); }
    } release{hold};

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", x.Display());
    env.insert("VIDALKO_LIBMPV", support::BuildPath(SLOW_LIBMPV_PATH));
    QStringList args = Args();
    args.removeAll("--null-output");
    QProcess copy;
    copy.setProcessEnvironment(env);
    copy.setWorkingDirectory(work.path());
    copy.start(support::BuildPath(VIDALKO_PATH), args);
    ASSERT_TRUE(copy.waitForStarted());
    QString log;
    ASSERT_TRUE(WaitForLog(copy, log, "start-up complete")) << log.toStdString();
    if (!QTest::qWaitFor([&] { return QFile::exists(entered); }, 30000))
        GTEST_SKIP() << "the slow libmpv cannot hold its loading on this machine";

    busdev::Simulator panel(QStringLiteral("127.0.0.10"), port_);
    ASSERT_TRUE(panel.Start());
    namespace so = bus::sendout;
    const auto answered = [&panel](uint16_t subCommand) {
        return panel.WaitForJournal(
            [subCommand](const std::vector<busdev::Received>& journal) {
                for (const auto& r : journal)
                    if (r.op == so::kOperation && r.senderSubnet == 1 && r.senderDevice == 60 &&
                        so::SubCommandOf(r.payload.data(), r.payload.size()) == subCommand)
                        return true;
                return false;
            },
            20000);
    };
    panel.SendFrom(1, 250, 0x0095, so::kOperation, 1, 60,
                   so::Encode(so::SendItemRequest{1, so::kActionPlay, 1, "http://tv.example/a", "A", 0, 0, 0,
                                                  0, 0, so::kVideo}),
                   true);
    EXPECT_TRUE(answered(8)) << "the play was not answered while libmpv loaded";
    panel.SendFrom(1, 250, 0x0095, so::kOperation, 1, 60, so::EncodeStatusRequest(), true);
    EXPECT_TRUE(answered(14)) << "the status was not answered while libmpv loaded";
    EXPECT_TRUE(QFile::exists(hold));
    log += QString::fromUtf8(copy.readAllStandardError());
    EXPECT_FALSE(log.contains("player ready")) << log.toStdString();

    // Once libmpv is there, the picture comes.
    QFile::remove(hold);
    EXPECT_TRUE(WaitForLog(copy, log, "player ready (OpenGL picture)")) << log.toStdString();
    EXPECT_TRUE(WaitForLog(copy, log, "the picture is drawn with OpenGL")) << log.toStdString();
    copy.terminate();
    ASSERT_TRUE(copy.waitForFinished(10000));
    EXPECT_EQ(copy.exitCode(), 0) << log.toStdString();
}

TEST_F(Program, EarlyExitsShowTheirMessage) {
    const Result noDatabase = Run(Args());
    EXPECT_EQ(noDatabase.status, 8);
    EXPECT_TRUE(noDatabase.err.contains("(TfrmMain.OpenCnn)")) << noDatabase.err.toStdString();
    EXPECT_FALSE(QFile::exists(root_ + "/config/DB.db"));

    CreateDatabase();
    const Result noAddress = Run(Args("none"));
    EXPECT_EQ(noAddress.status, 4);
    EXPECT_TRUE(noAddress.err.contains("no IPv4 address")) << noAddress.err.toStdString();

    // An address this machine does not have cannot be bound.
    const Result noSocket = Run(Args("192.0.2.77"));
    EXPECT_EQ(noSocket.status, 5);
    EXPECT_TRUE(noSocket.err.contains("Communication initialization fails!")) << noSocket.err.toStdString();
}

// While tessaro-mkdb makes Vidalko's database (held here right after it took
// vidalko.lock), a start says so, not that another Vidalko runs (it asked a
// copy that was not there to show its window), and ends with status 3; the
// tool then goes on.
TEST_F(Program, WhileTheToolMakesItsDatabaseAStartSaysSo) {
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TESSARO_MKDB_HOLD_AT", "locked");
    tool.setProcessEnvironment(env);
    tool.start(support::BuildPath(TESSARO_MKDB_PATH), {"--root", root_, "config/DB.db"});
    ASSERT_TRUE(tool.waitForStarted());
    QString said;
    while (!said.contains("holding at locked") && tool.waitForReadyRead(30000))
        said += QString::fromUtf8(tool.readAllStandardOutput());
    ASSERT_TRUE(said.contains("holding at locked")) << said.toStdString();

    const Result refused = Run(Args());
    EXPECT_EQ(refused.status, 3) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains("tessaro-mkdb is making the databases of this data root"))
        << refused.err.toStdString();
    EXPECT_FALSE(refused.err.contains("already been opened")) << refused.err.toStdString();

    tool.closeWriteChannel();
    ASSERT_TRUE(tool.waitForFinished(30000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(root_ + "/config/DB.db"));
}

// config/DB.db is checked before anything is written into it, as the
// panel checks its own: an empty file, another program's database, a file
// that is no database and a damaged one are refused (status 8) and left byte
// for byte as they are, with a message that names the file from the data
// root and says what is wrong; nothing but the instance lock is written. A
// file whose last write was cut off is checked as it is once its journal is
// rolled back. A data root that cannot be written is refused as such (status
// 9), also when a journal there waits to be rolled back, and nothing at all
// is written.
TEST_F(Program, TheDatabaseIsCheckedBeforeAnythingIsWrittenIntoIt) {
    if (!support::ReadOnlyRoot::Possible()) GTEST_SKIP() << "the superuser here cannot give up writing";
    const QString file = "config/DB.db", path = root_ + "/config/DB.db";
    const auto sound = [] {};
    const auto empty = [path] {
        QFile::remove(path);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    const auto foreign = [path] {
        QFile::remove(path);
        support::WriteForeignDatabase(path);
    };
    const auto garbage = [path] {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(8192, 'x'));
    };
    const auto damaged = [path] { support::DamageDatabase(path); };
    const auto missing = [path] { QFile::remove(path); };
    const QString noTables =
        "The database file config/DB.db holds none of the video client's tables (it is "
        "empty or another program's database) and was left as it is.(TfrmMain.OpenCnn)\n";
    const QString rootNotWritable =
        "The data root " + root_ + " is not writable: cannot create vidalko.lock (Permission denied).\n";
    struct Case {
        const char* name;
        std::function<void()> make;
        bool cut;      // a write into it was cut off, its journal beside it
        bool readOnly; // the data root cannot be written
        int status;
        QString message;
    };
    const Case cases[] = {
        {"empty", empty, false, false, 8, noTables},
        {"another program's", foreign, false, false, 8, noTables},
        {"another program's, its write cut off", foreign, true, false, 8, noTables},
        {"no database", garbage, false, false, 8,
         "The database file config/DB.db is not a database file and was left as it is (file is not a "
         "database).(TfrmMain.OpenCnn)\n"},
        {"damaged", damaged, false, false, 8,
         "The database file config/DB.db is damaged and was left as it is ("},
        {"missing", missing, false, false, 8,
         "The database file config/DB.db does not exist.(TfrmMain.OpenCnn)\n"},
        {"read-only data root", sound, false, true, 9, rootNotWritable},
        {"read-only data root, a write cut off", sound, true, true, 9, rootNotWritable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir(root_).removeRecursively() && QDir().mkpath(root_));
        CreateDatabase();
        c.make();
        if (HasFatalFailure()) return;
        QMap<QString, QByteArray> expected;
        if (c.cut) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray committed = f.readAll();
            // A write that spills pages into the file before it commits.
            support::CutOffWrite(
                path, {"create table CutRows(ID integer primary key, Text text)",
                       "with recursive n(i) as (select 1 union all select i + 1 from n "
                       "where i < 200) insert into CutRows(Text) select hex(zeroblob(500)) from n"});
            if (HasFatalFailure()) return;
            expected = support::FilesUnder(root_);
            if (!c.readOnly) { // rolled back to what was committed
                expected[file] = committed;
                expected.remove(file + "-journal");
            }
        } else {
            expected = support::FilesUnder(root_);
        }
        Result r;
        {
            std::optional<support::ReadOnlyRoot> readOnly;
            if (c.readOnly) readOnly.emplace(root_);
            r = Run(Args("127.0.0.20", {"--quit-after-startup"}), Offscreen(), c.readOnly);
        }
        EXPECT_EQ(r.status, c.status) << r.err.toStdString();
        EXPECT_EQ(r.err.count(c.message), 1) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(root_ + "/config")) << "the file is named from the data root\n"
                                                        << r.err.toStdString();
        EXPECT_EQ(r.out, "");
        QMap<QString, QByteArray> after = support::FilesUnder(root_);
        if (!c.readOnly) {
            EXPECT_EQ(after.take("vidalko.lock"), QByteArray()) << "the instance lock, empty";
        }
        EXPECT_EQ(support::ChangedFiles(expected, after), QStringList{});
    }
}

// A database whose last write was cut off is taken once its journal is
// rolled back (its check waits for that): the client comes up with the rows
// committed before the cut and nothing of the cut write.
TEST_F(Program, AfterAWriteWasCutOffTheClientComesUpWithTheCommittedRows) {
    CreateDatabase();
    const QString path = root_ + "/config/DB.db";
    QStringList rows;
    for (int i = 1; i <= 100; ++i)
        rows << QStringLiteral("insert into CMD_of_control(PlayTypeID, OrderID, DeviceID) values(1, %1, 60)")
                    .arg(i);
    support::WriteDatabase(path, rows);
    // The rows are small: the cut write adds a table of larger ones, so that
    // its pages reach the file before it commits.
    support::CutOffWrite(path,
                         {"update CMD_of_control set DeviceID = 7",
                          "create table CutRows(ID integer primary key, Text text)",
                          "with recursive n(i) as (select 1 union all select i + 1 from n where i < 200) "
                          "insert into CutRows(Text) select hex(zeroblob(500)) from n"});
    ASSERT_FALSE(HasFatalFailure());
    const Result r = Run(Args("127.0.0.20", {"--quit-after-startup"}));
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo(path + "-journal").size() > 0) << "the journal was rolled back";
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "committed");
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("select count(*), sum(DeviceID = 7) from CMD_of_control") && q.next());
        EXPECT_EQ(q.value(0).toInt(), 100);
        EXPECT_EQ(q.value(1).toInt(), 0);
        EXPECT_FALSE(db.tables().contains("CutRows"));
    }
    QSqlDatabase::removeDatabase("committed");
}

TEST_F(Program, ASecondCopyBringsTheFirstToTheFrontAndEndsAndTermSavesTheVolume) {
    CreateDatabase();
    QProcess first;
    QString log;
    ASSERT_TRUE(StartCopy(first, log)) << log.toStdString();
    const Result second = Run(Args("127.0.0.20", {"--quit-after-startup"}));
    EXPECT_EQ(second.status, 3);
    EXPECT_TRUE(second.err.contains("has already been opened!")) << second.err.toStdString();
    EXPECT_FALSE(second.err.contains("start-up complete")) << second.err.toStdString();
    // The second copy ends once the first has brought its window to the front.
    EXPECT_FALSE(second.err.contains("did not bring its window")) << second.err.toStdString();
    EXPECT_TRUE(WaitForLog(first, log, "this window comes to the front")) << log.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);
    // A copy for another data root is a copy of its own.
    QTemporaryDir other;
    ASSERT_TRUE(data::CreateDatabaseFile(other.path() + "/config/DB.db", data::SchemaKind::VideoClient));
    QStringList args = Args("127.0.0.20", {"--quit-after-startup"});
    args[1] = other.path();
    args[5] = QString::number(busdev::FreeUdpPort());
    const Result elsewhere = Run(args);
    EXPECT_EQ(elsewhere.status, 0) << elsewhere.err.toStdString();
    log += QString::fromUtf8(first.readAllStandardError());
    EXPECT_EQ(log.count("comes to the front"), 1) << log.toStdString();

    first.terminate();
    ASSERT_TRUE(first.waitForFinished(10000));
    EXPECT_EQ(first.exitCode(), 0);
    const ui::IniFile ini(root_ + "/config/System.ini");
    EXPECT_EQ(ini.ReadString("IP", "MUTE"), "0");
    EXPECT_EQ(ini.ReadString("IP", "VOL"), "20");
}

} // namespace
