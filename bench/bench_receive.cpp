// Receive-step throughput: bursts of datagrams from a simulated device on
// loopback, drained by the receive step (filter, view, dispatch).
#include "core/bus/receive.h"
#include "core/bus/socket.h"
#include "tools/busdev/busdev.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <thread>

static void BM_ReceiveStep(benchmark::State& state) {
    const int burst = int(state.range(0));
    const uint16_t port = busdev::FreeUdpPort();
    bus::Settings().Port = port;
    OpenBusSocket(QStringLiteral("127.0.0.2"));
    busdev::Simulator sim(QStringLiteral("127.0.0.40"), port);
    sim.Start();
    int64_t handled = 0;
    BusReceiver receiver(nullptr, [&](const bus::FrameView& v) { handled += v.size() > 9; });
    const std::vector<uint8_t> payload{1, 0xF8, 100};
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        handled = 0;
        for (int i = 0; i < burst; ++i) sim.SendFrom(1, 12, 0x0258, 0x0032, 1, 0xFA, payload);
        state.ResumeTiming();
        while (handled < burst) {
            if (receiver.ReceiveDatagram() == 0) std::this_thread::yield();
        }
        frames += handled;
    }
    state.counters["frames_per_s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    sim.Stop();
    bus::CloseBusSocket();
}
// 100 bursts of 100 datagrams = 10,000 per run; a burst fits the socket buffer.
BENCHMARK(BM_ReceiveStep)->Arg(100)->Iterations(100)->UseRealTime();

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
