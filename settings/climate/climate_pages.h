// The climate settings pages: the centralized AC control's settings.
#pragma once

namespace page {
class PageRegistry;
}

void RegisterClimatePages(page::PageRegistry& registry);
