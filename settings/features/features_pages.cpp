#include "features_pages.h"

#include "lighting_macro_settings.h"

#include "core/page/page_ids.h"
#include "core/page/page_registry.h"

void RegisterFeaturesPages(page::PageRegistry& registry) {
    registry.AddPage<Tfrmsettings_lighting_macro>(page::id::kSettingsLightingMacro);
}
