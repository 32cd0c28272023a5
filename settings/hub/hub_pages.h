// The settings gate and hub: the PIN keypad the home page opens, the settings
// hub behind it, and the settings password page.
#pragma once

namespace page {
class PageRegistry;
}

// Registers the settings PIN gate (page::id::kSettingsPin, accepted after the
// right PIN), the settings hub (kSettingsHub) and the settings password page
// (kSettingsPassword).
void RegisterHubPages(page::PageRegistry& registry);
