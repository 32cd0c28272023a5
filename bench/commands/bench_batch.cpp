// A confirmed batch of command rows against simulated dimmers that all
// answer, end to end on loopback (panel at 127.0.0.2, dimmers at
// 127.0.0.12), beside its floor measured in the same run, alternated run by
// run: the 10 ms pacing between the rows' sends alone (rows x 10 ms).
// Two cases: 20 rows on 20 dimmers, and 200 rows on 50 dimmers of four
// channels. Prints medians, interquartile ranges and the ratio, the goal and
// whether this run met it.
//
// Goal: the batch takes at most x1.1 its pacing. The pacing between rows is
// required behaviour; once every row is confirmed the reply wait (up to
// 70 ms a row) ends, so all beyond the pacing is the program's own work:
// sending, receiving and matching the replies.
#include "bench_stats.h"
#include "core/bus/commands.h"
#include "core/bus/receive.h"
#include "core/bus/socket.h"
#include "core/bus/wait.h"
#include "tools/busdev/busdev.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kGoalRatio = 1.1;
constexpr int kDimmers = 50, kChannels = 4; // devices 100..149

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
        for (int d = 0; d < kDimmers; ++d)
            sim_.Add<busdev::Dimmer>(1, uint8_t(100 + d), kChannels);
        ok_ = ok_ && sim_.Start();
    }
    ~Bench() {
        sim_.Stop();
        StopReceiver();
        bus::CloseBusSocket();
    }
    bool Ok() const { return ok_; }
    // rows rows, each a channel of its own at a level that changes from
    // batch to batch: up to 50 rows channel 1 of one dimmer each, then
    // channel 2, and so on.
    QString List(int rows) {
        level_ = (level_ + 1) % 100;
        QString list;
        for (int r = 0; r < rows; ++r)
            list += QStringLiteral("%1-1-%2-4-%3-%4-0-0;")
                        .arg(r + 1)
                        .arg(100 + r % kDimmers)
                        .arg(1 + r / kDimmers)
                        .arg(level_);
        return list;
    }

  private:
    uint16_t port_;
    busdev::Simulator sim_;
    bool ok_ = false;
    int level_ = 0;
};

Bench& Loopback() {
    static Bench bench;
    return bench;
}

// range(0): the rows.
void BM_ConfirmedBatch(benchmark::State& state) {
    const int rows = int(state.range(0));
    Bench& bench = Loopback();
    if (!bench.Ok() || rows > kDimmers * kChannels) return state.SkipWithError("no loopback bus");
    std::vector<double> batchMs, pacingMs;
    int failures = 0;
    for (auto _ : state) {
        const QString list = bench.List(rows);
        auto t0 = std::chrono::steady_clock::now();
        failures += !SendObjectsConfirmed(list, {}, 0);
        batchMs.push_back(Elapsed(t0));
        state.SetIterationTime(batchMs.back() / 1000);

        // The floor: the same pacing between as many sends, nothing sent.
        t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < rows; ++i)
            bus::WaitFor(bus::Batch().PacingMs);
        pacingMs.push_back(Elapsed(t0));
    }
    const auto figure = benchstats::Summarise(batchMs), floor = benchstats::Summarise(pacingMs);
    benchstats::Report(state, "batch_ms", figure);
    benchstats::Report(state, "pacing_ms", floor);
    const double ratio = floor.median > 0 ? figure.median / floor.median : 0;
    state.counters["x_pacing"] = ratio;
    state.counters["failed_batches"] = failures;
    const std::string what = "confirmed batch of " + std::to_string(rows) + " rows, all answered";
    benchstats::PrintBeside(what, figure, "its " + std::to_string(bus::Batch().PacingMs) + " ms pacing alone",
                            floor, "ms");
    if (failures) std::printf("%s: %d of %zu batches failed\n", what.c_str(), failures, batchMs.size());
    char goal[64];
    std::snprintf(goal, sizeof goal, "at most x%.1f its pacing, every batch confirmed", kGoalRatio);
    benchstats::PrintGoal(what, goal, ratio <= kGoalRatio && failures == 0);
}
BENCHMARK(BM_ConfirmedBatch)->Arg(20)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConfirmedBatch)->Arg(200)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
