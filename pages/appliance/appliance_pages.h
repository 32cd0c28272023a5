// The appliance pages: the appliances page with its schedule list and the
// schedule editor.
#pragma once

namespace page {
class PageRegistry;
}

// Registers the appliance page family: the appliances page (macro tile 5).
// It closes with page::result::kSchedulesChanged when the schedule list
// changed the schedules during the visit.
void RegisterAppliancePages(page::PageRegistry& registry);
