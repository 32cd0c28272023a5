// A play send-out to the first decoded frame: the panel's SendVideoToClient
// (action 3, waiting for its reply) to a video client on loopback whose
// libmpv player (null output) starts the generated two-second clip, until the
// player reports the clip's first frame. The floor is the same player loading
// the same clip directly, alternated run by run. The target is below 300 ms.
#include "bench_support.h"

#include "core/bus/bus_state.h"
#include "core/bus/handoffs.h"
#include "core/bus/receive.h"
#include "core/bus/socket.h"
#include "core/bus/wait.h"
#include "core/data/data_root.h"
#include "media/video/sendout_requests.h"
#include "tools/busdev/busdev.h"
#include "videoclient/mpv/mpv_player.h"
#include "videoclient/video_client.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <clocale>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void BM_PlaySendOutToFirstFrame(benchmark::State& state) {
    QTemporaryDir dir;
    const QString root = dir.path();
    const QString error = clientbench::MakeClientRoot(root);
    if (!error.isEmpty()) return state.SkipWithError(error.toStdString().c_str());
    const QString clip = clientbench::MakeClip(root + "/mnt");
    if (clip.isEmpty()) return state.SkipWithError("ffmpeg is missing: no clip to play");
    data::SetDataRoot(root);
    bus::SetLocalAddressOverride({QStringLiteral("127.0.0.20")});
    bus::Settings().Port = busdev::FreeUdpPort();
    PanelNetwork.PanelSubnet = 1;
    if (!OpenBusSocket(QStringLiteral("127.0.0.1")))
        return state.SkipWithError("cannot open the panel's socket");
    StartReceiver();

    // libmpv is made on a thread of its own, as the programs do; the runs
    // begin once the player holds it.
    videoclient::MpvPlayer player(videoclient::MpvOptions{true, 1.0});
    bool answered = false;
    QObject::connect(&player, &videoclient::MpvPlayer::Ready, [&answered] { answered = true; });
    QObject::connect(&player, &videoclient::MpvPlayer::StartFailed, [&answered] { answered = true; });
    player.StartInBackground();
    if (!bus::WaitUntil([&answered] { return answered; }, 30000) || !player.Started())
        return state.SkipWithError(("no libmpv: " + player.Error()).toStdString().c_str());
    auto client = std::make_unique<videoclient::VideoClient>(&player);
    if (!client->OpenDatabase()) return state.SkipWithError("no client database");
    client->OpenIniFiles();
    client->CreateOnlineTVTable();
    client->LoadLists();
    if (!client->LoadAddressSettings() || !client->OpenBus())
        return state.SkipWithError("cannot open the client");

    bool first = false;
    QObject::connect(&player, &videoclient::MediaPlayer::FirstFrame, [&first] { first = true; });
    const QString address = QStringLiteral("\\\\nas\\videos\\clip.mp4");
    if (!SendVideoToClient(1, 60, 1, 100, address, "Clip", false, 0, false, 0, 0, 0, true, false))
        return state.SkipWithError("the client did not file the clip");
    auto settle = [&player] {
        player.Stop();
        bus::WaitFor(50); // the stop's events pass
    };

    std::vector<double> figure, floor;
    for (auto _ : state) {
        settle();
        first = false;
        auto t0 = Clock::now();
        player.Load(clip, false);
        if (!bus::WaitUntil([&first] { return first; }, 5000)) return state.SkipWithError("no first frame");
        floor.push_back(Ms(t0));

        settle();
        first = false;
        t0 = Clock::now();
        if (!SendVideoToClient(1, 60, 1, 3, address, "Clip", false, 0, false, 0, 0, 0, true, false))
            return state.SkipWithError("no reply to the send-out");
        if (!bus::WaitUntil([&first] { return first; }, 5000)) return state.SkipWithError("no first frame");
        const double ms = Ms(t0);
        figure.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    clientbench::Report(state, "Play send-out to the first decoded frame (target below 300 ms)", figure,
                        "the player loading the clip directly (floor)", floor);
    client.reset();
    StopReceiver();
    bus::CloseBusSocket();
}

} // namespace

BENCHMARK(BM_PlaySendOutToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C"); // libmpv refuses any other
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
