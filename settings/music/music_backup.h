// The music configuration as a whole: the ten music tables of the panel
// database copied into a music database file (a backup), replaced by the
// content of such a file (a restore), and the files shipped with the program
// for a six-zone NUVO installation. Zone and source names live in the names
// file and go with neither.
//
// The other file is attached to the panel connection under a bound path and
// every copy names its columns. Neither the live panel database nor the live
// media database is taken as either file. A backup is built in a private
// temporary folder (data::WorkFolder; the one a killed backup leaves goes at
// the next backup) and its content then replaces the target in one step
// through data::FileWriter; a restore first checks that the file holds all
// ten tables with their columns and only values the music settings take, and
// then replaces the tables in one transaction. Any failure (a full disk too),
// or a killed program, leaves the tables and an existing backup as they were
// and no partial file in the user's folder.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <vector>

namespace settings::music {

// One music table and its columns, as the panel database has them.
struct MusicTable {
    QString name;
    QStringList columns;
};
// The ten music tables, in the order they are copied.
const std::vector<MusicTable>& MusicTables();

// The files shipped with the program, relative to the program folder.
inline constexpr char kBlankMusicDatabase[] = "Default music settings/Blank.db";
inline constexpr char kNuvoMusicDatabase[] =
    "Default music settings/Music settings of Pexo/Music settings of Pexo(6 Zones).db";
inline constexpr char kNuvoGatewayIni[] = "Default music settings/RS232/RS232(Zone 1-6).ini";

// True when path names the file of a live database of the panel (the panel
// database of db's connection or the media database), also through another
// spelling or a link.
bool IsLiveDatabase(const QSqlDatabase& db, const QString& path);

// The longest remark a music file may hold (a zone's name, a command row's
// remark).
inline constexpr int kMaxMusicText = 255;

// What is wrong with the music file at path as a source of music tables: the
// tables and columns it lacks, the columns holding values the music settings
// would refuse (addresses outside 0-254, parameters outside their range,
// numbers that are not whole, remarks longer than kMaxMusicText or not text),
// or why it cannot be read; empty when it is fine. Reads the file only.
QString CheckMusicFile(const QSqlDatabase& db, const QString& path);

// Writes the ten tables of db into a fresh copy of the blank music database
// at target (an existing file is replaced). False with error set when any step
// fails, in words for the line the user reads (the file it could not write,
// from the data root, or the database's reason); target is then as it was.
bool BackupMusicTables(const QSqlDatabase& db, const QString& blankPath, const QString& target,
                       QString* error = nullptr);

// Replaces the ten tables of db with the content of the music file at path,
// in one transaction. False with error set when the file is refused (as
// CheckMusicFile says) or any statement fails (the database's reason, "database
// or disk is full"; the log names the table); the tables are then as they
// were.
bool RestoreMusicTablesFromFile(const QSqlDatabase& db, const QString& path, QString* error = nullptr);

} // namespace settings::music
