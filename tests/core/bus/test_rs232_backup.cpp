// The RS232 gateway's backup file: backup of a simulated gateway (file layout,
// requests, progress), restore into a blank one, defaults for missing keys,
// the file's number and content rules, and runs that are stopped.
#include "rs232_fixture.h"
#include "tests/support/build_paths.h"
#include "tests/support/when_true.h"

#include "core/bus/rs232_backup.h"
#include "core/bus/rs232_gateway.h"
#include "tests/support/full_disk.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <utility>

using namespace rs232test;

namespace {

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// The entries of a folder (hidden ones too), sorted.
QStringList Files(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The section headers of a file, in order.
QList<QByteArray> Headers(const QByteArray& text) {
    QList<QByteArray> out;
    for (const QByteArray& line : text.split('\n'))
        if (line.startsWith('[')) out.push_back(line.trimmed());
    return out;
}

struct Progress {
    std::vector<std::pair<int, int>> steps;
    bus::GatewayProgress Callback() {
        return [this](int done, int total) { steps.emplace_back(done, total); };
    }
    bool Rising() const {
        for (size_t i = 1; i < steps.size(); ++i)
            if (steps[i].first < steps[i - 1].first) return false;
        return true;
    }
};

class Rs232Backup : public GatewayBus {
  protected:
    void SetUp() override {
        GatewayBus::SetUp();
        Edit(gateway, [](busdev::Rs232Config& c) {
            c.mode = 3;
            c.bandRate = 5;
            c.stopBit = 2;
            c.Switch(1) = {Remark("Hall"), 1, 2, 3, {}};
            // Switch 5: targets 1 and 2, then an empty one, then one more.
            c.Switch(5).remark = Remark("Zone 1 on");
            c.Switch(5).type = 1;
            c.Switch(5).targets[0] = Target(1, "*Z1ON\r");
            c.Switch(5).targets[1] = Target(8, "AB", 200);
            c.Switch(5).targets[3] = Target(2, "late");
            c.Switch(99).remark = Remark("01234567890123456789");
            c.Switch(99).targets[19] = Target(1, "last");
        });
    }
};

const char* const kHead = "[Mode]\r\nMode=3\r\n\r\n\r\n"
                          "[SerialPort]\r\nBandRate=5\r\nStopBit=2\r\n\r\n\r\n"
                          "[1-Remark]\r\nRemark=Hall\r\n\r\n\r\n"
                          "[1-Config]\r\nType=1\r\nPara1=2\r\nPara2=3\r\n\r\n\r\n"
                          "[2-Remark]\r\nRemark=\r\n\r\n\r\n"
                          "[2-Config]\r\nType=0\r\nPara1=0\r\nPara2=0\r\n\r\n\r\n";

const char* const kSwitch5 =
    "[5-Remark]\r\nRemark=Zone 1 on\r\n\r\n\r\n"
    "[5-Config]\r\nType=1\r\nPara1=0\r\nPara2=0\r\n\r\n\r\n"
    "[5-1-Target]\r\nTimeID=1\r\nCharType=1\r\n"
    "Content=42,90,49,79,78,13,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\nRealLEN=6\r\n\r\n\r\n"
    "[5-2-Target]\r\nTimeID=8\r\nCharType=200\r\n"
    "Content=65,66,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\nRealLEN=2\r\n\r\n\r\n";

const char* const kLate =
    "[5-4-Target]\r\nTimeID=2\r\nCharType=1\r\n"
    "Content=108,97,116,101,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\nRealLEN=4\r\n\r\n\r\n";

TEST_F(Rs232Backup, FastAndFullWriteTheLayoutAndCountEveryStep) {
    struct Case {
        bool fast;
        size_t targetReads;
        bool hasLate, hasLast;
    };
    // Fast: one read for each switch without targets, three for switch 5,
    // all twenty for switch 99 (its first target is empty: one read).
    const Case cases[] = {{true, 99 + 2, false, false}, {false, 99 * 20, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fast ? "fast" : "full");
        sim->ClearJournal();
        Progress progress;
        QString error;
        const QString path = Path(c.fast ? "fast.ini" : "full.ini");
        ASSERT_TRUE(bus::BackupRS232ToIni(S, G, path, c.fast, progress.Callback(), {}, &error))
            << error.toStdString();
        const QByteArray text = ReadAll(path);
        EXPECT_TRUE(text.startsWith(kHead));
        EXPECT_TRUE(text.contains(QByteArray("Para2=0\r\n\r\n\r\n") + kSwitch5 + (c.hasLate ? kLate : "") +
                                  "[6-Remark]"));
        EXPECT_TRUE(text.contains("[99-Remark]\r\nRemark=01234567890123456789\r\n\r\n\r\n"));
        EXPECT_EQ(text.contains("[99-20-Target]"), c.hasLast);
        EXPECT_TRUE(text.endsWith(c.hasLast ? "RealLEN=4\r\n\r\n\r\n"
                                            : "[99-Config]\r\nType=0\r\nPara1=0\r\nPara2=0\r\n\r\n\r\n"));
        // Every line ends in CR LF.
        EXPECT_EQ(text.count('\n'), text.count("\r\n"));
        EXPECT_EQ(Headers(text).size(), 2u + 99 * 2 + 2 + (c.hasLate ? 1 : 0) + (c.hasLast ? 1 : 0));

        EXPECT_EQ(Count(0xE42C), 1u);
        EXPECT_EQ(Count(0xE41C), 1u);
        EXPECT_EQ(Count(0xE428), 99u);
        EXPECT_EQ(Count(0xE420), 99u);
        EXPECT_EQ(Count(0xE424), c.targetReads);
        EXPECT_EQ(sim->Journal().size(), 2 + 99 * 2 + c.targetReads); // nothing written to the gateway

        ASSERT_FALSE(progress.steps.empty());
        EXPECT_EQ(progress.steps.front(), std::make_pair(0, 2180));
        EXPECT_EQ(progress.steps.back(), std::make_pair(2180, 2180));
        EXPECT_TRUE(progress.Rising());
    }
}

TEST_F(Rs232Backup, FastModeCountsTheSkippedTargetsOfASwitch) {
    Progress progress;
    ASSERT_TRUE(bus::BackupRS232ToIni(S, G, Path("b.ini"), true, progress.Callback()));
    // Mode, port, then switch 1: remark 3, config 4, its first target is
    // empty and stands for all twenty: 24.
    ASSERT_GE(progress.steps.size(), 5u);
    EXPECT_EQ(progress.steps[1].first, 1);
    EXPECT_EQ(progress.steps[2].first, 2);
    EXPECT_EQ(progress.steps[3].first, 3);
    EXPECT_EQ(progress.steps[4].first, 4);
    EXPECT_EQ(progress.steps[5].first, 24);
    // Switch 5 (steps 90 .. 111): remark, config, targets 1 and 2, then the
    // empty third stands for the last eighteen.
    std::vector<int> seen;
    for (const auto& [done, total] : progress.steps)
        if (done > 90 && done <= 112) seen.push_back(done);
    EXPECT_EQ(seen, (std::vector<int>{91, 92, 93, 94, 112}));
}

TEST_F(Rs232Backup, ARemarkStaysOneLineOfTheFile) {
    Edit(gateway, [](busdev::Rs232Config& c) {
        const std::array<uint8_t, 20> evil{'A', 'B', '\r', '\n', '[',  'M', 'o', 'd',
                                           'e', ']', '\t', 0x7F, 0xE9, 0,   'z', 'z'};
        c.Switch(1).remark = evil;
    });
    ASSERT_TRUE(bus::BackupRS232ToIni(S, G, Path("r.ini"), true, {}));
    const QByteArray text = ReadAll(Path("r.ini"));
    EXPECT_TRUE(text.contains("[1-Remark]\r\nRemark=AB??[Mode]??\xE9\r\n\r\n\r\n"));
    EXPECT_EQ(Headers(text).count("[Mode]"), 1);

    // Restored, the gateway gets the cleaned text and the mode of the file.
    ASSERT_TRUE(RestoreRS232FromIni(S, Blank, Path("r.ini"), false, false, 2180, {}));
    const auto restored = Config(blank);
    EXPECT_EQ(restored.mode, 3);
    const std::array<uint8_t, 20> clean{'A', 'B', '?', '?', '[', 'M', 'o', 'd', 'e', ']', '?', '?', 0xE9};
    EXPECT_EQ(restored.switches[0].remark, clean);
}

// Runs that end early: the old backup stays as it was, what was read is
// kept under a name of its own (and a restore of it writes the switches it
// holds), and nothing else is left in the folder.
TEST_F(Rs232Backup, AFailedOrStoppedBackupLeavesTheOldFileWholeAndKeepsWhatItRead) {
    struct Case {
        const char* name;
        std::function<void()> arrange; // before the run
        bool stopAtSwitch6;
        int lastStep;   // the progress when the run ended
        bool keepsPart; // something was read before the end
    };
    auto refuseSwitch6 = [this] {
        sim->onReceive = [this](const busdev::Received& r) {
            if (r.op == 0xE428 && r.payload.at(0) == 6) gateway->behaviour = busdev::Behaviour::Fail;
        };
    };
    auto silent = [this] {
        bus::RS232Timing() = {30, 3};
        gateway->behaviour = busdev::Behaviour::Silent;
    };
    const Case cases[] = {
        {"refused at switch 6", refuseSwitch6, false, 2 + 5 * 22, true},
        {"stopped at switch 6", [] {}, true, 2 + 5 * 22, true},
        {"no answer at all", silent, false, 0, false},
    };
    const QByteArray old = "[Mode]\r\nMode=1\r\n\r\n\r\n[1-Remark]\r\nRemark=old\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Path("run")).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Path("run")));
        WriteAll(Path("run/gw.ini"), old);
        gateway->behaviour = busdev::Behaviour::Normal;
        sim->onReceive = nullptr;
        bus::RS232Timing() = {2000, 3};
        c.arrange();
        sim->ClearJournal();
        Progress progress;
        QString error, partial = "unset";
        auto stop = [&] { return c.stopAtSwitch6 && Count(0xE428) == 5 && Count(0xE424) == 5 * 20; };
        EXPECT_FALSE(bus::BackupRS232ToIni(S, G, Path("run/gw.ini"), false, progress.Callback(), stop, &error,
                                           &partial));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(progress.steps.back().first, c.lastStep);
        EXPECT_EQ(ReadAll(Path("run/gw.ini")), old);
        if (!c.keepsPart) {
            EXPECT_EQ(partial, QString());
            EXPECT_EQ(Files(Path("run")), QStringList{"gw.ini"});
            continue;
        }
        EXPECT_EQ(partial, Path("run/gw.partial.ini"));
        EXPECT_TRUE(error.contains(partial)) << error.toStdString();
        EXPECT_EQ(Files(Path("run")), (QStringList{"gw.ini", "gw.partial.ini"}));
        const QByteArray text = ReadAll(partial);
        EXPECT_TRUE(text.startsWith(kHead));
        EXPECT_TRUE(text.contains(kSwitch5));
        EXPECT_FALSE(text.contains("[6-Remark]"));

        sim->onReceive = nullptr;
        gateway->behaviour = busdev::Behaviour::Normal;
        Edit(blank, [](busdev::Rs232Config& b) { b.switches = {}; });
        sim->ClearJournal();
        Progress restore;
        ASSERT_TRUE(RestoreRS232FromIni(S, Blank, partial, false, false, 2180, restore.Callback()));
        EXPECT_EQ(Count(0xE42A, Blank), 5u);
        EXPECT_EQ(Count(0xE426, Blank), 5u * 20);
        EXPECT_EQ(restore.steps.back(), std::make_pair(2 + 5 * 22, 2180));
        EXPECT_EQ(Config(blank).switches[4], Config(gateway).switches[4]);
    }
}

TEST_F(Rs232Backup, ABackupThatCannotWriteItsFileSendsNothing) {
    ASSERT_TRUE(QDir().mkpath(Path("folder.ini")));
    for (const QString& path : {Path("missing/gw.ini"), Path("folder.ini")}) {
        SCOPED_TRACE(path.toStdString());
        QString error;
        EXPECT_FALSE(bus::BackupRS232ToIni(S, G, path, true, {}, {}, &error));
        EXPECT_TRUE(error.contains("cannot write")) << error.toStdString();
    }
    EXPECT_FALSE(QDir(Path("missing")).exists());
    EXPECT_TRUE(sim->Journal().empty());
}

// On a full disk the run fails after reading the gateway and says why; the
// old backup keeps every byte, nothing is left beside it (the part read
// cannot be kept either), and the page gets false, so it says the backup
// failed. Once there is room, the same backup goes through.
TEST_F(Rs232Backup, OnAFullDiskTheBackupFailsAndTheOldFileStaysByteForByte) {
    ASSERT_TRUE(bus::BackupRS232ToIni(S, G, Path("gw.ini"), false, {}));
    const QByteArray old = ReadAll(Path("gw.ini"));
    ASSERT_FALSE(old.isEmpty());
    Edit(gateway, [](busdev::Rs232Config& c) { c.Switch(2).remark = Remark("changed"); });
    QString error, partial = "unset";
    {
        const support::FullDisk full;
        EXPECT_FALSE(bus::BackupRS232ToIni(S, G, Path("gw.ini"), true, {}, {}, &error, &partial));
    }
    EXPECT_TRUE(error.startsWith("cannot write " + Path("gw.ini") + ": ")) << error.toStdString();
    EXPECT_TRUE(error.contains("could not be kept")) << error.toStdString();
    EXPECT_EQ(partial, QString());
    EXPECT_EQ(ReadAll(Path("gw.ini")), old);
    EXPECT_EQ(Files(Path("")), QStringList{"gw.ini"});

    ASSERT_TRUE(bus::BackupRS232ToIni(S, G, Path("gw.ini"), true, {}, {}, &error)) << error.toStdString();
    EXPECT_TRUE(ReadAll(Path("gw.ini")).contains("Remark=changed"));
}

// The panel's and the media library's databases, open as the program has
// them, are never taken as a backup file, under any spelling: the run fails
// before the first request, the database keeps every byte, and no part file
// is made beside it.
TEST_F(Rs232Backup, ABackupNeverReplacesADatabaseTheProgramHasOpen) {
    ASSERT_TRUE(QDir().mkpath(Path("Database/Video")));
    std::vector<QSqlDatabase> open;
    for (const char* file : {"Database/DB.db", "Database/Video/Video.db"}) {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", QString::fromLatin1(file));
        db.setDatabaseName(Path(file));
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(QSqlQuery(db).exec("create table t(x)"));
        open.push_back(db);
    }
    const QByteArray panel = ReadAll(Path("Database/DB.db")),
                     media = ReadAll(Path("Database/Video/Video.db"));
    for (const char* path : {"Database/DB.db", "Database/Video/Video.db", "Database/Video/../DB.db"}) {
        SCOPED_TRACE(path);
        QString error;
        EXPECT_FALSE(bus::BackupRS232ToIni(S, G, Path(path), true, {}, {}, &error));
        EXPECT_TRUE(error.endsWith("it is a database the program has open")) << error.toStdString();
    }
    EXPECT_TRUE(sim->Journal().empty());
    EXPECT_EQ(ReadAll(Path("Database/DB.db")), panel);
    EXPECT_EQ(ReadAll(Path("Database/Video/Video.db")), media);
    EXPECT_EQ(Files(Path("Database")), (QStringList{"DB.db", "Video"}));
    for (QSqlDatabase& db : open)
        db.close();
    open.clear();
    for (const char* file : {"Database/DB.db", "Database/Video/Video.db"})
        QSqlDatabase::removeDatabase(QString::fromLatin1(file));
}

// One gateway run at a time: a backup or restore started from within another
// run's waits would share its reply state, so it is refused and sends
// nothing, and the first run goes on undisturbed.
TEST_F(Rs232Backup, ASecondRunInsideARunIsRefused) {
    ASSERT_TRUE(bus::BackupRS232ToIni(S, G, Path("full.ini"), false, {}));
    for (bool outerIsBackup : {true, false}) {
        SCOPED_TRACE(outerIsBackup ? "inside a backup" : "inside a restore");
        sim->ClearJournal();
        QStringList errors;
        auto progress = [&](int done, int) {
            if (done != 10) return;
            QString error;
            EXPECT_FALSE(RestoreRS232FromIni(S, Blank, Path("full.ini"), false, false, 2180, {}, &error));
            errors << error;
            EXPECT_FALSE(bus::BackupRS232ToIni(S, Blank, Path("inner.ini"), true, {}, {}, &error));
            errors << error;
        };
        const bool ok = outerIsBackup
                            ? bus::BackupRS232ToIni(S, G, Path("outer.ini"), false, progress)
                            : RestoreRS232FromIni(S, G, Path("full.ini"), false, false, 2180, progress);
        EXPECT_TRUE(ok);
        EXPECT_EQ(errors, QStringList(2, "another gateway run is on"));
        ASSERT_FALSE(sim->Journal().empty());
        for (const auto& r : sim->Journal())
            EXPECT_EQ(r.targetDevice, G);
        EXPECT_FALSE(QFile::exists(Path("inner.ini")));
    }
    EXPECT_EQ(ReadAll(Path("outer.ini")), ReadAll(Path("full.ini")));
    // Afterwards a run starts again.
    EXPECT_TRUE(bus::BackupRS232ToIni(S, Blank, Path("after.ini"), true, {}));
}

// A run killed half-way (kill -9, in a process of its own) leaves the old
// backup byte for byte and nothing beside it.
TEST(Rs232BackupKilled, LeavesTheOldFileWholeAndNothingBeside) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("gw.ini");
    const QByteArray old = "[Mode]\r\nMode=1\r\n\r\n\r\n[1-Remark]\r\nRemark=old\r\n";
    WriteAll(path, old);
    QProcess child;
    child.start(support::BuildPath(RS232_BACKUP_CHILD), {path});
    ASSERT_TRUE(child.waitForStarted());
    QByteArray said;
    while (!said.contains("midway") && child.waitForReadyRead(60000))
        said += child.readAllStandardOutput();
    ASSERT_TRUE(said.contains("midway")) << child.readAllStandardError().toStdString();
    child.kill();
    ASSERT_TRUE(child.waitForFinished());
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_EQ(Files(folder.path()), QStringList{"gw.ini"});
}

// ---- Restore ------------------------------------------------------------------------

TEST_F(Rs232Backup, RestoreIntoABlankGatewayReproducesIt) {
    Edit(blank, [](busdev::Rs232Config& c) {
        c.mode = 0;
        c.bandRate = 0;
        c.stopBit = 0;
    });
    for (bool fast : {true, false}) {
        SCOPED_TRACE(fast ? "fast" : "full");
        Edit(blank, [](busdev::Rs232Config& c) { c.switches = {}; });
        ASSERT_TRUE(bus::BackupRS232ToIni(S, G, Path("a.ini"), fast, {}));
        sim->ClearJournal();
        Progress progress;
        QString error;
        ASSERT_TRUE(
            RestoreRS232FromIni(S, Blank, Path("a.ini"), false, false, 2180, progress.Callback(), &error))
            << error.toStdString();
        // A fast backup holds no target after a switch's first empty one.
        auto expected = Config(gateway);
        if (fast) {
            expected.Switch(5).targets[3] = {};
            expected.Switch(99).targets[19] = {};
        }
        EXPECT_EQ(Config(blank), expected);
        // Every target of every switch is written, the empty ones as empty.
        EXPECT_EQ(Count(0xE42E, Blank), 1u);
        EXPECT_EQ(Count(0xE41E, Blank), 1u);
        EXPECT_EQ(Count(0xE42A, Blank), 99u);
        EXPECT_EQ(Count(0xE422, Blank), 99u);
        EXPECT_EQ(Count(0xE426, Blank), 99u * 20);
        EXPECT_EQ(progress.steps.back(), std::make_pair(2180, 2180));
        EXPECT_TRUE(progress.Rising());
    }
}

TEST_F(Rs232Backup, MissingKeysTakeTheDefaults) {
    WriteAll(Path("one.ini"), "[1-Remark]\r\n");
    Edit(blank, [](busdev::Rs232Config& c) {
        c.mode = 0;
        c.bandRate = 0;
        c.stopBit = 0;
        c.Switch(1) = {Remark("old"), 9, 9, 9, {}};
        c.Switch(1).targets[6] = Target(4, "old");
        c.Switch(2).remark = Remark("kept");
    });
    Progress progress;
    ASSERT_TRUE(RestoreRS232FromIni(S, Blank, Path("one.ini"), false, false, 2180, progress.Callback()));
    const auto c = Config(blank);
    EXPECT_EQ(c.mode, 2);
    EXPECT_EQ(c.bandRate, 7);
    EXPECT_EQ(c.stopBit, 1);
    EXPECT_EQ(c.switches[0], busdev::Rs232Switch{});
    EXPECT_EQ(c.switches[1].remark, Remark("kept")); // the file ended at switch 2

    const auto journal = sim->Journal();
    ASSERT_EQ(journal.size(), 4u + 20);
    EXPECT_EQ(journal[0].payload, (std::vector<uint8_t>{2}));
    EXPECT_EQ(journal[1].payload, (std::vector<uint8_t>{7, 1}));
    std::vector<uint8_t> remark(21, 0);
    remark[0] = 1;
    EXPECT_EQ(journal[2].payload, remark);
    EXPECT_EQ(journal[3].payload, (std::vector<uint8_t>{1, 0, 0, 0}));
    for (int t = 1; t <= 20; ++t) {
        std::vector<uint8_t> empty(29, 0);
        empty[0] = 1;
        empty[1] = uint8_t(t);
        EXPECT_EQ(journal[3 + size_t(t)].payload, empty);
    }
    EXPECT_EQ(progress.steps.back(), std::make_pair(24, 2180));
}

TEST_F(Rs232Backup, TargetValuesFromTheFile) {
    WriteAll(Path("t.ini"),
             "[Mode]\nMode= 259 \n[SerialPort]\nBandRate=-1\n"
             "[1-Remark]\nRemark= spaced \n"
             "[1-1-Target]\nTimeID=3\nCharType=4\nContent=300,abc,65\nRealLEN=3\n"
             "[1-2-Target]\nTimeID=256\nCharType=x\nContent=1,2,3\nRealLEN=9\n"
             "[1-3-Target]\nTimeID=1\n"
             "[1-4-TARGET]\ntimeid=2\nContent= 1 , 2 ,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,"
             "22,23,24,25,26\n"
             "[1-4-Target]\nTimeID=5\n");
    ASSERT_TRUE(RestoreRS232FromIni(S, Blank, Path("t.ini"), false, false, 2180, {}));
    const auto c = Config(blank);
    EXPECT_EQ(c.mode, 3);       // the low byte of 259
    EXPECT_EQ(c.bandRate, 255); // the low byte of -1
    EXPECT_EQ(c.stopBit, 1);
    EXPECT_EQ(c.switches[0].remark, Remark(" spaced "));

    busdev::Rs232Target t1{3, 4, {}, 3};
    t1.content.fill(32);
    t1.content[2] = 65;
    EXPECT_EQ(c.switches[0].targets[0], t1);
    // TimeID 256 is 0: an empty target, its other keys not read.
    EXPECT_EQ(c.switches[0].targets[1], busdev::Rs232Target{});
    busdev::Rs232Target t3{1, 0, {}, 0};
    t3.content.fill(32);
    EXPECT_EQ(c.switches[0].targets[2], t3);
    // Names match without letter case, the first section counts, fields
    // beyond the 24th are ignored.
    busdev::Rs232Target t4{2, 0, {}, 0};
    for (uint8_t i = 0; i < 24; ++i)
        t4.content[i] = uint8_t(i + 1);
    EXPECT_EQ(c.switches[0].targets[3], t4);
}

TEST(Rs232File, NumbersAndContent) {
    const std::pair<const char*, std::optional<uint8_t>> numbers[] = {
        {"0", 0},
        {"255", 255},
        {"256", 0},
        {"300", 44},
        {" 7 ", 7},
        {"-1", 255},
        {"x", std::nullopt},
        {"", std::nullopt},
        {"1.5", std::nullopt},
        {"0x10", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const auto& [text, value] : numbers)
        EXPECT_EQ(bus::GatewayNumber(text), value) << text;

    std::array<uint8_t, 24> blanks;
    blanks.fill(32);
    auto with = [&](std::initializer_list<std::pair<size_t, uint8_t>> set) {
        auto c = blanks;
        for (auto [i, v] : set)
            c[i] = v;
        return c;
    };
    const std::pair<const char*, std::array<uint8_t, 24>> contents[] = {
        {"300,abc,65", with({{2, 65}})},
        {"", blanks},
        {"0,255,-1,256", with({{0, 0}, {1, 255}})},
        {",,7", with({{2, 7}})},
    };
    for (const auto& [text, value] : contents)
        EXPECT_EQ(bus::GatewayContent(text), value) << text;

    const uint8_t remark[] = {'a', '\n', 'b', 0, 'c'};
    EXPECT_EQ(bus::GatewayRemarkText(remark, 5), "a?b");
}

// The whole file is checked before the first write: a number that is not a
// whole number anywhere a restore reads one sends nothing at all.
TEST_F(Rs232Backup, AWrongNumberAnywhereSendsNothing) {
    ASSERT_TRUE(bus::BackupRS232ToIni(S, G, Path("full.ini"), false, {}));
    const QByteArray full = ReadAll(Path("full.ini"));
    const QByteArray lastEnd = "RealLEN=4\r\n\r\n\r\n"; // the end of [99-20-Target]
    ASSERT_TRUE(full.endsWith(lastEnd));
    struct Case {
        const char* name;
        QByteArray text;
        const char* where;
    };
    const Case cases[] = {
        {"the mode", "[Mode]\r\nMode=two\r\n" + full, "[Mode] Mode"},
        {"the stop bits", QByteArray(full).replace("StopBit=2", "StopBit="), "[SerialPort] StopBit"},
        {"a type of switch 1", "[1-Remark]\r\nRemark=a\r\n[1-Config]\r\nType=x\r\n", "[1-Config] Type"},
        {"a target of the last switch", full.chopped(lastEnd.size()) + "RealLEN=4.5\r\n",
         "[99-20-Target] RealLEN"},
        {"a time of switch 50", full + "[50-3-Target]\r\nTimeID=1e2\r\n", "[50-3-Target] TimeID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(Path("x.ini"), c.text);
        sim->ClearJournal();
        QString error;
        EXPECT_FALSE(RestoreRS232FromIni(S, Blank, Path("x.ini"), false, false, 2180, {}, &error));
        EXPECT_EQ(error.toStdString(), std::string(c.where) + " is not a whole number");
        EXPECT_TRUE(sim->Journal().empty());
    }
}

// An editor's byte-order mark before "[Mode]" hides nothing; sections and keys
// a restore never reads are not kept, however many the file holds.
TEST_F(Rs232Backup, AByteOrderMarkIsDroppedAndUnusableSectionsAreNotKept) {
    QByteArray text = "\xEF\xBB\xBF[Mode]\r\nMode=5\r\n[1-Remark]\r\nRemark=a\r\n";
    for (int i = 0; i < 20000; ++i)
        text += "[x" + QByteArray::number(i) + "]\r\nk=v\r\n";
    text += "[100-Remark]\r\n[0-Remark]\r\n[01-Config]\r\nType=x\r\n[1-21-Target]\r\n[1-0-Target]\r\n"
            "[1-Config]\r\nType=3\r\nOther=x\r\n";
    const auto ini = bus::GatewayIni::FromBytes(text);
    EXPECT_EQ(ini.SectionCount(), 3);
    EXPECT_EQ(ini.Value("mode", "MODE"), QByteArray("5"));
    EXPECT_EQ(ini.Value("1-Config", "Other"), std::nullopt);
    for (const char* unusable : {"x7", "100-Remark", "0-Remark", "01-Config", "1-21-Target", "1-0-Target"})
        EXPECT_FALSE(ini.SectionExists(unusable)) << unusable;

    // A mark alone before the first section, as a restore sees it.
    WriteAll(Path("bom.ini"), "\xEF\xBB\xBF[Mode]\r\nMode=5\r\n[1-Remark]\r\n");
    ASSERT_TRUE(RestoreRS232FromIni(S, Blank, Path("bom.ini"), false, false, 2180, {}));
    EXPECT_EQ(Config(blank).mode, 5);
}

TEST_F(Rs232Backup, NuvoDefaultsInFastModeSkipTargetsWithoutASection) {
    WriteAll(Path("n.ini"), "[1-Remark]\r\nRemark=a\r\n[1-2-Target]\r\nTimeID=1\r\nContent=65\r\n"
                            "[2-Remark]\r\nRemark=b\r\n");
    struct Case {
        bool nuvo, skip;
        size_t writes;
    };
    for (const Case& c : {Case{true, true, 1}, Case{true, false, 40}, Case{false, true, 40}}) {
        SCOPED_TRACE(testing::Message() << c.nuvo << c.skip);
        sim->ClearJournal();
        Progress progress;
        ASSERT_TRUE(RestoreRS232FromIni(S, Blank, Path("n.ini"), c.nuvo, c.skip, 2190, progress.Callback()));
        EXPECT_EQ(Count(0xE426, Blank), c.writes);
        EXPECT_EQ(progress.steps.back(), std::make_pair(2 + 2 * 22, 2190)); // skipped targets count too
    }
}

TEST_F(Rs232Backup, RefusedInputsSendNothing) {
    WriteAll(Path("ok.ini"), "[1-Remark]\r\n");
    struct Case {
        const char* name;
        int subnet, device;
        QString path;
    };
    const Case cases[] = {
        {"device 255", S, 255, Path("ok.ini")},
        {"device above 255", S, 256 + G, Path("ok.ini")},
        {"subnet 255", 255, G, Path("ok.ini")},
        {"missing file", S, Blank, Path("missing.ini")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(RestoreRS232FromIni(c.subnet, c.device, c.path, false, false, 2180, {}, &error));
        EXPECT_FALSE(error.isEmpty());
        if (!bus::IsGatewayAddress(c.subnet, c.device)) {
            EXPECT_FALSE(bus::BackupRS232ToIni(c.subnet, c.device, Path("out.ini"), true, {}));
        }
    }
    EXPECT_TRUE(sim->Journal().empty());
}

// ---- Stopping -------------------------------------------------------------------------

TEST_F(Rs232Backup, AStoppedRunEndsWithFailure) {
    ASSERT_TRUE(bus::BackupRS232ToIni(S, G, Path("full.ini"), false, {}));
    struct Case {
        const char* name;
        bool backup;
        bool byClosing; // the program closes, or the stop check says so
    };
    for (const Case& c : {Case{"backup, stop", true, false}, Case{"backup, closing", true, true},
                          Case{"restore, stop", false, false}, Case{"restore, closing", false, true}}) {
        SCOPED_TRACE(c.name);
        BusCloseFlags.AppClosing = false;
        sim->ClearJournal();
        bool stop = false;
        int last = 0;
        auto progress = [&](int done, int) {
            last = done;
            if (done >= 30) (c.byClosing ? BusCloseFlags.AppClosing : stop) = true;
        };
        auto stopCheck = [&] { return stop; };
        QString error;
        const bool ok =
            c.backup ? bus::BackupRS232ToIni(S, G, Path("stopped.ini"), false, progress, stopCheck, &error)
                     : RestoreRS232FromIni(S, Blank, Path("full.ini"), false, false, 2180, progress, &error,
                                           stopCheck);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(error.startsWith("stopped")) << error.toStdString();
        EXPECT_EQ(last, 30);
        EXPECT_EQ(sim->Journal().size(), 30u);
    }
    BusCloseFlags.AppClosing = false;
}

TEST_F(Rs232Backup, ClosingDuringAWaitFailsTheRun) {
    bus::RS232Timing() = {60000, 3};
    gateway->behaviour = busdev::Behaviour::Silent;
    // The program closes once the gateway has the first request, while the
    // run waits for its answer.
    const support::WhenTrue close([&] { return !sim->Journal().empty(); },
                                  [] { BusCloseFlags.AppClosing = true; });
    Progress progress;
    EXPECT_FALSE(bus::BackupRS232ToIni(S, G, Path("c.ini"), true, progress.Callback()));
    EXPECT_EQ(progress.steps.back().first, 0);
    EXPECT_EQ(sim->Journal().size(), 1u);
    BusCloseFlags.AppClosing = false;
}

} // namespace

// ---- The shipped six-zone file ----------------------------------------------------------

namespace {

const QString kSixZones =
    support::BuildPath(TESSARO_SOURCE_DIR "/assets/Default music settings/RS232/RS232(Zone 1-6).ini");

TEST_F(Rs232Backup, TheShippedSixZoneFileIsAFastBackupOfTheDemoGateway) {
    Edit(gateway, [](busdev::Rs232Config& c) { c = busdev::Rs232Config::DemoNuvo(); });
    ASSERT_TRUE(bus::BackupRS232ToIni(S, G, Path("demo.ini"), true, {}));
    const QByteArray shipped = ReadAll(kSixZones);
    ASSERT_FALSE(shipped.isEmpty());
    EXPECT_EQ(ReadAll(Path("demo.ini")), shipped);

    // Loaded as the NUVO defaults in fast mode: only the filled targets are
    // written, and the gateway holds the six zones' commands.
    Edit(blank, [](busdev::Rs232Config& c) { c.mode = 0; });
    Progress progress;
    ASSERT_TRUE(RestoreRS232FromIni(S, Blank, kSixZones, true, true, 2190, progress.Callback()));
    EXPECT_EQ(Config(blank), busdev::Rs232Config::DemoNuvo());
    EXPECT_EQ(Count(0xE426, Blank), 97u);
    EXPECT_EQ(progress.steps.back(), std::make_pair(2180, 2190));
}

} // namespace
