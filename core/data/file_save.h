// The one way the programs replace a stored file (ini files, backups, uploaded
// pictures and sounds, caches): the new content goes to a temporary file
// beside the old one, every write is checked, the data is flushed to the disk,
// and only then is it renamed over the old file. When anything fails (a full
// disk, a folder that cannot be written, a source that cannot be read), the
// temporary file goes and the old file stays as it was (or stays missing).
//
// The temporary file has no name while it is written (where the file system
// allows; else it is ".<name>.tessaro-save-XXXXXX" from the start) and gets
// that name just before the rename; the writer holds a lock on it all the
// while. The folder is synced after the temporary file is named and after
// the rename, so that a replaced file (and a prepared one, below) is still
// there after a power cut. A run killed between the two leaves it behind: the next write of the
// same file removes such files that no live writer holds locked, and nothing
// else. The replaced file keeps its permissions (and, where the program may
// set them, its owner and group); a new file gets 0666 less the umask. A
// link is followed: the file it names is replaced. A database this program
// has open is never replaced (IsOpenDatabaseFile).
//
// The private work folders (WorkFolder) are locked and cleaned up the same
// way.
#pragma once

#include "sha256.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDir>
#include <QHash>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;

namespace data {

// What a Commit that cannot put a prepared file in place (a rename refused)
// does with it: drops it (the old file stays), or, for a file whose
// database record already committed the change (files_with_rows.h), keeps it
// where it is for the next start, which puts it in place from the record.
enum class Unplaced { Dropped, KeptForStart };

// Writes the new content of one file in steps and puts it in place of the
// old file in one step:
//   data::FileWriter out(path);
//   if (!out.Open() || !out.Write(a) || !out.Write(b) || !out.Commit()) -> out.ErrorString()
// Each step returns false once one has failed (the new content is then
// dropped at once); the old file is replaced only by a Commit that returns
// true. Destroyed without a Commit, it drops the new content.
class FileWriter {
  public:
    // Where the new content is while it is written.
    enum class Temporary {
        Unnamed, // without a name until it is complete, where the file system can
        Named,   // under its temporary name from the start
    };

    explicit FileWriter(QString path, Temporary temporary = Temporary::Unnamed);
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Starts the new content. False when the folder is missing or cannot be
    // written, the path is a folder or no plain file, the file is read-only,
    // or it is a database this program has open.
    bool Open();
    // Appends bytes; false unless all of them were written.
    bool Write(QByteArrayView bytes);
    // Appends everything source (open for reading) still holds, read in
    // chunks; false when a read or a write fails.
    bool WriteFrom(QIODevice& source);
    // Flushes the new content to the disk and gives it its temporary name
    // beside the old file: all that a full disk can stop is done, and only
    // the rename of Commit is left (for a file that must change together
    // with something else, a database commit between the two: see
    // files_with_rows.h, which records the temporary file so that a start
    // after a cut finishes what the commit began).
    bool Flush();
    // Flushes the new content to the disk (when Flush has not) and renames it
    // over the old file. A refused rename drops the new content, or keeps
    // it beside the file for the next start (Unplaced::KeptForStart).
    bool Commit(Unplaced unplaced = Unplaced::Dropped);
    // Drops the new content; the old file stays. Nothing when not open.
    void Cancel();

    bool IsOpen() const { return fd_ >= 0; }
    // The file replaced (links followed), once Open has succeeded.
    const QString& TargetPath() const { return target_; }
    // The temporary file beside it once Flush has named it; empty before
    // and once it is committed or dropped.
    QString TemporaryPath() const;
    // The SHA-256 (hex) of the new content, computed as it was written;
    // empty when the writer is not open.
    QByteArray Digest() const;
    // Why the last step failed: "cannot write <path>: <reason>" (or "cannot
    // read <source>: <reason>"), the path relative to the data root where it
    // lies under it (ShownPath); empty while nothing failed. A step that
    // fails also tells a FailureWatch that lives (failure_note.h).
    const QString& ErrorString() const { return error_; }

  private:
    bool Fail(const QString& why);
    bool FailErrno();
    bool CreateTemporary();
    bool CreateNamedTemporary();

    QString path_;
    Temporary temporary_;
    QString target_;    // the file replaced, links followed
    QByteArray name_;   // of the file replaced, in its folder (links followed)
    QByteArray prefix_; // of the temporary file's name: ".<name>.tessaro-save-"
    QByteArray temp_;   // the temporary file's name; empty while it has none
    int folderFd_ = -1;
    int fd_ = -1;
    bool flushed_ = false; // by Flush, since the last Write
    Sha256 hash_;          // of what was written since Open
    QString error_;
};

// Several files that change together, all or none: each new content is
// written whole beside its old file, under a temporary name, before any file
// is replaced, and removals come last. A failure while they are prepared (a
// full disk, a source that cannot be read) leaves every file as it was:
//   data::FileSet files;
//   files.Add(a, bytes); files.AddCopy(picture, b); files.Remove(c);
//   if (!files.Commit()) -> files.ErrorString()
// The disk is asked for as little waiting as the order allows: all the new
// contents are written first, then their data synced one after another, and
// each folder once for the names made in it; after the renames, each folder
// once again. Only the folders are held open while the set lives (with a
// shared lock, so that no writer takes the set's files for leftovers of a
// killed run): a set of thousands of files (an import's pictures) keeps no
// file open and, written with Write, none of their bytes in memory.
// Files that change with rows of a database go through CommitWithFiles
// (files_with_rows.h), which also holds across a cut.
class FileSet {
  public:
    FileSet();
    ~FileSet();
    FileSet(const FileSet&) = delete;
    FileSet& operator=(const FileSet&) = delete;

    // The file at path gets bytes. digest, where the caller has it already
    // (Sha256::HexOf(bytes)), is recorded as the new content's; else it is
    // computed as the bytes are written. Either way the bytes are hashed
    // once.
    void Add(const QString& path, const QByteArray& bytes, const QByteArray& digest = {});
    // The file at path gets a copy of the file at source, read in chunks.
    void AddCopy(const QString& source, const QString& path);
    // The file at path goes (nothing when it is not there).
    void Remove(const QString& path);
    // The file at path gets bytes, written beside it now (Add writes at
    // Prepare); neither the bytes nor the file are kept. False, with every
    // file of the set dropped as by a failed Prepare, when it cannot be.
    // digest as for Add.
    bool Write(const QString& path, const QByteArray& bytes, const QByteArray& digest = {});
    // A writer prepared elsewhere (Open, writes and Flush done) whose file
    // changes with the others; Commit puts it in place after them through
    // putInPlace (its owner's commit: an ini file's batch).
    void Join(const FileWriter& prepared, std::function<bool(Unplaced)> putInPlace);

    bool IsEmpty() const { return files_.empty() && joined_.empty(); }
    // Writes each new content beside its old file and syncs it and the
    // names to the disk; false on the first that fails, all of them dropped
    // (ErrorString says which file and why, and a FailureWatch that lives is
    // told). Nothing is replaced. Called again after more files were added,
    // it writes only those.
    bool Prepare();
    // Prepares (when not done) and puts every new file in place, then
    // removes the files to go. False when a file could not be prepared (no
    // file changed) or, rarely, put in place or removed (what was not put
    // in place is dropped, or kept for the next start: Unplaced).
    bool Commit(Unplaced unplaced = Unplaced::Dropped);
    // Drops the new contents; every file stays as it was.
    void Cancel();
    // Why the first step that failed did (the file and the reason).
    const QString& ErrorString() const { return error_; }
    // After a Commit: why the file (as PreparedFiles names it) was not put
    // in place or removed, in its own words; empty for one that was.
    QString FailureOf(const QString& target) const;

    // What Prepare made: for each file, the file replaced and the temporary
    // file beside it with its digest (SHA-256, hex), or for a file to go an empty
    // temporary path and the digest of the file that goes. The joined
    // writers' too.
    struct Prepared {
        QString target, temporary;
        QByteArray digest;
    };
    std::vector<Prepared> PreparedFiles() const;

  private:
    struct Folder {
        QString path;
        int fd = -1;
        bool changed = false; // names made, renamed or removed since its last sync
    };
    struct Entry {
        enum class Kind { Bytes, Copy, Remove };
        QString path, source;
        QByteArray bytes;
        Kind kind = Kind::Bytes;
        // Once written (a file to go: once looked at):
        int folder = -1;      // in folders_
        QString target;       // the file replaced, links followed
        QByteArray name;      // its name in the folder
        QByteArray temporary; // the new content's name beside it
        QByteArray digest;    // SHA-256 (hex) of the new content (given, or once written), or of the file
                              // that goes
        quint64 inode = 0;    // of the new content's file
        bool written = false, synced = false;
    };
    struct Joined {
        const FileWriter* writer;
        std::function<bool(Unplaced)> putInPlace;
    };
    bool Fail(const QString& why);
    bool WriteEntry(Entry& entry, QByteArrayView bytes);
    bool LookAtRemoval(Entry& entry);
    int HoldFolder(const QString& path, QString* why);
    void SyncChangedFolders();

    std::vector<Entry> files_;
    std::vector<Joined> joined_;
    std::vector<Folder> folders_;
    bool prepared_ = false;
    QString error_;
    QHash<QString, QString> failures_; // of the last Commit, by file
};

// Test seam: called with the name of each call that changes a file, just
// before the file writer makes it (open, write, sync, link, rename, unlink),
// and for a sync ("fsync", "fsync folder") the descriptor of the file or
// folder it syncs (else -1). Null removes it.
using FileCallHook = void (*)(const char* call, int fd);
void SetFileCallHook(FileCallHook hook);

// Syncs the folder that holds path to the disk (the names made, renamed or
// removed in it), as the file writer syncs the folders it changes; where the
// file system cannot sync a folder, its names are as safe as they get.
void SyncFolderOf(const QString& path);

// The file writer's acts inside a folder its caller holds open (folderFd,
// reached through no link), each announced to the test seam: a rename of
// one name of the folder to another, the removal of a name (false, errno
// set, when it fails), and the folder's sync.
bool RenameInFolder(int folderFd, const QByteArray& from, const QByteArray& to);
bool RemoveInFolder(int folderFd, const QByteArray& name);
void SyncFolderAt(int folderFd);
// The SHA-256 (hex) of what the open file fd holds, read from its start;
// empty when it cannot be read.
QByteArray DigestOfOpenFile(int fd);

// Removes the temporary files that killed runs left in folder: those of
// every file the file writer replaces there that no live writer holds. A
// folder that is a link is left alone.
void RemoveLeftoverTemporaries(const QString& folder);
// The same in the folder open as folderFd (held by the caller, reached
// through no link), but for the names in keep (files kept for the next
// start). With a prefix, the files named that prefix and six letters or
// digits instead (an earlier version's leftovers).
void RemoveLeftoverTemporariesAt(int folderFd, const QSet<QByteArray>& keep = {},
                                 const QByteArray& prefix = {});

// The most bytes of a file's name (as the file system has it, encoded) that
// go into its temporary file's name, which must stay within the 255 bytes a
// name may have.
constexpr qsizetype kNameInTemporary = 200;
// How the temporary files of the file named name (encoded) begin:
// ".<name>.tessaro-save-", the name cut to kNameInTemporary bytes (not
// inside a character).
QByteArray TemporaryPrefixOf(const QByteArray& name);
// Whether temporary is the name the file writer gives a temporary file of
// target: its prefix and six letters or digits.
bool IsTemporaryNameOf(const QString& temporary, const QString& target);

// Replaces (or creates) the file at path with bytes. False when the file
// could not be written whole; error then says which file and why.
bool SaveFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Replaces (or creates) the file at path with a copy of the file at source,
// read in chunks. False (error says which file and why) when the source
// cannot be read or the copy not be written whole.
bool CopyFile(const QString& source, const QString& path, QString* error = nullptr);

// True when path names (also through another spelling or a link) an SQLite
// database file that this program has open.
bool IsOpenDatabaseFile(const QString& path);

// A private folder for work files, "<prefix>-XXXXXX" in base (the system's
// temporary folder), removed with everything in it when the object goes. It
// is locked while the object lives; making one first removes the folders of
// that prefix in base that nobody holds locked (left by killed runs).
class WorkFolder {
  public:
    explicit WorkFolder(const QString& prefix, const QString& base = QDir::tempPath());
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    bool IsValid() const { return fd_ >= 0; }
    // Why the folder could not be made.
    const QString& ErrorString() const { return error_; }
    const QString& Path() const { return path_; }
    QString FilePath(const QString& name) const { return path_ + QLatin1Char('/') + name; }

  private:
    QString path_;
    int fd_ = -1;
    QString error_;
};

} // namespace data
