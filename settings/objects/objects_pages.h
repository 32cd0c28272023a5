// The command-row machinery of the settings pages: adding blank rows to an
// owner and the command-row editor.
#pragma once

namespace page {
class PageRegistry;
}

// Registers the add dialog (page::id::kSettingsAddRows) and the command-row
// editor (kSettingsCommandEditor).
void RegisterObjectsPages(page::PageRegistry& registry);
