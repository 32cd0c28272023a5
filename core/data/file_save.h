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
// while. A run killed between the two leaves it behind: the next write of the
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

class QIODevice;

namespace data {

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
    // with something else, a database commit between the two).
    bool Flush();
    // Flushes the new content to the disk (when Flush has not) and renames it
    // over the old file.
    bool Commit();
    // Drops the new content; the old file stays. Nothing when not open.
    void Cancel();

    bool IsOpen() const { return fd_ >= 0; }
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
    QByteArray name_;   // of the file replaced, in its folder (links followed)
    QByteArray prefix_; // of the temporary file's name: ".<name>.tessaro-save-"
    QByteArray temp_;   // the temporary file's name; empty while it has none
    int folderFd_ = -1;
    int fd_ = -1;
    bool flushed_ = false; // by Flush, since the last Write
    QString error_;
};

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
