// Registers the preference pages: home-page customization, language, cursor.
#pragma once

namespace page {
class PageRegistry;
}

void RegisterPreferencesPages(page::PageRegistry& registry);
