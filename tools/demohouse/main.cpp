// tessaro-demo-pictures ROOT: the demo house's own pictures, drawn like the
// generated skin: the room icons under Database/My Icons/Rooms.
#include "tools/skingen/skin_pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (app.arguments().size() != 2) {
        err << "usage: tessaro-demo-pictures ROOT\n";
        return 2;
    }
    const QString root = app.arguments()[1];
    using skingen::Look;
    auto write = [&](const QString& path, const skingen::Picture& picture, int skin) {
        if (QFileInfo::exists(path)) return true;
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (skingen::Render(picture, skin).save(path, "JPG", 92)) return true;
        err << "cannot write " << path << "\n";
        return false;
    };
    // The rooms of assets/demo/house.sql (installer icons: one set for all skins).
    const std::pair<const char*, const char*> rooms[] = {
        {"Living room", "\u2302"}, {"Kitchen", "\u2615"}, {"Bedroom", "\u263E"}, {"Study", "\u270E"}};
    bool ok = true;
    for (const auto& [name, glyph] : rooms)
        ok &= write(root + "/Database/My Icons/Rooms/" + name + ".jpg",
                    {QString(), Look::Glyph, QString::fromUtf8(glyph), QString::fromUtf8(name), {}}, 0);
    return ok ? 0 : 1;
}
