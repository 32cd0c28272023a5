/*
 * Adds the meters menu and the electricity meter page to the registry, each under its page id.
 */
#include "meter_pages.h"

#include "electricity_meter.h"
#include "meters_menu.h"

#include "core/page/page_ids.h"
#include "core/page/page_registry.h"

void RegisterMeterPages(page::PageRegistry& registry) {
    registry.AddPage<TfrmMeters>(QString::fromLatin1(page::id::kMeters));
    registry.AddPage<TfrmElectricityMeter>(QString::fromLatin1(page::id::kElectricityMeter));
}
