// Filling the video library from a folder shared on the network. The typed
// share path (\\computer\share\...) is checked, mapped to the folder where the
// share is mounted on this machine, and walked: each sub-folder becomes (or
// reuses) a video folder under the folder it lies in, each video file a video
// of its folder whose stored path is the share path, letter case kept. Then
// each folder's JPEG pictures are given to its videos: a landscape one as the
// information picture, an upright one as the cover.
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
// The local folder of a checked share path: the longest mount whose share
// is the path or a folder above it (without letter case, whole parts only);
// nothing when none is.
std::optional<QString> MountedPath(const std::vector<ShareMount>& mounts, const QString& share);

// The share path of a local file that lies under a mount (the file chosen
// in a file dialog): "/mnt/videos/Drama/a.avi" -> "\\nas\videos\Drama\a.avi";
// nothing when no mount holds it. Paths that begin "\\" come back as they are.
std::optional<QString> SharePathOf(const std::vector<ShareMount>& mounts, const QString& local);

// Where the import files what it finds: a video folder (ID and level 1-2), or
// the root (0, 0), whose loose files go to the level-1 folder "Others".
struct ImportTarget {
    int FolderID = 0;
    int Level = 0;
};

struct ImportReport {
    int Folders = 0;  // video folders created
    int Videos = 0;   // videos added
    int Pictures = 0; // pictures given out
    int Files = 0;    // entries read
    bool Cancelled = false;
    QStringList Problems; // one line per folder, file or picture that failed
};

class VideoImporter {
  public:
    VideoImporter(QSqlDatabase db, QString pictureFolder);

    // Called with each folder and picture taken, and every few files.
    std::function<void(const QString& path)> OnProgress;
    // Asked as often: true ends the import (what was filed stays).
    std::function<bool()> Cancelled;

    // False runs every statement through QSqlQuery even where the
    // connection's own SQLite handle could be used (tests of both ways).
    bool NativeStatements = true;

    // Folders deeper than this below the share are not read.
    static constexpr int kMaxDepth = 32;

    // Walks localRoot, the mounted folder of the checked share path share.
    ImportReport Run(const QString& localRoot, const QString& share, const ImportTarget& target);

  private:
    struct Impl;
    QSqlDatabase db_;
    QString pictureFolder_;
};

} // namespace media
