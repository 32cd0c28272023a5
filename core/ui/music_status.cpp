/*
 * Reads the music status of a room's zone and of a source over the bus. The rows that ask for a
 * status are loaded from the panel database into MusicState's zone and source read records. Each
 * row is then sent, and the code waits until a status reply sets the record's Updated flag.
 * LoadZoneStatusObjects must run before ReadZoneStatus, which refuses a ZoneID of 0.
 * ReadSourceStatus sends the rows that LoadSourceStatusObjects left behind. How many sends are
 * made and how long each wait lasts come from the shared MusicRead timing.
 */
#include "music_status.h"

#include "core/bus/commands.h"
#include "core/bus/shared_state.h"
#include "core/bus/wait.h"
#include "core/data/database.h"
#include "message_log.h"
#include "ui_log.h"

#include <QPlainTextEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <optional>

namespace {

// Surrounding spaces are ignored. Empty or non-numeric text gives no value, so " 12 " yields 12
// and "12a" yields nothing.
std::optional<int> AsInt(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// The command rows of a status-read table for one key, in ObjectID order.
// Table and key column come from the fixed choices below.
enum class StatusTable { Zone, Source };
// The rows are cleared first, so after any failure the caller's vector is empty. The result is
// true only when at least one row was read. The key is bound as a parameter and is never put into
// the statement text.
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
        qCWarning(lcUi) << "music status rows:" << query.lastError().text();
        return false;
    }
    query.addBindValue(key);
    if (!query.exec()) {
        qCWarning(lcUi) << "music status rows:" << query.lastError().text();
        return false;
    }
    while (query.next()) {
        const QSqlRecord r = query.record();
        TControlObject o;
        o.ObjectID = r.value(QStringLiteral("ObjectID")).toInt();
        o.OrderID = r.value(QStringLiteral("OrderID")).toInt();
        o.Remark = r.value(QStringLiteral("Remark")).toString();
        // The casts keep only the low bits, so a stored 300 becomes the byte 44.
        o.SubNetID = uint8_t(r.value(QStringLiteral("SubnetID")).toUInt());
        o.DeviceID = uint8_t(r.value(QStringLiteral("DeviceID")).toUInt());
        o.CommandTypeID = uint8_t(r.value(QStringLiteral("CommandTypeID")).toUInt());
        o.FirstParameter = uint16_t(r.value(QStringLiteral("FirstParameter")).toUInt());
        o.SecondParameter = uint16_t(r.value(QStringLiteral("SecondParameter")).toUInt());
        o.ThirdParameter = uint16_t(r.value(QStringLiteral("ThirdParameter")).toUInt());
        o.DelayMS = r.value(QStringLiteral("DelayMS")).toInt();
        rows.push_back(o);
    }
    return !rows.empty();
}

bool SendRow(const TControlObject& row) {
    return SendControlCommand(row.SubNetID, row.DeviceID, row.CommandTypeID, row.FirstParameter,
                              row.SecondParameter, row.ThirdParameter, true, true);
}

// Waits for a status text to set the flag; false on timeout or shut-down.
bool WaitForStatus(const uint8_t& updated) {
    // True only when Updated reached 1 within StatusWaitMs and the application is not closing. A
    // close during the wait ends it early and gives false.
    return bus::WaitUntil([&] { return updated == 1 || BusCloseFlags.AppClosing; },
                          ui::MusicRead().StatusWaitMs) &&
           !BusCloseFlags.AppClosing;
}

} // namespace

namespace ui {
// One timing record shared by every caller, created on first use.
MusicReadTiming& MusicRead() {
    static MusicReadTiming timing;
    return timing;
}
} // namespace ui

// The room ID must parse as an integer; otherwise the lookup is skipped. In that case, as when no
// UsingZoneID row exists, the memo gets the setup hint and an empty zone is returned.
QString GetNUVOZoneOfRoom(QPlainTextEdit* memo, const QString& roomID) {
    QString zone;
    if (const auto room = AsInt(roomID))
        zone = data::GetSearchResultFrmDB(
            data::SharedDatabase.PanelQuery(1),
            QStringLiteral("select * from Address_Music_Using_ZoneID_Of_NUVO where RoomID=?"),
            QStringLiteral("UsingZoneID"), {}, {*room});
    if (zone.isEmpty())
        ui::AddMemoLine(memo,
                        QStringLiteral("You did not set zone ID for the music of current room!\r\n"
                                       "(go to \"settings\" page,select \"Device configuration\",select room,"
                                       "select music,go to tab \"Zone ID\")"));
    return zone;
}

// ZoneID and Updated are reset before the lookup. A failed load therefore leaves ZoneID at 0,
// which ReadZoneStatus reports.
bool LoadZoneStatusObjects(QPlainTextEdit* memo, const QString& roomID) {
    auto& read = MusicState.ZoneStatusRead;
    read.ZoneID = 0;
    read.Updated = 0;
    const QString zone = GetNUVOZoneOfRoom(memo, roomID);
    if (zone.isEmpty()) return false;
    const auto zoneID = AsInt(zone);
    if (!zoneID) return false;
    read.ZoneID = *zoneID;
    return LoadRows(StatusTable::Zone, *zoneID, read.Rows);
}

// A non-numeric source ID stores SourceID 0 and clears the rows. PlayStatus 255 marks the play
// state as not yet read.
bool LoadSourceStatusObjects(const QString& sourceID) {
    auto& read = MusicState.SourceStatusRead;
    const auto id = AsInt(sourceID);
    read.SourceID = id.value_or(0);
    read.Updated = 0;
    read.PlayStatus = 255;
    if (!id) {
        read.Rows.clear();
        return false;
    }
    return LoadRows(StatusTable::Source, *id, read.Rows);
}

bool ReadZoneStatus(QPlainTextEdit* memo) {
    auto& read = MusicState.ZoneStatusRead;
    if (read.ZoneID == 0) {
        ui::AddMemoLine(memo, QStringLiteral("You did not set zone ID for this room!"));
        return false;
    }
    // The flags are reset before sending, so a reply from an earlier read is not counted as the
    // answer to this one.
    read.Updated = 0;
    read.VolumeUpdated = 0;
    read.SourceUpdated = 0;
    if (read.Rows.empty()) return false;
    // Only the first row is sent, at most Sends times. For example, with Sends 3 the row goes out
    // up to three times, each send followed by a full wait.
    const TControlObject row = read.Rows.front();
    for (int send = 0; send < ui::MusicRead().Sends; ++send) {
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
    if (MusicState.ZoneStatusRead.Power == 0) return true; // the zone is off: nothing plays
    // The loop runs over a copy, so changes to read.Rows during the waits do not affect it.
    const std::vector<TControlObject> rows = read.Rows;
    for (const auto& row : rows) {
        bool answered = false;
        for (int send = 0; send < ui::MusicRead().Sends && !answered; ++send) {
            if (BusCloseFlags.AppClosing || !SendRow(row)) return false;
            answered = WaitForStatus(read.Updated);
        }
        // A row that gets no answer ends the read at once, and the remaining rows are not sent.
        // With acceptTimeout the read counts as done, with PlayStatus 255 meaning unknown; without
        // it, the read fails.
        if (!answered) {
            if (BusCloseFlags.AppClosing || !acceptTimeout) return false;
            read.Updated = 1;
            read.PlayStatus = 255;
            return true;
        }
    }
    return true;
}
