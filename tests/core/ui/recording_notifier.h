// A notifier for tests: records every box and answers at once.
#pragma once

#include "core/ui/notifier.h"

#include <QStringList>

// Installs itself as the program's notifier while it lives and removes itself when destroyed. Each
// call appends a "kind:title:text" line to shown, with an empty title for MsgDlg and Error. The
// question calls return answer at once, which is yes unless a test sets it.
struct RecordingNotifier : ui::Notifier {
    QStringList shown; // "kind:title:text"
    int answer = ui::kIdYes;
    RecordingNotifier() { ui::SetNotifier(this); }
    ~RecordingNotifier() override { ui::SetNotifier(nullptr); }
    int MsgDlg(const QString& text) override {
        shown << "msgdlg::" + text;
        return answer;
    }
    int YesNoCancel(QWidget*, const QString& question, const QString& caption) override {
        shown << "ask:" + caption + ':' + question;
        return answer;
    }
    void Message(const QString& text, const QString& title) override {
        shown << "message:" + title + ':' + text;
    }
    void Error(const QString& text) override { shown << "error::" + text; }
};
