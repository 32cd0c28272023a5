// Every page family of the panel in one registry: the program registers its
// pages here, and the tests that walk every page take the same list.
#pragma once

namespace page {
class PageRegistry;
}

namespace tessaro {

void RegisterAllPages(page::PageRegistry& registry);

} // namespace tessaro
