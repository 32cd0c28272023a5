// Shared pieces of the video client's benchmarks: the statistics each one
// prints (median and spread of the figure and of its floor, from the same
// alternated run), a client data root, and the generated clip.
#pragma once

#include <QString>
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace clientbench {

struct Spread {
    double median = 0, p25 = 0, p75 = 0, min = 0, max = 0;
};
Spread Stats(std::vector<double> samples);

// Puts figure and floor into the benchmark's counters and prints one line:
// "<what>: <figure> ms (IQR a-b) beside <floor name> <floor> ms (IQR c-d), ratio r".
void Report(benchmark::State& state, const std::string& what, const std::vector<double>& figureMs,
            const std::string& floorName, const std::vector<double>& floorMs);

// Report, then one more line with the goal, a ratio of the medians
// (figure / floor) at most maxRatio, and whether this run met it; the
// counters get goal_x and goal_met (1 or 0).
void ReportRatioGoal(benchmark::State& state, const std::string& what, const std::vector<double>& figureMs,
                     const std::string& floorName, const std::vector<double>& floorMs, double maxRatio);

// A data root with config/DB.db (the base schema) and Config/System.ini for
// the client at 127.0.0.20, subnet 1, device 60, with the share
// \\nas\videos mounted at <root>/mnt.
QString MakeClientRoot(const QString& root);

// A two-second clip made by ffmpeg under folder; empty when ffmpeg is missing.
QString MakeClip(const QString& folder);

} // namespace clientbench
