// The import from a shared folder on a fixture tree: levels, one folder per
// name on a level, letter case, a second import, a symbolic-link loop, a
// folder whose name looks like SQL, covers of both shapes and an unreadable
// picture, names a share path cannot carry, a typed folder that leads out of
// its mount, cancelling, a failed commit and a full disk mid-import (nothing
// stays), the log line; the share path checks and the mount mapping.
#include "media/video/library_import.h"
#include "media/video/library_pictures.h"
#include "media/video/library_store.h"

#include "failing_commits.h"
#include "tests/support/cut_at_call.h"
#include "tests/support/cut_child.h"
#include "tests/support/full_disk.h"
#include "tests/support/harness.h"

#include "core/data/data_root.h"
#include "core/data/failure_note.h"
#include "core/data/file_save.h"
#include "core/data/files_with_rows.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <linux/capability.h>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace media;

namespace {

class LibraryImport : public support::Harness {
  protected:
    void SetUp() override {
        Harness::SetUp();
        OpenDatabases(Schema::Upgraded);
        share = root + "/share";
        for (const char* file :
             {"film.avi", "Drama/a.AVI", "Drama/Old/b.mkv", "Drama/notes.txt", "L1/L2/L3/L4/L5/deep.mp4",
              "L1/L2/top2.mp4", "x' or '1'='1/c.avi", "x/d.avi", "Empty/pic-only/lonely.jpg"})
            WriteFile("share/" + QString(file), "video");
        WritePicture("share/Drama/cover.jpg", Qt::red, QSize(60, 90));
        WritePicture("share/Drama/wide.jpg", Qt::blue, QSize(90, 60));
        WritePicture("share/Empty/pic-only/lonely.jpg", Qt::green, QSize(40, 40));
        WriteFile("share/Drama/broken.jpg", "not a picture");
        WriteFile("share/Drama/still.bmp", "BM");
        QFile::link(share, share + "/Drama/loop"); // a loop back to the top
    }
    ImportReport Import(ImportTarget target = {}, std::function<bool()> cancel = {}) {
        VideoImporter importer(MediaDb(), Path("Video/pic"));
        importer.Cancelled = std::move(cancel);
        return importer.Run(share, "\\\\server\\media", target);
    }
    QStringList Folders() const { return MediaRows("Video_Category_def", {"ID", "Remark", "LayerID"}, "ID"); }
    // name|level|parent name of every folder.
    QStringList Tree() const {
        QStringList out;
        for (const QString& row : SelectRowsConst("Video_Category_def F join Video_Category_RS L on "
                                                  "L.CategoryID=F.ID left join Video_Category_def P "
                                                  "on P.ID=L.ParentID",
                                                  "F.Remark, F.LayerID, P.Remark", "F.LayerID, F.Remark"))
            out << row;
        return out;
    }
    // Everything the import may write: the three tables and the picture folder.
    QStringList Library() const {
        QStringList pictures = QDir(Path("Video/pic")).entryList(QDir::Files | QDir::Hidden);
        pictures.sort();
        return QStringList() << Folders()
                             << MediaRows("Video_Info",
                                          {"VideoID", "CategoryID", "VideoName", "VideoNetPath", "PicNetPath",
                                           "PicNameOfInfo"},
                                          "VideoID")
                             << MediaRows("Video_Category_RS", {"ParentID", "CategoryID"},
                                          "ParentID,CategoryID")
                             << pictures;
    }
    void EmptyLibrary() {
        for (const char* table : {"Video_Info", "Video_Category_def", "Video_Category_RS"})
            MediaSql(QString("delete from ") + table);
    }
    QStringList SelectRowsConst(const QString& t, const QString& c, const QString& o) const {
        return const_cast<LibraryImport*>(this)->SelectRows(t, c, o);
    }
    // The rows of a select on the media database, fields joined by '|'.
    QStringList SelectRows(const QString& from, const QString& columns, const QString& orderBy) {
        QSqlQuery q(MediaDb());
        EXPECT_TRUE(
            q.exec("select " + columns + " from " + from + (orderBy.isEmpty() ? "" : " order by " + orderBy)))
            << q.lastError().text().toStdString();
        QStringList rows;
        while (q.next()) {
            QStringList fields;
            for (int i = 0; i < q.record().count(); ++i)
                fields << q.value(i).toString();
            rows << fields.join('|');
        }
        return rows;
    }
    QString share;
};

TEST_F(LibraryImport, FoldersBecomeLevelsFilesKeepTheirCaseDeepFilesGoToLevelFour) {
    const ImportReport report = Import();
    EXPECT_FALSE(report.Cancelled);
    EXPECT_EQ(Tree(), QStringList({"Drama|1|", "Empty|1|", "L1|1|", "Others|1|", "x|1|", "x' or '1'='1|1|",
                                   "L2|2|L1", "Old|2|Drama", "pic-only|2|Empty", "L3|3|L2", "L4|4|L3"}));
    EXPECT_EQ(SelectRows("Video_Info V join Video_Category_def F on F.ID=V.CategoryID",
                         "V.VideoName, V.StartLetter, V.VideoNetPath, V.TypeID, F.Remark", "V.VideoName"),
              QStringList({"a|A|\\\\server\\media\\Drama\\a.AVI|0|Drama",
                           "b|B|\\\\server\\media\\Drama\\Old\\b.mkv|0|Old",
                           "c|C|\\\\server\\media\\x' or '1'='1\\c.avi|0|x' or '1'='1",
                           "d|D|\\\\server\\media\\x\\d.avi|0|x",
                           "deep|D|\\\\server\\media\\L1\\L2\\L3\\L4\\L5\\deep.mp4|0|L4",
                           "film|F|\\\\server\\media\\film.avi|0|Others",
                           "top2|T|\\\\server\\media\\L1\\L2\\top2.mp4|0|L2"}));
    // Every folder that got videos has its marker row; the loop was not followed.
    EXPECT_EQ(
        SelectRows("Video_Category_RS L join Video_Category_def F on F.ID=L.ParentID where L.CategoryID=0",
                   "F.Remark", "F.Remark"),
        QStringList({"Drama", "L2", "L4", "Old", "Others", "x", "x' or '1'='1"}));
    EXPECT_EQ(MediaRows("Video_Category_def", {"Remark"}).filter("loop").size(), 0);
}

// A picture whose bytes are no JPEG is skipped and counted like every file
// left out; before, it was said with no "skipped" and not counted.
TEST_F(LibraryImport, LandscapeGivesTheInformationPictureUprightTheCoverAndABadOneIsSkipped) {
    const ImportReport report = Import();
    EXPECT_EQ(SelectRows("Video_Info", "VideoName, PicNetPath, PicNameOfInfo", "VideoName").first(),
              "a|cover.jpg|wide.jpg");
    EXPECT_EQ(report.Problems.filter("broken.jpg"),
              QStringList("\\\\server\\media\\Drama\\broken.jpg: not a readable JPEG picture; skipped"))
        << report.Problems.join("\n").toStdString();
    EXPECT_EQ(report.Skipped, 1);
    EXPECT_EQ(report.Counts().toStdString(), "7 videos, 11 folders, 2 pictures, 1 skipped");
    // Copied into the picture folder, the lonely one too; the .bmp is left alone.
    QStringList pics = QDir(Path("Video/pic")).entryList(QDir::Files);
    pics.sort();
    EXPECT_EQ(pics, QStringList({"cover.jpg", "lonely.jpg", "wide.jpg"}));
}

TEST_F(LibraryImport, ASecondImportAddsNothing) {
    Import();
    const QStringList folders = Folders();
    const QStringList videos =
        MediaRows("Video_Info", {"VideoID", "CategoryID", "VideoName", "PicNetPath"}, "VideoID");
    const QStringList links =
        MediaRows("Video_Category_RS", {"ParentID", "CategoryID"}, "ParentID,CategoryID");
    const ImportReport again = Import();
    EXPECT_EQ(again.Folders, 0);
    EXPECT_EQ(again.Videos, 0);
    EXPECT_EQ(Folders(), folders);
    EXPECT_EQ(MediaRows("Video_Info", {"VideoID", "CategoryID", "VideoName", "PicNetPath"}, "VideoID"),
              videos);
    EXPECT_EQ(MediaRows("Video_Category_RS", {"ParentID", "CategoryID"}, "ParentID,CategoryID"), links);
    EXPECT_EQ(QDir(Path("Video/pic")).entryList(QDir::Files).size(), 3);
}

TEST_F(LibraryImport, TheFolderNamedLikeSQLIsDeletedAlone) {
    Import();
    const QString id =
        SelectRows("Video_Category_def", "ID, Remark", "ID").filter("'1'='1").first().section('|', 0, 0);
    const int before = MediaRows("Video_Info", {"VideoID"}).size();
    EXPECT_TRUE(DeleteFolder(MediaDb(), Kind::Video, id.toInt()));
    EXPECT_EQ(MediaRows("Video_Info", {"VideoID"}).size(), before - 1);
    EXPECT_EQ(MediaRows("Video_Category_def", {"Remark"}).filter(QRegularExpression("^x")),
              QStringList({"x"}));
}

TEST_F(LibraryImport, IntoALevelOneFolderLooseFilesStayThereAndSubFoldersGoBelowIt) {
    const int movies = AddFolder(MediaDb(), Kind::Video, 0, "Movies").ID;
    Import({movies, 1});
    QStringList tree = Tree();
    EXPECT_TRUE(tree.contains("Drama|2|Movies"));
    EXPECT_TRUE(tree.contains("L3|4|L2"));
    EXPECT_FALSE(tree.filter("L4").size());
    EXPECT_FALSE(tree.filter("Others").size());
    EXPECT_EQ(SelectRows("Video_Info V join Video_Category_def F on F.ID=V.CategoryID",
                         "V.VideoName, F.Remark", "V.VideoName")
                  .filter(QRegularExpression("^(film|deep)\\|")),
              QStringList({"deep|L3", "film|Movies"}));
}

TEST_F(LibraryImport, AFolderNameIsOneFolderOnItsLevelWhereverItLies) {
    // The library tells its folders apart by name and level (the folder
    // dialog refuses a second name on a level; the pages look a folder up by
    // it): A/Extra and B/Extra are one level-2 folder "Extra", the first one
    // made, and an "Extra" already on level 2 elsewhere takes both.
    const QString extras = root + "/extras";
    for (const char* file : {"A/Extra/one.avi", "B/Extra/two.avi", "B/Extra/Deeper/three.avi"})
        WriteFile("extras/" + QString(file), "video");
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "Extra already under Movies" : "an empty library");
        EmptyLibrary();
        int extra = 0;
        if (existing)
            extra =
                AddFolder(MediaDb(), Kind::Video, AddFolder(MediaDb(), Kind::Video, 0, "Movies").ID, "Extra")
                    .ID;
        VideoImporter importer(MediaDb(), Path("Video/pic"));
        const ImportReport report = importer.Run(extras, "\\\\server\\extras", {});
        EXPECT_TRUE(report.Saved());
        EXPECT_EQ(report.Videos, 3);
        const QStringList tree = Tree();
        EXPECT_EQ(tree.filter(QRegularExpression("^Extra\\|")).size(), 1) << tree.join(' ').toStdString();
        if (existing) {
            EXPECT_TRUE(tree.contains("Extra|2|Movies"));
        }
        EXPECT_TRUE(tree.contains("Deeper|3|Extra"));
        // Both share folders' videos are in it, reachable by its name and level.
        const QString id =
            SelectRows("Video_Category_def where Remark='Extra' and LayerID=2", "ID", "").value(0);
        if (existing) {
            EXPECT_EQ(id, QString::number(extra));
        }
        EXPECT_EQ(
            SelectRows("Video_Info", "VideoName", "VideoName").filter(QRegularExpression("^(one|two)$")),
            QStringList({"one", "two"}));
        EXPECT_EQ(SelectRows("Video_Info where CategoryID=" + id, "VideoName", "VideoName"),
                  QStringList({"one", "two"}));
        // And the whole library keeps one folder per name on a level.
        EXPECT_EQ(SelectRows("Video_Category_def group by LayerID, Remark having count(*) > 1", "Remark", ""),
                  QStringList());
    }
}

TEST_F(LibraryImport, CancellingUndoesTheWholeImportWhereverItStops) {
    // A video and a cover made before stay; the cover file it names was
    // missing, and stays missing: the import's pictures are put in place
    // only with its rows, so an import undone leaves none of them, not even
    // one of a name a row made before names.
    const int movies = AddFolder(MediaDb(), Kind::Video, 0, "Movies").ID;
    MediaSql("insert into Video_Info(VideoID,CategoryID,VideoName,VideoNetPath,TypeID,PicNetPath) "
             "values(1,?,'Kept','\\\\server\\kept.avi',0,'cover.jpg')",
             {movies});
    WritePicture("Video/pic/stored-before.jpg", Qt::gray);
    const QStringList before = Library();
    const QRegularExpression picture("\\.(jpg|bmp)$");
    struct Case {
        const char* when;
        // Whether Cancelled answers true, by the times it was asked and the
        // pictures the progress line showed so far.
        std::function<bool(int asked, int pictures)> cancel;
    } cases[] = {
        {"at the first folder", [](int, int) { return true; }},
        {"during the walk", [](int asked, int) { return asked >= 4; }},
        {"while the pictures are given out", [](int, int pictures) { return pictures >= 2; }},
        {"just before the commit", [](int, int pictures) { return pictures >= 5; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        int asked = 0;
        QStringList progress;
        VideoImporter importer(MediaDb(), Path("Video/pic"));
        importer.OnProgress = [&](const QString& path) { progress << path; };
        importer.Cancelled = [&] { return c.cancel(++asked, int(progress.filter(picture).size())); };
        const ImportReport report = importer.Run(share, "\\\\server\\media", {});
        EXPECT_TRUE(report.Cancelled);
        EXPECT_FALSE(report.Saved());
        EXPECT_EQ(report.Videos + report.Folders + report.Pictures, 0);
        EXPECT_EQ(Library(), before);
        // The progress line names the share, never this machine's folders.
        for (const QString& path : progress)
            EXPECT_TRUE(path.startsWith("\\\\server\\media")) << path.toStdString();
        QFile::remove(Path("Video/pic/cover.jpg"));
    }
}

TEST_F(LibraryImport, AnImportWhoseCommitFailsStoresNothingAndSaysSo) {
    const QStringList before = Library();
    for (const bool native : {true, false}) {
        SCOPED_TRACE(native ? "on SQLite's handle" : "through QSqlQuery");
        const support::FailingCommits failing(MediaDb());
        VideoImporter importer(MediaDb(), Path("Video/pic"));
        importer.NativeStatements = native;
        const ImportReport report = importer.Run(share, "\\\\server\\media", {});
        EXPECT_FALSE(report.Cancelled);
        EXPECT_FALSE(report.Saved());
        EXPECT_THAT(report.Failure.toStdString(), ::testing::StartsWith("the changes cannot be saved: "));
        EXPECT_EQ(report.Videos + report.Folders + report.Pictures, 0);
        EXPECT_EQ(Library(), before); // the pictures it copied are gone too
    }
    // With commits working again the same import stores all of it.
    const ImportReport report = Import();
    EXPECT_TRUE(report.Saved());
    EXPECT_EQ(report.Videos, 7);
}

TEST_F(LibraryImport, AFullDiskMidImportKeepsNothingAndANextImportFilesAllOfIt) {
    // When SQLite cannot write (the disk full, the database at its size
    // limit) it ends the whole transaction itself; a statement after that
    // would be stored on its own, so the import stops at the first one that
    // fails and undoes what it did.
    for (int f = 0; f < 12; ++f)
        for (int v = 0; v < 20; ++v)
            WriteFile(
                QString("share/Series %1/Episode %2 of a series with quite a long name.mkv").arg(f).arg(v),
                "video");
    constexpr int kAllVideos = 7 + 12 * 20;
    const int movies = AddFolder(MediaDb(), Kind::Video, 0, "Movies").ID;
    MediaSql("insert into Video_Info(VideoID,CategoryID,VideoName,VideoNetPath,TypeID) "
             "values(1,?,'Kept','\\\\server\\kept.avi',0)",
             {movies});
    MediaSql("insert into Video_Category_RS(ParentID,CategoryID) values(?,0)", {movies});
    EnsureLibraryIndexes(MediaDb());
    auto pragma = [this](const QString& name) {
        QSqlQuery q(MediaDb());
        EXPECT_TRUE(q.exec("pragma " + name)) << name.toStdString();
        return q.next() ? q.value(0).toLongLong() : 0;
    };
    // No free page left inside the file: the import's first new page grows it.
    ASSERT_TRUE(QSqlQuery(MediaDb()).exec("vacuum"));
    ASSERT_EQ(pragma("freelist_count"), 0);
    const qint64 pages = pragma("page_count");
    const qint64 limit = pragma("max_page_count");
    const QStringList before = Library();
    sqlite3* handle = *static_cast<sqlite3* const*>(MediaDb().driver()->handle().constData());
    std::optional<support::FullDisk> fullDisk;
    const struct Case {
        const char* what;
        std::function<void()> fill, free;
        const char* failure; // SQLite's words
    } cases[] = {
        {"the database at its size limit", [&] { pragma(QString("max_page_count=%1").arg(pages)); },
         [&] { pragma(QString("max_page_count=%1").arg(limit)); }, "database or disk is full"},
        {"the disk full", [&] { fullDisk.emplace(); }, [&] { fullDisk.reset(); }, "disk I/O error"},
    };
    for (const Case& c : cases) {
        for (const bool native : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (native ? ", on SQLite's handle" : ", through QSqlQuery"));
            VideoImporter importer(MediaDb(), Path("Video/pic"));
            importer.NativeStatements = native;
            // Room again once SQLite has ended the import's transaction, while
            // the walk could still go on.
            bool full = true;
            importer.OnProgress = [&](const QString&) {
                if (full && ::sqlite3_get_autocommit(handle)) {
                    c.free();
                    full = false;
                }
            };
            c.fill();
            const ImportReport report = importer.Run(share, "\\\\server\\media", {});
            if (full) c.free();
            EXPECT_FALSE(report.Cancelled);
            EXPECT_FALSE(report.Saved());
            EXPECT_EQ(report.Failure.toStdString(),
                      std::string("the library cannot be changed: ") + c.failure);
            EXPECT_EQ(report.Videos + report.Folders + report.Pictures, 0);
            // No row, no copied picture.
            EXPECT_EQ(Library().join('\n').toStdString(), before.join('\n').toStdString());
        }
    }
    // With room again the same import files every video where the library
    // reaches it: in a folder of the tree, below the root.
    const ImportReport report = Import();
    EXPECT_TRUE(report.Saved()) << report.Failure.toStdString();
    EXPECT_EQ(report.Videos, kAllVideos);
    std::function<int(const TreeNode&)> reached = [&](const TreeNode& node) {
        int videos = node.Item ? 1 : 0;
        for (const TreeNode& child : node.Children)
            videos += reached(child);
        return videos;
    };
    EXPECT_EQ(reached(ReadTree(MediaDb(), Kind::Video)), kAllVideos + 1);
    EXPECT_EQ(MediaRows("Video_Info", {"VideoID"}).size(), kAllVideos + 1);
}

// The files this process has open now.
int OpenFiles() {
    return int(
        QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size());
}

// While one lives, the superuser of this thread reads only what the bits
// let anyone read (it gives up overriding them, and takes that back after).
class WithoutReadOverride {
  public:
    WithoutReadOverride() {
        if (::geteuid() != 0) return;
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        if (::syscall(SYS_capget, &header, kept_) != 0) return;
        __user_cap_data_struct less[2] = {kept_[0], kept_[1]};
        less[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        dropped_ = ::syscall(SYS_capset, &header, less) == 0;
    }
    ~WithoutReadOverride() {
        if (!dropped_) return;
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        ::syscall(SYS_capset, &header, kept_);
    }
    bool Works() const { return ::geteuid() != 0 || dropped_; }

  private:
    __user_cap_data_struct kept_[2]{};
    bool dropped_ = false;
};

} // namespace

// A cover that cannot be read (no right to) is skipped with its cause and
// counted (beside the fixture's picture that is no JPEG); before, it was
// said to be no readable JPEG picture and the summary counted nothing as
// skipped.
TEST_F(LibraryImport, ACoverThatCannotBeReadIsSkippedWithItsCauseAndCounted) {
    ASSERT_TRUE(QFile::setPermissions(share + "/Drama/cover.jpg", QFileDevice::WriteOwner));
    const auto restore = qScopeGuard([this] {
        QFile::setPermissions(share + "/Drama/cover.jpg", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    });
    ImportReport report;
    {
        const WithoutReadOverride reader;
        if (!reader.Works()) GTEST_SKIP() << "the superuser here cannot give up reading every file";
        report = Import();
    }
    EXPECT_TRUE(report.Saved()) << report.Failure.toStdString();
    EXPECT_THAT(report.Problems.join('\n').toStdString(),
                testing::HasSubstr("\\\\server\\media\\Drama\\cover.jpg: cannot be read (Permission "
                                   "denied); skipped"));
    EXPECT_EQ(report.Skipped, 2);
    EXPECT_TRUE(report.Counts().endsWith(", 2 skipped")) << report.Counts().toStdString();
    EXPECT_EQ(SelectRows("Video_Info", "VideoName, PicNetPath, PicNameOfInfo", "VideoName").first(),
              "a||wide.jpg");
}

// Hundreds of new pictures are imported with as many files open as one: each
// is written beside its name as the import comes to it, then closed (the
// import held two files a picture until its commit, and refused more
// pictures than the open-file limit allowed).
TEST_F(LibraryImport, NewPicturesAreImportedWithoutKeepingTheirFilesOpen) {
    constexpr int kCovers = 300;
    QImage cover(30, 45, QImage::Format_RGB32);
    for (int i = 0; i < kCovers; ++i) {
        const QString folder = QString("share/Many/Film %1").arg(i);
        WriteFile(folder + "/film.avi", "video");
        cover.fill(QColor::fromHsv(i % 360, 200, 200));
        cover.setPixel(i % 30, i / 30, qRgb(0, 0, 0)); // each one different
        ASSERT_TRUE(cover.save(Path(folder + "/cover.jpg"), "JPG"));
    }
    const int before = OpenFiles();
    int most = before;
    VideoImporter importer(MediaDb(), Path("Video/pic"));
    importer.OnProgress = [&](const QString&) { most = std::max(most, OpenFiles()); };
    const ImportReport report = importer.Run(share, "\\\\server\\media", {});
    ASSERT_TRUE(report.Saved()) << report.Failure.toStdString();
    EXPECT_EQ(report.Pictures, kCovers + 2) << report.Problems.join("\n").toStdString();
    EXPECT_LE(most - before, 8) << "files open at the most during the import";
    EXPECT_EQ(QDir(Path("Video/pic")).entryList({"cover*.jpg"}, QDir::Files).size(), kCovers + 1);
    EXPECT_EQ(QDir(Path("Video/pic")).entryList({"*.tessaro-save-*"}, QDir::Files | QDir::Hidden),
              QStringList());
}

namespace {
QString importBlockedAtRename;
void BlockImportAtRename(const char* call, int) {
    if (std::strcmp(call, "rename") != 0 || importBlockedAtRename.isEmpty()) return;
    QDir().mkpath(std::exchange(importBlockedAtRename, QString()));
}
} // namespace

// A picture whose rename is refused after the import's commit stays beside
// its place with its record, and the import says so (it was dropped at once,
// and the row named a picture that did not exist); a start that still
// cannot put it in place keeps it, and the start after puts it there.
TEST_F(LibraryImport, APictureNotPutInPlaceAfterTheCommitStaysUntilAStartCanPutItThere) {
    const data::FailureWatch watch(data::FailureWatch::Role::ListensOnly);
    importBlockedAtRename = Path("Video/pic/cover.jpg");
    data::SetFileCallHook(&BlockImportAtRename);
    const ImportReport report = Import();
    data::SetFileCallHook(nullptr);
    ASSERT_TRUE(importBlockedAtRename.isEmpty()) << "no picture was put in place";
    EXPECT_TRUE(report.Saved()) << report.Failure.toStdString();
    EXPECT_EQ(report.Pictures, 2);
    EXPECT_EQ(watch.LeftForStart(), QStringList{"Video/pic/cover.jpg"});
    EXPECT_EQ(watch.LeftForStartReasons().size(), 1);
    EXPECT_TRUE(watch.LeftForStartReasons().value(0).startsWith("cannot write Video/pic/cover.jpg: "))
        << watch.LeftForStartReasons().value(0).toStdString();
    const auto start = [this] { return data::FinishCutOffFiles(MediaDb(), {Path("Video/pic")}); };

    const data::CutOffFiles second = start();
    ASSERT_EQ(second.kept.size(), 1) << second.problems.join('\n').toStdString();
    EXPECT_TRUE(second.kept.first().startsWith("Video/pic/cover.jpg cannot be put in place yet: "));
    EXPECT_TRUE(second.cleared.isEmpty()) << second.cleared.join('\n').toStdString();

    ASSERT_TRUE(QDir().rmdir(Path("Video/pic/cover.jpg")));
    const data::CutOffFiles third = start();
    EXPECT_TRUE(third.problems.isEmpty()) << third.problems.join('\n').toStdString();
    EXPECT_EQ(third.placed, QStringList{"Video/pic/cover.jpg"});
    EXPECT_EQ(ReadFile("Video/pic/cover.jpg"), ReadFile("share/Drama/cover.jpg"));
    EXPECT_EQ(SelectRows("Video_Info", "VideoName, PicNetPath, PicNameOfInfo", "VideoName").first(),
              "a|cover.jpg|wide.jpg");
    EXPECT_EQ(QDir(Path("Video/pic")).entryList({"*.tessaro-save-*"}, QDir::Files | QDir::Hidden),
              QStringList());
}

namespace {

// The media library's log lines while it lives.
class LibraryLog {
  public:
    LibraryLog() {
        lines_ = &lines;
        previous_ = qInstallMessageHandler(&LibraryLog::Record);
    }
    ~LibraryLog() {
        qInstallMessageHandler(previous_);
        lines_ = nullptr;
    }
    LibraryLog(const LibraryLog&) = delete;
    LibraryLog& operator=(const LibraryLog&) = delete;
    QStringList lines;

  private:
    static void Record(QtMsgType, const QMessageLogContext& context, const QString& text) {
        if (lines_ && qstrcmp(context.category, "tessaro.media.library") == 0) *lines_ << text;
    }
    static inline QStringList* lines_ = nullptr;
    QtMessageHandler previous_ = nullptr;
};

TEST_F(LibraryImport, TheLogLineShowsTheShareAsTypedAndHowTheImportEnded) {
    // Paths as they are (one "\" where the share has one), the counts in
    // words that agree with them, nothing after the line's own text.
    WriteFile("single/film.avi", "video");
    enum class Run { Once, Again, Cancelled, CommitFails };
    const struct Case {
        const char* folder;
        const char* share;
        Run run;
        QStringList lines;
    } cases[] = {
        {"share",
         "\\\\server\\media",
         Run::Once,
         {"import of \\\\server\\media: 7 videos, 11 folders, 2 pictures, 1 skipped"}},
        {"single",
         "\\\\server\\one film",
         Run::Once,
         {"import of \\\\server\\one film: 1 video, 1 folder, 0 pictures"}},
        {"single",
         "\\\\server\\one film",
         Run::Again,
         {"import of \\\\server\\one film: 0 videos, 0 folders, 0 pictures"}},
        {"share",
         "\\\\server\\media",
         Run::Cancelled,
         {"import of \\\\server\\media cancelled, nothing was imported"}},
        {"share",
         "\\\\server\\media",
         Run::CommitFails,
         {"import of \\\\server\\media failed, nothing was imported: the changes cannot be saved: constraint "
          "failed"}},
        {"missing",
         "\\\\server\\gone",
         Run::Once,
         {"the folder " + Path("missing") + " of \\\\server\\gone cannot be read",
          "import of \\\\server\\gone failed, nothing was imported: \\\\server\\gone: the shared folder "
          "cannot be read"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.last().toStdString());
        EmptyLibrary();
        VideoImporter importer(MediaDb(), Path("Video/pic"));
        if (c.run == Run::Again) importer.Run(Path(c.folder), c.share, {});
        if (c.run == Run::Cancelled) importer.Cancelled = [] { return true; };
        std::optional<support::FailingCommits> failing;
        if (c.run == Run::CommitFails) failing.emplace(MediaDb());
        LibraryLog log;
        importer.Run(Path(c.folder), c.share, {});
        EXPECT_EQ(log.lines.join('\n').toStdString(), c.lines.join('\n').toStdString());
    }
}

TEST_F(LibraryImport, ATypedFolderIsReadOnlyInsideItsMount) {
    // The share's folders below its mount may be links within the mount, not
    // links out of it.
    WriteFile("outside/secret.avi", "video");
    ASSERT_TRUE(QFile::link(root + "/outside", share + "/Outside"));
    ASSERT_TRUE(QFile::link(share + "/Drama", share + "/Inside"));
    ASSERT_TRUE(QFile::link(root, share + "/Drama/Up"));
    const struct Case {
        QStringList folders;
        int videos; // -1: refused
    } cases[] = {
        {{"Drama"}, 2},          // a.AVI, Old/b.mkv
        {{"Inside"}, 2},         // the same folder through a link in the mount
        {{"Drama", "loop"}, 7},  // a link back to the mount itself
        {{"Outside"}, -1},       // a link out of the mount
        {{"Drama", "Up"}, -1},   // the same, deeper
        {{"Drama", ".."}, 7},    // not typed (the path check refuses ".."), yet the mount
        {{"..", "outside"}, -1}, // nor this
    };
    for (const Case& c : cases) {
        const QString typed = "\\\\server\\media\\" + c.folders.join('\\');
        SCOPED_TRACE(typed.toStdString());
        EmptyLibrary();
        VideoImporter importer(MediaDb(), Path("Video/pic"));
        const ImportReport report = importer.Run(MountedShare{share, c.folders}, typed, {});
        if (c.videos >= 0) {
            EXPECT_TRUE(report.Saved()) << report.Failure.toStdString();
            EXPECT_EQ(report.Videos, c.videos);
        } else {
            EXPECT_EQ(report.Failure,
                      typed + ": the folder leads out of the shared folder (a link); it is not read");
            EXPECT_EQ(MediaRows("Video_Info", {"VideoID"}), QStringList());
        }
        EXPECT_EQ(MediaRows("Video_Info", {"VideoNetPath"}).filter("secret"), QStringList());
    }
    // FindMount gives the dialog the mount and the typed folders below it.
    const std::optional<MountedShare> mounted =
        FindMount({{"\\\\server\\media", share}}, CheckSharePath("\\\\server\\media\\Outside\\").Share);
    ASSERT_TRUE(mounted);
    EXPECT_EQ(mounted->Mount, share);
    EXPECT_EQ(mounted->Folders, QStringList({"Outside"}));
    EXPECT_FALSE(
        VideoImporter(MediaDb(), Path("Video/pic")).Run(*mounted, "\\\\server\\media\\Outside", {}).Saved());
}

TEST_F(LibraryImport, NamesAShareCannotCarryAreReportedAndSkipped) {
    // Names as a Linux share may list them: the stored share path of such a
    // file would name no file, so it is reported and not filed.
    const struct Case {
        QByteArray name;
        bool folder;
        const char* why;
    } cases[] = {
        {"caf\xe9.avi", false, "not UTF-8"},
        {"back\\slash.avi", false, "holds a '\\'"},
        {"two\nlines.avi", false, "line break"},
        {"return\r.mkv", false, "line break"},
        {"caf\xe9.jpg", false, "not UTF-8"},
        {"odd\\folder", true, "holds a '\\'"},
        {"\xff\xfe", true, "not UTF-8"},
        // UTF-8 names with characters outside Latin-1, which the send-out
        // carries as "?": a client would be sent another name.
        {"Snow\xe2\x98\x83man.mp4", false, "holds '\xe2\x98\x83', which a video client receives as '?'"},
        {"Film \xf0\x9f\x8e\xac night.mp4", false, "holds '\xf0\x9f\x8e\xac', which a video client receives"},
        {"\xd0\x9a\xd0\xb8\xd0\xbd\xd0\xbe", true, "holds '\xd0\x9a', '\xd0\xb8', '\xd0\xbd' ..., which"},
    };
    const QByteArray base = QFile::encodeName(share) + "/Drama/";
    auto touch = [](const QByteArray& path) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT, 0644);
        ::close(fd);
        return fd >= 0;
    };
    // Names Qt cannot spell are removed by their bytes (the temporary
    // folder's own clean-up could not).
    const auto removeThem = qScopeGuard([&] {
        for (const Case& c : cases) {
            ::unlink((base + c.name + "/inside.avi").constData());
            ::rmdir((base + c.name).constData());
            ::unlink((base + c.name).constData());
        }
    });
    for (const Case& c : cases) {
        const QByteArray path = base + c.name;
        if (c.folder) {
            ASSERT_EQ(::mkdir(path.constData(), 0755), 0) << c.name.toStdString();
            ASSERT_TRUE(touch(path + "/inside.avi"));
        } else {
            ASSERT_TRUE(touch(path)) << c.name.toStdString();
        }
    }
    const ImportReport report = Import();
    EXPECT_TRUE(report.Saved());
    EXPECT_EQ(report.Videos, 7); // the fixture's, nothing more
    for (const Case& c : cases) {
        // The line names the file as far as it can be shown ("?" for a control character).
        QString shown = QFile::decodeName(c.name);
        shown.replace('\n', '?').replace('\r', '?');
        EXPECT_EQ(report.Problems.filter("\\Drama\\" + shown + ":").filter(QString::fromUtf8(c.why)).size(),
                  1)
            << c.name.toStdString() << "\n"
            << report.Problems.join('\n').toStdString();
    }
    // Each is counted in the summary, with the fixture's picture that is no JPEG.
    EXPECT_EQ(report.Skipped, int(std::size(cases)) + 1);
    EXPECT_EQ(
        report.Counts().toStdString(),
        QString("7 videos, 11 folders, 2 pictures, %1 skipped").arg(std::size(cases) + 1).toStdString());
    EXPECT_TRUE(
        report.Problems.contains(QString::fromUtf8("\\\\server\\media\\Drama\\Snow\u2603man.mp4: the name "
                                                   "holds '\u2603', which a video client receives as "
                                                   "'?'; skipped")))
        << report.Problems.join('\n').toStdString();
    EXPECT_EQ(MediaRows("Video_Info", {"VideoNetPath"}).filter("inside"), QStringList());
    EXPECT_EQ(MediaRows("Video_Category_def", {"Remark"}).filter("folder"), QStringList());
    for (const char* name : {"caf", "slash", "lines", "return", "Snow", "night"})
        EXPECT_EQ(MediaRows("Video_Info", {"VideoNetPath"}).filter(name), QStringList()) << name;
    // What the check says of names, as the fuzz target asks it.
    EXPECT_EQ(UnstorableName("Film 1.avi"), "");
    EXPECT_EQ(UnstorableName("caf\xc3\xa9.avi"), ""); // Latin-1 travels
    EXPECT_EQ(UnstorableName("\xc3\xbf\xc2\xa0.avi"), "");
    EXPECT_EQ(UnstorableName("\xc4\x80.avi"),
              "the name holds '\u0100', which a video client receives as '?'");
    EXPECT_EQ(UnstorableName(QByteArray("a\0b", 3)), "the name holds a line break or control character");
}

TEST_F(LibraryImport, BothWaysOfRunningTheStatementsFileTheSameRows) {
    // The import runs its statements on SQLite's own handle where it can;
    // through QSqlQuery it must file exactly the same.
    auto rows = [this] {
        return QStringList() << Folders()
                             << MediaRows("Video_Info",
                                          {"VideoID", "CategoryID", "VideoName", "StartLetter",
                                           "VideoNetPath", "TypeID", "PicNetPath", "PicNameOfInfo"},
                                          "VideoID")
                             << MediaRows("Video_Category_RS", {"ParentID", "CategoryID"},
                                          "ParentID,CategoryID");
    };
    QStringList filed[2];
    for (const bool native : {true, false}) {
        for (const char* table : {"Video_Info", "Video_Category_def", "Video_Category_RS"})
            QSqlQuery(MediaDb()).exec(QString("delete from ") + table);
        VideoImporter importer(MediaDb(), Path("Video/pic"));
        importer.NativeStatements = native;
        const ImportReport report = importer.Run(share, "\\\\server\\media", {});
        EXPECT_EQ(report.Videos, 7) << native;
        filed[native] = rows();
        // A second run of the same way adds nothing.
        EXPECT_EQ(importer.Run(share, "\\\\server\\media", {}).Videos, 0) << native;
        EXPECT_EQ(rows(), filed[native]) << native;
    }
    EXPECT_EQ(filed[0], filed[1]);
}

TEST_F(LibraryImport, NamesAlreadyFiledAreComparedAsTheLibraryComparesThem) {
    // The library compares names without the letter case of A-Z only, as
    // SQLite's NOCASE does: a folder or video differing in that case is the
    // same one; other letters differing in case are different names.
    const int drama = AddFolder(MediaDb(), Kind::Video, 0, "DRAMA").ID;
    QSqlQuery q(MediaDb());
    ASSERT_TRUE(q.exec(QString("insert into Video_Info(VideoID,CategoryID,VideoName,TypeID) values(100,%1,"
                               "'A',0),(101,%1,'Ärger',0)")
                           .arg(drama)));
    struct Case {
        const char* file;
        bool added;
    } cases[] = {
        {"Drama/a.mkv", false},        // "a" is "A", filed before the import
        {"Drama/ärger.avi", true},     // "ä" is not "Ä"
        {"Drama/Old/twice.avi", true}, // alone in its folder
    };
    for (const Case& c : cases)
        WriteFile("share/" + QString(c.file), "video");
    // Two of one name in one folder, in whichever order the folder lists them.
    WriteFile("share/Drama/Twice.avi", "video");
    WriteFile("share/Drama/tWICE.mkv", "video");
    for (const bool native : {true, false}) {
        VideoImporter importer(MediaDb(), Path("Video/pic"));
        importer.NativeStatements = native;
        importer.Run(share, "\\\\server\\media", {});
        for (const Case& c : cases) {
            const QString stored = "\\\\server\\media\\" + QString(c.file).replace('/', '\\');
            EXPECT_EQ(MediaRows("Video_Info", {"VideoNetPath"}).contains(stored), c.added) << c.file;
        }
        // The folder filed as "DRAMA" was reused, not made again.
        EXPECT_EQ(MediaRows("Video_Category_def", {"Remark"})
                      .filter(QRegularExpression("^drama$", QRegularExpression::CaseInsensitiveOption)),
                  QStringList({"DRAMA"}));
        EXPECT_EQ(MediaRows("Video_Info", {"VideoName"})
                      .filter(QRegularExpression("^twice$", QRegularExpression::CaseInsensitiveOption))
                      .size(),
                  2);
    }
}

TEST(SharePath, ChecksAsTyped) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "please type your URL!"},
        {"server\\share", "The start letter of URL should be '\\\\'"},
        {"\\\\", "Please copy/type the URL that your want to import the videos from!"},
        {"\\\\server", "The URL is invalid,please check the URL"},
        {"\\\\server\\", "The URL is invalid,please check the URL"},
        {"\\\\server\\share\\..", "The URL is invalid,please check the URL"},
        {"\\\\server\\share\\\\x", "The URL is invalid,please check the URL"},
        {"\\\\server\\share\\", ""},
        {"\\\\10.0.0.5\\share\\Films", ""}};
    for (const auto& [typed, message] : cases) {
        const ShareCheck check = CheckSharePath(typed);
        EXPECT_EQ(check.Message, message) << typed;
        EXPECT_EQ(check.Ok, QString(message).isEmpty()) << typed;
    }
    EXPECT_EQ(CheckSharePath("\\\\server\\share\\").Share, "\\\\server\\share");
}

TEST(SharePath, MapsToTheLongestMountOnWholeParts) {
    const std::vector<ShareMount> mounts = {{"\\\\nas\\videos", "/mnt/videos"},
                                            {"\\\\NAS\\videos\\kids\\", "/srv/kids"}};
    EXPECT_EQ(MountedPath(mounts, "\\\\nas\\videos"), "/mnt/videos");
    EXPECT_EQ(MountedPath(mounts, "\\\\Nas\\Videos\\Drama\\Old"), "/mnt/videos/Drama/Old");
    EXPECT_EQ(MountedPath(mounts, "\\\\nas\\videos\\kids\\toons"), "/srv/kids/toons");
    EXPECT_EQ(MountedPath(mounts, "\\\\nas\\videos2"), std::nullopt);
    EXPECT_EQ(MountedPath(mounts, "\\\\other\\videos"), std::nullopt);
    const std::optional<MountedShare> kids = FindMount(mounts, "\\\\nas\\videos\\kids\\toons\\2020");
    ASSERT_TRUE(kids);
    EXPECT_EQ(kids->Mount, "/srv/kids");
    EXPECT_EQ(kids->Folders, QStringList({"toons", "2020"}));
}

TEST(SharePath, ALocalFileUnderAMountGetsItsSharePath) {
    const std::vector<ShareMount> mounts = {{"\\\\nas\\videos\\", "/mnt/videos"},
                                            {"\\\\nas\\kids", "/mnt/videos/kids"}};
    EXPECT_EQ(SharePathOf(mounts, "/mnt/videos/Drama/Old Film.AVI"), "\\\\nas\\videos\\Drama\\Old Film.AVI");
    EXPECT_EQ(SharePathOf(mounts, "/mnt/videos/kids/toon.mp4"), "\\\\nas\\kids\\toon.mp4");
    EXPECT_EQ(SharePathOf(mounts, "/mnt/videos2/x.avi"), std::nullopt);
    EXPECT_EQ(SharePathOf(mounts, "/mnt/videos/../etc/x.avi"), std::nullopt);
    EXPECT_EQ(SharePathOf(mounts, "\\\\other\\x.avi"), "\\\\other\\x.avi");
}

// The file dialog of a field opens at the folder of its current value where
// that folder is there, else at the library's share.
TEST_F(LibraryImport, AFileDialogOpensAtTheFolderOfTheCurrentValueElseAtTheShare) {
    QDir().mkpath(Path("Video/pic"));
    const std::vector<ShareMount> mounts = {{"\\\\server\\gone", Path("gone")}, {"\\\\server\\media", share}};
    const struct Case {
        const char* value;
        QString folder;
    } cases[] = {
        {"\\\\server\\media\\Drama\\Old\\b.mkv", share + "/Drama/Old"}, // a video's share path
        {"\\\\SERVER\\Media\\film.avi", share},
        {"\\\\server\\media\\Removed\\x.avi", share}, // its folder is not there
        {"\\\\other\\videos\\x.avi", share},          // no mount holds it
        {"\\\\server\\media\\..\\..\\x.avi", share},  // never read as a path
        {"cover.jpg", Path("Video/pic")},             // a stored picture
        {"../cover.jpg", share},
        {"", share},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileDialogFolder(mounts, c.value, Path("Video/pic")).toStdString(), c.folder.toStdString())
            << c.value;
    // A local file chosen before (a picture not yet saved).
    EXPECT_EQ(FileDialogFolder(mounts, " " + share + "/Drama/cover.jpg ", Path("Video/pic")),
              share + "/Drama");
    EXPECT_EQ(FileDialogFolder({}, "", Path("Video/pic")), "") << "the dialog's own start";
}

class LibraryPictures : public support::Harness {
  protected:
    void SetUp() override {
        Harness::SetUp();
        OpenDatabases(Schema::Upgraded);
        folder = Path("Video/pic");
    }
    // The picture at source stored as a save stores it: its place found by
    // store (a store of its own when none is given), a fresh picture written
    // with the save's rows (none here) through the one way from rows to
    // files. The stored name; nothing when it could not be, error saying why.
    std::optional<QString> Store(const QString& source, PictureStore* store = nullptr,
                                 QString* error = nullptr) {
        PictureStore own(folder);
        const std::optional<PictureStore::Place> place = (store ? store : &own)->Find(source, error);
        if (!place) return std::nullopt;
        if (place->fresh) {
            EXPECT_EQ(place->digest,
                      QCryptographicHash::hash(place->bytes, QCryptographicHash::Sha256).toHex());
            data::FileSet files;
            files.Add(folder + '/' + place->name, place->bytes, place->digest);
            if (!data::CommitWithFiles(
                    MediaDb(), [] { return true; }, files)) {
                if (error) *error = files.ErrorString();
                return std::nullopt;
            }
        }
        return place->name;
    }
    QString folder;
};

TEST_F(LibraryPictures, StoredUnderAUniqueNameNeverOutsideTheFolder) {
    WritePicture("in/a.jpg", Qt::red);
    WritePicture("in2/a.jpg", Qt::blue);
    EXPECT_EQ(Store(Path("in/a.jpg")), "a.jpg");
    EXPECT_EQ(Store(Path("in/a.jpg")), "a.jpg");    // the same picture again
    EXPECT_EQ(Store(Path("in2/a.jpg")), "a-1.jpg"); // another one of that name
    EXPECT_EQ(ReadFile("Video/pic/a-1.jpg"), ReadFile("in2/a.jpg"));
    EXPECT_EQ(Store(folder + "/a-1.jpg"), "a-1.jpg"); // already there: nothing copied
    // A name holding "%2" keeps it; another picture of that name gets "-1" after it.
    WritePicture("in/b%2.jpg", Qt::green);
    WritePicture("in2/b%2.jpg", Qt::yellow);
    EXPECT_EQ(Store(Path("in/b%2.jpg")), "b%2.jpg");
    EXPECT_EQ(Store(Path("in2/b%2.jpg")), "b%2-1.jpg");
    QString error;
    EXPECT_EQ(Store(Path("in/missing.jpg"), nullptr, &error), std::nullopt);
    EXPECT_TRUE(error.startsWith("cannot read in/missing.jpg: "))
        << error.toStdString();                                              // from the data root
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 4); // no temporary file left
    for (const char* name : {"../x.jpg", "/etc/passwd", "", "a/b.jpg", ".."})
        EXPECT_EQ(PictureFile(folder, name), std::nullopt) << name;
    EXPECT_EQ(PictureFile(folder, "a.jpg"), folder + "/a.jpg");
    EXPECT_EQ(SafePictureName("..\\evil\nname.jpg"), "_._evil_name.jpg");
}

TEST_F(LibraryPictures, ManyPicturesOfOneNameEachStoredOnceUnderItsOwnName) {
    // Every folder of a share may hold its cover.jpg: each different picture
    // gets the next free name, the same picture again gets its name back,
    // and a name taken behind the store's back is not overwritten.
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};
    for (int i = 0; i < 5; ++i)
        WritePicture(QString("in%1/cover.jpg").arg(i), colours[i]);
    PictureStore store(folder);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Store(Path(QString("in%1/cover.jpg").arg(i)), &store),
                  i == 0 ? QString("cover.jpg") : QString("cover-%1.jpg").arg(i));
    EXPECT_EQ(Store(Path("in2/cover.jpg"), &store), "cover-2.jpg");
    EXPECT_EQ(ReadFile("Video/pic/cover-2.jpg"), ReadFile("in2/cover.jpg"));
    WriteFile("Video/pic/cover-5.jpg", "someone else's");
    WritePicture("in5/cover.jpg", Qt::magenta);
    EXPECT_EQ(Store(Path("in5/cover.jpg"), &store), "cover-6.jpg");
    EXPECT_EQ(ReadFile("Video/pic/cover-5.jpg"), "someone else's");
    // A name the folder holds in another letter case is taken too.
    WriteFile("Video/pic/COVER-7.jpg", "upper case");
    WritePicture("in7/cover.jpg", Qt::darkRed);
    EXPECT_EQ(Store(Path("in7/cover.jpg")), "cover-8.jpg");
    EXPECT_EQ(ReadFile("Video/pic/COVER-7.jpg"), "upper case");
    // A store made later finds what the folder holds.
    EXPECT_EQ(Store(Path("in3/cover.jpg")), "cover-3.jpg");
    EXPECT_EQ(Store(Path("in5/cover.jpg")), "cover-6.jpg");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 9); // no temporary file left
}

// The import's cuts are shared out among these tests, so that each ends well
// inside a test's time also where every process it starts is slow (under
// the sanitizers, on a busy machine): the k-th takes the cuts whose number
// leaves k when divided by kImportCutShares.
constexpr int kImportCutShares = 4;
class ImportCutOff : public LibraryImport, public testing::WithParamInterface<int> {};

} // namespace

// An import killed just before each of its calls that change a file (the
// database's, its journal's, a picture's), then started on as the panel
// starts (the cut-off pictures finished from the database's record, the
// picture folder cleaned): its rows and the pictures they name are all as
// they were or all as imported, and nothing it prepared is left in the
// picture folder.
TEST_P(ImportCutOff, AnImportKilledAtAnyCallLeavesRowsAndPicturesAllOldOrAllNew) {
    const QString pictures = QStringLiteral("Video/pic");
    if (support::IsCutChild()) {
        root = support::CutChildRoot();
        data::SetDataRoot(root);
        support::CutAtCall cut(support::CutChildAt());
        ASSERT_TRUE(data::OpenMediaDatabase(Path("Database/Video/Video.db")));
        cut.Arm();
        VideoImporter importer(data::SharedDatabase.MediaConnection(), PictureFolder());
        const ImportReport report = importer.Run(Path("cut"), "\\\\server\\cut", {});
        EXPECT_TRUE(report.Saved()) << report.Failure.toStdString();
        support::PrintCutCalls(cut.Calls());
        return;
    }
    // Two folders, each with a cover; one cover's name is taken in the
    // picture folder by another picture.
    for (const char* file : {"Drama/a.avi", "Drama/b.avi", "Comedy/c.avi"})
        WriteFile(QString("cut/") + file, "video");
    WritePicture("cut/Drama/cover.jpg", Qt::red, QSize(60, 90));
    WritePicture("cut/Comedy/cover.jpg", Qt::blue, QSize(60, 90));
    WritePicture("cut/Comedy/scene.jpg", Qt::yellow, QSize(90, 60));
    WritePicture(pictures + "/cover.jpg", Qt::green, QSize(60, 90));
    // The rows and the picture folder as a start finds them.
    const auto state = [&] {
        QStringList lines =
            MediaRows("Video_Info", {"VideoName", "PicNetPath", "PicNameOfInfo"}, "VideoName");
        lines << MediaRows("Video_Category_def", {"Remark"}, "Remark");
        for (const QString& file : QDir(Path(pictures)).entryList(QDir::Files | QDir::Hidden, QDir::Name))
            lines << file + '=' +
                         QCryptographicHash::hash(ReadFile(pictures + '/' + file), QCryptographicHash::Md5)
                             .toHex();
        return lines;
    };
    const auto runChild = [&](int cutAt) { return support::RunCutChild(root, cutAt, {}, "the import"); };
    // The start: the media database opened, the cut-off files finished.
    const auto start = [&] {
        ASSERT_TRUE(data::OpenMediaDatabase(Path("Database/Video/Video.db")));
        const data::CutOffFiles found = data::FinishCutOffFiles(MediaDb(), {Path(pictures)});
        EXPECT_TRUE(found.problems.isEmpty()) << found.problems.join('\n').toStdString();
    };
    const QStringList before = state();
    data::CloseMediaDatabase();
    // The data root's files, put back before each cut.
    const QMap<QString, QByteArray> saved = support::RootFiles(*this);
    const int calls = runChild(0);
    ASSERT_GT(calls, 10);
    start();
    const QStringList imported = state();
    ASSERT_NE(imported, before);
    ASSERT_EQ(imported.filter(QRegularExpression("^(a|b)\\|cover-[12]\\.jpg\\|")).size(), 2)
        << imported.join('\n').toStdString();
    ASSERT_EQ(imported.filter(QRegularExpression("^c\\|cover-[12]\\.jpg\\|scene\\.jpg$")).size(), 1)
        << imported.join('\n').toStdString();
    support::CutTally tally{.before = before,
                            .changed = imported,
                            .disagree = "rows and pictures disagree",
                            .changedName = "imported"};
    for (int cut = 1; cut <= calls; ++cut) {
        if (cut % kImportCutShares != GetParam()) continue;
        SCOPED_TRACE(cut);
        data::CloseMediaDatabase();
        ASSERT_NO_FATAL_FAILURE(support::PutBackRoot(*this, saved));
        EXPECT_EQ(runChild(cut), -1) << "killed";
        start();
        tally.Count(state());
        EXPECT_EQ(QDir(Path(pictures)).entryList({".*"}, QDir::Files | QDir::Hidden), QStringList())
            << "nothing prepared is left";
    }
    EXPECT_GT(tally.asBefore, 0);
    EXPECT_GT(tally.asChanged, 0);
}
INSTANTIATE_TEST_SUITE_P(Shares, ImportCutOff, testing::Range(0, kImportCutShares));
