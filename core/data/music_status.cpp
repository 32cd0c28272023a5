/*
 * Loads the NUVO status-read command rows of a room's zone or of a source from the panel database
 * into MusicState, then sends them on the bus and waits for the status text. The Load functions
 * must run first: they set ZoneID or SourceID and fill Rows, which the Read functions send. The
 * readers clear the Updated flags and poll them until they become 1, a wait that ends at the
 * timeout or on shut-down. ReadSourceStatus also relies on the Power value left by an earlier zone
 * read.
 */
#include "music_status.h"
#include "data_log.h"

#include "command_rows.h"
#include "core/bus/bus_records.h"
#include "core/bus/bus_state.h"
#include "core/bus/commands.h"
#include "core/bus/wait.h"
#include "database.h"

#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <optional>

namespace {

// Trims before parsing, so " 12 " gives 12; empty or non-numeric text gives nullopt rather than 0.
std::optional<int> AsInt(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// The command rows of a status-read table for one key, in ObjectID order.
// Table and key column come from the fixed choices below.
enum class StatusTable { Zone, Source };
// Clears rows first, so any failure leaves none behind; the key is bound, never spliced into the
// text.
bool LoadRows(StatusTable table, int key, std::vector<TControlObject>& rows) {
    rows.clear();
    QSqlDatabase db = data::SharedDatabase.PanelConnection();
    if (!db.isOpen()) return false;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const QString statement =
        table == StatusTable::Zone
            ? QStringLiteral("select * from Macro_Music_Read_Zone_Status where ZoneID=? order by ObjectID")
            : QStringLiteral(
                  "select * from Macro_Music_Read_Source_Status where SourceID=? order by ObjectID");
    if (!query.prepare(statement)) {
        qCWarning(lcData) << "music status rows:" << query.lastError().text();
        return false;
    }
    query.addBindValue(key);
    if (!query.exec()) {
        qCWarning(lcData) << "music status rows:" << query.lastError().text();
        return false;
    }
    while (query.next()) {
        const QSqlRecord r = query.record();
        rows.push_back(data::CommandRowFromRecord(r));
    }
    // A key without rows counts as a failure, just like a failed query.
    return !rows.empty();
}

bool SendRow(const TControlObject& row) {
    return SendControlCommand(row.SubNetID, row.DeviceID, row.CommandTypeID, row.FirstParameter,
                              row.SecondParameter, row.ThirdParameter, true, true);
}

// Waits for a status text to set the flag; false on timeout or shut-down.
bool WaitForStatus(const uint8_t& updated) {
    // Even when the flag turned 1, shut-down during the wait still yields false.
    return bus::WaitUntil([&] { return updated == 1 || BusCloseFlags.AppClosing; },
                          data::MusicRead().StatusWaitMs) &&
           !BusCloseFlags.AppClosing;
}

void Memo(const data::MemoSink& memo, const QString& line) {
    if (memo) memo(line);
}

} // namespace

namespace data {
// One process-wide timing, created on first use; ResetDataState assigns the defaults back.
MusicReadTiming& MusicRead() {
    static MusicReadTiming timing;
    return timing;
}
} // namespace data

QString GetNUVOZoneOfRoom(const data::MemoSink& memo, const QString& roomID) {
    QString zone;
    if (const auto room = AsInt(roomID))
        zone = data::GetSearchResultFrmDB(
            data::SharedDatabase.PanelQuery(1),
            QStringLiteral("select * from Address_Music_Using_ZoneID_Of_NUVO where RoomID=?"),
            QStringLiteral("UsingZoneID"), {}, {*room});
    // The zone is empty when roomID is not a number or the room has no zone row.
    if (zone.isEmpty())
        Memo(memo, QStringLiteral("You did not set zone ID for the music of current room!\r\n"
                                  "(go to \"settings\" page,select \"Device configuration\",select room,"
                                  "select music,go to tab \"Zone ID\")"));
    return zone;
}

bool LoadZoneStatusObjects(const data::MemoSink& memo, const QString& roomID) {
    auto& read = MusicState.ZoneStatusRead;
    // Cleared before the lookup, so any failure leaves ZoneID 0, which ReadZoneStatus then
    // refuses.
    read.ZoneID = 0;
    read.Updated = 0;
    const QString zone = GetNUVOZoneOfRoom(memo, roomID);
    if (zone.isEmpty()) return false;
    const auto zoneID = AsInt(zone);
    if (!zoneID) return false;
    read.ZoneID = *zoneID;
    return LoadRows(StatusTable::Zone, *zoneID, read.Rows);
}

bool LoadSourceStatusObjects(const QString& sourceID) {
    auto& read = MusicState.SourceStatusRead;
    const auto id = AsInt(sourceID);
    read.SourceID = id.value_or(0);
    read.Updated = 0;
    // 255 is the value left in place when no answer arrives.
    read.PlayStatus = 255;
    if (!id) {
        // Clears the rows, so a previous source's rows are not sent for a non-numeric ID.
        read.Rows.clear();
        return false;
    }
    return LoadRows(StatusTable::Source, *id, read.Rows);
}

bool ReadZoneStatus(const data::MemoSink& memo) {
    auto& read = MusicState.ZoneStatusRead;
    if (read.ZoneID == 0) {
        Memo(memo, QStringLiteral("You did not set zone ID for this room!"));
        return false;
    }
    read.Updated = 0;
    read.VolumeUpdated = 0;
    read.SourceUpdated = 0;
    if (read.Rows.empty()) return false;
    // Only the first row is sent.
    const TControlObject row = read.Rows.front();
    // With the defaults (3 sends, 4000 ms each), a zone that never answers costs up to 12 s before
    // false.
    for (int send = 0; send < data::MusicRead().Sends; ++send) {
        if (BusCloseFlags.AppClosing || !SendRow(row)) return false;
        if (WaitForStatus(read.Updated)) return true;
    }
    return false;
}

bool ReadSourceStatus(int source, bool acceptTimeout) {
    auto& read = MusicState.SourceStatusRead;
    read.SourceID = source;
    read.Updated = 0;
    read.PlayStatus = 255;
    // Power comes from the last zone read; the source's rows are not sent at all in this case.
    if (MusicState.ZoneStatusRead.Power == 0) return true; // the zone is off: nothing plays
    const std::vector<TControlObject> rows = read.Rows;
    for (const auto& row : rows) {
        bool answered = false;
        for (int send = 0; send < data::MusicRead().Sends && !answered; ++send) {
            if (BusCloseFlags.AppClosing || !SendRow(row)) return false;
            answered = WaitForStatus(read.Updated);
        }
        // With acceptTimeout, the remaining rows are skipped and the read is marked answered with
        // PlayStatus 255.
        if (!answered) {
            if (BusCloseFlags.AppClosing || !acceptTimeout) return false;
            read.Updated = 1;
            read.PlayStatus = 255;
            return true;
        }
    }
    return true;
}
