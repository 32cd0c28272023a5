// The on-screen keyboard: one configured program, started with an argument
// list (no shell). Only the keyboard process this program started is ever
// ended; nothing is ended by name.
#pragma once

#include <QString>
#include <QStringList>

class QProcess;

namespace ui {

struct KeyboardProgram {
    QString program; // empty: the default (TESSARO_KEYBOARD, else "onboard")
    QStringList arguments;
};
void SetKeyboardProgram(const KeyboardProgram& keyboard);

// Ends the keyboard started before (if still running), then starts the
// configured program. False when it could not be started.
bool ShowOnScreenKeyboard();
// The process of the last start (nullptr before the first); tests and shut-down.
QProcess* KeyboardProcess();
// Ends the keyboard this program started.
void CloseOnScreenKeyboard();

} // namespace ui
