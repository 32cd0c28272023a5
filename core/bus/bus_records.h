// The records the bus layer decodes into or executes: command rows, the
// security module's zones and alarm-log entries, and the music status being
// read. Used by the bus's own state groups and by every layer above.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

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
