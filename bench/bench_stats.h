// Medians and spreads of timed samples, for benchmarks that measure a figure
// and its floor in the same run, alternating sample by sample, so that load
// on the machine falls on both alike.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace benchstats {

struct Summary {
    double median = 0, p25 = 0, p75 = 0;
    size_t samples = 0;
    // The interquartile range: where the middle half of the samples lie.
    double Spread() const { return p75 - p25; }
};

// The q-quantile (0-1) of samples, interpolated between neighbours.
inline double Quantile(std::vector<double> samples, double q) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    const double at = q * double(samples.size() - 1);
    const size_t below = size_t(at);
    const size_t above = std::min(below + 1, samples.size() - 1);
    return samples[below] + (samples[above] - samples[below]) * (at - double(below));
}

inline Summary Summarise(const std::vector<double>& samples) {
    return {Quantile(samples, 0.5), Quantile(samples, 0.25), Quantile(samples, 0.75), samples.size()};
}

// name_median and name_iqr counters of a benchmark.
inline void Report(benchmark::State& state, const std::string& name, const Summary& s) {
    state.counters[name + "_median"] = s.median;
    state.counters[name + "_iqr"] = s.Spread();
}

// One line: the figure beside its floor, both as median (interquartile
// range), and their ratio.
inline void PrintBeside(const std::string& what, const Summary& figure, const std::string& floorName,
                        const Summary& floor, const char* unit) {
    std::printf("%s: %.4g %s (IQR %.3g) beside %s %.4g %s (IQR %.3g): x%.2f, %zu samples each\n",
                what.c_str(), figure.median, unit, figure.Spread(), floorName.c_str(), floor.median, unit,
                floor.Spread(), floor.median > 0 ? figure.median / floor.median : 0.0, figure.samples);
    std::fflush(stdout);
}

// One line: the goal of a figure and whether this run met it (a miss is
// printed as one).
inline void PrintGoal(const std::string& what, const std::string& goal, bool met) {
    std::printf("%s: goal: %s: %s\n", what.c_str(), goal.c_str(), met ? "met" : "MISSED");
    std::fflush(stdout);
}

} // namespace benchstats
