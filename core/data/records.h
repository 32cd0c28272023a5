// The record types loaded from the panel database into memory, and the
// definition lists of the run (command types, switch and curtain states,
// security alarm types and modes, the date format).
#pragma once

#include "core/bus/bus_records.h"

#include <QString>
#include <cstdint>
#include <vector>

struct TControlType {
    int32_t ID = 0;
    QString Name;
};
struct TDefineNote {
    int32_t ID = 0;
    QString Remark;
};
struct TSecurityMode {
    int32_t ID = 0;
    QString Remark;
};
struct TSystemName {
    int32_t ID = 0;
    QString Name;
};
struct TRoomName {
    int32_t ID = 0;
    QString Name;
};
struct TSecurityAlarmType {
    int32_t ID = 0;
    QString Name;
    int32_t Value = 0;
};
struct TSensorContactNo {
    int32_t RoomID = 0;
    QString RoomName;
    uint8_t ContactNo = 0;
    uint8_t NC = 0;
    QString SensorName;
    QString OKRemark;
    QString NotOKRemark;
    uint8_t EnabledVOLAlarm = 0;
    QString AlarmSoundFile;
    uint8_t EnabledMsgAlarm = 0;
    uint8_t EnabledSaveAlarmLogToDB = 0;
};
struct TSensorDevice {
    uint8_t SubNetID = 0;
    uint8_t DeviceID = 0;
    std::vector<TSensorContactNo> Contacts;
};
struct TACDevice {
    uint8_t SubNetID = 0;
    uint8_t DeviceID = 0;
    uint8_t Cold = 0, Cool = 0, Hot = 0, Warm = 0;
    uint8_t Reserved = 0;
    std::vector<uint8_t> List1;
    std::vector<uint8_t> List2;
};
struct TReminder {
    int32_t ID = 0;
    QString ReminderName;
    uint16_t DueYear = 0, DueMonth = 0, DueDay = 0;
    uint8_t DueHour = 0, DueMinute = 0;
    QString Remark;
    uint8_t Fired = 0;
    int32_t VOLFileID = 0;
    QString VOLFile;
};
struct TDefinitionLists {
    std::vector<TControlType> ControlTypes;
    std::vector<TDefineNote> CurtainStatuses;
    std::vector<TDefineNote> SwitchStatuses;
    std::vector<TSecurityAlarmType> SecurityAlarmTypes;
    std::vector<TSecurityMode> SecurityModes;
    QString DatePart1, DatePart2, DatePart3;
    QString DateSeparator;
};

// The single instance.
extern TDefinitionLists DefinitionLists;

namespace data {
// Puts the definition lists, the data root, the error notifier and the
// upgrade's texts and test failure back to their program-start values (tests).
void ResetDataState();
} // namespace data
