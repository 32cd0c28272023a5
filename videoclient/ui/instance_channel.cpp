/*
 * Gives each data root one abstract Unix socket, named from a hash of the root's path. The
 * listening copy accepts up to four same-user connections at a time. Each connection gets its own
 * read notifier and a 5-second single-shot timer. It reads one line of under 16 bytes; "show"
 * emits ShowRequested and is answered "shown". Every connection is then dropped, with the notifier
 * and timer deleted later. A later copy connects, sends "show" and polls until the answer or the
 * deadline.
 */
#include "instance_channel.h"

#include "videoclient/client_log.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace videoclient {

namespace {

constexpr char kShow[] = "show\n";
constexpr char kShown[] = "shown\n";
// This bounds both the bytes held per connection and each recv, so a line reaching 16 bytes
// without a newline ends its connection.
constexpr size_t kLineMax = 16;   // longer than any line of the channel
constexpr size_t kClientsMax = 4; // later copies talking at once
constexpr int kClientTimeoutMs = 5000;

// The abstract address of a name: a NUL, then the name (no terminator).
socklen_t AbstractAddress(const QByteArray& name, sockaddr_un& address) {
    // The zeroing leaves sun_path[0] as NUL, which puts the name in the abstract namespace.
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const size_t length = std::min<size_t>(size_t(name.size()), sizeof address.sun_path - 1);
    std::memcpy(address.sun_path + 1, name.constData(), length);
    // Only the bytes used are counted, since trailing zeros would become part of an abstract name.
    // The 48-byte name gives offsetof + 1 + 48.
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + length);
}

bool SameUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

} // namespace

QByteArray InstanceSocketName(const QString& dataRoot) {
    const QFileInfo info(dataRoot);
    // The canonical path makes different spellings of an existing directory map to one name.
    const QString path = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex();
    // Only 32 of the 40 hex digits are kept.
    return QByteArrayLiteral("tessaro-vidalko-") + hash.left(32);
}

// ---- The running copy ----------------------------------------------------------------

struct InstanceListener::Client {
    std::unique_ptr<QSocketNotifier> notifier;
    std::unique_ptr<QTimer> timeout;
    QByteArray line;
};

InstanceListener::InstanceListener(QObject* parent) : QObject(parent) {}

InstanceListener::~InstanceListener() {
    // Drop erases the entry, so begin() moves on each pass.
    while (!clients_.empty())
        Drop(clients_.begin()->first);
    notifier_.reset();
    if (fd_ >= 0) ::close(fd_);
}

bool InstanceListener::Listen(const QString& dataRoot) {
    if (fd_ >= 0) return true;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    sockaddr_un address;
    const socklen_t length = AbstractAddress(InstanceSocketName(dataRoot), address);
    // bind fails while another process holds the name, which makes Listen return false.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 || ::listen(fd, 4) != 0) {
        qCWarning(lcClient) << "a later copy cannot reach this one:" << std::strerror(errno);
        ::close(fd);
        return false;
    }
    fd_ = fd;
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &InstanceListener::Accept);
    return true;
}

void InstanceListener::Accept() {
    for (;;) {
        // The non-blocking accept4 drains every waiting connection and returns -1 once none is
        // left.
        const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) return; // nothing more waiting
        if (clients_.size() >= kClientsMax || !SameUser(fd)) {
            ::close(fd);
            continue;
        }
        auto client = std::make_unique<Client>();
        client->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        // The fd is captured by value; after Drop, Read finds no entry and returns.
        connect(client->notifier.get(), &QSocketNotifier::activated, this, [this, fd] { Read(fd); });
        client->timeout = std::make_unique<QTimer>();
        client->timeout->setSingleShot(true);
        connect(client->timeout.get(), &QTimer::timeout, this, [this, fd] { Drop(fd); });
        client->timeout->start(kClientTimeoutMs);
        clients_.emplace(fd, std::move(client));
    }
}

void InstanceListener::Read(int fd) {
    const auto it = clients_.find(fd);
    if (it == clients_.end()) return;
    QByteArray& line = it->second->line;
    char buffer[kLineMax];
    // Only the room left is read, e.g. 6 bytes when 10 are held, so the line never passes
    // kLineMax.
    const ssize_t got = ::recv(fd, buffer, kLineMax - size_t(line.size()), 0);
    // A wake-up with no data waits for the next one; the timer still runs.
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (got <= 0) { // closed before a whole line
        Drop(fd);
        return;
    }
    line.append(buffer, got);
    if (!line.endsWith('\n')) {
        if (size_t(line.size()) >= kLineMax) Drop(fd);
        return;
    }
    // Any other complete line is dropped without an answer.
    if (line == kShow) {
        emit ShowRequested();
        // MSG_NOSIGNAL keeps a peer that has already gone from raising SIGPIPE.
        [[maybe_unused]] const ssize_t sent = ::send(fd, kShown, sizeof kShown - 1, MSG_NOSIGNAL);
    }
    Drop(fd);
}

void InstanceListener::Drop(int fd) {
    const auto it = clients_.find(fd);
    if (it == clients_.end()) return;
    it->second->notifier->setEnabled(false);
    it->second->timeout->stop();
    // The notifier or the timer may be the sender of the signal being handled.
    Client* client = it->second.release();
    // The objects were released before the erase, so erasing cannot destroy them synchronously;
    // deleteLater defers that to the event loop.
    clients_.erase(it);
    client->notifier.release()->deleteLater();
    client->timeout.release()->deleteLater();
    delete client;
    ::close(fd);
}

// ---- A later copy ----------------------------------------------------------------------

bool AskRunningCopyToShow(const QString& dataRoot, int timeoutMs) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un address;
    const socklen_t length = AbstractAddress(InstanceSocketName(dataRoot), address);
    bool shown = false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
        ::send(fd, kShow, sizeof kShow - 1, MSG_NOSIGNAL) == ssize_t(sizeof kShow - 1)) {
        const QDeadlineTimer deadline(timeoutMs);
        QByteArray answer;
        // Reading stops at the deadline, at a newline, or once 16 bytes are held.
        while (!deadline.hasExpired() && size_t(answer.size()) < kLineMax && !answer.endsWith('\n')) {
            pollfd p{fd, POLLIN, 0};
            // The clamp keeps a negative remaining time from reaching poll, where it would wait
            // forever.
            const int ready = ::poll(&p, 1, int(std::max<qint64>(deadline.remainingTime(), 0)));
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) break;
            char buffer[kLineMax];
            const ssize_t got = ::recv(fd, buffer, kLineMax - size_t(answer.size()), 0);
            if (got <= 0) break;
            answer.append(buffer, got);
        }
        // Only the exact answer counts; a partial or different reply gives false.
        shown = answer == kShown;
    }
    ::close(fd);
    return shown;
}

} // namespace videoclient
