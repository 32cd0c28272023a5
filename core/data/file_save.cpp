#include "file_save.h"

#include "data_root.h"
#include "failure_note.h"

#include <QCryptographicHash>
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
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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
// name it has just made, finds it gone and takes another.
void RemoveLeftovers(int folderFd, const QString& folderPath, const QByteArray& prefix, bool folders) {
    QList<QByteArray> found;
    const int scanFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (scanFd < 0) return;
    DIR* scan = ::fdopendir(scanFd);
    if (!scan) {
        ::close(scanFd);
        return;
    }
    while (const dirent* entry = ::readdir(scan)) {
        const QByteArray name(entry->d_name);
        if (IsLeftoverName(name, prefix)) found << name;
    }
    ::closedir(scan);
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
    QString target = path_;
    QFileInfo link(target);
    if (link.isSymLink()) {
        int depth = 128;
        while (--depth > 0 && link.isSymLink())
            link.setFile(link.symLinkTarget());
        if (depth > 0) target = link.filePath();
    }
    const QFileInfo info(target);
    target_ = info.absoluteFilePath();
    name_ = QFile::encodeName(info.fileName());
    if (name_.isEmpty() || name_ == "." || name_ == "..") return Fail(QStringLiteral("it is a folder"));
    prefix_ = TemporaryPrefixOf(name_);
    folderFd_ =
        ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd_ < 0) return FailErrno();

    struct stat old {};
    const bool exists = ::fstatat(folderFd_, name_.constData(), &old, 0) == 0;
    if (!exists && errno != ENOENT) return FailErrno();
    if (exists) {
        if (S_ISDIR(old.st_mode)) return Fail(QStringLiteral("it is a folder"));
        if (!S_ISREG(old.st_mode)) return Fail(QStringLiteral("it is no plain file"));
        if (::faccessat(folderFd_, name_.constData(), W_OK, AT_EACCESS) != 0) return FailErrno();
        if (IsOpenDatabaseFile(target)) return Fail(QStringLiteral("it is a database the program has open"));
    }
    RemoveLeftovers(folderFd_, info.absolutePath(), prefix_, false);
    if (!CreateTemporary()) return false;
    if (exists) {
        // As the old file was; where the program may not give the file its
        // owner or group (or its mode), the new file keeps its own.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            Announce("chown");
            const int owned = ::fchown(fd_, old.st_uid, old.st_gid);
            Q_UNUSED(owned);
        }
        Announce("chmod");
        const int moded = ::fchmod(fd_, old.st_mode & 07777);
        Q_UNUSED(moded);
    }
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
    const char* next = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        Announce("write");
        const ssize_t written = ::write(fd_, next, size_t(std::min<qsizetype>(left, 1 << 30)));
        if (written < 0) {
            if (errno == EINTR) continue;
            return FailErrno();
        }
        if (written == 0) return Fail(QStringLiteral("nothing could be written"));
        next += written;
        left -= written;
    }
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
    if (fd_ < 0) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray buffer(kCopyChunk, Qt::Uninitialized);
    for (off_t at = 0;;) {
        const ssize_t read = ::pread(fd_, buffer.data(), size_t(buffer.size()), at);
        if (read < 0 && errno == EINTR) continue;
        if (read < 0) return {};
        if (read == 0) break;
        hash.addData(QByteArrayView(buffer.constData(), read));
        at += read;
    }
    return hash.result().toHex();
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

void FileSet::Add(const QString& path, const QByteArray& bytes) {
    files_.push_back({path, {}, bytes, Entry::Kind::Bytes, nullptr});
    prepared_ = false;
}

void FileSet::AddCopy(const QString& source, const QString& path) {
    files_.push_back({path, source, {}, Entry::Kind::Copy, nullptr});
    prepared_ = false;
}

void FileSet::Remove(const QString& path) {
    files_.push_back({path, {}, {}, Entry::Kind::Remove, nullptr});
}

void FileSet::Join(const FileWriter& prepared) {
    joined_.push_back(&prepared);
}

bool FileSet::Fail(const QString& why) {
    error_ = why;
    Cancel();
    return false;
}

bool FileSet::Prepare() {
    if (prepared_) return true;
    error_.clear();
    for (Entry& entry : files_) {
        if (entry.kind == Entry::Kind::Remove) continue;
        if (entry.writer) continue; // prepared by an earlier Prepare
        QFile source(entry.source);
        if (entry.kind == Entry::Kind::Copy && !source.open(QIODevice::ReadOnly)) {
            const QString why =
                QStringLiteral("cannot read %1: %2").arg(ShownPath(entry.source), source.errorString());
            NoteFailure(why);
            return Fail(why);
        }
        entry.writer = std::make_unique<FileWriter>(entry.path);
        FileWriter& out = *entry.writer;
        const bool written =
            out.Open() &&
            (entry.kind == Entry::Kind::Copy ? out.WriteFrom(source) : out.Write(entry.bytes)) && out.Flush();
        if (!written) return Fail(out.ErrorString());
    }
    prepared_ = true;
    return true;
}

bool FileSet::Commit(Unplaced unplaced) {
    if (!prepared_ && !Prepare()) return false;
    bool ok = true;
    for (Entry& entry : files_) {
        if (entry.kind == Entry::Kind::Remove || !entry.writer) continue;
        if (!entry.writer->Commit(unplaced) && ok) {
            error_ = entry.writer->ErrorString();
            ok = false;
        }
    }
    for (const Entry& entry : files_) {
        QString why;
        if (entry.kind == Entry::Kind::Remove && !RemoveFile(entry.path, &why) && ok) {
            error_ = why;
            ok = false;
        }
    }
    files_.clear();
    joined_.clear();
    prepared_ = false;
    return ok;
}

void FileSet::Cancel() {
    for (Entry& entry : files_)
        if (entry.writer) entry.writer->Cancel();
    for (Entry& entry : files_)
        entry.writer.reset();
    prepared_ = false;
}

std::vector<FileSet::Prepared> FileSet::PreparedFiles() const {
    std::vector<Prepared> prepared;
    for (const Entry& entry : files_) {
        if (entry.kind == Entry::Kind::Remove)
            prepared.push_back({QFileInfo(entry.path).absoluteFilePath(), {}, {}});
        else if (entry.writer && !entry.writer->TemporaryPath().isEmpty())
            prepared.push_back(
                {entry.writer->TargetPath(), entry.writer->TemporaryPath(), entry.writer->Digest()});
    }
    for (const FileWriter* writer : joined_)
        if (!writer->TemporaryPath().isEmpty())
            prepared.push_back({writer->TargetPath(), writer->TemporaryPath(), writer->Digest()});
    return prepared;
}

void SyncFolderOf(const QString& path) {
    const int folderFd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                                O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) return;
    SyncFolder(folderFd);
    ::close(folderFd);
}

namespace {

bool FailedTo(const char* what, const QString& path, QString* error) {
    const QString why =
        QStringLiteral("cannot %1 %2: %3").arg(QLatin1String(what), ShownPath(path), qt_error_string(errno));
    NoteFailure(why);
    if (error) *error = why;
    return false;
}

} // namespace

bool PutInPlace(const QString& temporary, const QString& target, QString* error) {
    Announce("rename");
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0)
        return FailedTo("write", target, error);
    SyncFolderOf(target);
    return true;
}

bool RemoveFile(const QString& path, QString* error) {
    Announce("unlink");
    if (::unlink(QFile::encodeName(path).constData()) != 0) {
        if (errno == ENOENT) return true;
        return FailedTo("remove", path, error);
    }
    SyncFolderOf(path);
    return true;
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
