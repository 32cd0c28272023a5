// The bus library's process-wide state: one instance of each named group the
// request routines, the dispatcher and the command executor share.
//
// Everything here is touched from the main thread only. The receive step and
// the dispatcher run on the main thread too, so no group needs a lock. The
// socket's own variables live with the socket (socket.h).
#pragma once

#include "bus_records.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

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
    QString Remark;                        // the remark's bytes as Latin-1 text
    std::array<uint8_t, 20> RemarkBytes{}; // the remark as the gateway sent it
    uint8_t Type = 0, Para1 = 0, Para2 = 0;
    uint8_t TimeID = 0;
    uint8_t CharType = 0;
    std::array<uint8_t, 24> Content{};
    uint8_t RealLEN = 0;
    bool RunActive = false; // a backup or restore run owns the gateway's reply state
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

// The single instances.
extern TBusReplyState BusReplyState;
extern TBusCloseFlags BusCloseFlags;
extern TReplyQueue ReplyQueue;
extern TDeviceReadState DeviceReadState;
extern TAcPanelState AcPanelState;
extern TSecurityState SecurityState;
extern TGatewayState GatewayState;
extern TMeterState MeterState;
extern TMusicState MusicState;

namespace bus {
// Puts every group above, the socket's variables and the bus settings, timings
// and hand-offs back to their program-start values (tests).
void ResetBusState();
} // namespace bus
