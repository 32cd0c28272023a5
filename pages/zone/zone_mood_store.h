// The moods of a room in the panel database (Mood, Mood_Commands,
// Mood_Music_Record): reading them for the mood tab and the editing dialog,
// finding a mood by its name, renaming and deleting one, and writing a newly
// recorded mood. Mood names are compared trimmed and without letter case
// ("Relax" and "relax " are one name). Every change that touches more than one
// row runs in one transaction: all of it or nothing.
#pragma once

#include "core/bus/bus_records.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

namespace zone::moods {

struct MoodRow {
    int MoodID = 0;
    QString MoodName;
};

// The room's moods in the tab's order (OrderID, then MoodID); empty on failure (logged).
std::vector<MoodRow> ReadMoods(const QSqlDatabase& db, int roomID);

// The command list text of a mood's rows in OrderID order.
QString MoodCommandList(const QSqlDatabase& db, int roomID, int moodID);

// The MoodID of the room's mood of that name; nothing when there is none or
// the read fails.
std::optional<int> FindMoodID(const QSqlDatabase& db, int roomID, const QString& name);

// True when another mood of the room (any other when exceptMoodID is 0) has
// the name; nothing when the read fails.
std::optional<bool> NameTaken(const QSqlDatabase& db, int roomID, const QString& name, int exceptMoodID = 0);

// Renames a mood unless another mood of the room has the name.
enum class RenameResult { Renamed, Taken, NotFound, Failed };
RenameResult RenameMood(const QSqlDatabase& db, int roomID, int moodID, const QString& name);

// Deletes the mood with its command rows and music record; false (nothing
// deleted) when a statement fails.
bool DeleteMood(const QSqlDatabase& db, int roomID, int moodID);

// The music part of a mood: the NUVO zone, its power (1 on), source, volume
// (0 loudest .. 79 quietest) and the source's play status (255 not recorded).
struct MusicRecord {
    int ZoneID = 0;
    int ZonePowerStatus = 0;
    int SourceID = 0;
    int VOL = 0;
    int PlayStatus = 255;
    bool operator==(const MusicRecord&) const = default;
};
// Nothing when the mood has no music, or the read fails (then *failed is set, logged).
std::optional<MusicRecord> ReadMusicRecord(const QSqlDatabase& db, int roomID, int moodID,
                                           bool* failed = nullptr);

// Writes a new recorded mood inside a transaction the caller holds: the Mood
// row first (Insert), then its rows, each command row with OrderID = ObjectID
// and no delay.
class MoodWriter {
  public:
    MoodWriter(QSqlDatabase db, int roomID);

    // The Mood row with the next MoodID of the room (leftover rows of that
    // MoodID are removed first); nothing on failure.
    std::optional<int> Insert(const QString& name);
    // The next free ObjectID of the mood's rows; nothing on failure.
    std::optional<int> NextObjectID() const;
    // One command row with the given ObjectID (row.ObjectID is not used).
    bool AddRow(int objectID, const TControlObject& row);
    bool AddMusic(const MusicRecord& music);

    int MoodID() const { return moodID_; }

  private:
    QSqlDatabase db_;
    int roomID_;
    int moodID_ = 0;
};

} // namespace zone::moods
