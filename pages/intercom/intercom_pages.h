// The intercom page, made once and kept for the whole run.
#pragma once

namespace page {
class PageRegistry;
}

// Registers the intercom page, kept for the whole run, and its shut-down
// step (the library uninitialised and released, the page freed).
void RegisterIntercomPages(page::PageRegistry& registry);
