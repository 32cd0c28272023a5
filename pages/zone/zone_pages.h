// The zone page family: the zone page of a room and its mood dialogs.
#pragma once

namespace page {
class PageRegistry;
}

// Registers the zone page family (the zone page, opened with a room ID).
void RegisterZonePages(page::PageRegistry& registry);
