/*
 * Registers the AC settings page with the page registry under kSettingsAc.
 */
#include "climate_pages.h"

#include "ac_settings_page.h"

#include "core/page/page_ids.h"
#include "core/page/page_registry.h"

void RegisterClimatePages(page::PageRegistry& registry) {
    registry.AddPage<TfrmSettings_AC>(page::id::kSettingsAc);
}
