// The weather page's markup reducer on descriptions near the feed's size cap
// (1 MiB), beside escaping the same text (one pass over it, the floor):
// - half a million '<a' without a '>' (each '<' once looked for its '>' to
//   the end of the text);
// - a plain description of the same size;
// - 100,000 levels of <b> (700 K characters), kept to the reducer's depth
//   bound (the text view then lays out 32 levels, not 100,000).
// Each benchmark alternates the two sample by sample and reports medians and
// interquartile ranges.
//
// Goal: the reducer reads the text once: at most x10 the escape, on each.
#include "bench_stats.h"
#include "media/info/rss.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr double kGoalRatio = 10.0;

double Ms(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// range(0): 0 the unclosed '<a', 1 plain text with a few tags, 2 nested <b>.
void BM_SimpleMarkupNearTheCap(benchmark::State& state) {
    const int kind = int(state.range(0));
    const QString html = kind == 0 ? QStringLiteral("<a").repeated(500000)
                         : kind == 1
                             ? QStringLiteral("<p>Sunny, <b>24 C</b> and a light wind.</p>").repeated(24000)
                             : QStringLiteral("<b>").repeated(100000) + QStringLiteral("deep") +
                                   QStringLiteral("</b>").repeated(100000);
    std::vector<double> reducerMs, escapeMs;
    bool reducerFirst = true;
    auto reduce = [&] {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(info::SimpleMarkup(html));
        reducerMs.push_back(Ms(t0));
    };
    auto escape = [&] {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(html.toHtmlEscaped());
        escapeMs.push_back(Ms(t0));
    };
    for (auto _ : state) {
        if (reducerFirst) {
            reduce();
            escape();
        } else {
            escape();
            reduce();
        }
        reducerFirst = !reducerFirst;
        state.SetIterationTime(reducerMs.back() / 1000);
    }
    const auto figure = benchstats::Summarise(reducerMs), floor = benchstats::Summarise(escapeMs);
    benchstats::Report(state, "reducer_ms", figure);
    benchstats::Report(state, "escape_ms", floor);
    const double ratio = floor.median > 0 ? figure.median / floor.median : 0;
    state.counters["x_escape"] = ratio;
    const char* const kinds[] = {"500,000 '<a' without '>'", "plain description", "100,000 nested <b>"};
    const std::string what = std::string("markup reducer, ") + kinds[kind] + " (" +
                             std::to_string(html.size() / 1024) + " K characters)";
    benchstats::PrintBeside(what, figure, "escaping the same text", floor, "ms");
    benchstats::PrintGoal(what, "at most x10 escaping the same text", ratio <= kGoalRatio);
}
BENCHMARK(BM_SimpleMarkupNearTheCap)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(21)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
