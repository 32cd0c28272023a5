// The sensors of a room (Address_Sensor_Of_Room): contacts of multi-sensor
// modules (type 0) and inputs of four-input modules (type 1), their alarm
// options and their sound files, which are copied into the "wav" folder.
// Values are bound; every write runs in its own transaction.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace data {
class FileSet;
}

namespace settings {

inline constexpr int kMultiSensorType = 0, kFourInputType = 1;
// The longest sensor name and state text.
inline constexpr int kSensorTextLength = 25;

// The names-file sections of a sensor (key: room "-" sensor).
inline constexpr char kSensorNameSection[] = "SensorNameOfRoom";
inline constexpr char kSensorOKSection[] = "SensorOKRemark";
inline constexpr char kSensorNotOKSection[] = "SensorNotOKRemark";
inline constexpr char kSensorSoundSection[] = "alarm_vol_file_name_five_in_one";

struct Sensor {
    int RoomID = 0;
    int ID = 0; // 0 for a sensor not yet written
    int SubNetID = 0, DeviceID = 0;
    int ContactNo = 0;
    int NC = -1; // a Define_YesNo ID (1: normally closed); -1 when none was chosen
    int OrderID = 0;
    bool EnabledMsgAlarm = false, EnabledSaveAlarmLogToDB = false, EnabledVOLAlarm = false;
    QString AlarmVOLFile, DeviceRemark, OKRemark, NotOKRemark;
    int SensorTypeID = kMultiSensorType;
    bool operator==(const Sensor&) const = default;
};

// The room's sensors of one type, by OrderID (then ID).
std::vector<Sensor> ReadSensors(const QSqlDatabase& db, int roomID, int sensorType);
std::optional<Sensor> ReadSensor(const QSqlDatabase& db, int roomID, int sensorID);
// A new sensor: the highest ID of the room (of either type) + 1. A
// multi-sensor contact writes its NC and name; a four-input one neither.
// Its ID, nothing on failure.
std::optional<int> InsertSensor(const QSqlDatabase& db, const Sensor& sensor);
// Writes the sensor back: a multi-sensor contact with its NC, sound file and
// texts; a four-input one with its sound file (its type stays four-input).
bool UpdateSensor(const QSqlDatabase& db, const Sensor& sensor);
bool DeleteSensor(const QSqlDatabase& db, int roomID, int sensorID);

// The NC choices (Define_YesNo): ID and stored remark, by ID.
std::vector<std::pair<int, QString>> ReadYesNoChoices(const QSqlDatabase& db);

// The sensor dialogs' typed fields, checked in this order: subnet and device
// 0-254, contact and order whole numbers (an empty order counts as 0).
struct SensorInput {
    QString subnet, device, contact, order;
};
enum class SensorInputError { None, Subnet, Device, Contact, Order };
SensorInputError CheckSensorInput(const SensorInput& input);

// Adds the copy of a chosen sound file into folder under name (the file
// name the user chose, without folders) to files, written with the save's
// other files. A name that would leave the folder is refused; an existing
// file is replaced only when overwrite is set (then kept and true). False
// when no copy can be made.
bool AddSoundFile(data::FileSet& files, const QString& source, const QString& folder, const QString& name,
                  bool overwrite);

} // namespace settings
