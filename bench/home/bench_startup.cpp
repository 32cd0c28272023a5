// Start-up of the whole panel process to its home page (tessaro
// --quit-after-startup on a demo data root: databases, language file,
// generated skin, a house of four rooms) beside a minimal Qt Widgets program
// that shows one window and quits, in the same run and on the same platform
// (offscreen). Each run is a fresh process; its peak memory comes from wait4.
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
#include <vector>

extern char** environ;

namespace {

struct RunResult {
    double seconds = 0;
    double peakMB = 0;
    int status = -1;
};

RunResult RunProcess(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    RunResult r;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) return r;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.peakMB = double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    posix_spawn_file_actions_destroy(&actions);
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

double g_baselineSeconds = 0;

void Measure(benchmark::State& state, const std::vector<std::string>& args, bool baseline) {
    double total = 0, peak = 0;
    int runs = 0;
    for (auto _ : state) {
        const RunResult r = RunProcess(args);
        if (r.status != 0) {
            state.SkipWithError("the program did not exit with status 0");
            return;
        }
        state.SetIterationTime(r.seconds);
        total += r.seconds;
        peak = std::max(peak, r.peakMB);
        ++runs;
    }
    const double mean = runs ? total / runs : 0;
    state.counters["peak_MB"] = peak;
    if (baseline)
        g_baselineSeconds = mean;
    else if (g_baselineSeconds > 0)
        state.counters["x_minimal"] = mean / g_baselineSeconds;
}

void BM_MinimalWidgetsWindow(benchmark::State& state) {
    Measure(state, {MINIMAL_PATH, "-platform", "offscreen"}, true);
}

void BM_PanelStartupToHomePage(benchmark::State& state) {
    const std::string root = DemoRoot().toStdString();
    const std::string port = std::to_string(busdev::FreeUdpPort());
    Measure(state,
            {TESSARO_PATH, "--root", root, "--local-ips", "127.0.0.1", "--port", port, "--no-dialogs",
             "--quit-after-startup", "-platform", "offscreen"},
            false);
}

}  // namespace

BENCHMARK(BM_MinimalWidgetsWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PanelStartupToHomePage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv) {
    // QSqlDatabase needs an application object for its driver.
    int qtArgc = 1;
    QCoreApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
