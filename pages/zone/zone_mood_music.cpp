/*
 * Restores a room's music zone to what a mood recorded, in three stages run by Restore: source,
 * then play status, then volume. Each stage looks up a command row for the zone by TypeID, sends
 * it on the bus and confirms the result by reading the zone's or source's status, which the
 * readers leave in the global MusicState. Every stage retries a bounded number of times and checks
 * Stopped between sends, so a close flag or the caller's stop callback ends it with false. The
 * order matters because the play step reads the source the source step chose.
 */
#include "zone_mood_music.h"

#include "zone_log.h"

#include "core/bus/bus_state.h"
#include "core/bus/commands.h"
#include "core/bus/wait.h"
#include "core/data/command_rows.h"
#include "core/data/database.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <optional>

namespace zone {

namespace {

// A recorded PlayStatus equal to this skips the play stage in Restore; the recording dialog stores
// it when the zone was off.
constexpr int kNotRecorded = 255;
// The TypeIDs of the zone's play-control and volume rows.
constexpr int kPlayPauseType = 3;
// TypeIDs of the rows in Macro_Music_Zone_Volume; RestoreMoodVolume needs both rows or gives up.
constexpr int kVolumeUpType = 1, kVolumeDownType = 2;

// The first command row of a zone's music table for a TypeID. The table is
// one of the fixed names below.
std::optional<TControlObject> ZoneRow(const QSqlDatabase& db, const char* table, int zone, int typeID) {
    // The table name is spliced into the text because placeholders bind only values; ZoneID and
    // TypeID are bound. Ordering by OrderID, then ObjectID, keeps the chosen row stable when
    // several match. A failed query and an empty result both give nullopt, so callers cannot tell
    // them apart.
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const QString sql =
        QStringLiteral("select * from %1 where ZoneID=? and TypeID=? order by OrderID, ObjectID")
            .arg(QLatin1String(table));
    if (!data::PrepareExec(query, sql, {zone, typeID})) {
        qCWarning(lcZone) << table << query.lastError().text();
        return std::nullopt;
    }
    if (!query.next()) return std::nullopt;
    return data::CommandRowFromRecord(query.record());
}

// Sends the row's address, command type and three parameters, passing the one flag for both
// trailing flags of SendControlCommand.
bool Send(const TControlObject& row, bool wait) {
    return SendControlCommand(row.SubNetID, row.DeviceID, row.CommandTypeID, row.FirstParameter,
                              row.SecondParameter, row.ThirdParameter, wait, wait);
}

} // namespace

// The hint and stop callbacks may be empty; both are tested before they are called.
MoodMusicRestore::MoodMusicRestore(QSqlDatabase db, std::function<void(const QString&)> hint,
                                   data::MemoSink memo, std::function<bool()> stop, MoodVolumeTiming timing)
    : db_(std::move(db)), hint_(std::move(hint)), memo_(std::move(memo)), stop_(std::move(stop)),
      timing_(timing) {}

// Checked before and after every wait, so either global bus close flag or the caller's stop ends a
// stage promptly.
bool MoodMusicRestore::Stopped() const {
    return BusCloseFlags.MoodMusicStop || BusCloseFlags.AppClosing || (stop_ && stop_());
}

bool MoodMusicRestore::Restore(int roomID, const moods::MusicRecord& music) {
    auto hint = [this](const QString& text) {
        if (hint_) hint_(text);
    };
    hint(QStringLiteral("Music Control..."));
    // The zone is loaded and read first so MusicState.ZoneStatusRead holds its present power; a
    // failed load or read ends with false before anything is sent.
    if (!LoadZoneStatusObjects(memo_, QString::number(roomID)) || !ReadZoneStatus({})) return false;
    if (Stopped()) return false;
    // The zone was off and is off: nothing to restore.
    if (MusicState.ZoneStatusRead.Power == music.ZonePowerStatus && music.ZonePowerStatus == 0) return true;

    hint(QStringLiteral("Music Source control ..."));
    if (!RestoreMoodSource(music.ZoneID, music.SourceID)) return false;

    hint(QStringLiteral("Music Play Control ..."));
    // Only a recorded play status is restored, and the source's status rows are loaded before its
    // status is read.
    if (music.PlayStatus != kNotRecorded &&
        (!LoadSourceStatusObjects(QString::number(music.SourceID)) ||
         !RestoreMoodPlayStatus(music.ZoneID, music.PlayStatus, music.SourceID)))
        return false;

    hint(QStringLiteral("Music Volumn Control ..."));
    return RestoreMoodVolume(music.ZoneID, music.VOL);
}

bool MoodMusicRestore::RestoreMoodSource(int zone, int source) {
    const std::optional<TControlObject> row = ZoneRow(db_, "Macro_Music_Zone_Source", zone, source);
    if (!row) return true; // no row selects that source: left as it is
    auto& read = MusicState.ZoneStatusRead;
    // Each attempt clears Updated before sending, so only a status text arriving after this send
    // can end the wait; it counts when that text names the wanted source, e.g. source 3 needs
    // read.Source == 3.
    for (int attempt = 0; attempt < data::MusicRead().Sends; ++attempt) {
        if (Stopped()) return false;
        read.Updated = 0;
        if (!Send(*row, true)) return false;
        const bool reported =
            bus::WaitUntil([&] { return (read.Updated == 1 && read.Source == source) || Stopped(); },
                           data::MusicRead().StatusWaitMs);
        if (Stopped()) return false;
        if (reported) return true;
    }
    return false;
}

bool MoodMusicRestore::RestoreMoodPlayStatus(int zone, int playStatus, int source) {
    const std::optional<TControlObject> row = ZoneRow(db_, "Macro_Music_Play_Control", zone, kPlayPauseType);
    if (!row) return false;
    auto& read = MusicState.SourceStatusRead;
    for (int attempt = 0; attempt < data::MusicRead().Sends; ++attempt) {
        // Each pass reads the source first, so a toggle that landed in an earlier pass is seen
        // even if its reply came late. A zone with no play/pause row fails, unlike a missing
        // source row.
        if (Stopped() || !ReadSourceStatus(source, false)) return false;
        if (read.PlayStatus == playStatus) return true;
        // Play/pause toggles: the status text that follows tells where it landed.
        read.Updated = 0;
        if (!Send(*row, true)) return false;
        const bool reported =
            bus::WaitUntil([&] { return (read.Updated == 1 && read.SourceID == source) || Stopped(); },
                           data::MusicRead().StatusWaitMs);
        if (Stopped()) return false;
        if (reported && read.PlayStatus == playStatus) return true;
    }
    return false;
}

bool MoodMusicRestore::RestoreMoodVolume(int zone, int volume) {
    const std::optional<TControlObject> up = ZoneRow(db_, "Macro_Music_Zone_Volume", zone, kVolumeUpType);
    const std::optional<TControlObject> down = ZoneRow(db_, "Macro_Music_Zone_Volume", zone, kVolumeDownType);
    if (!up || !down) return false;
    const auto& read = MusicState.ZoneStatusRead;
    // Each pass reads the zone and ends when a fresh volume equals the target; otherwise it steps
    // toward it and lets the zone settle, so a pass only counts once a later pass reads the
    // target. With the default timing, current 30 and target 25 give five up steps with 50 ms
    // pauses, then a 500 ms settle.
    for (int attempt = 0; attempt < timing_.Attempts; ++attempt) {
        if (Stopped() || !ReadZoneStatus({})) return false;
        if (read.VolumeUpdated == 1 && read.Volume == volume) return true;
        // The zone's scale has 0 as loudest: a larger number is quieter.
        const int current = read.Volume;
        const bool louder = current > volume;
        const int steps = louder ? current - volume : volume - current;
        if (hint_)
            hint_(louder ? QStringLiteral("Turning up volumn,Please wait...")
                         : QStringLiteral("Turning down volumn,Please wait..."));
        for (int step = 0; step < steps; ++step) {
            // Steps go out without waiting, at the set pace; processEvents keeps the page
            // responsive between them.
            Send(louder ? *up : *down, false);
            if (Stopped()) return false;
            QCoreApplication::processEvents();
            if (bus::WaitUntil([this] { return Stopped(); }, timing_.StepPauseMs)) return false;
        }
        // WaitUntil returns true only when its predicate holds, here a stop, so true means abort.
        if (bus::WaitUntil([this] { return Stopped(); }, steps * timing_.SettleMsPerStep)) return false;
    }
    return false;
}

} // namespace zone
