// UpgradeDatabase on a database that is already current: it should only read.
// Baselines in the same run: one small SELECT, and one table probe.
#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "core/data/database.h"
#include "core/data/schema.h"
#include "core/data/upgrade.h"

namespace {

// The temporary root holding both database files, made by PrepareCurrentRoot and deleted at the
// end of main after the databases are closed.
QTemporaryDir* g_dir = nullptr;

// Creates, opens and upgrades both databases once, so that every later UpgradeDatabase call meets
// a current schema; false when creating or opening fails, and main then exits with 1.
bool PrepareCurrentRoot() {
    g_dir = new QTemporaryDir;
    const QString panel = g_dir->filePath("Database/DB.db");
    const QString media = g_dir->filePath("Database/Video/Video.db");
    if (!data::CreateDatabaseFile(panel, data::SchemaKind::Panel) ||
        !data::CreateDatabaseFile(media, data::SchemaKind::Media))
        return false;
    if (!data::OpenDatabase(panel) || !data::OpenMediaDatabase(media)) return false;
    data::UpgradeDatabase();
    return true;
}

// Sums SQLite's total_changes(), the rows changed since the connection opened, over the panel and
// media connections; a failed query adds nothing.
long long TotalChanges() {
    long long sum = 0;
    for (const QSqlDatabase& db :
         {data::SharedDatabase.PanelConnection(), data::SharedDatabase.MediaConnection()}) {
        QSqlQuery q(db);
        if (q.exec("select total_changes()") && q.next()) sum += q.value(0).toLongLong();
    }
    return sum;
}

void BM_UpgradeCurrentDatabase(benchmark::State& state) {
    const long long before = TotalChanges();
    for (auto _ : state)
        data::UpgradeDatabase();
    // Checked once after all iterations, so one write anywhere fails the run without naming the
    // iteration.
    if (TotalChanges() != before) state.SkipWithError("the upgrade wrote to a current database");
}
BENCHMARK(BM_UpgradeCurrentDatabase)->Unit(benchmark::kMillisecond);

void BM_BaselineSelectOne(benchmark::State& state) {
    QSqlQuery& q = data::SharedDatabase.PanelQuery(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(data::QueryHasRecords(q, "select * from Room where ID=?", {0}));
}
BENCHMARK(BM_BaselineSelectOne)->Unit(benchmark::kMicrosecond);

void BM_BaselineFindTable(benchmark::State& state) {
    const QSqlDatabase db = data::SharedDatabase.PanelConnection();
    for (auto _ : state)
        benchmark::DoNotOptimize(data::FindTable(db, "Community_Notice"));
}
BENCHMARK(BM_BaselineFindTable)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // The application object comes before any database work.
    QCoreApplication app(argc, argv);
    if (!PrepareCurrentRoot()) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Closed before g_dir is deleted, which removes the files under the connections.
    data::CloseDatabase();
    delete g_dir;
    return 0;
}
