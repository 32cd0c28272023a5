/*
 * Simulates bus devices on a UDP socket. Simulator::Start binds the socket and starts a thread
 * running Run, which sends delayed replies once they are due and reads datagrams as they arrive.
 * HandleDatagram parses each datagram, adds it to the journal and asks every addressed Device
 * model for replies, sending them now or queuing them. mutex_ guards the journal, the devices, the
 * delay queue and every send. Model kinds live in a name-to-factory table, which MakeDevice uses
 * to turn "kind:subnet:device[:args]" text into a model.
 */
#include "busdev.h"

#include "core/bus/socket.h"

#include "models.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <linux/filter.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

namespace busdev {

// Milliseconds on steady_clock. Arrival stamps and reply due times are compared on this clock.
int64_t MonotonicMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

namespace {

// When the kernel took in a datagram (its SO_TIMESTAMPNS stamp, on the wall
// clock), on the monotonic clock: the simulator's thread may read it much
// later on a busy machine, and the tests time sends by their arrival. Now when
// the message carries no stamp.
int64_t ArrivalMs(msghdr& message) {
    // The kernel's stamp is converted to an age on the wall clock and subtracted from monotonic
    // now. For example, a stamp 30 ms old gives now − 30.
    const int64_t now = MonotonicMs();
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_TIMESTAMPNS) continue;
        timespec stamp{}, wall{};
        std::memcpy(&stamp, CMSG_DATA(c), sizeof stamp);
        ::clock_gettime(CLOCK_REALTIME, &wall);
        const int64_t ageMs =
            (int64_t(wall.tv_sec) - stamp.tv_sec) * 1000 + (wall.tv_nsec - stamp.tv_nsec) / 1000000;
        // A negative age, from a wall clock that stepped back, is clamped to 0 so arrivals never
        // land in the future.
        return now - std::max<int64_t>(ageMs, 0);
    }
    return now;
}

} // namespace

// ---- Dimmer ----------------------------------------------------------------

Dimmer::Dimmer(uint8_t subnet, uint8_t device, int channels)
    : Device(subnet, device, 0x0258), levels(size_t(std::clamp(channels, 1, 64)), 0) {}

std::vector<Reply> Dimmer::Handle(const Received& f) {
    switch (f.op) {
    case 0x0031: {
        // Needs channel, level and two run-time bytes; the run time is never used.
        if (f.payload.size() < 4) return {};
        const uint8_t channel = f.payload[0];
        // Levels above 100 are capped. For example, [2, 150, 0, 0] on a 4-channel dimmer sets
        // levels[1] to 100 and replies [2, kOk, 100].
        const uint8_t level = std::min<uint8_t>(f.payload[1], 100);
        if (channel == 255) {  // every channel at once
            // A Fail device changes nothing but still answers, with kFailed.
            if (!Failing()) std::fill(levels.begin(), levels.end(), level);
            return {{0x0032, {channel, uint8_t(Failing() ? 0xF5 : 0xF8), level}}};
        }
        // Channels are 1-based; 0 and anything past the count are unknown.
        const bool known = channel >= 1 && channel <= levels.size();
        if (known && !Failing()) levels[channel - 1] = level;
        const uint8_t status = (known && !Failing()) ? 0xF8 : 0xF5;
        // An unknown channel replies with level 0. A failing known channel replies with its
        // unchanged level.
        return {{0x0032, {channel, status, known ? levels[channel - 1] : uint8_t(0)}}};
    }
    case 0x0033: {
        // Reply layout: [count, level 1 … level n].
        Reply r{0x0034, std::vector<uint8_t>(levels.size() + 1)};
        r.payload[0] = uint8_t(levels.size());
        std::copy(levels.begin(), levels.end(), r.payload.begin() + 1);
        return {r};
    }
    default:
        return {};
    }
}

// ---- Simulator --------------------------------------------------------------

Simulator::Simulator(const QString& ip, uint16_t port, QString broadcast) : port_(port) {
    // If the address does not parse, ip_ stays all zero.
    if (auto parsed = bus::ParseIpv4(ip)) ip_ = *parsed;
    auto b = broadcast.isEmpty() ? std::nullopt : bus::ParseIpv4(broadcast);
    // Without a given broadcast address, the address comes from bus::ClassBroadcast of ip_.
    broadcast_ = b ? *b : bus::ClassBroadcast(ip_);
}

Simulator::~Simulator() { Stop(); }

bool Simulator::Start() {
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // On failure, no thread is started and Stop has nothing to join.
    if (fd_ < 0) return false;
    const int on = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    ::setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    ::setsockopt(fd_, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
    // Asks for 4 MiB.
    const int receiveBuffer = 4 << 20;  // bursts from tests and benchmarks; the kernel caps it
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    // Binds every local address on port_; own-address selection is left to bus::AcceptDatagram and
    // the send helper.
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_port = htons(port_);
    // The wake pipe is made here so Stop can interrupt poll. If bind or pipe fails, the socket is
    // closed again.
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&any), sizeof any) != 0 || ::pipe(wakeFd_) != 0) {
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    // Its own broadcasts come back to it; drop them in the kernel (they would
    // be dropped by the receive filter anyway).
    const uint32_t own = uint32_t(ip_[0]) << 24 | uint32_t(ip_[1]) << 16 | uint32_t(ip_[2]) << 8 | ip_[3];
    // Loads the IPv4 source address (offset 12 in the IP header). If it equals own, the frame is
    // dropped (return 0); otherwise it is accepted whole.
    sock_filter code[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, uint32_t(SKF_NET_OFF + 12)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, own, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, 0),
        BPF_STMT(BPF_RET | BPF_K, 0xFFFFFFFF),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(code)), code};
    ::setsockopt(fd_, SOL_SOCKET, SO_ATTACH_FILTER, &program, sizeof program);
    // Reset so a Stop followed by another Start runs again.
    stop_ = false;
    thread_ = std::thread([this] { Run(); });
    return true;
}

// Safe to call repeatedly and before Start, because each descriptor is reset to -1 after closing.
void Simulator::Stop() {
    if (thread_.joinable()) {
        stop_ = true;
        const char c = 0;
        // The byte wakes poll at once, so the thread sees stop_ without waiting out its timeout.
        [[maybe_unused]] auto n = ::write(wakeFd_[1], &c, 1);
        thread_.join();
    }
    for (int* fd : {&fd_, &wakeFd_[0], &wakeFd_[1]}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

void Simulator::Run() {
    uint8_t buffer[bus::kReceiveBuffer + 1];
    while (!stop_) {
        // poll waits at most 100 ms, or less when a delayed reply is due sooner. Sending due
        // replies therefore never lags much.
        int timeout = 100;
        {
            std::lock_guard lock(mutex_);
            const int64_t now = MonotonicMs();
            // The queue is ordered by due time, so due replies go out earliest first.
            while (!delayed_.empty() && delayed_.top().due <= now) {
                Transmit(delayed_.top().datagram);
                delayed_.pop();
            }
            if (!delayed_.empty()) timeout = int(std::min<int64_t>(timeout, delayed_.top().due - now));
        }
        pollfd fds[2] = {{fd_, POLLIN, 0}, {wakeFd_[0], POLLIN, 0}};
        // A wake-pipe byte, a timeout or an error all go back to checking stop_ and the queue.
        // Only readable data on the socket is read.
        if (::poll(fds, 2, timeout) <= 0 || !(fds[0].revents & POLLIN)) continue;
        // The socket is non-blocking, so this drains every queued datagram until recvmsg returns
        // EAGAIN (≤ 0).
        for (;;) {
            sockaddr_in from{};
            iovec data{buffer, sizeof buffer};
            // Room for the one SCM_TIMESTAMPNS message that ArrivalMs reads.
            alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec))];
            msghdr message{};
            message.msg_name = &from;
            message.msg_namelen = sizeof from;
            message.msg_iov = &data;
            message.msg_iovlen = 1;
            message.msg_control = control;
            message.msg_controllen = sizeof control;
            const ssize_t got = ::recvmsg(fd_, &message, 0);
            if (got <= 0) break;
            bus::Ipv4 sender;
            std::memcpy(sender.data(), &from.sin_addr, 4);
            HandleDatagram(buffer, size_t(got), sender, ArrivalMs(message));
        }
    }
}

void Simulator::HandleDatagram(const uint8_t* data, size_t length, const bus::Ipv4& sender,
                               int64_t arrivedMs) {
    const auto view = bus::AcceptDatagram(data, length, sender, ip_);
    // Rejected datagrams, or ones shorter than the header up to the payload, are not journaled.
    if (!view || view->size() < bus::view::Payload) return;
    const auto& v = *view;
    Received r;
    r.ms = arrivedMs;
    r.sender = sender;
    r.senderSubnet = v[1];
    r.senderDevice = v[2];
    r.deviceType = uint16_t(v[3] << 8 | v[4]);
    r.op = uint16_t(v[5] << 8 | v[6]);
    r.targetSubnet = v[7];
    r.targetDevice = v[8];
    // Two bytes are dropped from the end. std::max keeps the range from reversing when fewer than
    // two bytes follow the payload start.
    const size_t payloadEnd = v.size() - 2;  // long frames declare their CRC bytes too
    r.payload.assign(v.begin() + bus::view::Payload, v.begin() + std::max(payloadEnd, bus::view::Payload));

    std::lock_guard lock(mutex_);
    // A long-running simulator (the demo) keeps only the newest frames.
    if (journal_.size() >= kJournalLimit) journal_.erase(journal_.begin(), journal_.begin() + kJournalLimit / 2);
    journal_.push_back(r);
    // Runs with mutex_ held, so the callback must not take Lock() or call Journal.
    if (onReceive) onReceive(r);
    journalChanged_.notify_all();
    for (auto& device : devices_) {
        // 255 as target subnet or device matches every device, so a frame to 255/255 reaches all
        // models.
        const bool mine = (r.targetSubnet == device->Subnet() || r.targetSubnet == 255) &&
                          (r.targetDevice == device->DeviceID() || r.targetDevice == 255);
        if (!mine || device->behaviour == Behaviour::Silent) continue;
        for (const Reply& reply : device->Handle(r)) {
            auto datagram = Datagram(device->Subnet(), device->DeviceID(), device->DeviceType(), reply.op,
                                     r.senderSubnet, r.senderDevice, reply.payload, reply.longFrame);
            // Delays add up. For example, a Slow device with slowMs 800 and a reply delayMs of 200
            // answers 1000 ms later, queued for Run to send.
            const int delay =
                reply.delayMs + (device->behaviour == Behaviour::Slow ? int(device->slowMs) : 0);
            if (delay > 0)
                delayed_.push({MonotonicMs() + delay, std::move(datagram)});
            else
                Transmit(datagram);
        }
    }
}

void Simulator::Transmit(const std::vector<uint8_t>& datagram) {
    // Each caller holds mutex_. Nothing is sent before Start or after Stop has closed the socket.
    if (fd_ < 0 || datagram.empty()) return;
    bus::SendDatagramFrom(fd_, ip_, broadcast_, port_, datagram.data(), datagram.size());
}

std::vector<Received> Simulator::Journal() const {
    std::lock_guard lock(mutex_);
    return journal_;
}

void Simulator::ClearJournal() {
    std::lock_guard lock(mutex_);
    journal_.clear();
}

bool Simulator::WaitForJournal(const std::function<bool(const std::vector<Received>&)>& pred,
                               int timeoutMs) const {
    std::unique_lock lock(mutex_);
    // Re-checks pred whenever HandleDatagram notifies and once at the start. It returns false if
    // pred is still false at the timeout.
    return journalChanged_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return pred(journal_); });
}

std::vector<uint8_t> Simulator::Datagram(uint8_t subnet, uint8_t device, uint16_t deviceType, uint16_t op,
                                         uint8_t targetSubnet, uint8_t targetDevice,
                                         const std::vector<uint8_t>& payload, bool longFrame) const {
    bus::FrameHeader h;
    h.senderIP = ip_;
    // The public generation field is copied into every header built here, including replies.
    h.generation = generation;
    h.senderSubnet = subnet;
    h.senderDevice = device;
    h.deviceType = deviceType;
    h.operation = op;
    h.targetSubnet = targetSubnet;
    h.targetDevice = targetDevice;
    return bus::BuildDatagram(h, payload, longFrame);
}

void Simulator::SendFrom(uint8_t subnet, uint8_t device, uint16_t deviceType, uint16_t op, uint8_t targetSubnet,
                         uint8_t targetDevice, const std::vector<uint8_t>& payload, bool longFrame) {
    // Built before locking; only the send runs under mutex_.
    const auto datagram = Datagram(subnet, device, deviceType, op, targetSubnet, targetDevice, payload, longFrame);
    std::lock_guard lock(mutex_);
    Transmit(datagram);
}

void Simulator::SendRaw(const std::vector<uint8_t>& datagram) {
    std::lock_guard lock(mutex_);
    Transmit(datagram);
}

// ---- Factory ------------------------------------------------------------------

namespace {
struct Kind {
    Factory make;
    QString form, what;
};
// A function-local static, so RegisterKind can add kinds at any point of static start-up without
// depending on initialisation order.
std::map<QString, Kind>& KindTable() {
    static std::map<QString, Kind> kinds{
        {QStringLiteral("dimmer"),
         {[](const QStringList& s) -> std::unique_ptr<Device> {
              // The factory gets every part, with the kind at index 0. Without a channel argument
              // the dimmer gets 4 channels, and Dimmer itself clamps the count to 1–64.
              return std::make_unique<Dimmer>(uint8_t(s.value(1).toInt()), uint8_t(s.value(2).toInt()),
                                              s.size() > 3 ? s[3].toInt() : 4);
          },
          QStringLiteral("dimmer:SUBNET:DEVICE[:CHANNELS]"),
          QStringLiteral("dimmer or relay module, 1-64 channels (default 4)")}},
    };
    return kinds;
}

// The table with the kinds of models.h registered.
std::map<QString, Kind>& Kinds() {
    // RegisterModelKinds runs once, on the first lookup, even when several threads race to it.
    static const bool modelsRegistered = (RegisterModelKinds(), true);
    (void)modelsRegistered;
    return KindTable();
}

// A whole number within [low, high]; the arguments of a model are numbers.
bool InRange(const QString& text, int low, int high) {
    // A value that fails toInt counts as out of range.
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value >= low && value <= high;
}
}  // namespace

void RegisterKind(const QString& kind, Factory factory, const QString& form, const QString& what) {
    // Kind names are stored lower-case, so lookups ignore case. A later registration of the same
    // name replaces the earlier one.
    KindTable()[kind.toLower()] = {std::move(factory),
                                   form.isEmpty() ? kind.toLower() + ":SUBNET:DEVICE" : form, what};
}

std::unique_ptr<Device> MakeDevice(const QString& model) {
    const QStringList parts = model.split(':');
    // For example, "Dimmer:1:20:8" passes: subnet and device are within 0–255 and the extra
    // argument within 0–65535. It gives an 8-channel dimmer at 1/20. "dimmer:1:300" returns
    // nullptr.
    if (parts.size() < 3 || !InRange(parts[1], 0, 255) || !InRange(parts[2], 0, 255)) return nullptr;
    for (qsizetype i = 3; i < parts.size(); ++i)
        if (!InRange(parts[i], 0, 65535)) return nullptr;
    auto it = Kinds().find(parts[0].toLower());
    return it == Kinds().end() ? nullptr : it->second.make(parts);
}

QStringList ModelUsages() {
    // All forms are padded to the longest form plus two spaces, so the descriptions line up.
    qsizetype width = 0;
    for (const auto& [kind, entry] : Kinds())
        width = std::max(width, entry.form.size());
    QStringList lines;
    for (const auto& [kind, entry] : Kinds())
        lines << (entry.form.leftJustified(width + 2) + entry.what).trimmed();
    return lines;
}

uint16_t FreeUdpPort() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    socklen_t len = sizeof a;
    uint16_t port = 0;
    // Binding to port 0 lets the kernel pick a free port, which getsockname reads back. The result
    // is 0 if any step fails.
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    // The port is released before returning, so it is only free at the moment of the call.
    if (fd >= 0) ::close(fd);
    return port;
}

}  // namespace busdev
