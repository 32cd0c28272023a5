// Filling the video library from a folder shared on the network. The typed
// share path (\\computer\share\...) is checked, mapped to the folder where the
// share is mounted on this machine, and walked without leaving that mount: each
// sub-folder becomes a video folder on its level (one level deeper than the
// folder it lies in), and a folder of that name already on that level is
// reused wherever it lies, since the library tells its folders apart by name
// and level; each video file becomes a video of its folder whose stored path is
// the share path, letter case kept. Then each folder's JPEG pictures are given
// to its videos: a landscape one as the information picture, an upright one as
// the cover. The whole import is one transaction: cancelled, or when a
// statement on the library fails or its changes cannot be saved, it leaves
// the library as it was.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace media {

// A typed share path checked: Share is the path without its trailing "\",
// Message the fault (empty when Ok).
struct ShareCheck {
    bool Ok = false;
    QString Message;
    QString Share;
};
ShareCheck CheckSharePath(const QString& typed);

// Where a share is mounted on this machine: "\\nas\videos" -> /mnt/videos.
struct ShareMount {
    QString Share;
    QString Path;
};
// The [SharedFolders] section of an ini file: one share per key.
std::vector<ShareMount> ReadShareMounts(const QString& iniFile);
// The share mounts of the data root (Video/Shares.ini).
QString ShareMountsFile();
// Where a checked share path lies on this machine: the folder of the longest
// mount whose share is the path or a folder above it (without letter case,
// whole parts only), and the path's folders below that mount's share.
struct MountedShare {
    QString Mount;
    QStringList Folders;
    // The local path: the mount's folder and the folders below it.
    QString Path() const;
};
// Nothing when no mount holds the share path.
std::optional<MountedShare> FindMount(const std::vector<ShareMount>& mounts, const QString& share);
// FindMount's local path.
std::optional<QString> MountedPath(const std::vector<ShareMount>& mounts, const QString& share);

// The share path of a local file that lies under a mount (the file chosen
// in a file dialog): "/mnt/videos/Drama/a.avi" -> "\\nas\videos\Drama\a.avi";
// nothing when no mount holds it. Paths that begin "\\" come back as they are.
std::optional<QString> SharePathOf(const std::vector<ShareMount>& mounts, const QString& local);

// Where a file dialog opens for a field whose current value is value: the
// folder of the file it names when that folder exists (a share path's where
// its share is mounted, a stored picture name's in pictureFolder, a local
// path's); else the library's share (the first mount whose folder exists);
// else empty (the dialog's own start).
QString FileDialogFolder(const std::vector<ShareMount>& mounts, const QString& value,
                         const QString& pictureFolder = {});

// Why a file or folder name as a share's folder lists it cannot be stored in
// a share path, empty when it can: the stored path must name the file when a
// client opens it, so the name must be UTF-8 text (read back to the same
// bytes), hold no "\\" (the share path's separator), no line break or other
// control character, and only characters that travel to a video client
// (WhyPathCannotTravel: Latin-1).
QString UnstorableName(const QByteArray& name);

// Where the import files what it finds: a video folder (ID and level 1-2), or
// the root (0, 0), whose loose files go to the level-1 folder "Others".
struct ImportTarget {
    int FolderID = 0;
    int Level = 0;
};

// What an import did. Its counts of what it stored are all 0 when it was
// cancelled or failed, since then nothing of it stays.
struct ImportReport {
    int Folders = 0;  // video folders created
    int Videos = 0;   // videos added
    int Pictures = 0; // pictures given to videos
    int Files = 0;    // entries read
    // Files and folders skipped for a name a share path cannot carry, pictures
    // that cannot be read or are no JPEG picture.
    int Skipped = 0;
    bool Cancelled = false;
    // Why nothing was imported (the share could not be read, a statement on
    // the library failed, where the import stops, or its changes could not
    // be saved); empty when the import was stored or cancelled.
    QString Failure;
    QStringList Problems; // one line per folder, file or picture skipped
    bool Saved() const { return !Cancelled && Failure.isEmpty(); }
    // The counts in words: "1 video, 2 folders, 0 pictures", and ", 1 skipped"
    // when names were skipped.
    QString Counts() const;
    // How it ended, for the program's log: "import of \\nas\videos: 1 video,
    // ...", or that it was cancelled or failed and why; the share path as typed.
    QString LogLine(const QString& share) const;
};

class VideoImporter {
  public:
    VideoImporter(QSqlDatabase db, QString pictureFolder);

    // Called with the share path of each folder and picture taken, and every
    // few files.
    std::function<void(const QString& path)> OnProgress;
    // Asked as often: true ends the import and undoes it (its rows, and the
    // pictures it copied that no row left uses).
    std::function<bool()> Cancelled;

    // False runs every statement through QSqlQuery even where the
    // connection's own SQLite handle could be used (tests of both ways).
    bool NativeStatements = true;

    // Folders deeper than this below the share are not read.
    static constexpr int kMaxDepth = 32;

    // Walks the mounted folder of the checked share path share, never out of
    // the mount's folder: the share's folders below the mount may be links
    // that stay in it, not ones that lead out.
    ImportReport Run(const MountedShare& local, const QString& share, const ImportTarget& target);
    // The same for a folder that is the mount itself.
    ImportReport Run(const QString& localRoot, const QString& share, const ImportTarget& target);

  private:
    struct Impl;
    QSqlDatabase db_;
    QString pictureFolder_;
};

} // namespace media
