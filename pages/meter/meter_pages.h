// The meter pages: the meters menu and the electricity meter.
#pragma once

namespace page {
class PageRegistry;
}

// Registers the meters menu and the electricity meter page.
void RegisterMeterPages(page::PageRegistry& registry);
