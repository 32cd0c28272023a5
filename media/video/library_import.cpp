#include "library_import.h"

#include "library_log.h"
#include "library_pictures.h"
#include "library_store.h"

#include "core/data/data_root.h"
#include "core/data/database.h"
#include "core/ui/ini_file.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace media {

ShareCheck CheckSharePath(const QString& typed) {
    ShareCheck check;
    if (typed.isEmpty()) {
        check.Message = QStringLiteral("please type your URL!");
        return check;
    }
    if (!typed.startsWith(QLatin1String("\\\\"))) {
        check.Message = QStringLiteral("The start letter of URL should be '\\\\'");
        return check;
    }
    if (typed == QLatin1String("\\\\")) {
        check.Message = QStringLiteral("Please copy/type the URL that your want to import the videos from!");
        return check;
    }
    QString share = typed;
    if (share.endsWith(QLatin1Char('\\'))) share.chop(1);
    const QStringList parts = share.mid(2).split(QLatin1Char('\\'));
    bool bad = parts.size() < 2;
    // No part may be empty, climb out of the share or carry a '/'.
    for (const QString& part : parts)
        bad |= part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..") ||
               part.contains(QLatin1Char('/')) || part.contains(QChar(0));
    if (bad) {
        check.Message = QStringLiteral("The URL is invalid,please check the URL");
        return check;
    }
    check.Ok = true;
    check.Share = share;
    return check;
}

std::vector<ShareMount> ReadShareMounts(const QString& iniFile) {
    std::vector<ShareMount> mounts;
    const ui::IniFile ini(iniFile);
    for (const QString& share : ini.ReadSection(QStringLiteral("SharedFolders"))) {
        const QString path = ini.ReadString(QStringLiteral("SharedFolders"), share);
        if (!path.isEmpty()) mounts.push_back({share, path});
    }
    return mounts;
}

QString ShareMountsFile() {
    return data::RootPath(QStringLiteral("Video/Shares.ini"));
}

std::optional<QString> MountedPath(const std::vector<ShareMount>& mounts, const QString& share) {
    const ShareMount* best = nullptr;
    QString rest;
    for (const ShareMount& m : mounts) {
        QString key = m.Share;
        if (key.endsWith(QLatin1Char('\\'))) key.chop(1);
        if (key.isEmpty()) continue;
        const bool whole = share.compare(key, Qt::CaseInsensitive) == 0;
        const bool below = share.size() > key.size() && share.startsWith(key, Qt::CaseInsensitive) &&
                           share.at(key.size()) == QLatin1Char('\\');
        if ((whole || below) && (!best || key.size() > best->Share.size())) {
            best = &m;
            rest = share.mid(key.size());
        }
    }
    if (!best) return std::nullopt;
    QString path = best->Path;
    for (const QString& part : rest.split(QLatin1Char('\\'), Qt::SkipEmptyParts))
        path += QLatin1Char('/') + part; // CheckSharePath refused "." and ".."
    return path;
}

std::optional<QString> SharePathOf(const std::vector<ShareMount>& mounts, const QString& local) {
    if (local.startsWith(QLatin1String("\\\\"))) return local;
    const QString path = QDir::cleanPath(local);
    const ShareMount* best = nullptr;
    for (const ShareMount& m : mounts) {
        const QString root = QDir::cleanPath(m.Path);
        if ((path == root || path.startsWith(root + QLatin1Char('/'))) &&
            (!best || root.size() > QDir::cleanPath(best->Path).size()))
            best = &m;
    }
    if (!best) return std::nullopt;
    QString share = best->Share;
    if (share.endsWith(QLatin1Char('\\'))) share.chop(1);
    const QString rest = path.mid(QDir::cleanPath(best->Path).size());
    for (const QString& part : rest.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        share += QLatin1Char('\\') + part;
    return share;
}

struct VideoImporter::Impl {
    VideoImporter& owner;
    QSqlDatabase db;
    QString share;
    ImportTarget target;
    ImportReport report;
    QSet<QString> videoFormats, pictureFormats;
    QSet<QString> visited;
    QSet<int> marked; // folders whose marker row this import made sure of
    QString rootCanonical;
    int nextVideoID = 1;
    int nextFolderID = 1;
    int pending = 0; // rows written since the transaction began
    bool inTransaction = false;
    int othersID = 0; // the root's "Others" folder, once made or found
    static constexpr int kOthers = -2;
    struct Picture {
        QString path;
        int folderID;
    };
    std::vector<Picture> pictures;
    QSqlQuery findFolder, addFolder, linkFolder, addVideo, marker;

    Impl(VideoImporter& o, QSqlDatabase d)
        : owner(o), db(d), findFolder(d), addFolder(d), linkFolder(d), addVideo(d), marker(d) {}

    bool Stop() {
        if (!report.Cancelled && owner.Cancelled && owner.Cancelled()) report.Cancelled = true;
        return report.Cancelled;
    }
    void Progress(const QString& path) {
        if (owner.OnProgress) owner.OnProgress(path);
    }

    QSet<QString> Formats(const char* table) {
        QSet<QString> formats;
        QSqlQuery q(db);
        if (data::PrepareExec(q, QStringLiteral("select Format from %1").arg(QLatin1String(table))))
            while (q.next())
                formats.insert(q.value(0).toString().toLower());
        return formats;
    }

    int Next(const char* table, const char* column) {
        QSqlQuery q(db);
        if (!data::PrepareExec(
                q,
                QStringLiteral("select max(%1) from %2").arg(QLatin1String(column), QLatin1String(table))) ||
            !q.next())
            return 1;
        return q.value(0).isNull() ? 1 : q.value(0).toInt() + 1;
    }

    bool Prepare() {
        return findFolder.prepare(QStringLiteral(
                   "select F.ID from Video_Category_def F inner join Video_Category_RS L on "
                   "L.CategoryID=F.ID "
                   "where L.ParentID=? and F.Remark=? and F.LayerID=? order by F.ID limit 1")) &&
               addFolder.prepare(
                   QStringLiteral("insert into Video_Category_def(ID,Remark,LayerID) values(?,?,?)")) &&
               linkFolder.prepare(QStringLiteral(
                   "insert or ignore into Video_Category_RS(ParentID,CategoryID) values(?,?)")) &&
               addVideo.prepare(QStringLiteral(
                   "insert into Video_Info(VideoID,CategoryID,VideoName,StartLetter,VideoNetPath,TypeID) "
                   "select ?,?,?,?,?,0 where not exists(select 1 from Video_Info where CategoryID=? and "
                   "VideoName=?)")) &&
               marker.prepare(QStringLiteral(
                   "insert or ignore into Video_Category_RS(ParentID,CategoryID) values(?,0)"));
    }

    void Begin() {
        if (!inTransaction) inTransaction = db.transaction();
    }
    // The walk's rows are saved in one transaction at its end (also when it
    // was cancelled): the library never holds half of a walk's folders.
    void Commit() {
        if (!inTransaction) return;
        if (!db.commit()) {
            report.Problems << QStringLiteral("saving: ") + db.lastError().text();
            db.rollback();
        }
        inTransaction = false;
        pending = 0;
    }

    static bool Run(QSqlQuery& q, const QVariantList& values) {
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        return q.exec();
    }

    // The folder of that name on that level directly under parent, made when
    // missing; -1 when it could not be.
    int FolderFor(int parent, const QString& name, int level) {
        if (!Run(findFolder, {parent, name, level})) return -1;
        if (findFolder.next()) {
            const int id = findFolder.value(0).toInt();
            findFolder.finish();
            return id;
        }
        findFolder.finish();
        Begin();
        const int id = nextFolderID;
        if (!Run(addFolder, {id, name, level}) || !Run(linkFolder, {parent, id})) {
            report.Problems << QStringLiteral("folder %1: %2")
                                   .arg(name, addFolder.lastError().text() + linkFolder.lastError().text());
            return -1;
        }
        ++nextFolderID;
        ++report.Folders;
        ++pending;
        return id;
    }

    void ImportFile(const QFileInfo& file, const QString& stored, int folderID, bool loose) {
        const QString ext = file.suffix().toLower();
        if (pictureFormats.contains(ext)) {
            // A loose picture goes to "Others", looked up when pictures are given out.
            pictures.push_back({file.filePath(), loose ? kOthers : folderID});
            return;
        }
        if (!videoFormats.contains(ext)) return;
        if (loose) folderID = OthersFolder(true);
        if (folderID <= 0) return;
        const QString name = file.completeBaseName();
        if (name.isEmpty()) return;
        Begin();
        // The folder's marker row once per import, with its first video.
        if (!marked.contains(folderID)) {
            if (!Run(marker, {folderID})) {
                report.Problems << stored + QStringLiteral(": ") + marker.lastError().text();
                return;
            }
            marked.insert(folderID);
        }
        // A video of that name in that folder is left as it is.
        if (!Run(addVideo, {nextVideoID, folderID, name, StartLetterOf(name), stored, folderID, name})) {
            report.Problems << stored + QStringLiteral(": ") + addVideo.lastError().text();
            return;
        }
        if (addVideo.numRowsAffected() != 1) return;
        ++nextVideoID;
        ++report.Videos;
        ++pending;
    }

    // The root's level-1 folder "Others" for loose files (made when missing
    // only for a video; 0 when there is none).
    int OthersFolder(bool make) {
        if (othersID > 0) return othersID;
        if (!make) {
            if (!Run(findFolder, {0, QStringLiteral("Others"), 1})) return 0;
            const int id = findFolder.next() ? findFolder.value(0).toInt() : 0;
            findFolder.finish();
            return id;
        }
        othersID = std::max(0, FolderFor(0, QStringLiteral("Others"), 1));
        return othersID;
    }

    // Walks one folder: folderID/level are the video folder its files go to
    // (its own, or its level-4 ancestor's).
    void Walk(const QString& local, const QString& stored, int depth, int folderID, int level) {
        QDirIterator it(local, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        std::vector<std::pair<QString, QString>> folders; // read after this folder's files
        int count = 0;
        while (it.hasNext()) {
            it.next();
            const QFileInfo info = it.fileInfo();
            if (++count % 64 == 0) {
                Progress(stored);
                if (Stop()) return;
            }
            ++report.Files;
            if (info.isSymLink()) continue; // links are never followed, nor filed
            const QString storedChild = stored + QLatin1Char('\\') + info.fileName();
            if (info.isDir()) {
                folders.emplace_back(info.filePath(), storedChild);
                continue;
            }
            if (!info.isFile()) continue;
            ImportFile(info, storedChild, folderID, depth == 0 && target.FolderID == 0);
        }
        if (depth >= kMaxDepth) return;
        for (const auto& [path, storedChild] : folders) {
            if (Stop()) return;
            const QString canonical = QFileInfo(path).canonicalFilePath();
            // Once each, and never outside the mapped folder.
            if (canonical.isEmpty() || visited.contains(canonical) ||
                !(canonical + QLatin1Char('/')).startsWith(rootCanonical + QLatin1Char('/')))
                continue;
            visited.insert(canonical);
            Progress(storedChild);
            int childFolder = folderID, childLevel = level + 1;
            if (childLevel <= kTreeDepth) {
                const QString name = QFileInfo(path).fileName();
                childFolder = FolderFor(folderID, name, childLevel);
                if (childFolder < 0) continue; // reported; its contents are not filed
            }
            Walk(path, storedChild, depth + 1, childFolder, std::min(childLevel, kTreeDepth));
        }
    }

    void AssignPictures(const QString& pictureFolder) {
        QSqlQuery set(db);
        // The pictures' rows in one transaction: one write to the disk.
        data::Transaction transaction(db);
        const auto commit = qScopeGuard([&] {
            if (!transaction.commit()) report.Problems << QStringLiteral("saving the pictures failed");
        });
        for (const Picture& p : pictures) {
            if (Stop()) return;
            Progress(p.path);
            const QString ext = QFileInfo(p.path).suffix().toLower();
            if (ext != QLatin1String("jpg") && ext != QLatin1String("jpeg")) continue;
            const PictureShape shape = ShapeOf(p.path);
            if (shape == PictureShape::Unreadable) {
                report.Problems << p.path + QStringLiteral(": not a readable JPEG picture");
                continue;
            }
            QString error;
            const std::optional<QString> name = StorePicture(p.path, pictureFolder, &error);
            if (!name) {
                report.Problems << p.path + QStringLiteral(": ") + error;
                continue;
            }
            const int folderID = p.folderID == kOthers ? OthersFolder(false) : p.folderID;
            if (folderID <= 0) continue; // copied; no videos to give it to
            const QString column = shape == PictureShape::Landscape ? QStringLiteral("PicNameOfInfo")
                                                                    : QStringLiteral("PicNetPath");
            if (!data::PrepareExec(
                    set, QStringLiteral("update Video_Info set %1=? where CategoryID=?").arg(column),
                    {*name, folderID})) {
                report.Problems << p.path + QStringLiteral(": ") + set.lastError().text();
                continue;
            }
            ++report.Pictures;
        }
    }
};

VideoImporter::VideoImporter(QSqlDatabase db, QString pictureFolder)
    : db_(std::move(db)), pictureFolder_(std::move(pictureFolder)) {}

ImportReport VideoImporter::Run(const QString& localRoot, const QString& share, const ImportTarget& target) {
    Impl impl(*this, db_);
    impl.share = share;
    impl.target = target;
    const QFileInfo root(localRoot);
    if (!root.isDir()) {
        impl.report.Problems << localRoot + QStringLiteral(": no such folder");
        return impl.report;
    }
    EnsureLibraryIndexes(db_);
    impl.rootCanonical = root.canonicalFilePath();
    impl.visited.insert(impl.rootCanonical);
    impl.videoFormats = impl.Formats("Format_of_video");
    impl.pictureFormats = impl.Formats("Format_of_PIC");
    impl.nextVideoID = impl.Next("Video_Info", "VideoID");
    impl.nextFolderID = impl.Next("Video_Category_def", "ID");
    if (!impl.Prepare()) {
        impl.report.Problems << QStringLiteral("the library cannot be read");
        return impl.report;
    }
    QElapsedTimer phase;
    phase.start();
    impl.Walk(impl.rootCanonical, share, 0, target.FolderID, target.Level);
    const qint64 walked = phase.restart();
    impl.Commit();
    const qint64 committed = phase.restart();
    impl.AssignPictures(pictureFolder_);
    qCDebug(lcLibrary) << "import phases (ms): walk" << walked << "commit" << committed << "pictures"
                       << phase.elapsed();
    qCInfo(lcLibrary) << "import of" << share << ":" << impl.report.Videos << "videos," << impl.report.Folders
                      << "folders," << impl.report.Pictures << "pictures"
                      << (impl.report.Cancelled ? "(cancelled)" : "");
    return impl.report;
}

} // namespace media
