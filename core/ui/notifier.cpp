#include "notifier.h"

#include "core/bus/socket.h"
#include "core/ui/language_files.h"
#include "core/ui/msg_dialog.h"

#include <QApplication>
#include <QMessageBox>

namespace ui {

namespace {

class DialogNotifier : public Notifier {
  public:
    int MsgDlg(const QString& text) override { return RunMsgDlg(text); }
    int YesNoCancel(QWidget* owner, const QString& question, const QString& caption) override {
        QMessageBox box(QMessageBox::Question, caption, question,
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, owner);
        box.setDefaultButton(QMessageBox::No);
        switch (box.exec()) {
        case QMessageBox::Yes:
            return kIdYes;
        case QMessageBox::No:
            return kIdNo;
        default:
            return kIdCancel;
        }
    }
    void Message(const QString& text, const QString& title) override {
        QMessageBox::information(QApplication::activeWindow(), title, text);
    }
    void Error(const QString& text) override {
        QMessageBox::critical(QApplication::activeWindow(), QString(), text);
    }
};

DialogNotifier g_dialogs;
Notifier* g_notifier = nullptr;

} // namespace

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
    return CurrentNotifier().YesNoCancel(owner, question,
                                         caption.isEmpty() ? QStringLiteral("Inquire") : caption);
}

void ShowMessage(const QString& text, const QString& title) {
    CurrentNotifier().Message(text, title);
}

void ShowError(const QString& text) {
    CurrentNotifier().Error(text);
}

void InstallBusMessages() {
    bus::Messages().ShowLanguageText = [](const QString& section, const QString& key) {
        ShowMessage(LangText(section, key));
    };
    bus::Messages().ShowError = [](const QString& text) { ShowError(text); };
}

} // namespace ui
