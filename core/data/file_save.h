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

#include <QByteArray>
#include <QByteArrayView>
#include <QDir>
#include <QString>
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
    // The SHA-256 (hex) of the new content, read back from the temporary
    // file; empty when it cannot be read.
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
    QString error_;
};

// Several files that change together, all or none: each new content is
// written whole beside its old file and flushed (FileWriter::Flush) before
// any file is replaced, and removals come last. A failure while they are
// prepared (a full disk, a source that cannot be read) leaves every file as
// it was:
//   data::FileSet files;
//   files.Add(a, bytes); files.AddCopy(picture, b); files.Remove(c);
//   if (!files.Commit()) -> files.ErrorString()
// Files that change with rows of a database go through CommitWithFiles
// (files_with_rows.h), which also holds across a cut.
class FileSet {
  public:
    FileSet();
    ~FileSet();
    FileSet(const FileSet&) = delete;
    FileSet& operator=(const FileSet&) = delete;

    // The file at path gets bytes.
    void Add(const QString& path, const QByteArray& bytes);
    // The file at path gets a copy of the file at source, read in chunks.
    void AddCopy(const QString& source, const QString& path);
    // The file at path goes (nothing when it is not there).
    void Remove(const QString& path);
    // A writer prepared elsewhere (Open, writes and Flush done) whose file
    // changes with the others; its Commit is left to its owner, which makes
    // it after Commit here (an ini file's batch).
    void Join(const FileWriter& prepared);

    bool IsEmpty() const { return files_.empty() && joined_.empty(); }
    // Writes each new content beside its old file and flushes it; false on
    // the first that fails, all of them dropped (ErrorString says which file
    // and why, and a FailureWatch that lives is told). Nothing is replaced.
    // Called again after more files were added, it writes only those.
    bool Prepare();
    // Prepares (when not done) and puts every new file in place, then
    // removes the files to go. False when a file could not be prepared (no
    // file changed) or, rarely, put in place or removed (what was not put
    // in place is dropped, or kept for the next start: Unplaced).
    bool Commit(Unplaced unplaced = Unplaced::Dropped);
    // Drops the new contents; every file stays as it was.
    void Cancel();
    const QString& ErrorString() const { return error_; }

    // What Prepare made: for each file, the file replaced and the temporary
    // file beside it with its digest, or for a file to go an empty
    // temporary path. The joined writers' too.
    struct Prepared {
        QString target, temporary;
        QByteArray digest;
    };
    std::vector<Prepared> PreparedFiles() const;

  private:
    struct Entry {
        QString path, source;
        QByteArray bytes;
        enum class Kind { Bytes, Copy, Remove } kind;
        std::unique_ptr<FileWriter> writer;
    };
    bool Fail(const QString& why);

    std::vector<Entry> files_;
    std::vector<const FileWriter*> joined_;
    bool prepared_ = false;
    QString error_;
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

// The second half of a commit made after a cut: puts a prepared file (the
// temporary file a FileWriter flushed) in place of target, or removes a file
// to go, syncing its folder. False (error says why) when it cannot.
bool PutInPlace(const QString& temporary, const QString& target, QString* error = nullptr);
bool RemoveFile(const QString& path, QString* error = nullptr);

// Removes the temporary files that killed runs left in folder: those of
// every file the file writer replaces there that no live writer holds. A
// folder that is a link is left alone.
void RemoveLeftoverTemporaries(const QString& folder);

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
