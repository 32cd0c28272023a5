// Bringing a room's NUVO music zone back to what a mood recorded: the source,
// the source's play status and the volume, each step sent as the installer's
// command rows for the zone and checked against the zone's and the source's
// status texts (read with the music status readers).
#pragma once

#include "zone_mood_store.h"

#include "core/data/music_status.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace zone {

// The pace of the volume restore; tests shorten it.
struct MoodVolumeTiming {
    int Attempts = 6;
    int StepPauseMs = 50;      // after each volume step
    int SettleMsPerStep = 100; // after the steps, before the zone is read again
};

class MoodMusicRestore {
  public:
    // hint shows which stage runs; memo takes the readers' lines; stop is
    // asked between the steps (the page closes, the room changes ...).
    MoodMusicRestore(QSqlDatabase db, std::function<void(const QString&)> hint, data::MemoSink memo,
                     std::function<bool()> stop, MoodVolumeTiming timing = {});

    // The music part of a mood of the room: true when it is in place, or when
    // the zone was off and is off.
    bool Restore(int roomID, const moods::MusicRecord& music);

    bool RestoreMoodSource(int zone, int source);
    bool RestoreMoodPlayStatus(int zone, int playStatus, int source);
    bool RestoreMoodVolume(int zone, int volume);

  private:
    bool Stopped() const;

    QSqlDatabase db_;
    std::function<void(const QString&)> hint_;
    data::MemoSink memo_;
    std::function<bool()> stop_;
    MoodVolumeTiming timing_;
};

} // namespace zone
