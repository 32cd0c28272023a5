// The date text service, kept apart from the database header (both headers
// declare a connection name of their own).
#include "core/data/definition_helpers.h"
#include "home_env.h"

namespace home {

QString HomeEnv::FormatDate(int year, int month, int day) const {
    if (formatDate) return formatDate(year, month, day);
    return FormatDateByPattern(static_cast<uint16_t>(year), static_cast<uint16_t>(month), static_cast<uint16_t>(day));
}

}  // namespace home
