// Reading an RS232 gateway backup file for a restore (the reader and the
// restore's check of the whole file, before anything is sent):
// - a full backup (every switch and target command filled, about 400 kB),
//   beside its floor, finding the line ends of the same bytes;
// - a file of 3.9 MiB (under the 4 MiB limit) holding 300,000 sections a restore
//   never reads after one switch, beside the same floor for its bytes. Such
//   sections are skipped, not kept, so the file costs about what its lines do.
// Figure and floor alternate sample by sample in one run; the growth of the
// process's peak memory over the whole run is printed too.
// Goals: each under 100 ms, and the peak memory growth under 64 MiB.
#include "bench_stats.h"
#include "core/bus/rs232_backup.h"

#include <QByteArray>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>

namespace {

double Ms(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

long PeakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

QByteArray FullBackup() {
    QByteArray text = "[Mode]\r\nMode=2\r\n\r\n\r\n[SerialPort]\r\nBandRate=7\r\nStopBit=1\r\n\r\n\r\n";
    for (int k = 1; k <= 99; ++k) {
        const QByteArray sw = QByteArray::number(k);
        text += "[" + sw + "-Remark]\r\nRemark=Switch " + sw + "\r\n\r\n\r\n";
        text += "[" + sw + "-Config]\r\nType=1\r\nPara1=2\r\nPara2=3\r\n\r\n\r\n";
        for (int t = 1; t <= 20; ++t)
            text += "[" + sw + "-" + QByteArray::number(t) +
                    "-Target]\r\nTimeID=1\r\nCharType=1\r\nContent=42,90,49,79,78,13,0,0,0,0,0,0,0,0,0,0,0,0,"
                    "0,0,0,0,0,0\r\nRealLEN=6\r\n\r\n\r\n";
    }
    return text;
}

QByteArray UnusableSections() {
    QByteArray text = "[1-Remark]\r\nRemark=a\r\n";
    for (int i = 0; i < 300000; ++i)
        text += "[" + QByteArray::number(i) + "]\na=1\n";
    return text;
}

void Measure(benchmark::State& state, const char* what, const QByteArray& text, size_t switches) {
    std::vector<double> figure, floor;
    for (auto _ : state) {
        auto t = std::chrono::steady_clock::now();
        qsizetype lines = 0;
        for (qsizetype at = text.indexOf('\n'); at >= 0; at = text.indexOf('\n', at + 1))
            ++lines;
        floor.push_back(Ms(t));
        benchmark::DoNotOptimize(lines);

        t = std::chrono::steady_clock::now();
        const auto ini = bus::GatewayIni::FromBytes(text);
        const auto plan = bus::PlanGatewayRestore(ini, false);
        figure.push_back(Ms(t));
        if (!plan || plan->switches.size() != switches) state.SkipWithError("the file was not read as it is");
    }
    const auto f = benchstats::Summarise(figure), fl = benchstats::Summarise(floor);
    benchstats::Report(state, "read_ms", f);
    benchstats::PrintBeside(what, f, "finding its line ends", fl, "ms");
    benchstats::PrintGoal(what, "under 100 ms", f.median < 100);
}

void BM_FullBackup(benchmark::State& state) {
    static const QByteArray text = FullBackup();
    Measure(state, "reading a full backup for a restore", text, 99);
}
BENCHMARK(BM_FullBackup)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_UnusableSections(benchmark::State& state) {
    static const QByteArray text = UnusableSections();
    if (text.size() > bus::GatewayIni::kMaxFileBytes)
        return state.SkipWithError("the file is over the limit");
    Measure(state, "reading 300,000 unusable sections for a restore", text, 1);
}
BENCHMARK(BM_UnusableSections)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    const long before = PeakKiB();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const long grown = PeakKiB() - before;
    std::printf("peak memory growth over the run: %ld KiB\n", grown);
    benchstats::PrintGoal("peak memory growth reading the files", "under 64 MiB", grown < 64 * 1024);
    return 0;
}
