// The media library's speed goals, each beside its floor in the same run,
// sample by sample alternated:
// - importing a generated tree of 10,000 files five folder levels deep,
//   against walking the same tree alone: within 3x and under 10 s, with
//   flat memory (the resident size after the last import is no more than
//   8 MB above the one after the first);
// - a search over 10,000 videos (seven columns, one page of names and the
//   count), against reading all 10,000 names: under 20 ms;
// - a video's information picture of 12000 x 9000 shown at 1024 x 600 (the
//   page's picture), decoded at the size shown, against decoding the whole
//   picture as the page did before: under 1 s, and under 32 MB more at the
//   peak than before the picture was loaded.
#include "bench_stats.h"

#include "core/data/database.h"
#include "core/data/schema.h"
#include "core/data/upgrade.h"
#include "core/ui/pictures.h"
#include "media/video/library_import.h"
#include "media/video/library_store.h"

#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>
#include <malloc.h>

namespace {

QTemporaryDir* g_dir = nullptr;
constexpr int kFiles = 10000;

// The resident size in kB (VmRSS of /proc/self/status).
long ResidentKB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// Five levels of four folders each (1,024 leaf folders) holding 10,000 video
// files between them, and a cover picture in every eighth leaf, each one
// different (as real covers are: none is the copy of one stored before).
// Each folder's name is its own on its level ("Year 2.3" under "Genre 2"),
// since the import files the folders of one name on one level as one.
QString MakeTree() {
    const QString root = g_dir->filePath(QStringLiteral("share"));
    QImage cover(60, 90, QImage::Format_RGB32);
    int leaf = 0, files = 0;
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b)
            for (int c = 0; c < 4; ++c)
                for (int d = 0; d < 4; ++d)
                    for (int e = 0; e < 4; ++e, ++leaf) {
                        const QString folder =
                            QStringLiteral("%1/Genre %2/Year %2.%3/Part %2.%3.%4/Disc %2.%3.%4.%5/Set %6")
                                .arg(root)
                                .arg(a)
                                .arg(b)
                                .arg(c)
                                .arg(d)
                                .arg(e);
                        QDir().mkpath(folder);
                        const int here = leaf < kFiles % 1024 ? kFiles / 1024 + 1 : kFiles / 1024;
                        for (int f = 0; f < here; ++f, ++files) {
                            QFile file(QStringLiteral("%1/Film %2.avi").arg(folder).arg(files));
                            if (!file.open(QIODevice::WriteOnly)) return {};
                        }
                        if (leaf % 8 == 0) { // a picture of its own: each is copied
                            cover.fill(QColor::fromHsv(leaf % 360, 160 + leaf % 96, 200));
                            cover.save(folder + QStringLiteral("/cover.jpg"), "JPG");
                        }
                    }
    return files == kFiles ? root : QString();
}

bool OpenLibrary() {
    const QString panel = g_dir->filePath("Database/DB.db");
    const QString media = g_dir->filePath("Database/Video/Video.db");
    if (!data::CreateDatabaseFile(panel, data::SchemaKind::Panel) ||
        !data::CreateDatabaseFile(media, data::SchemaKind::Media))
        return false;
    if (!data::OpenDatabase(panel) || !data::OpenMediaDatabase(media)) return false;
    data::UpgradeDatabase();
    return true;
}

void EmptyLibrary() {
    QSqlQuery q(data::SharedDatabase.MediaConnection());
    for (const char* sql :
         {"delete from Video_Info", "delete from Video_Category_def", "delete from Video_Category_RS"})
        q.exec(QString::fromLatin1(sql));
    QDir(g_dir->filePath("pic")).removeRecursively();
}

int Walk(const QString& root) {
    int files = 0;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (it.fileInfo().isFile()) ++files;
    }
    return files;
}

void BM_ImportTenThousandFiles(benchmark::State& state) {
    const QString root = MakeTree();
    if (root.isEmpty()) return state.SkipWithError("cannot make the tree");
    std::vector<double> imports, walks;
    std::vector<long> resident;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const int walked = Walk(root);
        walks.push_back(t.nsecsElapsed() / 1e6);
        if (walked < kFiles) return state.SkipWithError("the walk missed files");

        EmptyLibrary();
        media::VideoImporter importer(data::SharedDatabase.MediaConnection(), g_dir->filePath("pic"));
        t.restart();
        const media::ImportReport report = importer.Run(root, QStringLiteral("\\\\nas\\films"), {});
        imports.push_back(t.nsecsElapsed() / 1e6);
        state.SetIterationTime(imports.back() / 1e3);
        resident.push_back(ResidentKB());
        if (report.Videos != kFiles) return state.SkipWithError("the import missed files");
        if (report.Folders != 4 + 16 + 64 + 256) return state.SkipWithError("the import filed other folders");
    }
    const benchstats::Summary imp = benchstats::Summarise(imports), walk = benchstats::Summarise(walks);
    benchstats::Report(state, "import_ms", imp);
    benchstats::Report(state, "walk_ms", walk);
    const double growthMB = double(resident.back() - resident.front()) / 1024.0;
    state.counters["rss_growth_MB"] = growthMB;
    benchstats::PrintBeside("import of 10,000 files, 5 levels", imp, "walking the tree", walk, "ms");
    const double ratio = walk.median > 0 ? imp.median / walk.median : 0;
    benchstats::PrintGoal("import", "within 3x of the walk and under 10 s",
                          ratio <= 3.0 && imp.median < 10000);
    std::printf("import: resident size after the first and the last import: %ld kB, %ld kB (+%.1f MB)\n",
                resident.front(), resident.back(), growthMB);
    benchstats::PrintGoal("import memory", "flat (no more than 8 MB growth over the runs)", growthMB <= 8.0);
}
BENCHMARK(BM_ImportTenThousandFiles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

void FillVideos() {
    EmptyLibrary();
    const QSqlDatabase db = data::SharedDatabase.MediaConnection();
    int parent = 0;
    for (const char* name : {"Movies", "Drama", "Old"})
        parent = media::AddFolder(db, media::Kind::Video, parent, QString::fromLatin1(name)).ID;
    const int other = media::AddFolder(db, media::Kind::Video, 0, QStringLiteral("Series")).ID;
    static const char* const kWords[] = {"Harbour", "Night", "Lights", "Ocean", "Robot", "Summer", "Winter",
                                         "Garden",  "River", "Stone",  "Glass", "Paper", "Silver", "Iron"};
    data::Transaction transaction(db);
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "insert into Video_Info(VideoID,CategoryID,VideoName,StartLetter,VideoNetPath,StartName1,"
        "StartName2,Director,Awards,SubTitle,TypeID) values(?,?,?,?,?,?,?,?,?,?,0)"));
    for (int i = 1; i <= 10000; ++i) {
        const QString name = QStringLiteral("%1 %2 %3").arg(kWords[i % 14], kWords[(i / 14) % 14]).arg(i);
        const QVariantList values = {i,
                                     i % 3 ? parent : other,
                                     name,
                                     name.left(1),
                                     QStringLiteral("\\\\nas\\films\\") + name + QStringLiteral(".mkv"),
                                     QStringLiteral("Actor %1").arg(i % 500),
                                     QStringLiteral("Actress %1").arg(i % 700),
                                     QStringLiteral("Director %1").arg(i % 300),
                                     QString(),
                                     QStringLiteral("English")};
        for (int v = 0; v < values.size(); ++v)
            q.bindValue(v, values[v]);
        q.exec();
    }
    transaction.commit();
    media::EnsureLibraryIndexes(db);
}

void BM_SearchTenThousandVideos(benchmark::State& state) {
    FillVideos();
    const QSqlDatabase db = data::SharedDatabase.MediaConnection();
    const std::vector<int> folders = media::CategoryIDs(db, media::Kind::Video, 1);
    std::vector<double> searches, floors;
    int round = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QSqlQuery all(db);
        all.exec(QStringLiteral("select VideoName from Video_Info"));
        int n = 0;
        while (all.next())
            ++n;
        floors.push_back(t.nsecsElapsed() / 1e6);
        // Alternately the whole library and one folder with its sub-folders.
        int total = 0;
        t.restart();
        const auto rows = media::SearchVideos(db, QStringLiteral("ver"),
                                              round++ % 2 ? folders : std::vector<int>{}, 0, 7, &total);
        searches.push_back(t.nsecsElapsed() / 1e6);
        state.SetIterationTime(searches.back() / 1e3);
        if (n != 10000 || rows.empty() || total == 0) return state.SkipWithError("the search found nothing");
    }
    const benchstats::Summary s = benchstats::Summarise(searches), f = benchstats::Summarise(floors);
    benchstats::Report(state, "search_ms", s);
    benchstats::Report(state, "read_all_ms", f);
    benchstats::PrintBeside("search over 10,000 videos (7 columns, a page and the count)", s,
                            "reading all 10,000 names", f, "ms");
    benchstats::PrintGoal("search", "under 20 ms", s.median < 20.0);
}
BENCHMARK(BM_SearchTenThousandVideos)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// The peak resident size in kB (VmHWM), and resetting it to the present size.
long PeakKB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}
bool ResetPeak() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// A photo-like 12000 x 9000 JPEG: gradients, shapes and fine noise.
QString MakeHugePicture() {
    const QString file = g_dir->filePath(QStringLiteral("info-12000x9000.jpg"));
    QImage image(12000, 9000, QImage::Format_RGB32);
    if (image.isNull()) return {};
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 9000);
    sky.setColorAt(0, QColor(40, 90, 160));
    sky.setColorAt(1, QColor(220, 180, 120));
    painter.fillRect(image.rect(), sky);
    QRandomGenerator rng(7);
    for (int i = 0; i < 400; ++i) {
        painter.setBrush(QColor::fromHsv(int(rng.bounded(360)), 120, 200));
        painter.drawEllipse(QPoint(int(rng.bounded(12000)), int(rng.bounded(9000))), 300, 200);
    }
    painter.end();
    for (int y = 0; y < image.height(); y += 2) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); x += 3)
            line[x] ^= rng.bounded(16u) * 0x010101u;
    }
    return image.save(file, "JPG", 90) ? file : QString();
}

void BM_InfoPicture12000x9000(benchmark::State& state) {
    const QString file = MakeHugePicture();
    if (file.isEmpty()) return state.SkipWithError("cannot make the picture");
    const QSize shown(1024, 600);
    // Every load works on fresh memory, as a picture shown once does: large
    // blocks go back to the system when freed (a fixed mmap threshold), so
    // that neither way reuses pages the other has already touched.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    std::vector<double> oursMs, wholeMs, oursMB, wholeMB;
    // Time and the growth of the peak resident size of one load.
    auto measure = [&](const std::function<QImage()>& load, std::vector<double>& ms,
                       std::vector<double>& mb) {
        ui::ClearPictureCache();
        ResetPeak();
        const long before = ResidentKB();
        QElapsedTimer t;
        t.start();
        const QImage image = load();
        ms.push_back(t.nsecsElapsed() / 1e6);
        mb.push_back(double(PeakKB() - before) / 1024.0);
        return !image.isNull();
    };
    bool oursFirst = true;
    for (auto _ : state) {
        auto ours = [&] {
            return measure([&] { return ui::LoadPictureShownAt(file, shown); }, oursMs, oursMB);
        };
        auto whole = [&] { return measure([&] { return ui::LoadPicture(file); }, wholeMs, wholeMB); };
        const bool loaded = oursFirst ? ours() && whole() : whole() && ours();
        if (!loaded) return state.SkipWithError("the picture did not load");
        oursFirst = !oursFirst;
        state.SetIterationTime(oursMs.back() / 1e3);
    }
    ui::ClearPictureCache();
    const benchstats::Summary ms = benchstats::Summarise(oursMs), msWhole = benchstats::Summarise(wholeMs);
    const benchstats::Summary mb = benchstats::Summarise(oursMB), mbWhole = benchstats::Summarise(wholeMB);
    benchstats::Report(state, "shown_ms", ms);
    benchstats::Report(state, "whole_ms", msWhole);
    benchstats::Report(state, "shown_peak_MB", mb);
    benchstats::Report(state, "whole_peak_MB", mbWhole);
    const ui::JpegScale scale = ui::JpegScaleFor({12000, 9000}, shown);
    const std::string what = "information picture 12000x9000 shown at 1024x600 (decoded at " +
                             std::to_string(scale.num) + "/" + std::to_string(scale.denom) + ")";
    std::printf("information picture: the JPEG file is %.1f MB\n", double(QFileInfo(file).size()) / 1e6);
    benchstats::PrintBeside(what, ms, "decoding the whole picture", msWhole, "ms");
    benchstats::PrintBeside(what + ", peak growth", mb, "decoding the whole picture", mbWhole, "MB");
    benchstats::PrintGoal("information picture", "under 1 s and under 32 MB more at the peak",
                          ms.median < 1000 && mb.median < 32);
}
BENCHMARK(BM_InfoPicture12000x9000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    g_dir = new QTemporaryDir;
    if (!OpenLibrary()) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    data::CloseDatabase();
    delete g_dir;
    return 0;
}
