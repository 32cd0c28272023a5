// A power cut at any moment of a save, as the most forgetful file system
// allowed keeps it: a file's data as of its last sync (a file made and never
// synced is empty), a folder's names (made, linked, renamed, removed) as of
// its last sync, and what was on the disk before the save as it was.
//
// SyncRecorder watches a save as CutAtCall does, counting the same calls
// (SQLite's and the file writer's), and writes down each sync among them: a
// file's with the file's content, a folder's with the files it names. It
// counts the folder syncs SQLite makes inside its own calls too: its unix VFS
// syncs a journal's folder at the first sync of a journal it made, and the
// folder of a file it deletes when asked to (synchronous=EXTRA). A
// SyncRecord then gives the data root as a power cut just before any call of
// the save leaves it, so that one run of the save serves every cut.
#pragma once

#include "sqlite_shim.h"

#include "core/data/file_save.h"

#include <QByteArray>
#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace support {

// The syncs of one save and what the data root held before it.
class SyncRecord {
  public:
    // Files (relative to the data root) with their content, and the folders.
    struct Root {
        QStringList folders;
        QMap<QString, QByteArray> files;
    };

    // The calls the save made.
    int Calls() const { return calls_; }
    // The data root as a power cut just before call n (from 1; Calls() + 1
    // is after the last) leaves it.
    Root KeptAt(int n) const {
        QMap<QString, QMap<QString, quint64>> names = names_;
        QHash<quint64, QByteArray> contents = contents_;
        for (const SyncMade& made : syncs_) {
            if (made.call >= n) break;
            if (made.ofFolder)
                names[made.folder] = made.names;
            else
                contents[made.file] = made.content;
        }
        Root root{folders_, {}};
        for (auto folder = names.cbegin(); folder != names.cend(); ++folder)
            for (auto name = folder->cbegin(); name != folder->cend(); ++name)
                root.files[QDir::cleanPath(folder.key() + QLatin1Char('/') + name.key())] =
                    contents.value(name.value());
        return root;
    }

    bool Save(const QString& path) const {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return false;
        QDataStream out(&file);
        out << calls_ << folders_ << names_ << contents_ << qsizetype(syncs_.size());
        for (const SyncMade& made : syncs_)
            out << made.call << made.ofFolder << made.folder << made.names << made.file << made.content;
        return out.status() == QDataStream::Ok && file.flush();
    }
    bool Load(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return false;
        QDataStream in(&file);
        qsizetype count = 0;
        in >> calls_ >> folders_ >> names_ >> contents_ >> count;
        syncs_.resize(size_t(std::max<qsizetype>(count, 0)));
        for (SyncMade& made : syncs_)
            in >> made.call >> made.ofFolder >> made.folder >> made.names >> made.file >> made.content;
        return in.status() == QDataStream::Ok;
    }

  protected:
    // A folder's sync or a file's, made in the given call.
    struct SyncMade {
        int call = 0;
        bool ofFolder = false;
        QString folder;               // relative to the data root
        QMap<QString, quint64> names; // the folder's files: their names and inodes
        quint64 file = 0;             // the file's inode and content
        QByteArray content;
    };
    int calls_ = 0;
    QStringList folders_;                         // before the save
    QMap<QString, QMap<QString, quint64>> names_; // each folder's files before the save
    QHash<quint64, QByteArray> contents_;         // each file's content before the save
    std::vector<SyncMade> syncs_;                 // in order
};

// Records the syncs of a save in the data root root while it lives, from
// Arm on. One lives at a time (it holds the file writer's test seam); the
// connections opened while it lives are watched.
class SyncRecorder : public SqliteShim, public SyncRecord {
  public:
    explicit SyncRecorder(const QString& root)
        : SqliteShim("tessaro-sync-recorder"), root_(QFileInfo(root).canonicalFilePath()) {
        instance_ = this;
        data::SetFileCallHook(&FileCall);
    }
    ~SyncRecorder() override {
        data::SetFileCallHook(nullptr);
        instance_ = nullptr;
        for (const int fd : held_)
            ::close(fd);
    }

    // Takes the data root as it is as what the disk holds before the save,
    // and counts the calls from now on.
    void Arm() {
        folders_ = {QStringLiteral(".")};
        QDirIterator it(root_, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo info = it.fileInfo();
            if (info.isDir() && !info.isSymLink()) {
                folders_ << Relative(path);
                continue;
            }
            struct stat file {};
            if (::lstat(QFile::encodeName(path).constData(), &file) != 0 || !S_ISREG(file.st_mode)) continue;
            names_[Relative(info.absolutePath())][info.fileName()] = file.st_ino;
            // Read through a descriptor that stays open while the save runs:
            // closing one of a database would drop the process's locks on it,
            // and the open file keeps its inode from going to a file made later
            // (see Hold).
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
            EXPECT_GE(fd, 0) << path.toStdString();
            if (fd < 0) continue;
            contents_[file.st_ino] = ReadAll(fd);
            held_.push_back(fd);
            heldInodes_.insert(file.st_ino);
        }
        calls_ = 0;
        armed_ = true;
    }

  private:
    int Before(Call, bool, const char*) override {
        Count();
        return SQLITE_OK;
    }
    void After(Call call, const char* name, sqlite3_file* file, bool folderSynced) override {
        if (!armed_ || !name) return;
        if (call == Call::Sync) {
            struct stat synced {};
            if (::stat(name, &synced) == 0) {
                const std::string content = Content(file);
                FileSynced(synced.st_ino, QByteArray(content.data(), qsizetype(content.size())));
                Hold(::open(name, O_PATH | O_CLOEXEC), synced.st_ino);
            }
        }
        if (folderSynced) {
            const int folder = ::open(QFile::encodeName(QFileInfo(QFile::decodeName(name)).absolutePath()),
                                      O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (folder >= 0) {
                FolderSynced(folder);
                ::close(folder);
            }
        }
    }
    static void FileCall(const char* call, int fd) {
        if (!instance_) return;
        instance_->Count();
        if (!instance_->armed_ || fd < 0) return;
        if (std::strcmp(call, "fsync folder") == 0) instance_->FolderSynced(fd);
        if (std::strcmp(call, "fsync") == 0) {
            struct stat synced {};
            if (::fstat(fd, &synced) != 0) return;
            instance_->FileSynced(synced.st_ino, ReadAll(fd));
            instance_->Hold(
                ::open(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), O_PATH | O_CLOEXEC),
                synced.st_ino);
        }
    }
    void Count() {
        if (armed_) ++calls_;
    }

    void FileSynced(quint64 inode, const QByteArray& content) {
        syncs_.push_back({calls_, false, {}, {}, inode, content});
    }
    // The files folder (open as fd) names now, when it lies in the data root.
    void FolderSynced(int fd) {
        char path[PATH_MAX];
        const ssize_t length =
            ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), path, sizeof(path));
        if (length <= 0 || size_t(length) >= sizeof(path)) return;
        const QString folder = QFile::decodeName(QByteArray(path, length));
        if (folder != root_ && !folder.startsWith(root_ + QLatin1Char('/'))) return;
        const int scanFd = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR* scan = scanFd >= 0 ? ::fdopendir(scanFd) : nullptr;
        if (!scan) {
            if (scanFd >= 0) ::close(scanFd);
            ADD_FAILURE() << "cannot list " << folder.toStdString();
            return;
        }
        SyncMade made{calls_, true, Relative(folder), {}, 0, {}};
        while (const dirent* entry = ::readdir(scan)) {
            struct stat file {};
            if (::fstatat(scanFd, entry->d_name, &file, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(file.st_mode))
                continue;
            made.names[QFile::decodeName(entry->d_name)] = file.st_ino;
            Hold(::openat(scanFd, entry->d_name, O_PATH | O_NOFOLLOW | O_CLOEXEC), file.st_ino);
        }
        ::closedir(scan);
        syncs_.push_back(std::move(made));
    }
    // Keeps a file recorded from going while the save runs, so that its
    // inode is not given to another file made later.
    void Hold(int fd, quint64 inode) {
        if (fd < 0) return;
        if (heldInodes_.contains(inode)) {
            ::close(fd); // an O_PATH descriptor holds no lock
            return;
        }
        held_.push_back(fd);
        heldInodes_.insert(inode);
    }
    static QByteArray ReadAll(int fd) {
        QByteArray content;
        char buffer[65536];
        for (off_t at = 0;;) {
            const ssize_t read = ::pread(fd, buffer, sizeof(buffer), at);
            if (read < 0 && errno == EINTR) continue;
            EXPECT_GE(read, 0) << "a synced file cannot be read";
            if (read <= 0) return content;
            content.append(buffer, read);
            at += read;
        }
    }
    QString Relative(const QString& path) const { return QDir(root_).relativeFilePath(path); }

    static inline SyncRecorder* instance_ = nullptr;
    QString root_;
    bool armed_ = false;
    std::vector<int> held_;
    QSet<quint64> heldInodes_;
};

} // namespace support
