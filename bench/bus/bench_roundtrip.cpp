// Request round trip: SendWaitOp0031 against the simulated dimmer on
// loopback, beside a raw UDP ping-pong between the same two addresses
// (127.0.0.2 and 127.0.0.11) measured in the same run. Prints the median of
// each and their ratio.
#include "core/bus/receive.h"
#include "core/bus/requests.h"
#include "core/bus/socket.h"
#include "tools/busdev/busdev.h"

#include <QCoreApplication>
#include <algorithm>
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::vector<double> g_rawUs, g_busUs;

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int BoundSocket(const char* ip, uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    ::inet_pton(AF_INET, ip, &a.sin_addr);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return -1;
    return fd;
}

double Elapsed(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

// The floor: a datagram of a bus request's size from 127.0.0.2 to an echo
// thread at 127.0.0.11 and back, blocking calls, no event loop.
class RawPingPong {
public:
    RawPingPong() {
        const uint16_t port = busdev::FreeUdpPort();
        echo_ = BoundSocket("127.0.0.11", port);
        panel_ = BoundSocket("127.0.0.2", 0);
        timeval tv{1, 0};
        ::setsockopt(echo_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        ::setsockopt(panel_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        to_.sin_family = AF_INET;
        to_.sin_port = htons(port);
        ::inet_pton(AF_INET, "127.0.0.11", &to_.sin_addr);
        if (Ok())
            echoer_ = std::thread([this] {
                uint8_t buffer[1400];
                for (;;) {
                    sockaddr_in from{};
                    socklen_t len = sizeof from;
                    const ssize_t got =
                        ::recvfrom(echo_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &len);
                    if (got <= 1) return;  // timeout or the stop byte
                    ::sendto(echo_, buffer, size_t(got), 0, reinterpret_cast<sockaddr*>(&from), len);
                }
            });
    }
    ~RawPingPong() {
        if (echoer_.joinable()) {
            ::sendto(panel_, datagram_, 1, 0, reinterpret_cast<const sockaddr*>(&to_), sizeof to_);
            echoer_.join();
        }
        if (echo_ >= 0) ::close(echo_);
        if (panel_ >= 0) ::close(panel_);
    }
    bool Ok() const { return echo_ >= 0 && panel_ >= 0; }
    bool Once() {
        ::sendto(panel_, datagram_, sizeof datagram_, 0, reinterpret_cast<const sockaddr*>(&to_), sizeof to_);
        uint8_t reply[1400];
        return ::recv(panel_, reply, sizeof reply, 0) > 0;
    }

private:
    int echo_ = -1, panel_ = -1;
    sockaddr_in to_{};
    uint8_t datagram_[31] = {};
    std::thread echoer_;
};

// The panel's bus socket and receive step at 127.0.0.2, the simulated dimmer
// at 127.0.0.11.
class BusRoundTrip {
public:
    BusRoundTrip() : port_(busdev::FreeUdpPort()), sim_(QStringLiteral("127.0.0.11"), port_) {
        bus::Settings().Port = port_;
        PanelNetwork.PanelSubnet = 1;
        ok_ = OpenBusSocket(QStringLiteral("127.0.0.2"));
        StartReceiver();
        sim_.Add<busdev::Dimmer>(1, 12, 4);
        ok_ = ok_ && sim_.Start();
    }
    ~BusRoundTrip() {
        sim_.Stop();
        StopReceiver();
        bus::CloseBusSocket();
    }
    bool Ok() const { return ok_; }
    bool Once() {
        level_ = uint8_t((level_ + 1) % 100);
        return SendWaitOp0031(1, 12, 1, level_, 0);
    }

private:
    uint16_t port_;
    busdev::Simulator sim_;
    bool ok_ = false;
    uint8_t level_ = 0;
};

void BM_RawUdpPingPong(benchmark::State& state) {
    RawPingPong raw;
    if (!raw.Ok()) return state.SkipWithError("cannot bind");
    for (auto _ : state)
        if (!raw.Once()) state.SkipWithError("no echo");
}

void BM_SendWaitOp0031(benchmark::State& state) {
    BusRoundTrip bus;
    if (!bus.Ok()) return state.SkipWithError("cannot open the bus");
    for (auto _ : state)
        if (!bus.Once()) state.SkipWithError("no reply");
}

// Both, alternating sample by sample, so that load on the machine falls on
// both alike; the medians and the ratio come from here.
void BM_Interleaved(benchmark::State& state) {
    RawPingPong raw;
    BusRoundTrip bus;
    if (!raw.Ok() || !bus.Ok()) return state.SkipWithError("cannot bind");
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        if (!raw.Once()) state.SkipWithError("no echo");
        g_rawUs.push_back(Elapsed(t0));
        t0 = std::chrono::steady_clock::now();
        if (!bus.Once()) state.SkipWithError("no reply");
        g_busUs.push_back(Elapsed(t0));
    }
    state.counters["raw_median_us"] = Median(g_rawUs);
    state.counters["bus_median_us"] = Median(g_busUs);
    state.counters["ratio"] = Median(g_busUs) / Median(g_rawUs);
}

BENCHMARK(BM_RawUdpPingPong)->Iterations(5000)->UseRealTime();
BENCHMARK(BM_SendWaitOp0031)->Iterations(5000)->UseRealTime();
BENCHMARK(BM_Interleaved)->Iterations(10000)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const double raw = Median(g_rawUs), busRoundTrip = Median(g_busUs);
    if (raw > 0 && busRoundTrip > 0)
        std::printf("median round trip: raw UDP ping-pong %.1f us, SendWaitOp0031 %.1f us, ratio %.2f\n", raw,
                    busRoundTrip, busRoundTrip / raw);
    return 0;
}
