// Request round trip: SendWaitOp0031 against the simulated dimmer on
// loopback, beside its floor, a raw UDP ping-pong between the same two
// addresses (127.0.0.2 and 127.0.0.11), alternating sample by sample. Each
// side is one thread (the panel's main thread; the simulator's or the echo
// thread). Cross-CPU wake-ups vary a lot from run to run, so both ends are
// pinned to one CPU; the figure with the two ends on two CPUs stands beside
// it. Prints the median and interquartile range of each and their ratio.
#include "bench_stats.h"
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
#include <sched.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The CPUs this process may run on.
std::vector<int> AllowedCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> cpus;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &set)) cpus.push_back(c);
    return cpus;
}

// Pins the calling thread (threads it starts inherit it); a negative CPU
// allows every CPU of the process.
bool PinTo(const std::vector<int>& cpus) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int c : cpus)
        CPU_SET(c, &set);
    return sched_setaffinity(0, sizeof set, &set) == 0;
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

// Both, alternating sample by sample, so that load on the machine falls on
// both alike. range(0) = 1: both ends on one CPU; 2: the panel's thread on
// one CPU, the other end on another.
void BM_RoundTripBesideRawPingPong(benchmark::State& state) {
    const bool twoCpus = state.range(0) == 2;
    const std::vector<int> allowed = AllowedCpus();
    if (allowed.size() < size_t(state.range(0))) return state.SkipWithError("not enough CPUs");
    const int panelCpu = allowed[0], otherCpu = twoCpus ? allowed[1] : allowed[0];
    // The echo and simulator threads inherit the CPU they are started on.
    PinTo({otherCpu});
    {
        RawPingPong raw;
        BusRoundTrip bus;
        PinTo({panelCpu});
        if (!raw.Ok() || !bus.Ok()) {
            PinTo(allowed);
            return state.SkipWithError("cannot bind");
        }
        std::vector<double> rawUs, busUs;
        for (auto _ : state) {
            auto t0 = std::chrono::steady_clock::now();
            if (!raw.Once()) state.SkipWithError("no echo");
            rawUs.push_back(Elapsed(t0));
            t0 = std::chrono::steady_clock::now();
            if (!bus.Once()) state.SkipWithError("no reply");
            busUs.push_back(Elapsed(t0));
        }
        const auto figure = benchstats::Summarise(busUs), floor = benchstats::Summarise(rawUs);
        benchstats::Report(state, "bus_us", figure);
        benchstats::Report(state, "raw_us", floor);
        state.counters["ratio"] = floor.median > 0 ? figure.median / floor.median : 0;
        benchstats::PrintBeside(twoCpus ? "SendWaitOp0031, ends on two CPUs"
                                        : "SendWaitOp0031, ends on one CPU",
                                figure, "raw UDP ping-pong", floor, "us");
    }
    PinTo(allowed);
}

BENCHMARK(BM_RoundTripBesideRawPingPong)->Arg(1)->Arg(2)->Iterations(10000)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
