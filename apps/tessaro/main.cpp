// The panel program: the page libraries register their openers with the home
// page, then the program runs.
#include "core/home/page_openers.h"
#include "core/home/program.h"
#include "pages/zone/zone_control.h"

int main(int argc, char** argv) {
    home::HomeOpeners().zone = [](QWidget* homePage, int roomID) { ::OpenZoneControl(homePage, roomID); };
    return home::RunProgram(argc, argv);
}
