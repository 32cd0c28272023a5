// tessaro-mkdb: creates a fresh data root's databases from the base schema and
// runs the start-up upgrade on them.
//
//   tessaro-mkdb --root DIR [--force] [--video-client] [--security-pin-file FILE]
//                [--settings-pin-file FILE]
//
// Creates DIR/Database/DB.db and DIR/Database/Video/Video.db (with
// --video-client also DIR/config/DB.db). --security-pin-file gives the
// installation's first security PIN (the first line of FILE, "-" for the
// standard input: four digits); the database keeps only its salted hash.
// --settings-pin-file gives the first PIN of the settings area the same way
// (without it the settings cannot be entered until a PIN is stored). Existing databases are kept unless
// --force is given. Each database is built under a temporary name beside its
// final one and renamed into place only when it is complete, so a run that is
// stopped half-way leaves no database behind that the panel would take.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "core/data/data_root.h"
#include "core/data/database.h"
#include "core/data/password.h"
#include "core/data/schema.h"
#include "core/data/upgrade.h"

namespace {

// Exit statuses: 1 a database could not be made, 2 a wrong option.
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

int Fail(const QString& text, int status = kExitFailed) {
    std::fprintf(stderr, "tessaro-mkdb: %s\n", qPrintable(text));
    return status;
}

struct Target {
    QString path;    // where the database ends up
    QString partial; // where it is built
    data::SchemaKind kind;
};

// The first line of the file ("-": standard input), trimmed; nothing when it
// cannot be read.
std::optional<QString> ReadFirstLine(const QString& path) {
    QFile file;
    bool open = false;
    if (path == QLatin1String("-")) {
        open = file.open(stdin, QIODevice::ReadOnly | QIODevice::Text);
    } else {
        file.setFileName(path);
        open = file.open(QIODevice::ReadOnly | QIODevice::Text);
    }
    if (!open) return std::nullopt;
    return QString::fromUtf8(file.readLine(256)).trimmed();
}

// Test seam: TESSARO_MKDB_STOP_AT=<stage> ends the process at once at that
// stage, as a kill would.
void StopHereForTest(const char* stage) {
    if (qEnvironmentVariable("TESSARO_MKDB_STOP_AT") == QLatin1String(stage)) std::_Exit(9);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tessaro-mkdb"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Creates the databases of a fresh data root.\nExit "
                                                    "status: 0 done, 1 a database could not be made, 2 a "
                                                    "wrong option or argument."));
    parser.addHelpOption();
    const QCommandLineOption rootOption(QStringLiteral("root"), QStringLiteral("The data root to fill."),
                                        QStringLiteral("DIR"));
    const QCommandLineOption forceOption(QStringLiteral("force"),
                                         QStringLiteral("Replace existing databases."));
    const QCommandLineOption clientOption(QStringLiteral("video-client"),
                                          QStringLiteral("Also create the video client's config/DB.db."));
    const QCommandLineOption pinOption(
        QStringLiteral("security-pin-file"),
        QStringLiteral("The first security PIN (four digits) from the first line of FILE (\"-\": standard "
                       "input); only its salted hash is stored."),
        QStringLiteral("FILE"));
    const QCommandLineOption settingsPinOption(
        QStringLiteral("settings-pin-file"),
        QStringLiteral("The first settings PIN (four digits) from the first line of FILE (\"-\": standard "
                       "input); only its salted hash is stored."),
        QStringLiteral("FILE"));
    parser.addOptions({rootOption, forceOption, clientOption, pinOption, settingsPinOption});
    // A wrong option is a usage error (status 2), and the usage names the
    // program, not the path it was started by.
    if (!parser.parse(app.arguments()))
        return Fail(QStringLiteral("%1 (see tessaro-mkdb --help)").arg(parser.errorText()), kExitUsage);
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        QString usage = parser.helpText();
        usage.replace(0, usage.indexOf(QLatin1String(" [options]")), QStringLiteral("Usage: tessaro-mkdb"));
        std::fputs(qPrintable(usage), stdout);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return Fail(QStringLiteral("unexpected argument %1 (see tessaro-mkdb --help)")
                        .arg(parser.positionalArguments().first()),
                    kExitUsage);
    if (!parser.isSet(rootOption)) return Fail(QStringLiteral("--root DIR is required"), kExitUsage);

    const QString root = parser.value(rootOption);
    if (root.isEmpty() || root.startsWith(QLatin1Char('-')))
        return Fail(QStringLiteral("a data root starting with \"-\" is refused: %1").arg(root), kExitUsage);
    // A PIN option's four digits; nothing (after the message) when they
    // cannot be read or are not four digits.
    const auto readPin = [&parser](const QCommandLineOption& option,
                                   const char* what) -> std::optional<QString> {
        const auto line = ReadFirstLine(parser.value(option));
        if (!line) {
            Fail(QStringLiteral("cannot read the %1 PIN from %2")
                     .arg(QLatin1String(what), parser.value(option)));
            return std::nullopt;
        }
        static const QRegularExpression kFourDigits(QStringLiteral("^[0-9]{4}$"));
        if (!kFourDigits.match(*line).hasMatch()) {
            Fail(QStringLiteral("the %1 PIN must be four digits").arg(QLatin1String(what)));
            return std::nullopt;
        }
        return *line;
    };
    QString securityPin, settingsPin;
    if (parser.isSet(pinOption)) {
        const auto pin = readPin(pinOption, "security");
        if (!pin) return kExitFailed;
        securityPin = *pin;
    }
    if (parser.isSet(settingsPinOption)) {
        const auto pin = readPin(settingsPinOption, "settings");
        if (!pin) return kExitFailed;
        settingsPin = *pin;
    }
    if (!QDir().mkpath(root)) return Fail(QStringLiteral("cannot create %1").arg(root));
    data::SetDataRoot(root);

    std::vector<Target> targets{
        {data::RootPath(QStringLiteral("Database/DB.db")), {}, data::SchemaKind::Panel},
        {data::RootPath(QStringLiteral("Database/Video/Video.db")), {}, data::SchemaKind::Media}};
    if (parser.isSet(clientOption))
        targets.push_back(
            {data::RootPath(QStringLiteral("config/DB.db")), {}, data::SchemaKind::VideoClient});
    for (Target& t : targets) {
        if (QFile::exists(t.path) && !parser.isSet(forceOption))
            return Fail(QStringLiteral("%1 exists; use --force to replace it").arg(t.path));
        t.partial = t.path + QStringLiteral(".partial");
        // Left by a run that was stopped: never a database anyone uses.
        if (QFile::exists(t.partial) && !QFile::remove(t.partial))
            return Fail(QStringLiteral("cannot remove %1").arg(t.partial));
    }
    auto removePartials = [&targets] {
        for (const Target& t : targets)
            QFile::remove(t.partial);
    };

    QString error;
    for (const Target& t : targets) {
        if (!data::CreateDatabaseFile(t.partial, t.kind, &error)) {
            removePartials();
            return Fail(error);
        }
    }
    StopHereForTest("schema");

    data::SetErrorNotifier(
        [](const QString& text) { std::fprintf(stderr, "tessaro-mkdb: %s\n", qPrintable(text)); });
    if (!data::OpenDatabase(targets[0].partial) || !data::OpenMediaDatabase(targets[1].partial)) {
        data::CloseDatabase();
        removePartials();
        return kExitFailed;
    }
    data::UpgradeDatabase();
    if (!securityPin.isEmpty() && !data::StorePassword(data::SharedDatabase.PanelConnection(),
                                                       data::PasswordTable::Security, securityPin)) {
        data::CloseDatabase();
        removePartials();
        return Fail(QStringLiteral("the security PIN could not be stored"));
    }
    if (!settingsPin.isEmpty() && !data::StorePassword(data::SharedDatabase.PanelConnection(),
                                                       data::PasswordTable::Settings, settingsPin)) {
        data::CloseDatabase();
        removePartials();
        return Fail(QStringLiteral("the settings PIN could not be stored"));
    }
    data::CloseDatabase();
    StopHereForTest("upgrade");

    // Complete: into place, replacing an old database only now (--force).
    for (const Target& t : targets) {
        if (std::rename(QFile::encodeName(t.partial).constData(), QFile::encodeName(t.path).constData()) !=
            0) {
            removePartials();
            return Fail(QStringLiteral("cannot rename %1 to %2").arg(t.partial, t.path));
        }
    }
    std::printf("Created %s and %s\n", qPrintable(targets[0].path), qPrintable(targets[1].path));
    return 0;
}
