// The panel's process-wide state: one instance of each named group.
//
// Everything here is touched from the main thread only. The receive step and
// the dispatcher run on the main thread too, so no group needs a lock. The
// database connections live with the database services (core/data) and the
// ini files with the text services (core/ui); everything else is here.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// ---- Record types ---------------------------------------------------------

// One command row of a command list.
struct TControlObject {
    int32_t ObjectID = 0;
    int32_t OrderID = 0;
    QString Remark;
    uint8_t SubNetID = 0;
    uint8_t DeviceID = 0;
    uint8_t CommandTypeID = 0;
    uint16_t FirstParameter = 0;
    uint16_t SecondParameter = 0;
    uint16_t ThirdParameter = 0;
    int32_t DelayMS = 0;
    bool Confirmed = false;

    bool operator==(const TControlObject&) const = default;
};

struct TSecurityStatus {
    int32_t ZoneNo = 0;
    QString Name;
    uint8_t Status = 0;  // 0xF8 enabled, 0xF5 disabled
    uint8_t AlarmType = 0;
};

struct TSecurityHistory {
    uint8_t Status = 0;
    uint16_t Index = 0;
    uint8_t Zone = 0, Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
    uint8_t SubnetID = 0, DeviceID = 0, AlarmType = 0, Channel = 0;
    QString Remark;
};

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

// The NUVO zone status being read by the music status readers.
struct TReadZoneStatus {
    int32_t ZoneID = 0;
    uint8_t Updated = 0;
    uint8_t Power = 0;
    uint8_t Source = 0;
    uint8_t SourceUpdated = 0;
    uint8_t Volume = 0;  // 0 loudest .. 79 quietest
    uint8_t VolumeUpdated = 0;
    std::vector<TControlObject> Rows;
};

// The music source status being read by the music status readers.
struct TReadSourceStatus {
    int32_t SourceID = 0;
    uint8_t PlayStatus = 0;  // 255 = nothing received
    uint8_t Updated = 0;
    std::vector<TControlObject> Rows;
};

// ---- State groups ---------------------------------------------------------

struct TBusReplyState {
    int32_t LastReplyOp = 0;  // -1 after ResetBusReply
    uint8_t PendingSubnet = 0;
    uint8_t PendingDevice = 0;
    uint16_t PendingChannel = 0;
    uint16_t PendingItem = 0;
    uint16_t PendingItem2 = 0;
    uint16_t PendingItem3 = 0;
    bool ReplyFailed = false;
    int32_t PendingVideoID = 0;
    uint16_t VideoPageCount = 0;
};

struct TBusCloseFlags {
    bool AppClosing = false;
    bool ZoneReadStop = false;
    bool MoodMusicStop = false;
    bool BatchCancelZone = false;
    bool BatchCancelMacro = false;
    bool BatchCancelLighting = false;
    bool CollectReplies = false;
};

struct TReplyQueue {
    std::vector<std::vector<uint8_t>> ReplyQueue;  // frame views, arrival order
    std::vector<TControlObject> BatchRows;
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

struct TDeviceReadState {
    std::vector<uint8_t> ChannelLevels;
    uint8_t SensorReadSubnet = 0, SensorReadDevice = 0;
    std::array<uint8_t, 100> SensorReplyFrame{};
    uint8_t InputReadSubnet = 0, InputReadDevice = 0;
    std::array<uint8_t, 100> InputReplyFrame{};
    uint8_t PowerReadSubnet = 0, PowerReadDevice = 0;
    uint8_t PowerState = 0;
    uint8_t PowerThreshold = 0;
    uint8_t CurtainReadSubnet = 0, CurtainReadDevice = 0;
    uint8_t CurtainStatus = 0;
    uint8_t WaterHeaterSubnet = 0, WaterHeaterDevice = 0, WaterHeaterChannel = 0;
    bool WaterHeaterPresent = false;
};

struct TAcPanelState {
    uint8_t AcSubnet = 0, AcDevice = 0;
    bool AcPanelPresent = false;
    uint8_t AcTempUnit = 0;  // 1 = Fahrenheit
    uint8_t AcPower = 0;
    uint8_t AcCoolSetPoint = 0;
    uint8_t AcFanIndex = 0;
    uint8_t AcModeIndex = 0;
    uint8_t AcCurrentTemp = 0;
    uint8_t AcHeatSetPoint = 0;
    uint8_t AcCoolMin = 0, AcCoolMax = 0, AcHeatMin = 0, AcHeatMax = 0;
    std::vector<uint8_t> AcFanList;
    std::vector<uint8_t> AcModeList;
};

struct TSecurityState {
    std::array<TSecurityStatus, 8> SecurityZones{};  // zone 1 at index 0
    uint16_t AlarmLogCount = 0, AlarmLogFirst = 0, AlarmLogLast = 0;
    uint16_t AlarmLog2Count = 0, AlarmLog2First = 0, AlarmLog2Last = 0;
    TSecurityHistory AlarmLogEntry;
};

struct TGatewayState {
    uint8_t Mode = 0;
    uint8_t BandRate = 0;
    uint8_t StopBit = 0;
    uint8_t Item = 0;
    QString Remark;
    uint8_t Type = 0, Para1 = 0, Para2 = 0;
    uint8_t TimeID = 0;
    uint8_t CharType = 0;
    std::array<uint8_t, 24> Content{};
    uint8_t RealLEN = 0;
};

struct TMeterState {
    uint8_t MeterSubnet = 0, MeterDevice = 0;
    bool MeterPresent = false;
    int32_t MeterAlarmCurrent = 0;
    int32_t MeterFactor = 0;
    double MeterEnergy = 0;  // kept as double: totals add up readings for years
    double MeterValue = 0;
};

struct TMusicState {
    uint8_t MusicSystem = 0;  // 1 command lists, 2 the multi-zone player
    uint8_t Generation = 0;   // below 4: first magic
    TReadZoneStatus ZoneStatusRead;
    TReadSourceStatus SourceStatusRead;
};

struct TSkinState {
    uint8_t SkinNumber = 0;
    int32_t BackgroundColor = 0;
    int32_t BrandVariant = 0;
    bool Is64BitWindows = false;
    int32_t CursorValue = 0;  // 0 arrow, -1 hidden
    uint8_t DimmerStep = 0;
};

struct TSettingsFlags {
    bool DataChanged = false;
    bool SettingsUnlocked = false;
    bool RoomsChanged = false;
    bool HomeButtonsChanged = false;
    QString NewMoodName;
    int32_t MsgDlgResult = 0;
};

struct THomeLists {
    std::vector<TSensorDevice> SensorDevices;
    std::vector<TReminder> Reminders;
};

// The single instances.
extern TBusReplyState BusReplyState;
extern TBusCloseFlags BusCloseFlags;
extern TReplyQueue ReplyQueue;
extern std::vector<TControlObject> CommandClipboard;
extern TDefinitionLists DefinitionLists;
extern TDeviceReadState DeviceReadState;
extern TAcPanelState AcPanelState;
extern TSecurityState SecurityState;
extern TGatewayState GatewayState;
extern TMeterState MeterState;
extern TMusicState MusicState;
extern TSkinState SkinState;
extern TSettingsFlags SettingsFlags;
extern THomeLists HomeLists;
extern int32_t SensorAlarmCounter;

// Puts every group back to its program-start value (all zero). Tests use it
// to start each case from a clean slate.
void ResetSharedState();
