// What a start does with the records of saves cut off between their rows'
// commit and their files (home::FinishCutOffSaves, on the panel and the
// media database): it finishes those of the program's own files, and a
// record naming anything else (a database, the lock file, a photo, a file
// behind a folder link, a prepared file that is a link, a file outside the
// data root) is cleared with nothing touched, inside the data root or out,
// and said once in an error box.
#include "tests/support/harness.h"
#include "tests/support/killed_at_rename.h"

#include "core/data/database.h"
#include "core/data/db_dump.h"
#include "core/data/file_save.h"
#include "core/data/files_with_rows.h"
#include "core/home/startup.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <map>
#include <sqlite3.h>

namespace {

int* syncsSeen = nullptr;

constexpr char kRecordTable[] =
    "create table if not exists Prepared_File(ID integer primary key, FilePath text "
    "not null, TempName text not null, Digest text not null)";

class CutOffSaves : public support::Harness {
  public:
    void SetUp() override {
        Harness::SetUp();
        OpenDatabases();
        ASSERT_TRUE(outside.isValid());
    }

    // Every file (and link) under folder, with its bytes or where it links.
    static std::map<QString, QByteArray> Tree(const QString& folder) {
        std::map<QString, QByteArray> files;
        for (QDirIterator it(folder,
                             QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                             QDirIterator::Subdirectories);
             it.hasNext();) {
            const QFileInfo info(it.next());
            QByteArray content = "<folder>";
            if (info.isSymLink()) {
                content = "-> " + info.symLinkTarget().toUtf8();
            } else if (info.isFile()) {
                QFile file(info.filePath());
                content = file.open(QIODevice::ReadOnly) ? file.readAll() : "<unreadable>";
            }
            files[QDir(folder).relativeFilePath(info.filePath())] = content;
        }
        return files;
    }
    static QString Digest(const QByteArray& bytes) {
        return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    }
    // A folder of the data root made a link to the folder outside it.
    void LinkToOutside(const QString& relative, const QString& to) {
        QDir(Path(relative)).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(Path(relative)).absolutePath()));
        ASSERT_TRUE(QFile::link(to, Path(relative))) << relative.toStdString();
    }
    int ErrorBoxes() const { return int(notifier.shown.filter(QRegularExpression("^error::")).size()); }
    // A library write of a new poster with its row, killed after its commit
    // (in a child process); false when it was not cut there.
    bool KilledMediaSave() {
        return support::KilledAtFirstRename([this] {
            const data::UnwatchedStep child;
            data::FileSet files;
            files.Add(Path("Video/pic/poster.jpg"), "new poster");
            data::CommitWithFiles(
                MediaDb(),
                [this] {
                    QSqlQuery q(MediaDb());
                    return data::PrepareExec(q, "insert into Cover values('poster.jpg')");
                },
                files);
        });
    }

    // A folder outside the data root that no record may reach.
    QTemporaryDir outside;
};

} // namespace

TEST_F(CutOffSaves, RecordsOfFilesNoSaveWritesAreClearedWithNothingTouched) {
    const QString outsideFile = QDir(root).relativeFilePath(outside.filePath("canary.txt"));
    constexpr char kPanelOnly[] = "is no file that saves write";
    struct Case {
        const char* name;
        QString file;          // the recorded file, relative to the data root
        const char* temporary; // the recorded prepared file ("": a file to go)
        QByteArray digestOf;   // what the recorded digest is of ("": none)
        std::function<void(CutOffSaves&)> scene;
        const char* problem;      // in the box, for a record of the panel database
        const char* mediaProblem; // for one of the media database (null: the same)
    };
    const std::vector<Case> cases = {
        {"the panel database to go",
         "Database/DB.db",
         "",
         "",
         {},
         "Database/DB.db is no file that saves write",
         nullptr},
        {"the media database to go", "Database/Video/Video.db", "", "", {}, kPanelOnly, nullptr},
        {"the panel database's journal to go", "Database/DB.db-journal", "", "", {}, kPanelOnly, nullptr},
        {"the lock file to go",
         "tessaro.lock",
         "",
         "",
         {},
         "tessaro.lock is no file that saves write",
         nullptr},
        {"a photo to go",
         "Photos/02 Noon.jpg",
         "",
         "",
         {},
         "Photos/02 Noon.jpg is no file that saves write",
         nullptr},
        {"a photo replaced",
         "Photos/02 Noon.jpg",
         ".02 Noon.jpg.tessaro-save-Abc123",
         "new noon",
         {},
         kPanelOnly,
         nullptr},
        // Files no save removes, each recorded to go with its very content.
        {"the names file to go",
         "Database/Config/English.ini",
         "",
         "[DBRoom]\n00001=Hall\n",
         {},
         "Database/Config/English.ini is no file that saves remove",
         kPanelOnly},
        {"a skin's room icon to go",
         "ScreenPic0/ByZone/Zone/Hall.jpg",
         "",
         "hall icon",
         {},
         "ScreenPic0/ByZone/Zone/Hall.jpg is no file that saves remove",
         kPanelOnly},
        {"an installer's icon to go",
         "Database/My Icons/Rooms/Hall.jpg",
         "",
         "my hall icon",
         {},
         "is no file that saves remove",
         kPanelOnly},
        {"a video's cover to go",
         "Video/pic/cover.jpg",
         "",
         "cover",
         {},
         kPanelOnly,
         "Video/pic/cover.jpg is no file that saves remove"},
        {"a voice message of another kind to go",
         "Message/notes.txt",
         "",
         "notes",
         {},
         "Message/notes.txt is no file that saves remove",
         kPanelOnly},
        {"a voice message to go whose record says not which",
         "Message/20120305.wav",
         "",
         "",
         {},
         "does not say which file was deleted",
         kPanelOnly},
        {"a file to go in a save folder that links outside", "Message/canary.wav", "", "canary",
         [](CutOffSaves& t) { t.LinkToOutside("Message", t.outside.path()); }, "reached through a link",
         kPanelOnly},
        {"a file replaced in a save folder reached through a link", "Database/My Icons/Rooms/canary.txt",
         ".canary.txt.tessaro-save-Abc123", "prepared outside",
         [](CutOffSaves& t) { t.LinkToOutside("Database/My Icons", t.outside.path()); },
         "reached through a link", kPanelOnly},
        {"a picture replaced in a picture folder that links outside", "Video/pic/canary.txt",
         ".canary.txt.tessaro-save-Abc123", "prepared outside",
         [](CutOffSaves& t) { t.LinkToOutside("Video/pic", t.outside.path()); }, kPanelOnly,
         "reached through a link"},
        {"a prepared names file that is a link out of the root", "Database/Config/English.ini",
         ".English.ini.tessaro-save-Abc123", "canary",
         [](CutOffSaves& t) {
             ASSERT_TRUE(QFile::link(t.outside.filePath("canary.txt"),
                                     t.Path("Database/Config/.English.ini.tessaro-save-Abc123")));
         },
         "no plain file", kPanelOnly},
        {"a file outside the data root to go",
         outsideFile,
         "",
         "",
         {},
         "lies outside the data root",
         nullptr},
        // Names no save records, said whole and plainly.
        {"an empty name", "", "", "", {}, "(an empty name) is no file name", nullptr},
        {"a name with a line break",
         "Database/Config/English.ini\nx",
         "",
         "",
         {},
         "Database/Config/English.ini\\nx is no file that saves remove",
         kPanelOnly},
        {"a name with a NUL",
         QString("Database/Config/English.ini") + QChar(0) + "x",
         "",
         "",
         {},
         "Database/Config/English.ini\\0x is no file name",
         nullptr},
    };
    for (const char* db : {"panel", "media"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " (recorded in the " + db + " database)");
            // The data root and the folder outside as a start finds them.
            QDir(outside.path()).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(outside.filePath("Rooms")));
            WriteFile("Photos/02 Noon.jpg", "noon");
            WriteFile("Photos/.02 Noon.jpg.tessaro-save-Abc123", "new noon");
            WriteFile("Database/Config/English.ini", "[DBRoom]\n00001=Hall\n");
            WriteFile("ScreenPic0/ByZone/Zone/Hall.jpg", "hall icon");
            WriteFile("Database/My Icons/Rooms/Hall.jpg", "my hall icon");
            WriteFile("Video/pic/cover.jpg", "cover");
            WriteFile("Message/notes.txt", "notes");
            WriteFile("Message/20120305.wav", "a message");
            WriteFile("tessaro.lock", "lock");
            for (const QString& folder : {outside.path(), outside.filePath("Rooms")}) {
                for (const char* name : {"/canary.txt", "/canary.wav"}) {
                    QFile canary(folder + name);
                    ASSERT_TRUE(canary.open(QIODevice::WriteOnly) && canary.write("canary") == 6);
                }
                QFile prepared(folder + "/.canary.txt.tessaro-save-Abc123");
                ASSERT_TRUE(prepared.open(QIODevice::WriteOnly) && prepared.write("prepared outside") == 16);
            }
            Sql(kRecordTable);
            MediaSql(kRecordTable);
            if (c.scene) c.scene(*this);
            const std::map<QString, QByteArray> outsideBefore = Tree(outside.path());
            const std::map<QString, QByteArray> rootBefore = Tree(root);
            const data::DatabaseDump panelBefore = data::DumpDatabase(PanelDb());
            const data::DatabaseDump mediaBefore = data::DumpDatabase(MediaDb());
            const QVariantList record{c.file, QString::fromLatin1(c.temporary),
                                      c.digestOf.isEmpty() ? QString("") : Digest(c.digestOf)};
            const QString insert = "insert into Prepared_File(FilePath, TempName, Digest) values(?, ?, ?)";
            const bool panel = std::string(db) == "panel";
            if (panel)
                Sql(insert, record);
            else
                MediaSql(insert, record);
            notifier.shown.clear();
            notifier.texts.clear();

            home::FinishCutOffSaves();

            EXPECT_TRUE(Tree(outside.path()) == outsideBefore) << "a file outside the data root changed";
            const std::map<QString, QByteArray> rootAfter = Tree(root);
            for (const auto& [file, bytes] : rootBefore) {
                if (file.endsWith(".db")) continue; // their rows are compared below
                EXPECT_TRUE(rootAfter.contains(file) && rootAfter.at(file) == bytes)
                    << "changed or gone: " << file.toStdString();
            }
            EXPECT_TRUE(QFileInfo(Path("Database/DB.db")).isFile());
            EXPECT_TRUE(QFileInfo(Path("Database/Video/Video.db")).isFile());
            EXPECT_TRUE(data::DumpDatabase(PanelDb()) == panelBefore)
                << "a row of the panel database changed";
            EXPECT_TRUE(data::DumpDatabase(MediaDb()) == mediaBefore)
                << "a row of the media database changed";
            EXPECT_EQ(ErrorBoxes(), 1) << notifier.shown.join('\n').toStdString();
            const char* problem = panel || !c.mediaProblem ? c.problem : c.mediaProblem;
            EXPECT_TRUE(notifier.texts.join('\n').contains(problem))
                << notifier.texts.join('\n').toStdString();

            for (const char* link : {"Message", "Database/My Icons", "Video/pic",
                                     "Database/Config/.English.ini.tessaro-save-Abc123"})
                if (QFileInfo(Path(link)).isSymLink()) QFile::remove(Path(link));
        }
    }
}

// Between a record's checks and its act, a folder on its way is swapped for
// a link to a folder outside the data root (as someone who can write the
// root could do during a start): the start acts in the folder it checked,
// held open, and nothing outside the data root changes. Before, it acted by
// name and followed the link: a file outside was replaced by one the start
// never looked at, or removed.
namespace {
QString swapFolder, swapLink;
void SwapFolderForLink(int, const QByteArray&) {
    if (swapFolder.isEmpty()) return;
    // The folder goes aside and a link to outside takes its name.
    const QString aside = swapFolder + ".aside";
    ASSERT_TRUE(QDir().rename(swapFolder, aside));
    ASSERT_TRUE(QFile::link(swapLink, swapFolder));
    swapFolder.clear();
}
} // namespace

TEST_F(CutOffSaves, AFolderSwappedForALinkWhileAStartChecksChangesNothingOutside) {
    struct Case {
        const char* name;
        const char* folder; // swapped, relative to the data root
        const char* file;
        const char* temporary;
        QByteArray digestOf;
    };
    const Case cases[] = {
        {"a sound put in place", "wav", "wav/bell.wav", ".bell.wav.tessaro-save-Abc123", "new bell"},
        {"a voice message removed", "Message", "Message/20120305.wav", "", "a message"},
        {"an installer's icon put in place, its folder's parent swapped", "Database/My Icons",
         "Database/My Icons/Rooms/Hall.jpg", ".Hall.jpg.tessaro-save-Abc123", "new icon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Outside, files of the same names, as an attacker would mirror them.
        QDir(outside.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(outside.path()));
        const QString relative = QDir(root).relativeFilePath(Path(c.file));
        const QString below = QString(c.file).mid(int(qstrlen(c.folder)) + 1);
        const QString outsideFile = outside.filePath(below);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(outsideFile).absolutePath()));
        for (const QString& name : {outsideFile, QFileInfo(outsideFile).absolutePath() + "/" + c.temporary}) {
            if (name.endsWith('/')) continue;
            QFile mirror(name);
            ASSERT_TRUE(mirror.open(QIODevice::WriteOnly) && mirror.write("outside") == 7);
        }
        WriteFile(c.file, c.digestOf == "a message" ? "a message" : "old");
        if (*c.temporary) WriteFile(QFileInfo(relative).path() + "/" + c.temporary, c.digestOf);
        Sql(kRecordTable);
        Sql("delete from Prepared_File");
        Sql("insert into Prepared_File(FilePath, TempName, Digest) values(?, ?, ?)",
            {relative, QString::fromLatin1(c.temporary), Digest(c.digestOf)});
        const std::map<QString, QByteArray> outsideBefore = Tree(outside.path());

        swapFolder = Path(c.folder);
        swapLink = outside.path();
        data::SetStartActHook(&SwapFolderForLink);
        const data::CutOffFiles found = home::FinishCutOffSaves();
        data::SetStartActHook(nullptr);
        EXPECT_TRUE(swapFolder.isEmpty()) << "the start never came to the act";

        EXPECT_TRUE(Tree(outside.path()) == outsideBefore) << "a file outside the data root changed";
        // The act happened in the folder checked, now aside.
        const QString aside = Path(QString(c.folder) + ".aside/" + below);
        EXPECT_EQ(QFile(aside).exists(), *c.temporary != 0) << aside.toStdString();
        if (*c.temporary) {
            QFile placed(aside);
            ASSERT_TRUE(placed.open(QIODevice::ReadOnly));
            EXPECT_EQ(placed.readAll(), c.digestOf);
        }
        EXPECT_EQ(found.placed.size(), 1) << found.problems.join('\n').toStdString();
        QFile::remove(Path(c.folder));
        ASSERT_TRUE(QDir().rename(Path(QString(c.folder) + ".aside"), Path(c.folder)));
    }
}

// Many records are finished in one go: their records cleared in one
// transaction and each folder synced once (one commit a record took
// minutes for ten thousand), and a box of many problems shows the first
// few and how many more.
TEST_F(CutOffSaves, TenThousandRecordsAreFinishedTogetherAndABoxShowsTheFirstFew) {
    Sql(kRecordTable);
    {
        const support::TestsOwnWrite own;
        data::Transaction transaction(PanelDb());
        QSqlQuery q(PanelDb());
        ASSERT_TRUE(q.prepare("insert into Prepared_File(FilePath, TempName, Digest) values(?, ?, ?)"));
        for (int i = 0; i < 10000; ++i) {
            const QString name = QStringLiteral("Sound %1.wav").arg(i);
            if (i % 2 == 0) { // a prepared sound, put in place
                WriteFile("wav/." + name + ".tessaro-save-Abc123", "sound " + QByteArray::number(i));
                q.addBindValue("wav/" + name);
                q.addBindValue("." + name + ".tessaro-save-Abc123");
                q.addBindValue(Digest("sound " + QByteArray::number(i)));
            } else { // a photo: refused
                q.addBindValue(QStringLiteral("Photos/%1.jpg").arg(i));
                q.addBindValue(QString(""));
                q.addBindValue(QString(""));
            }
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
        ASSERT_TRUE(transaction.commit());
    }
    int folderSyncs = 0;
    data::SetFileCallHook([](const char* call, int) {
        if (std::strcmp(call, "fsync folder") == 0) ++*syncsSeen;
    });
    syncsSeen = &folderSyncs;
    const data::CutOffFiles found = home::FinishCutOffSaves();
    data::SetFileCallHook(nullptr);
    EXPECT_EQ(found.placed.size(), 5000);
    EXPECT_EQ(found.cleared.size(), 5000);
    EXPECT_EQ(Rows("Prepared_File", {"ID"}), QStringList()) << "every record is cleared";
    EXPECT_EQ(ReadFile("wav/Sound 9998.wav"), "sound 9998");
    EXPECT_LE(folderSyncs, 2) << "the folder is synced once, not once a file";
    ASSERT_EQ(ErrorBoxes(), 1);
    const QString box = notifier.texts.join('\n');
    EXPECT_EQ(box.count("is no file that saves write"), 5) << box.toStdString();
    EXPECT_TRUE(box.contains("(and 4995 more)")) << box.toStdString();
}

// A library write with a picture, recorded in the media database and killed
// after its commit, is finished by the next panel start; a picture prepared
// there that no record names (an import that never committed) goes. The
// media database's records are finished before its picture folder is
// cleaned, else the committed picture would be taken for a leftover. A
// picture an earlier version's import left half-written goes too.
TEST_F(CutOffSaves, AMediaSaveKilledAfterItsCommitIsFinishedAtTheNextStart) {
    MediaSql("create table Cover(Name text)");
    WriteFile("Video/pic/poster.jpg", "old poster");
    WriteFile("Video/pic/.scene.jpg.tessaro-save-Xyz789", "never committed");
    WriteFile("Video/pic/.picture-Ab12Cd", "an earlier version's import, cut off");
    ASSERT_TRUE(KilledMediaSave()) << "the save was not cut";
    EXPECT_EQ(MediaRows("Cover", {"Name"}), QStringList{"poster.jpg"}) << "the commit came before the cut";
    EXPECT_EQ(ReadFile("Video/pic/poster.jpg"), "old poster");

    const data::CutOffFiles found = home::FinishCutOffSaves();

    EXPECT_EQ(found.placed, QStringList{"Video/pic/poster.jpg"});
    EXPECT_TRUE(found.problems.isEmpty()) << found.problems.join('\n').toStdString();
    EXPECT_EQ(ReadFile("Video/pic/poster.jpg"), "new poster");
    EXPECT_EQ(QDir(Path("Video/pic")).entryList(QDir::Files | QDir::Hidden), QStringList{"poster.jpg"});
    EXPECT_EQ(ErrorBoxes(), 0) << notifier.shown.join('\n').toStdString();
}

// The media database is locked by another program when the panel starts, so
// the panel goes on without it: the pictures a committed import prepared in
// Video/pic stay (the start removed them as leftovers, and the next start
// cleared their records without a word), while the panel's own folders are
// cleaned. Once the lock is gone, the next start puts them in place.
TEST_F(CutOffSaves, AStartWithoutTheMediaDatabaseLeavesItsFoldersAsTheyAre) {
    MediaSql("create table Cover(Name text)");
    WriteFile("Video/pic/poster.jpg", "old poster");
    ASSERT_TRUE(KilledMediaSave()) << "the save was not cut";
    WriteFile("wav/.bell.wav.tessaro-save-Abc123", "prepared, never committed");
    const QStringList prepared =
        QDir(Path("Video/pic")).entryList({".poster.jpg.tessaro-save-*"}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(prepared.size(), 1);

    // Another program holds the media database.
    data::CloseMediaDatabase();
    sqlite3* other = nullptr;
    ASSERT_EQ(::sqlite3_open(QFile::encodeName(Path("Database/Video/Video.db")).constData(), &other),
              SQLITE_OK);
    ASSERT_EQ(::sqlite3_exec(other, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(home::OpenVideoDatabase(), home::DatabaseOpen::Refused);
    const data::CutOffFiles locked = home::FinishCutOffSaves();
    EXPECT_TRUE(locked.placed.isEmpty());
    EXPECT_EQ(QDir(Path("Video/pic")).entryList({".poster.jpg.tessaro-save-*"}, QDir::Files | QDir::Hidden),
              prepared)
        << "the prepared picture was removed";
    EXPECT_FALSE(QFile::exists(Path("wav/.bell.wav.tessaro-save-Abc123")))
        << "the panel's folders are cleaned";
    ::sqlite3_exec(other, "rollback", nullptr, nullptr, nullptr);
    ::sqlite3_close(other);

    ASSERT_EQ(home::OpenVideoDatabase(), home::DatabaseOpen::Opened);
    const data::CutOffFiles found = home::FinishCutOffSaves();
    EXPECT_EQ(found.placed, QStringList{"Video/pic/poster.jpg"});
    EXPECT_TRUE(found.problems.isEmpty()) << found.problems.join('\n').toStdString();
    EXPECT_EQ(ReadFile("Video/pic/poster.jpg"), "new poster");
}

// Another program write-locks a database after the start has opened it and
// before the start reads its records (past the busy timeout): the start
// cannot even say whether the database has a record, and that is no empty
// record. The file a save kept for the start stays beside its place with
// its record, that database's folders are not cleaned, and a line says why;
// the next start, free, puts the file in place. (The question that failed
// was taken for "no table": the kept file was removed as a leftover, and
// the start after cleared the record without a word, the rows naming a
// file that was lost.) For a sound of the panel database and a picture of
// the media library.
namespace {
QString lockWhen; // the connection whose records are about to be read
QString lockFile; // its database file
sqlite3* lockHolder = nullptr;
void LockBeforeRead(const QString& connection) {
    if (connection != lockWhen || lockHolder) return;
    ASSERT_EQ(::sqlite3_open(QFile::encodeName(lockFile).constData(), &lockHolder), SQLITE_OK);
    ASSERT_EQ(::sqlite3_exec(lockHolder, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
}
void Unlock() {
    if (!lockHolder) return;
    ::sqlite3_exec(lockHolder, "rollback", nullptr, nullptr, nullptr);
    ::sqlite3_close(lockHolder);
    lockHolder = nullptr;
}
} // namespace

TEST_F(CutOffSaves, ADatabaseLockedBeforeItsRecordsAreReadKeepsTheFilesItsSavesKept) {
    struct Case {
        const char* name;
        const char* connection;
        const char* database;
        const char* file;
        const char* prepared;
        const char* leftover; // a prepared file no record names, in the same folder
    };
    const Case cases[] = {
        {"a sensor's sound", data::kPanelConnection, "Database/DB.db", "wav/alarm.wav",
         "wav/.alarm.wav.tessaro-save-Abc123", "wav/.bell.wav.tessaro-save-Xyz789"},
        {"an imported picture", data::kMediaConnection, "Database/Video/Video.db", "Video/pic/cover.jpg",
         "Video/pic/.cover.jpg.tessaro-save-Abc123", "Video/pic/.scene.jpg.tessaro-save-Xyz789"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool panel = std::string(c.connection) == data::kPanelConnection;
        WriteFile(c.file, "old");
        WriteFile(c.prepared, "saved");
        WriteFile(c.leftover, "never committed");
        const QString recordSql = "insert into Prepared_File(FilePath, TempName, Digest) values(?, ?, ?)";
        const QVariantList record{c.file, QFileInfo(c.prepared).fileName(), Digest("saved")};
        if (panel) {
            Sql(kRecordTable);
            Sql(recordSql, record);
        } else {
            MediaSql(kRecordTable);
            MediaSql(recordSql, record);
        }
        notifier.texts.clear();

        lockWhen = QString::fromLatin1(c.connection);
        lockFile = Path(c.database);
        data::SetStartReadHook(&LockBeforeRead);
        const data::CutOffFiles locked = home::FinishCutOffSaves();
        data::SetStartReadHook(nullptr);
        ASSERT_TRUE(lockHolder) << "the seam did not lock the database";
        Unlock();

        EXPECT_TRUE(locked.placed.isEmpty()) << locked.placed.join(' ').toStdString();
        EXPECT_EQ(ReadFile(c.prepared), "saved") << "the kept file was removed";
        EXPECT_EQ(ReadFile(c.leftover), "never committed") << "a folder of the locked database was cleaned";
        EXPECT_EQ(ReadFile(c.file), "old");
        const QString box = notifier.texts.join('\n');
        EXPECT_TRUE(
            box.contains(QStringLiteral("Left for the next start:\n- %1: the record of saved files cannot "
                                        "be read (database is locked)")
                             .arg(c.database)))
            << box.toStdString();
        EXPECT_FALSE(box.contains("were cleared")) << box.toStdString();
        EXPECT_EQ((panel ? Rows("Prepared_File", {"FilePath"}) : MediaRows("Prepared_File", {"FilePath"})),
                  QStringList{c.file})
            << "the record was cleared";

        // The next start, with nobody holding the database.
        notifier.texts.clear();
        const data::CutOffFiles free = home::FinishCutOffSaves();
        EXPECT_EQ(free.placed, QStringList{c.file});
        EXPECT_TRUE(free.problems.isEmpty()) << free.problems.join('\n').toStdString();
        EXPECT_EQ(ReadFile(c.file), "saved");
        EXPECT_FALSE(QFile::exists(Path(c.leftover))) << "the free start cleans the folder";
        EXPECT_EQ((panel ? Rows("Prepared_File", {"FilePath"}) : MediaRows("Prepared_File", {"FilePath"})),
                  QStringList());
    }
}
