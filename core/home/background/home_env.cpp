/*
 * Falls back to the program's own date formatting and alarm history whenever the matching HomeEnv
 * callback is empty, and lets queued events run once.
 */
#include "home_env.h"

#include "core/data/definition_helpers.h"

#include <QCoreApplication>

namespace home {

QString HomeEnv::FormatDate(int year, int month, int day) const {
    if (formatDate) return formatDate(year, month, day);
    return FormatDateByPattern(static_cast<uint16_t>(year), static_cast<uint16_t>(month),
                               static_cast<uint16_t>(day));
}

bool HomeEnv::AddAlarmHistory(int roomId, const QString& description) const {
    return addAlarmHistory ? addAlarmHistory(roomId, description) : ::AddAlarmHistory(roomId, description);
}

void ProcessPendingEvents() {
    QCoreApplication::processEvents();
}

} // namespace home
