// The multi-zone player's page family: the player page (opened by the home
// page's music tile when the music system is the multi-zone player) and its
// zone, source and mode dialogs.
#pragma once

namespace page {
class PageRegistry;
}

void RegisterPlayerPages(page::PageRegistry& registry);
