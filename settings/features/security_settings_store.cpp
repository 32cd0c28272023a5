/*
 * Free functions over the security tables: modes, their command rows and the module address. Each
 * opens a query on the given connection and binds every value through data::PrepareExec. Reads log
 * failures through Fail and return empty or nothing. Each write opens a data::Transaction before
 * its statements and commits only after all of them succeeded, so any early return leaves the
 * transaction uncommitted. SaveSecurityAddress and DeleteSecurityMode change the command-row table
 * together with the table they own.
 */
#include "security_settings_store.h"

#include "features_log.h"

#include "core/data/database.h"

#include <QSqlError>
#include <QSqlQuery>

namespace settings {

namespace {

// Relies on both mode selects listing ID, OrderID, ConfirmTypeID and the icon name in that order.
// Their ifnull turns a null confirm type into 0 (by password) and a null icon into an empty name.
SecurityMode ModeFrom(const QSqlQuery& query) {
    return {query.value(0).toInt(), query.value(1).toInt(), query.value(2).toInt(),
            query.value(3).toString()};
}

// Inclusive bounds, so 0 and 254 pass and 255 or -1 fail.
bool InAddressRange(int value) {
    return value >= 0 && value <= 254;
}

} // namespace

std::vector<SecurityMode> ReadSecurityModes(const QSqlDatabase& db) {
    std::vector<SecurityMode> modes;
    QSqlQuery query(db);
    // Sorting by ID after OrderID gives modes with equal OrderIDs a fixed order.
    if (!data::PrepareExec(query, QStringLiteral("select ID, OrderID, ifnull(ConfirmTypeID, 0), "
                                                 "ifnull(PicNameOfButton, '') from Macro_Security_Mode_New "
                                                 "order by OrderID, ID"))) {
        Fail(query, "the security modes could not be read:");
        return modes;
    }
    while (query.next())
        modes.push_back(ModeFrom(query));
    return modes;
}

std::optional<SecurityMode> ReadSecurityMode(const QSqlDatabase& db, int id) {
    QSqlQuery query(db);
    if (!data::PrepareExec(
            query,
            QStringLiteral("select ID, OrderID, ifnull(ConfirmTypeID, 0), "
                           "ifnull(PicNameOfButton, '') from Macro_Security_Mode_New where ID=?"),
            {id})) {
        Fail(query, "the security mode could not be read:");
        return std::nullopt;
    }
    if (!query.next()) return std::nullopt;
    return ModeFrom(query);
}

// ifnull makes an empty table give 1, and a failed query also gives 1; with a highest OrderID of 5
// it gives 6.
int NextSecurityOrder(const QSqlDatabase& db) {
    QSqlQuery query(db);
    if (!data::PrepareExec(
            query, QStringLiteral("select ifnull(max(OrderID), 0) + 1 from Macro_Security_Mode_New")) ||
        !query.next())
        return 1;
    return query.value(0).toInt();
}

// The new ID is read inside the transaction so the read and the insert go together; mode.ID is
// ignored. With stored IDs 1, 2 and 7 the new mode gets 8.
std::optional<int> InsertSecurityMode(const QSqlDatabase& db, const SecurityMode& mode) {
    data::Transaction transaction(db);
    QSqlQuery query(db);
    if (!data::PrepareExec(query,
                           QStringLiteral("select ifnull(max(ID), 0) + 1 from Macro_Security_Mode_New")) ||
        !query.next()) {
        Fail(query, "the next security mode ID could not be read:");
        return std::nullopt;
    }
    const int id = query.value(0).toInt();
    if (!data::PrepareExec(query,
                           QStringLiteral("insert into Macro_Security_Mode_New(ID,ConfirmTypeID,OrderID,"
                                          "PicNameOfButton) values(?,?,?,?)"),
                           {id, mode.ConfirmTypeID, mode.OrderID, mode.PicName})) {
        Fail(query, "the security mode could not be added:");
        return std::nullopt;
    }
    if (!transaction.commit()) return std::nullopt;
    return id;
}

bool UpdateSecurityMode(const QSqlDatabase& db, const SecurityMode& mode) {
    data::Transaction transaction(db);
    QSqlQuery query(db);
    if (!data::PrepareExec(query,
                           QStringLiteral("update Macro_Security_Mode_New set PicNameOfButton=?, OrderID=?, "
                                          "ConfirmTypeID=? where ID=?"),
                           {mode.PicName, mode.OrderID, mode.ConfirmTypeID, mode.ID}))
        return Fail(query, "the security mode could not be saved:");
    // No affected row means no mode has this ID; false is returned before the commit.
    if (query.numRowsAffected() != 1) {
        qCWarning(lcFeatures) << "security mode" << mode.ID << "is no longer stored";
        return false;
    }
    return transaction.commit();
}

// Both deletes share one transaction, and a mode with no command rows still deletes and commits.
bool DeleteSecurityMode(const QSqlDatabase& db, int id) {
    data::Transaction transaction(db);
    QSqlQuery query(db);
    if (!data::PrepareExec(query, QStringLiteral("delete from Macro_Security_Mode_New where ID=?"), {id}))
        return Fail(query, "the security mode could not be deleted:");
    if (!data::PrepareExec(query, QStringLiteral("delete from Macro_Security_Object_New where ModeID=?"),
                           {id}))
        return Fail(query, "the security mode's rows could not be deleted:");
    return transaction.commit();
}

// Only the first row of the table is read.
std::optional<SecurityAddress> ReadSecurityAddress(const QSqlDatabase& db) {
    QSqlQuery query(db);
    if (!data::PrepareExec(query, QStringLiteral("select SubnetID, DeviceID from Macro_Security_Address"))) {
        Fail(query, "the security module's address could not be read:");
        return std::nullopt;
    }
    if (!query.next()) return std::nullopt;
    return SecurityAddress{query.value(0).toInt(), query.value(1).toInt()};
}

// The range check runs before anything is touched. The old address is read first to decide between
// update and insert. Rows are moved only when both numbers match the old address: for example,
// going from 1/20 to 1/30 moves rows at 1/20 while rows at 1/21 stay.
bool SaveSecurityAddress(const QSqlDatabase& db, const SecurityAddress& address) {
    if (!InAddressRange(address.subnet) || !InAddressRange(address.device)) return false;
    const std::optional<SecurityAddress> old = ReadSecurityAddress(db);
    data::Transaction transaction(db);
    QSqlQuery query(db);
    if (old) {
        if (!data::PrepareExec(query,
                               QStringLiteral("update Macro_Security_Address set SubnetID=?, DeviceID=?"),
                               {address.subnet, address.device}))
            return Fail(query, "the security module's address could not be saved:");
        if (!data::PrepareExec(query,
                               QStringLiteral("update Macro_Security_Object_New set SubNetID=?, DeviceID=? "
                                              "where SubNetID=? and DeviceID=?"),
                               {address.subnet, address.device, old->subnet, old->device}))
            return Fail(query, "the security modes' rows could not be moved:");
    } else if (!data::PrepareExec(query,
                                  QStringLiteral("insert into Macro_Security_Address(SubnetID, DeviceID) "
                                                 "values(?,?)"),
                                  {address.subnet, address.device})) {
        return Fail(query, "the security module's address could not be saved:");
    }
    return transaction.commit();
}

} // namespace settings
