// TERM and INT for a program with windows (the panel and the video client):
// the signal handler only writes a byte into a pipe; the message loop reads it
// and runs the program's own close path, as a close from its window would.
// Catch them early: a signal that comes before the close path is given waits
// in the pipe until the loop runs.
#pragma once

#include <functional>

class QObject;

namespace ui {

// Installs the handlers of SIGTERM and SIGINT (once per process). False when
// the pipe cannot be made; the signals then keep their default action.
bool CatchQuitSignals();

// Runs onQuit in the message loop of context's thread for each TERM or INT
// caught (also one caught before this call), until context goes.
void OnQuitSignal(QObject* context, std::function<void()> onQuit);

} // namespace ui
