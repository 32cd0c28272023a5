/*
 * Opens and keeps the panel's one UDP bus socket in the global PanelNetwork, sends frames as
 * broadcasts that carry the panel's address as their source, and lists the machine's IPv4
 * addresses. OpenBusSocket must run before pblSendBUF can reach the bus: it closes any earlier
 * socket, binds a new one through OpenUdpSocket and records the descriptor and addresses that
 * pblSendBUF reads. pblSendBUF builds each datagram in its own stack buffer and copies it into the
 * shared SendBuffer and CRC fields only on the main thread. Settings and Messages are
 * function-local statics that callers may change through the returned references, and error
 * reports from worker threads reach ShowError through the GUI thread's event queue.
 */
#include "socket.h"
#include "bus_log.h"

#include "bus_state.h"
#include "crc.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QThread>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <ifaddrs.h>
#include <linux/filter.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

// Shared by every function here; BusSocket stays -1 while no socket is open, and pblSendBUF then
// sends nothing.
TPanelNetwork PanelNetwork;

namespace bus {

namespace {
// Filled by SetLocalAddressOverride; when it is not empty, LocalAddressList returns it as it
// stands, ahead of the environment variable and the interfaces.
QStringList g_addressOverride;
}

BusSettings& Settings() {
    static BusSettings settings;
    return settings;
}

BusMessages DefaultMessages() {
    return {
        [](const QString& section, const QString& key) { qCWarning(lcBus) << "message" << section << key; },
        [](const QString& text) { qCWarning(lcBus).noquote() << text; },
    };
}

BusMessages& Messages() {
    // Built once, on the first call, with the log-only defaults; later changes go through the
    // returned reference.
    static BusMessages messages = DefaultMessages();
    return messages;
}

bool OnMainThread() {
    const auto* app = QCoreApplication::instance();
    // Without a QCoreApplication there is no thread to compare against, so every thread counts as
    // the main one.
    return !app || QThread::currentThread() == app->thread();
}

Ipv4 DestinationFor(const Ipv4& panelIP) {
    // A BroadcastOverride that does not parse as IPv4 is ignored, and the class broadcast of the
    // panel's address is used instead.
    if (!Settings().BroadcastOverride.isEmpty())
        if (auto ip = ParseIpv4(Settings().BroadcastOverride)) return *ip;
    return ClassBroadcast(panelIP);
}

void SetLocalAddressOverride(const QStringList& addresses) {
    g_addressOverride = addresses;
}

void CloseBusSocket() {
    if (PanelNetwork.BusSocket >= 0) ::close(PanelNetwork.BusSocket);
    // Setting -1 makes a second call do nothing and stops pblSendBUF from sending.
    PanelNetwork.BusSocket = -1;
    PanelNetwork.SocketOpen = false;
}

bool AcquireInstanceLock(const QString& lockFilePath) {
    // O_CLOEXEC keeps the descriptor, and with it the lock, out of any program this process
    // starts.
    const int fd = ::open(lockFilePath.toLocal8Bit().constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // With LOCK_NB a lock held elsewhere fails at once instead of waiting; the descriptor is
    // closed because it holds nothing.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    return true; // fd stays open: the lock ends with the process
}

void SendDatagramFrom(int fd, const Ipv4& source, const Ipv4& destination, uint16_t port, const uint8_t* data,
                      size_t size) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    std::memcpy(&to.sin_addr, destination.data(), 4);
    // Room for exactly one control message carrying in_pktinfo; alignas keeps the header that
    // CMSG_FIRSTHDR returns aligned inside the char array.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
    iovec iov{const_cast<uint8_t*>(data), size};
    msghdr msg{};
    msg.msg_name = &to;
    msg.msg_namelen = sizeof to;
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    cmsghdr* cm = CMSG_FIRSTHDR(&msg);
    cm->cmsg_level = IPPROTO_IP;
    cm->cmsg_type = IP_PKTINFO;
    cm->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
    in_pktinfo info{};
    // ipi_spec_dst gives the source address the kernel writes into the IP header; ipi_ifindex
    // stays 0, so routing picks the interface.
    std::memcpy(&info.ipi_spec_dst, source.data(), 4);
    std::memcpy(CMSG_DATA(cm), &info, sizeof info);
    ::sendmsg(fd, &msg, MSG_NOSIGNAL);
}

} // namespace bus

namespace {
// The panel's own broadcasts come back to its socket; the receive step drops
// them. Dropping them in the kernel as well spares a wake-up per request.
void DropOwnDatagramsInKernel(int fd, const bus::Ipv4& own) {
    const uint32_t address = uint32_t(own[0]) << 24 | uint32_t(own[1]) << 16 | uint32_t(own[2]) << 8 | own[3];
    // SKF_NET_OFF + 12 addresses byte 12 of the IP header; a match falls through to return 0, any
    // other source jumps one ahead to keep the whole packet.
    sock_filter code[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, uint32_t(SKF_NET_OFF + 12)), // IPv4 source address
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, address, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, 0),          // own datagram: drop
        BPF_STMT(BPF_RET | BPF_K, 0xFFFFFFFF), // anything else: keep whole
    };
    sock_fprog program{static_cast<unsigned short>(std::size(code)), code};
    if (::setsockopt(fd, SOL_SOCKET, SO_ATTACH_FILTER, &program, sizeof program) != 0)
        qCDebug(lcBus) << "bus socket: no kernel filter for own datagrams:" << std::strerror(errno);
}
} // namespace

namespace {
// The frame sender runs on worker threads too; its error box opens on the GUI
// thread, queued behind what that thread is doing (without an application
// there is no GUI thread and no box: the report goes straight through).
void ReportFromGuiThread(const QString& text) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return bus::Messages().ShowError(text);
    // The lambda captures the text by value because it runs after this function has returned.
    QMetaObject::invokeMethod(
        app, [text] { bus::Messages().ShowError(text); }, Qt::QueuedConnection);
}
} // namespace

namespace bus {

int OpenUdpSocket(const Ipv4& own, uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    bool ok = fd >= 0;
    if (ok) {
        const int on = 1;
        // SO_REUSEADDR lets other sockets bind the same port, and SO_BROADCAST is what allows
        // sends to a broadcast address.
        ok = ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0 &&
             ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) == 0;
        // Room for a burst of replies (a confirmed batch); the kernel caps it.
        const int receiveBuffer = 1 << 20;
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in any{};
        any.sin_family = AF_INET;
        any.sin_port = htons(port);
        any.sin_addr.s_addr = htonl(INADDR_ANY);
        // After a failed option ok stays false, so bind is skipped and the descriptor is closed
        // below.
        ok = ok && ::bind(fd, reinterpret_cast<sockaddr*>(&any), sizeof any) == 0;
        // The own address must belong to this machine, as a bind to it would require.
        if (ok) {
            // A throwaway socket bound to own with port 0: the bind fails when no interface has
            // that address, and the probe is closed either way.
            const int probe = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            std::memcpy(&address.sin_addr, own.data(), 4);
            ok = probe >= 0 && ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            if (probe >= 0) ::close(probe);
        }
    }
    if (!ok) {
        // errno is saved around close so that OpenBusSocket logs the error that made the open
        // fail.
        const int error = errno;
        if (fd >= 0) ::close(fd);
        errno = error;
        return -1;
    }
    DropOwnDatagramsInKernel(fd, own);
    return fd;
}

} // namespace bus

bool OpenBusSocket(const QString& panelIPText) {
    PanelNetwork.PanelIPText = panelIPText;
    // The old socket is closed first, so a failed reopen leaves no socket open rather than the
    // previous one.
    bus::CloseBusSocket();
    const auto ip = bus::ParseIpv4(panelIPText);
    const int fd = ip ? bus::OpenUdpSocket(*ip, bus::Settings().Port) : -1;
    if (fd < 0) {
        qCWarning(lcBus) << "bus socket: cannot bind" << panelIPText << "port" << bus::Settings().Port
                         << std::strerror(errno);
        bus::Messages().ShowLanguageText(QStringLiteral("MSG_New"), QStringLiteral("00003"));
        return false;
    }
    PanelNetwork.BusSocket = fd;
    PanelNetwork.BusAddress = *ip;
    PanelNetwork.PanelIP = *ip;
    PanelNetwork.SocketOpen = true;
    return true;
}

void pblSendBUF(const uint8_t* payload, size_t n, uint16_t operation, uint8_t targetSubnet,
                uint8_t targetDevice, bool longFrame) {
    // The length is checked before BuildDatagram writes into the fixed kMaxDatagram buffer.
    if (n > bus::kMaxPayload) {
        ReportFromGuiThread(QStringLiteral("Payload of %1 bytes is too long (pblSendBUF)").arg(n));
        return;
    }
    bus::FrameHeader header;
    header.senderIP = PanelNetwork.PanelIP;
    header.generation = MusicState.Generation;
    header.senderSubnet = PanelNetwork.PanelSubnet;
    header.operation = operation;
    header.targetSubnet = targetSubnet;
    header.targetDevice = targetDevice;

    // A buffer per call lets worker threads build frames at the same time without touching the
    // shared SendBuffer.
    std::array<uint8_t, bus::kMaxDatagram> datagram; // this call's own storage
    const size_t size = bus::BuildDatagram(datagram.data(), header, payload, n, longFrame);

    // Only main-thread sends update SendBuffer and the CRC fields; the last two datagram bytes are
    // taken as the CRC, high byte first.
    if (bus::OnMainThread()) {
        std::memcpy(PanelNetwork.SendBuffer.data(), datagram.data(), size);
        PanelNetwork.CrcHigh = datagram[size - 2];
        PanelNetwork.CrcLow = datagram[size - 1];
    }
    const int fd = PanelNetwork.BusSocket;
    if (fd < 0) return; // not open: like a failed send, only the missing reply tells

    // The result is ignored, as on the real bus: only the missing reply tells.
    bus::SendDatagramFrom(fd, PanelNetwork.BusAddress, bus::DestinationFor(PanelNetwork.PanelIP),
                          bus::Settings().Port, datagram.data(), size);
}

QString GetComputerNameText() {
    char name[256] = {};
    // Passing one byte less than the buffer keeps the last byte zero, so the text is terminated
    // even when gethostname truncates.
    if (::gethostname(name, sizeof name - 1) != 0) return {};
    return QString::fromLocal8Bit(name).left(15);
}

QStringList bus::LocalAddressList() {
    // The order of sources is the override list, then TESSARO_LOCAL_IPS, then the interfaces.
    QStringList addresses = g_addressOverride;
    if (addresses.isEmpty() && qEnvironmentVariableIsSet("TESSARO_LOCAL_IPS"))
        addresses = qEnvironmentVariable("TESSARO_LOCAL_IPS").split(',', Qt::SkipEmptyParts);
    if (addresses.isEmpty()) {
        QStringList loopback;
        ifaddrs* list = nullptr;
        if (::getifaddrs(&list) == 0) {
            for (ifaddrs* a = list; a; a = a->ifa_next) {
                // Interfaces without an address, or with a non-IPv4 one, are skipped.
                if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
                char text[INET_ADDRSTRLEN] = {};
                ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr, text,
                            sizeof text);
                ((a->ifa_flags & IFF_LOOPBACK) ? loopback : addresses).append(QString::fromLatin1(text));
            }
            ::freeifaddrs(list);
        }
        addresses += loopback;
    }
    return addresses;
}

QString GetLocalIP(const QString& /*hostName*/) {
    const QStringList addresses = bus::LocalAddressList();
    if (addresses.isEmpty()) return {};
    // Only the first five entries are stored; slots past the end of a shorter list keep their
    // earlier values.
    for (int i = 0; i < addresses.size() && i < 5; ++i)
        PanelNetwork.LocalAddresses[i] = addresses[i].trimmed();
    // The first entry is parsed and formatted again, so an override entry that is not an IPv4
    // address gives an empty text.
    const auto first = bus::ParseIpv4(addresses.first());
    return first ? bus::FormatIpv4(*first) : QString();
}
