#include "quit_signals.h"

#include "ui_log.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace ui {

namespace {

// [0] is written by the handler, [1] read by the message loop.
int g_quitPipe[2] = {-1, -1};

void OnSignal(int) {
    const int saved = errno;
    const char byte = 1;
    // Never blocks: a full pipe already holds a request.
    [[maybe_unused]] const ssize_t n = ::write(g_quitPipe[0], &byte, 1);
    errno = saved;
}

struct CloseHandler {
    QPointer<QObject> context;
    std::function<void()> onQuit;
};

// The close paths given, on the GUI thread.
std::vector<CloseHandler>& Handlers() {
    static std::vector<CloseHandler> handlers;
    return handlers;
}

bool g_caught = false;  // a TERM or INT was read: the program is ending
bool g_pending = false; // read while no close path was given: the next one given runs
QPointer<QSocketNotifier> g_watch;

// Every modal dialog shown (a box, a page's dialog, one over another), as
// Cancel closes it: each exec returns as its dialog's answer.
void RejectModalDialogs() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible() && dialog->isModal())
            dialog->reject();
}

// Reads what the handler wrote and acts on it.
void ReadQuitPipe() {
    char bytes[16];
    bool caught = false;
    while (::read(g_quitPipe[1], bytes, sizeof bytes) > 0)
        caught = true;
    if (!caught) return;
    g_caught = true;
    std::vector<CloseHandler>& handlers = Handlers();
    std::erase_if(handlers, [](const CloseHandler& h) { return h.context.isNull(); });
    if (handlers.empty()) {
        // Start-up: the program has no close path yet (its loop has not run).
        // What it shows is closed, and the close path it gives runs.
        qCInfo(lcUi) << "asked to end (TERM or INT) while starting: closing its boxes";
        g_pending = true;
        RejectModalDialogs();
        return;
    }
    qCInfo(lcUi) << "asked to end (TERM or INT): closing";
    const std::vector<CloseHandler> now = handlers; // a close path may give another
    for (const CloseHandler& h : now)
        if (h.context) h.onQuit();
}

// The one reader of the pipe, made once the application is (a box before
// the close path needs it too).
void WatchQuitPipe() {
    if (g_quitPipe[1] < 0 || g_watch || !QCoreApplication::instance()) return;
    g_watch =
        new QSocketNotifier(qintptr(g_quitPipe[1]), QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(g_watch, &QSocketNotifier::activated, g_watch, [] { ReadQuitPipe(); });
}

} // namespace

bool CatchQuitSignals() {
    if (g_quitPipe[0] >= 0) return true;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_quitPipe) != 0) {
        g_quitPipe[0] = g_quitPipe[1] = -1;
        return false;
    }
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    return true;
}

void OnQuitSignal(QObject* context, std::function<void()> onQuit) {
    if (g_quitPipe[1] < 0) return;
    WatchQuitPipe();
    Handlers().push_back({context, onQuit});
    // One caught before (while a start-up box was open) ends the program
    // once its loop runs; one still in the pipe is read there.
    if (std::exchange(g_pending, false))
        QTimer::singleShot(0, context, [onQuit = std::move(onQuit)] {
            qCInfo(lcUi) << "asked to end (TERM or INT) while starting: closing";
            onQuit();
        });
}

bool QuitSignalCaught() {
    if (g_quitPipe[1] >= 0 && !g_caught) ReadQuitPipe(); // one waiting in the pipe counts
    return g_caught;
}

int RunModal(QDialog& dialog) {
    WatchQuitPipe();
    if (QuitSignalCaught()) return QDialog::Rejected;
    return dialog.exec();
}

} // namespace ui
