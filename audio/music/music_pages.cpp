/*
 * Registers the music pages under their page IDs: the general music page, the music system choice,
 * the zone list and the zone editor.
 */
#include "music_pages.h"

#include "macro_music.h"
#include "music_settings.h"

#include "core/page/page_ids.h"
#include "core/page/page_registry.h"

void RegisterMusicPages(page::PageRegistry& registry) {
    registry.AddPage<music::TfrmMacroMusic>(page::id::kGeneralMusic);
    registry.AddPage<music::TfrmMusiceSettingSelect>(page::id::kSettingsMusicChoice);
    registry.AddPage<music::TfrmMelvaneSetting>(page::id::kSettingsMultiZoneMusic);
    registry.AddPage<music::TfrmMelvaneZoneEdit>(page::id::kSettingsPlayerZoneEdit);
}
