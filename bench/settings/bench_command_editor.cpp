// The command-row editor with 500 ticked rows of one lighting macro level:
// - load: creating the editor and loading the rows into its grid (the
//   store's read, the cell texts, the grid's items), beside the floor of
//   reading the same rows from the store alone;
// - save: every row changed (a delay for all rows at once), then the save
//   (the rows' conversions and one transaction of 500 updates), beside the
//   floor of the store's update of the same 500 rows.
// Figure and floor alternate sample by sample in one run.
// Goal: each under 100 ms.
#include "bench_stats.h"
#include "core/data/data_root.h"
#include "core/data/database.h"
#include "core/data/records.h"
#include "core/data/schema.h"
#include "core/data/upgrade.h"
#include "core/page/page_ids.h"
#include "settings/objects/command_editor_page.h"
#include "settings/objects/command_row_store.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>

namespace {

constexpr int kRows = 500;
const settings::CommandOwner kLevel{8, {1}};

double Ms(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

struct Setup {
    QTemporaryDir dir;
    std::vector<int> ids;
    bool ok = false;

    Setup() {
        data::SetDataRoot(dir.path());
        const QString db = dir.filePath("Database/DB.db");
        if (!data::CreateDatabaseFile(db, data::SchemaKind::Panel) || !data::OpenDatabase(db)) return;
        data::UpgradeDatabase();
        QSqlDatabase panel = data::SharedDatabase.PanelConnection();
        {
            data::Transaction transaction(panel);
            QSqlQuery q(panel);
            for (int i = 1; i <= kRows; ++i)
                if (!data::PrepareExec(
                        q,
                        "insert into Macro_Lighting_Object (LightLevelID, ObjectID, OrderID, Remark,"
                        " SubNetID, DeviceID, CommandTypeID, FirstParameter, SecondParameter,"
                        " ThirdParameter, DelayMS) values (1, ?, ?, ?, 1, ?, 4, ?, 75, 90, 0)",
                        {i, i, QString("Light %1").arg(i), 10 + i % 200, 1 + i % 12}))
                    return;
            if (!transaction.commit()) return;
        }
        const char* const types[] = {"Scene",
                                     "Sequence",
                                     "Universal switch",
                                     "Broadcast scene",
                                     "Single channel",
                                     "Broadcast channel",
                                     "Channel with run time",
                                     "Curtain",
                                     "Panel control",
                                     "Music control",
                                     "AC control",
                                     "Security mode",
                                     "Alarm"};
        for (int id = 0; id <= 12; ++id)
            DefinitionLists.ControlTypes.push_back({id, QString::fromLatin1(types[id])});
        DefinitionLists.CurtainStatuses = {{0, "Stop"}, {1, "Open"}, {2, "Close"}};
        for (int i = 1; i <= kRows; ++i)
            ids.push_back(i);
        ok = true;
    }
};

Setup* g_setup = nullptr;

void BM_CommandEditor500Rows(benchmark::State& state) {
    const page::PageContext context;
    std::vector<double> load, loadFloor, save, saveFloor;
    int delay = 0;
    for (auto _ : state) {
        // The floor of the load: the store's read.
        auto t = std::chrono::steady_clock::now();
        const std::vector<TControlObject> rows =
            settings::ReadCommandRowsByID(context.Database(), kLevel, g_setup->ids);
        loadFloor.push_back(Ms(t));
        if (rows.size() != size_t(kRows)) state.SkipWithError("rows missing");

        t = std::chrono::steady_clock::now();
        TfrmSettings_Object_Of_Scene_Setup editor(context);
        editor.LoadSelectedObjects({kLevel, {"All on"}, g_setup->ids});
        load.push_back(Ms(t));
        if (editor.RowCount() != kRows) state.SkipWithError("editor rows missing");

        // Every row changed: a new delay for all rows at once.
        editor.chkSynDelay->setChecked(true);
        editor.strgrdSelectCell(1);
        editor.editDelay->setText(QString::number(++delay % 1000));
        editor.editDelayChange();
        t = std::chrono::steady_clock::now();
        editor.SaveObjects();
        save.push_back(Ms(t));
        if (editor.result() != page::result::kDataChanged) state.SkipWithError("save failed");

        // The floor of the save: the store's update of the same rows.
        std::vector<TControlObject> changed = rows;
        for (TControlObject& r : changed)
            r.DelayMS = ++delay % 1000;
        t = std::chrono::steady_clock::now();
        if (!settings::UpdateCommandRows(context.Database(), kLevel, changed))
            state.SkipWithError("update failed");
        saveFloor.push_back(Ms(t));
    }
    const auto l = benchstats::Summarise(load), lf = benchstats::Summarise(loadFloor);
    const auto s = benchstats::Summarise(save), sf = benchstats::Summarise(saveFloor);
    benchstats::Report(state, "load_ms", l);
    benchstats::Report(state, "save_ms", s);
    benchstats::PrintBeside("editor load, 500 rows", l, "the store's read", lf, "ms");
    benchstats::PrintGoal("editor load, 500 rows", "under 100 ms", l.median < 100);
    benchstats::PrintBeside("editor save, 500 changed rows", s, "the store's update", sf, "ms");
    benchstats::PrintGoal("editor save, 500 changed rows", "under 100 ms", s.median < 100);
}
BENCHMARK(BM_CommandEditor500Rows)->Unit(benchmark::kMillisecond)->Iterations(15);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Setup setup;
    if (!setup.ok) {
        std::fprintf(stderr, "bench_command_editor: setup failed\n");
        return 1;
    }
    g_setup = &setup;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    data::CloseDatabase();
    return 0;
}
