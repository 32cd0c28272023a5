// The channel between a running Vidalko and a copy started later for the same
// data root: the later copy's request brings the window to the front and is
// answered; a second listener for the root is refused; anything other than
// the one request line is dropped without an answer, whatever the client
// sends or however it splits it.
#include "videoclient/ui/instance_channel.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <future>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

using videoclient::AskRunningCopyToShow;
using videoclient::InstanceListener;
using videoclient::InstanceSocketName;

namespace {

constexpr int kWaitMs = 30000;

// A client of the channel that sends the parts given, one write each (they
// may arrive together or apart), then reads what comes back until the
// listener closes the connection. Runs on a thread of its own while the
// test's thread serves the listener.
std::string Converse(const QString& root, const std::vector<std::string>& parts) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = InstanceSocketName(root);
    std::memcpy(address.sun_path + 1, name.constData(), size_t(name.size()));
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(name.size()));
    std::string answer;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
        for (const std::string& part : parts)
            ::send(fd, part.data(), part.size(), MSG_NOSIGNAL);
        ::shutdown(fd, SHUT_WR);
        char buffer[64];
        for (;;) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, kWaitMs) <= 0) break;
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            answer.append(buffer, size_t(got));
        }
    }
    ::close(fd);
    return answer;
}

template <class T> bool Serve(std::future<T>& result) {
    return QTest::qWaitFor(
        [&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, kWaitMs);
}

TEST(InstanceChannel, ALaterCopyIsAnsweredOnceTheWindowIsAskedFor) {
    QTemporaryDir root;
    InstanceListener listener;
    ASSERT_TRUE(listener.Listen(root.path()));
    QSignalSpy show(&listener, &InstanceListener::ShowRequested);
    auto asked = std::async(std::launch::async, [&] { return AskRunningCopyToShow(root.path(), kWaitMs); });
    ASSERT_TRUE(Serve(asked));
    EXPECT_TRUE(asked.get());
    EXPECT_EQ(show.count(), 1);

    // One copy listens per data root; another root has a name of its own.
    InstanceListener second;
    EXPECT_FALSE(second.Listen(root.path()));
    QTemporaryDir other;
    EXPECT_NE(InstanceSocketName(root.path()), InstanceSocketName(other.path()));
    EXPECT_EQ(InstanceSocketName(root.path()), InstanceSocketName(root.path() + "/"));
    // Nobody listens for the other root: the later copy does not wait.
    EXPECT_FALSE(AskRunningCopyToShow(other.path(), kWaitMs));
}

TEST(InstanceChannel, AnythingButTheRequestLineIsDroppedUnanswered) {
    struct Case {
        const char* name;
        std::vector<std::string> parts;
        bool shows;
    };
    const std::vector<Case> cases{
        {"the request", {"show\n"}, true},
        {"the request in pieces", {"sh", "o", "w\n"}, true},
        {"other letter case", {"Show\n"}, false},
        {"no line end", {"show"}, false},
        {"nothing", {}, false},
        {"two requests in one", {"show\nshow\n"}, false},
        {"a long line", {std::string(4096, 'x') + "\n"}, false},
        {"a long line that ends in the request", {std::string(40, 'x'), "show\n"}, false},
        {"a NUL inside", {std::string("sh\0w\n", 5)}, false},
    };
    QTemporaryDir root;
    InstanceListener listener;
    ASSERT_TRUE(listener.Listen(root.path()));
    QSignalSpy show(&listener, &InstanceListener::ShowRequested);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show.clear();
        auto answer = std::async(std::launch::async, [&] { return Converse(root.path(), c.parts); });
        ASSERT_TRUE(Serve(answer));
        EXPECT_EQ(answer.get(), c.shows ? "shown\n" : "");
        EXPECT_EQ(show.count(), c.shows ? 1 : 0);
    }
}

} // namespace
