/*
 * Reads datagrams from a UDP socket on the main thread and hands each frame that
 * bus::AcceptDatagram accepts to a handler. A QSocketNotifier starts ReceiveDatagram when the
 * socket turns readable. That call drains the socket without blocking until it is empty, until the
 * caller's enough() holds, or until the panel socket is swapped. A thread-local depth counter
 * marks a running receive step, so ServeWaitingFrames, called from a wait inside a handler, does
 * not read the socket again underneath it. The program's single receiver lives in g_receiver, and
 * StartReceiver and StopReceiver create and delete it.
 */
#include "receive.h"

#include "dispatcher.h"
#include "socket.h"

#include <QScopeGuard>
#include <QSocketNotifier>
#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>

BusReceiver::BusReceiver(QObject* parent, FrameHandler handler)
    : QObject(parent), handler_(handler ? std::move(handler) : FrameHandler(&DispatchBusFrame)) {
    Watch(PanelNetwork.BusSocket);
}

BusReceiver::BusReceiver(int fd, const bus::Ipv4& own, FrameHandler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)), fd_(fd), own_(own) {
    Watch(fd);
}

void BusReceiver::Watch(int fd) {
    // A closed socket gets no notifier, and such a receiver only reads when ReceiveDatagram is
    // called directly.
    if (fd < 0) return;
    notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { ReceiveDatagram(); });
}

BusReceiver::~BusReceiver() = default;

namespace {
thread_local int t_reading = 0; // receive steps running on this thread
} // namespace

bool BusReceiver::Reading() {
    return t_reading > 0;
}

int BusReceiver::ReceiveDatagram(const std::function<bool()>& enough) {
    const bool panel = fd_ < 0;
    const int fd = panel ? PanelNetwork.BusSocket : fd_;
    if (fd < 0) return 0;
    int dispatched = 0;
    ++t_reading;
    // The guard lowers the depth even when the handler throws, so Reading() cannot stay true after
    // the step ends.
    const auto done = qScopeGuard([] { --t_reading; });
    // One byte more than the receive buffer tells an over-long datagram apart.
    uint8_t buffer[bus::kReceiveBuffer + 1];
    for (;;) {
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t got = ::recvfrom(fd, buffer, sizeof buffer, MSG_DONTWAIT,
                                       reinterpret_cast<sockaddr*>(&from), &fromLength);
        // MSG_DONTWAIT makes an empty queue return at once with got < 0, which ends the drain
        // instead of blocking the event loop.
        if (got <= 0) break;
        bus::Ipv4 sender;
        std::memcpy(sender.data(), &from.sin_addr, 4);
        // The panel has no own address until PanelIPText is set; until then AcceptDatagram gets
        // nullopt.
        const std::optional<bus::Ipv4> own = !panel ? std::optional<bus::Ipv4>(own_)
                                             : PanelNetwork.PanelIPText.isEmpty()
                                                 ? std::nullopt
                                                 : std::optional<bus::Ipv4>(PanelNetwork.PanelIP);
        if (auto frame = bus::AcceptDatagram(buffer, size_t(got), sender, own)) {
            ++dispatched;
            handler_(*frame);
            if (enough && enough()) break;
        }
        if (panel && PanelNetwork.BusSocket != fd) break; // closed while dispatching
    }
    return dispatched;
}

namespace {
BusReceiver* g_receiver = nullptr;
}

void StartReceiver() {
    // Deleting the old receiver first also deletes its notifier, so only one notifier ever watches
    // the bus socket.
    StopReceiver();
    g_receiver = new BusReceiver;
}

void StopReceiver() {
    delete g_receiver;
    g_receiver = nullptr;
}

namespace bus {

int ServeWaitingFrames(const std::function<bool()>& done) {
    // The receive step is the main thread's; a wait elsewhere leaves it alone.
    if (!OnMainThread() || !g_receiver || BusReceiver::Reading()) return 0;
    return g_receiver->ReceiveDatagram(done);
}

} // namespace bus
