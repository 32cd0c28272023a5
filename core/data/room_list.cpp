/*
 * Lists rooms for the settings pickers and makes each room's RemarkLanguage1 follow the name the
 * caller supplies.
 */
#include "room_list.h"

#include "data_log.h"
#include "database.h"

#include <QSqlError>
#include <QSqlQuery>

namespace data {

std::vector<NamedRoom> ReadRoomsFollowingNames(const QSqlDatabase& db,
                                               const std::function<QString(int id)>& nameOf) {
    struct Stored {
        int id;
        QString remark;
    };
    std::vector<Stored> stored;
    {
        // The read query lives in its own block, so all rows are read and the query released
        // before any update runs.
        QSqlQuery query(db);
        if (!PrepareExec(query, QStringLiteral("select ID, RemarkLanguage1 from Room where ID <> 0 "
                                               "order by OrderID, RemarkLanguage1, ID"))) {
            qCWarning(lcData) << "the rooms could not be read:" << query.lastError().text();
            return {};
        }
        while (query.next())
            stored.push_back({query.value(0).toInt(), query.value(1).toString()});
    }
    std::vector<NamedRoom> rooms;
    rooms.reserve(stored.size());
    for (const Stored& room : stored) {
        // Without nameOf every name is empty, so every room with a non-empty remark gets it
        // cleared.
        const QString name = nameOf ? nameOf(room.id) : QString();
        // The result is ignored: a failed write is logged and the room is listed anyway.
        if (room.remark != name) SyncRoomName(db, room.id, name);
        rooms.push_back({room.id, name});
    }
    return rooms;
}

bool SyncRoomName(const QSqlDatabase& db, int id, const QString& name) {
    Transaction transaction(db);
    QSqlQuery query(db);
    // "is not" treats NULL as a value and the binary collation counts letter case, so a NULL
    // remark or "hall" versus "Hall" is rewritten, while an equal text is left alone.
    if (!PrepareExec(query,
                     QStringLiteral("update Room set RemarkLanguage1 = ? where ID = ? and "
                                    "RemarkLanguage1 is not ? collate binary"),
                     {name, id, name}) ||
        !transaction.commit()) {
        qCWarning(lcData) << "the name of room" << id << "could not be written:" << query.lastError().text();
        return false;
    }
    return true;
}

} // namespace data
