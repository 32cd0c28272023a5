// Picture loading: a 4000x3000 photo decoded full and then scaled vs decoded
// at a reduced scale, and the home page's pictures with the cache cold vs
// warm. Ratios are read side by side in one run.
#include "core/data/data_root.h"
#include "core/ui/pictures.h"
#include "tools/skingen/skin_pictures.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A photo-like picture: smooth gradients with fine noise (high entropy).
const QByteArray& Photo() {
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
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG", 90);
        return out;
    }();
    return bytes;
}

void BM_PhotoFullDecodeThenScale(benchmark::State& state) {
    const QByteArray& data = Photo();
    for (auto _ : state) {
        const QImage full = ui::DecodeJpeg(data);
        benchmark::DoNotOptimize(full.scaled(1024, 768, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        state.counters["decodedMB"] = double(full.sizeInBytes()) / 1e6;
    }
}
BENCHMARK(BM_PhotoFullDecodeThenScale)->Unit(benchmark::kMillisecond);

void BM_PhotoFullDecodeOnly(benchmark::State& state) {
    const QByteArray& data = Photo();
    for (auto _ : state)
        benchmark::DoNotOptimize(ui::DecodeJpeg(data));
}
BENCHMARK(BM_PhotoFullDecodeOnly)->Unit(benchmark::kMillisecond);

// target 1024x768 picks 1/2; 1000x750 picks 1/4; 500x375 picks 1/8.
void BM_PhotoScaledDecodeThenScale(benchmark::State& state) {
    const QByteArray& data = Photo();
    const QSize target(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        const QImage scaled = ui::DecodeJpeg(data, target);
        benchmark::DoNotOptimize(scaled.scaled(target, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        state.counters["decodedMB"] = double(scaled.sizeInBytes()) / 1e6;
    }
}
BENCHMARK(BM_PhotoScaledDecodeThenScale)
    ->Args({1024, 768})
    ->Args({1000, 750})
    ->Args({500, 375})
    ->Unit(benchmark::kMillisecond);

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

void BM_HomePicturesCold(benchmark::State& state) {
    const QStringList& files = Home().files;
    for (auto _ : state) {
        ui::ClearPictureCache();
        for (const QString& f : files)
            benchmark::DoNotOptimize(ui::LoadPicture(f));
    }
}
BENCHMARK(BM_HomePicturesCold)->Unit(benchmark::kMicrosecond);

void BM_HomePicturesWarm(benchmark::State& state) {
    const QStringList& files = Home().files;
    for (const QString& f : files)
        ui::LoadPicture(f);
    for (auto _ : state)
        for (const QString& f : files)
            benchmark::DoNotOptimize(ui::LoadPicture(f));
}
BENCHMARK(BM_HomePicturesWarm)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
