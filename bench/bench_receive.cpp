// Receive throughput on loopback: bursts of reply datagrams from a simulated
// dimmer, drained by the panel's receive step with the real dispatcher
// (filter, frame view, DispatchBusFrame matching each reply against the
// awaited request and storing it), beside its floor: a plain recvfrom loop
// draining the same bursts from the same socket. The two alternate burst by
// burst; each reports the median time per datagram and its interquartile
// range.
#include "bench_stats.h"
#include "core/bus/bus_state.h"
#include "core/bus/receive.h"
#include "core/bus/socket.h"
#include "tools/busdev/busdev.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>

namespace {

constexpr int kBurst = 100; // fits the socket's receive buffer

// A burst as a dimmer sends it: channel replies and a channel-level report,
// from the device a request is waiting for.
void SendBurst(busdev::Simulator& sim) {
    for (int i = 0; i < kBurst; ++i) {
        if (i % 4 == 3)
            sim.SendFrom(1, 12, 0x0258, 0x0034, 1, 0xFA, {4, 10, 20, 30, uint8_t(i)});
        else
            sim.SendFrom(1, 12, 0x0258, 0x0032, 1, 0xFA, {1, 0xF8, uint8_t(i)});
    }
}

double Since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
}

void BM_ReceiveStepBesideRecvfrom(benchmark::State& state) {
    const uint16_t port = busdev::FreeUdpPort();
    bus::Settings().Port = port;
    if (!OpenBusSocket(QStringLiteral("127.0.0.2"))) return state.SkipWithError("cannot open the bus socket");
    busdev::Simulator sim(QStringLiteral("127.0.0.40"), port);
    if (!sim.Start()) return state.SkipWithError("cannot start the simulator");
    // A request waits for channel 1 of device 1/12.
    BusReplyState.PendingSubnet = 1;
    BusReplyState.PendingDevice = 12;
    BusReplyState.PendingChannel = 1;
    BusReceiver receiver; // the real dispatcher
    const int fd = PanelNetwork.BusSocket;
    std::vector<double> stepNs, floorNs;
    int64_t frames = 0;
    for (auto _ : state) {
        SendBurst(sim);
        BusReplyState.LastReplyOp = 0;
        auto t0 = std::chrono::steady_clock::now();
        for (int got = 0; got < kBurst;) {
            const int n = receiver.ReceiveDatagram();
            if (n == 0) std::this_thread::yield();
            got += n;
        }
        const double step = Since(t0);
        state.SetIterationTime(step / 1e9);
        if (BusReplyState.LastReplyOp != 0x0034)
            state.SkipWithError("the dispatcher did not take the replies");
        stepNs.push_back(step / kBurst);

        SendBurst(sim);
        t0 = std::chrono::steady_clock::now();
        uint8_t buffer[bus::kReceiveBuffer + 1];
        for (int got = 0; got < kBurst;) {
            sockaddr_in from{};
            socklen_t length = sizeof from;
            if (::recvfrom(fd, buffer, sizeof buffer, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from),
                           &length) > 0)
                ++got;
            else
                std::this_thread::yield();
        }
        floorNs.push_back(Since(t0) / kBurst);
        frames += kBurst;
    }
    const auto figure = benchstats::Summarise(stepNs), floor = benchstats::Summarise(floorNs);
    benchstats::Report(state, "step_ns_per_frame", figure);
    benchstats::Report(state, "recvfrom_ns_per_frame", floor);
    state.counters["ratio"] = floor.median > 0 ? figure.median / floor.median : 0;
    state.counters["frames_per_s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    benchstats::PrintBeside("receive step and dispatcher, per datagram", figure, "plain recvfrom loop", floor,
                            "ns");
    sim.Stop();
    bus::CloseBusSocket();
}
// 200 bursts of 100 datagrams for each side.
BENCHMARK(BM_ReceiveStepBesideRecvfrom)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
