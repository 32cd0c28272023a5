/*
 * Reads the security module's bus address, accepting only a first row whose two values are numbers
 * from 0 to 255 and not both 0.
 */
#include "security_module.h"

#include "security_log.h"

#include "core/data/database.h"

#include <QSqlError>
#include <QSqlQuery>

namespace security {

std::optional<ModuleAddress> ReadModuleAddress(const QSqlDatabase& db) {
    if (!db.isOpen()) return std::nullopt;
    QSqlQuery query(db);
    if (!data::PrepareExec(query,
                           QStringLiteral("select SubnetID, DeviceID from Macro_Security_Address limit 1"))) {
        qCWarning(lcSecurity) << "module address:" << query.lastError().text();
        return std::nullopt;
    }
    if (!query.next()) return std::nullopt;
    bool subnetOk = false, deviceOk = false;
    const int subnet = query.value(0).toInt(&subnetOk), device = query.value(1).toInt(&deviceOk);
    // A value such as 300 or text that is no number makes the address unset.
    if (!subnetOk || !deviceOk || subnet < 0 || subnet > 255 || device < 0 || device > 255)
        return std::nullopt;
    if (subnet == 0 && device == 0) return std::nullopt;
    return ModuleAddress{uint8_t(subnet), uint8_t(device)};
}

} // namespace security
