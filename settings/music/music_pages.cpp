/*
 * Registers the music settings page with the page registry under its page ID.
 */
#include "music_pages.h"

#include "music_settings_page.h"

#include "core/page/page_ids.h"
#include "core/page/page_registry.h"

void RegisterMusicSettingsPages(page::PageRegistry& registry) {
    registry.AddPage<Tfrmsettings_Music>(page::id::kSettingsMusic);
}
