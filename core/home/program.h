// The program block of the panel: options, test seams, the home page's
// start-up, the message loop and the shut-down.
//
//   tessaro [--root DIR] [--local-ips A,B,...] [--port N] [--broadcast ADDR]
//           [--screen WxH] [--quit-after-startup] [--screenshot FILE]
//           [--no-dialogs] [--write-design-positions DIR]
#pragma once

namespace home {

// Runs the whole program; returns the process's exit status.
int RunProgram(int argc, char** argv);

}  // namespace home
