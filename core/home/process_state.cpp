/*
 * Resets the home page's lists, sensor alarm count and URL opener, and gives a single call that
 * resets the home, ui, data and bus state groups in that order.
 */
#include "process_state.h"

#include "core/bus/bus_state.h"
#include "core/data/records.h"
#include "core/home/about_page.h"
#include "core/home/background/home_lists.h"
#include "core/ui/ui_state.h"

namespace home {

void ResetHomeState() {
    HomeLists = {};
    SensorAlarmCounter = 0;
    SetUrlOpener(nullptr);
}

} // namespace home

void ResetProcessState() {
    home::ResetHomeState();
    ui::ResetUiState();
    data::ResetDataState();
    bus::ResetBusState();
}
