// skingen OUTPUT_FOLDER [SKIN...]: writes the skin pictures ScreenPic<n> for
// the given skins (all ten when none are given).
// skingen --preview FILE.png [SKIN]: one skin's pictures on one sheet.
#include "tools/skingen/skin_pictures.h"

#include <QGuiApplication>
#include <QTextStream>

namespace {

const char kUsage[] =
    "usage: skingen OUTPUT_FOLDER [SKIN...]\n"
    "       skingen --preview FILE.png [SKIN]\n"
    "       skingen --help\n"
    "Writes the skin pictures ScreenPic<SKIN>/... under OUTPUT_FOLDER for the skins 0 to 9\n"
    "(all ten when none are given); --preview draws one skin's pictures on one sheet.\n";

// A skin number 0-9, or -1.
int SkinNumber(const QString& text) {
    bool ok = false;
    const int skin = text.toInt(&ok);
    return ok && skin >= 0 && skin <= 9 ? skin : -1;
}

} // namespace

int main(int argc, char** argv) {
    QTextStream out(stdout), err(stderr);
    // The arguments are read before the application starts: --help and a
    // mistake need no display.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.value(0) == QLatin1String("--help") || args.value(0) == QLatin1String("-h")) {
        out << kUsage;
        return 0;
    }
    const bool preview = args.value(0) == QLatin1String("--preview");
    if (preview) args.removeFirst();
    if (args.isEmpty()) {
        err << kUsage;
        return 2;
    }
    // Anything else that starts with "-" is an unknown option, never a folder.
    for (const QString& arg : args) {
        if (arg.startsWith(QLatin1Char('-'))) {
            err << "skingen: unknown option " << arg << " (output folders starting with \"-\" are refused)\n"
                << kUsage;
            return 2;
        }
    }
    QList<int> skins;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const int skin = SkinNumber(args[i]);
        if (skin < 0) {
            err << "skingen: skin numbers are 0 to 9: " << args[i] << "\n";
            return 2;
        }
        skins << skin;
    }
    if (preview && skins.size() > 1) {
        err << kUsage;
        return 2;
    }

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (preview) return skingen::ContactSheet(skins.value(0, 0)).save(args[0], "PNG") ? 0 : 1;
    if (skins.isEmpty())
        for (int i = 0; i < 10; ++i)
            skins << i;
    QString error;
    if (!skingen::GenerateSkins(args[0], skins, &error)) {
        err << "skingen: " << error << "\n";
        return 1;
    }
    return 0;
}
