// An X server of the test's own (Xvfb) on the display number it picks
// itself (-displayfd, so that servers of tests side by side never race for
// one), known ready once it has said that number; ended with the object,
// by its own process. No display when there is no Xvfb or it did not start.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace support {

class Xvfb {
  public:
    explicit Xvfb(QSize screen = QSize(1024, 768)) {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        int fds[2];
        if (program.isEmpty() || ::pipe2(fds, O_CLOEXEC) != 0) return;
        process_.setProgram(program);
        process_.setArguments({QStringLiteral("-displayfd"), QString::number(fds[1]),
                               QStringLiteral("-screen"), QStringLiteral("0"),
                               QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                               QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        process_.setChildProcessModifier([fd = fds[1]] { ::fcntl(fd, F_SETFD, 0); }); // the child keeps it
        process_.start();
        ::close(fds[1]);
        QByteArray number;
        char c;
        pollfd p{fds[0], POLLIN, 0};
        while (::poll(&p, 1, 30000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (!number.isEmpty()) display_ = QLatin1Char(':') + QString::fromLatin1(number);
    }
    ~Xvfb() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        process_.waitForFinished(10000);
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    // ":N", or empty.
    QString Display() const { return display_; }

  private:
    QProcess process_;
    QString display_;
};

} // namespace support
