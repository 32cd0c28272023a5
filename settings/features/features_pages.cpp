#include "features_pages.h"

#include "device_config_page.h"
#include "light_dialogs.h"
#include "lighting_macro_settings.h"

#include "core/page/page_ids.h"
#include "core/page/page_registry.h"

void RegisterFeaturesPages(page::PageRegistry& registry) {
    registry.AddPage<Tfrmsettings_lighting_macro>(page::id::kSettingsLightingMacro);
    registry.AddPage<TfrmSettingsForZoneConfig>(page::id::kSettingsDeviceConfig);
    registry.AddPage<TfrmSettings_Channel_Setup>(page::id::kSettingsLightDialog);
    registry.AddPage<TfrmSettings_Scene_Setup>(page::id::kSettingsSceneDialog);
}
