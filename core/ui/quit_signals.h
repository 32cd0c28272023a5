// TERM and INT for a program with windows (the panel and the video client):
// the signal handler only writes a byte into a pipe; the message loop reads it
// and runs the program's own close path, as a close from its window would.
// Catch them early: a signal that comes before the close path is given waits
// in the pipe until the loop runs.
//
// A box or dialog may be open when one comes, a start-up's too, before the
// program has given its close path (a refusal box waits for its OK before
// the main loop ever runs): every box of the kit runs through RunModal,
// which reads the pipe while the box is open. A TERM or INT caught before
// the close path is given closes every modal dialog that is open (rejected,
// as Cancel closes it), answers every box opened afterwards at once, and is
// handed to the close path once one is given; after that, the close path
// runs at once, and ends every loop there is, the boxes' too.
#pragma once

#include <functional>

class QDialog;
class QObject;

namespace ui {

// Installs the handlers of SIGTERM and SIGINT (once per process). False when
// the pipe cannot be made; the signals then keep their default action.
bool CatchQuitSignals();

// Runs onQuit in the message loop of context's thread for each TERM or INT
// caught (also one caught before this call), until context goes.
void OnQuitSignal(QObject* context, std::function<void()> onQuit);

// True once a TERM or INT was caught: the program is ending.
bool QuitSignalCaught();

// Runs dialog modally (exec) unless a TERM or INT was caught: then it is not
// shown and answers QDialog::Rejected at once. One caught while it is open
// ends it as the header says.
int RunModal(QDialog& dialog);

} // namespace ui
