// The panel program: each page family registers its pages, then the program
// runs. Without a display it says so and exits with status 7.
#include "apps/common/no_display.h"
#include "apps/tessaro/all_pages.h"
#include "core/home/program.h"
#include "core/page/page_registry.h"
#include "room_demo.h"

int main(int argc, char** argv) {
    apps::ExitWhenNoDisplay("tessaro");
    page::PageRegistry registry;
    tessaro::RegisterAllPages(registry);
    return home::RunProgram(argc, argv, registry, tessaro::ShowRoomDemo);
}
