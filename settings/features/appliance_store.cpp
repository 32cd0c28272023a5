/*
 * Reads and writes the Macro_Appliance table with bound values, logging failed statements through
 * Fail. Both reads share one select whose nulls turn into 0 and empty text. Adding takes the next
 * ID inside a transaction; deleting removes the appliance's rows in Macro_Appliance_Object and
 * sets IsLoad to 0 in another, so the appliance row itself stays.
 */
#include "appliance_store.h"

#include "features_log.h"

#include "core/data/database.h"

#include <QSqlError>
#include <QSqlQuery>

namespace settings {

namespace {

const QString kSelectAppliances =
    QStringLiteral("select ApplianceID, ifnull(OrderID, 0), ifnull(PicName, '') from Macro_Appliance");

} // namespace

// A null IsLoad counts as in use; appliances with the same OrderID keep ID order.
std::vector<Appliance> ReadAppliances(const QSqlDatabase& db) {
    std::vector<Appliance> result;
    QSqlQuery query(db);
    if (!data::PrepareExec(query, kSelectAppliances + QStringLiteral(" where ifnull(IsLoad, 1) <> 0 "
                                                                     "order by OrderID, ApplianceID"))) {
        Fail(query, "the appliances could not be read:");
        return result;
    }
    while (query.next())
        result.push_back({query.value(0).toInt(), query.value(1).toInt(), query.value(2).toString()});
    return result;
}

// There is no IsLoad filter, so an appliance marked deleted is still found; a failed read is not
// logged here, unlike the list read.
std::optional<Appliance> ReadAppliance(const QSqlDatabase& db, int id) {
    QSqlQuery query(db);
    if (!data::PrepareExec(query, kSelectAppliances + QStringLiteral(" where ApplianceID=?"), {id}) ||
        !query.next())
        return std::nullopt;
    return Appliance{query.value(0).toInt(), query.value(1).toInt(), query.value(2).toString()};
}

// Example: a highest OrderID of 7 gives 8; an empty table makes max null, so 1 + 1 = 2, and a
// failed read gives 2 as well.
int NextApplianceOrder(const QSqlDatabase& db) {
    QSqlQuery query(db);
    if (!data::PrepareExec(query,
                           QStringLiteral("select ifnull(max(OrderID), 1) + 1 from Macro_Appliance")) ||
        !query.next())
        return 2;
    return query.value(0).toInt();
}

std::optional<int> InsertAppliance(const QSqlDatabase& db, const Appliance& appliance) {
    data::Transaction transaction(db);
    QSqlQuery query(db);
    // The maximum runs over deleted rows too: with IDs 1, 2 and 4, where 4 is deleted, the new one
    // is 5.
    if (!data::PrepareExec(query,
                           QStringLiteral("select ifnull(max(ApplianceID), 0) + 1 from Macro_Appliance")) ||
        !query.next()) {
        Fail(query, "the next appliance ID could not be read:");
        return std::nullopt;
    }
    const int id = query.value(0).toInt();
    // The struct's ID is not used, and the new row is written as in use.
    if (!data::PrepareExec(query,
                           QStringLiteral("insert into Macro_Appliance(ApplianceID,PicName,OrderID,IsLoad) "
                                          "values(?,?,?,1)"),
                           {id, appliance.PicName, appliance.OrderID})) {
        Fail(query, "the appliance could not be added:");
        return std::nullopt;
    }
    if (!transaction.commit()) return std::nullopt;
    return id;
}

bool UpdateAppliance(const QSqlDatabase& db, const Appliance& appliance) {
    QSqlQuery query(db);
    if (!data::PrepareExec(
            query, QStringLiteral("update Macro_Appliance set PicName=?, OrderID=? where ApplianceID=?"),
            {appliance.PicName, appliance.OrderID, appliance.ID}))
        return Fail(query, "the appliance could not be saved:");
    // True only when exactly one row changed, so an unknown ID gives false without a log line.
    return query.numRowsAffected() == 1;
}

bool DeleteAppliance(const QSqlDatabase& db, int id) {
    data::Transaction transaction(db);
    QSqlQuery query(db);
    if (!data::PrepareExec(query, QStringLiteral("delete from Macro_Appliance_Object where ApplianceID=?"),
                           {id}))
        return Fail(query, "the appliance's rows could not be deleted:");
    // The command rows go first, then the appliance is marked; the result is that of the commit.
    if (!data::PrepareExec(query, QStringLiteral("update Macro_Appliance set IsLoad=0 where ApplianceID=?"),
                           {id}))
        return Fail(query, "the appliance could not be deleted:");
    return transaction.commit();
}

std::vector<int> ReadOnOffTypes(const QSqlDatabase& db) {
    std::vector<int> ids;
    QSqlQuery query(db);
    // No order by: the IDs come in whatever order the database returns them.
    if (!data::PrepareExec(query, QStringLiteral("select ID from Macro_Appliance_onoff_define"))) {
        Fail(query, "the on/off actions could not be read:");
        return ids;
    }
    while (query.next())
        ids.push_back(query.value(0).toInt());
    return ids;
}

} // namespace settings
