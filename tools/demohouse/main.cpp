// tessaro-demo-pictures ROOT: the demo house's own pictures, drawn like the
// generated skin: the room icons under Database/My Icons/Rooms and the
// communication tiles of every skin folder of ROOT that has none yet.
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
    // The communication tiles the panel database names that a skin lacks.
    const std::pair<const char*, std::pair<const char*, const char*>> tiles[] = {
        {"Intercom.jpg", {"\u260E", "Intercom"}}, {"Voice message.jpg", {"\u2709", "Messages"}},
        {"Reminder.jpg", {"\u25F7", "Reminders"}}, {"Photo.jpg", {"\u25A3", "Photos"}},
        {"Meter.jpg", {"\u26A1", "Meters"}}};
    for (int skin = 0; skin < 10; ++skin) {
        const QString folder = root + QStringLiteral("/ScreenPic%1/Communication/Buttons/").arg(skin);
        if (!QDir(folder).exists()) continue;
        for (const auto& [file, look] : tiles)
            ok &= write(folder + file, {QString(), Look::Glyph, QString::fromUtf8(look.first),
                                        QString::fromUtf8(look.second), {}}, skin);
    }
    return ok ? 0 : 1;
}
