/*
 * Reads and writes the rows of Address_Sensor_Of_Room with bound values through data::PrepareExec.
 * SensorOf maps one result row of kColumns by position. Each write opens its own data::Transaction
 * and commits only after its statements succeed; an early return leaves the transaction
 * uncommitted. Reads log failures and return what they got: an empty list, or nullopt for a single
 * sensor. The file also reads the NC choices, checks the dialog's typed fields, and hands sound
 * copies to a file set.
 */
#include "sensor_store.h"

#include "curtain_store.h"
#include "features_log.h"

#include "core/data/database.h"
#include "core/ui/upload_copy.h"

#include <QSqlError>
#include <QSqlQuery>

namespace settings {

namespace {

// Every select appends its own where clause to these columns, so the trailing space is needed.
// SensorOf reads by position, so reordering or adding a column means changing its indices.
const QString kColumns = QStringLiteral(
    "select RoomID, ID, SubNetID, DeviceID, ContactNo, NC, OrderID, EnabledMsgAlarm, "
    "EnabledSaveAlarmLogToDB, EnabledVOLAlarm, AlarmVOLFile, DeviceRemark, OKRemark, NotOKRemark, "
    "SensorTypeID from Address_Sensor_Of_Room ");

Sensor SensorOf(const QSqlQuery& q) {
    Sensor s;
    s.RoomID = q.value(0).toInt();
    s.ID = q.value(1).toInt();
    s.SubNetID = q.value(2).toInt();
    s.DeviceID = q.value(3).toInt();
    s.ContactNo = q.value(4).toInt();
    // A null NC becomes -1, the "none chosen" value; any stored number is kept as is.
    s.NC = q.value(5).isNull() ? -1 : q.value(5).toInt();
    s.OrderID = q.value(6).toInt();
    // Only 1 counts as on; 0, null or any other number reads as off.
    s.EnabledMsgAlarm = q.value(7).toInt() == 1;
    s.EnabledSaveAlarmLogToDB = q.value(8).toInt() == 1;
    s.EnabledVOLAlarm = q.value(9).toInt() == 1;
    s.AlarmVOLFile = q.value(10).toString();
    s.DeviceRemark = q.value(11).toString();
    s.OKRemark = q.value(12).toString();
    s.NotOKRemark = q.value(13).toString();
    // Only type 1 reads as four-input; null (toInt gives 0) and any other number read as
    // multi-sensor.
    s.SensorTypeID = q.value(14).toInt() == kFourInputType ? kFourInputType : kMultiSensorType;
    return s;
}

int Flag(bool on) {
    return on ? 1 : 0;
}

} // namespace

std::vector<Sensor> ReadSensors(const QSqlDatabase& db, int roomID, int sensorType) {
    std::vector<Sensor> sensors;
    QSqlQuery query(db);
    // coalesce makes rows with a null SensorTypeID count as multi-sensor (type 0), matching
    // SensorOf.
    if (!data::PrepareExec(query,
                           kColumns + QStringLiteral("where RoomID = ? and coalesce(SensorTypeID, 0) = ? "
                                                     "order by OrderID, ID"),
                           {roomID, sensorType}))
        qCWarning(lcFeatures) << "the sensors could not be read:" << query.lastError().text();
    // After a failed exec the query is not active, so the loop is skipped and the caller gets an
    // empty list, the same as for a room without sensors.
    while (query.isActive() && query.next())
        sensors.push_back(SensorOf(query));
    return sensors;
}

std::optional<Sensor> ReadSensor(const QSqlDatabase& db, int roomID, int sensorID) {
    QSqlQuery query(db);
    // Gives nullopt both when the query fails and when the room has no sensor with this ID.
    if (!data::PrepareExec(query, kColumns + QStringLiteral("where RoomID = ? and ID = ?"),
                           {roomID, sensorID}) ||
        !query.next())
        return std::nullopt;
    return SensorOf(query);
}

std::optional<int> InsertSensor(const QSqlDatabase& db, const Sensor& s) {
    data::Transaction transaction(db);
    QSqlQuery query(db);
    // IDs are unique within the room across both types.
    if (!data::PrepareExec(query,
                           QStringLiteral("select max(ID) from Address_Sensor_Of_Room where RoomID = ?"),
                           {s.RoomID}) ||
        !query.next()) {
        qCWarning(lcFeatures) << "the sensors could not be counted:" << query.lastError().text();
        return std::nullopt;
    }
    const int id = query.value(0).toInt() + 1;
    // The four-input insert leaves out NC and DeviceRemark and writes type 1; the multi-sensor
    // insert writes type 0. Neither writes the sound file or the OK and not-OK remarks, which only
    // UpdateSensor stores.
    const bool ok =
        s.SensorTypeID == kFourInputType
            ? data::PrepareExec(
                  query,
                  QStringLiteral(
                      "insert into Address_Sensor_Of_Room (RoomID, ID, SubNetID, DeviceID, ContactNo, "
                      "OrderID, EnabledMsgAlarm, EnabledSaveAlarmLogToDB, EnabledVOLAlarm, "
                      "SensorTypeID) values (?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                  {s.RoomID, id, s.SubNetID, s.DeviceID, s.ContactNo, s.OrderID, Flag(s.EnabledMsgAlarm),
                   Flag(s.EnabledSaveAlarmLogToDB), Flag(s.EnabledVOLAlarm)})
            : data::PrepareExec(
                  query,
                  QStringLiteral(
                      "insert into Address_Sensor_Of_Room (RoomID, ID, SubNetID, DeviceID, ContactNo, "
                      "NC, OrderID, EnabledMsgAlarm, EnabledSaveAlarmLogToDB, EnabledVOLAlarm, "
                      "DeviceRemark, SensorTypeID) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                  {s.RoomID, id, s.SubNetID, s.DeviceID, s.ContactNo, s.NC, s.OrderID,
                   Flag(s.EnabledMsgAlarm), Flag(s.EnabledSaveAlarmLogToDB), Flag(s.EnabledVOLAlarm),
                   s.DeviceRemark});
    // When only the commit fails, the logged query error may be empty.
    if (!ok || !transaction.commit()) {
        qCWarning(lcFeatures) << "the sensor could not be added:" << query.lastError().text();
        return std::nullopt;
    }
    return id;
}

bool UpdateSensor(const QSqlDatabase& db, const Sensor& s) {
    data::Transaction transaction(db);
    QSqlQuery query(db);
    // A four-input update leaves NC, DeviceRemark and both remarks untouched, and forces the type
    // to 1.
    const bool ok =
        s.SensorTypeID == kFourInputType
            ? data::PrepareExec(
                  query,
                  QStringLiteral(
                      "update Address_Sensor_Of_Room set SubNetID = ?, DeviceID = ?, ContactNo = ?, "
                      "OrderID = ?, EnabledMsgAlarm = ?, EnabledSaveAlarmLogToDB = ?, "
                      "EnabledVOLAlarm = ?, SensorTypeID = 1, AlarmVOLFile = ? "
                      "where RoomID = ? and ID = ?"),
                  {s.SubNetID, s.DeviceID, s.ContactNo, s.OrderID, Flag(s.EnabledMsgAlarm),
                   Flag(s.EnabledSaveAlarmLogToDB), Flag(s.EnabledVOLAlarm), s.AlarmVOLFile, s.RoomID, s.ID})
            : data::PrepareExec(
                  query,
                  QStringLiteral(
                      "update Address_Sensor_Of_Room set SubNetID = ?, DeviceID = ?, ContactNo = ?, "
                      "NC = ?, OrderID = ?, EnabledMsgAlarm = ?, EnabledSaveAlarmLogToDB = ?, "
                      "EnabledVOLAlarm = ?, AlarmVOLFile = ?, DeviceRemark = ?, OKRemark = ?, "
                      "NotOKRemark = ? where RoomID = ? and ID = ?"),
                  {s.SubNetID, s.DeviceID, s.ContactNo, s.NC, s.OrderID, Flag(s.EnabledMsgAlarm),
                   Flag(s.EnabledSaveAlarmLogToDB), Flag(s.EnabledVOLAlarm), s.AlarmVOLFile, s.DeviceRemark,
                   s.OKRemark, s.NotOKRemark, s.RoomID, s.ID});
    // Exactly one row must change: a sensor deleted meanwhile affects zero rows, and the update
    // then returns false without committing.
    if (!ok || query.numRowsAffected() != 1 || !transaction.commit()) {
        qCWarning(lcFeatures) << "the sensor could not be written:" << query.lastError().text();
        return false;
    }
    return true;
}

bool DeleteSensor(const QSqlDatabase& db, int roomID, int sensorID) {
    data::Transaction transaction(db);
    QSqlQuery query(db);
    // IDs are unique within the room across both types: no type needed.
    if (!data::PrepareExec(query,
                           QStringLiteral("delete from Address_Sensor_Of_Room where RoomID = ? and ID = ?"),
                           {roomID, sensorID}) ||
        !transaction.commit()) {
        qCWarning(lcFeatures) << "the sensor could not be deleted:" << query.lastError().text();
        return false;
    }
    return true;
}

std::vector<std::pair<int, QString>> ReadYesNoChoices(const QSqlDatabase& db) {
    std::vector<std::pair<int, QString>> choices;
    QSqlQuery query(db);
    if (!data::PrepareExec(query, QStringLiteral("select ID, Remark from Define_YesNo order by ID")))
        qCWarning(lcFeatures) << "the yes/no choices could not be read:" << query.lastError().text();
    // The same pattern as ReadSensors: on failure the list is empty.
    while (query.isActive() && query.next())
        choices.emplace_back(query.value(0).toInt(), query.value(1).toString());
    return choices;
}

SensorInputError CheckSensorInput(const SensorInput& input) {
    // Fields are checked in order and only the first bad one is reported: subnet "300" with device
    // "x" gives Subnet.
    if (!ParseIntInRange(input.subnet, 0, 254)) return SensorInputError::Subnet;
    if (!ParseIntInRange(input.device, 0, 254)) return SensorInputError::Device;
    if (!ParseWholeNumber(input.contact)) return SensorInputError::Contact;
    // A blank or all-space order passes; only a non-empty one must be a whole number.
    if (!input.order.trimmed().isEmpty() && !ParseWholeNumber(input.order)) return SensorInputError::Order;
    return SensorInputError::None;
}

bool AddSoundFile(data::FileSet& files, const QString& source, const QString& folder, const QString& name,
                  bool overwrite) {
    // Reports only whether ui::AddUpload's result counts as uploaded; the file itself is written
    // later with the rest of the file set.
    return ui::Uploaded(ui::AddUpload(files, source, folder, name, overwrite));
}

} // namespace settings
