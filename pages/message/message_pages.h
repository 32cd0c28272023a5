// The voice messages page.
#pragma once

namespace page {
class PageRegistry;
}

// Registers the voice messages page.
void RegisterMessagePages(page::PageRegistry& registry);
