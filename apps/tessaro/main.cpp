// The panel program.
#include "core/home/program.h"

int main(int argc, char** argv) { return home::RunProgram(argc, argv); }
