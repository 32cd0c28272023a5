// The centralized AC control's settings: the list of AC wall panels the AC
// preset page steers together (Macro_AC_Device_Addr, no pair twice), the four
// preset temperatures (Macro_AC_Temperature, first row read, every row
// written) and their unit (Macro_AC_Unit: 0 degrees C, 1 degrees F). Values
// are bound and checked 0-254; each write runs in one transaction.
#pragma once

#include <QSqlDatabase>
#include <optional>
#include <vector>

namespace climate {

inline constexpr int kMaxValue = 254;

struct AcAddress {
    int SubNetID = 0;
    int DeviceID = 0;
    bool operator==(const AcAddress&) const = default;
};

struct AcTemperatures {
    int Cold = 0, Cool = 0, Warm = 0, Hot = 0;
    bool operator==(const AcTemperatures&) const = default;
};

enum class AcUnit { Celsius = 0, Fahrenheit = 1 };

enum class AcListResult { Saved, Exists, Invalid, Failed };

// The list ordered by subnet, then device; empty on failure (logged).
std::vector<AcAddress> ReadAcAddresses(const QSqlDatabase& db);
// Adds a pair; Exists (nothing written) when it is in the list already.
AcListResult AddAcAddress(const QSqlDatabase& db, const AcAddress& address);
// Changes the pair old to changed; Exists when another entry has the changed
// pair (changing an entry to itself rewrites it), Failed when old is not in
// the list.
AcListResult UpdateAcAddress(const QSqlDatabase& db, const AcAddress& old, const AcAddress& changed);
bool DeleteAcAddress(const QSqlDatabase& db, const AcAddress& address);

// The first row's temperatures; nothing when the table is empty.
std::optional<AcTemperatures> ReadAcTemperatures(const QSqlDatabase& db);
// The first row's unit; Celsius when there is none or it is 0.
AcUnit ReadAcUnit(const QSqlDatabase& db);
// Writes the unit and the temperatures to every row, both or neither. False
// for a temperature out of 0-254.
bool SaveAcPresets(const QSqlDatabase& db, AcUnit unit, const AcTemperatures& temperatures);

} // namespace climate
