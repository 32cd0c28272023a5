/*
 * Reads and writes the curtains of a room in Address_Curtain_Of_Room and provides the text and
 * number helpers that the curtain dialogs use. Reads map each result row by column position onto a
 * Curtain, and each action takes four consecutive columns. Writes build one bound value list whose
 * order must match the column list of the insert or update statement. Each write runs inside a
 * data::Transaction that is committed only after its statements succeed.
 */
#include "curtain_store.h"

#include "features_log.h"

#include "core/data/database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace settings {

namespace {

// The column order is fixed because CurtainOf and CommandAt read by position: 0–4 are the address,
// 5–8 open, 9–12 close, 13 the stop flag and 14–17 stop. The trailing space lets a where clause be
// appended directly.
const QString kColumns = QStringLiteral(
    "select RoomID, ID, OrderID, SubNetID, DeviceID, CommandTypeForOpen, FirstParameterForOpen, "
    "SecondParameterForOpen, ThirdParameterForOpen, CommandTypeForClose, FirstParameterForClose, "
    "SecondParameterForClose, ThirdParameterForClose, EnabledStopFunction, CommandTypeForStop, "
    "FirstParameterForStop, SecondParameterForStop, ThirdParameterForStop from Address_Curtain_Of_Room ");

// Reads type, first, second and third from four adjacent columns, so a start of 5 covers columns
// 5, 6, 7 and 8.
CurtainCommand CommandAt(const QSqlQuery& q, int column) {
    return {q.value(column).toInt(), q.value(column + 1).toInt(), q.value(column + 2).toInt(),
            q.value(column + 3).toInt()};
}

Curtain CurtainOf(const QSqlQuery& q) {
    Curtain c;
    c.RoomID = q.value(0).toInt();
    c.ID = q.value(1).toInt();
    c.OrderID = q.value(2).toInt();
    c.SubNetID = q.value(3).toInt();
    c.DeviceID = q.value(4).toInt();
    c.open = CommandAt(q, 5);
    c.close = CommandAt(q, 9);
    // Only a stored 1 enables stopping; 0, 2 or NULL all read as disabled.
    c.stopEnabled = q.value(13).toInt() == 1;
    c.stop = CommandAt(q, 14);
    return c;
}

// The values written for the three actions: run times capped, and no stop
// command without a stop action.
QVariantList CommandValues(const Curtain& c) {
    // Produces 13 values in statement order: four for open, four for close, the stop flag, then
    // four for stop.
    QVariantList values;
    const auto add = [&values](const CurtainCommand& command) {
        // The run time is clamped into [0, 3600]: 5000 is written as 3600 and -5 as 0. The other
        // three values pass through unchanged.
        values << command.type << command.first << command.second
               << std::clamp(command.third, 0, kMaxCurtainRunTime);
    };
    add(c.open);
    add(c.close);
    values << (c.stopEnabled ? 1 : 0);
    // With stopping disabled, the default command (type 3, parameters 0, 0, 0) is stored instead
    // of whatever the dialog held.
    add(c.stopEnabled ? c.stop : CurtainCommand{});
    return values;
}

} // namespace

const std::vector<int>& CurtainCommandTypes() {
    static const std::vector<int> types = {2, 3, 7};
    return types;
}

// Curtains are ordered by ID. On a failed query the warning is logged, the query is inactive, and
// an empty list is returned.
std::vector<Curtain> ReadCurtains(const QSqlDatabase& db, int roomID) {
    std::vector<Curtain> curtains;
    QSqlQuery query(db);
    if (!data::PrepareExec(query, kColumns + QStringLiteral("where RoomID = ? order by ID"), {roomID}))
        qCWarning(lcFeatures) << "the curtains could not be read:" << query.lastError().text();
    while (query.isActive() && query.next())
        curtains.push_back(CurtainOf(query));
    return curtains;
}

std::optional<Curtain> ReadCurtain(const QSqlDatabase& db, int roomID, int curtainID) {
    QSqlQuery query(db);
    // Both a failed statement and a missing row give nullopt, so callers cannot tell them apart.
    if (!data::PrepareExec(query, kColumns + QStringLiteral("where RoomID = ? and ID = ?"),
                           {roomID, curtainID}) ||
        !query.next())
        return std::nullopt;
    return CurtainOf(query);
}

std::optional<int> InsertCurtain(const QSqlDatabase& db, const Curtain& curtain) {
    data::Transaction transaction(db);
    QSqlQuery query(db);
    if (!data::PrepareExec(query,
                           QStringLiteral("select max(ID) from Address_Curtain_Of_Room where RoomID = ?"),
                           {curtain.RoomID}) ||
        !query.next()) {
        qCWarning(lcFeatures) << "the curtains could not be counted:" << query.lastError().text();
        return std::nullopt;
    }
    // In a room without curtains max(ID) is NULL, which reads as 0, so the first curtain gets ID
    // 1. With IDs 1, 2 and 5 the new one gets 6.
    const int id = query.value(0).toInt() + 1;
    // OrderID is set to the new ID; the caller's ID and OrderID are ignored.
    QVariantList values{curtain.RoomID, id, id, curtain.SubNetID, curtain.DeviceID};
    values += CommandValues(curtain);
    if (!data::PrepareExec(
            query,
            QStringLiteral(
                "insert into Address_Curtain_Of_Room (RoomID, ID, OrderID, SubNetID, DeviceID, "
                "CommandTypeForOpen, FirstParameterForOpen, SecondParameterForOpen, "
                "ThirdParameterForOpen, CommandTypeForClose, FirstParameterForClose, "
                "SecondParameterForClose, ThirdParameterForClose, EnabledStopFunction, "
                "CommandTypeForStop, FirstParameterForStop, SecondParameterForStop, "
                "ThirdParameterForStop) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            values) ||
        !transaction.commit()) {
        qCWarning(lcFeatures) << "the curtain could not be added:" << query.lastError().text();
        return std::nullopt;
    }
    return id;
}

bool UpdateCurtain(const QSqlDatabase& db, const Curtain& curtain) {
    data::Transaction transaction(db);
    QSqlQuery query(db);
    QVariantList values{curtain.SubNetID, curtain.DeviceID};
    values += CommandValues(curtain);
    // The where parameters come last to match the two trailing placeholders.
    values << curtain.RoomID << curtain.ID;
    if (!data::PrepareExec(
            query,
            QStringLiteral(
                "update Address_Curtain_Of_Room set SubNetID = ?, DeviceID = ?, "
                "CommandTypeForOpen = ?, FirstParameterForOpen = ?, SecondParameterForOpen = ?, "
                "ThirdParameterForOpen = ?, CommandTypeForClose = ?, FirstParameterForClose = ?, "
                "SecondParameterForClose = ?, ThirdParameterForClose = ?, EnabledStopFunction = ?, "
                "CommandTypeForStop = ?, FirstParameterForStop = ?, SecondParameterForStop = ?, "
                "ThirdParameterForStop = ? where RoomID = ? and ID = ?"),
            values) ||
        query.numRowsAffected() != 1 || !transaction.commit()) {
        qCWarning(lcFeatures) << "the curtain could not be written:" << query.lastError().text();
        return false;
    }
    return true;
}

bool DeleteCurtain(const QSqlDatabase& db, int roomID, int curtainID) {
    data::Transaction transaction(db);
    QSqlQuery query(db);
    // A pair that matches no row still executes and commits, so the result is true.
    if (!data::PrepareExec(query,
                           QStringLiteral("delete from Address_Curtain_Of_Room where RoomID = ? and ID = ?"),
                           {roomID, curtainID}) ||
        !transaction.commit()) {
        qCWarning(lcFeatures) << "the curtain could not be deleted:" << query.lastError().text();
        return false;
    }
    return true;
}

QString CurtainRunTimeText(int seconds) {
    const int t = std::clamp(seconds, 0, kMaxCurtainRunTime);
    // Seconds are not zero-padded: 65 gives "1:5" and 3600 gives "60:0".
    return QStringLiteral("%1:%2").arg(t / 60).arg(t % 60);
}

std::optional<int> ParseIntInRange(const QString& text, int low, int high) {
    const std::optional<int> value = ParseWholeNumber(text);
    // " 12 " with range 0..255 gives 12, and "300" gives nothing. "-1" is refused even when low is
    // below -1.
    if (!value || *value < low || *value > high) return std::nullopt;
    return value;
}

std::optional<int> ParseWholeNumber(const QString& text) {
    bool ok = false;
    // Surrounding blanks are trimmed. Empty text, letters or a value beyond int make toInt fail.
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value == -1) return std::nullopt;
    return value;
}

} // namespace settings
