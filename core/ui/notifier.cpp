/*
 * Routes every message box through one replaceable Notifier. The free Show and Ask functions call
 * CurrentNotifier, which returns the installed notifier or, when none is installed, the built-in
 * DialogNotifier. DialogNotifier shows the dialogs of msg_dialog.h, unless the platform is
 * offscreen or minimal; then it prints the text and answers as StderrNotifier does.
 * InstallBusMessages points the bus layer's callbacks at the same path.
 */
#include "notifier.h"

#include "core/bus/socket.h"
#include "core/ui/language_files.h"
#include "core/ui/msg_dialog.h"

#include <QApplication>
#include <cstdio>

namespace ui {

namespace {

// Without a display (the offscreen or minimal platform) nobody could see or
// answer a box, and a modal one would wait forever: the text goes to
// standard error instead and the box is skipped, answered with Cancel.
bool Headless() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

// The text is written as "name: text", using "tessaro" when the application has no name. It is
// flushed at once, so it appears before any box starts waiting.
void PrintOnStderr(const QString& text) {
    const QString program = QCoreApplication::applicationName().toLower();
    std::fprintf(stderr, "%s: %s\n", qPrintable(program.isEmpty() ? QStringLiteral("tessaro") : program),
                 qPrintable(text));
    std::fflush(stderr);
}

class DialogNotifier : public Notifier {
  public:
    int MsgDlg(const QString& text) override {
        if (Headless()) {
            PrintOnStderr(text);
            return kIdNone;
        }
        return RunMsgDlg(text);
    }
    int YesNoCancel(QWidget* owner, const QString& question, const QString& caption) override {
        if (Headless()) {
            PrintOnStderr(question);
            return kIdCancel;
        }
        return RunQuestion(owner, question, caption);
    }
    void Message(const QString& text, const QString& title) override {
        if (Headless()) return PrintOnStderr(text);
        RunMessage(text, title);
    }
    void Error(const QString& text) override {
        if (Headless()) return PrintOnStderr(text);
        // An error is shown as the skinned message box with no title.
        RunMessage(text, QString());
    }
    bool WritesToStderr() const override { return Headless(); }
};

DialogNotifier g_dialogs;
// Not owned; a null pointer selects g_dialogs.
Notifier* g_notifier = nullptr;

} // namespace

int StderrNotifier::MsgDlg(const QString& text) {
    PrintOnStderr(text);
    return kIdNone;
}

int StderrNotifier::YesNoCancel(QWidget*, const QString& question, const QString&) {
    PrintOnStderr(question);
    return kIdCancel;
}

void StderrNotifier::Message(const QString& text, const QString&) {
    PrintOnStderr(text);
}

void StderrNotifier::Error(const QString& text) {
    PrintOnStderr(text);
}

Notifier& CurrentNotifier() {
    return g_notifier ? *g_notifier : g_dialogs;
}

void SetNotifier(Notifier* notifier) {
    g_notifier = notifier;
}

int ShowMsgDlg(const QString& text) {
    return CurrentNotifier().MsgDlg(text);
}

int AskYesNoCancel(QWidget* owner, const QString& question, const QString& caption) {
    // The caption is replaced here, so every notifier receives "Inquire" rather than an empty
    // caption.
    return CurrentNotifier().YesNoCancel(owner, question,
                                         caption.isEmpty() ? QStringLiteral("Inquire") : caption);
}

void ShowMessage(const QString& text, const QString& title) {
    CurrentNotifier().Message(text, title);
}

void ShowError(const QString& text) {
    CurrentNotifier().Error(text);
}

void ShowStartupRefusal(const QString& text) {
    // The text is skipped here when the notifier already prints to standard error, so it appears
    // only once.
    if (!CurrentNotifier().WritesToStderr()) PrintOnStderr(text);
    ShowError(text);
}

void InstallBusMessages() {
    // The hooks look up the current notifier each time a message arrives, not when they are
    // installed.
    bus::Messages().ShowLanguageText = [](const QString& section, const QString& key) {
        ShowMessage(LangText(section, key));
    };
    bus::Messages().ShowError = [](const QString& text) { ShowError(text); };
}

} // namespace ui
