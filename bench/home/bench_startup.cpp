// Start-up of the whole panel process to the first paint of its home page
// (tessaro --quit-after-startup on a demo data root: databases, language
// file, generated skin, a house of four rooms) beside its floor: a minimal Qt
// Widgets program that shows one full-screen window, both on the same
// platform (offscreen). The two alternate run by run; each run is a fresh
// process, timed from its start to the line it prints after its first paint;
// its peak memory comes from wait4. Goal: the panel's median at most twice
// the minimal window's, and under 100 MB.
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
#include <cstdio>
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

RunResult RunProcess(const std::vector<std::string>& args) {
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
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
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

// Both programs, alternating run by run (which goes first alternates too).
void BM_FirstPaintPanelBesideMinimalWindow(benchmark::State& state) {
    const std::string root = DemoRoot().toStdString();
    const std::string port = std::to_string(busdev::FreeUdpPort());
    const std::vector<std::string> minimal{MINIMAL_PATH, "-platform", "offscreen"};
    const std::vector<std::string> panel{TESSARO_PATH,  "--root",       root,
                                         "--local-ips", "127.0.0.1",    "--port",
                                         port,          "--no-dialogs", "--quit-after-startup",
                                         "-platform",   "offscreen"};
    std::vector<double> minimalMs, panelMs, panelExitMs;
    double minimalPeak = 0, panelPeak = 0;
    bool panelFirst = false;
    for (auto _ : state) {
        RunResult m, p;
        if (panelFirst) {
            p = RunProcess(panel);
            m = RunProcess(minimal);
        } else {
            m = RunProcess(minimal);
            p = RunProcess(panel);
        }
        panelFirst = !panelFirst;
        if (m.status != 0 || p.status != 0 || m.paintMs == 0 || p.paintMs == 0) {
            state.SkipWithError("a program did not paint and exit with status 0");
            return;
        }
        state.SetIterationTime(p.paintMs / 1000.0);
        minimalMs.push_back(m.paintMs);
        panelMs.push_back(p.paintMs);
        panelExitMs.push_back(p.exitMs);
        minimalPeak = std::max(minimalPeak, m.peakMB);
        panelPeak = std::max(panelPeak, p.peakMB);
    }
    const auto figure = benchstats::Summarise(panelMs), floor = benchstats::Summarise(minimalMs);
    benchstats::Report(state, "panel_paint_ms", figure);
    benchstats::Report(state, "minimal_paint_ms", floor);
    state.counters["x_minimal"] = floor.median > 0 ? figure.median / floor.median : 0;
    state.counters["panel_exit_ms_median"] = benchstats::Summarise(panelExitMs).median;
    state.counters["panel_peak_MB"] = panelPeak;
    state.counters["minimal_peak_MB"] = minimalPeak;
    benchstats::PrintBeside("home page first paint", figure, "minimal window", floor, "ms");
    std::printf("peak memory: panel %.1f MB, minimal window %.1f MB (goal: x2 or less, under 100 MB)\n",
                panelPeak, minimalPeak);
}

}  // namespace

BENCHMARK(BM_FirstPaintPanelBesideMinimalWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

int main(int argc, char** argv) {
    // QSqlDatabase needs an application object for its driver.
    int qtArgc = 1;
    QCoreApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
