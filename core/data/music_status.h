// Readers of a NUVO music system's zone and source status. The system is
// queried by the installer's status-read command rows; its answers arrive as
// NUVO status text (0xEF02), which the dispatcher writes into
// MusicState.ZoneStatusRead and MusicState.SourceStatusRead.
#pragma once

#include <QString>
#include <functional>

namespace data {
// Where the readers report to the user: a line for the page's memo box.
using MemoSink = std::function<void(const QString& line)>;

struct MusicReadTiming {
    int StatusWaitMs = 4000; // per send, for the status text
    int Sends = 3;
};
MusicReadTiming& MusicRead();
} // namespace data

// The room's NUVO zone as text; empty (with a note in the memo) when the
// room has none.
QString GetNUVOZoneOfRoom(const data::MemoSink& memo, const QString& roomID);

// Loads the status-read rows of the room's zone; false when the room has no
// zone or the zone no rows.
bool LoadZoneStatusObjects(const data::MemoSink& memo, const QString& roomID);

// Loads the status-read rows of a source; false when it has none.
bool LoadSourceStatusObjects(const QString& sourceID);

// Sends the zone's first status-read row (up to three times) and waits for
// the zone's status text. False when the device does not acknowledge the row
// or no status text comes.
bool ReadZoneStatus(const data::MemoSink& memo);

// Reads the status of a source; true at once when the zone is off. With
// acceptTimeout a source that never answers is accepted with PlayStatus 255.
bool ReadSourceStatus(int source, bool acceptTimeout);
