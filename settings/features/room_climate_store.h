// The AC wall panel (Address_Panel_with_AC_Of_Room) and the water heater
// relay (Address_WaterHeater_Of_Room) of a room: at most one row per room
// each. Saving a room's AC panel keeps the centralized AC list
// (Macro_AC_Device_Addr) in step in the same transaction: the new pair joins
// it, the old pair leaves it only when no other room still uses it. Values
// are bound and checked 0-254.
#pragma once

#include <QSqlDatabase>
#include <optional>

namespace settings {

inline constexpr int kMaxBusAddress = 254;

struct AcPanelAddress {
    int SubNetID = 0;
    int DeviceID = 0;
    bool operator==(const AcPanelAddress&) const = default;
};

struct WaterHeaterAddress {
    int SubNetID = 0;
    int DeviceID = 0;
    int Channel = 0;
    bool operator==(const WaterHeaterAddress&) const = default;
};

// True when every value is 0-254.
bool IsValidAddress(const AcPanelAddress& address);
bool IsValidAddress(const WaterHeaterAddress& address);

// The room's row, nothing when it has none (or on failure, logged).
std::optional<AcPanelAddress> ReadAcPanelAddress(const QSqlDatabase& db, int roomID);
// Writes the room's AC panel (updating its row or adding one) and keeps the
// AC list in step; all of it or nothing. False for an address out of range.
bool SaveAcPanelAddress(const QSqlDatabase& db, int roomID, const AcPanelAddress& address);

std::optional<WaterHeaterAddress> ReadWaterHeaterAddress(const QSqlDatabase& db, int roomID);
// Writes the room's water heater (updating its row or adding one). False for
// a value out of range.
bool SaveWaterHeaterAddress(const QSqlDatabase& db, int roomID, const WaterHeaterAddress& address);

} // namespace settings
