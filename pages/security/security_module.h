// What the security pages share about the security module: its bus address.
#pragma once

#include <QSqlDatabase>
#include <cstdint>
#include <optional>

namespace security {

struct ModuleAddress {
    uint8_t subnet = 0;
    uint8_t device = 0;
};

// The module's address from the first row of Macro_Security_Address; nothing
// when none is set: no row, 0/0, or a number that is no bus address. The
// pages then say so and send nothing.
std::optional<ModuleAddress> ReadModuleAddress(const QSqlDatabase& db);

} // namespace security
