// Several files of one action, all or none: a file set replaces none of its
// files when one cannot be written; with rows of a database, the files are
// recorded in the rows' transaction, and a start after a cut puts in place
// what a committed save prepared and drops what an uncommitted one did. The
// commit is on the disk before a file is put in place, so that a power cut
// never keeps the files and rolls the rows back.
#include "core/data/data_root.h"
#include "core/data/database.h"
#include "core/data/failure_note.h"
#include "core/data/file_save.h"
#include "core/data/files_with_rows.h"

#include "tests/support/full_disk.h"
#include "tests/support/killed_at_rename.h"
#include "tests/support/power_cut.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <utility>

namespace {

// The file whose rename the file writer's next rename call finds refused: a
// folder is made in its place just before it (the rename fails with "Is a
// directory").
QStringList blockedAtRename;
void BlockAtRename(const char* call, int) {
    if (std::strcmp(call, "rename") != 0 || blockedAtRename.isEmpty()) return;
    for (const QString& blocked : std::exchange(blockedAtRename, {})) {
        QFile::remove(blocked);
        QDir().mkpath(blocked);
    }
}

class FilesWithRows : public testing::Test {
  public:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        data::SetDataRoot(dir.path());
        for (const char* folder : {"ScreenPic0", "ScreenPic1", "ScreenPic2", "Database/Config"})
            ASSERT_TRUE(QDir().mkpath(Path(folder)));
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("files-with-rows"));
        db.setDatabaseName(Path("rows.db"));
        ASSERT_TRUE(db.open());
        Exec("create table Room(ID integer, Name text)");
        Exec("insert into Room values(1, 'Hall')");
    }
    void TearDown() override {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("files-with-rows"));
        data::ResetDataRoot();
    }
    QString Path(const QString& relative) const { return dir.filePath(relative); }
    void Exec(const QString& sql, const QVariantList& values = {}) {
        QSqlQuery q(db);
        ASSERT_TRUE(data::PrepareExec(q, sql, values)) << sql.toStdString();
    }
    QString Value(const QString& sql) {
        QSqlQuery q(db);
        return q.exec(sql) && q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    }
    static QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    static void Write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // Every file under the data root but the database, with its content.
    QStringList Files() const {
        QStringList files;
        for (const char* folder : {"ScreenPic0", "ScreenPic1", "ScreenPic2", "Database/Config"})
            for (const QString& name :
                 QDir(Path(folder)).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
                files << QStringLiteral("%1/%2=%3")
                             .arg(folder, name, QString::fromLatin1(Read(Path(folder) + '/' + name)));
        return files;
    }
    // The three skins' pictures of a room and its names file, as before a save.
    void OldFiles() {
        for (int skin = 0; skin < 3; ++skin)
            Write(Path(QStringLiteral("ScreenPic%1/Kitchen.jpg").arg(skin)), "old picture");
        Write(Path("Database/Config/English.ini"), "[DBRoom]\n00001=Hall\n");
        Write(Path("upload.jpg"), "uploaded");
    }

    QTemporaryDir dir;
    QSqlDatabase db;
};

} // namespace

TEST_F(FilesWithRows, AFileSetReplacesAllOfItsFilesOrNone) {
    struct Case {
        const char* name;
        std::function<void(FilesWithRows&)> trouble; // set up before the set is written
        bool fillsDisk;                              // big third picture past a small size limit
        const char* reason;                          // the failure's reason; "" when it is saved
    };
    const Case cases[] = {
        {"every file written", {}, false, ""},
        {"a folder stands where the third file goes",
         [](FilesWithRows& t) {
             ASSERT_TRUE(QFile::remove(t.Path("ScreenPic2/Kitchen.jpg")));
             ASSERT_TRUE(QDir().mkpath(t.Path("ScreenPic2/Kitchen.jpg")));
         },
         false, "cannot write ScreenPic2/Kitchen.jpg: it is a folder"},
        {"the disk fills at the third file", {}, true, "cannot write ScreenPic2/Kitchen.jpg: File too large"},
        {"the source of a copy is gone",
         [](FilesWithRows& t) { ASSERT_TRUE(QFile::remove(t.Path("upload.jpg"))); }, false,
         "cannot read upload.jpg: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Path("ScreenPic2/Kitchen.jpg")).removeRecursively();
        OldFiles();
        Write(Path("ScreenPic1/Gone.jpg"), "to go");
        if (c.trouble) c.trouble(*this);
        const QStringList before = Files();
        data::FailureWatch watch;
        bool saved;
        {
            data::FileSet files;
            files.AddCopy(Path("upload.jpg"), Path("ScreenPic0/Kitchen.jpg"));
            files.Add(Path("ScreenPic1/Kitchen.jpg"), "new picture");
            files.Add(Path("ScreenPic2/Kitchen.jpg"), c.fillsDisk ? QByteArray(4096, 'n') : "new picture");
            files.Remove(Path("ScreenPic1/Gone.jpg"));
            std::optional<support::FullDisk> fills;
            if (c.fillsDisk) fills.emplace(1024);
            saved = files.Commit();
            if (!saved) {
                EXPECT_TRUE(files.ErrorString().startsWith(c.reason)) << files.ErrorString().toStdString();
            }
        }
        if (*c.reason) {
            EXPECT_FALSE(saved);
            EXPECT_EQ(Files(), before) << "a file changed, or something was left beside one";
            EXPECT_TRUE(watch.Reason().startsWith(c.reason)) << watch.Reason().toStdString();
        } else {
            EXPECT_TRUE(saved);
            EXPECT_EQ(Files(),
                      (QStringList{"ScreenPic0/Kitchen.jpg=uploaded", "ScreenPic1/Kitchen.jpg=new picture",
                                   "ScreenPic2/Kitchen.jpg=new picture",
                                   "Database/Config/English.ini=[DBRoom]\n00001=Hall\n"}));
        }
    }
}

TEST_F(FilesWithRows, RowsAndFilesAreCommittedTogetherOrNotAtAll) {
    struct Case {
        const char* name;
        bool writeSucceeds;
        bool blockAFile;
        bool saved;
    };
    const Case cases[] = {
        {"both saved", true, false, true},
        {"the rows' write fails", false, false, false},
        {"a file cannot be written", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Path("ScreenPic2/Kitchen.jpg")).removeRecursively();
        OldFiles();
        Exec("update Room set Name='Hall'");
        if (c.blockAFile) {
            ASSERT_TRUE(QFile::remove(Path("ScreenPic2/Kitchen.jpg")));
            ASSERT_TRUE(QDir().mkpath(Path("ScreenPic2/Kitchen.jpg")));
        }
        Write(Path("ScreenPic1/Gone.jpg"), "to go");
        const QStringList before = Files();
        data::FileSet files;
        for (int skin = 0; skin < 3; ++skin)
            files.AddCopy(Path("upload.jpg"), Path(QStringLiteral("ScreenPic%1/Kitchen.jpg").arg(skin)));
        files.Remove(Path("ScreenPic1/Gone.jpg")); // goes with the rows
        const bool saved = data::CommitWithFiles(
            db,
            [&] {
                QSqlQuery q(db);
                return data::PrepareExec(q, "update Room set Name='Kitchen'") && c.writeSucceeds;
            },
            files);
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(Value("select Name from Room"), c.saved ? "Kitchen" : "Hall");
        if (c.saved) {
            for (int skin = 0; skin < 3; ++skin)
                EXPECT_EQ(Read(Path(QStringLiteral("ScreenPic%1/Kitchen.jpg").arg(skin))), "uploaded");
            EXPECT_FALSE(QFile::exists(Path("ScreenPic1/Gone.jpg")));
        } else {
            EXPECT_EQ(Files(), before);
        }
        // Nothing is left to finish at the next start.
        const QString recorded = Value("select count(*) from Prepared_File");
        EXPECT_TRUE(recorded == "0" || recorded == "<none>") << recorded.toStdString();
    }
}

// A power cut at each call of a save keeps what the save synced before it:
// wherever a picture is kept new, the rows are kept new too (a journal the
// commit removed but the disk kept would roll them back).
TEST_F(FilesWithRows, ACommitIsOnTheDiskBeforeItsFilesArePutInPlace) {
    OldFiles();
    db.close();
    support::SyncRecord record;
    {
        support::SyncRecorder recorder(dir.path());
        ASSERT_TRUE(db.open()); // watched by the recorder
        recorder.Arm();
        data::FileSet files;
        for (int skin = 0; skin < 3; ++skin)
            files.AddCopy(Path("upload.jpg"), Path(QStringLiteral("ScreenPic%1/Kitchen.jpg").arg(skin)));
        ASSERT_TRUE(data::CommitWithFiles(
            db,
            [&] {
                QSqlQuery q(db);
                return data::PrepareExec(q, "update Room set Name='Kitchen'");
            },
            files));
        db.close();
        record = recorder;
    }
    ASSERT_TRUE(db.open());

    int filesKeptNew = 0;
    for (int cut = 1; cut <= record.Calls() + 1; ++cut) {
        SCOPED_TRACE("power cut before call " + std::to_string(cut) + " of " +
                     std::to_string(record.Calls()));
        const support::SyncRecord::Root kept = record.KeptAt(cut);
        int pictures = 0;
        for (int skin = 0; skin < 3; ++skin)
            pictures += kept.files.value(QStringLiteral("ScreenPic%1/Kitchen.jpg").arg(skin)) == "uploaded";
        if (pictures == 0) continue;
        ++filesKeptNew;
        // The rows as SQLite finds them there, a journal kept rolled back.
        QTemporaryDir cutRoot;
        ASSERT_TRUE(cutRoot.isValid());
        for (auto file = kept.files.cbegin(); file != kept.files.cend(); ++file) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(cutRoot.filePath(file.key())).absolutePath()));
            Write(cutRoot.filePath(file.key()), file.value());
        }
        {
            QSqlDatabase rows = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("kept"));
            rows.setDatabaseName(cutRoot.filePath("rows.db"));
            ASSERT_TRUE(rows.open());
            QSqlQuery q(rows);
            ASSERT_TRUE(q.exec("select Name from Room") && q.next());
            EXPECT_EQ(q.value(0).toString(), "Kitchen") << pictures << " pictures new, the rows old";
        }
        QSqlDatabase::removeDatabase(QStringLiteral("kept"));
    }
    EXPECT_GT(filesKeptNew, 0);
}

// What a cut left between a commit and its files, as a start finds it. A
// file to go is removed only where saves remove such files, and only while
// it is the file the save deleted.
TEST_F(FilesWithRows, AStartFinishesWhatACommittedSavePreparedAndDropsTheRest) {
    const auto digest = [](const QByteArray& bytes) {
        return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    };
    struct Case {
        const char* name;
        const char* file;      // the recorded file (relative to the data root)
        const char* temporary; // the recorded temporary file's name ("" for a file to go)
        bool temporaryThere;   // the prepared file ("new") is there
        const char* digestOf;  // what the recorded digest is of
        bool recorded;         // false: a prepared file nobody recorded
        const char* removes;   // the files the folder's saves remove
        const char* content;   // the file afterwards
        const char* problem;   // what the start says ("": nothing)
    };
    const Case cases[] = {
        {"a committed save's file is put in place", "ScreenPic0/Kitchen.jpg",
         ".Kitchen.jpg.tessaro-save-Abc123", true, "new", true, "", "new", ""},
        {"one already in place before the cut", "ScreenPic0/Kitchen.jpg", ".Kitchen.jpg.tessaro-save-Abc123",
         false, "old picture", true, "", "old picture", ""},
        // Gone, while the file in place is another: said, not taken for
        // done without a word.
        {"a prepared file gone, the file in place not the one saved", "ScreenPic0/Kitchen.jpg",
         ".Kitchen.jpg.tessaro-save-Abc123", false, "new", true, "", "old picture",
         "the prepared ScreenPic0/Kitchen.jpg is gone and ScreenPic0/Kitchen.jpg is not what was saved"},
        // Changed by hand since: said as what the start does with it (it
        // said the files "were left as they were" while it removed it).
        {"a prepared file that is not what was saved", "ScreenPic0/Kitchen.jpg",
         ".Kitchen.jpg.tessaro-save-Abc123", true, "other", true, "", "old picture",
         "the prepared ScreenPic0/Kitchen.jpg is not what was saved (it was changed since): it is removed"},
        {"a prepared file nobody recorded", "ScreenPic0/Kitchen.jpg", ".Kitchen.jpg.tessaro-save-Abc123",
         true, "new", false, "", "old picture", ""},
        {"a file to go", "ScreenPic0/Kitchen.jpg", "", false, "old picture", true, "*.jpg", "<missing>", ""},
        {"a file to go that is no longer the one deleted", "ScreenPic0/Kitchen.jpg", "", false, "other", true,
         "*.jpg", "old picture", "no longer the file that was deleted"},
        {"a file to go whose record says not which", "ScreenPic0/Kitchen.jpg", "", false, "", true, "*.jpg",
         "old picture", "does not say which file was deleted"},
        {"a file to go where saves remove none", "ScreenPic0/Kitchen.jpg", "", false, "old picture", true, "",
         "old picture", "is no file that saves remove"},
        {"a file to go of a kind saves do not remove", "ScreenPic0/Kitchen.jpg", "", false, "old picture",
         true, "*.wav", "old picture", "is no file that saves remove"},
        {"a record of a file outside the data root", "../outside.jpg", ".outside.jpg.tessaro-save-Abc123",
         true, "new", true, "", "old picture", "lies outside the data root"},
        {"a record whose temporary file is another file's", "ScreenPic0/Kitchen.jpg",
         ".English.ini.tessaro-save-Abc123", true, "new", true, "", "old picture", "is no prepared file of"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OldFiles();
        Exec("drop table if exists Prepared_File");
        const QString folder = QFileInfo(Path(c.file)).absolutePath();
        const QString temporary = folder + '/' + c.temporary;
        if (c.temporaryThere) Write(temporary, "new");
        if (c.recorded) {
            Exec("create table Prepared_File(ID integer primary key, FilePath text not null, TempName text "
                 "not null, Digest text not null)");
            Exec("insert into Prepared_File(FilePath, TempName, Digest) values(?, ?, ?)",
                 {QString::fromLatin1(c.file), QString::fromLatin1(c.temporary),
                  *c.digestOf ? digest(c.digestOf) : QString("")});
        }
        const data::CutOffFiles found =
            data::FinishCutOffFiles({{db, {{Path("ScreenPic0"), QString::fromLatin1(c.removes), {}}}}});
        EXPECT_EQ(Read(Path("ScreenPic0/Kitchen.jpg")), c.content);
        EXPECT_EQ(found.problems.join(' ').contains(c.problem), true)
            << found.problems.join(' ').toStdString();
        if (!*c.problem) {
            EXPECT_TRUE(found.problems.isEmpty()) << found.problems.join(' ').toStdString();
        }
        EXPECT_EQ(Value("select count(*) from Prepared_File"), c.recorded ? "0" : "<none>");
        if (std::string(c.file) == "../outside.jpg") {
            EXPECT_TRUE(QFile::exists(temporary)) << "a file outside the data root is left alone";
            QFile::remove(temporary);
        } else {
            EXPECT_EQ(QDir(folder).entryList({"*.tessaro-save-*"}, QDir::Files | QDir::Hidden), QStringList())
                << "a prepared file was left";
        }
    }
}

// The rows committed, the renames of two files refused: the save is stored,
// each prepared file stays with its record (it was dropped at once, and the
// next start found the record without its file: rows new, file old for
// good), the watch learns which files follow, each with its own reason (each
// was given the first one's), and the next start puts them in place.
TEST_F(FilesWithRows, FilesNotPutInPlaceAfterTheCommitArePutThereByTheNextStart) {
    OldFiles();
    data::FailureWatch watch;
    data::FileSet files;
    files.AddCopy(Path("upload.jpg"), Path("ScreenPic0/Kitchen.jpg"));
    files.Add(Path("ScreenPic1/Kitchen.jpg"), "new picture");
    blockedAtRename = QStringList{Path("ScreenPic0/Kitchen.jpg"), Path("ScreenPic1/Kitchen.jpg")};
    data::SetFileCallHook(&BlockAtRename);
    const bool saved = data::CommitWithFiles(
        db,
        [&] {
            QSqlQuery q(db);
            return data::PrepareExec(q, "update Room set Name='Kitchen'");
        },
        files);
    data::SetFileCallHook(nullptr);
    EXPECT_TRUE(saved) << "the rows are stored";
    EXPECT_EQ(Value("select Name from Room"), "Kitchen");
    const QStringList left{"ScreenPic0/Kitchen.jpg", "ScreenPic1/Kitchen.jpg"};
    EXPECT_EQ(watch.LeftForStart(), left);
    ASSERT_EQ(watch.LeftForStartReasons().size(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(watch.LeftForStartReasons()[i].startsWith("cannot write " + left[i] + ": Is a directory"))
            << watch.LeftForStartReasons()[i].toStdString();
    for (const char* folder : {"ScreenPic0", "ScreenPic1"})
        EXPECT_EQ(
            QDir(Path(folder)).entryList({".Kitchen.jpg.tessaro-save-*"}, QDir::Files | QDir::Hidden).size(),
            1)
            << "the prepared file was dropped in " << folder;

    // Whatever refused the renames is gone by the next start.
    for (const QString& file : left)
        ASSERT_TRUE(QDir().rmdir(Path(file)));
    const data::CutOffFiles found = data::FinishCutOffFiles(db, {Path("ScreenPic0"), Path("ScreenPic1")});
    EXPECT_TRUE(found.problems.isEmpty()) << found.problems.join(' ').toStdString();
    EXPECT_EQ(found.placed, left);
    EXPECT_EQ(Read(Path("ScreenPic0/Kitchen.jpg")), "uploaded");
    EXPECT_EQ(Read(Path("ScreenPic1/Kitchen.jpg")), "new picture");
    EXPECT_EQ(Value("select count(*) from Prepared_File"), "0");
    EXPECT_EQ(QDir(Path("ScreenPic0")).entryList({"*.tessaro-save-*"}, QDir::Files | QDir::Hidden),
              QStringList());
}

// A save killed after its commit is finished by the next start whatever its
// file's name: the writer cuts a long name in the temporary file's name at
// a number of bytes, and the start's check cuts it at the same bytes (it cut
// at as many characters: a name of 110 Cyrillic letters, 220 bytes, was
// never finished), never inside a character.
TEST_F(FilesWithRows, ASaveKilledAfterItsCommitIsFinishedWhateverItsFileIsNamed) {
    const QString cyrillic = QString(110, QChar(0x0416)); // Ж, two bytes each
    const struct Case {
        const char* name;
        QString file;
    } cases[] = {
        {"a short name", QStringLiteral("English.ini")},
        {"110 Cyrillic letters", cyrillic},
        {"an odd byte, then 110 Cyrillic letters (the cut falls inside one)", "x" + cyrillic},
        {"240 Latin letters", QString(240, QLatin1Char('n'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec("update Room set Name='Hall'");
        const QString file = Path("Database/Config/") + c.file;
        Write(file, "old");
        ASSERT_TRUE(support::KilledAtFirstRename([&] {
            data::FileSet files;
            files.Add(file, "new");
            data::CommitWithFiles(
                db,
                [&] {
                    QSqlQuery q(db);
                    return data::PrepareExec(q, "update Room set Name='Kitchen'");
                },
                files);
        })) << "the save was not cut";
        EXPECT_EQ(Value("select Name from Room"), "Kitchen") << "the commit came before the cut";
        EXPECT_EQ(Read(file), "old");
        const data::CutOffFiles found = data::FinishCutOffFiles(db, {Path("Database/Config")});
        EXPECT_TRUE(found.problems.isEmpty()) << found.problems.join(' ').toStdString();
        EXPECT_EQ(Read(file), "new");
        EXPECT_EQ(QDir(Path("Database/Config")).entryList({"*.tessaro-save-*"}, QDir::Files | QDir::Hidden),
                  QStringList());
        QFile::remove(file);
    }
}
