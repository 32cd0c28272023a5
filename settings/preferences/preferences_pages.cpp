/*
 * Binds each of the three preference page classes to its page ID in the registry, so the settings
 * area can open them by ID.
 */
#include "preferences_pages.h"

#include "cursor_settings.h"
#include "customization_settings.h"
#include "language_settings.h"

#include "core/page/page_ids.h"
#include "core/page/page_registry.h"

void RegisterPreferencesPages(page::PageRegistry& registry) {
    registry.AddPage<TfrmSettings_of_Customization>(page::id::kSettingsCustomization);
    registry.AddPage<TfrmSettings_Language>(page::id::kSettingsLanguage);
    registry.AddPage<TfrmSettings_cursor>(page::id::kSettingsCursor);
}
