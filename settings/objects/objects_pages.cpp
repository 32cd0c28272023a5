/*
 * Binds the add dialog and the command-row editor page classes to their page IDs in the registry.
 */
#include "objects_pages.h"

#include "add_rows_page.h"
#include "command_editor_page.h"

#include "core/page/page_ids.h"
#include "core/page/page_registry.h"

void RegisterObjectsPages(page::PageRegistry& registry) {
    registry.AddPage<TfrmSettings_Add_object>(page::id::kSettingsAddRows);
    registry.AddPage<TfrmSettings_Object_Of_Scene_Setup>(page::id::kSettingsCommandEditor);
}
