// tessaro-demo-pictures ROOT: the demo house's own pictures, drawn like the
// generated skin: the room icons under Database/My Icons/Rooms and the
// appliance pictures under each skin's ByMacro/Appliance, and the media
// library's video covers under Video/pic.
#include "tools/skingen/skin_pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <cmath>

namespace {
const char kUsage[] =
    "usage: tessaro-demo-pictures ROOT\n"
    "       tessaro-demo-pictures --help\n"
    "Draws the demo house's room icons under ROOT/Database/My Icons/Rooms, its appliance pictures\n"
    "under each skin's ROOT/ScreenPic<n>/ByMacro/Appliance, the photo slide show's pictures under\n"
    "ROOT/Photos and its video covers under ROOT/Video/pic (existing files are kept).\n";
} // namespace

int main(int argc, char** argv) {
    QTextStream out(stdout), err(stderr);
    // The arguments are read before the application starts: --help and a
    // mistake need no display.
    const QString arg = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (argc == 2 && (arg == QLatin1String("--help") || arg == QLatin1String("-h"))) {
        out << kUsage;
        return 0;
    }
    if (argc != 2 || arg.isEmpty() || arg.startsWith(QLatin1Char('-'))) {
        if (arg.startsWith(QLatin1Char('-')))
            err << "tessaro-demo-pictures: unknown option " << arg
                << " (a ROOT starting with \"-\" is refused)\n";
        err << kUsage;
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString root = arg;
    using skingen::Look;
    auto write = [&](const QString& path, const skingen::Picture& picture, int skin) {
        if (QFileInfo::exists(path)) return true;
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (skingen::Render(picture, skin).save(path, "JPG", 92)) return true;
        err << "cannot write " << path << "\n";
        return false;
    };
    // The rooms of assets/demo/house.sql (installer pictures: one set for all
    // skins, so they fill their frames and show no corners).
    const std::pair<const char*, const char*> rooms[] = {
        {"Living room", "\u2302"}, {"Kitchen", "\u2615"}, {"Bedroom", "\u263E"}, {"Study", "\u270E"}};
    bool ok = true;
    for (const auto& [name, glyph] : rooms)
        ok &= write(root + "/Database/My Icons/Rooms/" + name + ".jpg",
                    {QString(), Look::Photo, QString::fromUtf8(glyph), QString::fromUtf8(name), {}}, 0);
    // The appliances of assets/demo/house.sql: the page loads them from each
    // skin's folder, so every skin that exists gets its own set.
    const std::pair<const char*, const char*> appliances[] = {
        {"Coffee maker", "\u2615"}, {"Washing machine", "\u2652"}, {"Garden pump", "\u2614"}};
    for (int skin = 0; skin <= 9; ++skin) {
        const QString folder = root + QStringLiteral("/ScreenPic%1").arg(skin);
        if (!QFileInfo(folder).isDir()) continue;
        for (const auto& [name, glyph] : appliances) // the page writes the name under the tile
            ok &= write(folder + "/ByMacro/Appliance/" + name + ".jpg",
                        skingen::BodyTile(QString::fromUtf8(glyph)), skin);
    }
    // The photo slide show's pictures: landscapes of sky, sun and hills.
    struct Scene {
        const char* file;
        QColor skyTop, skyBottom, sun, hills;
        const char* caption;
    };
    const Scene scenes[] = {{"01 Morning.jpg", QColor(255, 190, 120), QColor(255, 235, 200),
                             QColor(255, 240, 150), QColor(90, 130, 80), "Morning"},
                            {"02 Noon.jpg", QColor(60, 140, 230), QColor(180, 220, 255),
                             QColor(255, 255, 210), QColor(70, 150, 70), "Noon"},
                            {"03 Evening.jpg", QColor(120, 60, 140), QColor(250, 140, 90),
                             QColor(255, 200, 90), QColor(60, 60, 90), "Evening"},
                            {"04 Night.jpg", QColor(10, 20, 60), QColor(40, 60, 110), QColor(235, 235, 255),
                             QColor(20, 30, 40), "Night"}};
    for (const Scene& scene : scenes) {
        const QString path = root + "/Photos/" + scene.file;
        if (QFileInfo::exists(path)) continue;
        QDir().mkpath(root + "/Photos");
        QImage photo(1024, 768, QImage::Format_RGB32);
        QPainter p(&photo);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient sky(0, 0, 0, 768);
        sky.setColorAt(0, scene.skyTop);
        sky.setColorAt(1, scene.skyBottom);
        p.fillRect(photo.rect(), sky);
        p.setPen(Qt::NoPen);
        p.setBrush(scene.sun);
        p.drawEllipse(QPointF(720, 250), 70, 70);
        for (int layer = 0; layer < 2; ++layer) {
            QPainterPath hills;
            hills.moveTo(0, 768);
            for (int x = 0; x <= 1024; x += 32)
                hills.lineTo(x, 520 + layer * 80 + 40 * std::sin((x + layer * 300) / 140.0));
            hills.lineTo(1024, 768);
            p.setBrush(layer == 0 ? scene.hills.lighter(130) : scene.hills);
            p.drawPath(hills);
        }
        p.setPen(QColor(255, 255, 255, 220));
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(44);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRect(0, 40, 1024, 60), Qt::AlignCenter, QString::fromUtf8(scene.caption));
        p.end();
        if (!photo.save(path, "JPG", 90)) {
            err << "cannot write " << path << "\n";
            ok = false;
        }
    }
    // The covers of the demo's media library (assets/demo/media.sql), upright
    // photos under Video/pic, one set for all skins.
    const std::pair<const char*, const char*> covers[] = {{"demo-clip", "\u25B6"},
                                                          {"harbour-lights", "\u2693"},
                                                          {"long-weekend", "\u26FA"},
                                                          {"ocean-life", "\u2652"},
                                                          {"tiny-robots", "\u2699"}};
    const char* const titles[] = {"Demo clip", "Harbour Lights", "The Long Weekend", "Ocean Life",
                                  "Tiny Robots"};
    int t = 0;
    for (const auto& [file, glyph] : covers)
        ok &= write(root + "/Video/pic/" + file + ".jpg",
                    {QString(),
                     Look::Photo,
                     QString::fromUtf8(glyph),
                     QString::fromUtf8(titles[t++]),
                     {},
                     QSize(240, 320)},
                    0);
    return ok ? 0 : 1;
}
