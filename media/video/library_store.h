// The media library's tables: the category trees of videos, online-TV
// channels (and music, which no page shows), the videos and channels in them,
// and the video clients that receive send-outs. Plain structs in and out, every
// value bound, every lookup, update and delete by ID, multi-row writes in one
// transaction. No widgets: the settings page and the import use it, and it is
// tested on its own.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

namespace media {

// The kinds of the library, numbered as everywhere in it.
enum class Kind { Video = 0, Music = 1, OnlineTV = 3 };

// The deepest folder level a tree shows, and the deepest level a new folder
// may take in each tree (videos down to 4, online TV down to 3).
inline constexpr int kTreeDepth = 4;
int MaxFolderLevel(Kind kind);

// ---- Folders ------------------------------------------------------------------------

struct Folder {
    int ID = 0;
    QString Remark;
    int LayerID = 0; // 1 directly under the root
    int ParentID = 0;
};

// One node of a category tree. The root (ID 0, level 0) is not stored.
struct TreeNode {
    int ID = 0;
    QString Name;
    int Level = 0;
    bool Item = false; // a video or a channel (else a folder or the root)
    std::vector<TreeNode> Children;
};
void PrintTo(const TreeNode& node, std::ostream* os);

// Adds the LayerID column when the folder table lacks it and writes every
// linked folder's depth into it (one transaction). True when the column is
// there afterwards.
bool EnsureLayerID(const QSqlDatabase& db, Kind kind);

// The tree of a kind: folders down to level 4 in CategoryID order; a folder's
// items (by name) only under its marker row; the root lists no items. Runs
// EnsureLayerID first.
TreeNode ReadTree(const QSqlDatabase& db, Kind kind);

std::optional<Folder> ReadFolder(const QSqlDatabase& db, Kind kind, int id);
// The folder and every folder below it, level by level down to four levels,
// each level in CategoryID order; marker rows are never listed.
std::vector<int> CategoryIDs(const QSqlDatabase& db, Kind kind, int folderID);

// A typed folder name as stored: single quotes removed, blanks trimmed.
QString CleanFolderName(const QString& typed);

enum class FolderResult { Done, EmptyName, NameInUse, TooDeep, NotFound, Failed };
struct FolderOutcome {
    FolderResult Result = FolderResult::Failed;
    int ID = 0;
    QString Name; // as stored
};
// A new folder under parentID (0: the root), its row and its link in one
// transaction. Refused when the cleaned name is empty, when a folder of that
// name lies on the new level anywhere in the tree, or when the level would be
// deeper than the kind allows.
FolderOutcome AddFolder(const QSqlDatabase& db, Kind kind, int parentID, const QString& typedName);
// Renames the folder of that ID (the same name rules, the folder itself
// excepted).
FolderOutcome RenameFolder(const QSqlDatabase& db, Kind kind, int id, const QString& typedName);
// Deletes the folder, its sub-folders, their items and their links in one
// transaction; any failed statement rolls the whole delete back.
bool DeleteFolder(const QSqlDatabase& db, Kind kind, int id);
// Adds the folder's item marker row when it has none.
bool EnsureItemMarker(const QSqlDatabase& db, Kind kind, int folderID);

// ---- Videos --------------------------------------------------------------------------------

struct Video {
    int VideoID = 0;
    int CategoryID = 0;
    QString VideoName, StartLetter, VideoNetPath;
    QString StartName1, StartName2, StartName3, Director, VideoTime, Rating, Awards, Recommended;
    QString Favorites1, Favorites2, Favorites3, SubTitle, Tagline, BriefStory;
    int ResolutionID = -1; // -1: none chosen
    int SurroundID = -1;
    int VideoLanguageID = 0; // 0: none chosen
    bool Ripped = false;
    QString PicNetPath;    // file name of the cover in the picture folder
    QString PicNameOfInfo; // file name of the information picture
};
void PrintTo(const Video& video, std::ostream* os);

// The start letter of a new item: the name's first character in upper case
// when it is A to Z, else "A".
QString StartLetterOf(const QString& name);

// The line a media page shows when the media library is not open on db (the
// start-up left Database/Video/Video.db as it was: missing, damaged, empty
// or another program's, and said why); empty while it is open.
QString LibraryNotOpenLine(const QSqlDatabase& db);
// The line every write of the library says instead of trying when the
// library is not open on db (a write could only fail, for no reason a user
// can act on): that nothing was stored, and why. Empty while it is open.
QString LibraryNotOpenWriteLine(const QSqlDatabase& db);
// Why a share path, or a name in one, would not reach a video client as it
// is; empty when it would. Paths travel one byte per character in Latin-1,
// and any other character arrives as "?", so the client would look for a
// file that is not there. The reason names the first few such characters:
// "holds 'X', which a video client receives as '?'". Names shown (titles)
// may hold any character; only what a client must open has to travel.
QString WhyPathCannotTravel(const QString& path);
// What a video client can play: a share path ("\\") that travels whole
// (WhyPathCannotTravel), a web address ("http") or a stream address ("mms"),
// compared exactly.
bool VideoPathAccepted(const QString& path);

enum class ItemResult { Saved, EmptyName, NameInUse, BadPath, NotFound, Failed };
// True for the outcome of a write that failed (the database refused it, or
// the item went meanwhile), false for a saved one or an input refused.
inline bool WriteFailed(ItemResult result) {
    return result == ItemResult::Failed || result == ItemResult::NotFound;
}

std::optional<Video> ReadVideo(const QSqlDatabase& db, int videoID);
// Saves every editable field of the video of video.VideoID (the picture names
// as given). Refused: an empty name, a name another video has, a path a client
// cannot play.
ItemResult UpdateVideo(const QSqlDatabase& db, const Video& video);
bool DeleteVideo(const QSqlDatabase& db, int videoID);

// Adding videos from chosen files, in order: a file that is not on a network
// share ends the addition (the ones before stay), a name already in the
// library is skipped, and so is a share path no video client would receive
// whole (WhyPathCannotTravel).
struct AddFilesOutcome {
    int Added = 0;
    int Skipped = 0;          // named in the library already
    QStringList CannotTravel; // share paths skipped since they cannot travel
    int Failed = 0;           // could not be written (each file is written whole or not at all)
    QString Refused;          // the first path that is not on a share, empty when none
};
AddFilesOutcome AddVideoFiles(const QSqlDatabase& db, int folderID, const QStringList& paths);

// One line of a search result.
struct VideoRow {
    int VideoID = 0;
    QString VideoName;
};
// The videos whose name, star names, director, awards or subtitles hold the
// text (any case; % and _ are plain characters), in the given folders when
// any are given, by name, one page of them; total gets the number of matches.
std::vector<VideoRow> SearchVideos(const QSqlDatabase& db, const QString& text,
                                   const std::vector<int>& folders, int offset, int limit,
                                   int* total = nullptr);
// The indexes the library's lookups need (created when missing).
bool EnsureLibraryIndexes(const QSqlDatabase& db);

// ---- Online TV ---------------------------------------------------------------------------

struct Channel {
    int ID = 0;
    QString TVName, StartLetter, URL;
    int CategoryID = 0;
};
void PrintTo(const Channel& channel, std::ostream* os);

std::optional<Channel> ReadChannel(const QSqlDatabase& db, int id);
// A new channel in channel.CategoryID (the folder's marker row added with it,
// one transaction); its ID is returned in id. Refused: an empty name, a name
// in use anywhere.
ItemResult AddChannel(const QSqlDatabase& db, const Channel& channel, int* id = nullptr);
ItemResult UpdateChannel(const QSqlDatabase& db, const Channel& channel);
bool DeleteChannel(const QSqlDatabase& db, int id);

// ---- Video clients -------------------------------------------------------------------------

struct TargetMachine {
    int ID = 0;
    QString Remark;
    int subnetID = 0;
    int deviceID = 0;
};
void PrintTo(const TargetMachine& machine, std::ostream* os);

// The machines in display order (OrderID, then ID).
std::vector<TargetMachine> ReadTargetMachines(const QSqlDatabase& db);
enum class TargetCheck { Ok, EmptyName, BadSubnet, BadDevice };
// Checks typed values: a name (trimmed, single quotes become "_") and subnet
// and device IDs that are whole numbers 0-254.
TargetCheck CheckTargetMachine(const QString& name, const QString& subnet, const QString& device,
                               TargetMachine* out);
// The new row's ID, given by the database; the display order keeps its default.
std::optional<int> InsertTargetMachine(const QSqlDatabase& db, const TargetMachine& machine);
bool UpdateTargetMachine(const QSqlDatabase& db, const TargetMachine& machine);
bool DeleteTargetMachine(const QSqlDatabase& db, int id);

// ---- Choices ---------------------------------------------------------------------------------

// The start letters in ID order.
QStringList ReadLetters(const QSqlDatabase& db);
// The IDs of a definition table (Resolution_def or Surround_def) in ID order.
std::vector<int> ReadDefinitionIDs(const QSqlDatabase& db, const QString& table);
// The languages of the panel database: (ID, LanguageName) in ID order.
std::vector<std::pair<int, QString>> ReadLanguages(const QSqlDatabase& panelDb);

} // namespace media
