/*
 * Binds the PIN gate, settings hub and settings password page classes to their page ids in the
 * registry so they can be opened by id.
 */
#include "hub_pages.h"

#include "settings_hub_page.h"
#include "settings_password_page.h"
#include "settings_pin_page.h"

#include "core/page/page_ids.h"
#include "core/page/page_registry.h"

void RegisterHubPages(page::PageRegistry& registry) {
    registry.AddPage<TfrmPassword_for_settings>(page::id::kSettingsPin);
    registry.AddPage<TfrmSettingsZone>(page::id::kSettingsHub);
    registry.AddPage<Tfrmsettings_change_psw_of_settings>(page::id::kSettingsPassword);
}
