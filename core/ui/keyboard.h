// The on-screen keyboard. By default the panel's own: a keyboard drawn over
// the page that holds the text field (at its bottom, or at its top when the
// field lies there), typing into the field that has the focus; a dialog too
// small to hold it beside its field gets it in a window of its own, on the
// screen below or above the dialog. It needs no desktop and no other
// program, so it works in a kiosk session. Its keys type letters (Shift
// shows the capitals it types), digits and, on a second layer, the signs of
// paths, addresses and file names (\ / : _ @ ? = & % ...). An installer may
// configure an outside keyboard program instead (TESSARO_KEYBOARD, or
// SetKeyboardProgram), started with an argument list (no shell); only the
// keyboard process this program started is ever ended, nothing is ended by
// name.
//
// Every form laid out by the kit shows the keyboard when a text field of it
// is touched (ShowKeyboardOnTouch), so no page can leave a field that a
// touch-only panel cannot fill; a page's Keyboard button does the same for
// the field it names.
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

// Shows the keyboard: the panel's own for the focused widget (or over's
// window, when nothing has the focus), or the configured program (the one
// started before ends first). False when it could not be shown: the program
// did not start, or there is no window to show it on.
bool ShowOnScreenKeyboard(QWidget* over = nullptr);
// The process of the last start of a configured program (nullptr before the
// first); tests and shut-down.
QProcess* KeyboardProcess();
// The panel's own keyboard while shown (nullptr otherwise).
QWidget* ShownTouchKeyboard();
// Hides the panel's own keyboard and ends the program this program started.
void CloseOnScreenKeyboard();

// A field a user types into: an enabled, editable line edit, spin box,
// editable combo box or text edit (or one of Qt's inner parts of such), that
// no keypad of the page types into. Null for anything else.
QWidget* TypedField(QWidget* w);
// A field typed by a keypad of its page (the PIN fields): a touch on it
// shows no keyboard.
void SetTypedByKeypad(QWidget* field, bool on = true);
bool TypedByKeypad(const QWidget* field);
// Lets a touch on any text field of form show the keyboard for it (once per
// form; the layout calls it for every page and dialog). A touch on a field
// while the configured keyboard program runs leaves the program running.
void ShowKeyboardOnTouch(QWidget* form);

} // namespace ui
