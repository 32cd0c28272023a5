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
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>
#include <map>

namespace {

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

    // A folder outside the data root that no record may reach.
    QTemporaryDir outside;
};

} // namespace

TEST_F(CutOffSaves, RecordsOfFilesNoSaveWritesAreClearedWithNothingTouched) {
    const QString outsideFile = QDir(root).relativeFilePath(outside.filePath("canary.txt"));
    struct Case {
        const char* name;
        QString file;          // the recorded file, relative to the data root
        const char* temporary; // the recorded prepared file ("": a file to go)
        QByteArray digestOf;   // what the recorded digest is of
        std::function<void(CutOffSaves&)> scene;
        const char* problem; // in the box
    };
    const std::vector<Case> cases = {
        {"the panel database to go",
         "Database/DB.db",
         "",
         "",
         {},
         "Database/DB.db is no file that saves write"},
        {"the media database to go", "Database/Video/Video.db", "", "", {}, "is no file that saves write"},
        {"the panel database's journal to go",
         "Database/DB.db-journal",
         "",
         "",
         {},
         "is no file that saves write"},
        {"the lock file to go", "tessaro.lock", "", "", {}, "tessaro.lock is no file that saves write"},
        {"a photo to go", "Photos/02 Noon.jpg", "", "", {}, "Photos/02 Noon.jpg is no file that saves write"},
        {"a photo replaced",
         "Photos/02 Noon.jpg",
         ".02 Noon.jpg.tessaro-save-Abc123",
         "new noon",
         {},
         "is no file that saves write"},
        {"a file to go in a save folder that links outside", "Message/canary.txt", "", "",
         [](CutOffSaves& t) { t.LinkToOutside("Message", t.outside.path()); }, "reached through a link"},
        {"a file replaced in a save folder reached through a link", "Database/My Icons/Rooms/canary.txt",
         ".canary.txt.tessaro-save-Abc123", "prepared outside",
         [](CutOffSaves& t) { t.LinkToOutside("Database/My Icons", t.outside.path()); },
         "reached through a link"},
        {"a prepared names file that is a link out of the root", "Database/Config/English.ini",
         ".English.ini.tessaro-save-Abc123", "canary",
         [](CutOffSaves& t) {
             ASSERT_TRUE(QFile::link(t.outside.filePath("canary.txt"),
                                     t.Path("Database/Config/.English.ini.tessaro-save-Abc123")));
         },
         "no plain file"},
        {"a file outside the data root to go", outsideFile, "", "", {}, "lies outside the data root"},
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
            WriteFile("tessaro.lock", "lock");
            for (const QString& folder : {outside.path(), outside.filePath("Rooms")}) {
                QFile canary(folder + "/canary.txt");
                ASSERT_TRUE(canary.open(QIODevice::WriteOnly) && canary.write("canary") == 6);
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
                                      *c.temporary ? Digest(c.digestOf) : QString("")};
            const QString insert = "insert into Prepared_File(FilePath, TempName, Digest) values(?, ?, ?)";
            if (std::string(db) == "panel")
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
            EXPECT_TRUE(notifier.texts.join('\n').contains(c.problem))
                << notifier.texts.join('\n').toStdString();

            for (const char* link :
                 {"Message", "Database/My Icons", "Database/Config/.English.ini.tessaro-save-Abc123"})
                if (QFileInfo(Path(link)).isSymLink()) QFile::remove(Path(link));
        }
    }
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
    ASSERT_TRUE(support::KilledAtFirstRename([this] {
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
    })) << "the save was not cut";
    EXPECT_EQ(MediaRows("Cover", {"Name"}), QStringList{"poster.jpg"}) << "the commit came before the cut";
    EXPECT_EQ(ReadFile("Video/pic/poster.jpg"), "old poster");

    const data::CutOffFiles found = home::FinishCutOffSaves();

    EXPECT_EQ(found.placed, QStringList{"Video/pic/poster.jpg"});
    EXPECT_TRUE(found.problems.isEmpty()) << found.problems.join('\n').toStdString();
    EXPECT_EQ(ReadFile("Video/pic/poster.jpg"), "new poster");
    EXPECT_EQ(QDir(Path("Video/pic")).entryList(QDir::Files | QDir::Hidden), QStringList{"poster.jpg"});
    EXPECT_EQ(ErrorBoxes(), 0) << notifier.shown.join('\n').toStdString();
}
