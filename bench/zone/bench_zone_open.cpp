// Opening the zone page for a room with ten lights until its first status
// read is shown, with simulated dimmers answering on loopback; beside it the
// baseline of one channel-level read (0x0033 and its reply) in the same run.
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
#include <cstdio>
#include <memory>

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
        data::PrepareExec(q, "insert into System_Of_Room (RoomID, SystemID) values (1, 1)");
        // Ten lights on three dimmers of four channels.
        for (int i = 0; i < 10; ++i)
            data::PrepareExec(
                q,
                "insert into Address_Light_Of_Room (RoomID, LightID, SubNetID, DeviceID, Channel,"
                " LightLevel, IconID, OrderID, CanDimming) values (1, ?, 1, ?, ?, 80, 1, ?, 1)",
                {i + 1, 12 + i / 4, 1 + i % 4, i + 1});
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
        ok = sim->Start();
    }
    ~Setup() {
        if (sim) sim->Stop();
        StopReceiver();
        bus::CloseBusSocket();
        data::CloseDatabase();
    }
};

void BM_ReadChannelLevels(benchmark::State& state) {
    for (auto _ : state) {
        if (!SendWaitOp0033(1, 12, true, false)) state.SkipWithError("no reply");
    }
}
BENCHMARK(BM_ReadChannelLevels)->UseRealTime()->Unit(benchmark::kMillisecond);

// The share of creating the page and filling it for the room (no read yet:
// the page is not shown).
void BM_CreatePageAndShowRoom(benchmark::State& state) {
    for (auto _ : state) {
        auto page = std::make_unique<TfrmZoneControl>(page::PageContext{});
        page->ShowRoom(1);
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreatePageAndShowRoom)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_OpenZonePageUntilLevelsShown(benchmark::State& state) {
    for (auto _ : state) {
        auto owner = std::make_unique<TfrmZoneControl>(page::PageContext{});
        TfrmZoneControl& page = *owner;
        page.ShowRoom(1);
        page.setWindowState(Qt::WindowNoState);
        page.show();
        page.setGeometry(0, 0, 1024, 768);
        page.activateWindow();
        const bool shown = bus::WaitUntil(
            [&] {
                for (QLabel* level : page.panLighting->lblLevel)
                    if (level->text() == "--") return false;
                return true;
            },
            5000);
        if (!shown) state.SkipWithError("levels not shown");
        state.PauseTiming();
        owner.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenZonePageUntilLevelsShown)->UseRealTime()->Unit(benchmark::kMillisecond);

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
