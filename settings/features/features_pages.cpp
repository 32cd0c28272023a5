/*
 * Registers every feature settings page with the page registry under its page id: the lighting
 * macro, device configuration and its light, scene, curtain, on/off and sensor dialogs, power
 * meter and tariff tiers, community and its link, security and its modes, macro buttons and their
 * setup, cameras, and appliances and their setup. There are nineteen AddPage calls, one class per
 * id.
 */
#include "features_pages.h"

#include "appliance_dialog.h"
#include "appliance_settings.h"
#include "camera_settings.h"
#include "community_settings.h"
#include "device_config_page.h"
#include "light_dialogs.h"
#include "lighting_macro_settings.h"
#include "macro_button_dialog.h"
#include "macro_button_settings.h"
#include "power_meter_settings.h"
#include "security_mode_dialog.h"
#include "security_settings.h"
#include "tariff_tier_dialog.h"

#include "curtain_dialog.h"
#include "onoff_dialog.h"
#include "sensor_dialogs.h"

#include "core/page/page_ids.h"
#include "core/page/page_registry.h"

// Each AddPage call ties one id from page_ids.h to the class given as its template argument. A
// page that is added here can then be reached through its id.
void RegisterFeaturesPages(page::PageRegistry& registry) {
    registry.AddPage<Tfrmsettings_lighting_macro>(page::id::kSettingsLightingMacro);
    registry.AddPage<TfrmSettingsForZoneConfig>(page::id::kSettingsDeviceConfig);
    registry.AddPage<TfrmSettings_Channel_Setup>(page::id::kSettingsLightDialog);
    registry.AddPage<TfrmSettings_Scene_Setup>(page::id::kSettingsSceneDialog);
    registry.AddPage<Tfrmsettings_power_meter>(page::id::kSettingsPowerMeter);
    registry.AddPage<Tfrmsettings_Setup_Formula_of_Electric_Charge>(page::id::kSettingsTariffTier);
    registry.AddPage<TfrmSettings_Community>(page::id::kSettingsCommunity);
    registry.AddPage<TfrmSettings_Community_Link>(page::id::kSettingsCommunityLink);
    registry.AddPage<TfrmSettings_Security_Show>(page::id::kSettingsSecurity);
    registry.AddPage<TfrmSettings_Security_Setup_Mode>(page::id::kSettingsSecurityMode);
    registry.AddPage<TfrmSettings_Macro_buttons>(page::id::kSettingsMacroButtons);
    registry.AddPage<Tfrmsettings_Macro_buttons_setup>(page::id::kSettingsMacroButtonSetup);
    registry.AddPage<Tfrmsettings_camera>(page::id::kSettingsCameras);
    registry.AddPage<Tfrmsettings_appliance>(page::id::kSettingsAppliances);
    registry.AddPage<Tfrmsettings_appliance_setup>(page::id::kSettingsApplianceSetup);
    registry.AddPage<TfrmSettings_Curtain_Setup>(page::id::kSettingsCurtainDialog);
    registry.AddPage<TfrmSettings_OnOffDevice_Setup>(page::id::kSettingsOnOffDialog);
    registry.AddPage<TfrmSetupSensor>(page::id::kSettingsSensorDialog);
    registry.AddPage<TfrmSetup_4_input_sensor>(page::id::kSettingsFourInputSensorDialog);
}
