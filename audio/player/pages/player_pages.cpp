/*
 * Registers the multi-zone player's main page and its zone, source and mode select pages with the
 * page registry, each page type under its own page ID.
 */
#include "player_pages.h"

#include "melvane_main.h"
#include "melvane_mode_select.h"
#include "melvane_source_select.h"
#include "melvane_zone_select.h"

#include "core/page/page_ids.h"
#include "core/page/page_registry.h"

void RegisterPlayerPages(page::PageRegistry& registry) {
    registry.AddPage<player::TfrmMelvaneMain>(page::id::kMultiZoneMusic);
    registry.AddPage<player::TfrmMelvaneZoneSelect>(page::id::kMelvaneZoneSelect);
    registry.AddPage<player::TfrmMelvaneSourceSelect>(page::id::kMelvaneSourceSelect);
    registry.AddPage<player::TfrmMelvaneModeSelect>(page::id::kMelvaneModeSelect);
}
