// The panel program: the page libraries register their openers with the home
// page, then the program runs.
#include "core/home/page_openers.h"
#include "core/home/program.h"
#include "pages/zone/zone_control.h"

int main(int argc, char** argv) {
    auto& openers = home::HomeOpeners();
    openers.zone = [](QWidget* homePage, int roomID) { ::OpenZoneControl(homePage, roomID); };
    openers.designs.push_back([] { return std::make_unique<TfrmZoneControl>(); });
    return home::RunProgram(argc, argv);
}
