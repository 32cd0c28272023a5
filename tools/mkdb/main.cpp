// tessaro-mkdb: creates a fresh data root's databases from the base schema and
// runs the start-up upgrade on them.
//
//   tessaro-mkdb --root DIR [--force] [--video-client]
//
// Creates DIR/Database/DB.db and DIR/Database/Video/Video.db (with
// --video-client also DIR/config/DB.db). Existing databases are kept unless
// --force is given.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

#include "core/data/data_root.h"
#include "core/data/database.h"
#include "core/data/schema.h"
#include "core/data/upgrade.h"

namespace {

int Fail(const QString& text) {
    std::fprintf(stderr, "tessaro-mkdb: %s\n", qPrintable(text));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tessaro-mkdb"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Creates the databases of a fresh data root."));
    parser.addHelpOption();
    const QCommandLineOption rootOption(QStringLiteral("root"), QStringLiteral("The data root to fill."),
                                        QStringLiteral("DIR"));
    const QCommandLineOption forceOption(QStringLiteral("force"),
                                         QStringLiteral("Replace existing databases."));
    const QCommandLineOption clientOption(QStringLiteral("video-client"),
                                          QStringLiteral("Also create the video client's config/DB.db."));
    parser.addOptions({rootOption, forceOption, clientOption});
    parser.process(app);
    if (!parser.positionalArguments().isEmpty())
        return Fail(
            QStringLiteral("unexpected argument %1 (see --help)").arg(parser.positionalArguments().first()));
    if (!parser.isSet(rootOption)) return Fail(QStringLiteral("--root DIR is required"));

    const QString root = parser.value(rootOption);
    if (root.isEmpty() || root.startsWith(QLatin1Char('-')))
        return Fail(QStringLiteral("a data root starting with \"-\" is refused: %1").arg(root));
    if (!QDir().mkpath(root)) return Fail(QStringLiteral("cannot create %1").arg(root));
    data::SetDataRoot(root);
    const QString panel = data::RootPath(QStringLiteral("Database/DB.db"));
    const QString media = data::RootPath(QStringLiteral("Database/Video/Video.db"));
    const QString client = data::RootPath(QStringLiteral("config/DB.db"));

    QStringList targets{panel, media};
    if (parser.isSet(clientOption)) targets << client;
    for (const QString& path : targets) {
        if (!QFile::exists(path)) continue;
        if (!parser.isSet(forceOption))
            return Fail(QStringLiteral("%1 exists; use --force to replace it").arg(path));
        if (!QFile::remove(path)) return Fail(QStringLiteral("cannot remove %1").arg(path));
    }

    QString error;
    if (!data::CreateDatabaseFile(panel, data::SchemaKind::Panel, &error)) return Fail(error);
    if (!data::CreateDatabaseFile(media, data::SchemaKind::Media, &error)) return Fail(error);
    if (parser.isSet(clientOption) &&
        !data::CreateDatabaseFile(client, data::SchemaKind::VideoClient, &error))
        return Fail(error);

    data::SetErrorNotifier(
        [](const QString& text) { std::fprintf(stderr, "tessaro-mkdb: %s\n", qPrintable(text)); });
    if (!data::OpenDatabase(panel) || !data::OpenMediaDatabase(media)) return 1;
    data::UpgradeDatabase();
    data::CloseDatabase();
    std::printf("Created %s and %s\n", qPrintable(panel), qPrintable(media));
    return 0;
}
