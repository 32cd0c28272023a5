// Start-up and shut-down of the home page: the start-up ini files, the
// settings start-up reads, the local address and subnet, the early exits and
// what shut-down leaves behind.
#include "tests/support/harness.h"
#include "tests/support/when_true.h"

#include "tests/support/full_disk.h"

#include "core/bus/bus_state.h"
#include "core/bus/requests.h"
#include "core/bus/socket.h"
#include "core/data/data_root.h"
#include "core/data/database.h"
#include "core/data/records.h"
#include "core/home/main_pexo.h"
#include "core/home/startup.h"
#include "core/home/startup_files.h"
#include "core/ui/language_files.h"
#include "core/ui/ui_state.h"
#include "tools/busdev/busdev.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <arpa/inet.h>
#include <functional>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The four files as an installation expects them, written out here on
// purpose rather than taken from the code.
const char kCursor[] = "[Cursor]\nShowCursor=1\n\n;Remark\n;1:  show cursor \n;0:  hide cursor \n\n"
                       ";if the Pexo software was installed in the touch screen,and you want to hide the "
                       "cursor,please set ShowCursor "
                       "to 0\n;for example:\n;ShowCursor=0\n\n"
                       ";if the Pexo software was installed in the PC,and you want to show the cursor,please "
                       "set ShowCursor to 1\n"
                       ";for example:\n;ShowCursor=1\n";
const char kIntercom[] =
    "[Info]\nCompatible=Only compatible with IP intercom of LUMORA\n\n[Enable]\nEnable=0\n\n"
    "[InsideIntercom]\nLocalDeviceNo=S00010101011\n\n[OutsideIntercom]\nIP=192.168.0.239\nDeviceNo="
    "M0001015\n\n";
const char kAudio[] = "[MusicSystem]\nMusicSystem=1\n\n";
const char kGeneration[] = ";If you are using G4 gateway such as Halvigate/Melvane2, you need to set "
                           "Generation=4,If you are using G3 "
                           "gateway, you need to set Generation=3.\n[Generation]\nGeneration=4\n\n";

// Counts the entries under /proc/self/task, one per thread of this process on Linux, so a count
// taken before start-up and one taken after shut-down show whether threads were left running.
int ThreadCount() {
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// True when a plain UDP socket (no SO_REUSEADDR) can bind the port: nobody
// holds it.
bool PortIsFree(uint16_t port) {
    // Binding without SO_REUSEADDR fails with EADDRINUSE while any other socket holds the port, so
    // a successful bind means the port is free; the probe socket is closed at once so the check
    // itself never holds it.
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    // INADDR_ANY makes the probe clash with a socket bound to the port on any local address, not
    // only on one interface.
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

} // namespace

// ---- The start-up ini files ------------------------------------------------

class HomeTest : public support::Harness {
  protected:
    // Runs the harness's own set-up before PrepareStartup, so every test in this fixture begins
    // from the same prepared data root.
    void SetUp() override {
        Harness::SetUp();
        PrepareStartup();
    }
};

// Only the database and language files exist, so start-up must write all four ini files itself;
// comparing whole files byte for byte, and pinning the newline counts of the expected texts,
// catches any change to a comment line as well as to a value.
TEST_F(HomeTest, MissingStartupIniFilesAreWrittenByteForByte) {
    CreateDatabaseFiles();
    CreateLanguageFiles();
    home::TfrmMain_Pexo page;
    ASSERT_EQ(page.FormCreate(), home::StartupOutcome::Started);
    EXPECT_EQ(ReadFile("Cursor/Cursor.ini"), QByteArray(kCursor));
    EXPECT_EQ(ReadFile("Database/IPIntercom.ini"), QByteArray(kIntercom));
    EXPECT_EQ(ReadFile("Database/Audio.ini"), QByteArray(kAudio));
    EXPECT_EQ(ReadFile("Database/Generation.ini"), QByteArray(kGeneration));
    EXPECT_EQ(QByteArray(kCursor).count('\n'), 14);
    EXPECT_EQ(QByteArray(kIntercom).count('\n'), 13);
    EXPECT_EQ(MusicState.MusicSystem, 1);
    EXPECT_EQ(MusicState.Generation, 4);
    // A ShowCursor of 1 gives a cursor value of 0; the next tests show that 0 gives -1, another
    // integer also gives 0, and a value that is not an integer leaves the old one.
    EXPECT_EQ(SkinState.CursorValue, 0);
    EXPECT_EQ(IntercomSettings.LocalDeviceNo, "S00010101011");
    EXPECT_EQ(IntercomSettings.OutsideIP, "192.168.0.239");
    EXPECT_EQ(IntercomSettings.IntercomEnabled, 0);
}

// On a full disk the missing start-up files cannot be written: none is left
// behind (empty or not), one error names each of them, their settings take
// their defaults (the second magic, the general music page, the cursor shown)
// and start-up goes on.
TEST_F(HomeTest, StartupFilesThatCannotBeWrittenAreReportedAndNeverLeftEmpty) {
    CreateDatabaseFiles();
    CreateLanguageFiles();
    home::TfrmMain_Pexo page;
    {
        // The full disk lasts only for the inner block, so the start-up writes fail but the checks
        // below can read the disk normally again.
        const support::FullDisk full;
        ASSERT_EQ(page.FormCreate(), home::StartupOutcome::Started);
    }
    const char* files[] = {"Cursor/Cursor.ini", "Database/IPIntercom.ini", "Database/Audio.ini",
                           "Database/Generation.ini"};
    for (const char* file : files)
        EXPECT_FALSE(QFile::exists(Path(file))) << file;
    const QStringList reports = notifier.texts.filter("start-up files");
    ASSERT_EQ(reports.size(), 1) << notifier.texts.join('|').toStdString();
    for (const char* file : files)
        EXPECT_TRUE(reports[0].contains(QStringLiteral("cannot write %1: ").arg(file)))
            << reports[0].toStdString();
    EXPECT_EQ(MusicState.MusicSystem, 1);
    EXPECT_EQ(MusicState.Generation, 4);
    EXPECT_EQ(SkinState.CursorValue, 0);
    EXPECT_EQ(IntercomSettings.IntercomEnabled, 0);
}

TEST_F(HomeTest, ExistingStartupIniFilesAreReadAndLeftAlone) {
    struct Case {
        const char* file;
        QByteArray content;
    };
    // The files differ in letter case ("cursor/CURSOR.ini", "audio.ini"), use CRLF line ends and
    // lower-case section and key names, so the settings can only come out right if the lookups and
    // the ini reading ignore case.
    const Case cases[] = {
        {"cursor/CURSOR.ini", "; mine\r\n[cursor]\r\nshowcursor=0\r\n"},
        {"Database/IPIntercom.ini", "[enable]\nEnable=1\n[InsideIntercom]\nLocalDeviceNo=S1\n"},
        {"Database/audio.ini", "[MusicSystem]\nMusicSystem=2\nZoneName_Default=Hall\n"},
        {"Database/Generation.ini", "[Generation]\nGeneration=3\n"},
    };
    for (const Case& c : cases) {
        QDir().mkpath(QFileInfo(Path(c.file)).absolutePath());
        QFile f(Path(c.file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
    }
    CreateDatabaseFiles();
    // Calls the three loaders directly rather than running FormCreate, so only the ini handling is
    // exercised here.
    home::LoadCursorSetting();
    home::LoadIntercomSettings();
    home::LoadMusicAndGenerationSettings();
    for (const Case& c : cases)
        EXPECT_EQ(ReadFile(c.file), c.content) << c.file;
    // The cursor file was found under its other spelling, so no second file in the expected case
    // may be created beside it.
    EXPECT_FALSE(QFile::exists(Path("Cursor/Cursor.ini"))); // found in its other letter case
    EXPECT_EQ(SkinState.CursorValue, -1);
    EXPECT_EQ(IntercomSettings.IntercomEnabled, 1);
    EXPECT_EQ(IntercomSettings.LocalDeviceNo, "S1");
    EXPECT_EQ(MusicState.MusicSystem, 2);
    EXPECT_EQ(MusicState.Generation, 3);
}

TEST_F(HomeTest, IniValuesAreReadEachWithItsOwnDefault) {
    struct Case {
        QByteArray cursor, audio, generation;
        int cursorValue, musicSystem, generationValue;
    };
    // Each case pairs a cursor, music and generation value with its fallback: ShowCursor 7 gives 0
    // and 0 gives -1; MusicSystem "x" gives 1; Generation "four" and a file with no Generation
    // section both give 4.
    const Case cases[] = {
        {"[Cursor]\nShowCursor=7\n", "[MusicSystem]\nMusicSystem=x\n", "[Generation]\nGeneration=3\n", 0, 1,
         3},
        {"[Cursor]\nShowCursor=0\n", "[MusicSystem]\nMusicSystem=2\n", "[Generation]\nGeneration=four\n", -1,
         2, 4},
        {"[Cursor]\nShowCursor=yes\n", "[MusicSystem]\nMusicSystem=3\n", "[Other]\n", 5, 3, 4},
    };
    for (const Case& c : cases) {
        for (auto [file, content] :
             {std::pair{"Cursor/Cursor.ini", c.cursor}, std::pair{"Database/Audio.ini", c.audio},
              std::pair{"Database/Generation.ini", c.generation}}) {
            QDir().mkpath(QFileInfo(Path(file)).absolutePath());
            QFile f(Path(file));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(content);
        }
        // A non-integer ShowCursor ("yes" in the third case) leaves the cursor value untouched, so
        // it is preset to 5 to make that visible; MusicState is reset for the same reason.
        SkinState.CursorValue = 5; // a value that is not an integer keeps this
        MusicState = TMusicState();
        home::LoadCursorSetting();
        home::LoadMusicAndGenerationSettings();
        EXPECT_EQ(SkinState.CursorValue, c.cursorValue) << c.cursor.constData();
        EXPECT_EQ(MusicState.MusicSystem, c.musicSystem) << c.audio.constData();
        EXPECT_EQ(MusicState.Generation, c.generationValue) << c.generation.constData();
    }
}

TEST(HomeStartupRules, DimmerStepFromAddLevel) {
    // The cases pin the rule: empty text gives 1, 1 to 99 are kept, 0, 100 and 256 give 10, 300
    // gives 44 (300 less 256), and text that is not a number gives no step at all.
    const std::pair<const char*, std::optional<uint8_t>> cases[] = {
        {"", 1},     {"0", 10},   {"5", 5},    {"99", 99},
        {"100", 10}, {"300", 44}, {"256", 10}, {"abc", std::nullopt},
    };
    for (const auto& [text, step] : cases)
        EXPECT_EQ(home::DimmerStepFromAddLevel(text), step) << text;
}

TEST(HomeStartupRules, ChooseLocalAddress) {
    struct Case {
        const char* name;
        QString stored;
        std::array<QString, 5> list;
        QString chosen;
        bool writeBack;
    };
    // The stored address is kept, with no write-back, only when it matches a listed address
    // exactly; otherwise the first listed address is chosen and written back. An empty list
    // chooses nothing and writes nothing, and a trailing space in the stored text already counts
    // as a mismatch.
    const Case cases[] = {
        {"third address kept",
         "127.0.0.3",
         {"10.1.1.5", "10.2.2.5", "127.0.0.3", "127.0.0.1", ""},
         "127.0.0.3",
         false},
        {"gone: first written back", "10.9.9.9", {"10.1.1.5", "127.0.0.1", "", "", ""}, "10.1.1.5", true},
        {"nothing stored", "", {"127.0.0.1", "", "", "", ""}, "127.0.0.1", true},
        {"no address: nothing written", "127.0.0.1", {"", "", "", "", ""}, "", false},
        {"exact match only", "127.0.0.1 ", {"127.0.0.2", "127.0.0.1", "", "", ""}, "127.0.0.2", true},
    };
    for (const Case& c : cases) {
        const auto choice = home::ChooseLocalAddress(c.stored, c.list);
        EXPECT_EQ(choice.address, c.chosen) << c.name;
        EXPECT_EQ(choice.writeBack, c.writeBack) << c.name;
    }
}

TEST(HomeStartupRules, SkinColourText) {
    // A "$" prefix reads the rest as hexadecimal, plain digits are read as decimal, and empty or
    // non-numeric text gives 0.
    EXPECT_EQ(home::ParseTColorText("$00B27021"), 0x00B27021);
    EXPECT_EQ(home::ParseTColorText("11694113"), 11694113);
    EXPECT_EQ(home::ParseTColorText(""), 0);
    EXPECT_EQ(home::ParseTColorText("blue"), 0);
}

// ---- Address and subnet against the database ------------------------------

TEST_F(HomeTest, LocalIPIsMatchedAndWrittenBackOnlyWhenNeeded) {
    CreateDatabaseFiles();
    ASSERT_TRUE(data::OpenDatabase(Path("Database/DB.db")));
    Sql("update LocalIP set LocalIP=?", {"127.0.0.3"});
    // The override stands in for the machine's own address list, so the stored LocalIP row can be
    // made to match or to miss it.
    bus::SetLocalAddressOverride({"127.0.0.1", "127.0.0.2", "127.0.0.3"});
    EXPECT_EQ(home::LoadLocalAddress(), "127.0.0.3");
    EXPECT_EQ(PanelNetwork.PanelIPText, "127.0.0.3");
    EXPECT_EQ(SqlValue("select LocalIP from LocalIP").toString(), "127.0.0.3");

    // The stored third address is no longer listed, so the first listed one is chosen, written
    // back to the table, and split into the four bytes of PanelIP.
    bus::SetLocalAddressOverride({"127.0.0.2", "127.0.0.1"});
    EXPECT_EQ(home::LoadLocalAddress(), "127.0.0.2");
    EXPECT_EQ(SqlValue("select LocalIP from LocalIP").toString(), "127.0.0.2");
    EXPECT_EQ(PanelNetwork.PanelIP, (std::array<uint8_t, 4>{127, 0, 0, 2}));

    // No address at all: nothing is written over the stored one.
    bus::SetLocalAddressOverride({QStringLiteral(" ")});
    // Only a blank address is listed, so nothing is chosen and the row keeps the address written
    // back above.
    EXPECT_EQ(home::LoadLocalAddress().trimmed(), "");
    EXPECT_EQ(SqlValue("select LocalIP from LocalIP").toString(), "127.0.0.2");
}

TEST_F(HomeTest, SubnetDefaultIsWrittenBack) {
    CreateDatabaseFiles();
    ASSERT_TRUE(data::OpenDatabase(Path("Database/DB.db")));
    // A NULL subnet falls back to 1, and that 1 is written back to the table.
    Sql("update SubNetIDOfSoftware set SubNetID=NULL");
    home::LoadSoftwareSubnet();
    EXPECT_EQ(PanelNetwork.PanelSubnet, 1);
    EXPECT_EQ(SqlValue("select SubNetID from SubNetIDOfSoftware").toInt(), 1);

    Sql("update SubNetIDOfSoftware set SubNetID=7");
    home::LoadSoftwareSubnet();
    EXPECT_EQ(PanelNetwork.PanelSubnet, 7);

    // No row: the update changes nothing and the panel still uses 1.
    Sql("delete from SubNetIDOfSoftware");
    home::LoadSoftwareSubnet();
    EXPECT_EQ(PanelNetwork.PanelSubnet, 1);
    EXPECT_FALSE(SqlValue("select count(*) from SubNetIDOfSoftware").toInt());
}

TEST_F(HomeTest, StartupLoadsSettingsAndLists) {
    CreateDatabaseFiles();
    CreateLanguageFiles();
    // An AddLevel of 300 must come out as a dimmer step of 44 under the rule tested in
    // DimmerStepFromAddLevel, which proves that FormCreate reads the setting and applies that
    // rule.
    Sql("update AddLevel_define set AddLevel=300");
    Sql("update Define_Date_Format set FirstPart='Y', MiddlePart='M', LastPart='D', DateSeparator='-'");
    home::TfrmMain_Pexo page;
    ASSERT_EQ(page.FormCreate(), home::StartupOutcome::Started);
    EXPECT_EQ(SkinState.DimmerStep, 44);
    // The stored "Y" comes back as "y", so the date parts are lower-cased when they are loaded.
    EXPECT_EQ(DefinitionLists.DatePart1, "y");
    EXPECT_EQ(DefinitionLists.DateSeparator, "-");
    EXPECT_EQ(DefinitionLists.ControlTypes.size(), 13u);
    EXPECT_FALSE(DefinitionLists.CurtainStatuses.empty());
    EXPECT_EQ(PanelNetwork.PanelSubnet, 1);
    EXPECT_EQ(PanelNetwork.PanelIPText, "127.0.0.1");
    EXPECT_TRUE(PanelNetwork.SocketOpen);
    EXPECT_FALSE(page.lblTime->text().isEmpty());
    EXPECT_EQ(page.lblSettings->text(), ui::LangText("Public", "00001"));
    // On a complete start-up the notifier must have shown no message at all; the join prints every
    // text when it has.
    EXPECT_TRUE(notifier.texts.isEmpty()) << notifier.texts.join('|').toStdString();
    for (const char* folder : {"Database/My Icons/Appliance", "Database/My Icons/Macro buttons",
                               "Database/My Icons/Rooms", "Database/My Icons/Security Alarm"})
        EXPECT_TRUE(QDir(Path(folder)).exists()) << folder;
}

// ---- Early exits -----------------------------------------------------------

TEST_F(HomeTest, MissingDatabaseStopsWithAMessageAndCreatesNoFile) {
    CreateLanguageFiles();
    // The listing is taken before start-up so that, afterwards, the only new entry allowed is the
    // empty lock file.
    const QStringList before = RootListing();
    home::TfrmMain_Pexo page;
    const auto outcome = page.FormCreate();
    EXPECT_EQ(outcome, home::StartupOutcome::DatabaseFailed);
    EXPECT_NE(home::ExitCodeOf(outcome), 0);
    EXPECT_FALSE(QFile::exists(Path("Database/DB.db")));
    ASSERT_EQ(notifier.texts.size(), 1);
    EXPECT_TRUE(notifier.texts[0].contains("DB.db")) << notifier.texts[0].toStdString();
    // It names the command that makes a database for this root.
    EXPECT_TRUE(notifier.texts[0].contains("tessaro-mkdb --root " + root)) << notifier.texts[0].toStdString();
    EXPECT_FALSE(PanelNetwork.SocketOpen);
    // Not even the icon folders: only the empty lock file, taken first.
    QStringList expected = before + QStringList{"/tessaro.lock 0"};
    expected.sort();
    EXPECT_EQ(RootListing(), expected);
}

TEST_F(HomeTest, EmptyDamagedOrForeignDatabaseIsRefusedAndNothingWritten) {
    struct Case {
        const char* name;
        std::function<void(const QString& path)> make;
        const char* message;
    };
    // The connection and query live in an inner block so that both handles are gone before
    // removeDatabase, which Qt needs to remove a connection that is no longer in use.
    auto withSql = [](const QStringList& statements) {
        return [statements](const QString& path) {
            {
                QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "make-db");
                db.setDatabaseName(path);
                ASSERT_TRUE(db.open());
                QSqlQuery q(db);
                for (const QString& s : statements)
                    ASSERT_TRUE(q.exec(s)) << s.toStdString();
                q.finish();
                db.close();
            }
            QSqlDatabase::removeDatabase("make-db");
        };
    };
    const Case cases[] = {
        {"zero bytes",
         [](const QString& path) {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         "holds none of the panel's tables"},
        {"no tables", withSql({"pragma user_version=3"}), "holds none of the panel's tables"},
        {"another program's tables", withSql({"create table Notes(ID integer, Text text)"}),
         "holds none of the panel's tables"},
        {"rooms lost",
         [this](const QString&) {
             CreateDatabaseFiles();
             Sql("drop table Room");
         },
         "the table Room is missing"},
        {"damaged pages",
         [this](const QString& path) {
             CreateDatabaseFiles();
             // A hundred rows of 500 characters make the file span many 4096-byte pages, so
             // overwriting 64 bytes three pages before its end damages table data rather than the
             // header.
             for (int i = 0; i < 100; ++i)
                 Sql("insert into Reminder(ID, ReminderName) values(?, ?)", {i + 1, QString(500, 'x')});
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.seek(f.size() - 3 * 4096);
             f.write(QByteArray(64, '\x7f'));
         },
         "damaged"},
    };
    CreateLanguageFiles();
    QDir().mkpath(Path("Database"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The database file and the Video folder are cleared before each case, so every case
        // starts from the same tree.
        QFile::remove(Path("Database/DB.db"));
        QDir(Path("Database/Video")).removeRecursively();
        c.make(Path("Database/DB.db"));
        // An ASSERT inside the make lambda only returns from that lambda, so the test stops here
        // if the file could not be built.
        if (HasFatalFailure()) return;
        // The empty lock file, taken first, is the one thing made.
        QStringList before = RootListing();
        before.removeAll("/tessaro.lock 0");
        // The file's bytes are kept so each start-up way can be checked to have left the refused
        // database unchanged.
        const QByteArray bytes = ReadFile("Database/DB.db");
        // The page's own start-up, and the program's: the database opened and
        // the home page's controls made while the checks run.
        bool madeMeanwhile = false;
        const std::pair<const char*, std::function<bool()>> ways[] = {
            {"the page's start-up",
             [] {
                 home::TfrmMain_Pexo page;
                 return page.FormCreate() != home::StartupOutcome::DatabaseFailed;
             }},
            {"the page made while the checks run",
             [&madeMeanwhile] {
                 std::optional<home::TfrmMain_Pexo> page;
                 // The callback builds the home page while the database check is running;
                 // madeMeanwhile shows afterwards that it ran even though the open was refused.
                 return home::OpenPanelDatabase(home::StartPanelDatabaseCheck(), [&] {
                            page.emplace();
                            madeMeanwhile = true;
                        }) == home::DatabaseOpen::Opened;
             }},
        };
        for (const auto& [way, start] : ways) {
            SCOPED_TRACE(way);
            notifier.texts.clear();
            EXPECT_FALSE(start());
            ASSERT_EQ(notifier.texts.size(), 1) << notifier.texts.join('|').toStdString();
            EXPECT_TRUE(notifier.texts[0].contains(c.message)) << notifier.texts[0].toStdString();
            EXPECT_EQ(ReadFile("Database/DB.db"), bytes);
            // Only the empty lock file, taken first.
            QStringList after = RootListing();
            after.removeAll("/tessaro.lock 0");
            EXPECT_EQ(after, before);
            // Passing false asks for the connection without opening it, so this only sees whether
            // start-up left it open.
            EXPECT_FALSE(QSqlDatabase::database("PanelConnection", false).isOpen());
        }
        EXPECT_TRUE(madeMeanwhile);
    }
}

TEST_F(HomeTest, DataRootThatCannotHoldTheLockIsReportedAsSuch) {
    CreateDatabaseFiles();
    CreateLanguageFiles();
    // The lock file cannot be created: a folder has its name (and, for a
    // user other than root, the root is read-only).
    ASSERT_TRUE(QDir().mkpath(Path("tessaro.lock")));
    // The root account ignores permission bits, so only for any other user is the root also made
    // read-only; for root, the folder that has the lock file's name is enough to make the lock
    // fail.
    const bool readOnly = ::geteuid() != 0;
    if (readOnly) QFile::setPermissions(root, QFile::ReadOwner | QFile::ExeOwner);
    home::TfrmMain_Pexo page;
    const auto outcome = page.FormCreate();
    // Write permission is restored at once, before any assertion, so a failing check does not
    // leave a root the harness cannot clear.
    if (readOnly) QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(outcome, home::StartupOutcome::RootNotWritable);
    EXPECT_NE(home::ExitCodeOf(outcome), 0);
    // This exit code must differ from the one for an instance already running, so a caller can
    // tell the two causes apart.
    EXPECT_NE(home::ExitCodeOf(outcome), home::ExitCodeOf(home::StartupOutcome::AlreadyRunning));
    ASSERT_EQ(notifier.texts.size(), 1) << notifier.texts.join('|').toStdString();
    EXPECT_TRUE(notifier.texts[0].contains("not writable")) << notifier.texts[0].toStdString();
    EXPECT_TRUE(notifier.texts[0].contains(root)) << notifier.texts[0].toStdString();
    // Not the bus port's message (the language files are not read yet: its
    // English words).
    EXPECT_FALSE(notifier.texts[0].contains("network port")) << notifier.texts[0].toStdString();
    EXPECT_FALSE(QDir(Path("Database/My Icons")).exists());
}

TEST_F(HomeTest, MissingLanguageFileIsReportedOnceAndNotCreated) {
    CreateDatabaseFiles();
    CreateLanguageFiles();
    QFile::remove(Path("Language/English.ini"));
    {
        home::TfrmMain_Pexo page;
        // A missing language file does not stop start-up; FormCloseQuery runs the shut-down, which
        // also writes texts, before the page is destroyed.
        ASSERT_EQ(page.FormCreate(), home::StartupOutcome::Started);
        page.FormCloseQuery();
    }
    ASSERT_EQ(notifier.texts.size(), 1) << notifier.texts.join('|').toStdString();
    EXPECT_TRUE(notifier.texts[0].contains("Language/English.ini")) << notifier.texts[0].toStdString();
    // The upgrade's text write did not make a stub, so the next start reports it again.
    EXPECT_FALSE(QFile::exists(Path("Language/English.ini")));
}

TEST_F(HomeTest, NoAddressStopsWithTheMainFormMessage) {
    CreateDatabaseFiles();
    CreateLanguageFiles();
    // Only a blank address is listed, which start-up treats as having no address.
    bus::SetLocalAddressOverride({QStringLiteral(" ")});
    home::TfrmMain_Pexo page;
    const auto outcome = page.FormCreate();
    EXPECT_EQ(outcome, home::StartupOutcome::NoAddress);
    EXPECT_NE(home::ExitCodeOf(outcome), 0);
    EXPECT_EQ(notifier.texts, QStringList{ui::LangText("MainForm", "00002")});
    // The language text must not be empty, so the equality above cannot pass with an empty message
    // on both sides.
    EXPECT_FALSE(ui::LangText("MainForm", "00002").isEmpty());
    EXPECT_FALSE(PanelNetwork.SocketOpen);
}

// ---- Shut-down ---------------------------------------------------------------

TEST_F(HomeTest, ShutdownLeavesNoSocketOrThreadBehind) {
    CreateDatabaseFiles();
    CreateLanguageFiles();
    // The count is taken before the page exists, and compared after it is destroyed, so any thread
    // that start-up left running would raise it.
    const int threadsBefore = ThreadCount();
    {
        home::TfrmMain_Pexo page;
        ASSERT_EQ(page.FormCreate(), home::StartupOutcome::Started);
        // After start-up the bus socket holds the port, so a plain bind on it must fail.
        EXPECT_FALSE(PortIsFree(port));
        // Closing the page sends a close event, and the shut-down runs from that event, so no
        // explicit shut-down call is needed here.
        page.close(); // the close event runs the shut-down
        EXPECT_TRUE(BusCloseFlags.AppClosing);
        EXPECT_EQ(PanelNetwork.BusSocket, -1);
        EXPECT_TRUE(PortIsFree(port));
        EXPECT_FALSE(QSqlDatabase::database("PanelConnection", false).isOpen());
        EXPECT_FALSE(LanguageFiles.TextIni.IsOpen());
        // The second call must find everything already closed and do nothing.
        page.FormCloseQuery(); // a second call does nothing
    }
    // LE rather than EQ: only threads left over from this page would push the count above the
    // earlier one.
    EXPECT_LE(ThreadCount(), threadsBefore);
}

TEST_F(HomeTest, ClosingTheHomePageEndsAWaitingRequestAtOnce) {
    CreateDatabaseFiles();
    CreateLanguageFiles();
    // The simulated devices listen on the test port at their own address, so the panel's requests
    // reach them over the bus socket.
    busdev::Simulator sim(QStringLiteral("127.0.0.10"), port);
    auto& dimmer = sim.Add<busdev::Dimmer>(1, 12, 4);
    ASSERT_TRUE(sim.Start());
    home::TfrmMain_Pexo page;
    ASSERT_EQ(page.FormCreate(), home::StartupOutcome::Started);

    // A device that answers: the request goes out from the panel's address and succeeds.
    EXPECT_TRUE(SendWaitOp0031(1, 12, 2, 75, 0));
    {
        auto lock = sim.Lock();
        EXPECT_EQ(dimmer.levels[1], 75);
    }
    // A silent device would get three sends; closing the page during the
    // first wait ends the request after one.
    dimmer.behaviour = busdev::Behaviour::Silent;
    sim.ClearJournal();
    const support::WhenTrue close([&] { return !sim.Journal().empty(); }, [&page] { page.close(); });
    SendWaitOp0031(1, 12, 1, 50, 0);
    EXPECT_TRUE(BusCloseFlags.AppClosing);
    const auto journal = sim.Journal();
    // One journal entry means the close ended the request after its first send instead of letting
    // it repeat; the entry's sender is the panel's own address as the tests set it.
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].op, 0x0031);
    EXPECT_EQ(bus::FormatIpv4(journal[0].sender), "127.0.0.1");
    sim.Stop();
}
