#include "library_import.h"

#include "library_log.h"
#include "library_pictures.h"
#include "library_store.h"

#include "core/data/data_root.h"
#include "core/data/database.h"
#include "core/data/failure_note.h"
#include "core/data/file_save.h"
#include "core/data/files_with_rows.h"
#include "core/ui/ini_file.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <set>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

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

QString MountedShare::Path() const {
    QString path = Mount;
    for (const QString& folder : Folders)
        path += QLatin1Char('/') + folder;
    return path;
}

std::optional<MountedShare> FindMount(const std::vector<ShareMount>& mounts, const QString& share) {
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
    // CheckSharePath refused "." and ".."
    return MountedShare{best->Path, rest.split(QLatin1Char('\\'), Qt::SkipEmptyParts)};
}

std::optional<QString> MountedPath(const std::vector<ShareMount>& mounts, const QString& share) {
    const std::optional<MountedShare> mounted = FindMount(mounts, share);
    if (!mounted) return std::nullopt;
    return mounted->Path();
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

QString FileDialogFolder(const std::vector<ShareMount>& mounts, const QString& value,
                         const QString& pictureFolder) {
    const QString current = value.trimmed();
    std::optional<QString> file;
    if (current.startsWith(QLatin1String("\\\\"))) {
        if (const ShareCheck check = CheckSharePath(current); check.Ok)
            file = MountedPath(mounts, check.Share);
    } else if (QDir::isAbsolutePath(current)) {
        file = current;
    } else if (!current.isEmpty() && !pictureFolder.isEmpty()) {
        file = PictureFile(pictureFolder, current);
    }
    if (file) {
        const QString folder = QFileInfo(*file).absolutePath();
        if (QFileInfo(folder).isDir()) return folder;
    }
    for (const ShareMount& mount : mounts)
        if (QFileInfo(mount.Path).isDir()) return QDir(mount.Path).absolutePath();
    return {};
}

QString ImportReport::Counts() const {
    // "1 video", "0 videos", "2 videos".
    const auto count = [](int n, const char* one, const char* many) {
        return QString::number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many);
    };
    QString counts = count(Videos, "video", "videos") + QStringLiteral(", ") +
                     count(Folders, "folder", "folders") + QStringLiteral(", ") +
                     count(Pictures, "picture", "pictures");
    if (Skipped > 0) counts += QStringLiteral(", ") + QString::number(Skipped) + QStringLiteral(" skipped");
    return counts;
}

namespace {

// SQLite's NOCASE collation folds only the ASCII letters; the names the
// library compares that way are keyed the same way here.
QString NoCaseKey(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && !(text.at(i) >= QLatin1Char('A') && text.at(i) <= QLatin1Char('Z')))
        ++i;
    if (i == text.size()) return text;
    QString key = text;
    for (; i < key.size(); ++i)
        if (key.at(i) >= QLatin1Char('A') && key.at(i) <= QLatin1Char('Z'))
            key[i] = QChar(key.at(i).unicode() + ('a' - 'A'));
    return key;
}

// SQLite's own words for an error ("database or disk is full"), without
// the driver's step that failed.
QString ImportErrorText(const QSqlError& error) {
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

// One prepared statement of the import, bound value by value and run many
// times. When the Qt driver runs on the same SQLite library as the program,
// it runs on the connection's own SQLite handle (no variant per value, no
// error object per run: a third of the import's time otherwise); else, and
// when asked, through QSqlQuery. Either way it is the same connection, in the
// same transaction.
class Statement {
  public:
    Statement(QSqlDatabase db, sqlite3* native) : query_(db), native_(native) {}
    ~Statement() {
        if (statement_) ::sqlite3_finalize(statement_);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Prepare(const QString& sql) {
        if (!native_) {
            query_.setForwardOnly(true);
            return query_.prepare(sql);
        }
        const QByteArray text = sql.toUtf8();
        return ::sqlite3_prepare_v2(native_, text.constData(), int(text.size()), &statement_, nullptr) ==
               SQLITE_OK;
    }
    void Bind(int index, int value) {
        if (!native_) return query_.bindValue(index, value);
        ::sqlite3_bind_int(statement_, index + 1, value);
    }
    void Bind(int index, const QString& value) {
        if (!native_) return query_.bindValue(index, value);
        ::sqlite3_bind_text16(statement_, index + 1, value.utf16(), int(value.size() * sizeof(char16_t)),
                              SQLITE_TRANSIENT);
    }
    // Runs the statement; a select's rows are then read with Next.
    bool Exec() {
        if (!native_) return query_.exec();
        ::sqlite3_reset(statement_);
        const int step = ::sqlite3_step(statement_);
        row_ = step == SQLITE_ROW;
        if (step == SQLITE_DONE) ::sqlite3_reset(statement_);
        return step == SQLITE_ROW || step == SQLITE_DONE;
    }
    bool Next() {
        if (!native_) return query_.next();
        if (row_) {
            row_ = false;
            return true;
        }
        if (::sqlite3_step(statement_) == SQLITE_ROW) return true;
        ::sqlite3_reset(statement_);
        return false;
    }
    int Int(int column) {
        if (!native_) return query_.value(column).toInt();
        return ::sqlite3_column_int(statement_, column);
    }
    QString Text(int column) {
        if (!native_) return query_.value(column).toString();
        const void* text = ::sqlite3_column_text16(statement_, column);
        return QString::fromUtf16(static_cast<const char16_t*>(text),
                                  ::sqlite3_column_bytes16(statement_, column) / qsizetype(sizeof(char16_t)));
    }
    // Ends reading a select's rows.
    void Finish() {
        if (!native_) return query_.finish();
        row_ = false;
        ::sqlite3_reset(statement_);
    }
    // The rows the last statement changed.
    int Changes() const { return native_ ? ::sqlite3_changes(native_) : query_.numRowsAffected(); }
    QString Error() const {
        return native_ ? QString::fromUtf8(::sqlite3_errmsg(native_)) : ImportErrorText(query_.lastError());
    }

  private:
    QSqlQuery query_;
    sqlite3* native_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
    bool row_ = false;
};

enum class EntryType { File, Folder, Other };

// The entry's own type, never that of what a link points to: a symbolic
// link is neither a file nor a folder here.
EntryType TypeOf(int folder, const dirent* entry) {
    switch (entry->d_type) {
    case DT_REG:
        return EntryType::File;
    case DT_DIR:
        return EntryType::Folder;
    case DT_UNKNOWN:
        break;
    default:
        return EntryType::Other;
    }
    struct stat st {};
    if (::fstatat(folder, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) return EntryType::Other;
    return S_ISREG(st.st_mode) ? EntryType::File : S_ISDIR(st.st_mode) ? EntryType::Folder : EntryType::Other;
}

// Whether a name as Qt decoded it names the same file again.
bool ReadsBack(const char* raw, const QString& name) {
    return QFile::encodeName(name) == raw;
}

QString UnstorableName(const char* raw, const QString& name) {
    if (!ReadsBack(raw, name)) return QStringLiteral("the name is not UTF-8 text");
    if (name.contains(QLatin1Char('\\'))) return QStringLiteral("the name holds a '\\'");
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return QStringLiteral("the name holds a line break or control character");
    if (const QString why = WhyPathCannotTravel(name); !why.isEmpty())
        return QStringLiteral("the name ") + why;
    return {};
}

// A path for a message: control characters shown as "?".
QString Printable(QString path) {
    for (QChar& c : path)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) c = QLatin1Char('?');
    return path;
}

// Whether the open folder lies at or below the folder root (device, inode):
// its parents are followed up to the root of the file system.
bool LiesBelow(int folder, const struct stat& root) {
    int at = ::openat(folder, ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (int up = 0; at >= 0 && up < 4096; ++up) {
        struct stat here {};
        struct stat parent {};
        if (::fstat(at, &here) != 0) break;
        if (here.st_dev == root.st_dev && here.st_ino == root.st_ino) {
            ::close(at);
            return true;
        }
        const int next = ::openat(at, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
        const bool top = next < 0 || ::fstat(next, &parent) != 0 ||
                         (parent.st_dev == here.st_dev && parent.st_ino == here.st_ino);
        ::close(at);
        at = next;
        if (top) break;
    }
    if (at >= 0) ::close(at);
    return false;
}

} // namespace

QString ImportReport::LogLine(const QString& share) const {
    const QString import = QStringLiteral("import of ") + Printable(share);
    if (Cancelled) return import + QStringLiteral(" cancelled, nothing was imported");
    if (!Failure.isEmpty())
        return import + QStringLiteral(" failed, nothing was imported: ") + Printable(Failure);
    return import + QStringLiteral(": ") + Counts();
}

QString UnstorableName(const QByteArray& name) {
    if (name.contains('\0')) return QStringLiteral("the name holds a line break or control character");
    return UnstorableName(name.constData(), QFile::decodeName(name));
}

// The page cache an import asks for (kB; as pages of the default size), at least.
constexpr int kImportCacheKB = 32 * 1024;
constexpr int kImportCachePages = kImportCacheKB / 4;

struct VideoImporter::Impl {
    VideoImporter& owner;
    QSqlDatabase db;
    QString share;
    ImportTarget target;
    ImportReport report;
    QSet<QString> videoFormats, pictureFormats;
    // Folders walked, by device and inode: none is read twice, whatever
    // leads back to it.
    std::set<std::pair<dev_t, ino_t>> visited;
    int nextVideoID = 1;
    int nextFolderID = 1;
    std::optional<data::Transaction> transaction; // the whole import's
    int othersID = 0;                             // the root's "Others" folder, once made or found
    static constexpr int kOthers = -2;
    struct Picture {
        QString path;   // the file on this machine
        QString shared; // its share path, as the progress line and problems name it
        int folderID;
    };
    std::vector<Picture> pictures;
    QString pictureFolder;
    PictureStore store;
    // The pictures new to the folder, each written beside its name as the
    // import comes to it (neither its bytes nor its file are kept), synced
    // together before the commit and put in place only once the rows that
    // name them are committed (with a record of them in the same commit,
    // which a start after a cut finishes): the library never names a
    // picture that is not there, and an import undone leaves none of them.
    data::FileSet files;
    // What a video folder holds, read once when the walk first files into it
    // (nothing to read for a folder this import made): its videos' names as
    // the library compares them, and whether its marker row was made sure of.
    struct Videos {
        QSet<QString> names;
        bool marked = false;
    };
    QHash<int, Videos> videos;
    // The folders on each level, read once per level: name as the library
    // compares it -> the lowest ID of that name. The library tells its
    // folders apart by name and level (the folder dialog refuses a second
    // name on a level, the pages look a folder up by its name), so a folder of
    // a name on a level is that folder wherever it lies, and is reused.
    QHash<int, QHash<QString, int>> levels;
    QSet<int> made; // folders this import created
    Statement readLevel, readNames, addFolder, linkFolder, addVideo, marker, cover, info;

    Impl(VideoImporter& o, QSqlDatabase d, sqlite3* native, const QString& pictures)
        : owner(o), db(d), pictureFolder(pictures), store(pictures), readLevel(d, native),
          readNames(d, native), addFolder(d, native), linkFolder(d, native), addVideo(d, native),
          marker(d, native), cover(d, native), info(d, native) {}

    // True once the import is to end: cancelled, or failed as a whole.
    bool Stop() {
        if (Failed()) return true;
        if (!report.Cancelled && owner.Cancelled && owner.Cancelled()) report.Cancelled = true;
        return report.Cancelled;
    }
    bool Failed() const { return !report.Failure.isEmpty(); }
    // A statement failed: the import ends there and is undone. SQLite may
    // have ended the transaction itself (a full disk, the database at its
    // size limit); a statement after that would be stored on its own.
    void Fail(const QString& what, const Statement& statement) {
        if (!Failed()) report.Failure = what + statement.Error();
    }
    void Progress(const QString& path) {
        if (owner.OnProgress) owner.OnProgress(Printable(path));
    }

    QSet<QString> Formats(const char* table) {
        QSet<QString> formats;
        QSqlQuery q(db);
        if (!data::PrepareExec(q, QStringLiteral("select Format from %1").arg(QLatin1String(table)))) {
            FailRead(q);
            return formats;
        }
        while (q.next())
            formats.insert(q.value(0).toString().toLower());
        return formats;
    }
    void FailRead(const QSqlQuery& q) {
        if (!Failed())
            report.Failure = QStringLiteral("the library cannot be read: ") + ImportErrorText(q.lastError());
    }

    int Next(const char* table, const char* column) {
        QSqlQuery q(db);
        if (!data::PrepareExec(
                q,
                QStringLiteral("select max(%1) from %2").arg(QLatin1String(column), QLatin1String(table))) ||
            !q.next()) {
            FailRead(q);
            return 1;
        }
        return q.value(0).isNull() ? 1 : q.value(0).toInt() + 1;
    }

    bool Prepare() {
        return readLevel.Prepare(
                   QStringLiteral("select ID,Remark from Video_Category_def where LayerID=? order by ID")) &&
               readNames.Prepare(QStringLiteral("select VideoName from Video_Info where CategoryID=?")) &&
               addFolder.Prepare(
                   QStringLiteral("insert into Video_Category_def(ID,Remark,LayerID) values(?,?,?)")) &&
               linkFolder.Prepare(QStringLiteral(
                   "insert or ignore into Video_Category_RS(ParentID,CategoryID) values(?,?)")) &&
               addVideo.Prepare(QStringLiteral(
                   "insert into Video_Info(VideoID,CategoryID,VideoName,StartLetter,VideoNetPath,TypeID) "
                   "values(?,?,?,?,?,0)")) &&
               marker.Prepare(QStringLiteral(
                   "insert or ignore into Video_Category_RS(ParentID,CategoryID) values(?,0)")) &&
               cover.Prepare(QStringLiteral("update Video_Info set PicNetPath=? where CategoryID=?")) &&
               info.Prepare(QStringLiteral("update Video_Info set PicNameOfInfo=? where CategoryID=?"));
    }

    // The whole import is one transaction, begun before the first read: what
    // the walk reads of the library cannot change under it, and the library
    // never holds part of an import.
    bool Begin() {
        transaction.emplace(db);
        if (transaction->active()) return true;
        report.Failure = QStringLiteral("the library cannot be changed: ") + transaction->error();
        transaction.reset();
        return false;
    }
    // Stores what the import filed, or undoes all of it: when it was
    // cancelled (a Close during its last step too), when it failed, or when
    // its changes cannot be saved (a full disk). Then none of its rows stay,
    // nor a picture it copied, and its counts are 0. Stored, its pictures
    // are recorded in its commit and then put in place; one that cannot be
    // put in place then (a rename refused) stays with its record, and the
    // next start puts it there (data::CommitRowsWithFiles).
    void Finish() {
        if (!transaction) return;
        if (!Stop()) {
            QString why;
            if (data::CommitRowsWithFiles(*transaction, db, files, &why)) {
                transaction.reset();
                return;
            }
            report.Failure = QStringLiteral("the changes cannot be saved: ") + why;
        }
        transaction.reset(); // rolls back
        files.Cancel();
        report.Folders = report.Videos = report.Pictures = 0;
    }

    // The folders on a level, read on first use. A level that cannot be read
    // ends the import (it would file a second folder of a name).
    QHash<QString, int>& FoldersOn(int level) {
        auto it = levels.find(level);
        if (it != levels.end()) return *it;
        QHash<QString, int>& found = levels[level];
        readLevel.Bind(0, level);
        if (readLevel.Exec()) {
            while (readLevel.Next()) {
                const QString key = NoCaseKey(readLevel.Text(1));
                if (!found.contains(key)) found.insert(key, readLevel.Int(0)); // by ID: the first made
            }
        } else {
            report.Failure = QStringLiteral("the folders cannot be read: ") + readLevel.Error();
        }
        readLevel.Finish();
        return found;
    }

    // The folder of that name on that level, wherever it lies; when there is
    // none, made under parent. -1 when it could not be (the import failed).
    int FolderFor(int parent, const QString& name, int level) {
        QHash<QString, int>& onLevel = FoldersOn(level);
        if (Failed()) return -1;
        const QString key = NoCaseKey(name);
        if (const auto it = onLevel.constFind(key); it != onLevel.cend()) return *it;
        const int id = nextFolderID;
        addFolder.Bind(0, id);
        addFolder.Bind(1, name);
        addFolder.Bind(2, level);
        linkFolder.Bind(0, parent);
        linkFolder.Bind(1, id);
        if (!addFolder.Exec()) {
            Fail(QStringLiteral("the library cannot be changed: "), addFolder);
            return -1;
        }
        if (!linkFolder.Exec()) {
            Fail(QStringLiteral("the library cannot be changed: "), linkFolder);
            return -1;
        }
        onLevel.insert(key, id);
        made.insert(id);
        ++nextFolderID;
        ++report.Folders;
        return id;
    }

    // The folder's videos, read on first use.
    Videos* VideosOf(int folderID) {
        auto it = videos.find(folderID);
        if (it != videos.end()) return &*it;
        Videos held;
        if (!made.contains(folderID)) {
            readNames.Bind(0, folderID);
            if (!readNames.Exec()) {
                Fail(QStringLiteral("the videos cannot be read: "), readNames);
                return nullptr;
            }
            while (readNames.Next())
                held.names.insert(NoCaseKey(readNames.Text(0)));
            readNames.Finish();
        }
        return &*videos.insert(folderID, std::move(held));
    }

    // A file of the share: raw is its name as the folder lists it, stored
    // its share path.
    void ImportFile(const QString& folder, const QString& name, const char* raw, const QString& stored,
                    int folderID, bool loose) {
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        const QString ext = dot < 0 ? QString() : name.mid(dot + 1).toLower();
        const bool picture = pictureFormats.contains(ext);
        if (!picture && !videoFormats.contains(ext)) return;
        // A picture is copied under a name of its own: it only has to be found
        // again; a video's share path must name its file.
        const QString why =
            picture ? (ReadsBack(raw, name) ? QString() : QStringLiteral("the name is not UTF-8 text"))
                    : UnstorableName(raw, name);
        if (!why.isEmpty()) {
            report.Problems << Printable(stored) + QStringLiteral(": ") + why + QStringLiteral("; skipped");
            ++report.Skipped;
            return;
        }
        if (picture) {
            // A loose picture goes to "Others", looked up when pictures are given out.
            pictures.push_back({folder + QLatin1Char('/') + name, stored, loose ? kOthers : folderID});
            return;
        }
        if (loose) folderID = OthersFolder(true);
        if (folderID <= 0) return;
        const QString title = dot < 0 ? name : name.left(dot);
        if (title.isEmpty()) return;
        Videos* held = VideosOf(folderID);
        if (!held) return;
        // A video of that name in that folder is left as it is.
        const QString key = NoCaseKey(title);
        if (held->names.contains(key)) return;
        // The folder's marker row once per import, with its first video.
        if (!held->marked) {
            marker.Bind(0, folderID);
            if (!marker.Exec()) {
                Fail(QStringLiteral("the library cannot be changed: "), marker);
                return;
            }
            held->marked = true;
        }
        addVideo.Bind(0, nextVideoID);
        addVideo.Bind(1, folderID);
        addVideo.Bind(2, title);
        addVideo.Bind(3, StartLetterOf(title));
        addVideo.Bind(4, stored);
        if (!addVideo.Exec()) {
            Fail(QStringLiteral("the library cannot be changed: "), addVideo);
            return;
        }
        held->names.insert(key);
        ++nextVideoID;
        ++report.Videos;
    }

    // The root's level-1 folder "Others" for loose files (made when missing
    // only for a video; 0 when there is none).
    int OthersFolder(bool make) {
        if (othersID > 0) return othersID;
        if (!make) return FoldersOn(1).value(QStringLiteral("others"), 0);
        othersID = std::max(0, FolderFor(0, QStringLiteral("Others"), 1));
        return othersID;
    }

    // Walks one open folder (fd, closed here; local is its path, stored its
    // share path): folderID/level are the video folder its files go to (its
    // own, or its level-4 ancestor's). Entries are read by their own type,
    // sub-folders opened below the folder's descriptor without following a
    // link, so the walk never leaves the mapped folder.
    void Walk(int fd, const QString& local, const QString& stored, int depth, int folderID, int level) {
        DIR* dir = ::fdopendir(fd);
        if (!dir) {
            ::close(fd);
            report.Problems << Printable(stored) + QStringLiteral(": the folder cannot be read");
            return;
        }
        const auto close = qScopeGuard([dir] { ::closedir(dir); });
        const bool loose = depth == 0 && target.FolderID == 0;
        std::vector<QString> folders; // read after this folder's files
        int count = 0;
        while (const dirent* entry = ::readdir(dir)) {
            const char* n = entry->d_name;
            if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
            if (++count % 64 == 0) {
                Progress(stored);
                if (Stop()) return;
            }
            ++report.Files;
            const EntryType type = TypeOf(::dirfd(dir), entry);
            if (type == EntryType::Other) continue; // links are never followed, nor filed
            const QString name = QFile::decodeName(n);
            const QString storedName = stored + QLatin1Char('\\') + name;
            if (type == EntryType::Folder) {
                // Every path below a folder of such a name would name no file.
                if (const QString why = UnstorableName(n, name); !why.isEmpty()) {
                    report.Problems << Printable(storedName) + QStringLiteral(": ") + why +
                                           QStringLiteral("; the folder is skipped");
                    ++report.Skipped;
                } else {
                    folders.push_back(name);
                }
                continue;
            }
            ImportFile(local, name, n, storedName, folderID, loose);
            if (Failed()) return;
        }
        if (depth >= kMaxDepth) return;
        for (const QString& name : folders) {
            if (Stop()) return;
            const int child = ::openat(::dirfd(dir), QFile::encodeName(name).constData(),
                                       O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            const QString storedChild = stored + QLatin1Char('\\') + name;
            if (child < 0) {
                report.Problems << storedChild + QStringLiteral(": the folder cannot be read");
                continue;
            }
            struct stat st {};
            if (::fstat(child, &st) != 0 || !visited.insert({st.st_dev, st.st_ino}).second) {
                ::close(child); // once each
                continue;
            }
            Progress(storedChild);
            int childFolder = folderID, childLevel = level + 1;
            if (childLevel <= kTreeDepth) {
                childFolder = FolderFor(folderID, name, childLevel);
                if (childFolder < 0) { // the import failed
                    ::close(child);
                    return;
                }
            }
            Walk(child, local + QLatin1Char('/') + name, storedChild, depth + 1, childFolder,
                 std::min(childLevel, kTreeDepth));
        }
    }

    // Writes a picture new to the folder beside its name, its record taking
    // the digest the store made of it (it is not hashed again); false when it
    // cannot be (the import fails: its pictures are all written or none).
    bool PreparePicture(const PictureStore::Place& place) {
        if (files.Write(pictureFolder + QLatin1Char('/') + place.name, place.bytes, place.digest))
            return true;
        report.Failure = QStringLiteral("the pictures cannot be copied: ") + files.ErrorString();
        return false;
    }

    // A picture left out: said with why, and counted.
    void SkipPicture(const Picture& p, const QString& why) {
        report.Problems << Printable(p.shared) + QStringLiteral(": ") + why + QStringLiteral("; skipped");
        ++report.Skipped;
    }

    void AssignPictures() {
        for (const Picture& p : pictures) {
            if (Stop()) return;
            Progress(p.shared);
            const QString ext = QFileInfo(p.path).suffix().toLower();
            if (ext != QLatin1String("jpg") && ext != QLatin1String("jpeg")) continue;
            const PictureShape shape = ShapeOf(p.path);
            if (shape == PictureShape::Unreadable) {
                // A file that cannot be read, or whose bytes are no JPEG
                // picture, is skipped with its reason.
                if (QFile file(p.path); !file.open(QIODevice::ReadOnly))
                    SkipPicture(p,
                                QStringLiteral("cannot be read (") + file.errorString() + QLatin1Char(')'));
                else
                    SkipPicture(p, QStringLiteral("not a readable JPEG picture"));
                continue;
            }
            QString error;
            const std::optional<PictureStore::Place> place = store.Find(p.path, &error);
            if (!place) {
                SkipPicture(p, error);
                continue;
            }
            if (place->fresh && !PreparePicture(*place)) return;
            const QString* name = &place->name;
            const int folderID = p.folderID == kOthers ? OthersFolder(false) : p.folderID;
            if (folderID <= 0) continue; // copied; no videos to give it to
            Statement& set = shape == PictureShape::Landscape ? info : cover;
            set.Bind(0, *name);
            set.Bind(1, folderID);
            if (!set.Exec()) {
                Fail(QStringLiteral("the library cannot be changed: "), set);
                return;
            }
            if (set.Changes() > 0) ++report.Pictures; // else its folder holds no video yet
        }
    }
};

VideoImporter::VideoImporter(QSqlDatabase db, QString pictureFolder)
    : db_(std::move(db)), pictureFolder_(std::move(pictureFolder)) {}

ImportReport VideoImporter::Run(const QString& localRoot, const QString& share, const ImportTarget& target) {
    return Run(MountedShare{localRoot, {}}, share, target);
}

ImportReport VideoImporter::Run(const MountedShare& local, const QString& share, const ImportTarget& target) {
    sqlite3* native = NativeStatements ? data::NativeHandle(db_) : nullptr;
    qCDebug(lcLibrary) << "import statements on" << (native ? "the SQLite handle" : "QSqlQuery");
    Impl impl(*this, db_, native, pictureFolder_);
    impl.share = share;
    impl.target = target;
    // One line in the log for every import, however it ends.
    const auto log = qScopeGuard([&] {
        if (impl.report.Failure.isEmpty())
            qCInfo(lcLibrary).noquote() << impl.report.LogLine(share);
        else
            qCWarning(lcLibrary).noquote() << impl.report.LogLine(share);
    });
    // The mount's folder as this machine's set-up names it, then the share's
    // folders below it: a link among them may lead anywhere in the mount,
    // never out of it.
    int root = ::open(QFile::encodeName(local.Mount).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat mountStat {};
    if (root < 0 || ::fstat(root, &mountStat) != 0) {
        if (root >= 0) ::close(root);
        qCWarning(lcLibrary).noquote()
            << "the folder" << Printable(local.Mount) << "of" << Printable(share) << "cannot be read";
        impl.report.Failure = Printable(share) + QStringLiteral(": the shared folder cannot be read");
        return impl.report;
    }
    for (const QString& folder : local.Folders) {
        const int next =
            ::openat(root, QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(root);
        root = next;
        if (root < 0) break;
    }
    if (root < 0) {
        impl.report.Failure = Printable(share) + QStringLiteral(": no such folder");
        return impl.report;
    }
    if (!LiesBelow(root, mountStat)) {
        ::close(root);
        impl.report.Failure =
            Printable(share) +
            QStringLiteral(": the folder leads out of the shared folder (a link); it is not read");
        return impl.report;
    }
    struct stat st {};
    ::fstat(root, &st);
    impl.visited.insert({st.st_dev, st.st_ino});
    // The folder's own path, links resolved as it was opened.
    QString rootPath = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(root));
    if (rootPath.isEmpty()) rootPath = local.Path();
    EnsureLibraryIndexes(db_);
    // The pages a large import changes stay in memory until the commit: with
    // SQLite's default cache of 2 MB, 10,000 videos and their indexes spill
    // into the file mid-transaction, each spill syncing the journal first.
    QSqlQuery cache(db_);
    int cacheSize = 0;
    const bool read = cache.exec(QStringLiteral("pragma cache_size")) && cache.next();
    if (read) cacheSize = cache.value(0).toInt();
    cache.finish();
    const bool larger = !read           ? false
                        : cacheSize > 0 ? cacheSize < kImportCachePages
                                        : cacheSize > -kImportCacheKB;
    if (larger) cache.exec(QStringLiteral("pragma cache_size=-%1").arg(kImportCacheKB));
    const auto restoreCache = qScopeGuard([&] {
        if (larger) cache.exec(QStringLiteral("pragma cache_size=%1").arg(cacheSize));
    });
    if (!impl.Begin()) {
        ::close(root);
        return impl.report;
    }
    impl.videoFormats = impl.Formats("Format_of_video");
    impl.pictureFormats = impl.Formats("Format_of_PIC");
    impl.nextVideoID = impl.Next("Video_Info", "VideoID");
    impl.nextFolderID = impl.Next("Video_Category_def", "ID");
    if (impl.Failed() || !impl.Prepare()) {
        ::close(root);
        if (!impl.Failed()) impl.report.Failure = QStringLiteral("the library cannot be read");
        impl.Finish();
        return impl.report;
    }
    QElapsedTimer phase;
    phase.start();
    impl.Walk(root, rootPath, share, 0, target.FolderID, target.Level);
    const qint64 walked = phase.restart();
    impl.AssignPictures();
    const qint64 pictures = phase.restart();
    impl.Finish();
    qCDebug(lcLibrary) << "import phases (ms): walk" << walked << "pictures" << pictures << "commit"
                       << phase.elapsed();
    return impl.report;
}

} // namespace media
