#include "nuvo_defaults.h"

#include "music_backup.h"
#include "music_log.h"

namespace settings::music {

RS232Restore UnwiredRS232Restore() {
    return [](int, int, const QString&, bool, int, const std::function<void(int, int)>&, QString* error) {
        if (error) *error = QStringLiteral("This program cannot write an RS232 gateway configuration.");
        return false;
    };
}

bool RunNuvoDefaults(const QSqlDatabase& db, const NuvoDefaultsJob& job, const RS232Restore& restore,
                     const std::function<void(int done, int total)>& progress,
                     const std::function<bool()>& stillWanted, QString* error) {
    const auto fail = [error](const QString& text) {
        qCWarning(lcMusicSettings).noquote() << "NUVO defaults:" << text;
        if (error) *error = text;
        return false;
    };
    const auto report = [&progress](int done, int total) {
        if (progress) progress(done, total);
    };
    QString stageError;
    if (!restore) return fail(QStringLiteral("no gateway stage"));
    if (!restore(job.gateway.subnet, job.gateway.device, job.iniPath, job.fast, kNuvoDefaultSteps, report,
                 &stageError))
        return fail(stageError.isEmpty() ? QStringLiteral("the gateway could not be written") : stageError);
    if (stillWanted && !stillWanted()) return fail(QStringLiteral("stopped"));
    if (!RestoreMusicTablesFromFile(db, job.databasePath, &stageError)) return fail(stageError);
    if (!SetMusicObjectsAddress(db, job.gateway))
        return fail(QStringLiteral("the music command rows could not be given the gateway's address"));
    report(kNuvoDefaultSteps, kNuvoDefaultSteps);
    return true;
}

} // namespace settings::music
