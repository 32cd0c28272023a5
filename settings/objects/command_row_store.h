// The command-row tables of the installer's editors. Every command list the
// panel sends (a lighting scene, a security mode, a macro button, a TV or DVD
// key, an on/off device, a lighting macro level, the music controls of a zone
// or room, an appliance action, the status reads of a music zone or source)
// is stored as rows of one table of the same shape; an object kind names the
// table and the owner key columns. Table and column names come only from the
// fixed kind map below, every value is bound, and each write runs in one
// transaction: all of it or nothing.
#pragma once

#include "core/bus/bus_records.h"

#include <QMetaType>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace settings {

// The order of an owner's rows: by OrderID (rows of equal OrderID by
// ObjectID), or by ObjectID alone.
enum class RowOrder { OrderID, ObjectID };

// One object kind: its table and owner key columns (in order). Kinds 1-8
// add blank rows with every command column written; kinds 10-20 write only
// the keys, ObjectID, OrderID and the command type and leave the rest to the
// table's column defaults. The list of a security mode (kind 2) shows its
// rows by ObjectID, the order they are sent in; every other list by OrderID.
// A copy takes the ticked rows in copiedBy order: OrderID, but ObjectID for
// the status reads of a music zone or source (kinds 19 and 20), which go out
// in ObjectID order. A paste numbers the rows in the clipboard's order. So
// where a kind is copied in the order it is sent in (every kind sent by
// OrderID, and the status reads), the pasted rows go out in the order the
// copied ones did; a security mode's rows (kind 2) go out by ObjectID but
// are copied by OrderID, so theirs go out in the copied rows' OrderID order.
struct ObjectKind {
    int kind = 0;
    QString table;
    QStringList ownerColumns;
    bool writesAllColumns = true;
    RowOrder listedBy = RowOrder::OrderID;
    RowOrder copiedBy = RowOrder::OrderID;
};

// The kind's entry; nothing for 9 and numbers outside 1-20.
std::optional<ObjectKind> FindObjectKind(int kind);
// Every kind, 1 to 20 without 9.
std::vector<ObjectKind> ObjectKinds();

// The owner of a command list: its kind and the values of the kind's owner
// key columns, in their order.
struct CommandOwner {
    int kind = 0;
    std::vector<int> keys;
    bool operator==(const CommandOwner&) const = default;
};
// True when the kind exists and exactly its number of keys is given.
bool IsValidOwner(const CommandOwner& owner);

// The owner's rows in list order (the kind's listedBy); empty on failure
// (logged) or for an invalid owner.
std::vector<TControlObject> ReadCommandRows(const QSqlDatabase& db, const CommandOwner& owner);
// The rows with these ObjectIDs, in the order the IDs are given; IDs without
// a row are left out.
std::vector<TControlObject> ReadCommandRowsByID(const QSqlDatabase& db, const CommandOwner& owner,
                                                const std::vector<int>& objectIDs);

// The owner's highest ObjectID + 1 (1 for an owner without rows); nothing on
// failure.
std::optional<int> NextObjectID(const QSqlDatabase& db, const CommandOwner& owner);

// Adds count blank rows (SubNetID 0, DeviceID 0, CommandTypeID 3, parameters
// 0) numbered from the owner's next ObjectID, each with OrderID = ObjectID.
// A count of 0 or less writes nothing and succeeds. False (nothing written)
// when a statement fails.
bool AddBlankRows(const QSqlDatabase& db, const CommandOwner& owner, int count);

// Writes every column of each row but ObjectID (which names the row) back to
// the owner's table. False (nothing written) when a row is missing or a
// statement fails.
bool UpdateCommandRows(const QSqlDatabase& db, const CommandOwner& owner,
                       const std::vector<TControlObject>& rows);

// Deletes the owner's rows with these ObjectIDs; false (nothing deleted) when
// a statement fails.
bool DeleteCommandRows(const QSqlDatabase& db, const CommandOwner& owner, const std::vector<int>& objectIDs);

// The rows to copy: those of the owner whose ObjectID is among the checked
// ones, in the kind's copiedBy order (OrderID then ObjectID, or ObjectID).
// Exactly the rows found (a checked ID without a row adds nothing).
std::vector<TControlObject> CopyCommandRows(const QSqlDatabase& db, const CommandOwner& owner,
                                            const std::vector<int>& checkedObjectIDs);

// Pastes rows into the owner: ObjectIDs from the owner's next ObjectID on;
// OrderID = the new ObjectID when the owner already has rows, else the row's
// own OrderID. Every other column (remark, address, type, parameters, delay)
// is kept. False (nothing written) when a statement fails.
bool PasteCommandRows(const QSqlDatabase& db, const CommandOwner& owner,
                      const std::vector<TControlObject>& rows);

// What the command-row editor is opened with: the owner, the display texts of
// its keys (key 1, key 2), the ObjectIDs of the ticked rows in list order
// and, for a TV or DVD key (kinds 4 and 5), the key's picture file.
struct CommandEditorArgs {
    CommandOwner owner;
    QStringList keyTexts;
    std::vector<int> objectIDs;
    QString keyPicture = {};
};

// What the add dialog is opened with: the owner, the display texts of its
// keys and, for a TV or DVD key, the key's picture file.
struct AddRowsArgs {
    CommandOwner owner;
    QStringList keyTexts;
    QString keyPicture = {};
};

} // namespace settings

Q_DECLARE_METATYPE(settings::CommandEditorArgs)
Q_DECLARE_METATYPE(settings::AddRowsArgs)
