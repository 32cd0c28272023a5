// The general music page and the music settings (the music system choice,
// the player's zones) in the page registry.
#pragma once

namespace page {
class PageRegistry;
}

void RegisterMusicPages(page::PageRegistry& registry);
