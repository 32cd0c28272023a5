// The notifier seam: every message box of the system goes through it. The
// production notifier shows the kit's skinned, touch-sized dialogs (the
// question and the message box of msg_dialog.h); without a display it writes
// their text to standard error and shows none, answering Cancel. Tests
// install one that records the texts and answers at once (a modal box would
// hang an offscreen test).
#pragma once

#include <QString>

class QWidget;

namespace ui {

// Button codes, as the pages compare them.
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;
constexpr int kIdCancel = 2;
constexpr int kIdNone = -1;

class Notifier {
  public:
    virtual ~Notifier() = default;
    // The skinned Yes/No/Cancel dialog: 6, 7, 2 or -1.
    virtual int MsgDlg(const QString& text) = 0;
    // A question with its caption, Yes/No/Cancel: 6, 7 or 2.
    virtual int YesNoCancel(QWidget* owner, const QString& question, const QString& caption) = 0;
    // An application message box with an OK button.
    virtual void Message(const QString& text, const QString& title) = 0;
    // An error box.
    virtual void Error(const QString& text) = 0;
    // Whether the boxes' texts go to standard error (no box is shown).
    virtual bool WritesToStderr() const { return false; }
};

// Every box's text to standard error, after the program's name; questions
// answer Cancel, the skinned dialog -1 (--no-dialogs, headless runs).
class StderrNotifier : public Notifier {
  public:
    int MsgDlg(const QString& text) override;
    int YesNoCancel(QWidget* owner, const QString& question, const QString& caption) override;
    void Message(const QString& text, const QString& title) override;
    void Error(const QString& text) override;
    bool WritesToStderr() const override { return true; }
};

// The notifier in use (the production one unless a test installed another).
Notifier& CurrentNotifier();
// Installs a notifier (not owned); nullptr puts the production one back.
void SetNotifier(Notifier* notifier);

// Shared entry points.
int ShowMsgDlg(const QString& text);
// An empty caption becomes "Inquire".
int AskYesNoCancel(QWidget* owner, const QString& question, const QString& caption = {});
void ShowMessage(const QString& text, const QString& title = {});
void ShowError(const QString& text);
// A refusal that stops a program's start, or a part of it (a database it
// cannot use): the error box, and the whole text on standard error as well
// (after the program's name), before the box waits for its answer, so that
// whoever started the program from a terminal has the command that gets it
// going again there to copy. Written once where the boxes go there anyway.
void ShowStartupRefusal(const QString& text);

// Installs the message hooks of the bus layer (language texts and error boxes).
void InstallBusMessages();

} // namespace ui
