// What the tests that run a real Vidalko share: its data root, a clip for it
// to play, and the process itself.
#pragma once

#include <QProcess>
#include <QString>
#include <cstdint>

namespace clienttest {

// A video client's data root: config/DB.db and config/System.ini (subnet 1,
// device 60, address 127.0.0.20, the share \\nas\videos on root/mnt, which
// is made too). Empty when made, else what failed.
QString MakeClientRoot(const QString& root);

// A clip of some seconds (two unless told), picture and sound, made by
// ffmpeg as folder/clip.mp4 (or the name given); empty when ffmpeg is
// missing or fails.
QString MakeClip(const QString& folder, int seconds = 2, const QString& name = QStringLiteral("clip.mp4"));

// Vidalko on a data root, offscreen with null output, at 127.0.0.20 on a
// given port, with its messages on standard error.
class VidalkoProcess {
  public:
    VidalkoProcess() = default;
    ~VidalkoProcess() { Stop(); }
    VidalkoProcess(const VidalkoProcess&) = delete;
    VidalkoProcess& operator=(const VidalkoProcess&) = delete;

    // Starts it and waits for its "start-up complete"; false when that did
    // not come (Log() says what it wrote).
    bool Start(const QString& root, uint16_t port);
    // Ends it with TERM, as a user's log-off would, and waits for its exit.
    void Stop();
    // What it has written so far.
    QString Log();
    QProcess& Process() { return process_; }

  private:
    QProcess process_;
    QString log_;
};

} // namespace clienttest
