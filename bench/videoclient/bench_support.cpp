/*
 * Turns timing samples into a median, quartiles and range, and reports a measured figure beside
 * its floor. The report goes both into the benchmark's counters and into one printed line, and can
 * add a check that the ratio of the medians meets a goal. Report calls Stats on both sample sets,
 * and ReportRatioGoal runs Report and then compares the medians again. The file also builds
 * fixtures: a client data root, and a short test clip made with ffmpeg.
 */
#include "bench_support.h"

#include "core/data/schema.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>

namespace clientbench {

Spread Stats(std::vector<double> v) {
    Spread s;
    // An empty sample set leaves every field at zero.
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    // Nearest-rank quantile, rounding q*(n-1) to an index. For example, with 5 samples, q=0.25
    // gives 1.5 after adding 0.5, so index 1 is used. The vector is a by-value copy, so sorting it
    // leaves the caller's samples untouched.
    auto at = [&v](double q) { return v[size_t(q * double(v.size() - 1) + 0.5)]; };
    s.median = at(0.5);
    s.p25 = at(0.25);
    s.p75 = at(0.75);
    s.min = v.front();
    s.max = v.back();
    return s;
}

void Report(benchmark::State& state, const std::string& what, const std::vector<double>& figureMs,
            const std::string& floorName, const std::vector<double>& floorMs) {
    const Spread f = Stats(figureMs), b = Stats(floorMs);
    state.counters["median_ms"] = f.median;
    state.counters["iqr_ms"] = f.p75 - f.p25;
    state.counters["floor_median_ms"] = b.median;
    state.counters["floor_iqr_ms"] = b.p75 - b.p25;
    // The ratio counter is set only when the floor's median is positive. In that case the printed
    // ratio shows 0 instead.
    if (b.median > 0) state.counters["x_floor"] = f.median / b.median;
    std::printf(
        "%s: median %.2f ms (IQR %.2f-%.2f, range %.2f-%.2f) beside %s: median %.2f ms (IQR %.2f-%.2f, "
        "range %.2f-%.2f), ratio %.2f, %zu alternated runs\n",
        what.c_str(), f.median, f.p25, f.p75, f.min, f.max, floorName.c_str(), b.median, b.p25, b.p75, b.min,
        b.max, b.median > 0 ? f.median / b.median : 0.0, figureMs.size());
    std::fflush(stdout);
}

void ReportRatioGoal(benchmark::State& state, const std::string& what, const std::vector<double>& figureMs,
                     const std::string& floorName, const std::vector<double>& floorMs, double maxRatio) {
    Report(state, what, figureMs, floorName, floorMs);
    const double figure = Stats(figureMs).median, floor = Stats(floorMs).median;
    // A zero floor median counts as a missed goal.
    const bool met = floor > 0 && figure / floor <= maxRatio;
    state.counters["goal_x"] = maxRatio;
    state.counters["goal_met"] = met ? 1 : 0;
    std::printf("goal: at most x%.2f of the floor (medians): %s (x%.2f)\n", maxRatio, met ? "met" : "MISSED",
                floor > 0 ? figure / floor : 0.0);
    std::fflush(stdout);
}

QString MakeClientRoot(const QString& root) {
    QDir().mkpath(root + "/mnt");
    QString error;
    // An existing database is kept. On failure the returned error text is non-empty, and an empty
    // return means success.
    if (!QFile::exists(root + "/config/DB.db") &&
        !data::CreateDatabaseFile(root + "/config/DB.db", data::SchemaKind::VideoClient, &error))
        return error;
    // Truncate rewrites System.ini on every call.
    QFile ini(root + "/config/System.ini");
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QStringLiteral("cannot write System.ini");
    // %1 becomes root, so the share key maps to <root>/mnt.
    ini.write(QStringLiteral("[SubnetID]\nSubnetID=1\n[DeviceID]\nDeviceID=60\n[ip]\nip=127.0.0.20\n"
                             "[SharedFolders]\n\\\\nas\\videos=%1/mnt\n")
                  .arg(root)
                  .toUtf8());
    return {};
}

QString MakeClip(const QString& folder) {
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    // An empty result means either that ffmpeg is missing or that the run failed.
    if (ffmpeg.isEmpty()) return {};
    const QString out = folder + QStringLiteral("/clip.mp4");
    // Blocks until ffmpeg exits. It mixes a test pattern with a sine tone, and -shortest stops at
    // the shorter stream.
    const int rc = QProcess::execute(ffmpeg, {"-v", "error", "-y", "-f", "lavfi", "-i",
                                              "testsrc=duration=2:size=320x240:rate=25", "-f", "lavfi", "-i",
                                              "sine=frequency=440:duration=2", "-pix_fmt", "yuv420p", "-c:v",
                                              "mpeg4", "-c:a", "aac", "-shortest", out});
    return rc == 0 && QFile::exists(out) ? out : QString();
}

} // namespace clientbench
