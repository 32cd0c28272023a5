// Opening the zone page of a room until the levels of its first page of
// lights show: creating the page, filling it for the room, showing it and
// reading the channel levels (0x0033) of the dimmers behind the page's five
// light tiles, with simulated dimmers answering on loopback. Beside it, in
// the same run and alternating: the floor, the same channel-level reads made
// directly, and the page's own shares: creating and filling it, and that
// with showing it until its first paint, both without reads.
// Two rooms: ten lights on three dimmers of four channels (the first page's
// five lights on two dimmers: two reads), and 100 lights on 20 dimmers of
// five channels, spread over the dimmers (the first page's five lights on
// five dimmers: five reads).
#include "bench_stats.h"
#include "core/bus/bus_state.h"
#include "core/bus/receive.h"
#include "core/bus/requests.h"
#include "core/bus/socket.h"
#include "core/bus/wait.h"
#include "core/data/data_root.h"
#include "core/data/database.h"
#include "core/data/schema.h"
#include "core/ui/language_files.h"
#include "pages/zone/zone_control.h"
#include "pages/zone/zone_lights.h"
#include "tools/busdev/busdev.h"
#include "tools/skingen/skin_pictures.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <set>

namespace {

struct Setup {
    QTemporaryDir dir;
    std::unique_ptr<busdev::Simulator> sim;
    bool ok = false;

    Setup() {
        data::SetDataRoot(dir.path());
        const QString db = dir.filePath("Database/DB.db");
        if (!data::CreateDatabaseFile(db, data::SchemaKind::Panel) || !data::OpenDatabase(db)) return;
        QSqlQuery q(data::SharedDatabase.PanelConnection());
        data::PrepareExec(q, "insert into Room (ID, PicName, OrderID) values (1, 'Living room.jpg', 1)");
        data::PrepareExec(q, "insert into Room (ID, PicName, OrderID) values (2, 'Hall.jpg', 2)");
        data::PrepareExec(q, "insert into System_Of_Room (RoomID, SystemID) values (1, 1)");
        data::PrepareExec(q, "insert into System_Of_Room (RoomID, SystemID) values (2, 1)");
        const QString light =
            "insert into Address_Light_Of_Room (RoomID, LightID, SubNetID, DeviceID, Channel,"
            " LightLevel, IconID, OrderID, CanDimming) values (?, ?, 1, ?, ?, 80, 1, ?, 1)";
        data::Transaction transaction(data::SharedDatabase.PanelConnection());
        // Room 1: ten lights on three dimmers of four channels (12, 13, 14).
        for (int i = 0; i < 10; ++i)
            data::PrepareExec(q, light, {1, i + 1, 12 + i / 4, 1 + i % 4, i + 1});
        // Room 2: 100 lights on 20 dimmers of five channels (30-49), one
        // dimmer after the other.
        for (int i = 0; i < 100; ++i)
            data::PrepareExec(q, light, {2, i + 1, 30 + i % 20, 1 + i / 20, i + 1});
        transaction.commit();
        // The generated skin and the light pictures, as in an installation.
        if (!skingen::GenerateSkins(dir.path(), {0})) return;
        for (const char* name : {"Light on.jpg", "Light off.jpg"}) {
            const skingen::Picture icon{QString("ByZone/Lighting/Light/") + name,
                                        skingen::Look::Glyph,
                                        QStringLiteral("\u2600"),
                                        {},
                                        {}};
            const QString path = dir.filePath("ScreenPic0/" + icon.path);
            QDir().mkpath(QFileInfo(path).path());
            if (!skingen::Render(icon, 0).save(path, "JPG", 90)) return;
        }
        QDir().mkpath(dir.filePath("Language"));
        QFile text(dir.filePath("Language/English.ini"));
        if (!text.open(QIODevice::WriteOnly)) return;
        text.write("[ZoneControl]\n00000=--\n");
        text.close();
        ui::OpenLanguageFilesByName("English.ini");

        const uint16_t port = busdev::FreeUdpPort();
        bus::Settings().Port = port;
        PanelNetwork.PanelSubnet = 1;
        if (!OpenBusSocket(QStringLiteral("127.0.0.2"))) return;
        StartReceiver();
        sim = std::make_unique<busdev::Simulator>(QStringLiteral("127.0.0.41"), port);
        for (uint8_t d = 12; d <= 14; ++d) {
            auto& dimmer = sim->Add<busdev::Dimmer>(1, d, 4);
            dimmer.levels = {30, 60, 0, 90};
        }
        for (uint8_t d = 30; d < 50; ++d) {
            auto& dimmer = sim->Add<busdev::Dimmer>(1, d, 5);
            dimmer.levels = {30, 60, 0, 90, 100};
        }
        ok = sim->Start();
    }
    ~Setup() {
        if (sim) sim->Stop();
        StopReceiver();
        bus::CloseBusSocket();
        data::CloseDatabase();
    }
};

double Ms(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Opens the page for a room, shows it and waits until every shown light tile
// has its level; the dimmers it read.
bool OpenUntilLevelsShown(int roomID, std::set<int>* dimmers) {
    auto page = std::make_unique<TfrmZoneControl>(page::PageContext{});
    page->ShowRoom(roomID);
    page->setWindowState(Qt::WindowNoState);
    page->show();
    page->setGeometry(0, 0, 1024, 768);
    page->activateWindow();
    const bool shown = bus::WaitUntil(
        [&] {
            for (QLabel* level : page->panLighting->lblLevel)
                if (!level->isHidden() && level->text() == "--") return false;
            return true;
        },
        5000);
    for (const zone::LightDevice& d : page->panLighting->LightDeviceList)
        if (d.InUse) dimmers->insert(d.DeviceID);
    return shown;
}

// Creates, fills and shows the page until it has been painted, with the
// reads stopped.
bool ShowWithoutReads(int roomID) {
    struct PaintSeen : QObject {
        bool painted = false;
        bool eventFilter(QObject*, QEvent* e) override {
            painted = painted || e->type() == QEvent::Paint;
            return false;
        }
    } seen;
    BusCloseFlags.ZoneReadStop = true;
    auto page = std::make_unique<TfrmZoneControl>(page::PageContext{});
    page->installEventFilter(&seen);
    page->ShowRoom(roomID);
    page->setWindowState(Qt::WindowNoState);
    page->show();
    page->setGeometry(0, 0, 1024, 768);
    page->activateWindow();
    const bool painted = bus::WaitUntil([&] { return seen.painted; }, 5000);
    QCoreApplication::processEvents(); // the paint itself
    page.reset();
    BusCloseFlags.ZoneReadStop = false;
    return painted;
}

// range(0): the room.
void BM_OpenZonePageUntilLevelsShown(benchmark::State& state) {
    const int roomID = int(state.range(0));
    std::set<int> dimmers;
    if (!OpenUntilLevelsShown(roomID, &dimmers) || dimmers.empty())
        return state.SkipWithError("levels not shown");
    std::vector<double> openMs, readsMs, buildMs, showMs;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        std::set<int> read;
        if (!OpenUntilLevelsShown(roomID, &read)) state.SkipWithError("levels not shown");
        openMs.push_back(Ms(t0));
        state.SetIterationTime(openMs.back() / 1000);

        t0 = std::chrono::steady_clock::now();
        for (int d : dimmers)
            if (!SendWaitOp0033(1, uint8_t(d), true, false)) state.SkipWithError("no reply");
        readsMs.push_back(Ms(t0));

        t0 = std::chrono::steady_clock::now();
        {
            auto page = std::make_unique<TfrmZoneControl>(page::PageContext{});
            page->ShowRoom(roomID);
        }
        buildMs.push_back(Ms(t0));

        t0 = std::chrono::steady_clock::now();
        if (!ShowWithoutReads(roomID)) state.SkipWithError("not painted");
        showMs.push_back(Ms(t0));
    }
    const auto figure = benchstats::Summarise(openMs), reads = benchstats::Summarise(readsMs),
               build = benchstats::Summarise(buildMs), show = benchstats::Summarise(showMs);
    benchstats::Report(state, "open_ms", figure);
    benchstats::Report(state, "reads_ms", reads);
    benchstats::Report(state, "build_ms", build);
    benchstats::Report(state, "show_ms", show);
    state.counters["dimmers_read"] = double(dimmers.size());
    state.counters["x_reads"] = reads.median > 0 ? figure.median / reads.median : 0;
    const std::string what = roomID == 1 ? "zone page, 10 lights on 3 dimmers, open until levels show"
                                         : "zone page, 100 lights on 20 dimmers, open until levels show";
    benchstats::PrintBeside(what, figure, std::to_string(dimmers.size()) + " channel-level reads alone",
                            reads, "ms");
    benchstats::PrintBeside(what, figure, "creating and filling the page without reads", build, "ms");
    benchstats::PrintBeside(what, figure, "creating, filling and showing it (first paint) without reads",
                            show, "ms");
}
BENCHMARK(BM_OpenZonePageUntilLevelsShown)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Setup setup;
    if (!setup.ok) {
        std::fprintf(stderr, "bench_zone_open: setup failed\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
