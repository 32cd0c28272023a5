// The music settings family: the music settings page with its backup, restore
// and NUVO defaults.
#pragma once

namespace page {
class PageRegistry;
}

void RegisterMusicSettingsPages(page::PageRegistry& registry);
