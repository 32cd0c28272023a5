// Start-up of the whole panel process to the first paint of its home page
// (tessaro --quit-after-startup on a demo data root: databases, language
// file, generated skin, a house of four rooms) beside its floor: a minimal Qt
// Widgets program that shows one full-screen window, both on the same
// platform. The two alternate run by run; each run is a fresh process, timed
// from its start to the line it prints after its first paint; its peak memory
// comes from wait4.
//
// Two platforms: offscreen, and a real X display (the one in DISPLAY, or an
// Xvfb started on a free display number for the run and ended after it), where
// what the program asks of the display (an OpenGL context, say) shows in time
// and memory. Goals: the panel's median at most twice the minimal window's on
// both, and on the X display a peak under 100 MB.
//
// With TESSARO_BENCH_EARLIER_PANEL set to another build of the panel program
// (an earlier commit's, say), that one runs in the same alternation too and
// is printed beside, so that a change is measured before and after in one run.
#include "bench_stats.h"
#include "tools/busdev/busdev.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct RunResult {
    double paintMs = 0; // start to the "... painted" line
    double exitMs = 0;  // start to exit
    double peakMB = 0;
    int status = -1;
};

RunResult RunProcess(const std::vector<std::string>& args, char** env = environ) {
    RunResult r;
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return r;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    const auto start = std::chrono::steady_clock::now();
    auto since = [&start] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return r;
    }
    // The first line is the paint; then the rest until the pipe closes.
    std::string text;
    char buffer[256];
    for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;) {
        if (r.paintMs == 0 && text.append(buffer, size_t(got)).find("painted\n") != std::string::npos)
            r.paintMs = since();
    }
    ::close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    r.exitMs = since();
    r.peakMB = double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The demo data root, made once.
QString DemoRoot() {
    static QTemporaryDir dir;
    static bool made = false;
    if (made) return dir.path();
    made = true;
    const QString root = dir.path();
    QProcess::execute(QStringLiteral(MKDB_PATH), {"--root", root});
    QProcess::execute(QStringLiteral(SKINGEN_PATH), {root, "0"});
    QDir().mkpath(root + "/Language");
    QDir().mkpath(root + "/Database/Config");
    QFile::copy(QStringLiteral(SOURCE_DIR "/assets/language/English.ini"), root + "/Language/English.ini");
    QFile::copy(QStringLiteral(SOURCE_DIR "/assets/demo/names.ini"), root + "/Database/Config/English.ini");
    QFile defaults(root + "/Language/Default.ini");
    if (defaults.open(QIODevice::WriteOnly)) defaults.write("[Language]\nLanguage=1\n");
    defaults.close();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench");
        db.setDatabaseName(root + "/Database/DB.db");
        db.open();
        QFile sql(QStringLiteral(SOURCE_DIR "/assets/demo/house.sql"));
        sql.open(QIODevice::ReadOnly);
        QString text;
        for (const QString& line : QString::fromUtf8(sql.readAll()).split('\n'))
            if (!line.trimmed().startsWith("--")) text += line + '\n';
        QSqlQuery q(db);
        for (const QString& statement : text.split(';'))
            if (!statement.trimmed().isEmpty() && !q.exec(statement))
                std::fprintf(stderr, "house.sql: %s\n", qPrintable(q.lastError().text()));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase("bench");
    return root;
}

// One line per goal: the figure, the goal and whether it is met.
void PrintGoal(const char* what, double figure, const char* unit, const char* goal, bool met) {
    std::printf("%s: %.3g%s, goal %s: %s\n", what, figure, unit, goal, met ? "met" : "MISSED");
    std::fflush(stdout);
}

// The environment of this process with DISPLAY set (and no platform chosen by
// QT_QPA_PLATFORM: the programs are told -platform xcb).
class DisplayEnvironment {
  public:
    explicit DisplayEnvironment(const std::string& display) {
        for (char** e = environ; *e; ++e) {
            const std::string entry(*e);
            if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("QT_QPA_PLATFORM=", 0) != 0)
                entries_.push_back(entry);
        }
        entries_.push_back("DISPLAY=" + display);
        for (auto& entry : entries_)
            pointers_.push_back(entry.data());
        pointers_.push_back(nullptr);
    }
    char** Get() { return pointers_.data(); }

  private:
    std::vector<std::string> entries_;
    std::vector<char*> pointers_;
};

// The X display of the run: DISPLAY when it answers, else an Xvfb of the
// run's own on a free display number, ended with the run. Empty when there is
// neither.
class XDisplay {
  public:
    XDisplay() {
        if (const char* own = std::getenv("DISPLAY"); own && *own && Answers(own)) {
            name_ = own;
            return;
        }
        for (int n = 90; n < 200 && name_.empty(); ++n) {
            const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            if (::access(lock.c_str(), F_OK) == 0 || ::access(socket.c_str(), F_OK) == 0) continue;
            const std::string display = ":" + std::to_string(n);
            std::vector<std::string> args{"Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"};
            std::vector<char*> argv;
            for (auto& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
            pid_t pid = 0;
            const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
            posix_spawn_file_actions_destroy(&actions);
            if (spawned != 0) return; // no Xvfb on this machine
            // Up when its socket is there; gone (another server took the
            // number meanwhile) when it has exited.
            for (int waited = 0; waited < 100; ++waited) {
                if (::waitpid(pid, nullptr, WNOHANG) == pid) {
                    pid = 0;
                    break;
                }
                if (::access(socket.c_str(), F_OK) == 0 && Answers(display)) {
                    name_ = display;
                    xvfb_ = pid;
                    break;
                }
                ::usleep(100'000);
            }
            if (name_.empty() && pid > 0) {
                ::kill(pid, SIGTERM);
                ::waitpid(pid, nullptr, 0);
            }
        }
    }
    ~XDisplay() {
        if (xvfb_ > 0) {
            ::kill(xvfb_, SIGTERM);
            ::waitpid(xvfb_, nullptr, 0);
        }
    }
    const std::string& Name() const { return name_; }
    bool Started() const { return xvfb_ > 0; }

  private:
    // True when the minimal window shows on the display.
    static bool Answers(const std::string& display) {
        DisplayEnvironment env(display);
        return RunProcess({MINIMAL_PATH, "-platform", "xcb"}, env.Get()).status == 0;
    }

    std::string name_;
    pid_t xvfb_ = 0;
};

// The earlier build of the panel to compare with; empty when none is given.
std::string EarlierPanel() {
    const char* path = std::getenv("TESSARO_BENCH_EARLIER_PANEL");
    return path && *path ? std::string(path) : std::string();
}

struct Figures {
    benchstats::Summary panel, minimal, earlier;
    bool hasEarlier = false;
    double panelPeakMB = 0, minimalPeakMB = 0, panelExitMs = 0;
};

// Both programs on one platform, alternating run by run (which goes first
// alternates too); false when a program did not paint and exit with 0.
bool RunBeside(benchmark::State& state, const std::string& platform, char** env, Figures* figures) {
    const std::string root = DemoRoot().toStdString();
    const std::string port = std::to_string(busdev::FreeUdpPort());
    const std::vector<std::string> minimal{MINIMAL_PATH, "-platform", platform};
    const std::vector<std::string> panel{TESSARO_PATH,  "--root",       root,
                                         "--local-ips", "127.0.0.1",    "--port",
                                         port,          "--no-dialogs", "--quit-after-startup",
                                         "-platform",   platform};
    std::vector<std::string> earlier;
    if (const std::string path = EarlierPanel(); !path.empty()) {
        earlier = panel;
        earlier[0] = path;
    }
    std::vector<double> minimalMs, panelMs, panelExitMs, earlierMs;
    bool panelFirst = false;
    for (auto _ : state) {
        RunResult m, p, e;
        if (panelFirst) {
            p = RunProcess(panel, env);
            if (!earlier.empty()) e = RunProcess(earlier, env);
            m = RunProcess(minimal, env);
        } else {
            m = RunProcess(minimal, env);
            if (!earlier.empty()) e = RunProcess(earlier, env);
            p = RunProcess(panel, env);
        }
        panelFirst = !panelFirst;
        if (m.status != 0 || p.status != 0 || m.paintMs == 0 || p.paintMs == 0 ||
            (!earlier.empty() && (e.status != 0 || e.paintMs == 0))) {
            state.SkipWithError("a program did not paint and exit with status 0");
            return false;
        }
        if (!earlier.empty()) earlierMs.push_back(e.paintMs);
        state.SetIterationTime(p.paintMs / 1000.0);
        minimalMs.push_back(m.paintMs);
        panelMs.push_back(p.paintMs);
        panelExitMs.push_back(p.exitMs);
        figures->minimalPeakMB = std::max(figures->minimalPeakMB, m.peakMB);
        figures->panelPeakMB = std::max(figures->panelPeakMB, p.peakMB);
    }
    figures->panel = benchstats::Summarise(panelMs);
    figures->minimal = benchstats::Summarise(minimalMs);
    figures->panelExitMs = benchstats::Summarise(panelExitMs).median;
    if (!earlierMs.empty()) {
        figures->earlier = benchstats::Summarise(earlierMs);
        figures->hasEarlier = true;
    }
    benchstats::Report(state, "panel_paint_ms", figures->panel);
    benchstats::Report(state, "minimal_paint_ms", figures->minimal);
    const double ratio = figures->minimal.median > 0 ? figures->panel.median / figures->minimal.median : 0;
    state.counters["x_minimal"] = ratio;
    state.counters["panel_exit_ms_median"] = figures->panelExitMs;
    state.counters["panel_peak_MB"] = figures->panelPeakMB;
    state.counters["minimal_peak_MB"] = figures->minimalPeakMB;
    return true;
}

void BM_FirstPaintPanelBesideMinimalWindow(benchmark::State& state) {
    Figures f;
    if (!RunBeside(state, "offscreen", environ, &f)) return;
    benchstats::PrintBeside("offscreen: home page first paint", f.panel, "minimal window", f.minimal, "ms");
    if (f.hasEarlier)
        benchstats::PrintBeside("offscreen: the earlier build's first paint", f.earlier, "minimal window",
                                f.minimal, "ms");
    const double ratio = f.panel.median / f.minimal.median;
    PrintGoal("offscreen: first paint beside the minimal window", ratio, "x", "x2 or less", ratio <= 2.0);
    std::printf("offscreen: peak memory panel %.1f MB, minimal window %.1f MB\n", f.panelPeakMB,
                f.minimalPeakMB);
    std::fflush(stdout);
}

void BM_FirstPaintOnXDisplay(benchmark::State& state) {
    XDisplay display;
    if (display.Name().empty()) {
        state.SkipWithError("no X display and no Xvfb to start");
        std::printf("X display: none (no DISPLAY and no Xvfb): not measured\n");
        return;
    }
    DisplayEnvironment env(display.Name());
    Figures f;
    if (!RunBeside(state, "xcb", env.Get(), &f)) return;
    const std::string where =
        "X display " + display.Name() + (display.Started() ? " (Xvfb of this run)" : "");
    benchstats::PrintBeside(where + ": home page first paint", f.panel, "minimal window", f.minimal, "ms");
    if (f.hasEarlier)
        benchstats::PrintBeside(where + ": the earlier build's first paint", f.earlier, "minimal window",
                                f.minimal, "ms");
    const double ratio = f.panel.median / f.minimal.median;
    PrintGoal("X display: first paint beside the minimal window", ratio, "x", "x2 or less", ratio <= 2.0);
    PrintGoal("X display: panel peak memory", f.panelPeakMB, " MB", "under 100 MB", f.panelPeakMB < 100.0);
    std::printf("X display: peak memory panel %.1f MB, minimal window %.1f MB\n", f.panelPeakMB,
                f.minimalPeakMB);
    std::fflush(stdout);
}

}  // namespace

BENCHMARK(BM_FirstPaintPanelBesideMinimalWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_FirstPaintOnXDisplay)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv) {
    // QSqlDatabase needs an application object for its driver.
    int qtArgc = 1;
    QCoreApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
