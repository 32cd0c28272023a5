// The receive step: runs on the main thread whenever the bus socket has
// datagrams waiting (a socket notifier, no polling thread), reads them one at
// a time, filters each and hands the accepted frame views to the dispatcher.
#pragma once

#include "frame.h"

#include <QObject>
#include <functional>

class QSocketNotifier;

class BusReceiver : public QObject {
    Q_OBJECT
public:
    using FrameHandler = std::function<void(const bus::FrameView&)>;

    // Watches PanelNetwork.BusSocket. Frames go to DispatchBusFrame unless a
    // handler is given (tests, tools).
    explicit BusReceiver(QObject* parent = nullptr, FrameHandler handler = {});
    // Watches a socket of its own (another program's endpoint): frames from
    // own are dropped, and the third-octet filter compares with own.
    BusReceiver(int fd, const bus::Ipv4& own, FrameHandler handler, QObject* parent = nullptr);
    ~BusReceiver() override;

    // Reads and handles every datagram waiting on the socket, or only until
    // enough() holds after a frame was handled (the rest stay queued, in
    // order, for the next call); returns how many were dispatched.
    int ReceiveDatagram(const std::function<bool()>& enough = {});
    // True while a receive step runs on this thread (its handler may wait,
    // and that wait must not read the socket under it).
    static bool Reading();

  private:
    void Watch(int fd);

    QSocketNotifier* notifier_ = nullptr;
    FrameHandler handler_;
    int fd_ = -1; // -1: the panel's bus socket
    bus::Ipv4 own_{};
};

// Starts (or restarts) the one receiver of the program; StopReceiver ends it.
void StartReceiver();
void StopReceiver();

namespace bus {
// The wait's own reading of the bus socket: the receive step of the program's
// receiver, run directly instead of on the next pass of the event loop (a
// reply that came while the wait was woken by something else is taken at
// once, and the frames behind it are left to the next pass). Does nothing
// off the main thread, and while a receive step is already running further up
// the stack, so datagrams are still handled one at a time, in order. Returns
// how many frames were dispatched; stops as soon as done() holds.
int ServeWaitingFrames(const std::function<bool()>& done);
} // namespace bus
