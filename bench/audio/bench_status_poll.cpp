// The audio page's idle status poll with six zones picked: the poll timer
// (every 1000 ms, the current zone's status query and its reply through the
// receive step and the page decoder) beside the same process with the poll
// stopped, alternating window by window; six idle workers wait all along.
// The figure is this process's CPU time (every thread) over wall time, in
// percent of one core; the simulated players run in a process of their own
// (busdev). Goal: under 1%.
//
// The measured time is a minute of polling (and a minute of floor) unless
// TESSARO_POLL_SECONDS gives another (CI needs no minute).
#include "audio/player/melvane_control_multi_zones.h"
#include "audio/player/player_cache.h"
#include "audio/player/player_poll.h"
#include "audio/player/player_replies.h"
#include "audio/player/player_state.h"
#include "bench_stats.h"
#include "core/bus/receive.h"
#include "core/bus/socket.h"
#include "core/bus/wait.h"
#include "core/data/data_root.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr uint8_t kSubnet = 1, kFirstPlayer = 60;
constexpr int kZones = 6;

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// A free UDP port (bound once, then released).
uint16_t FreePort() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    uint16_t port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    if (fd >= 0) ::close(fd);
    return port;
}

class BenchPage : public player::MelvanePageView {
  public:
    uint8_t ZoneSubnetID() const override { return kSubnet; }
    uint8_t ZoneDeviceID() const override { return kFirstPlayer; }
    char SourceCode() const override { return player::kSourceSD; } // the simulated players' zone source
    bool MultiZoneMode() const override { return true; }
    std::vector<player::PlayerWorkerSink*> BusyWorkers() override { return pool->BusyWorkers(); }
    void VolumeChanged(int) override { ++replies; }
    player::TThreadPool* pool = nullptr;
    int replies = 0;
};

int PollSeconds() {
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("TESSARO_POLL_SECONDS", &ok);
    return ok && seconds > 0 ? seconds : 60;
}

void BM_IdleStatusPollBesideIdleLoop(benchmark::State& state) {
    QTemporaryDir dir;
    data::SetDataRoot(dir.path());
    const uint16_t port = FreePort();
    QStringList args{QStringLiteral("--ip"), QStringLiteral("127.0.0.11"), QStringLiteral("--port"),
                     QString::number(port)};
    for (int i = 0; i < kZones; ++i)
        args << QStringLiteral("--device")
             << QStringLiteral("player:%1:%2").arg(kSubnet).arg(kFirstPlayer + i);
    QProcess players;
    players.start(QStringLiteral(BUSDEV_PROGRAM), args);
    if (!players.waitForReadyRead(10000) || !players.readAll().contains("READY"))
        return state.SkipWithError("the simulated players did not start");

    bus::Settings().Port = port;
    PanelNetwork.PanelSubnet = kSubnet;
    if (!OpenBusSocket(QStringLiteral("127.0.0.2"))) return state.SkipWithError("cannot bind");
    StartReceiver();
    player::InstallPlayerHandoffs();
    player::PlayerCache cache(player::PlayerCache::DefaultFolder());
    BenchPage page;
    {
        player::TThreadPool pool(cache);
        pool.CreateDevices(5);
        page.pool = &pool;
        player::MelvaneState.Page = &page;
        // Six zones: one state request each, and a sixth worker.
        std::vector<player::TZoneSelection> zones;
        for (int i = 0; i < kZones; ++i)
            zones.push_back(
                {i + 1, QStringLiteral("Zone %1").arg(i + 1), kSubnet, uint8_t(kFirstPlayer + i)});
        player::TZoneJob job;
        job.Command = player::cmdState;
        pool.StartZoneWorkers(zones, job);
        if (!bus::WaitUntil([&] { return pool.BusyCount() == 0; }, 10000) || pool.WorkerCount() != kZones) {
            player::MelvaneState.Page = nullptr;
            return state.SkipWithError("the six workers did not end idle");
        }

        player::PlayerStatusPoll poll(page, &pool);
        const int total = PollSeconds();
        const int window = std::min(total, 5);
        std::vector<double> figure, floor;
        double pollCpu = 0, pollWall = 0;
        for (auto _ : state) {
            for (int done = 0; done < total; done += window) {
                for (bool polling : {true, false}) {
                    if (polling) poll.Start(1000);
                    const double cpu0 = CpuSeconds();
                    const auto t0 = std::chrono::steady_clock::now();
                    bus::WaitFor(window * 1000);
                    const double wall =
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                    const double cpu = CpuSeconds() - cpu0;
                    poll.Stop();
                    (polling ? figure : floor).push_back(100.0 * cpu / wall);
                    if (polling) pollCpu += cpu, pollWall += wall;
                }
            }
        }
        const auto f = benchstats::Summarise(figure), fl = benchstats::Summarise(floor);
        benchstats::Report(state, "poll_cpu_percent", f);
        benchstats::Report(state, "idle_cpu_percent", fl);
        benchstats::PrintBeside("idle status poll, six zones, " + std::to_string(window) + " s windows", f,
                                "the same process not polling", fl, "% of one core");
        std::printf("over all %.0f s of polling: %.3f%% of one core (goal < 1%%), %d status replies shown\n",
                    pollWall, 100.0 * pollCpu / pollWall, page.replies);
        std::fflush(stdout);
        player::MelvaneState.Page = nullptr;
    }
    player::RemovePlayerHandoffs();
    StopReceiver();
    bus::CloseBusSocket();
    players.terminate(); // the one process this bench started
    if (!players.waitForFinished(5000)) players.kill();
    data::ResetDataRoot();
}

BENCHMARK(BM_IdleStatusPollBesideIdleLoop)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
