// The NUVO default settings: a complete installation for a six-zone NUVO
// multi-room audio system behind an RS232 gateway. Three stages, each only
// after the one before succeeded: the shipped gateway configuration is written
// into the gateway, the shipped music database replaces the ten music tables,
// and every music command row gets the gateway's bus address.
#pragma once

#include "music_store.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace settings::music {

// Writes a gateway backup file into the gateway at subnetID/deviceID, with
// progress reported against total steps. With skipMissingTargets, target
// commands that have no section in the file are skipped instead of written
// empty. False with error set on failure.
using RS232Restore =
    std::function<bool(int subnetID, int deviceID, const QString& iniPath, bool skipMissingTargets, int total,
                       const std::function<void(int done, int total)>& progress, QString* error)>;

// A gateway stage that is not wired to a gateway: it always fails, saying so.
RS232Restore UnwiredRS232Restore();

// The steps the progress counts: the gateway stage counts at most 2180, the
// last ten are the database stages.
inline constexpr int kNuvoDefaultSteps = 2190;

struct NuvoDefaultsJob {
    BusAddress gateway;
    bool fast = true; // skip the target commands the file has no section for
    QString iniPath;
    QString databasePath;
};

// Runs the three stages. stillWanted is asked after the gateway stage (a page
// that is closing, or the program, stops there with failure). False with
// error set at the first stage that fails: the stage, in words a user reads,
// and why ("the gateway was written, but the music settings could not be
// replaced: database or disk is full"; a statement the database refused also
// tells a FailureWatch that lives its reason). A failing gateway or database
// stage leaves the music tables as they were.
bool RunNuvoDefaults(const QSqlDatabase& db, const NuvoDefaultsJob& job, const RS232Restore& restore,
                     const std::function<void(int done, int total)>& progress,
                     const std::function<bool()>& stillWanted, QString* error);

} // namespace settings::music
