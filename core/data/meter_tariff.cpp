/*
 * Reads and writes the meter's address row, the bill's currency and base charge (row 1 of their
 * tables), the tariff tiers and the consumption tables, with every value bound through
 * PrepareExec. Each write opens a Transaction on db, runs its statements through Exec or Change,
 * and calls commit only after every statement succeeded, because && stops at the first false.
 * Change is used where the target rows should already exist, so an update that touched no row is a
 * failure; Exec is used for inserts and deletes, where touching no row is still a success. A
 * failed read gives the same empty result or nothing as a missing row.
 */
#include "meter_tariff.h"

#include "data_log.h"
#include "database.h"

#include <QSqlError>
#include <QSqlQuery>

namespace data {

namespace {

// Runs one bound statement and logs the driver's error after the what prefix; a statement that
// touched no row still returns true.
bool Exec(QSqlDatabase db, const QString& sql, const QVariantList& values, const char* what) {
    QSqlQuery q(db);
    if (PrepareExec(q, sql, values)) return true;
    qCWarning(lcData) << what << q.lastError().text();
    return false;
}

// Exec for a write into rows that must be there (the settings' rows are made
// with the database, a tier is named by its ID): true only when it changed a
// row, so a row missing or deleted meanwhile is not reported as saved.
bool Change(QSqlDatabase db, const QString& sql, const QVariantList& values, const char* what) {
    QSqlQuery q(db);
    if (PrepareExecChanges(q, sql, values)) return true;
    // When there is no driver error the statement ran but changed nothing, so the log says "no
    // row" instead of an empty error text.
    qCWarning(lcData) << what << (q.lastError().isValid() ? q.lastError().text() : QStringLiteral("no row"));
    return false;
}

} // namespace

std::optional<MeterAddress> ReadMeterAddress(QSqlDatabase db) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Only the first row is read; an empty table gives nothing, just like a failed query.
    if (!PrepareExec(q, QStringLiteral("select IsExist, AlarmCurrent, SubnetID, DeviceID"
                                       " from Electricity_Meter_Address")) ||
        !q.next())
        return std::nullopt;
    // Present is true only when IsExist is stored as exactly 1; any other value reads as absent.
    return MeterAddress{q.value(0).toInt() == 1, q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt()};
}

bool SaveMeterAddress(QSqlDatabase db, const MeterAddress& meter) {
    Transaction t(db);
    // The update has no where clause, so it rewrites every row; on an empty table Change fails and
    // nothing is committed.
    return Change(db,
                  QStringLiteral("update Electricity_Meter_Address set IsExist=?, AlarmCurrent=?, SubnetID=?,"
                                 " DeviceID=?"),
                  {meter.Present ? 1 : 0, meter.AlarmCurrent, meter.SubnetID, meter.DeviceID},
                  "meter address not saved:") &&
           t.commit();
}

QString ReadCurrencyName(QSqlDatabase db) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!PrepareExec(q, QStringLiteral("select CurrencyName from Electricity_Meter_Currency where ID=?"),
                     {1}))
        return {};
    // A failed query and a missing row 1 both give an empty string, so the caller cannot tell them
    // apart.
    return q.next() ? q.value(0).toString() : QString();
}

QString ReadBasicChargeText(QSqlDatabase db) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!PrepareExec(
            q, QStringLiteral("select Expense from Electricity_Meter_Expense_of_Basic_Charge where ID=?"),
            {1}))
        return {};
    return q.next() ? q.value(0).toString() : QString();
}

bool SaveCurrencyAndBasicCharge(QSqlDatabase db, const QString& currency, double basicCharge) {
    Transaction t(db);
    // Both updates share t: if the base charge update fails, commit never runs and the currency
    // change is not committed either.
    return Change(db, QStringLiteral("update Electricity_Meter_Currency set CurrencyName=? where ID=?"),
                  {currency, 1}, "currency not saved:") &&
           Change(db,
                  QStringLiteral("update Electricity_Meter_Expense_of_Basic_Charge set Expense=? where ID=?"),
                  {basicCharge, 1}, "base charge not saved:") &&
           t.commit();
}

std::vector<TFormula_of_power_meter> ReadTariffTiers(QSqlDatabase db) {
    std::vector<TFormula_of_power_meter> tiers;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!PrepareExec(q, QStringLiteral("select FormulaID, Remark, StartKWH, EndKWH, RangeKWH, UnitPrice"
                                       " from Electricity_Meter_Formula order by StartKWH"))) {
        // The caller gets an empty vector, the same as for a table with no tiers.
        qCWarning(lcData) << "tariff not read:" << q.lastError().text();
        return tiers;
    }
    while (q.next())
        tiers.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toInt(),
                         q.value(4).toInt(), q.value(5).toDouble()});
    return tiers;
}

std::optional<TFormula_of_power_meter> ReadTariffTier(QSqlDatabase db, int formulaID) {
    // Reads every tier and scans them in turn; a failed read also gives nothing.
    for (const TFormula_of_power_meter& tier : ReadTariffTiers(db))
        if (tier.FormulaID == formulaID) return tier;
    return std::nullopt;
}

TierSave InsertTariffTier(QSqlDatabase db, int startKWH, int endKWH, double unitPrice, int* formulaID) {
    Transaction t(db);
    QSqlQuery q(db);
    // The duplicate check and the max ID lookup both run inside t, so they happen before any
    // write, and Exists or Failed returns with nothing written.
    if (!PrepareExec(
            q, QStringLiteral("select count(*) from Electricity_Meter_Formula where StartKWH=? and EndKWH=?"),
            {startKWH, endKWH}) ||
        !q.next())
        return TierSave::Failed;
    // Only an exact start and end match counts: with 1 to 100 stored, 1 to 101 is accepted.
    if (q.value(0).toInt() > 0) return TierSave::Exists;
    QSqlQuery next(db);
    // coalesce makes the first ID 1 on an empty table; with a largest FormulaID of 7, the new tier
    // gets 8.
    if (!PrepareExec(
            next, QStringLiteral("select coalesce(max(FormulaID), 0) + 1 from Electricity_Meter_Formula")) ||
        !next.next())
        return TierSave::Failed;
    const int id = next.value(0).toInt();
    // RangeKWH counts both ends: start 101 and end 200 store 100. Remark is left unset.
    if (!Exec(db,
              QStringLiteral(
                  "insert into Electricity_Meter_Formula(FormulaID, StartKWH, EndKWH, RangeKWH, UnitPrice)"
                  " values(?, ?, ?, ?, ?)"),
              {id, startKWH, endKWH, endKWH - startKWH + 1, unitPrice}, "tier not added:") ||
        !t.commit())
        return TierSave::Failed;
    // The ID is written only after the commit succeeded, so on Exists or Failed the caller's
    // variable is untouched.
    if (formulaID) *formulaID = id;
    return TierSave::Saved;
}

bool UpdateTariffTier(QSqlDatabase db, int formulaID, int startKWH, int endKWH, double unitPrice) {
    Transaction t(db);
    // Change makes an ID that no longer exists return false; the range is recomputed the same
    // inclusive way as on insert.
    return Change(db,
                  QStringLiteral(
                      "update Electricity_Meter_Formula set StartKWH=?, EndKWH=?, RangeKWH=?, UnitPrice=?"
                      " where FormulaID=?"),
                  {startKWH, endKWH, endKWH - startKWH + 1, unitPrice, formulaID}, "tier not changed:") &&
           t.commit();
}

bool DeleteTariffTier(QSqlDatabase db, int formulaID) {
    Transaction t(db);
    // Exec makes deleting an ID that does not exist still return true.
    return Exec(db, QStringLiteral("delete from Electricity_Meter_Formula where FormulaID=?"), {formulaID},
                "tier not deleted:") &&
           t.commit();
}

bool DeleteAllConsumption(QSqlDatabase db) {
    Transaction t(db);
    // The three tables are emptied in the listed order within t; a failure returns before commit.
    for (const char* table : {"Electricity_Meter_Daily", "Electricity_Meter_Day", "Electricity_Meter_Month"})
        if (!Exec(db, QStringLiteral("delete from ") + QLatin1String(table), {}, "consumption not deleted:"))
            return false; // the transaction rolls back
    return t.commit();
}

} // namespace data
