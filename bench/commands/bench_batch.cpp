// A confirmed batch of 20 rows against 20 simulated dimmers that all answer,
// end to end on loopback (panel at 127.0.0.2, dimmers at 127.0.0.12), beside
// the floor measured in the same run: the 10 ms pacing between the 20 sends
// alone. Prints the medians, the rows' fixed formula (20 x 10 ms pacing +
// 70 ms x 20 reply wait = 1.6 s) and the ratios.
#include "core/bus/commands.h"
#include "core/bus/receive.h"
#include "core/bus/socket.h"
#include "core/bus/wait.h"
#include "tools/busdev/busdev.h"

#include <QCoreApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRows = 20;
constexpr double kFormulaMs = kRows * 10.0 + 70.0 * kRows;

std::vector<double> g_batchMs, g_pacingMs;
int g_failures = 0;

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Elapsed(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

class Bench {
  public:
    Bench() : port_(busdev::FreeUdpPort()), sim_(QStringLiteral("127.0.0.12"), port_) {
        bus::Settings().Port = port_;
        PanelNetwork.PanelSubnet = 1;
        ok_ = OpenBusSocket(QStringLiteral("127.0.0.2"));
        StartReceiver();
        for (int d = 0; d < kRows; ++d)
            sim_.Add<busdev::Dimmer>(1, uint8_t(100 + d), 4);
        ok_ = ok_ && sim_.Start();
    }
    ~Bench() {
        sim_.Stop();
        StopReceiver();
        bus::CloseBusSocket();
    }
    bool Ok() const { return ok_; }
    QString List() {
        level_ = (level_ + 1) % 100;
        QString list;
        for (int d = 0; d < kRows; ++d)
            list += QStringLiteral("%1-1-%2-4-1-%3-0-0;").arg(d + 1).arg(100 + d).arg(level_);
        return list;
    }
    size_t Frames() const { return sim_.Journal().size(); }

  private:
    uint16_t port_;
    busdev::Simulator sim_;
    bool ok_ = false;
    int level_ = 0;
};

void BM_ConfirmedBatch20(benchmark::State& state) {
    Bench bench;
    if (!bench.Ok()) {
        state.SkipWithError("no loopback bus");
        return;
    }
    for (auto _ : state) {
        const QString list = bench.List();
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = SendObjectsConfirmed(list, {}, 0);
        g_batchMs.push_back(Elapsed(t0));
        g_failures += !ok;
    }
    state.counters["frames_per_batch"] = double(bench.Frames()) / double(state.iterations());
}

// The floor of any confirmed batch of 20 rows: the pacing between the sends.
void BM_Pacing20(benchmark::State& state) {
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kRows; ++i)
            bus::WaitFor(bus::Batch().PacingMs);
        g_pacingMs.push_back(Elapsed(t0));
    }
}

} // namespace

BENCHMARK(BM_ConfirmedBatch20)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pacing20)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const double batch = Median(g_batchMs), pacing = Median(g_pacingMs);
    if (!g_batchMs.empty()) {
        std::printf("confirmed batch of %d rows, all answered: median %.1f ms (%d of %zu batches failed)\n",
                    kRows, batch, g_failures, g_batchMs.size());
        std::printf("formula 20 x 10 ms + 70 ms x 20 = %.0f ms: batch / formula = %.3f\n", kFormulaMs,
                    batch / kFormulaMs);
    }
    if (!g_pacingMs.empty() && !g_batchMs.empty())
        std::printf("pacing alone: median %.1f ms: batch / pacing = %.3f\n", pacing, batch / pacing);
    return 0;
}
