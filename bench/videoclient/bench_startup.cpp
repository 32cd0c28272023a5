// Vidalko's start-up beside a minimal Qt Widgets window, each a fresh process
// that quits at its first paint (Vidalko: at its first paint, or once its
// notification-area icon shows where there is one), alternated run by run
// (and which of the two goes first alternates too), on the same platform:
//
//   offscreen, Vidalko with --null-output;
//   on an X display, Vidalko with its video output: the display in DISPLAY,
//   or an Xvfb of the benchmark's own when there is none.
//
// Each run is timed from its spawn to the line it writes at its first paint
// ("window painted"; Vidalko says "icon shown" where it has an icon); its peak
// memory (and, for information, its processor time to its exit, steadier on
// a busy machine) comes from wait4. Goal: Vidalko's median at most 1.5 times the minimal window's, and
// its peak memory under 100 MB.
//
// With the video output there is a third, informational figure (no goal):
// the time until the player is ready (the picture's OpenGL set up and libmpv
// loaded, after the first paint) and the peak memory then.
#include "bench_support.h"
#include "tools/busdev/busdev.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr double kGoalRatio = 1.5;
constexpr double kGoalPeakMB = 100;

struct Run {
    double ms = -1; // spawn to the awaited line; negative when it failed or did not say it
    double peakMB = 0;
    double cpuMs = 0;  // user and system time: steadier than the time on a busy machine
    double exitMs = 0; // spawn to exit
};

// The environment with QT_QPA_PLATFORM and DISPLAY set (empty: removed).
std::vector<std::string> Environment(const std::string& platform, const std::string& display) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        if (entry.rfind("QT_QPA_PLATFORM=", 0) == 0 || entry.rfind("DISPLAY=", 0) == 0) continue;
        env.push_back(entry);
    }
    env.push_back("QT_QPA_PLATFORM=" + platform);
    if (!display.empty()) env.push_back("DISPLAY=" + display);
    return env;
}

std::vector<char*> Pointers(const std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (const auto& s : strings)
        p.push_back(const_cast<char*>(s.c_str()));
    p.push_back(nullptr);
    return p;
}

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Runs a program to its exit, timed to the line it writes on standard output
// at its first paint; or, with awaited, to that text on its standard error,
// and then sent TERM.
Run RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& env,
               const char* awaited = nullptr) {
    Run r;
    int out[2] = {-1, -1};
    if (::pipe2(out, O_CLOEXEC) != 0) return r;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (awaited) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    } else {
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    auto argv = Pointers(args);
    auto envp = Pointers(env);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return r;
    }
    const std::string wanted = awaited ? awaited : "\n";
    double seen = -1;
    std::string text;
    char buffer[512];
    for (;;) {
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, 60000) <= 0) break;
        const ssize_t got = ::read(out[0], buffer, sizeof buffer);
        if (got <= 0) break;
        text.append(buffer, size_t(got));
        if (text.find(wanted) != std::string::npos) {
            seen = Since(start);
            break;
        }
    }
    if (awaited) ::kill(pid, SIGTERM); // the program's own pid: it ends as its "Close" does
    // What it writes until it ends is read, so that no write of it fails.
    while (::read(out[0], buffer, sizeof buffer) > 0) {
    }
    ::close(out[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    r.exitMs = Since(start);
    r.peakMB = double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    r.cpuMs = (double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
               double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) r.ms = seen;
    return r;
}

// An X server of the benchmark's own, on the display it picks; stopped by its
// process ID.
class Xvfb {
  public:
    Xvfb() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args{"Xvfb", "-displayfd",   fd,          "-screen",
                                      "0",    "1280x1024x24", "-nolisten", "tcp"};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        auto argv = Pointers(args);
        const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (spawned != 0) {
            pid_ = -1;
            ::close(fds[0]);
            return;
        }
        // Xvfb writes its display number once it takes clients.
        std::string number;
        char c;
        pollfd p{fds[0], POLLIN, 0};
        while (::poll(&p, 1, 30000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~Xvfb() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    const std::string& Display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

// The X display for the runs with the video output: DISPLAY, or an Xvfb.
const std::string& XDisplay() {
    static std::optional<Xvfb> xvfb;
    static std::string display;
    static bool chosen = false;
    if (!chosen) {
        chosen = true;
        const char* given = std::getenv("DISPLAY");
        if (given && *given) {
            display = given;
        } else {
            xvfb.emplace();
            display = xvfb->Display();
        }
    }
    return display;
}

// The client's data root, made once.
const std::string& Root() {
    static QTemporaryDir dir;
    static std::string root;
    if (root.empty()) {
        const QString error = clientbench::MakeClientRoot(dir.path());
        if (error.isEmpty()) root = dir.path().toStdString();
    }
    return root;
}

std::vector<std::string> Vidalko(const std::string& platform, bool nullOutput, bool quit) {
    const std::string port = std::to_string(busdev::FreeUdpPort());
    std::vector<std::string> args{VIDALKO_PATH, "--root", Root(), "--local-ips",
                                  "127.0.0.20", "--port", port,   "--no-dialogs"};
    if (nullOutput) args.push_back("--null-output");
    if (quit) args.push_back("--quit-after-startup");
    args.insert(args.end(), {"-platform", platform});
    return args;
}

const char* Verdict(bool met) {
    return met ? "met" : "missed";
}

// What Vidalko and the minimal window measured, run by run.
struct Samples {
    std::vector<double> paintMs, exitMs, cpuMs;
    double peakMB = 0;
    void Add(const Run& r) {
        paintMs.push_back(r.ms);
        exitMs.push_back(r.exitMs);
        cpuMs.push_back(r.cpuMs);
        peakMB = std::max(peakMB, r.peakMB);
    }
};

double Ratio(const std::vector<double>& figure, const std::vector<double>& floor) {
    const double f = clientbench::Stats(figure).median, b = clientbench::Stats(floor).median;
    return b > 0 ? f / b : 0;
}

void Print(const char* setting, const Samples& v, const Samples& m) {
    const auto f = clientbench::Stats(v.paintMs), b = clientbench::Stats(m.paintMs);
    const auto fe = clientbench::Stats(v.exitMs), be = clientbench::Stats(m.exitMs);
    const auto fc = clientbench::Stats(v.cpuMs), bc = clientbench::Stats(m.cpuMs);
    const double ratio = Ratio(v.paintMs, m.paintMs);
    std::printf(
        "%s: Vidalko to its first paint %.1f ms (IQR %.1f-%.1f, range %.1f-%.1f), peak %.1f MB; "
        "minimal window %.1f ms (IQR %.1f-%.1f, range %.1f-%.1f), peak %.1f MB; %zu alternated runs\n"
        "  ratio x%.2f (goal x%.1f or less: %s); Vidalko's peak memory %.1f MB (goal under %.0f MB: %s)\n"
        "  no goal: to the exit %.1f ms (IQR %.1f-%.1f) beside %.1f ms (IQR %.1f-%.1f), x%.2f; processor "
        "time %.1f ms (IQR %.1f-%.1f) beside %.1f ms (IQR %.1f-%.1f), x%.2f\n",
        setting, f.median, f.p25, f.p75, f.min, f.max, v.peakMB, b.median, b.p25, b.p75, b.min, b.max,
        m.peakMB, v.paintMs.size(), ratio, kGoalRatio, Verdict(ratio <= kGoalRatio), v.peakMB, kGoalPeakMB,
        Verdict(v.peakMB < kGoalPeakMB), fe.median, fe.p25, fe.p75, be.median, be.p25, be.p75,
        Ratio(v.exitMs, m.exitMs), fc.median, fc.p25, fc.p75, bc.median, bc.p25, bc.p75,
        Ratio(v.cpuMs, m.cpuMs));
    std::fflush(stdout);
}

void Alternate(benchmark::State& state, const char* setting, const std::vector<std::string>& vidalko,
               const std::vector<std::string>& minimal, const std::vector<std::string>& env) {
    if (Root().empty()) return state.SkipWithError("no client data root");
    RunProgram(minimal, env); // the file cache warm for both
    RunProgram(vidalko, env);
    Samples vs, ms;
    bool vidalkoFirst = false;
    for (auto _ : state) {
        Run v, m;
        if (vidalkoFirst) {
            v = RunProgram(vidalko, env);
            m = RunProgram(minimal, env);
        } else {
            m = RunProgram(minimal, env);
            v = RunProgram(vidalko, env);
        }
        vidalkoFirst = !vidalkoFirst;
        if (v.ms < 0 || m.ms < 0)
            return state.SkipWithError("a program did not paint and exit with status 0");
        state.SetIterationTime(v.ms / 1000.0);
        vs.Add(v);
        ms.Add(m);
    }
    const auto f = clientbench::Stats(vs.paintMs), b = clientbench::Stats(ms.paintMs);
    state.counters["median_ms"] = f.median;
    state.counters["iqr_ms"] = f.p75 - f.p25;
    state.counters["floor_median_ms"] = b.median;
    state.counters["floor_iqr_ms"] = b.p75 - b.p25;
    state.counters["x_floor"] = Ratio(vs.paintMs, ms.paintMs);
    state.counters["peak_MB"] = vs.peakMB;
    state.counters["floor_peak_MB"] = ms.peakMB;
    Print(setting, vs, ms);
}

void BM_OffscreenNullOutput(benchmark::State& state) {
    Alternate(state, "offscreen, --null-output", Vidalko("offscreen", true, true),
              {FIRST_PAINT_PATH, "-platform", "offscreen"}, Environment("offscreen", ""));
}

void BM_XDisplayWithVideoOutput(benchmark::State& state) {
    const std::string& display = XDisplay();
    if (display.empty()) return state.SkipWithError("no X display and no Xvfb");
    const std::string setting = "X display " + display + ", with the video output";
    Alternate(state, setting.c_str(), Vidalko("xcb", false, true), {FIRST_PAINT_PATH, "-platform", "xcb"},
              Environment("xcb", display));
}

// Informational: start to "player ready" (picture and libmpv), then TERM.
void BM_XDisplayUntilThePlayerIsReady(benchmark::State& state) {
    const std::string& display = XDisplay();
    if (display.empty()) return state.SkipWithError("no X display and no Xvfb");
    if (Root().empty()) return state.SkipWithError("no client data root");
    const auto env = Environment("xcb", display);
    std::vector<double> ms;
    double peak = 0;
    for (auto _ : state) {
        const Run r = RunProgram(Vidalko("xcb", false, false), env, "player ready (OpenGL picture)");
        if (r.ms < 0) return state.SkipWithError("Vidalko's player did not get ready with its picture");
        state.SetIterationTime(r.ms / 1000.0);
        ms.push_back(r.ms);
        peak = std::max(peak, r.peakMB);
    }
    const auto s = clientbench::Stats(ms);
    state.counters["median_ms"] = s.median;
    state.counters["peak_MB"] = peak;
    std::printf("X display %s: Vidalko until its player is ready with the picture (after the first paint): "
                "%.1f ms (IQR %.1f-%.1f, range %.1f-%.1f), peak %.1f MB; %zu runs (no goal)\n",
                display.c_str(), s.median, s.p25, s.p75, s.min, s.max, peak, ms.size());
    std::fflush(stdout);
}

} // namespace

BENCHMARK(BM_OffscreenNullOutput)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_XDisplayWithVideoOutput)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_XDisplayUntilThePlayerIsReady)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    int qtArgc = 1;
    QCoreApplication app(qtArgc, argv); // QSqlDatabase needs one for its driver
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
