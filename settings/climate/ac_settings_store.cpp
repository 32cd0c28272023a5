/*
 * Reads and writes the centralized AC settings tables through QSqlQuery with bound values. The
 * private helpers hold the shared rules: InRange and Valid apply the 0 to kMaxValue check before
 * any write, Listed reports whether a pair is already listed, and Fail logs the query's error
 * under lcClimate. Add and update look for a duplicate inside the same transaction that then
 * writes, and they return early without committing on any refusal or failure.
 */
#include "ac_settings_store.h"

#include "climate_log.h"

#include "core/data/database.h"

#include <QSqlError>
#include <QSqlQuery>

namespace climate {

namespace {

bool Fail(const QSqlQuery& query, const char* what) {
    qCWarning(lcClimate) << what << query.lastError().text();
    // Returning false lets a bool function log and fail in one statement, as DeleteAcAddress and
    // SaveAcPresets do.
    return false;
}

bool InRange(int value) {
    return value >= 0 && value <= kMaxValue;
}

bool Valid(const AcAddress& a) {
    return InRange(a.SubNetID) && InRange(a.DeviceID);
}

// 1 when the pair is listed, 0 when not, -1 on failure.
int Listed(const QSqlDatabase& db, const AcAddress& a) {
    // Three results let callers tell "not there" from "could not look"; any returned row means the
    // pair is listed.
    QSqlQuery query(db);
    if (!data::PrepareExec(
            query, QStringLiteral("select 1 from Macro_AC_Device_Addr where SubNetID=? and DeviceID=?"),
            {a.SubNetID, a.DeviceID})) {
        Fail(query, "the AC list could not be read:");
        return -1;
    }
    return query.next() ? 1 : 0;
}

} // namespace

std::vector<AcAddress> ReadAcAddresses(const QSqlDatabase& db) {
    std::vector<AcAddress> list;
    QSqlQuery query(db);
    if (!data::PrepareExec(
            query, QStringLiteral(
                       "select SubNetID, DeviceID from Macro_AC_Device_Addr order by SubNetID, DeviceID"))) {
        Fail(query, "the AC list could not be read:");
        return list;
    }
    while (query.next())
        list.push_back({query.value(0).toInt(), query.value(1).toInt()});
    return list;
}

AcListResult AddAcAddress(const QSqlDatabase& db, const AcAddress& address) {
    // An out-of-range pair is refused before a transaction is opened or the database is touched.
    if (!Valid(address)) return AcListResult::Invalid;
    data::Transaction transaction(db);
    // The duplicate check runs inside the transaction, before the insert, so the check and the
    // insert belong to one transaction.
    switch (Listed(db, address)) {
    case 1:
        return AcListResult::Exists;
    case -1:
        return AcListResult::Failed;
    default:
        break;
    }
    QSqlQuery query(db);
    if (!data::PrepareExec(query,
                           QStringLiteral("insert into Macro_AC_Device_Addr(SubNetID,DeviceID) values(?,?)"),
                           {address.SubNetID, address.DeviceID})) {
        Fail(query, "the AC panel could not be added:");
        return AcListResult::Failed;
    }
    // A failed commit turns a completed insert into Failed.
    return transaction.commit() ? AcListResult::Saved : AcListResult::Failed;
}

AcListResult UpdateAcAddress(const QSqlDatabase& db, const AcAddress& old, const AcAddress& changed) {
    if (!Valid(changed)) return AcListResult::Invalid;
    data::Transaction transaction(db);
    // Changing a pair to itself skips the lookup, which would otherwise find old itself and answer
    // Exists.
    if (!(old == changed)) {
        switch (Listed(db, changed)) {
        case 1:
            return AcListResult::Exists;
        case -1:
            return AcListResult::Failed;
        default:
            break;
        }
    }
    QSqlQuery query(db);
    // The row is found by the old pair; the new pair is bound first because the set clause comes
    // first in the statement.
    if (!data::PrepareExecChanges(query,
                                  QStringLiteral("update Macro_AC_Device_Addr set SubNetID=?,DeviceID=? "
                                                 "where SubNetID=? and DeviceID=?"),
                                  {changed.SubNetID, changed.DeviceID, old.SubNetID, old.DeviceID})) {
        Fail(query, "the AC panel could not be changed:");
        return AcListResult::Failed;
    }
    return transaction.commit() ? AcListResult::Saved : AcListResult::Failed;
}

bool DeleteAcAddress(const QSqlDatabase& db, const AcAddress& address) {
    QSqlQuery query(db);
    if (!data::PrepareExec(query,
                           QStringLiteral("delete from Macro_AC_Device_Addr where SubNetID=? and DeviceID=?"),
                           {address.SubNetID, address.DeviceID}))
        return Fail(query, "the AC panel could not be deleted:");
    return true;
}

std::optional<AcTemperatures> ReadAcTemperatures(const QSqlDatabase& db) {
    QSqlQuery query(db);
    // ifnull turns a NULL column into 0, so a row with unset presets reads as zeros.
    if (!data::PrepareExec(query, QStringLiteral("select ifnull(ColdTem, 0), ifnull(CoolTem, 0), "
                                                 "ifnull(WarmTem, 0), ifnull(HotTem, 0) "
                                                 "from Macro_AC_Temperature limit 1"))) {
        Fail(query, "the AC presets could not be read:");
        return std::nullopt;
    }
    // An empty table gives nothing, the same as a failed read, which was logged above.
    if (!query.next()) return std::nullopt;
    // The column order is ColdTem, CoolTem, WarmTem, HotTem, matching the struct's order Cold,
    // Cool, Warm, Hot.
    return AcTemperatures{query.value(0).toInt(), query.value(1).toInt(), query.value(2).toInt(),
                          query.value(3).toInt()};
}

AcUnit ReadAcUnit(const QSqlDatabase& db) {
    QSqlQuery query(db);
    if (!data::PrepareExec(query, QStringLiteral("select ifnull(Unit, 0) from Macro_AC_Unit limit 1"))) {
        Fail(query, "the AC unit could not be read:");
        return AcUnit::Celsius;
    }
    // Any nonzero stored value reads as Fahrenheit, for example 2; no row reads as Celsius.
    return query.next() && query.value(0).toInt() != 0 ? AcUnit::Fahrenheit : AcUnit::Celsius;
}

bool SaveAcPresets(const QSqlDatabase& db, AcUnit unit, const AcTemperatures& t) {
    // The range check comes before the transaction, so one bad value writes nothing, the unit
    // included.
    if (!InRange(t.Cold) || !InRange(t.Cool) || !InRange(t.Warm) || !InRange(t.Hot)) return false;
    data::Transaction transaction(db);
    // One query object serves both updates; int(unit) stores 0 for Celsius and 1 for Fahrenheit,
    // the values ReadAcUnit reads back.
    QSqlQuery query(db);
    // Each table holds its one row: with it gone nothing is saved.
    if (!data::PrepareExecChanges(query, QStringLiteral("update Macro_AC_Unit set Unit=?"), {int(unit)}))
        return Fail(query, "the AC unit could not be saved:");
    // The unit is updated first, and a failure in either update returns before commit. The set
    // clause lists HotTem before WarmTem, and the bound values follow that order.
    if (!data::PrepareExecChanges(
            query, QStringLiteral("update Macro_AC_Temperature set ColdTem=?,CoolTem=?,HotTem=?,WarmTem=?"),
            {t.Cold, t.Cool, t.Hot, t.Warm}))
        return Fail(query, "the AC presets could not be saved:");
    // Both updates take effect only if this commit succeeds.
    return transaction.commit();
}

} // namespace climate
