/*
 * Fills one page registry with every page family of the panel by calling each family's register
 * function on it in turn. The program and any caller that needs the full set share this single
 * list, so a family added here reaches both at once. The registry passed in is only added to;
 * nothing already in it is removed.
 */
#include "all_pages.h"

#include "audio/music/music_pages.h"
#include "audio/player/pages/player_pages.h"
#include "core/page/page_registry.h"
#include "media/info/info_pages.h"
#include "media/video/video_pages.h"
#include "pages/appliance/appliance_pages.h"
#include "pages/camera/camera_pages.h"
#include "pages/intercom/intercom_pages.h"
#include "pages/macro/macro_pages.h"
#include "pages/message/message_pages.h"
#include "pages/meter/meter_pages.h"
#include "pages/security/security_pages.h"
#include "pages/zone/zone_pages.h"
#include "settings/climate/climate_pages.h"
#include "settings/features/features_pages.h"
#include "settings/hub/hub_pages.h"
#include "settings/music/music_pages.h"
#include "settings/objects/objects_pages.h"
#include "settings/preferences/preferences_pages.h"
#include "settings/rooms/rooms_pages.h"

namespace tessaro {

// A new page family needs its own call here; a family left out has none of its pages in the
// registry.
void RegisterAllPages(page::PageRegistry& registry) {
    RegisterZonePages(registry);
    RegisterMacroPages(registry);
    RegisterAppliancePages(registry);
    RegisterSecurityPages(registry);
    RegisterMeterPages(registry);
    RegisterIntercomPages(registry);
    RegisterCameraPages(registry);
    RegisterMessagePages(registry);
    RegisterInfoPages(registry);
    RegisterVideoPages(registry);
    RegisterHubPages(registry);
    RegisterObjectsPages(registry);
    RegisterFeaturesPages(registry);
    RegisterRoomsPages(registry);
    RegisterPlayerPages(registry);
    RegisterMusicPages(registry);
    RegisterPreferencesPages(registry);
    RegisterClimatePages(registry);
    RegisterMusicSettingsPages(registry);
}

} // namespace tessaro
