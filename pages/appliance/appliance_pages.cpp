/*
 * Registers the three appliance page classes under their page IDs, so the registry can create each
 * one when it is opened by ID.
 */
#include "appliance_pages.h"

#include "appliance_log.h"
#include "appliance_page.h"
#include "schedule_editor.h"
#include "schedule_list.h"

#include "core/page/page_ids.h"
#include "core/page/page_registry.h"

void RegisterAppliancePages(page::PageRegistry& registry) {
    registry.AddPage<TfrmMacroAppliance>(page::id::kAppliances);
    registry.AddPage<TfrmScheduleOfAppliance>(page::id::kApplianceSchedules);
    registry.AddPage<TfrmSetupSchedule>(page::id::kScheduleEditor);
}
