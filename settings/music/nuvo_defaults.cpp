/*
 * Runs the NUVO defaults in stages: the given RS232Restore writes the gateway, then the music
 * tables are replaced from the NUVO database file, then every music command row gets the gateway's
 * address. The first failing stage stops the run, is logged and leaves its reason in error.
 * UnwiredRS232Restore supplies a restore that fails with a message, for builds that cannot write a
 * gateway.
 */
#include "nuvo_defaults.h"

#include "music_backup.h"
#include "music_log.h"

#include "core/data/failure_note.h"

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
    // The only stop point, taken between the gateway write and the database stages.
    if (stillWanted && !stillWanted()) return fail(QStringLiteral("stopped"));
    // The database stages say which failed, in words, with the database's reason.
    if (!RestoreMusicTablesFromFile(db, job.databasePath, &stageError))
        return fail(
            QStringLiteral("the gateway was written, but the music settings could not be replaced: %1")
                .arg(stageError));
    {
        const data::FailureWatch watch(data::FailureWatch::Role::ListensOnly);
        if (!SetMusicObjectsAddress(db, job.gateway)) {
            const QString line =
                QStringLiteral("the music command rows could not be given the gateway's address");
            // The watch's reason, when it has one, is appended after ": ".
            return fail(watch.Reason().isEmpty() ? line : line + QStringLiteral(": ") + watch.Reason());
        }
    }
    // Puts the progress at its full count once every stage has succeeded.
    report(kNuvoDefaultSteps, kNuvoDefaultSteps);
    return true;
}

} // namespace settings::music
