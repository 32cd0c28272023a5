/*
 * Deletes a music source or a music zone together with the rows of other tables that refer to it,
 * in one transaction so that either all of them go or none. DeleteAll runs each statement with the
 * same ID bound, stops and logs at the first failure, and commits only after all of them ran.
 * DeleteMusicZone first checks whether the player table exists and adds its delete only when it
 * does.
 */
#include "music_owners.h"

#include "data_log.h"
#include "database.h"
#include "failure_note.h"

#include <QSqlError>
#include <QSqlQuery>
#include <vector>

namespace data {
namespace {
// Each statement takes exactly one placeholder, bound to id; returning early skips commit, so
// earlier deletes are not committed.
bool DeleteAll(const QSqlDatabase& db, const std::vector<const char*>& statements, int id, const char* what) {
    Transaction transaction(db);
    for (const char* sql : statements) {
        QSqlQuery query(db);
        if (!PrepareExec(query, QString::fromLatin1(sql), {id})) {
            qCWarning(lcData).noquote() << what << id << "could not be deleted:" << query.lastError().text();
            return false;
        }
    }
    return transaction.commit();
}
} // namespace

bool DeleteMusicSource(const QSqlDatabase& db, int sourceID) {
    // The source's ID is matched as TypeID in the room and zone tables and as SourceID in the
    // others; its definition row goes last, after the rows that refer to it.
    return DeleteAll(db,
                     {"delete from Address_Music_source_of_room where TypeID=?",
                      "delete from Macro_Music_Zone_Source where TypeID=?",
                      "delete from Macro_Music_Read_Source_Status where SourceID=?",
                      "delete from Define_Source_of_music where SourceID=?"},
                     sourceID, "the music source");
}

bool DeleteMusicZone(const QSqlDatabase& db, int zoneID) {
    std::vector<const char*> statements{"delete from Macro_Music_Zone_Source where ZoneID=?",
                                        "delete from Macro_Music_Zone_Volume where ZoneID=?",
                                        "delete from Macro_Music_Play_Control where ZoneID=?",
                                        "delete from Macro_Music_Read_Zone_Status where ZoneID=?"};
    // The player's address of the zone; the start-up upgrade makes the table.
    // A database that cannot say whether it has it fails the delete.
    QString why;
    // An empty result means it could not tell whether the table exists, as distinct from a plain
    // true or false.
    const std::optional<bool> players = FindTable(db, QStringLiteral("Melvane_Address"), &why);
    if (!players) {
        qCWarning(lcData).noquote() << "the music zone cannot be deleted:" << why;
        NoteFailure(why);
        return false;
    }
    // Deleting from a missing table would fail the whole delete, so the player statement is added
    // only when the table is there.
    if (*players) statements.push_back("delete from Melvane_Address where ZoneID=?");
    statements.push_back("delete from Macro_Music_Zone_Define where ZoneID=?");
    return DeleteAll(db, statements, zoneID, "the music zone");
}
} // namespace data
