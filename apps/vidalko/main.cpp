// Vidalko, the video client. Without a display it says so and exits with
// status 7.
#include "apps/common/no_display.h"
#include "videoclient/ui/program.h"

int main(int argc, char** argv) {
    apps::ExitWhenNoDisplay("vidalko");
    return videoclient::RunVidalko(argc, argv);
}
