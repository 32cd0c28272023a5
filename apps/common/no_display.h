// Programs with windows on a machine without a display: Qt's platform plugin
// cannot start and Qt would abort the program (status 134). Instead the
// program says that no display was found and exits with kExitNoDisplay.
#pragma once

namespace apps {

// The exit status of a program that found no display.
constexpr int kExitNoDisplay = 7;

// Call before the QApplication is made. When the platform plugin cannot
// start, writes "<program>: no display found ..." to standard error and ends
// the process with kExitNoDisplay; every other message goes on to the
// handler that was in place.
void ExitWhenNoDisplay(const char* program);

} // namespace apps
