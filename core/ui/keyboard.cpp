#include "keyboard.h"

#include "core/ui/ui_log.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

namespace ui {

namespace {
KeyboardProgram g_keyboard;
QProcess* g_process = nullptr;

QString ProgramToStart() {
    if (!g_keyboard.program.isEmpty()) return g_keyboard.program;
    const QString env = qEnvironmentVariable("TESSARO_KEYBOARD");
    return env.isEmpty() ? QStringLiteral("onboard") : env;
}
} // namespace

void SetKeyboardProgram(const KeyboardProgram& keyboard) {
    g_keyboard = keyboard;
}

QProcess* KeyboardProcess() {
    return g_process;
}

void CloseOnScreenKeyboard() {
    if (!g_process) return;
    if (g_process->state() != QProcess::NotRunning) {
        // Only our own keyboard; a short wait, then it is killed outright.
        g_process->terminate();
        if (!g_process->waitForFinished(500)) {
            g_process->kill();
            g_process->waitForFinished(500);
        }
    }
}

bool ShowOnScreenKeyboard() {
    CloseOnScreenKeyboard();
    if (!g_process) g_process = new QProcess(QCoreApplication::instance());
    g_process->setProgram(ProgramToStart());
    g_process->setArguments(g_keyboard.arguments);
    g_process->start();
    if (!g_process->waitForStarted(5000)) {
        qCWarning(lcUi) << "cannot start the on-screen keyboard" << g_process->program()
                        << g_process->errorString();
        return false;
    }
    return true;
}

} // namespace ui
