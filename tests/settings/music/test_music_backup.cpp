// The music tables as a whole: the backup file and the restore from it, the
// files they refuse, and the shipped music databases.
#include "music_test.h"
#include "tests/support/build_paths.h"

#include "core/data/database.h"
#include "settings/music/music_store.h"
#include "tests/support/full_disk.h"

#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlQuery>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using musictest::MusicTest;
namespace music = settings::music;

namespace {

// The system's temporary folder is another one while it lives.
class TemporaryFolder {
  public:
    explicit TemporaryFolder(const QString& folder) : old_(qgetenv("TMPDIR")) {
        qputenv("TMPDIR", QFile::encodeName(folder));
    }
    ~TemporaryFolder() {
        if (old_.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", old_);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  private:
    QByteArray old_;
};

class MusicBackup : public MusicTest {
  protected:
    // The backups' work folders in a temporary folder.
    static QStringList WorkFolders(const QString& folder) {
        return QDir(folder).entryList({"tessaro-music-backup-*"}, QDir::Dirs | QDir::Hidden, QDir::Name);
    }
    QString Blank() const { return Path(QString::fromLatin1(music::kBlankMusicDatabase)); }
    // The files of a folder (hidden ones too), sorted.
    static QStringList FilesIn(const QString& folder) {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // A music file made from a backup of the fixture, then changed by statements.
    QString BrokenCopy(const QString& name, const QStringList& statements) {
        const QString path = Path("backups/" + name);
        QString error;
        EXPECT_TRUE(music::BackupMusicTables(PanelDb(), Blank(), path, &error)) << error.toStdString();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "broken");
            db.setDatabaseName(path);
            EXPECT_TRUE(db.open());
            QSqlQuery query(db);
            for (const QString& statement : statements)
                EXPECT_TRUE(query.exec(statement)) << statement.toStdString();
        }
        QSqlDatabase::removeDatabase("broken");
        return path;
    }
    void SetUp() override {
        MusicTest::SetUp();
        QDir().mkpath(Path("backups"));
    }
};

TEST_F(MusicBackup, RoundTripBringsBackEveryRowOfTheTenTables) {
    Sql("update Macro_Music_NUVO set IsNUVO=1");
    Sql("update Macro_Music_Function_Enabled set NextSong=0 where ID=1");
    const QStringList before = MusicContent();
    ASSERT_GT(before.size(), 10);
    // An existing file is replaced by a fresh copy, not added to.
    const QString target = Path("backups/music.db");
    WriteFile("backups/music.db", "not a database");
    QString error;
    ASSERT_TRUE(music::BackupMusicTables(PanelDb(), Blank(), target, &error)) << error.toStdString();
    EXPECT_EQ(FilesIn(Path("backups")), QStringList{"music.db"}); // no partial file left
    EXPECT_TRUE(music::CheckMusicFile(PanelDb(), target).isEmpty());

    SqlAll({"delete from Macro_Music_Zone_Source", "delete from Macro_Music_Zone_Define",
            "update Macro_Music_NUVO set IsNUVO=0",
            "insert into Macro_Music_AllonOff (TypeID, ObjectID, OrderID) values (0, 7, 7)"});
    ASSERT_NE(MusicContent(), before);
    ASSERT_TRUE(music::RestoreMusicTablesFromFile(PanelDb(), target, &error)) << error.toStdString();
    EXPECT_EQ(MusicContent(), before);
    // The file is detached again: a second restore and a backup over it work.
    EXPECT_TRUE(music::RestoreMusicTablesFromFile(PanelDb(), target, &error)) << error.toStdString();
    EXPECT_TRUE(music::BackupMusicTables(PanelDb(), Blank(), target, &error)) << error.toStdString();
    EXPECT_EQ(SqlValue("select count(*) from pragma_database_list where name='music_file'").toInt(), 0);
}

TEST_F(MusicBackup, TheLiveDatabasesAreRefusedAsEitherFile) {
    const QString panel = Path("Database/DB.db");
    const QString media = Path("Database/Video/Video.db");
    ASSERT_TRUE(QFile::link(panel, Path("backups/link.db")));
    const QByteArray panelBytes = ReadFile("Database/DB.db");
    const QStringList before = MusicContent();
    const QString cases[] = {panel, media, Path("Database/../Database/./DB.db"), Path("backups/link.db")};
    for (const QString& path : cases) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_TRUE(music::IsLiveDatabase(PanelDb(), path));
        QString error;
        EXPECT_FALSE(music::BackupMusicTables(PanelDb(), Blank(), path, &error));
        EXPECT_TRUE(error.contains("live database")) << error.toStdString();
        error.clear();
        EXPECT_FALSE(music::RestoreMusicTablesFromFile(PanelDb(), path, &error));
        EXPECT_TRUE(error.contains("live database")) << error.toStdString();
    }
    EXPECT_FALSE(music::IsLiveDatabase(PanelDb(), Path("backups/other.db")));
    EXPECT_EQ(MusicContent(), before);
    EXPECT_EQ(ReadFile("Database/DB.db").size(), panelBytes.size());
    EXPECT_EQ(FilesIn(Path("Database")), QStringList{"DB.db"});
}

TEST_F(MusicBackup, ABrokenFileLeavesTheTablesUntouched) {
    WriteFile("backups/text.db", "just some text, not a database at all");
    struct Case {
        const char* name;
        QString path;
        const char* problem;
    };
    const Case cases[] = {
        {"a table missing", BrokenCopy("no_table.db", {"drop table Macro_Music_Zone_Volume"}),
         "Macro_Music_Zone_Volume is missing"},
        {"a column missing",
         BrokenCopy("no_column.db", {"alter table Macro_Music_Read_Zone_Status drop column DelayMS"}),
         "Macro_Music_Read_Zone_Status.DelayMS is missing"},
        {"not a database", Path("backups/text.db"), "cannot"},
        {"no file", Path("backups/none.db"), "no file"},
    };
    const QStringList before = MusicContent();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(music::RestoreMusicTablesFromFile(PanelDb(), c.path, &error));
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.problem))) << error.toStdString();
        EXPECT_EQ(MusicContent(), before);
    }
    EXPECT_FALSE(QFile::exists(Path("backups/none.db"))); // a missing file is not made by the attempt
    EXPECT_EQ(SqlValue("select count(*) from pragma_database_list where name='music_file'").toInt(), 0);
}

// A file whose values the music settings would refuse is not restored: the
// tables stay as they were and the error names the column. Values at the
// limits are taken.
TEST_F(MusicBackup, ValuesTheMusicSettingsRefuseAreNotRestored) {
    struct Case {
        const char* name;
        const char* statement;
        const char* column; // nullptr: the file is taken
    };
    const Case cases[] = {
        {"subnet 255", "update Macro_Music_Zone_Source set SubNetID=255", "Macro_Music_Zone_Source.SubNetID"},
        {"device below 0", "update Macro_Music_AllonOff set DeviceID=-1", "Macro_Music_AllonOff.DeviceID"},
        {"device as text", "update Macro_Music_Zone_Volume set DeviceID='nine'",
         "Macro_Music_Zone_Volume.DeviceID"},
        {"a parameter not whole", "update Macro_Music_Play_Control set FirstParameter=1.5",
         "Macro_Music_Play_Control.FirstParameter"},
        {"a parameter above 65535", "update Macro_Music_Read_Zone_Status set SecondParameter=65536",
         "Macro_Music_Read_Zone_Status.SecondParameter"},
        {"a command type above 255", "update Macro_Music_Zone_Source set CommandTypeID=256",
         "Macro_Music_Zone_Source.CommandTypeID"},
        {"a delay above 60000", "update Macro_Music_Zone_Source set DelayMS=60001",
         "Macro_Music_Zone_Source.DelayMS"},
        {"a zone ID beyond 32 bits", "insert into Macro_Music_Zone_Define (ZoneID) values (4294967296)",
         "Macro_Music_Zone_Define.ZoneID"},
        {"a flag as a blob", "update Macro_Music_NUVO set IsNUVO=x'01'", "Macro_Music_NUVO.IsNUVO"},
        {"a remark of 256 characters", "update Macro_Music_Zone_Source set Remark=printf('%.256c', 'r')",
         "Macro_Music_Zone_Source.Remark"},
        {"a remark of 1 MiB", "update Macro_Music_Zone_Define set Remark=printf('%.1048576c', 'r')",
         "Macro_Music_Zone_Define.Remark"},
        {"a remark as a blob", "update Macro_Music_AllonOff set Remark=zeroblob(10)",
         "Macro_Music_AllonOff.Remark"},
        {"values at the limits",
         "update Macro_Music_Zone_Source set SubNetID=254, DeviceID=0, CommandTypeID=255, "
         "FirstParameter=65535, "
         "DelayMS=60000, Remark=printf('%.255c', 'r')",
         nullptr},
        {"no remark", "update Macro_Music_Zone_Define set Remark=null", nullptr},
    };
    ASSERT_TRUE(music::BackupMusicTables(PanelDb(), Blank(), Path("backups/start.db")));
    const QStringList before = MusicContent();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = BrokenCopy("values.db", {QString::fromLatin1(c.statement)});
        QString error;
        const bool restored = music::RestoreMusicTablesFromFile(PanelDb(), path, &error);
        EXPECT_EQ(music::CheckMusicFile(PanelDb(), path).isEmpty(), restored);
        if (c.column) {
            EXPECT_FALSE(restored);
            EXPECT_TRUE(error.contains(QString::fromLatin1(c.column) + " holds ")) << error.toStdString();
            EXPECT_EQ(MusicContent(), before);
        } else {
            EXPECT_TRUE(restored) << error.toStdString();
            ASSERT_TRUE(music::RestoreMusicTablesFromFile(PanelDb(), Path("backups/start.db")));
        }
        ASSERT_TRUE(QFile::remove(path));
    }
}

TEST_F(MusicBackup, AStatementFailingHalfWayRollsTheWholeRestoreBack) {
    const QString target = Path("backups/music.db");
    ASSERT_TRUE(music::BackupMusicTables(PanelDb(), Blank(), target));
    Sql("insert into Macro_Music_Zone_Define (ZoneID, Remark) values (9, 'Garden')");
    const QStringList before = MusicContent();
    // The last table refuses its rows: the nine tables before it were
    // already emptied and filled.
    Sql("create trigger refuse before insert on Macro_Music_Zone_Volume begin select raise(abort, "
        "'refused'); end");
    QString error;
    EXPECT_FALSE(music::RestoreMusicTablesFromFile(PanelDb(), target, &error));
    EXPECT_EQ(error.toStdString(), "refused"); // the database's reason; the log names the table
    EXPECT_EQ(MusicContent(), before);
}

// A restore whose commit the database refuses (a reader holds the panel
// database, as a full disk refuses the pages the commit writes) names the
// database's reason and leaves the tables as they were.
TEST_F(MusicBackup, ARefusedCommitSaysWhy) {
    const QString target = Path("backups/music.db");
    ASSERT_TRUE(music::BackupMusicTables(PanelDb(), Blank(), target));
    Sql("insert into Macro_Music_Zone_Define (ZoneID, Remark) values (9, 'Garden')");
    const QStringList before = MusicContent();
    Sql("pragma busy_timeout=0"); // refused at once, not after a wait
    QString error;
    {
        QSqlDatabase reader = QSqlDatabase::addDatabase("QSQLITE", "reader");
        reader.setDatabaseName(Path("Database/DB.db"));
        ASSERT_TRUE(reader.open());
        QSqlQuery read(reader);
        ASSERT_TRUE(read.exec("begin"));
        ASSERT_TRUE(read.exec("select count(*) from Macro_Music_Zone_Define") && read.next());
        EXPECT_FALSE(music::RestoreMusicTablesFromFile(PanelDb(), target, &error));
        read.finish();
        ASSERT_TRUE(read.exec("commit"));
    }
    QSqlDatabase::removeDatabase("reader");
    EXPECT_EQ(error, "database is locked");
    EXPECT_EQ(MusicContent(), before);
    EXPECT_TRUE(music::RestoreMusicTablesFromFile(PanelDb(), target, &error)) << error.toStdString();
}

TEST_F(MusicBackup, ABackupThatCannotBeCompletedKeepsTheOldFileAndLeavesNoPartialOne) {
    WriteFile("backups/music.db", "the old backup");
    // A blank database that lacks a table, one whose last table refuses its
    // rows (the copy fails after nine tables), and one that is missing.
    const QString broken = BrokenCopy("blank_broken.db", {"drop table Macro_Music_NUVO"});
    const QString refusing =
        BrokenCopy("blank_refusing.db", {"delete from Macro_Music_Zone_Volume",
                                         "create trigger refuse before insert on Macro_Music_Zone_Volume "
                                         "begin select raise(abort, 'refused'); end"});
    for (const QString& blank : {broken, refusing, Path("backups/missing.db")}) {
        SCOPED_TRACE(blank.toStdString());
        QString error;
        EXPECT_FALSE(music::BackupMusicTables(PanelDb(), blank, Path("backups/music.db"), &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(ReadFile("backups/music.db"), "the old backup");
        EXPECT_EQ(FilesIn(Path("backups")),
                  (QStringList{"blank_broken.db", "blank_refusing.db", "music.db"}));
    }
    // A folder that does not exist.
    QString error;
    EXPECT_FALSE(music::BackupMusicTables(PanelDb(), Blank(), Path("nowhere/music.db"), &error));
    EXPECT_FALSE(QDir(Path("nowhere")).exists());
}

// A backup killed half-way (kill -9, in a process of its own) leaves the old
// backup byte for byte and nothing beside it in its folder.
TEST_F(MusicBackup, AKilledBackupLeavesTheOldFileWholeAndNothingBeside) {
    ASSERT_TRUE(QDir().mkpath(Path("child/tmp")));
    ASSERT_TRUE(QFile::copy(Path("Database/DB.db"), Path("child/panel.db")));
    WriteFile("backups/music.db", "the old backup");
    // A file made in either folder wakes the wait below.
    QFileSystemWatcher watcher({Path("child/tmp"), Path("backups")});
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TMPDIR", Path("child/tmp"));
    child.setProcessEnvironment(env);
    child.start(support::BuildPath(MUSIC_BACKUP_CHILD),
                {Path("child/panel.db"), Blank(), Path("backups/music.db")});
    ASSERT_TRUE(child.waitForStarted());
    // The backup is under way (waiting in its copy) once it has made a file,
    // in a temporary folder or beside the backup.
    EXPECT_TRUE(Until(
        [&] {
            return !QDir(Path("child/tmp")).isEmpty() ||
                   FilesIn(Path("backups")) != QStringList{"music.db"} || child.state() != QProcess::Running;
        },
        60000));
    ASSERT_EQ(child.state(), QProcess::Running) << child.readAllStandardError().toStdString();
    child.kill();
    ASSERT_TRUE(child.waitForFinished());
    EXPECT_EQ(ReadFile("backups/music.db"), "the old backup");
    EXPECT_EQ(FilesIn(Path("backups")), QStringList{"music.db"});

    // The killed run's work folder is left in its temporary folder; the next
    // backup there removes it, and not the one a live backup holds.
    const QStringList left = WorkFolders(Path("child/tmp"));
    ASSERT_EQ(left.size(), 1) << QDir(Path("child/tmp")).entryList().join(' ').toStdString();
    const QString live = Path("child/tmp/tessaro-music-backup-Live00");
    ASSERT_TRUE(QDir().mkpath(live));
    const int held = ::open(QFile::encodeName(live).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0); // as a live backup holds its folder
    const TemporaryFolder tmp(Path("child/tmp"));
    QString error;
    ASSERT_TRUE(music::BackupMusicTables(PanelDb(), Blank(), Path("backups/music.db"), &error))
        << error.toStdString();
    ::close(held);
    EXPECT_EQ(WorkFolders(Path("child/tmp")).join(' ').toStdString(), "tessaro-music-backup-Live00");
    EXPECT_TRUE(music::CheckMusicFile(PanelDb(), Path("backups/music.db")).isEmpty());
}

// On a full disk the backup fails and says why (the work copy is the first
// file it cannot write; the target's own writer is tested on a full disk with
// the writer); the old backup keeps every byte, and neither its folder nor
// the temporary folder keeps anything of the run. Once there is room, the
// backup goes through.
TEST_F(MusicBackup, OnAFullDiskTheBackupFailsAndTheOldBackupStaysByteForByte) {
    ASSERT_TRUE(QDir().mkpath(Path("tmp")));
    const TemporaryFolder tmp(Path("tmp"));
    const QString target = Path("backups/music.db");
    QString error;
    ASSERT_TRUE(music::BackupMusicTables(PanelDb(), Blank(), target, &error)) << error.toStdString();
    const QByteArray old = ReadFile("backups/music.db");
    Sql("delete from Macro_Music_Zone_Source");
    const QStringList changed = MusicContent();
    {
        const support::FullDisk full;
        EXPECT_FALSE(music::BackupMusicTables(PanelDb(), Blank(), target, &error));
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadFile("backups/music.db"), old);
    EXPECT_EQ(FilesIn(Path("backups")), QStringList{"music.db"});
    EXPECT_TRUE(QDir(Path("tmp")).isEmpty());

    ASSERT_TRUE(music::BackupMusicTables(PanelDb(), Blank(), target, &error)) << error.toStdString();
    ASSERT_TRUE(music::RestoreMusicTablesFromFile(PanelDb(), target, &error)) << error.toStdString();
    EXPECT_EQ(MusicContent(), changed);
}

TEST_F(MusicBackup, TheShippedDatabasesHoldTheTenTablesAsThePanelHasThem) {
    // The panel database (after its upgrade) has every column the copies name.
    for (const music::MusicTable& table : music::MusicTables()) {
        SCOPED_TRACE(table.name.toStdString());
        QStringList present;
        for (const QString& row : SelectRows("pragma_table_info('" + table.name + "')", "name"))
            present << row.toLower();
        for (const QString& column : table.columns)
            EXPECT_TRUE(present.contains(column.toLower())) << column.toStdString();
    }
    EXPECT_EQ(music::CheckMusicFile(PanelDb(), Blank()), QString());
    const QString nuvo = Path(QString::fromLatin1(music::kNuvoMusicDatabase));
    EXPECT_EQ(music::CheckMusicFile(PanelDb(), nuvo), QString());

    // The blank file is empty; the six-zone file has six zones and sources,
    // every source, volume and play-control row of each zone, and the status
    // requests on.
    ASSERT_TRUE(music::RestoreMusicTablesFromFile(PanelDb(), Blank()));
    EXPECT_EQ(MusicContent(), QStringList{});
    ASSERT_TRUE(music::RestoreMusicTablesFromFile(PanelDb(), nuvo));
    EXPECT_EQ(music::ReadZoneIDs(PanelDb()), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(music::ReadSourceIDs(PanelDb()), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(music::ReadStatusRequest(PanelDb()));
    EXPECT_EQ(SqlValue("select count(*) from Macro_Music_Zone_Source").toInt(), 36);
    EXPECT_EQ(SqlValue("select count(*) from Macro_Music_Zone_Volume where TypeID in (5, 6)").toInt(), 0);
    EXPECT_EQ(SqlValue("select count(distinct ZoneID || '/' || TypeID) from Macro_Music_Zone_Volume").toInt(),
              30);
    EXPECT_EQ(SqlValue("select count(*) from Macro_Music_Play_Control").toInt(), 18);
    EXPECT_EQ(SelectRows("Macro_Music_AllonOff", "TypeID, FirstParameter", "TypeID"),
              (QStringList{"0|182", "1|181"}));
    EXPECT_EQ(SelectRows("Macro_Music_Function_Enabled", "ID, PriviousSong, NextSong, PlayAndPause"),
              QStringList{"1|1|1|1"});
}

TEST_F(MusicBackup, TheAddressGoesIntoEveryRowOfTheSixTablesOrIntoNone) {
    // The status rows are changed even with the status requests off.
    ASSERT_FALSE(music::ReadStatusRequest(PanelDb()));
    Sql("create trigger refuse before update on Macro_Music_Zone_Volume begin select raise(abort, "
        "'refused'); end");
    const QStringList before = Addresses();
    EXPECT_FALSE(music::SetMusicObjectsAddress(PanelDb(), {2, 200}));
    EXPECT_EQ(Addresses(), before);
    Sql("drop trigger refuse");
    EXPECT_TRUE(music::SetMusicObjectsAddress(PanelDb(), {2, 200}));
    EXPECT_EQ(Addresses(),
              (QStringList{"Macro_Music_AllonOff:2|200", "Macro_Music_Play_Control:2|200",
                           "Macro_Music_Read_Source_Status:2|200", "Macro_Music_Read_Zone_Status:2|200",
                           "Macro_Music_Zone_Source:2|200", "Macro_Music_Zone_Volume:2|200"}));
}

} // namespace
