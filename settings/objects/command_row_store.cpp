/*
 * Reads and writes the command rows of one owner in the table its kind names, taking the table and
 * owner key columns from a fixed kind map. Each public function first checks the owner against
 * that map, then builds its SQL from the kind's table and owner clause. It binds the owner keys
 * and row values in the same order as the statement's placeholders. Writes open a
 * data::Transaction, prepare once, execute per row and reach commit only when every row succeeded;
 * a failure logs through Fail and returns before commit. NextID numbers new rows for adding and
 * pasting, read on the same query object the inserts then reuse.
 */
#include "command_row_store.h"

#include "objects_log.h"

#include "core/data/command_rows.h"
#include "core/data/database.h"
#include "core/data/failure_note.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace settings {

namespace {

// The map is built once, on the first call, by the lambda that initialises the function-local
// static. Kind 9 is absent. Kinds 1 to 8 write every column, kinds 10 to 20 do not, and only kinds
// 2, 19 and 20 change an order from OrderID.
const std::vector<ObjectKind>& KindMap() {
    static const std::vector<ObjectKind> kinds = [] {
        // Both orders default to OrderID, so an entry names them only where they differ.
        const auto k = [](int kind, const char* table, QStringList owner, bool all,
                          RowOrder listed = RowOrder::OrderID, RowOrder copied = RowOrder::OrderID) {
            return ObjectKind{kind, QString::fromLatin1(table), std::move(owner), all, listed, copied};
        };
        return std::vector<ObjectKind>{
            k(1, "Scene_Control_Objects", {"RoomID", "SceneID"}, true),
            // A mode's rows go out in ObjectID order; its list shows them so.
            k(2, "Macro_Security_Object_New", {"ModeID"}, true, RowOrder::ObjectID),
            k(3, "Macro_Buttons_Objects", {"MacroButtonsID"}, true),
            k(4, "Address_TV_Of_Room", {"RoomID", "TVButtonsID"}, true),
            k(5, "Address_DVD_Of_Room", {"RoomID", "ButtonsID"}, true),
            k(6, "OnOffDevice_Object_ON", {"RoomID", "SystemID", "ID"}, true),
            k(7, "OnOffDevice_Object_Off", {"RoomID", "SystemID", "ID"}, true),
            k(8, "Macro_Lighting_Object", {"LightLevelID"}, true),
            k(10, "Macro_Music_Zone_Source", {"ZoneID", "TypeID"}, false),
            k(11, "Macro_Music_Zone_Volume", {"ZoneID", "TypeID"}, false),
            k(12, "Macro_Music_Play_Control", {"ZoneID", "TypeID"}, false),
            k(13, "Macro_Music_AllonOff", {"TypeID"}, false),
            k(14, "Macro_Appliance_Object", {"ApplianceID", "TypeID"}, false),
            k(15, "Address_Music_source_of_room", {"RoomID", "TypeID"}, false),
            k(16, "Address_Music_VOL_Of_Room", {"RoomID", "TypeID"}, false),
            k(17, "Address_Music_PlayControl_of_Room", {"RoomID", "TypeID"}, false),
            k(18, "Address_Music_onoff_of_Room", {"RoomID", "TypeID"}, false),
            // The status reads go out in ObjectID order, so they are copied so;
            // their lists show them by OrderID.
            k(19, "Macro_Music_Read_Zone_Status", {"ZoneID"}, false, RowOrder::OrderID, RowOrder::ObjectID),
            k(20, "Macro_Music_Read_Source_Status", {"SourceID"}, false, RowOrder::OrderID,
              RowOrder::ObjectID),
        };
    }();
    // The reference stays valid for the rest of the program, since the vector is static.
    return kinds;
}

// " where A=? and B=?" and the owner's key values, in order.
QString OwnerClause(const ObjectKind& kind) {
    // Kind 1 gives " where RoomID=? and SceneID=?". Every kind in the map has at least one owner
    // column, so the update and delete statements can append " and ObjectID=?".
    QStringList parts;
    for (const QString& column : kind.ownerColumns)
        parts << column + QStringLiteral("=?");
    return QStringLiteral(" where ") + parts.join(QStringLiteral(" and "));
}

QVariantList KeyValues(const CommandOwner& owner) {
    // The keys in the owner's order, one per placeholder of OwnerClause. The counts match only for
    // an owner that passed IsValidOwner.
    QVariantList values;
    for (int key : owner.keys)
        values << key;
    return values;
}

bool Fail(const QSqlQuery& query, const char* what) {
    // Always false, so a caller can log and fail in one statement: return Fail(...).
    qCWarning(lcObjects) << what << query.lastError().text();
    return false;
}

// The owner's rows in that order; nothing when the read failed.
std::optional<std::vector<TControlObject>> ReadRows(const QSqlDatabase& db, const ObjectKind& kind,
                                                    const CommandOwner& owner, RowOrder order) {
    QSqlQuery query(db);
    // The rows are read once, front to back.
    query.setForwardOnly(true);
    // OrderID order breaks ties by ObjectID, so rows with equal OrderIDs always come back in the
    // same order. For kind 2 with ModeID 5 the statement is "select * from
    // Macro_Security_Object_New where ModeID=? order by ObjectID".
    const QString orderBy =
        order == RowOrder::ObjectID ? QStringLiteral("ObjectID") : QStringLiteral("OrderID, ObjectID");
    if (!data::PrepareExec(
            query,
            QStringLiteral("select * from %1%2 order by %3").arg(kind.table, OwnerClause(kind), orderBy),
            KeyValues(owner))) {
        Fail(query, "command rows could not be read:");
        return std::nullopt;
    }
    std::vector<TControlObject> rows;
    while (query.next())
        rows.push_back(data::CommandRowFromRecord(query.record()));
    return rows;
}

std::optional<int> NextID(QSqlQuery& query, const ObjectKind& kind, const CommandOwner& owner) {
    // max(ObjectID) over the owner's rows only. Rows 1, 2 and 7 give 8, so gaps are never
    // refilled.
    if (!data::PrepareExec(
            query, QStringLiteral("select max(ObjectID) from %1%2").arg(kind.table, OwnerClause(kind)),
            KeyValues(owner)) ||
        !query.next()) {
        Fail(query, "the next row number could not be read:");
        return std::nullopt;
    }
    const QVariant highest = query.value(0);
    // Releases the result set so the caller can prepare an insert on the same query object.
    query.finish();
    // max() over no rows is NULL, which makes an owner without rows start at 1.
    return highest.isNull() ? 1 : highest.toInt() + 1;
}

// "insert into T(keys..., columns...) values(?, ...)"
QString InsertStatement(const ObjectKind& kind, const QStringList& columns) {
    // Owner columns come first, so values must be bound keys first. Kind 8 with three columns
    // gives "insert into Macro_Lighting_Object(LightLevelID,ObjectID,OrderID,CommandTypeID)
    // values(?,?,?,?)".
    const QStringList all = kind.ownerColumns + columns;
    QStringList marks;
    for (qsizetype i = 0; i < all.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("insert into %1(%2) values(%3)")
        .arg(kind.table, all.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
}

// Same order as RowValues, one entry per value. Paste binds the two lists side by side, so they
// must change together.
const QStringList kAllColumns{"ObjectID",       "OrderID",       "Remark",         "SubNetID",
                              "DeviceID",       "CommandTypeID", "FirstParameter", "SecondParameter",
                              "ThirdParameter", "DelayMS"};

QVariantList RowValues(const TControlObject& row) {
    // ObjectID must stay first, because UpdateCommandRows drops it with mid(1). The address, type
    // and parameter fields are converted to int before they go into the list.
    return {row.ObjectID,
            row.OrderID,
            row.Remark,
            int(row.SubNetID),
            int(row.DeviceID),
            int(row.CommandTypeID),
            int(row.FirstParameter),
            int(row.SecondParameter),
            int(row.ThirdParameter),
            row.DelayMS};
}

} // namespace

std::optional<ObjectKind> FindObjectKind(int kind) {
    // Linear search over the map; the entry is returned as a copy.
    for (const ObjectKind& k : KindMap())
        if (k.kind == kind) return k;
    return std::nullopt;
}

std::vector<ObjectKind> ObjectKinds() {
    // A copy of the whole map, in map order.
    return KindMap();
}

bool IsValidOwner(const CommandOwner& owner) {
    const auto kind = FindObjectKind(owner.kind);
    // Kind 1 needs exactly two keys. This check keeps the bound key count equal to the number of
    // placeholders in OwnerClause.
    return kind && qsizetype(owner.keys.size()) == kind->ownerColumns.size();
}

std::vector<TControlObject> ReadCommandRows(const QSqlDatabase& db, const CommandOwner& owner) {
    // An invalid owner and a failed read both give an empty vector, so the caller cannot tell them
    // from an owner without rows.
    if (!IsValidOwner(owner)) return {};
    const ObjectKind kind = *FindObjectKind(owner.kind);
    return ReadRows(db, kind, owner, kind.listedBy).value_or(std::vector<TControlObject>{});
}

std::vector<TControlObject> ReadCommandRowsByID(const QSqlDatabase& db, const CommandOwner& owner,
                                                const std::vector<int>& objectIDs) {
    // Reads every row of the owner, then picks rows in the order the IDs are given. An ID given
    // twice yields its row twice.
    const std::vector<TControlObject> all = ReadCommandRows(db, owner);
    std::vector<TControlObject> rows;
    for (int id : objectIDs) {
        const auto it =
            std::find_if(all.begin(), all.end(), [id](const TControlObject& r) { return r.ObjectID == id; });
        if (it != all.end()) rows.push_back(*it);
    }
    return rows;
}

std::optional<int> NextObjectID(const QSqlDatabase& db, const CommandOwner& owner) {
    // Runs outside any transaction; AddBlankRows and PasteCommandRows read the number again inside
    // their own.
    if (!IsValidOwner(owner)) return std::nullopt;
    QSqlQuery query(db);
    return NextID(query, *FindObjectKind(owner.kind), owner);
}

bool AddBlankRows(const QSqlDatabase& db, const CommandOwner& owner, int count) {
    if (!IsValidOwner(owner)) return false;
    const ObjectKind kind = *FindObjectKind(owner.kind);
    data::Transaction transaction(db);
    if (!transaction.active()) return false;
    QSqlQuery query(db);
    // Read inside the transaction, so the numbering and the inserts are committed together.
    const auto first = NextID(query, kind, owner);
    if (!first) return false;
    const QStringList columns =
        kind.writesAllColumns
            ? QStringList{"ObjectID",      "OrderID",        "SubNetID",        "DeviceID",
                          "CommandTypeID", "FirstParameter", "SecondParameter", "ThirdParameter"}
            : QStringList{"ObjectID", "OrderID", "CommandTypeID"};
    const QString sql = InsertStatement(kind, columns);
    if (!data::Prepare(query, sql)) return Fail(query, "blank rows could not be added:");
    // A count of 0 or less skips the loop and commits an empty transaction. With a highest
    // ObjectID of 4 and a count of 2, the loop adds rows 5 and 6.
    for (int i = 0; i < count; ++i) {
        const int id = *first + i;
        QVariantList values = KeyValues(owner);
        // The same number is used as ObjectID and OrderID.
        values << id << id;
        // For all-column kinds, 0 and 0 go to SubNetID and DeviceID, 3 to CommandTypeID, and zeros
        // to the three parameters. Other kinds bind only the type 3.
        if (kind.writesAllColumns)
            values << 0 << 0 << 3 << 0 << 0 << 0;
        else
            values << 3;
        if (!data::ExecPrepared(query, values)) return Fail(query, "a blank row could not be added:");
    }
    return transaction.commit();
}

bool UpdateCommandRows(const QSqlDatabase& db, const CommandOwner& owner,
                       const std::vector<TControlObject>& rows) {
    if (!IsValidOwner(owner)) return false;
    const ObjectKind kind = *FindObjectKind(owner.kind);
    data::Transaction transaction(db);
    if (!transaction.active()) return false;
    QSqlQuery query(db);
    // Placeholders run OrderID to DelayMS, then the owner keys, then ObjectID. The values below
    // are built in that order.
    const QString sql =
        QStringLiteral("update %1 set OrderID=?,Remark=?,SubNetID=?,DeviceID=?,CommandTypeID=?,"
                       "FirstParameter=?,SecondParameter=?,ThirdParameter=?,DelayMS=?%2 and ObjectID=?")
            .arg(kind.table, OwnerClause(kind));
    if (!data::Prepare(query, sql)) return Fail(query, "command rows could not be saved:");
    for (const TControlObject& row : rows) {
        // mid(1) drops ObjectID, leaving the nine set values in column order.
        QVariantList values = RowValues(row).mid(1);
        values << KeyValues(owner) << row.ObjectID;
        if (!data::ExecPrepared(query, values)) return Fail(query, "a command row could not be saved:");
        // Any count other than one means the owner has no row with this ObjectID. A failure note
        // is recorded and the function returns before commit. An empty rows vector commits
        // nothing.
        if (query.numRowsAffected() != 1) {
            qCWarning(lcObjects) << "command row" << row.ObjectID << "is no longer in" << kind.table;
            data::NoteFailure(QStringLiteral("row %1 is no longer in the list").arg(row.ObjectID));
            return false;
        }
    }
    return transaction.commit();
}

bool DeleteCommandRows(const QSqlDatabase& db, const CommandOwner& owner, const std::vector<int>& objectIDs) {
    if (!IsValidOwner(owner)) return false;
    const ObjectKind kind = *FindObjectKind(owner.kind);
    data::Transaction transaction(db);
    if (!transaction.active()) return false;
    QSqlQuery query(db);
    for (int id : objectIDs) {
        QVariantList values = KeyValues(owner);
        values << id;
        // Prepared anew for each ID. An ID without a row deletes nothing and still counts as
        // success, since affected rows are not checked.
        if (!data::PrepareExec(
                query, QStringLiteral("delete from %1%2 and ObjectID=?").arg(kind.table, OwnerClause(kind)),
                values))
            return Fail(query, "a command row could not be deleted:");
    }
    return transaction.commit();
}

std::vector<TControlObject> CopyCommandRows(const QSqlDatabase& db, const CommandOwner& owner,
                                            const std::vector<int>& checkedObjectIDs) {
    if (!IsValidOwner(owner)) return {};
    std::vector<TControlObject> rows;
    // In the kind's copiedBy order, the order the music lists go out in: a
    // paste numbers the rows in the clipboard's order (into a list with rows
    // each new OrderID is its new ObjectID), so the pasted rows go out as the
    // copied ones did: the source, volume, play-control and all on/off rows
    // by OrderID, the zone and source status reads by ObjectID.
    const ObjectKind kind = *FindObjectKind(owner.kind);
    // The result keeps the read order, not the order of the checked IDs, and an ID checked twice
    // adds its row once. A failed read gives an empty copy.
    for (const TControlObject& row :
         ReadRows(db, kind, owner, kind.copiedBy).value_or(std::vector<TControlObject>{}))
        if (std::find(checkedObjectIDs.begin(), checkedObjectIDs.end(), row.ObjectID) !=
            checkedObjectIDs.end())
            rows.push_back(row);
    return rows;
}

bool PasteCommandRows(const QSqlDatabase& db, const CommandOwner& owner,
                      const std::vector<TControlObject>& rows) {
    if (!IsValidOwner(owner)) return false;
    const ObjectKind kind = *FindObjectKind(owner.kind);
    data::Transaction transaction(db);
    if (!transaction.active()) return false;
    QSqlQuery query(db);
    const auto first = NextID(query, kind, owner);
    if (!first) return false;
    // True when some row already had an ObjectID of at least 1. Only then is each OrderID replaced
    // by its new ObjectID.
    const bool ownerHasRows = *first > 1;
    if (!data::Prepare(query, InsertStatement(kind, kAllColumns)))
        return Fail(query, "rows could not be pasted:");
    for (size_t i = 0; i < rows.size(); ++i) {
        TControlObject row = rows[i];
        // With a highest ObjectID of 6, three pasted rows become 7, 8 and 9, and their OrderIDs
        // become 7, 8 and 9 too. Into an empty owner they become 1, 2 and 3 and keep their copied
        // OrderIDs.
        row.ObjectID = *first + int(i);
        if (ownerHasRows) row.OrderID = row.ObjectID;
        QVariantList values = KeyValues(owner);
        // Keys first, then all ten values, matching InsertStatement(kind, kAllColumns).
        values << RowValues(row);
        if (!data::ExecPrepared(query, values)) return Fail(query, "a row could not be pasted:");
    }
    return transaction.commit();
}

} // namespace settings
