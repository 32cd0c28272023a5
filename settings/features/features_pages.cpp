#include "features_pages.h"

#include "community_settings.h"
#include "device_config_page.h"
#include "light_dialogs.h"
#include "lighting_macro_settings.h"
#include "power_meter_settings.h"
#include "tariff_tier_dialog.h"

#include "core/page/page_ids.h"
#include "core/page/page_registry.h"

void RegisterFeaturesPages(page::PageRegistry& registry) {
    registry.AddPage<Tfrmsettings_lighting_macro>(page::id::kSettingsLightingMacro);
    registry.AddPage<TfrmSettingsForZoneConfig>(page::id::kSettingsDeviceConfig);
    registry.AddPage<TfrmSettings_Channel_Setup>(page::id::kSettingsLightDialog);
    registry.AddPage<TfrmSettings_Scene_Setup>(page::id::kSettingsSceneDialog);
    registry.AddPage<Tfrmsettings_power_meter>(page::id::kSettingsPowerMeter);
    registry.AddPage<Tfrmsettings_Setup_Formula_of_Electric_Charge>(page::id::kSettingsTariffTier);
    registry.AddPage<TfrmSettings_Community>(page::id::kSettingsCommunity);
    registry.AddPage<TfrmSettings_Community_Link>(page::id::kSettingsCommunityLink);
}
