// skingen OUTPUT_FOLDER [SKIN...]: writes the skin pictures ScreenPic<n> for
// the given skins (all ten when none are given).
// skingen --preview FILE.png [SKIN]: one skin's pictures on one sheet.
#include "tools/skingen/skin_pictures.h"

#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        err << "usage: skingen OUTPUT_FOLDER [SKIN...]\n";
        return 2;
    }
    if (args[1] == QLatin1String("--preview")) {
        // skingen --preview FILE.png [SKIN]: a contact sheet of one skin.
        if (args.size() < 3) return 2;
        const int skin = args.size() > 3 ? args[3].toInt() : 0;
        return skingen::ContactSheet(skin).save(args[2], "PNG") ? 0 : 1;
    }
    QList<int> skins;
    for (int i = 2; i < args.size(); ++i) {
        bool ok = false;
        const int skin = args[i].toInt(&ok);
        if (!ok || skin < 0 || skin > 9) {
            err << "skin numbers are 0 to 9: " << args[i] << "\n";
            return 2;
        }
        skins << skin;
    }
    if (skins.isEmpty())
        for (int i = 0; i < 10; ++i)
            skins << i;
    QString error;
    if (!skingen::GenerateSkins(args[1], skins, &error)) {
        err << error << "\n";
        return 1;
    }
    return 0;
}
