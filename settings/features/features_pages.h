// The settings pages of the panel's features: the lighting macro settings.
#pragma once

namespace page {
class PageRegistry;
}

// Registers the lighting macro settings (page::id::kSettingsLightingMacro).
void RegisterFeaturesPages(page::PageRegistry& registry);
