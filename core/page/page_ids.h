// The IDs pages are registered and opened by. The home page's tiles and the
// settings hub open pages only through these.
#pragma once

namespace page::id {

// The zone page of one room (arguments: the room ID).
inline constexpr char kZone[] = "zone";

// The macro tiles and the macro buttons title.
inline constexpr char kMacroButtons[] = "macro.buttons";
inline constexpr char kLightingMacro[] = "macro.lighting";
inline constexpr char kSecurity[] = "macro.security";
inline constexpr char kAcPresets[] = "macro.ac-presets";
inline constexpr char kCameras[] = "macro.cameras";
inline constexpr char kGeneralMusic[] = "music.general";
inline constexpr char kMultiZoneMusic[] = "music.multi-zone";
inline constexpr char kAppliances[] = "macro.appliances";
// The appliances page's schedule list, and its editor (arguments:
// appliance::ScheduleEditorArgs; accepted once saved).
inline constexpr char kApplianceSchedules[] = "macro.appliances.schedules";
inline constexpr char kScheduleEditor[] = "macro.appliances.schedule-editor";
// Opened from the security page: the security module's zones and alarm history.
inline constexpr char kSecurityZones[] = "macro.security.zones";
inline constexpr char kAlarmHistory[] = "macro.security.alarm-history";

// The communication tiles.
inline constexpr char kIntercom[] = "com.intercom";
inline constexpr char kVoiceMessages[] = "com.voice-messages";
inline constexpr char kVideo[] = "com.video";
inline constexpr char kReminders[] = "com.reminders";
inline constexpr char kPhotos[] = "com.photos";
inline constexpr char kCommunity[] = "com.community";
inline constexpr char kHomeStatus[] = "com.home-status";
inline constexpr char kMeters[] = "com.meters";
// The electricity meter page of the meters menu.
inline constexpr char kElectricityMeter[] = "com.meters.electricity";

// The settings gate: the PIN page (accepted when the right PIN was typed) and
// the settings hub.
inline constexpr char kSettingsPin[] = "settings.pin";
inline constexpr char kSettingsHub[] = "settings.hub";

// The home page's own dialogs.
inline constexpr char kAbout[] = "home.about";
inline constexpr char kChangeSkin[] = "home.change-skin";

// The multi-zone player page's zone, source and play mode dialogs.
inline constexpr char kMelvaneZoneSelect[] = "music.multi-zone.zone";
inline constexpr char kMelvaneSourceSelect[] = "music.multi-zone.source";
inline constexpr char kMelvaneModeSelect[] = "music.multi-zone.mode";

// The music settings: the music system choice, the multi-zone player's zones
// and the editor of one zone.
inline constexpr char kSettingsMusicSystem[] = "settings.music_system";
inline constexpr char kSettingsPlayerZones[] = "settings.player_zones";
inline constexpr char kSettingsPlayerZoneEdit[] = "settings.player_zones.edit";

} // namespace page::id

namespace page::result {

// A list page closed after a row was added, modified or deleted: the opener
// reads its data again.
inline constexpr int kDataChanged = 2;

// The appliance schedule list closed after it changed the schedules.
inline constexpr int kSchedulesChanged = kDataChanged;

} // namespace page::result
