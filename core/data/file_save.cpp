#include "file_save.h"

#include "data_root.h"
#include "failure_note.h"

#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QIODevice>
#include <QList>
#include <QRandomGenerator>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace data {

namespace {

constexpr qsizetype kCopyChunk = 64 * 1024;
constexpr char kTemporaryMark[] = ".tessaro-save-";

std::atomic<FileCallHook> fileCallHook{nullptr};

// Each call that changes a file is announced to the test seam first, a sync
// with the file or folder it syncs.
void Announce(const char* call, int fd = -1) {
    if (const FileCallHook hook = fileCallHook.load(std::memory_order_relaxed)) hook(call, fd);
}

// Syncs a folder's entries to the disk (a name made, renamed or removed in
// it). Some file systems cannot sync a folder: then the entries are as safe
// as they get.
void SyncFolder(int folderFd) {
    Announce("fsync folder", folderFd);
    const int synced = ::fsync(folderFd);
    Q_UNUSED(synced);
}
constexpr qsizetype kSuffixLength = 6;
constexpr int kNameAttempts = 100;

QByteArray RandomSuffix() {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray suffix(kSuffixLength, Qt::Uninitialized);
    for (char& c : suffix)
        c = kLetters[QRandomGenerator::global()->bounded(int(sizeof(kLetters) - 1))];
    return suffix;
}

bool IsSuffix(const QByteArray& name, qsizetype from) {
    return name.size() == from + kSuffixLength && std::all_of(name.cbegin() + from, name.cend(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
           });
}

// The name of a temporary file (or folder) of the given prefix: the prefix
// and six letters or digits, as RandomSuffix and mkdtemp make them. With an
// empty prefix, that of any file the file writer replaces:
// ".<name>.tessaro-save-" and the six.
bool IsLeftoverName(const QByteArray& name, const QByteArray& prefix) {
    if (!prefix.isEmpty()) return name.startsWith(prefix) && IsSuffix(name, prefix.size());
    const qsizetype mark = name.size() - kSuffixLength - qsizetype(sizeof(kTemporaryMark) - 1);
    return name.startsWith('.') && mark > 1 && name.mid(mark).startsWith(kTemporaryMark) &&
           IsSuffix(name, mark + qsizetype(sizeof(kTemporaryMark) - 1));
}

bool SameInode(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Waits for the lock on fd (taken at once unless a cleaner holds it for a
// moment). False where the file system has no locks.
bool LockWait(int fd) {
    for (;;) {
        if (::flock(fd, LOCK_EX) == 0) return true;
        if (errno != EINTR) return false;
    }
}

// True when the entry name of the folder is still the file fd has open.
bool StillNamed(int folderFd, const QByteArray& name, int fd) {
    struct stat held {
    }, now{};
    return ::fstat(fd, &held) == 0 && ::fstatat(folderFd, name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
           SameInode(held, now);
}

// Removes the entries of the folder (open as folderFd, at folderPath) whose
// names are the prefix and six letters or digits, files or (folders) folders,
// each only when nobody holds its lock: a live writer keeps its own. The
// lock is held while it goes, so that its maker, waiting for the lock on a
// name it has just made, finds it gone and takes another. A file set holds
// a shared lock on the folders it prepares files in (their files are
// closed, each without a lock of its own): while one lives, the folder's
// files are left alone. Names in keep stay too.
void RemoveLeftovers(int folderFd, const QString& folderPath, const QByteArray& prefix, bool folders,
                     const QSet<QByteArray>& keep = {}) {
    QList<QByteArray> found;
    const int scanFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (scanFd < 0) return;
    if (!folders && ::flock(scanFd, LOCK_EX | LOCK_NB) != 0) {
        ::close(scanFd); // a file set prepares files here
        return;
    }
    DIR* scan = ::fdopendir(scanFd);
    if (!scan) {
        ::close(scanFd);
        return;
    }
    while (const dirent* entry = ::readdir(scan)) {
        const QByteArray name(entry->d_name);
        if (IsLeftoverName(name, prefix) && !keep.contains(name)) found << name;
    }
    for (const QByteArray& name : std::as_const(found)) {
        const int fd = ::openat(folderFd, name.constData(),
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (folders ? O_DIRECTORY : 0));
        if (fd < 0) continue;
        struct stat held {};
        const bool kind =
            ::fstat(fd, &held) == 0 && (folders ? S_ISDIR(held.st_mode) : S_ISREG(held.st_mode));
        if (kind && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && StillNamed(folderFd, name, fd)) {
            if (folders) {
                QDir(folderPath + QLatin1Char('/') + QFile::decodeName(name)).removeRecursively();
            } else {
                Announce("unlink");
                ::unlinkat(folderFd, name.constData(), 0);
            }
        }
        ::close(fd);
    }
    ::closedir(scan); // and the folder's lock with it
}

// Where the new content of the file at path goes: the file it replaces
// (a link followed to the file it names), that file's folder and its name
// there. False, with why, for a path that names a folder.
struct Destination {
    QString target, folder;
    QByteArray name;
};
bool DestinationOf(const QString& path, Destination* out, QString* why) {
    QString target = path;
    QFileInfo link(target);
    if (link.isSymLink()) {
        int depth = 128;
        while (--depth > 0 && link.isSymLink())
            link.setFile(link.symLinkTarget());
        if (depth > 0) target = link.filePath();
    }
    const QFileInfo info(target);
    out->target = info.absoluteFilePath();
    out->folder = info.absolutePath();
    out->name = QFile::encodeName(info.fileName());
    if (out->name.isEmpty() || out->name == "." || out->name == "..") {
        *why = QStringLiteral("it is a folder");
        return false;
    }
    return true;
}

// The file a new content replaces, in its folder (folderFd): a plain file
// the program may write, and no database it has open; exists says whether
// there is one (old then holds its status). False, with why, when it may
// not be replaced.
bool MayReplace(int folderFd, const Destination& to, bool* exists, struct stat* old, QString* why) {
    *exists = ::fstatat(folderFd, to.name.constData(), old, 0) == 0;
    if (!*exists && errno != ENOENT) {
        *why = qt_error_string(errno);
        return false;
    }
    if (!*exists) return true;
    if (S_ISDIR(old->st_mode))
        *why = QStringLiteral("it is a folder");
    else if (!S_ISREG(old->st_mode))
        *why = QStringLiteral("it is no plain file");
    else if (::faccessat(folderFd, to.name.constData(), W_OK, AT_EACCESS) != 0)
        *why = qt_error_string(errno);
    else if (IsOpenDatabaseFile(to.target))
        *why = QStringLiteral("it is a database the program has open");
    return why->isEmpty();
}

// The new file (fd) as the old one was; where the program may not give the
// file its owner or group (or its mode), the new file keeps its own.
void TakeOwnerAndMode(int fd, const struct stat& old) {
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
        Announce("chown");
        const int owned = ::fchown(fd, old.st_uid, old.st_gid);
        Q_UNUSED(owned);
    }
    Announce("chmod");
    const int moded = ::fchmod(fd, old.st_mode & 07777);
    Q_UNUSED(moded);
}

// Writes all of bytes to fd, each write announced; false (errno set) when
// one fails, or with errno 0 when the disk took nothing.
bool WriteAll(int fd, QByteArrayView bytes) {
    const char* next = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        Announce("write");
        const ssize_t written = ::write(fd, next, size_t(std::min<qsizetype>(left, 1 << 30)));
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (written == 0) {
            errno = 0;
            return false;
        }
        next += written;
        left -= written;
    }
    return true;
}

QString WriteErrorText() {
    return errno == 0 ? QStringLiteral("nothing could be written") : qt_error_string(errno);
}

} // namespace

// ---- FileWriter ---------------------------------------------------------------------

FileWriter::FileWriter(QString path, Temporary temporary) : path_(std::move(path)), temporary_(temporary) {}

FileWriter::~FileWriter() {
    Cancel();
}

bool FileWriter::Fail(const QString& why) {
    error_ = QStringLiteral("cannot write %1: %2").arg(ShownPath(path_), why);
    NoteFailure(error_);
    Cancel();
    return false;
}

bool FileWriter::FailErrno() {
    return Fail(qt_error_string(errno));
}

bool FileWriter::Open() {
    Cancel();
    error_.clear();
    if (WritesChecked()) CheckWriteAccounted(QStringLiteral("the file ") + ShownPath(path_));
    // A link is followed to the file it names, which is replaced (the link
    // stays as it is).
    Destination to;
    QString why;
    if (!DestinationOf(path_, &to, &why)) return Fail(why);
    target_ = to.target;
    name_ = to.name;
    prefix_ = TemporaryPrefixOf(name_);
    folderFd_ = ::open(QFile::encodeName(to.folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd_ < 0) return FailErrno();
    bool exists = false;
    struct stat old {};
    if (!MayReplace(folderFd_, to, &exists, &old, &why)) return Fail(why);
    RemoveLeftovers(folderFd_, to.folder, prefix_, false);
    if (!CreateTemporary()) return false;
    if (exists) TakeOwnerAndMode(fd_, old);
    hash_.Reset();
    return true;
}

bool FileWriter::CreateTemporary() {
    // Without a name, a run killed while writing leaves nothing. The name
    // comes at the commit, through the process's link to the file.
    if (temporary_ == Temporary::Unnamed && ::access("/proc/self/fd", X_OK) == 0) {
        Announce("open");
        fd_ = ::openat(folderFd_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            // Locked before it has a name: a cleaner never takes it.
            LockWait(fd_);
            return true;
        }
    }
    return CreateNamedTemporary();
}

bool FileWriter::CreateNamedTemporary() {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QByteArray name = prefix_ + RandomSuffix();
        Announce("open");
        const int fd = ::openat(folderFd_, name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return FailErrno();
        }
        // Another writer of the same file may have taken it for a leftover
        // before the lock was taken; then it is gone and another name is
        // tried.
        LockWait(fd);
        if (StillNamed(folderFd_, name, fd)) {
            fd_ = fd;
            temp_ = name;
            return true;
        }
        ::close(fd);
    }
    return Fail(QStringLiteral("no free name for a temporary file"));
}

bool FileWriter::Write(QByteArrayView bytes) {
    if (fd_ < 0) {
        if (error_.isEmpty()) {
            error_ = QStringLiteral("cannot write %1: it is not open").arg(ShownPath(path_));
            NoteFailure(error_);
        }
        return false;
    }
    if (!bytes.isEmpty()) flushed_ = false;
    if (!WriteAll(fd_, bytes)) return Fail(WriteErrorText());
    hash_.Add(bytes); // the digest as the content is written: never read back
    return true;
}

bool FileWriter::WriteFrom(QIODevice& source) {
    auto* file = qobject_cast<QFileDevice*>(&source);
    QByteArray buffer(kCopyChunk, Qt::Uninitialized);
    for (;;) {
        if (fd_ < 0) return Write({});
        const qint64 read = source.read(buffer.data(), buffer.size());
        if (read < 0 || (file && file->error() != QFileDevice::NoError)) {
            error_ = QStringLiteral("cannot read %1: %2")
                         .arg(file ? ShownPath(file->fileName()) : QStringLiteral("the source"),
                              source.errorString());
            NoteFailure(error_);
            Cancel();
            return false;
        }
        if (read == 0) return true;
        if (!Write(QByteArrayView(buffer.constData(), read))) return false;
    }
}

bool FileWriter::Flush() {
    if (fd_ < 0) return Write({});
    if (flushed_) return true;
    // A file system that allocates late reports a full disk only here.
    Announce("fsync", fd_);
    if (::fsync(fd_) != 0) return FailErrno();
    if (temp_.isEmpty()) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd_);
        for (int attempt = 0; temp_.isEmpty(); ++attempt) {
            const QByteArray name = prefix_ + RandomSuffix();
            Announce("link");
            if (::linkat(AT_FDCWD, self.constData(), folderFd_, name.constData(), AT_SYMLINK_FOLLOW) == 0)
                temp_ = name;
            else if (errno != EEXIST || attempt + 1 >= kNameAttempts)
                return FailErrno();
        }
    }
    // The name is on the disk before anything (a database commit) counts
    // on it.
    SyncFolder(folderFd_);
    flushed_ = true;
    return true;
}

bool FileWriter::Commit(Unplaced unplaced) {
    if (!Flush()) return false;
    // Renamed while still locked: no cleaner takes it meanwhile.
    Announce("rename");
    if (::renameat(folderFd_, temp_.constData(), folderFd_, name_.constData()) != 0) {
        const int refused = errno;
        // Its record puts it in place at the next start: it stays, unlocked
        // (a later write of the same file takes it for a leftover and
        // replaces it, and the start then finds the record done).
        if (unplaced == Unplaced::KeptForStart) temp_.clear();
        errno = refused;
        return FailErrno();
    }
    temp_.clear();
    SyncFolder(folderFd_);
    Cancel(); // closes the files; nothing is left to remove
    return true;
}

QString FileWriter::TemporaryPath() const {
    if (fd_ < 0 || temp_.isEmpty()) return {};
    return QFileInfo(target_).absolutePath() + QLatin1Char('/') + QFile::decodeName(temp_);
}

QByteArray FileWriter::Digest() const {
    return fd_ < 0 ? QByteArray() : hash_.Hex();
}

void FileWriter::Cancel() {
    if (fd_ >= 0) {
        if (!temp_.isEmpty()) {
            Announce("unlink");
            ::unlinkat(folderFd_, temp_.constData(), 0);
        }
        ::close(fd_);
        fd_ = -1;
    }
    temp_.clear();
    flushed_ = false;
    if (folderFd_ >= 0) {
        ::close(folderFd_);
        folderFd_ = -1;
    }
}

// ---- FileSet --------------------------------------------------------------------------

FileSet::FileSet() = default;

FileSet::~FileSet() {
    Cancel();
}

void FileSet::Add(const QString& path, const QByteArray& bytes, const QByteArray& digest) {
    Entry entry;
    entry.path = path;
    entry.bytes = bytes;
    entry.digest = digest;
    files_.push_back(std::move(entry));
    prepared_ = false;
}

void FileSet::AddCopy(const QString& source, const QString& path) {
    Entry entry;
    entry.path = path;
    entry.source = source;
    entry.kind = Entry::Kind::Copy;
    files_.push_back(std::move(entry));
    prepared_ = false;
}

void FileSet::Remove(const QString& path) {
    Entry entry;
    entry.path = path;
    entry.kind = Entry::Kind::Remove;
    files_.push_back(std::move(entry));
    prepared_ = false;
}

bool FileSet::Write(const QString& path, const QByteArray& bytes, const QByteArray& digest) {
    Entry entry;
    entry.path = path;
    entry.digest = digest;
    files_.push_back(std::move(entry));
    prepared_ = false;
    if (!WriteEntry(files_.back(), bytes)) return false;
    return true;
}

void FileSet::Join(const FileWriter& prepared, std::function<bool(Unplaced)> putInPlace) {
    joined_.push_back({&prepared, std::move(putInPlace)});
}

bool FileSet::Fail(const QString& why) {
    error_ = why;
    Cancel();
    return false;
}

int FileSet::HoldFolder(const QString& path, QString* why) {
    for (size_t i = 0; i < folders_.size(); ++i)
        if (folders_[i].path == path) return int(i);
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        *why = qt_error_string(errno);
        return -1;
    }
    // Shared: other sets may prepare files here too; a cleaner waits for none
    // of them and leaves the folder alone meanwhile.
    while (::flock(fd, LOCK_SH) != 0 && errno == EINTR) {
    }
    folders_.push_back({path, fd, false});
    return int(folders_.size()) - 1;
}

bool FileSet::WriteEntry(Entry& entry, QByteArrayView bytes) {
    const auto fail = [&](const QString& why) {
        const QString error = QStringLiteral("cannot write %1: %2").arg(ShownPath(entry.path), why);
        NoteFailure(error);
        return Fail(error);
    };
    if (WritesChecked()) CheckWriteAccounted(QStringLiteral("the file ") + ShownPath(entry.path));
    QFile source(entry.source);
    if (entry.kind == Entry::Kind::Copy && !source.open(QIODevice::ReadOnly)) {
        const QString why =
            QStringLiteral("cannot read %1: %2").arg(ShownPath(entry.source), source.errorString());
        NoteFailure(why);
        return Fail(why);
    }
    Destination to;
    QString why;
    if (!DestinationOf(entry.path, &to, &why)) return fail(why);
    const int folder = HoldFolder(to.folder, &why);
    if (folder < 0) return fail(why);
    bool exists = false;
    struct stat old {};
    if (!MayReplace(folders_[size_t(folder)].fd, to, &exists, &old, &why)) return fail(why);
    entry.folder = folder;
    entry.target = to.target;
    entry.name = to.name;
    const int folderFd = folders_[size_t(folder)].fd;
    const QByteArray prefix = TemporaryPrefixOf(to.name);
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < kNameAttempts; ++attempt) {
        entry.temporary = prefix + RandomSuffix();
        Announce("open");
        fd = ::openat(folderFd, entry.temporary.constData(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            entry.temporary.clear();
            return fail(qt_error_string(errno));
        }
    }
    if (fd < 0) {
        entry.temporary.clear();
        return fail(QStringLiteral("no free name for a temporary file"));
    }
    folders_[size_t(folder)].changed = true;
    entry.written = true; // its file goes with the set from here on
    if (exists) TakeOwnerAndMode(fd, old);
    // Each content is hashed once, as it is written (or not at all where its
    // digest came with it).
    std::optional<Sha256> hash;
    if (entry.digest.isEmpty()) hash.emplace();
    bool ok = true;
    if (entry.kind == Entry::Kind::Copy) {
        QByteArray buffer(kCopyChunk, Qt::Uninitialized);
        for (;;) {
            const qint64 read = source.read(buffer.data(), buffer.size());
            if (read < 0 || source.error() != QFileDevice::NoError) {
                ::close(fd);
                const QString cannot =
                    QStringLiteral("cannot read %1: %2").arg(ShownPath(entry.source), source.errorString());
                NoteFailure(cannot);
                return Fail(cannot);
            }
            if (read == 0) break;
            const QByteArrayView chunk(buffer.constData(), read);
            if (hash) hash->Add(chunk);
            if (!(ok = WriteAll(fd, chunk))) break;
        }
    } else {
        if (hash) hash->Add(bytes);
        ok = WriteAll(fd, bytes);
    }
    if (!ok) {
        why = WriteErrorText();
        ::close(fd);
        return fail(why);
    }
    // The disk may start on the data now; Prepare waits for it with the
    // others'.
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    struct stat made {};
    if (::fstat(fd, &made) == 0) entry.inode = made.st_ino;
    ::close(fd);
    if (hash) entry.digest = hash->Hex();
    if (entry.digest.isEmpty()) return fail(QStringLiteral("its digest cannot be computed"));
    entry.bytes.clear();
    return true;
}

bool FileSet::LookAtRemoval(Entry& entry) {
    entry.written = true; // looked at
    const QFileInfo info(entry.path);
    QString why;
    const int folder = HoldFolder(info.absolutePath(), &why);
    if (folder < 0) return true; // no folder: nothing to remove
    entry.folder = folder;
    entry.target = info.absoluteFilePath();
    entry.name = QFile::encodeName(info.fileName());
    const int fd = ::openat(folders_[size_t(folder)].fd, entry.name.constData(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Gone already (nothing to do), or a link: the link goes, and it has
        // no content to tell it by.
        if (errno == ELOOP) entry.digest = QByteArrayLiteral("link");
        return true;
    }
    struct stat file {};
    if (::fstat(fd, &file) == 0 && S_ISREG(file.st_mode)) entry.digest = DigestOfOpenFile(fd);
    ::close(fd);
    return true;
}

void FileSet::SyncChangedFolders() {
    for (Folder& folder : folders_)
        if (std::exchange(folder.changed, false)) SyncFolder(folder.fd);
}

bool FileSet::Prepare() {
    if (prepared_) return true;
    error_.clear();
    for (Entry& entry : files_) {
        if (entry.written) continue; // by an earlier Prepare, or by Write
        if (entry.kind == Entry::Kind::Remove) {
            LookAtRemoval(entry);
            continue;
        }
        const QByteArray bytes = std::exchange(entry.bytes, {});
        if (!WriteEntry(entry, bytes)) return false;
    }
    // The new contents' data, then their names (a file system that
    // allocates late reports a full disk only at the sync).
    for (Entry& entry : files_) {
        if (!entry.written || entry.synced || entry.temporary.isEmpty()) continue;
        const int fd = ::openat(folders_[size_t(entry.folder)].fd, entry.temporary.constData(),
                                O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        struct stat file {};
        if (fd < 0 || ::fstat(fd, &file) != 0 || file.st_ino != entry.inode) {
            const QString why = fd < 0 ? qt_error_string(errno) : QStringLiteral("its new content went");
            if (fd >= 0) ::close(fd);
            const QString error = QStringLiteral("cannot write %1: %2").arg(ShownPath(entry.path), why);
            NoteFailure(error);
            return Fail(error);
        }
        Announce("fsync", fd);
        const bool synced = ::fsync(fd) == 0;
        const QString why = synced ? QString() : qt_error_string(errno);
        ::close(fd);
        if (!synced) {
            const QString error = QStringLiteral("cannot write %1: %2").arg(ShownPath(entry.path), why);
            NoteFailure(error);
            return Fail(error);
        }
        entry.synced = true;
    }
    SyncChangedFolders();
    prepared_ = true;
    return true;
}

bool FileSet::Commit(Unplaced unplaced) {
    failures_.clear();
    if (!prepared_ && !Prepare()) return false;
    bool ok = true;
    const auto failed = [&](const QString& target, const QString& error) {
        NoteFailure(error);
        failures_.insert(target, error);
        if (ok) error_ = error;
        ok = false;
    };
    for (Entry& entry : files_) {
        if (entry.kind == Entry::Kind::Remove || entry.temporary.isEmpty()) continue;
        Folder& folder = folders_[size_t(entry.folder)];
        folder.changed = true;
        if (RenameInFolder(folder.fd, entry.temporary, entry.name)) {
            entry.temporary.clear();
            continue;
        }
        failed(entry.target,
               QStringLiteral("cannot write %1: %2").arg(ShownPath(entry.path), qt_error_string(errno)));
        // Kept, it stays for the next start, which puts it in place from
        // its record.
        if (unplaced == Unplaced::Dropped) RemoveInFolder(folder.fd, entry.temporary);
        entry.temporary.clear();
    }
    for (Entry& entry : files_) {
        if (entry.kind != Entry::Kind::Remove || entry.digest.isEmpty()) continue;
        Folder& folder = folders_[size_t(entry.folder)];
        folder.changed = true;
        if (!RemoveInFolder(folder.fd, entry.name) && errno != ENOENT)
            failed(entry.target,
                   QStringLiteral("cannot remove %1: %2").arg(ShownPath(entry.path), qt_error_string(errno)));
    }
    SyncChangedFolders();
    for (const Joined& joined : joined_)
        if (joined.putInPlace && !joined.putInPlace(unplaced)) {
            failures_.insert(joined.writer->TargetPath(), joined.writer->ErrorString());
            if (ok) error_ = joined.writer->ErrorString();
            ok = false;
        }
    files_.clear();
    joined_.clear();
    Cancel(); // closes the folders
    return ok;
}

void FileSet::Cancel() {
    for (Entry& entry : files_) {
        if (entry.temporary.isEmpty() || entry.folder < 0) continue;
        folders_[size_t(entry.folder)].changed = true;
        RemoveInFolder(folders_[size_t(entry.folder)].fd, entry.temporary);
    }
    files_.clear();
    for (Folder& folder : folders_)
        ::close(folder.fd);
    folders_.clear();
    prepared_ = false;
}

QString FileSet::FailureOf(const QString& target) const {
    return failures_.value(target);
}

std::vector<FileSet::Prepared> FileSet::PreparedFiles() const {
    std::vector<Prepared> prepared;
    for (const Entry& entry : files_) {
        if (entry.kind == Entry::Kind::Remove) {
            if (!entry.digest.isEmpty()) prepared.push_back({entry.target, {}, entry.digest});
        } else if (!entry.temporary.isEmpty()) {
            prepared.push_back(
                {entry.target,
                 folders_[size_t(entry.folder)].path + QLatin1Char('/') + QFile::decodeName(entry.temporary),
                 entry.digest});
        }
    }
    for (const Joined& joined : joined_)
        if (!joined.writer->TemporaryPath().isEmpty())
            prepared.push_back(
                {joined.writer->TargetPath(), joined.writer->TemporaryPath(), joined.writer->Digest()});
    return prepared;
}

void SyncFolderOf(const QString& path) {
    const int folderFd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                                O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) return;
    SyncFolder(folderFd);
    ::close(folderFd);
}

bool RenameInFolder(int folderFd, const QByteArray& from, const QByteArray& to) {
    Announce("rename");
    return ::renameat(folderFd, from.constData(), folderFd, to.constData()) == 0;
}

bool RemoveInFolder(int folderFd, const QByteArray& name) {
    Announce("unlink");
    return ::unlinkat(folderFd, name.constData(), 0) == 0;
}

void SyncFolderAt(int folderFd) {
    SyncFolder(folderFd);
}

QByteArray DigestOfOpenFile(int fd) {
    Sha256 hash;
    QByteArray buffer(kCopyChunk, Qt::Uninitialized);
    for (off_t at = 0;;) {
        const ssize_t read = ::pread(fd, buffer.data(), size_t(buffer.size()), at);
        if (read < 0 && errno == EINTR) continue;
        if (read < 0) return {};
        if (read == 0) break;
        hash.Add(QByteArrayView(buffer.constData(), read));
        at += read;
    }
    return hash.Hex();
}

QByteArray TemporaryPrefixOf(const QByteArray& name) {
    qsizetype kept = std::min(name.size(), kNameInTemporary);
    // Not in the middle of a character (a UTF-8 byte that continues one):
    // the name stays one that decodes and encodes back to the same bytes.
    while (kept > 0 && kept < name.size() && (uchar(name.at(kept)) & 0xC0) == 0x80)
        --kept;
    return '.' + name.left(kept) + kTemporaryMark;
}

bool IsTemporaryNameOf(const QString& temporary, const QString& target) {
    const QByteArray prefix = TemporaryPrefixOf(QFile::encodeName(QFileInfo(target).fileName()));
    const QByteArray name = QFile::encodeName(temporary);
    return name.startsWith(prefix) && IsSuffix(name, prefix.size());
}

void SetFileCallHook(FileCallHook hook) {
    fileCallHook.store(hook);
}

void RemoveLeftoverTemporaries(const QString& folder) {
    // A folder that is a link is not followed (to a folder that is no
    // program's own).
    const int folderFd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folderFd < 0) return;
    RemoveLeftovers(folderFd, folder, {}, false);
    ::close(folderFd);
}

void RemoveLeftoverTemporariesAt(int folderFd, const QSet<QByteArray>& keep, const QByteArray& prefix) {
    RemoveLeftovers(folderFd, {}, prefix, false, keep);
}

// ---- Whole files ----------------------------------------------------------------------

bool SaveFile(const QString& path, const QByteArray& bytes, QString* error) {
    FileWriter out(path);
    if (out.Open() && out.Write(bytes) && out.Commit()) return true;
    if (error) *error = out.ErrorString();
    return false;
}

bool CopyFile(const QString& source, const QString& path, QString* error) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        const QString why = QStringLiteral("cannot read %1: %2").arg(ShownPath(source), in.errorString());
        NoteFailure(why);
        if (error) *error = why;
        return false;
    }
    FileWriter out(path);
    if (out.Open() && out.WriteFrom(in) && out.Commit()) return true;
    if (error) *error = out.ErrorString();
    return false;
}

bool IsOpenDatabaseFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    static constexpr char kHeader[] = "SQLite format 3"; // and its closing zero byte
    char head[sizeof(kHeader)];
    struct stat file {};
    const bool database = ::fstat(fd, &file) == 0 && S_ISREG(file.st_mode) &&
                          ::pread(fd, head, sizeof(head), 0) == ssize_t(sizeof(head)) &&
                          std::memcmp(head, kHeader, sizeof(head)) == 0;
    bool open = false;
    // The files this process has open, each of its descriptors but the one
    // just taken and the listing's own.
    if (DIR* list = database ? ::opendir("/proc/self/fd") : nullptr) {
        const int listFd = ::dirfd(list);
        while (const dirent* entry = ::readdir(list)) {
            bool number = false;
            const int other = QByteArray(entry->d_name).toInt(&number);
            struct stat held {};
            if (number && other != fd && other != listFd && ::fstat(other, &held) == 0 &&
                SameInode(held, file)) {
                open = true;
                break;
            }
        }
        ::closedir(list);
    }
    ::close(fd);
    return open;
}

// ---- WorkFolder -----------------------------------------------------------------------

WorkFolder::WorkFolder(const QString& prefix, const QString& base) {
    const QByteArray folder = QFile::encodeName(base);
    const QByteArray namePrefix = QFile::encodeName(prefix) + '-';
    const int baseFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (baseFd < 0) {
        error_ = QStringLiteral("cannot use %1: %2").arg(base, qt_error_string(errno));
        NoteFailure(error_);
        return;
    }
    RemoveLeftovers(baseFd, base, namePrefix, true);
    for (int attempt = 0; attempt < kNameAttempts && fd_ < 0 && error_.isEmpty(); ++attempt) {
        QByteArray made = folder + '/' + namePrefix + "XXXXXX";
        if (!::mkdtemp(made.data())) {
            error_ = QStringLiteral("cannot make a folder in %1: %2").arg(base, qt_error_string(errno));
            break;
        }
        const QByteArray name = made.mid(folder.size() + 1);
        const int fd = ::openat(baseFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // Gone before it could be opened: another run making a folder of
        // this name took it for a leftover; another name is made.
        if (fd < 0 && errno == ENOENT) continue;
        if (fd < 0) {
            error_ =
                QStringLiteral("cannot open %1: %2").arg(QFile::decodeName(made), qt_error_string(errno));
            ::unlinkat(baseFd, name.constData(), AT_REMOVEDIR);
            break;
        }
        // As with a temporary file: gone before the lock was taken means
        // another run took it for a leftover, and another name is made.
        LockWait(fd);
        if (StillNamed(baseFd, name, fd)) {
            fd_ = fd;
            path_ = QFile::decodeName(made);
        } else {
            ::close(fd);
        }
    }
    ::close(baseFd);
    if (fd_ < 0 && error_.isEmpty()) error_ = QStringLiteral("no free folder name in %1").arg(base);
    if (fd_ < 0) NoteFailure(error_);
}

WorkFolder::~WorkFolder() {
    if (fd_ < 0) return;
    QDir(path_).removeRecursively(); // locked until it is gone
    ::close(fd_);
}

} // namespace data
