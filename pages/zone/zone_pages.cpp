/*
 * Adds the zone page under its page ID and the zone's mood dialogs to a registry.
 */
#include "zone_pages.h"

#include "zone_control.h"
#include "zone_moods.h"

#include "core/page/page_ids.h"
#include "core/page/page_registry.h"

void RegisterZonePages(page::PageRegistry& registry) {
    registry.AddPage<TfrmZoneControl>(page::id::kZone);
    zone::RegisterMoodDialogs(registry);
}
