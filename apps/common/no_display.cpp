/*
 * Replaces Qt's fatal message about a missing platform plugin with a short explanation and an
 * immediate exit with kExitNoDisplay. ExitWhenNoDisplay stores the program name for that message
 * and installs OnMessage in front of the handler already in place. Every message that is not this
 * fatal one goes on to that earlier handler unchanged.
 */
#include "no_display.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

namespace apps {

namespace {

const char* g_program = "";
QtMessageHandler g_previous = nullptr;

void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // Qt's own fatal message when no platform plugin could be initialised.
    if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin"))) {
        // When either variable is set, the message names the one that was tried, DISPLAY first.
        // For example, DISPLAY=:1 gives "cannot connect to DISPLAY=:1" even if WAYLAND_DISPLAY is
        // set as well.
        const QByteArray display = qgetenv("DISPLAY");
        const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
        QByteArray where = "DISPLAY and WAYLAND_DISPLAY are not set";
        if (!display.isEmpty() || !wayland.isEmpty())
            where = "cannot connect to " +
                    (display.isEmpty() ? "WAYLAND_DISPLAY=" + wayland : "DISPLAY=" + display);
        std::fprintf(stderr,
                     "%s: no display found (%s); run it on a display, under xvfb-run or with -platform "
                     "offscreen (exit status %d)\n",
                     g_program, where.constData(), kExitNoDisplay);
        std::fflush(stderr);
        // The application is half made: end here, without its destructors.
        std::_Exit(kExitNoDisplay);
    }
    g_previous(type, context, text);
}

} // namespace

void ExitWhenNoDisplay(const char* program) {
    g_program = program;
    g_previous = qInstallMessageHandler(OnMessage);
}

} // namespace apps
