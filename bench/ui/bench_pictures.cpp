// Picture loading. A 4000x3000 photo to a 1024x768 picture: our scaled
// decoding (libjpeg-turbo at the smallest of its n/8 scales that still
// covers the target, then a smooth scale) beside Qt's own QImageReader with
// setScaledSize for the same 1024x768 result, and beside decoding the whole
// photo first; for two photos: a camera-like one (smooth areas and sharp
// edges, as photos mostly are) and a noise-like one (the worst case for
// scaled decoding). Then the home page's pictures through the cache, cold
// and warm, beside reading their files' bytes. Each benchmark alternates its
// ways sample by sample and reports medians and interquartile ranges.
//
// Every decode works on fresh memory, as a photo shown once does: large
// blocks are given back to the system when freed (a fixed mmap threshold),
// so no way reuses pages an earlier one has already touched.
//
// Goal: a photo to 1024x768 takes at most x1.0 Qt's scaled reader.
#include "bench_stats.h"
#include "core/data/data_root.h"
#include "core/ui/pictures.h"
#include "tools/skingen/skin_pictures.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <malloc.h>

namespace {

QByteArray Jpeg(const QImage& image) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return out;
}

// A noise-like picture: gradients under strong fine noise (high entropy).
const QByteArray& NoisePhoto() {
    static const QByteArray bytes = [] {
        QImage image(4000, 3000, QImage::Format_RGB32);
        QRandomGenerator rng(42);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int n = int(rng.bounded(48));
                line[x] = qRgb((x / 16 + n) & 0xFF, (y / 12 + n) & 0xFF, ((x + y) / 28 + n) & 0xFF);
            }
        }
        return Jpeg(image);
    }();
    return bytes;
}

// A camera-like photo: a sky, a sun, hills, a house with windows and a road;
// smooth areas, sharp edges and a little sensor noise.
const QByteArray& CameraPhoto() {
    static const QByteArray bytes = [] {
        QImage image(4000, 3000, QImage::Format_RGB32);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient sky(0, 0, 0, 1800);
        sky.setColorAt(0, QColor(40, 90, 170));
        sky.setColorAt(1, QColor(200, 220, 235));
        p.fillRect(0, 0, 4000, 1800, sky);
        QRadialGradient sun(3100, 500, 420);
        sun.setColorAt(0, QColor(255, 250, 220));
        sun.setColorAt(0.35, QColor(255, 240, 180));
        sun.setColorAt(1, QColor(255, 240, 180, 0));
        p.fillRect(2600, 0, 1000, 1000, sun);
        QPainterPath hills;
        hills.moveTo(0, 1900);
        for (int x = 0; x <= 4000; x += 250)
            hills.lineTo(x, 1500 + ((x * 37) % 400));
        hills.lineTo(4000, 3000);
        hills.lineTo(0, 3000);
        QLinearGradient grass(0, 1500, 0, 3000);
        grass.setColorAt(0, QColor(70, 120, 50));
        grass.setColorAt(1, QColor(30, 80, 30));
        p.fillPath(hills, grass);
        p.fillRect(900, 1300, 1400, 1000, QColor(190, 160, 120)); // the house
        QPainterPath roof;
        roof.moveTo(800, 1300);
        roof.lineTo(1600, 800);
        roof.lineTo(2400, 1300);
        p.fillPath(roof, QColor(140, 50, 40));
        for (int i = 0; i < 3; ++i)
            p.fillRect(1050 + i * 420, 1500, 260, 300, QColor(60, 80, 110));
        p.fillRect(1500, 1950, 240, 350, QColor(90, 60, 40));
        QPainterPath road;
        road.moveTo(1550, 2300);
        road.lineTo(1700, 2300);
        road.lineTo(2600, 3000);
        road.lineTo(700, 3000);
        p.fillPath(road, QColor(110, 110, 115));
        p.end();
        QRandomGenerator rng(7);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int n = int(rng.bounded(5)) - 2;
                const QRgb c = line[x];
                line[x] = qRgb(qBound(0, qRed(c) + n, 255), qBound(0, qGreen(c) + n, 255),
                               qBound(0, qBlue(c) + n, 255));
            }
        }
        return Jpeg(image);
    }();
    return bytes;
}

double Ms(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The process's CPU time so far, all threads.
double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

const QSize kScreen(1024, 768);

constexpr double kGoalRatio = 1.0;

QImage Ours(const QByteArray& data) {
    return ui::DecodeJpeg(data, kScreen).scaled(kScreen, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage QtReader(const QByteArray& data) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    reader.setScaledSize(kScreen);
    return reader.read();
}

QImage WholeThenScaled(const QByteArray& data) {
    return ui::DecodeJpeg(data).scaled(kScreen, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// range(0): 0 the camera-like photo, 1 the noise-like one.
void BM_PhotoTo1024x768(benchmark::State& state) {
    const bool noise = state.range(0) == 1;
    const QByteArray& data = noise ? NoisePhoto() : CameraPhoto();
    std::vector<double> oursMs, qtMs, fullMs, oursCpuMs, qtCpuMs, unused;
    // Wall time, and the process's CPU time (all threads: the smooth scaling
    // runs on several), which a loaded machine disturbs less.
    auto timed = [&](QImage (*decode)(const QByteArray&), std::vector<double>& wall,
                     std::vector<double>& cpu) {
        const double c0 = CpuMs();
        const auto t0 = std::chrono::steady_clock::now();
        const QImage image = decode(data);
        wall.push_back(Ms(t0));
        cpu.push_back(CpuMs() - c0);
        if (image.size() != kScreen) state.SkipWithError("not a 1024x768 result");
    };
    bool oursFirst = true;
    for (auto _ : state) {
        // The figure and its floor take turns to go first.
        if (oursFirst) {
            timed(Ours, oursMs, oursCpuMs);
            timed(QtReader, qtMs, qtCpuMs);
        } else {
            timed(QtReader, qtMs, qtCpuMs);
            timed(Ours, oursMs, oursCpuMs);
        }
        oursFirst = !oursFirst;
        state.SetIterationTime(oursMs.back() / 1000);
        timed(WholeThenScaled, fullMs, unused);
    }
    const auto figure = benchstats::Summarise(oursMs), qt = benchstats::Summarise(qtMs),
               full = benchstats::Summarise(fullMs);
    benchstats::Report(state, "ours_ms", figure);
    benchstats::Report(state, "qt_reader_ms", qt);
    benchstats::Report(state, "full_decode_ms", full);
    const double ratio = qt.median > 0 ? figure.median / qt.median : 0;
    state.counters["x_qt_reader"] = ratio;
    const ui::JpegScale scale = ui::JpegScaleFor({4000, 3000}, kScreen);
    const std::string what = std::string(noise ? "noise-like" : "camera-like") +
                             " 4000x3000 photo to 1024x768, ours (decoded at " + std::to_string(scale.num) +
                             "/" + std::to_string(scale.denom) + ")";
    benchstats::PrintBeside(what, figure, "Qt's QImageReader with setScaledSize", qt, "ms");
    benchstats::PrintBeside(what, figure, "decoding the whole photo, then scaling", full, "ms");
    benchstats::PrintBeside(what + ", CPU time", benchstats::Summarise(oursCpuMs),
                            "Qt's scaled reader's CPU time", benchstats::Summarise(qtCpuMs), "ms");
    benchstats::PrintGoal(what, "at most x1.0 Qt's scaled reader, each decode on fresh memory",
                          ratio <= kGoalRatio);
}
BENCHMARK(BM_PhotoTo1024x768)->Arg(0)->Arg(1)->Iterations(61)->UseManualTime()->Unit(benchmark::kMillisecond);

// The home page's pictures: background, bars and eighteen tiles.
struct HomeSkin {
    QTemporaryDir root;
    QStringList files;
    HomeSkin() {
        skingen::GenerateSkins(root.path(), {0});
        data::SetDataRoot(root.path());
        const char* names[] = {"PublicPic/Background/background.jpg",
                               "PublicPic/SETTING.jpg",
                               "PublicPic/SkinChange.jpg",
                               "Logo/Logo.jpg",
                               "Logo/Project Logo.jpg",
                               "ByMacro/Buttons/marco buttons.jpg"};
        for (const char* n : names)
            files << data::RootPath(QString("ScreenPic0/") + n);
        for (int i = 0; i < 9; ++i)
            files << data::RootPath("ScreenPic0/ByZone/Zone/blank button.jpg");
        for (const char* n :
             {"light.jpg", "security.jpg", "ENERGY.jpg", "CAMERA.jpg", "MUSIC.jpg", "Appliances.jpg"})
            files << data::RootPath(QString("ScreenPic0/ByMacro/Buttons/") + n);
        for (const char* n : {"Video.JPG", "community.jpg", "system status.jpg"})
            files << data::RootPath(QString("ScreenPic0/Communication/Buttons/") + n);
    }
};
HomeSkin& Home() {
    static HomeSkin home;
    return home;
}

// Cold (decoded from the files), warm (from the cache) and the floor of
// reading the same files' bytes, alternating.
void BM_HomePictures(benchmark::State& state) {
    const QStringList& files = Home().files;
    std::vector<double> coldUs, warmUs, readUs;
    for (auto _ : state) {
        ui::ClearPictureCache();
        auto t0 = std::chrono::steady_clock::now();
        for (const QString& f : files)
            benchmark::DoNotOptimize(ui::LoadPicture(f));
        coldUs.push_back(Ms(t0) * 1000);
        state.SetIterationTime(coldUs.back() / 1e6);

        t0 = std::chrono::steady_clock::now();
        for (const QString& f : files)
            benchmark::DoNotOptimize(ui::LoadPicture(f));
        warmUs.push_back(Ms(t0) * 1000);

        t0 = std::chrono::steady_clock::now();
        for (const QString& f : files) {
            QFile file(f);
            file.open(QIODevice::ReadOnly);
            benchmark::DoNotOptimize(file.readAll());
        }
        readUs.push_back(Ms(t0) * 1000);
    }
    const auto cold = benchstats::Summarise(coldUs), warm = benchstats::Summarise(warmUs),
               read = benchstats::Summarise(readUs);
    benchstats::Report(state, "cold_us", cold);
    benchstats::Report(state, "warm_us", warm);
    benchstats::Report(state, "read_bytes_us", read);
    benchstats::PrintBeside("home page pictures, cold cache", cold, "reading their files' bytes", read, "us");
    benchstats::PrintBeside("home page pictures, warm cache", warm, "reading their files' bytes", read, "us");
}
BENCHMARK(BM_HomePictures)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // Freed blocks of 128 KiB and more go back to the system at once: every
    // decode gets fresh pages (glibc would otherwise raise the threshold to
    // the largest block freed and hand the same pages out again).
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
