// The macro pages: the macro buttons, the lighting macro and the AC presets.
#pragma once

namespace page {
class PageRegistry;
}

// Registers the macro page family: the macro buttons (the home page's macro
// title), the lighting macro and the AC presets (macro tiles 0 and 2).
void RegisterMacroPages(page::PageRegistry& registry);
