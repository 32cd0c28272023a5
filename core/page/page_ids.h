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

// The info pages (media/info): the reminder editor (arguments:
// info::ReminderEditorArgs; accepted once saved), and the pages of the
// community menu.
inline constexpr char kReminderEditor[] = "com.reminders.editor";
inline constexpr char kNotices[] = "com.community.notices";
inline constexpr char kBills[] = "com.community.bills";
inline constexpr char kNews[] = "com.community.news";
inline constexpr char kShopping[] = "com.community.shopping";
inline constexpr char kLostAndFound[] = "com.community.lost-and-found";
inline constexpr char kRentAndLease[] = "com.community.rent-and-lease";
inline constexpr char kSocialNetworking[] = "com.community.social-networking";
inline constexpr char kOnlineTV[] = "com.community.online-tv";
inline constexpr char kFoodOrder[] = "com.community.food-order";
inline constexpr char kService[] = "com.community.service";
inline constexpr char kReservation[] = "com.community.reservation";
inline constexpr char kMaintenance[] = "com.community.maintenance";
inline constexpr char kLessons[] = "com.community.lessons";
inline constexpr char kWeather[] = "com.community.weather";
// The media library settings page is the hub's kSettingsVideo; its dialogs:
// the add-channel dialog (media::ChannelDialogArgs) and the import from a
// shared folder (media::ImportDialogArgs).
inline constexpr char kMediaChannelDialog[] = "settings.video.add-channel";
inline constexpr char kMediaImportDialog[] = "settings.video.import";
// The folder dialog (media::FolderDialogArgs; closes with result::kDataChanged
// once the folder was added or renamed).
inline constexpr char kMediaFolderDialog[] = "settings.video.folder";
// The multi-zone player page's zone, source and play mode dialogs.
inline constexpr char kMelvaneZoneSelect[] = "music.multi-zone.zone";
inline constexpr char kMelvaneSourceSelect[] = "music.multi-zone.source";
inline constexpr char kMelvaneModeSelect[] = "music.multi-zone.mode";

// The video page's information picture of a video (opened with the picture
// file's path as a QString).
inline constexpr char kVideoInfoPicture[] = "com.video.info-picture";
// The power meter settings' tariff tier dialog (arguments:
// features::TariffTierArgs); closes accepted when it saved a tier.
inline constexpr char kSettingsTariffTier[] = "settings.power-meter.tier";

// The community link editor (arguments: features::CommunityLinkArgs);
// closes accepted when it saved the link.
inline constexpr char kSettingsCommunityLink[] = "settings.community.link";

// The curtain, on/off device and sensor dialogs of the device configuration
// page (arguments: settings::CurtainDialogArgs, settings::OnOffDialogArgs,
// settings::SensorDialogArgs); they mark their data changed (result::kDataChanged) after they
// saved.
inline constexpr char kSettingsCurtainDialog[] = "settings.curtain-dialog";
inline constexpr char kSettingsOnOffDialog[] = "settings.onoff-dialog";
inline constexpr char kSettingsSensorDialog[] = "settings.sensor-dialog";
inline constexpr char kSettingsFourInputSensorDialog[] = "settings.four-input-sensor-dialog";

} // namespace page::id

namespace page::result {

// A page closed after it wrote a record (a list page: a row was added,
// modified or deleted; any page: Page::MarkDataChanged): the opener
// reads its data again.
inline constexpr int kDataChanged = 2;

// True when a page's result says it changed data (the opener reloads).
inline constexpr bool DataChanged(int pageResult) {
    return pageResult == kDataChanged;
}

// The appliance schedule list closed after it changed the schedules.
inline constexpr int kSchedulesChanged = kDataChanged;

} // namespace page::result

// The settings area: the pages the settings hub's tiles open (a tile whose
// page is not registered opens nothing), and the command-row machinery that
// the settings pages with command lists share.
namespace page::id {

inline constexpr char kSettingsRooms[] = "settings.rooms";
inline constexpr char kSettingsRoomDevices[] = "settings.room-devices";
inline constexpr char kSettingsDeviceConfig[] = "settings.device-config";
inline constexpr char kSettingsMacroButtons[] = "settings.macro-buttons";
inline constexpr char kSettingsLightingMacro[] = "settings.lighting-macro";
inline constexpr char kSettingsSecurity[] = "settings.security";
inline constexpr char kSettingsAc[] = "settings.ac";
inline constexpr char kSettingsCameras[] = "settings.cameras";
// The music tile: the music system choice (closes with result::kMusicNone,
// kMusicMultiZone or kMusicOther), then the multi-zone player's zone settings
// or the music settings page.
inline constexpr char kSettingsMusicChoice[] = "settings.music-choice";
inline constexpr char kSettingsMultiZoneMusic[] = "settings.music.multi-zone";
// The editor of one multi-zone player zone (music::ZoneEditArgs).
inline constexpr char kSettingsPlayerZoneEdit[] = "settings.music.multi-zone.edit";
inline constexpr char kSettingsMusic[] = "settings.music";
inline constexpr char kSettingsAppliances[] = "settings.appliances";
inline constexpr char kSettingsLanguage[] = "settings.language";
inline constexpr char kSettingsPassword[] = "settings.password";
inline constexpr char kSettingsCursor[] = "settings.cursor";
inline constexpr char kSettingsCustomization[] = "settings.customization";
inline constexpr char kSettingsVideo[] = "settings.video";
// marks its data changed (result::kDataChanged) after it saved.
inline constexpr char kSettingsPowerMeter[] = "settings.power-meter";
inline constexpr char kSettingsCommunity[] = "settings.community";
// Adding blank command rows to an owner (arguments: settings::AddRowsArgs)
// and the command-row editor (arguments: settings::CommandEditorArgs); both
// close with result::kDataChanged after they wrote.
inline constexpr char kSettingsAddRows[] = "settings.add-rows";
inline constexpr char kSettingsCommandEditor[] = "settings.command-editor";
// The room dialog (arguments: settings::RoomDialogArgs) and the dialog adding
// device kinds to a room (arguments: settings::AddKindsArgs); both mark
// their data changed (result::kDataChanged) after they wrote.
inline constexpr char kSettingsRoomDialog[] = "settings.room-dialog";
inline constexpr char kSettingsAddKinds[] = "settings.add-kinds";
// The light channel and scene dialogs of the device configuration page
// (arguments: settings::LightDialogArgs, settings::SceneDialogArgs); they mark
// their data changed (result::kDataChanged) after each write.
inline constexpr char kSettingsLightDialog[] = "settings.light-dialog";
inline constexpr char kSettingsSceneDialog[] = "settings.scene-dialog";
// The security settings' mode dialog (arguments: the mode's ID, none to add);
// closes accepted after it saved.
inline constexpr char kSettingsSecurityMode[] = "settings.security.mode";
// The macro button settings' button dialog (arguments: the button's ID, none
// to add); closes accepted after it saved.
inline constexpr char kSettingsMacroButtonSetup[] = "settings.macro-buttons.setup";
// The appliance settings' appliance dialog (arguments: the ApplianceID, none
// to add); closes accepted after it saved.
inline constexpr char kSettingsApplianceSetup[] = "settings.appliances.setup";

} // namespace page::id

namespace page::result {

// The music system choice.
inline constexpr int kMusicNone = 0;
inline constexpr int kMusicMultiZone = 1;
inline constexpr int kMusicOther = 2;

} // namespace page::result
