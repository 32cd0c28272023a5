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
// Goal: under 100 ms until the first page's levels show.
//
// A third room has every panel the lights and the status panels bring: five
// lights on two dimmers, two dry contacts and two four-input sensor inputs,
// an AC wall panel and two curtains. Two figures for it:
// - the work of reading every panel: the page opened and, at once, the
//   status refresh and the curtains' choice called by the benchmark, until
//   every panel shows what its devices report; beside one device read's
//   round trip in the same run. Goal: under 100 ms.
// - the page as the program runs it: opened, and nothing called, until the
//   lights, sensors and AC show what their devices report. The lights are
//   read at once; the sensors and the AC first at the status timer's first
//   tick, 3000 ms after the room is shown (the page's required interval), so
//   this figure is that timer plus the page's work. The curtains are not
//   part of it: the first listed system is the lighting, and the curtains
//   are read when the user chooses them. Alternated with the first figure;
//   the wait for the first tick is printed apart. Goal: the first tick plus
//   under 100 ms.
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
#include "pages/zone/zone_ac.h"
#include "pages/zone/zone_control.h"
#include "pages/zone/zone_curtains.h"
#include "pages/zone/zone_lights.h"
#include "pages/zone/zone_sensors.h"
#include "tools/busdev/busdev.h"
#include "tools/busdev/models.h"
#include "tools/skingen/skin_pictures.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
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
        // Room 3: every panel. Five lights on the dimmers 15 (four) and 16;
        // the dry contacts 1 and 2 of 1/60, the inputs 1 and 2 of the
        // four-input sensor 1/61; the AC wall panel 1/63; two curtains of
        // the curtain module 1/62.
        data::PrepareExec(q, "insert into Room (ID, PicName, OrderID) values (3, 'Den.jpg', 3)");
        for (int system : {1, 4, 19, 21})
            data::PrepareExec(q, "insert into System_Of_Room (RoomID, SystemID) values (3, ?)", {system});
        for (int i = 0; i < 5; ++i)
            data::PrepareExec(q, light, {3, i + 1, 15 + i / 4, 1 + i % 4, i + 1});
        data::PrepareExec(q,
                          "alter table Address_Sensor_Of_Room add SensorTypeID INTEGER DEFAULT 0 NOT NULL");
        const QString sensor =
            "insert into Address_Sensor_Of_Room (RoomID, ID, SubNetID, DeviceID, ContactNo, NC,"
            " OrderID, SensorTypeID) values (3, ?, 1, ?, ?, 0, ?, ?)";
        for (int i = 0; i < 4; ++i)
            data::PrepareExec(q, sensor, {i + 1, i < 2 ? 60 : 61, 1 + i % 2, i + 1, i < 2 ? 0 : 1});
        data::PrepareExec(
            q, "insert into Address_Panel_with_AC_Of_Room (RoomID, SubNetID, DeviceID) values (3, 1, 63)");
        for (int c = 1; c <= 2; ++c)
            data::PrepareExec(q,
                              "insert into Address_Curtain_Of_Room (RoomID, ID, OrderID, SubNetID, DeviceID,"
                              " CommandTypeForOpen, FirstParameterForOpen, SecondParameterForOpen,"
                              " CommandTypeForClose, FirstParameterForClose, SecondParameterForClose)"
                              " values (3, ?, ?, 1, 62, 7, ?, 1, 7, ?, 2)",
                              {c, c, c, c});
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
        QDir().mkpath(dir.filePath("Database/Config"));
        QFile names(dir.filePath("Database/Config/English.ini"));
        if (!names.open(QIODevice::WriteOnly)) return;
        names.write("[SensorOKRemark]\n3-1=OK\n3-2=OK\n3-3=OK\n3-4=OK\n");
        names.close();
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
        for (uint8_t d = 15; d <= 16; ++d)
            sim->Add<busdev::Dimmer>(1, d, 4).levels = {30, 60, 0, 90};
        sim->Add<busdev::DryContactSensor>(1, 60, 4);
        sim->Add<busdev::InputSensor>(1, 61);
        sim->Add<busdev::CurtainModule>(1, 62, 2).status = {1, 2};
        sim->Add<busdev::AcPanel>(1, 63).power = 1;
        ok = sim->Start();
    }
    ~Setup() {
        if (sim) sim->Stop();
        StopReceiver();
        bus::CloseBusSocket();
        data::CloseDatabase();
    }
};

constexpr double kPageGoalMs = 100;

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
    benchstats::PrintGoal(what, "under 100 ms", figure.median < kPageGoalMs);
}
BENCHMARK(BM_OpenZonePageUntilLevelsShown)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The status timer's interval: the page reads its sensors, AC and curtains
// first at its first tick.
constexpr double kStatusTimerMs = 3000;

const zone::SensorsPanel& Sensors(const TfrmZoneControl& page) {
    return static_cast<const zone::SensorsPanel&>(*page.sensorPanel);
}
const zone::AcPanel& Ac(const TfrmZoneControl& page) {
    return static_cast<const zone::AcPanel&>(*page.panAC);
}

bool LevelsShown(const TfrmZoneControl& page) {
    for (QLabel* level : page.panLighting->lblLevel)
        if (!level->isHidden() && level->text() == "--") return false;
    return true;
}

bool SensorsAndAcShown(const TfrmZoneControl& page) {
    for (QLabel* status : Sensors(page).lblSensorStatus)
        if (!status->isHidden() && status->text() != "OK") return false;
    return Ac(page).ACStatusRead;
}

std::unique_ptr<TfrmZoneControl> OpenPage(int roomID) {
    auto page = std::make_unique<TfrmZoneControl>(page::PageContext{});
    page->ShowRoom(roomID);
    page->setWindowState(Qt::WindowNoState);
    page->show();
    page->setGeometry(0, 0, 1024, 768);
    page->activateWindow();
    return page;
}

// The work of reading every panel: the page opened until the lights' levels
// show, then the status refresh (the timer's tick) and the curtains' choice
// and read called at once, until every panel shows its devices' states.
bool ReadEveryPanelAtOnce(int roomID) {
    auto page = OpenPage(roomID);
    if (!bus::WaitUntil([&] { return LevelsShown(*page); }, 5000)) return false;
    page->timUpdateStatusTimer();
    page->SelectSystem(roomID, TfrmZoneControl::kCurtains);
    page->panCurtain->RefreshStatus(roomID);
    const auto& curtains = static_cast<const zone::CurtainsPanel&>(*page->panCurtain);
    if (!SensorsAndAcShown(*page)) return false;
    for (const auto& curtain : curtains.ShownCurtains())
        if (!curtain.Status) return false;
    return curtains.ShownCurtains().size() == 2;
}

// The page as the program runs it: opened, nothing called, until the
// lights, the sensors and the AC show their devices' states. *tickMs: when
// the status timer first ticked, in ms after t0.
bool OpenAsTheProgramRunsIt(int roomID, std::chrono::steady_clock::time_point t0, double* tickMs) {
    struct TickSeen : QObject {
        std::chrono::steady_clock::time_point t0;
        double* at;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Timer && *at < 0) *at = Ms(t0);
            return false;
        }
    } seen;
    seen.t0 = t0;
    seen.at = tickMs;
    *tickMs = -1;
    auto page = OpenPage(roomID);
    page->timUpdateStatus->installEventFilter(&seen); // it ticks 3000 ms after ShowRoom
    const bool shown = bus::WaitUntil([&] { return LevelsShown(*page) && SensorsAndAcShown(*page); },
                                      int(kStatusTimerMs) + 5000);
    page->timUpdateStatus->removeEventFilter(&seen);
    return shown && *tickMs >= 0;
}

// range(0): the room.
void BM_ZonePageWorkOfReadingEveryPanel(benchmark::State& state) {
    const int roomID = int(state.range(0));
    if (!ReadEveryPanelAtOnce(roomID)) return state.SkipWithError("panels not read");
    std::vector<double> openMs, readMs;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        if (!ReadEveryPanelAtOnce(roomID)) state.SkipWithError("panels not read");
        openMs.push_back(Ms(t0));
        state.SetIterationTime(openMs.back() / 1000);

        t0 = std::chrono::steady_clock::now();
        if (!SendWaitOp0033(1, 15, true, false)) state.SkipWithError("no reply");
        readMs.push_back(Ms(t0));
    }
    const auto figure = benchstats::Summarise(openMs), read = benchstats::Summarise(readMs);
    benchstats::Report(state, "work_ms", figure);
    benchstats::Report(state, "read_ms", read);
    state.counters["x_read"] = read.median > 0 ? figure.median / read.median : 0;
    const std::string what = "zone page with lights, sensors, AC and curtains, the work of reading every "
                             "panel (status refresh and curtains called at once, not waited for)";
    benchstats::PrintBeside(what, figure, "one device read's round trip", read, "ms");
    benchstats::PrintGoal(what, "under 100 ms", figure.median < kPageGoalMs);
}
BENCHMARK(BM_ZonePageWorkOfReadingEveryPanel)
    ->Arg(3)
    ->Iterations(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// range(0): the room.
void BM_ZonePageAsTheProgramRunsIt(benchmark::State& state) {
    const int roomID = int(state.range(0));
    std::vector<double> runMs, tickMs, afterTickMs, workMs;
    bool runFirst = true;
    for (auto _ : state) {
        auto asRun = [&] {
            const auto t0 = std::chrono::steady_clock::now();
            double tick = -1;
            if (!OpenAsTheProgramRunsIt(roomID, t0, &tick)) state.SkipWithError("sensors or AC not read");
            runMs.push_back(Ms(t0));
            tickMs.push_back(tick);
            afterTickMs.push_back(runMs.back() - tick);
        };
        auto work = [&] {
            const auto t0 = std::chrono::steady_clock::now();
            if (!ReadEveryPanelAtOnce(roomID)) state.SkipWithError("panels not read");
            workMs.push_back(Ms(t0));
        };
        // The figure and the work beside it take turns to go first.
        if (runFirst) {
            asRun();
            work();
        } else {
            work();
            asRun();
        }
        runFirst = !runFirst;
        state.SetIterationTime(runMs.back() / 1000);
    }
    const auto figure = benchstats::Summarise(runMs), work = benchstats::Summarise(workMs),
               tick = benchstats::Summarise(tickMs), afterTick = benchstats::Summarise(afterTickMs);
    benchstats::Report(state, "as_run_ms", figure);
    benchstats::Report(state, "first_tick_ms", tick);
    benchstats::Report(state, "after_tick_ms", afterTick);
    benchstats::Report(state, "work_ms", work);
    const std::string what =
        "zone page with lights, sensors, AC and curtains, as the program runs it, until lights, sensors and "
        "AC show";
    benchstats::PrintBeside(what, figure, "the work of reading every panel", work, "ms");
    std::printf("%s: %.4g ms of it is the wait for the status timer's first tick (its interval is %.0f ms; "
                "a coarse timer may tick up to 5%% early or late), which decides when the sensors and the "
                "AC are first read (the lights are read at once, the curtains when chosen); from the tick "
                "to every panel shown: %.3g ms (IQR %.3g)\n",
                what.c_str(), tick.median, kStatusTimerMs, afterTick.median, afterTick.Spread());
    benchstats::PrintGoal(what, "the status timer's first tick plus under 100 ms",
                          afterTick.median < kPageGoalMs);
}
BENCHMARK(BM_ZonePageAsTheProgramRunsIt)
    ->Arg(3)
    ->Iterations(10)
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
