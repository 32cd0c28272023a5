// Vidalko, the video client.
#include "videoclient/ui/program.h"

int main(int argc, char** argv) {
    return videoclient::RunVidalko(argc, argv);
}
