// A client list of 1000 filed videos read page by page by the panel
// (ReadClientList: the page count, then every page) from a video client on
// loopback, beside as many raw UDP round trips of the same sizes between the
// same two addresses, alternated run by run: medians, spreads, and the goal
// (at most twice the floor) met or missed. Two more runs per round, the same
// round trips through the event loop and the program's wait without frames
// (the reply read on a pass of its own, and read straight from the socket
// after the pass that answered it, as the wait does), show how much of the
// figure the waiting itself takes.
#include "bench_support.h"

#include "core/bus/bus_state.h"
#include "core/bus/handoffs.h"
#include "core/bus/receive.h"
#include "core/bus/socket.h"
#include "core/bus/wait.h"
#include "core/data/data_root.h"
#include "media/video/sendout_requests.h"
#include "tools/busdev/busdev.h"
#include "videoclient/mpv/mpv_player.h"
#include "videoclient/video_client.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// The list page's reply is shown on no page here.
class NoPage : public bus::VideoPageView {
    void ShowRemoteStatus(int, int, const QString&, int, int, int, int) override {}
};

int Bound(const char* ip, uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    ::inet_pton(AF_INET, ip, &a.sin_addr);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return -1;
    timeval tv{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    return fd;
}

// Round trips of a 38-byte request answered by a 1150-byte reply, from
// 127.0.0.1 to 127.0.0.20 and back, both ends in this thread (as the panel
// and the client are here), blocking calls, no event loop: the kernel's part
// of the same exchange.
class RawRoundTrips {
  public:
    RawRoundTrips() {
        const uint16_t port = busdev::FreeUdpPort();
        client_ = Bound("127.0.0.20", port);
        panel_ = Bound("127.0.0.1", 0);
        to_.sin_family = AF_INET;
        to_.sin_port = htons(port);
        ::inet_pton(AF_INET, "127.0.0.20", &to_.sin_addr);
    }
    ~RawRoundTrips() {
        if (client_ >= 0) ::close(client_);
        if (panel_ >= 0) ::close(panel_);
    }
    bool Ok() const { return client_ >= 0 && panel_ >= 0; }
    bool Run(int count) {
        uint8_t in[1400];
        for (int i = 0; i < count; ++i) {
            ::sendto(panel_, request_, sizeof request_, 0, reinterpret_cast<const sockaddr*>(&to_),
                     sizeof to_);
            sockaddr_in from{};
            socklen_t len = sizeof from;
            if (::recvfrom(client_, in, sizeof in, 0, reinterpret_cast<sockaddr*>(&from), &len) <= 0)
                return false;
            ::sendto(client_, reply_, sizeof reply_, 0, reinterpret_cast<sockaddr*>(&from), len);
            if (::recv(panel_, in, sizeof in, 0) <= 0) return false;
        }
        return true;
    }

  private:
    int client_ = -1, panel_ = -1;
    sockaddr_in to_{};
    uint8_t request_[38] = {};
    uint8_t reply_[1150] = {};
};

// The same round trips through the program's wait instead of blocking calls:
// each end's socket watched by a socket notifier, the client answering from
// its notifier, the panel waiting with bus::WaitUntil (a timer for the
// deadline, one pass of the event loop per datagram). What the event loop
// alone adds to the kernel's part, with no frame built or read: the part of
// the figure that no protocol work can remove.
class EventLoopRoundTrips {
  public:
    EventLoopRoundTrips() {
        client_ = Bound("127.0.0.20", 0);
        panel_ = Bound("127.0.0.1", 0);
        sockaddr_in a{};
        socklen_t length = sizeof a;
        if (client_ < 0 || panel_ < 0 ||
            ::getsockname(client_, reinterpret_cast<sockaddr*>(&a), &length) != 0)
            return;
        to_ = a;
        clientNotifier_ = std::make_unique<QSocketNotifier>(client_, QSocketNotifier::Read);
        QObject::connect(clientNotifier_.get(), &QSocketNotifier::activated, [this] {
            for (;;) {
                sockaddr_in from{};
                socklen_t len = sizeof from;
                if (::recvfrom(client_, in_, sizeof in_, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from),
                               &len) <= 0)
                    break;
                ::sendto(client_, reply_, sizeof reply_, 0, reinterpret_cast<sockaddr*>(&from), len);
            }
        });
        panelNotifier_ = std::make_unique<QSocketNotifier>(panel_, QSocketNotifier::Read);
        QObject::connect(panelNotifier_.get(), &QSocketNotifier::activated, [this] {
            while (::recv(panel_, in_, sizeof in_, MSG_DONTWAIT) > 0)
                answered_ = true;
        });
    }
    ~EventLoopRoundTrips() {
        clientNotifier_.reset();
        panelNotifier_.reset();
        if (client_ >= 0) ::close(client_);
        if (panel_ >= 0) ::close(panel_);
    }
    bool Ok() const { return clientNotifier_ && panelNotifier_; }
    // direct: the panel takes its reply straight from its socket when the
    // pass that ran the client's answer ends, as the program's wait does with
    // the bus socket (one pass per round trip); else its notifier reads it on
    // a pass of its own.
    bool Run(int count, bool direct) {
        for (int i = 0; i < count; ++i) {
            answered_ = false;
            ::sendto(panel_, request_, sizeof request_, 0, reinterpret_cast<const sockaddr*>(&to_),
                     sizeof to_);
            const bool answered = bus::WaitUntil(
                [this, direct] {
                    if (!answered_ && direct && ::recv(panel_, in_, sizeof in_, MSG_DONTWAIT) > 0)
                        answered_ = true;
                    return answered_;
                },
                1000);
            if (!answered) return false;
        }
        return true;
    }

  private:
    int client_ = -1, panel_ = -1;
    sockaddr_in to_{};
    std::unique_ptr<QSocketNotifier> clientNotifier_, panelNotifier_;
    bool answered_ = false;
    uint8_t in_[1400] = {};
    uint8_t request_[38] = {};
    uint8_t reply_[1150] = {};
};

// Files 1000 videos straight into the client's table and list file.
bool FileVideos(const QString& root, int count) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench-list");
        db.setDatabaseName(root + "/config/DB.db");
        if (!db.open()) return false;
        db.transaction();
        QSqlQuery q(db);
        q.prepare("insert into VideoListNeeded(VideoID,Status) values(?,1)");
        for (int id = 1; id <= count; ++id) {
            q.addBindValue(id);
            if (!q.exec()) return false;
        }
        db.commit();
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase("bench-list");
    QFile ini(root + "/config/Videolist.ini");
    if (!ini.open(QIODevice::WriteOnly)) return false;
    for (int id = 1; id <= count; ++id)
        ini.write(QStringLiteral(
                      "[%1]\nVideoName=Holiday video %1 from the summer\nVideoPath=\\\\nas\\videos\\%1.mp4\n")
                      .arg(id)
                      .toUtf8());
    return true;
}

// The page-by-page read may take at most twice the raw round trips.
constexpr double kGoalRatio = 2.0;

void BM_ListOf1000ReadPageByPage(benchmark::State& state) {
    QTemporaryDir dir;
    const QString root = dir.path();
    const QString error = clientbench::MakeClientRoot(root);
    if (!error.isEmpty()) return state.SkipWithError(error.toStdString().c_str());
    if (!FileVideos(root, 1000)) return state.SkipWithError("cannot file the videos");
    data::SetDataRoot(root);
    bus::SetLocalAddressOverride({QStringLiteral("127.0.0.20")});
    bus::Settings().Port = busdev::FreeUdpPort();
    PanelNetwork.PanelSubnet = 1;
    if (!OpenBusSocket(QStringLiteral("127.0.0.1")))
        return state.SkipWithError("cannot open the panel's socket");
    StartReceiver();
    NoPage page;
    bus::Hooks().VideoPage = &page;

    videoclient::MpvPlayer player(videoclient::MpvOptions{true, 1.0}); // not started: nothing plays here
    auto client = std::make_unique<videoclient::VideoClient>(&player);
    if (!client->OpenDatabase()) return state.SkipWithError("no client database");
    client->OpenIniFiles();
    client->CreateOnlineTVTable();
    client->LoadLists();
    if (client->List(videoclient::ListKind::Video).Count() != 1000)
        return state.SkipWithError("not 1000 videos");
    if (!client->LoadAddressSettings() || !client->OpenBus())
        return state.SkipWithError("cannot open the client");

    RawRoundTrips raw;
    EventLoopRoundTrips looped;
    if (!raw.Ok() || !looped.Ok()) return state.SkipWithError("cannot bind the raw sockets");
    std::vector<double> figure, floor, loop, onePass;
    int requests = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        const video::RemoteList list = video::ReadClientList(1, 60, 0);
        const double ms = Ms(t0);
        if (!list.complete || list.names.size() != 1000)
            return state.SkipWithError("the list was not read whole");
        requests = list.requests;
        figure.push_back(ms);
        state.SetIterationTime(ms / 1000.0);

        t0 = Clock::now();
        if (!raw.Run(requests)) return state.SkipWithError("no echo");
        floor.push_back(Ms(t0));

        t0 = Clock::now();
        if (!looped.Run(requests, false)) return state.SkipWithError("no echo through the event loop");
        loop.push_back(Ms(t0));

        t0 = Clock::now();
        if (!looped.Run(requests, true)) return state.SkipWithError("no echo through the event loop");
        onePass.push_back(Ms(t0));
    }
    state.counters["requests"] = requests;
    clientbench::ReportRatioGoal(state,
                                 "1000 videos read page by page (" + std::to_string(requests) + " requests)",
                                 figure, "as many raw UDP round trips (floor)", floor, kGoalRatio);
    const clientbench::Spread f = clientbench::Stats(figure), b = clientbench::Stats(floor),
                              l = clientbench::Stats(loop);
    const clientbench::Spread o = clientbench::Stats(onePass);
    state.counters["loop_median_ms"] = l.median;
    state.counters["one_pass_median_ms"] = o.median;
    std::printf(
        "for reference, as many round trips through the event loop and the program's wait, no frames: "
        "median %.2f ms (IQR %.2f-%.2f), x%.2f of the floor; the figure is x%.2f of it\n",
        l.median, l.p25, l.p75, b.median > 0 ? l.median / b.median : 0.0,
        l.median > 0 ? f.median / l.median : 0.0);
    std::printf("for reference, the same with the reply taken from the socket after the pass that answered "
                "it (one pass of the event loop per round trip, as the program's wait does): median %.3f ms "
                "(IQR %.3f-%.3f), x%.2f of the floor; the figure is x%.2f of it\n",
                o.median, o.p25, o.p75, b.median > 0 ? o.median / b.median : 0.0,
                o.median > 0 ? f.median / o.median : 0.0);
    std::fflush(stdout);
    bus::Hooks() = {};
    client.reset();
    StopReceiver();
    bus::CloseBusSocket();
}

} // namespace

BENCHMARK(BM_ListOf1000ReadPageByPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
