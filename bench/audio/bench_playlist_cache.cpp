// A playlist of 8192 songs read from the player by path: its data replies
// (1024-byte chunks, each a long frame) taken through the receive filter and
// the reply routing into the transfer, which decodes them and asks for each
// next chunk, and the decoded playlist written to the zone's cache; beside
// reading the same file's bytes from a file, alternating sample by sample.
// Goal: under 50 ms.
#include "audio/player/player_cache.h"
#include "audio/player/player_commands.h"
#include "audio/player/player_replies.h"
#include "audio/player/player_transfer.h"
#include "bench_stats.h"
#include "core/bus/receive.h"
#include "core/bus/socket.h"
#include "core/data/data_root.h"
#include "tools/busdev/busdev.h"
#include "tools/busdev/player_model.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>

namespace {

// kPlayer is the device address used by both the simulator device and the transfer's Open, so the
// data replies' sender matches the transfer.
constexpr uint8_t kSubnet = 1, kPlayer = 60;
constexpr int kSongs = 8192;
const QString kPath = QStringLiteral("\\FTP_PLS\\Big.PLS");

// Answers a by-path open with the file's size and nothing else: the bench
// hands the data replies over itself.
class OpenOnly : public busdev::Device {
  public:
    OpenOnly(uint32_t size) : Device(kSubnet, kPlayer, 0x0110), size_(size) {}
    std::vector<busdev::Reply> Handle(const busdev::Received& f) override {
        const auto& p = f.payload;
        // Only by-path requests of at least 4 bytes whose first byte is 0 get an answer; the reply
        // echoes bytes 1 and 2 into reply bytes 2 and 3, where AcceptLocked compares them with the
        // transfer's tags, then gives the size big-endian.
        if (f.op != player::opPlayerFileReadByPath || p.size() < 4 || p[0] != 0) return {};
        return {{uint16_t(f.op + 1),
                 {0xF8, 0, p[1], p[2], uint8_t(size_ >> 24), uint8_t(size_ >> 16), uint8_t(size_ >> 8),
                  uint8_t(size_)}}};
    }

  private:
    uint32_t size_;
};

// The player's data replies for the whole file, as datagrams.
std::vector<std::vector<uint8_t>> DataReplies(const QByteArray& file) {
    std::vector<std::vector<uint8_t>> datagrams;
    // Chunks of kChunkSize each, the last holding whatever remains.
    for (qsizetype offset = 0; offset < file.size(); offset += player::kChunkSize) {
        const auto count = uint16_t(std::min<qsizetype>(player::kChunkSize, file.size() - offset));
        // [length (2), 0xF8, 1, r1, r2, offset (4), count (2), data]
        std::vector<uint8_t> payload(12 + count);
        // The tag bytes 7 and 9 are fixed, since the transfer's accept step reads only bytes 2, 3
        // and 10-11 here; bytes 6-9 carry the chunk's offset.
        const uint8_t head[12] = {uint8_t((12 + count) >> 8),
                                  uint8_t(12 + count),
                                  0xF8,
                                  1,
                                  7,
                                  9,
                                  uint8_t(offset >> 24),
                                  uint8_t(offset >> 16),
                                  uint8_t(offset >> 8),
                                  uint8_t(offset),
                                  uint8_t(count >> 8),
                                  uint8_t(count)};
        std::copy(std::begin(head), std::end(head), payload.begin());
        std::copy(file.begin() + offset, file.begin() + offset + count, payload.begin() + 12);
        bus::FrameHeader h;
        // The sender matches the simulator's address and the transfer's subnet and device, which
        // is what Deliver matches on.
        h.senderIP = {127, 0, 0, 11};
        h.senderSubnet = kSubnet;
        h.senderDevice = kPlayer;
        h.operation = player::opPlayerFileReadByPath + 1;
        h.targetSubnet = 1;
        h.targetDevice = 0xFA;
        datagrams.push_back(bus::BuildDatagram(h, payload, true));
    }
    return datagrams;
}

double Ms(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void BM_PlaylistToCacheBesideFileRead(benchmark::State& state) {
    QTemporaryDir dir;
    // The cache writes under this temporary root, which is removed along with dir.
    data::SetDataRoot(dir.path());
    busdev::MelvanePlayer::Category big{5, QStringLiteral("Big.PLS"), {}};
    for (int i = 1; i <= kSongs; ++i)
        big.songs << QStringLiteral("Song %1 \u2013 Some Artist").arg(i, 4, 10, QLatin1Char('0'));
    const QByteArray file = busdev::MelvanePlayer::FileByPath(big);
    const auto replies = DataReplies(file);
    const QString copy = dir.path() + QStringLiteral("/Big.PLS");
    {
        QFile f(copy);
        if (!f.open(QIODevice::WriteOnly) || f.write(file) != file.size())
            return state.SkipWithError("no file");
    }

    const uint16_t port = busdev::FreeUdpPort();
    bus::Settings().Port = port;
    PanelNetwork.PanelSubnet = 1;
    if (!OpenBusSocket(QStringLiteral("127.0.0.2"))) return state.SkipWithError("cannot bind");
    StartReceiver();
    player::InstallPlayerHandoffs();
    busdev::Simulator sim(QStringLiteral("127.0.0.11"), port);
    sim.Add<OpenOnly>(uint32_t(file.size()));
    if (!sim.Start()) return state.SkipWithError("no simulator");

    player::PlayerCache cache(player::PlayerCache::DefaultFolder());
    cache.CreateCacheFolder();
    const bus::Ipv4 sender{127, 0, 0, 11}, panel{127, 0, 0, 2};
    std::vector<double> figure, floor, writes;
    for (auto _ : state) {
        // The floor: the file's bytes from a file.
        auto t0 = std::chrono::steady_clock::now();
        QFile f(copy);
        f.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(f.readAll());
        f.close();
        floor.push_back(Ms(t0));

        // Untimed: a fresh cache, the transfer opened on the player.
        cache.DeleteCache(2, player::kSourceFTP);
        sim.ClearJournal();
        // A new transfer for each sample: it registers here and leaves the registry at the end of
        // the loop body.
        player::PlayerTransfer transfer(player::PlaylistKind::ByPath);
        // Open blocks until OpenOnly's size reply arrives; the bench then supplies the data
        // replies itself.
        if (!transfer.Open(kPath, kSubnet, kPlayer)) return state.SkipWithError("no open reply");

        t0 = std::chrono::steady_clock::now();
        // Each accepted datagram is routed to the transfer, which decodes its chunk and sends the
        // next read request; these sends fall inside the timed span.
        for (const auto& d : replies)
            if (const auto view = bus::AcceptDatagram(d.data(), d.size(), sender, panel))
                player::HandleMelvaneFrame(*view);
        const auto t1 = std::chrono::steady_clock::now();
        const bool stored = cache.StorePlaylist(2, player::kSourceFTP, transfer.Result());
        figure.push_back(Ms(t0));
        // figure spans both decoding and the cache write; writes spans the write alone.
        writes.push_back(Ms(t1));
        // Checked after the timing, so the check is not counted.
        if (transfer.Status().State != player::TransferState::Complete || !stored ||
            transfer.Result().Songs.size() != kSongs)
            return state.SkipWithError("the playlist did not arrive whole");
    }
    const auto f = benchstats::Summarise(figure), fl = benchstats::Summarise(floor);
    benchstats::Report(state, "decode_and_cache_ms", f);
    benchstats::Report(state, "file_read_ms", fl);
    benchstats::PrintBeside("8192-song playlist, 1025 long frames decoded and cached (goal < 50 ms)", f,
                            "reading its 1 MB from a file", fl, "ms");
    const auto w = benchstats::Summarise(writes);
    benchstats::Report(state, "cache_write_ms", w);
    std::printf("  of which the cache write (three files, 8192 songs): %.3g ms (IQR %.3g)\n", w.median,
                w.Spread());
    std::fflush(stdout);
    // Teardown undoes the setup in reverse order.
    sim.Stop();
    player::RemovePlayerHandoffs();
    StopReceiver();
    bus::CloseBusSocket();
    data::ResetDataRoot();
}

// A fixed 30 samples, timed by the wall clock and reported in milliseconds.
BENCHMARK(BM_PlaylistToCacheBesideFileRead)->Iterations(30)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The Qt application object lives for the whole benchmark run.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
