// The panel's bus on loopback with simulated players, a temporary data root
// for the playlist cache, and a stand-in for the multi-zone audio page: it
// routes the replies to the pool as the page will and writes the workers'
// events down as the page's memo lines.
#pragma once

#include "audio/player/melvane_control_multi_zones.h"
#include "audio/player/player_cache.h"
#include "audio/player/player_replies.h"
#include "audio/player/player_state.h"
#include "audio/player/player_transfer.h"
#include "core/bus/bus_state.h"
#include "core/bus/receive.h"
#include "core/bus/requests.h"
#include "core/bus/socket.h"
#include "core/bus/wait.h"
#include "core/data/data_root.h"
#include "tools/busdev/busdev.h"
#include "tools/busdev/player_model.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

// Failures show texts and the structs as they are.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
namespace player {
inline void PrintTo(const TZoneSelection& z, std::ostream* os) {
    *os << '{' << z.ZoneID << ", \"" << z.Name.toStdString() << "\", " << int(z.Subnet) << '/'
        << int(z.Device) << '}';
}
inline void PrintTo(const TCategoryLists& l, std::ostream* os) {
    *os << "names " << ::testing::PrintToString(l.Names) << " numbers "
        << ::testing::PrintToString(l.Numbers);
}
} // namespace player

namespace workertest {

// The warnings logged while it lives (from any thread), as "category: text".
class LoggedWarnings {
  public:
    LoggedWarnings() {
        std::lock_guard lock(Mutex());
        Current() = this;
        old_ = qInstallMessageHandler(&Take);
    }
    ~LoggedWarnings() {
        std::lock_guard lock(Mutex());
        qInstallMessageHandler(old_);
        Current() = nullptr;
    }
    LoggedWarnings(const LoggedWarnings&) = delete;
    LoggedWarnings& operator=(const LoggedWarnings&) = delete;

    QStringList Lines() const {
        std::lock_guard lock(Mutex());
        return lines_;
    }

  private:
    static std::mutex& Mutex() {
        static std::mutex mutex;
        return mutex;
    }
    static LoggedWarnings*& Current() {
        static LoggedWarnings* current = nullptr;
        return current;
    }
    static void Take(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        std::lock_guard lock(Mutex());
        if ((type == QtWarningMsg || type == QtCriticalMsg) && Current())
            Current()->lines_ << QString::fromLatin1(context.category ? context.category : "") +
                                     QStringLiteral(": ") + text;
    }
    QtMessageHandler old_ = nullptr;
    QStringList lines_;
};

constexpr uint8_t S = 1;
constexpr uint8_t FirstPlayer = 60; // zone n's player is 60 + n - 1

// The audio page as the reply routing and the workers see it.
class FakePage : public player::MelvanePageView, public player::MelvaneWorkerEvents {
  public:
    uint8_t ZoneSubnetID() const override { return S; }
    uint8_t ZoneDeviceID() const override { return device; }
    char SourceCode() const override { return player::kSourceFTP; }
    bool MultiZoneMode() const override { return true; }
    std::vector<player::PlayerWorkerSink*> BusyWorkers() override {
        return pool ? pool->BusyWorkers() : std::vector<player::PlayerWorkerSink*>{};
    }

    void OnZoneUpdating(const QString& zone) override { Memo(player::ZoneUpdatingLine(zone)); }
    void OnZoneWaitDone(const QString& zone) override { events << QStringLiteral("wait done ") + zone; }
    void OnZoneCacheUpdating(const QString& zone) override { Memo(player::ZoneCacheUpdatingLine(zone)); }
    void OnZoneUpdated(const QString& zone) override { Memo(player::ZoneUpdatedLine(zone)); }
    void OnZoneControlDone(const QString& zone, int command, bool ok) override {
        if (!ok) Memo(player::ZoneControlFailLine(zone, command));
        events << QStringLiteral("done %1 %2 %3").arg(zone).arg(command).arg(ok ? "ok" : "fail");
        ++done;
    }
    void Memo(const QString& line) {
        (closed ? afterClose : memo) << line;
        events << line;
    }

    uint8_t device = FirstPlayer;
    player::TThreadPool* pool = nullptr;
    QStringList memo, afterClose, events;
    int done = 0;
    bool closed = false;
};

class WorkerLoopback : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        data::SetDataRoot(dir.path());
        player::ResetMelvaneState();
        const uint16_t port = busdev::FreeUdpPort();
        ASSERT_NE(port, 0);
        bus::Settings().Port = port;
        PanelNetwork.PanelSubnet = S;
        ASSERT_TRUE(OpenBusSocket(QStringLiteral("127.0.0.2")));
        StartReceiver();
        bus::Timing() = {2000, 3};
        player::TransferTimings() = {2000};
        player::InstallPlayerHandoffs();
        sim = std::make_unique<busdev::Simulator>(QStringLiteral("127.0.0.11"), port);
        cache = std::make_unique<player::PlayerCache>(player::PlayerCache::DefaultFolder());
        ASSERT_TRUE(cache->CreateCacheFolder());
    }
    void TearDown() override {
        if (pool) pool->Close();
        if (sim) sim->Stop();
        player::MelvaneState.Page = nullptr;
        pool.reset();
        sim.reset();
        player::TransferTimings() = {};
        player::SetTagSource({});
        player::ResetMelvaneState();
        bus::ResetBusState();
        data::ResetDataRoot();
    }

    // The player of the next zone (devices 60, 61, ...): a MelvanePlayer
    // or a kind derived from it. Add them all before StartPlayers.
    template <class T = busdev::MelvanePlayer> T& AddPlayer() {
        T& p = sim->Add<T>(S, uint8_t(FirstPlayer + players.size()));
        players.push_back(&p);
        return p;
    }
    // n more players, then the simulator started.
    void StartPlayers(int n = 0) {
        for (int i = 0; i < n; ++i)
            AddPlayer();
        ASSERT_TRUE(sim->Start());
    }
    // The players' state belongs to the simulator's thread: changed under
    // its lock.
    template <class F> void Model(F&& change) {
        auto lock = sim->Lock();
        change();
    }

    // The pool with 5 workers, its events going to the page, which is open.
    void OpenPool(player::WorkerTiming timing = Fast()) {
        pool = std::make_unique<player::TThreadPool>(*cache, timing);
        pool->CreateDevices(5);
        pool->SetEventSink(&page);
        page.pool = pool.get();
        player::MelvaneState.Page = &page;
    }
    static player::WorkerTiming Fast() {
        player::WorkerTiming t;
        t.RoundMs = 250; // every command takes its whole round, acknowledged or not
        t.ListWaitMs = 2000;
        t.FileWaitMs = 2000;
        return t;
    }

    static player::TZoneSelection Zone(int zone) {
        return {zone, QStringLiteral("Zone %1").arg(zone), S, uint8_t(FirstPlayer + zone - 1)};
    }
    static std::vector<player::TZoneSelection> Zones(int n) {
        std::vector<player::TZoneSelection> zones;
        for (int i = 1; i <= n; ++i)
            zones.push_back(Zone(i));
        return zones;
    }
    static player::TZoneJob Command(int command) {
        player::TZoneJob job;
        job.Command = command;
        return job;
    }

    // Processes events until every worker is idle.
    bool AllIdle(int ms = 10000) {
        return bus::WaitUntil([&] { return pool->BusyCount() == 0; }, ms);
    }

    // Returns once every frame the panel sent so far has reached the
    // simulator: frames of one socket arrive in order, so a marker sent now
    // arrives after them.
    void Flush() const {
        constexpr uint16_t kMarker = 0x7FFE; // an operation no device answers
        const auto marker = [](const busdev::Received& r) { return r.op == kMarker; };
        const auto journal = sim->Journal();
        const auto before = std::count_if(journal.begin(), journal.end(), marker);
        pblSendBUF(std::vector<uint8_t>{}, kMarker, 0xFE, 0xFE);
        EXPECT_TRUE(sim->WaitForJournal(
            [&](const auto& j) { return std::count_if(j.begin(), j.end(), marker) > before; }, 5000));
    }

    // The text commands a player received, in order (after a Flush).
    QStringList Texts(uint8_t device) const {
        Flush();
        QStringList texts;
        for (const busdev::Received& r : sim->Journal())
            if (r.op == player::opPlayerTextCommand && r.targetDevice == device)
                texts << QString::fromLatin1(reinterpret_cast<const char*>(r.payload.data()),
                                             qsizetype(r.payload.size()));
        return texts;
    }

    // A cache file's bytes.
    static QByteArray Bytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    std::unique_ptr<busdev::Simulator> sim;
    std::vector<busdev::MelvanePlayer*> players;
    std::unique_ptr<player::PlayerCache> cache;
    std::unique_ptr<player::TThreadPool> pool;
    FakePage page;
};

} // namespace workertest
