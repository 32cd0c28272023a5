// The on-screen keyboard. By default the panel's own: a keyboard drawn over
// the bottom of the page that holds the text field, typing into the field
// that has the focus; it needs no desktop and no other program, so it works
// in a kiosk session. An installer may configure an outside keyboard program
// instead (TESSARO_KEYBOARD, or SetKeyboardProgram), started with an argument
// list (no shell); only the keyboard process this program started is ever
// ended, nothing is ended by name.
#pragma once

#include <QString>
#include <QStringList>

class QProcess;
class QWidget;

namespace ui {

struct KeyboardProgram {
    QString program; // empty: the default (TESSARO_KEYBOARD, else the panel's own keyboard)
    QStringList arguments;
};
void SetKeyboardProgram(const KeyboardProgram& keyboard);

// Shows the keyboard: the panel's own over the window of the focused widget
// (or of over, when nothing has the focus), or the configured program (the
// one started before ends first). False when it could not be shown: the
// program did not start, or there is no window to show it on.
bool ShowOnScreenKeyboard(QWidget* over = nullptr);
// The process of the last start of a configured program (nullptr before the
// first); tests and shut-down.
QProcess* KeyboardProcess();
// The panel's own keyboard while shown (nullptr otherwise).
QWidget* ShownTouchKeyboard();
// Hides the panel's own keyboard and ends the program this program started.
void CloseOnScreenKeyboard();

} // namespace ui
