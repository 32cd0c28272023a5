// tessaro-demo-pictures ROOT: the demo house's own pictures, drawn like the
// generated skin: the room icons under Database/My Icons/Rooms and the
// appliance pictures under each skin's ByMacro/Appliance, and the media
// library's video covers under Video/pic.
#include "tools/skingen/skin_pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

namespace {
const char kUsage[] =
    "usage: tessaro-demo-pictures ROOT\n"
    "       tessaro-demo-pictures --help\n"
    "Draws the demo house's room icons under ROOT/Database/My Icons/Rooms, its appliance pictures\n"
    "under each skin's ROOT/ScreenPic<n>/ByMacro/Appliance and its video covers under ROOT/Video/pic\n"
    "(existing files are kept).\n";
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
