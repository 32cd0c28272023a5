#include "quit_signals.h"

#include "ui_log.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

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
    auto* notifier = new QSocketNotifier(qintptr(g_quitPipe[1]), QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [onQuit = std::move(onQuit)] {
        char bytes[16];
        bool caught = false;
        while (::read(g_quitPipe[1], bytes, sizeof bytes) > 0)
            caught = true;
        if (!caught) return;
        qCInfo(lcUi) << "asked to end (TERM or INT): closing";
        onQuit();
    });
}

} // namespace ui
