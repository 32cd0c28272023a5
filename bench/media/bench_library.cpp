// The media library's speed goals, each beside its floor in the same run,
// sample by sample alternated:
// - importing a generated tree of 10,000 files five folder levels deep with
//   128 new covers, against a durable floor: walking the same tree, writing
//   the same covers in the simplest batched way that outlives a power cut
//   (each written, then each synced, then their folder once) and storing the
//   same rows as the import in one transaction on the same connection (the
//   same schema, indexes and settings): within 1.5x and under 10 s, with
//   flat memory (the resident size after the last import is no more than
//   8 MB above the one after the first);
// - importing 300 new covers of about 600 KB (real covers' size, where the
//   pictures' bytes are most of the work), against walking the share and
//   writing the covers durably as above: within 1.5x;
// - the peak memory of an import of 1,000 new covers of about 600 KB, against
//   one of 10 such covers: no more than 20 MB above it;
// - an import of 2,000 new covers with at most 1,024 files open (the open
//   file limit, soft and hard, lowered for the rest of the run): all stored;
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

#include <QBuffer>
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
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <malloc.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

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

// Walks the tree: its files, and the JPEG pictures among them.
int Walk(const QString& root, QStringList* pictures = nullptr) {
    int files = 0;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!it.fileInfo().isFile()) continue;
        ++files;
        if (pictures && path.endsWith(QLatin1String(".jpg"))) *pictures << path;
    }
    return files;
}

// The floor of a durable copy of pictures into folder: each read and
// written under its number in the list ("0.jpg", "1.jpg" ...), then each
// synced (one after another as they are written, or batched: all written
// first), then the folder once; false when one fails.
bool WriteAndSync(const QStringList& pictures, const QString& folder, bool batched = true) {
    if (!QDir().mkpath(folder)) return false;
    QStringList written;
    int number = 0;
    for (const QString& picture : pictures) {
        QFile in(picture);
        if (!in.open(QIODevice::ReadOnly)) return false;
        const QByteArray bytes = in.readAll();
        const QString target = folder + QStringLiteral("/%1.jpg").arg(number++);
        const int fd =
            ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) return false;
        const bool whole = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size() &&
                           (batched || ::fsync(fd) == 0);
        ::close(fd);
        if (!whole) return false;
        if (batched) written << target;
    }
    for (const QString& file : written) {
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::fsync(fd) != 0) return false;
        ::close(fd);
    }
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = dir >= 0 && ::fsync(dir) == 0;
    if (dir >= 0) ::close(dir);
    return synced;
}

// The rows an import stores for a share whose top holds only folders,
// found by a walk of its own: the folders on levels 1-4 (a deeper folder's
// files go to its level-4 ancestor), each linked to its parent and, once it
// has videos, marked; the videos; each folder's cover given to its videos,
// named as the floor's copy of it (WriteAndSync).
struct ShareRows {
    struct Folder {
        int id = 0, parent = 0, level = 0;
        QString name;
        bool videos = false;
    };
    struct Video {
        int id = 0, folder = 0;
        QString title, path;
    };
    struct Cover {
        int folder = 0;
        QString name;
    };
    std::vector<Folder> folders;
    std::vector<Video> videos;
    std::vector<Cover> covers;
};

// Walks the folder at local (shared: its share path), filing its files into
// the folder of index folder in rows (-1: none, the share's top); pictures
// gets each JPEG found, in the order their covers are named. Each entry is
// told by the type its folder lists, as the import's walk does. The number
// of files.
int WalkRows(const QString& local, const QString& shared, int folder, int level, ShareRows* rows,
             QStringList* pictures) {
    DIR* dir = ::opendir(QFile::encodeName(local).constData());
    if (!dir) return 0;
    int files = 0;
    std::vector<QString> folders; // after the folder's files, as the import walks
    while (const dirent* entry = ::readdir(dir)) {
        const char* n = entry->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
        const QString name = QFile::decodeName(n);
        if (entry->d_type == DT_DIR) {
            folders.push_back(name);
            continue;
        }
        if (entry->d_type != DT_REG) continue;
        ++files;
        if (folder < 0) continue;
        ShareRows::Folder& into = rows->folders[size_t(folder)];
        if (name.endsWith(QLatin1String(".jpg"))) {
            rows->covers.push_back({into.id, QStringLiteral("%1.jpg").arg(pictures->size())});
            *pictures << local + QLatin1Char('/') + name;
        } else if (name.endsWith(QLatin1String(".avi"))) {
            into.videos = true;
            rows->videos.push_back(
                {int(rows->videos.size()) + 1, into.id, name.chopped(4), shared + QLatin1Char('\\') + name});
        }
    }
    ::closedir(dir);
    for (const QString& name : folders) {
        int into = folder;
        if (level < 4) {
            rows->folders.push_back({int(rows->folders.size()) + 1,
                                     folder < 0 ? 0 : rows->folders[size_t(folder)].id, level + 1, name});
            into = int(rows->folders.size()) - 1;
        }
        files += WalkRows(local + QLatin1Char('/') + name, shared + QLatin1Char('\\') + name, into,
                          std::min(level + 1, 4), rows, pictures);
    }
    return files;
}

// Stores rows as the import stores its own: on the library's connection,
// in one transaction, with the import's page cache, each statement prepared
// once and run on SQLite's own handle. False when a statement fails.
bool StoreRows(const ShareRows& rows) {
    sqlite3* db = data::NativeHandle(data::SharedDatabase.MediaConnection());
    if (!db) return false;
    const auto exec = [db](const char* sql) {
        return ::sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    struct Statements {
        sqlite3_stmt *folder = nullptr, *link = nullptr, *marker = nullptr, *video = nullptr,
                     *cover = nullptr;
        ~Statements() {
            for (sqlite3_stmt* s : {folder, link, marker, video, cover})
                ::sqlite3_finalize(s);
        }
    } st;
    const auto prepare = [db](const char* sql, sqlite3_stmt** out) {
        return ::sqlite3_prepare_v2(db, sql, -1, out, nullptr) == SQLITE_OK;
    };
    const auto run = [](sqlite3_stmt* s) {
        const bool done = ::sqlite3_step(s) == SQLITE_DONE;
        ::sqlite3_reset(s);
        return done;
    };
    const auto text = [](sqlite3_stmt* s, int index, const QString& value) {
        ::sqlite3_bind_text16(s, index, value.utf16(), int(value.size() * sizeof(char16_t)),
                              SQLITE_TRANSIENT);
    };
    // The import's page cache while it runs, the connection's own after.
    sqlite3_stmt* size = nullptr;
    int cacheSize = -2000;
    if (::sqlite3_prepare_v2(db, "pragma cache_size", -1, &size, nullptr) == SQLITE_OK &&
        ::sqlite3_step(size) == SQLITE_ROW)
        cacheSize = ::sqlite3_column_int(size, 0);
    ::sqlite3_finalize(size);
    const QByteArray restore = "pragma cache_size=" + QByteArray::number(cacheSize);
    if (!exec("pragma cache_size=-32768") || !exec("begin") ||
        !prepare("insert into Video_Category_def(ID,Remark,LayerID) values(?,?,?)", &st.folder) ||
        !prepare("insert or ignore into Video_Category_RS(ParentID,CategoryID) values(?,?)", &st.link) ||
        !prepare("insert or ignore into Video_Category_RS(ParentID,CategoryID) values(?,0)", &st.marker) ||
        !prepare("insert into Video_Info(VideoID,CategoryID,VideoName,StartLetter,VideoNetPath,TypeID) "
                 "values(?,?,?,?,?,0)",
                 &st.video) ||
        !prepare("update Video_Info set PicNetPath=? where CategoryID=?", &st.cover))
        return false;
    bool ok = true;
    for (const ShareRows::Folder& f : rows.folders) {
        ::sqlite3_bind_int(st.folder, 1, f.id);
        text(st.folder, 2, f.name);
        ::sqlite3_bind_int(st.folder, 3, f.level);
        ::sqlite3_bind_int(st.link, 1, f.parent);
        ::sqlite3_bind_int(st.link, 2, f.id);
        ok = ok && run(st.folder) && run(st.link);
        if (f.videos) {
            ::sqlite3_bind_int(st.marker, 1, f.id);
            ok = ok && run(st.marker);
        }
    }
    for (const ShareRows::Video& v : rows.videos) {
        ::sqlite3_bind_int(st.video, 1, v.id);
        ::sqlite3_bind_int(st.video, 2, v.folder);
        text(st.video, 3, v.title);
        text(st.video, 4, media::StartLetterOf(v.title));
        text(st.video, 5, v.path);
        ok = ok && run(st.video);
    }
    for (const ShareRows::Cover& c : rows.covers) {
        text(st.cover, 1, c.name);
        ::sqlite3_bind_int(st.cover, 2, c.folder);
        ok = ok && run(st.cover);
    }
    ok = ok && exec("commit");
    if (!ok) exec("rollback");
    exec(restore.constData());
    return ok;
}

void BM_ImportTenThousandFiles(benchmark::State& state) {
    const QString root = MakeTree();
    if (root.isEmpty()) return state.SkipWithError("cannot make the tree");
    ::sync(); // the tree on the disk: its writing is not measured with the syncs below
    QStringList found;
    Walk(root, &found);
    const int covers = int(found.size());
    std::vector<double> imports, floors, oneByOne;
    std::vector<long> resident;
    int round = 0;
    for (auto _ : state) {
        // The floor, and beside it the same with each cover synced as it is
        // written (no batching).
        auto floor = [&](bool batched) {
            const QString copies = g_dir->filePath(QStringLiteral("floor"));
            EmptyLibrary(); // as before the import
            QDir(copies).removeRecursively();
            QElapsedTimer t;
            t.start();
            QStringList pictures;
            ShareRows rows;
            const int walked = WalkRows(root, QStringLiteral("\\\\nas\\films"), -1, 0, &rows, &pictures);
            const bool copied = WriteAndSync(pictures, copies, batched);
            const bool stored = StoreRows(rows);
            (batched ? floors : oneByOne).push_back(t.nsecsElapsed() / 1e6);
            return walked >= kFiles && copied && stored && rows.videos.size() == size_t(kFiles) &&
                   rows.folders.size() == size_t(4 + 16 + 64 + 256);
        };
        auto import = [&] {
            EmptyLibrary();
            media::VideoImporter importer(data::SharedDatabase.MediaConnection(), g_dir->filePath("pic"));
            QElapsedTimer t;
            t.start();
            const media::ImportReport report = importer.Run(root, QStringLiteral("\\\\nas\\films"), {});
            imports.push_back(t.nsecsElapsed() / 1e6);
            state.SetIterationTime(imports.back() / 1e3);
            resident.push_back(ResidentKB());
            return report.Videos == kFiles && report.Folders == 4 + 16 + 64 + 256 &&
                   QDir(g_dir->filePath("pic")).entryList(QDir::Files).size() == covers;
        };
        // Each in turn first.
        bool ran = true;
        for (int i = 0; i < 3; ++i) {
            switch ((round + i) % 3) {
            case 0:
                ran = ran && import();
                break;
            case 1:
                ran = ran && floor(true);
                break;
            default:
                ran = ran && floor(false);
                break;
            }
        }
        ++round;
        if (!ran) return state.SkipWithError("the import or its floor missed files");
    }
    const benchstats::Summary imp = benchstats::Summarise(imports), low = benchstats::Summarise(floors);
    const benchstats::Summary each = benchstats::Summarise(oneByOne);
    benchstats::Report(state, "import_ms", imp);
    benchstats::Report(state, "floor_ms", low);
    benchstats::Report(state, "floor_each_synced_ms", each);
    benchstats::PrintBeside("import of 10,000 files, 5 levels, " + std::to_string(covers) + " new covers",
                            imp, "the floor with each cover synced as it is written", each, "ms");
    const double growthMB = double(resident.back() - resident.front()) / 1024.0;
    state.counters["rss_growth_MB"] = growthMB;
    benchstats::PrintBeside("import of 10,000 files, 5 levels, " + std::to_string(covers) + " new covers",
                            imp, "walking the tree, writing the covers durably and storing the same rows",
                            low, "ms");
    const double ratio = low.median > 0 ? imp.median / low.median : 0;
    benchstats::PrintGoal("import", "within 1.5x of its durable floor and under 10 s",
                          ratio <= 1.5 && imp.median < 10000);
    std::printf("import: resident size after the first and the last import: %ld kB, %ld kB (+%.1f MB)\n",
                resident.front(), resident.back(), growthMB);
    benchstats::PrintGoal("import memory", "flat (no more than 8 MB growth over the runs)", growthMB <= 8.0);
}
BENCHMARK(BM_ImportTenThousandFiles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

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

// A share of count folders, each with a video and a cover of its own made
// from picture (different bytes after its end, which readers ignore).
QString MakeCoverShare(const QString& name, int count, const QByteArray& picture) {
    const QString root = g_dir->filePath(name);
    QDir(root).removeRecursively();
    for (int i = 0; i < count; ++i) {
        const QString folder = QStringLiteral("%1/Film %2").arg(root).arg(i);
        if (!QDir().mkpath(folder)) return {};
        QFile video(folder + QStringLiteral("/film.avi"));
        QFile cover(folder + QStringLiteral("/cover.jpg"));
        if (!video.open(QIODevice::WriteOnly) || !cover.open(QIODevice::WriteOnly) ||
            cover.write(picture + QByteArray::number(i)) != picture.size() + QByteArray::number(i).size())
            return {};
    }
    return root;
}

// An upright JPEG of about the given size: noise, which does not compress.
QByteArray NoisyCover(int kilobytes) {
    QRandomGenerator rng(11);
    for (int side = 300;; side += 20) {
        QImage image(side * 2 / 3, side, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = rng.generate() | 0xff000000u;
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG", 90);
        if (bytes.size() >= kilobytes * 1024 || side > 2000) return bytes;
    }
}

// How much the peak resident size grows over an import of the share.
double ImportPeakGrowthMB(const QString& share, int* pictures) {
    EmptyLibrary();
    media::VideoImporter importer(data::SharedDatabase.MediaConnection(), g_dir->filePath("pic"));
    malloc_trim(0);
    ResetPeak();
    const long before = ResidentKB();
    const media::ImportReport report = importer.Run(share, QStringLiteral("\\\\nas\\covers"), {});
    const long peak = PeakKB();
    *pictures = report.Saved() ? report.Pictures : -1;
    return double(peak - before) / 1024.0;
}

void BM_ImportPeakMemory(benchmark::State& state) {
    const QByteArray cover = NoisyCover(600);
    const QString few = MakeCoverShare(QStringLiteral("covers-10"), 10, cover);
    const QString many = MakeCoverShare(QStringLiteral("covers-1000"), 1000, cover);
    if (few.isEmpty() || many.isEmpty()) return state.SkipWithError("cannot make the shares");
    ::sync();
    std::vector<double> manyMB, fewMB;
    bool manyFirst = true;
    for (auto _ : state) {
        int stored10 = 0, stored1000 = 0;
        auto runFew = [&] { fewMB.push_back(ImportPeakGrowthMB(few, &stored10)); };
        auto runMany = [&] { manyMB.push_back(ImportPeakGrowthMB(many, &stored1000)); };
        QElapsedTimer t;
        t.start();
        if (manyFirst) {
            runMany();
            runFew();
        } else {
            runFew();
            runMany();
        }
        manyFirst = !manyFirst;
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        if (stored10 != 10 || stored1000 != 1000) return state.SkipWithError("an import missed covers");
    }
    const benchstats::Summary m = benchstats::Summarise(manyMB), f = benchstats::Summarise(fewMB);
    benchstats::Report(state, "peak_1000_MB", m);
    benchstats::Report(state, "peak_10_MB", f);
    std::printf("import memory: the covers are %.0f KB each\n", double(cover.size()) / 1024.0);
    benchstats::PrintBeside("peak growth, import of 1,000 new covers", m, "one of 10", f, "MB");
    benchstats::PrintGoal("import peak memory", "no more than 20 MB above an import of 10",
                          m.median - f.median <= 20.0);
}
BENCHMARK(BM_ImportPeakMemory)->UseManualTime()->Iterations(3);

// Covers of a real size: 300 new ones of about 600 KB, where reading,
// hashing and writing the pictures' bytes is most of an import's work.
void BM_ImportRealSizeCovers(benchmark::State& state) {
    constexpr int kCovers = 300;
    const QByteArray cover = NoisyCover(600);
    const QString share = MakeCoverShare(QStringLiteral("covers-300"), kCovers, cover);
    if (share.isEmpty()) return state.SkipWithError("cannot make the share");
    ::sync(); // the share on the disk: its writing is not measured with the syncs below
    std::vector<double> imports, floors;
    int round = 0;
    for (auto _ : state) {
        auto import = [&] {
            EmptyLibrary();
            media::VideoImporter importer(data::SharedDatabase.MediaConnection(), g_dir->filePath("pic"));
            QElapsedTimer t;
            t.start();
            const media::ImportReport report = importer.Run(share, QStringLiteral("\\\\nas\\covers"), {});
            imports.push_back(t.nsecsElapsed() / 1e6);
            state.SetIterationTime(imports.back() / 1e3);
            return report.Saved() && report.Pictures == kCovers;
        };
        auto floor = [&] {
            const QString copies = g_dir->filePath(QStringLiteral("floor"));
            EmptyLibrary();
            QDir(copies).removeRecursively();
            QElapsedTimer t;
            t.start();
            QStringList pictures;
            Walk(share, &pictures);
            const bool copied = WriteAndSync(pictures, copies);
            floors.push_back(t.nsecsElapsed() / 1e6);
            return copied && pictures.size() == kCovers;
        };
        // Each in turn first.
        const bool ran = round++ % 2 ? floor() && import() : import() && floor();
        if (!ran) return state.SkipWithError("the import or its floor missed covers");
    }
    const benchstats::Summary imp = benchstats::Summarise(imports), low = benchstats::Summarise(floors);
    benchstats::Report(state, "import_ms", imp);
    benchstats::Report(state, "floor_ms", low);
    const std::string what = "import of " + std::to_string(kCovers) + " new covers of " +
                             std::to_string(cover.size() / 1024) + " KB";
    benchstats::PrintBeside(what, imp, "walking the share and writing the covers durably", low, "ms");
    benchstats::PrintGoal("import of real-size covers", "within 1.5x of its durable floor",
                          low.median > 0 && imp.median / low.median <= 1.5);
}
BENCHMARK(BM_ImportRealSizeCovers)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Last: lowers the open file limit for the rest of the process.
void BM_ImportUnderOpenFileLimit(benchmark::State& state) {
    QImage image(60, 90, QImage::Format_RGB32);
    const QString share = g_dir->filePath(QStringLiteral("covers-2000"));
    for (int i = 0; i < 2000; ++i) {
        const QString folder = QStringLiteral("%1/Film %2").arg(share).arg(i);
        QDir().mkpath(folder);
        QFile video(folder + QStringLiteral("/film.avi"));
        if (!video.open(QIODevice::WriteOnly)) return state.SkipWithError("cannot make the share");
        image.fill(QColor::fromHsv(i % 360, 200, 200));
        image.setPixel(i % 60, i / 60, qRgb(0, 0, 0));
        if (!image.save(folder + QStringLiteral("/cover.jpg"), "JPG"))
            return state.SkipWithError("cannot make the share");
    }
    rlimit limit{1024, 1024};
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return state.SkipWithError("cannot set the open file limit");
    int stored = 0;
    QString failure;
    for (auto _ : state) {
        EmptyLibrary();
        media::VideoImporter importer(data::SharedDatabase.MediaConnection(), g_dir->filePath("pic"));
        QElapsedTimer t;
        t.start();
        const media::ImportReport report = importer.Run(share, QStringLiteral("\\\\nas\\many"), {});
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        stored = int(QDir(g_dir->filePath("pic")).entryList(QDir::Files).size());
        failure = report.Failure;
    }
    std::printf("import under an open file limit of 1024: %d of 2000 new covers stored%s%s\n", stored,
                failure.isEmpty() ? "" : ", failed: ", qPrintable(failure));
    benchstats::PrintGoal("import under the open file limit", "all 2,000 covers stored", stored == 2000);
}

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
BENCHMARK(BM_ImportUnderOpenFileLimit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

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
