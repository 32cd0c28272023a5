// The video client program: options, start-up, the message loop, shut-down.
//
//   vidalko [--root DIR] [--local-ips A,B,...] [--port N] [--broadcast ADDR]
//           [--null-output] [--no-dialogs] [--quit-after-startup]
//
// Options are read before anything needs a display, so --help and a wrong
// option work without one.
#pragma once

namespace videoclient {

// Exit statuses (the panel's are the same where they mean the same; 7, no
// display, comes from apps/common/no_display.h).
enum ExitStatus : int {
    kExitOk = 0,
    kExitUsage = 2,
    kExitAlreadyRunning = 3,
    kExitNoAddress = 4,
    kExitSocket = 5,
    kExitPlayer = 6,
    kExitDatabase = 8,
    kExitRootNotWritable = 9, // the panel's 6, which is the player's here
};

int RunVidalko(int argc, char** argv);

} // namespace videoclient
