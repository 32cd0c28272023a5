/*
 * Registers the modes, zone status and alarm history page classes, each under its page id.
 */
#include "security_pages.h"

#include "alarm_history.h"
#include "security_modes.h"
#include "security_status.h"

#include "core/page/page_ids.h"
#include "core/page/page_registry.h"

void RegisterSecurityPages(page::PageRegistry& registry) {
    registry.AddPage<TfrmMacroSecurity>(page::id::kSecurity);
    registry.AddPage<TfrmMacro_Security_Status>(page::id::kSecurityZones);
    registry.AddPage<TfrmAlarmHistory>(page::id::kAlarmHistory);
}
