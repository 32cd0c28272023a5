// Vidalko's start-up to its notification-area icon (where there is none, as
// offscreen: to its window's first paint) beside a minimal Qt Widgets window's
// first paint, each a fresh process, alternated run by run on the same
// platform. The figure should stay within twice the floor.
#include "bench_support.h"
#include "tools/busdev/busdev.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

// Milliseconds from spawn to exit; negative when the program failed.
double RunMs(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    double ms = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    posix_spawn_file_actions_destroy(&actions);
    return ms;
}

void BM_VidalkoStartupBesideFirstPaint(benchmark::State& state) {
    QTemporaryDir dir;
    const QString error = clientbench::MakeClientRoot(dir.path());
    if (!error.isEmpty()) return state.SkipWithError(error.toStdString().c_str());
    const std::string root = dir.path().toStdString();
    const std::string port = std::to_string(busdev::FreeUdpPort());
    const std::vector<std::string> floor{FIRST_PAINT_PATH, "-platform", "offscreen"};
    const std::vector<std::string> vidalko{
        VIDALKO_PATH, "--root",        root,           "--local-ips",          "127.0.0.20", "--port",
        port,         "--null-output", "--no-dialogs", "--quit-after-startup", "-platform",  "offscreen"};
    RunMs(floor); // warm the file cache for both
    RunMs(vidalko);
    std::vector<double> figure, base;
    for (auto _ : state) {
        const double b = RunMs(floor);
        const double f = RunMs(vidalko);
        if (b < 0 || f < 0) return state.SkipWithError("a program did not exit with status 0");
        base.push_back(b);
        figure.push_back(f);
        state.SetIterationTime(f / 1000.0);
    }
    clientbench::Report(state, "Vidalko start-up to its icon or first paint", figure,
                        "a minimal Qt window's first paint (floor; the target is at most 2x)", base);
}

} // namespace

BENCHMARK(BM_VidalkoStartupBesideFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv) {
    int qtArgc = 1;
    QCoreApplication app(qtArgc, argv); // QSqlDatabase needs one for its driver
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
