/*
 * Turns the meter's stored readings and tariff into the values the page charts. DailyConsumption
 * and MonthlyConsumption fill one slot per day or month through ReadInto, and take the reading
 * before the first slot from earlier periods through ReadMax. Differences then turns the
 * cumulative readings into consumption per period. MonthlyCosts prices each month of that
 * consumption with a Tariff from ReadTariff through TieredPrice. A failed query is logged and
 * leaves zeros in place.
 */
#include "meter_consumption.h"

#include "meter_log.h"

#include "core/data/database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace meter {

namespace {

// The readings of a select of (key, reading) rows into values[key - 1] for
// the keys 1..values.size().
template <class Values>
void ReadInto(QSqlDatabase db, const QString& sql, const QVariantList& binds, Values& values) {
    // Rows whose key lies outside 1..size are ignored, and a repeated key keeps its last value. On
    // a failed query the slots stay as they were (zero).
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!data::PrepareExec(q, sql, binds)) {
        qCWarning(lcMeter) << "readings not read:" << q.lastError().text();
        return;
    }
    while (q.next()) {
        const int key = q.value(0).toInt();
        if (key >= 1 && key <= int(values.size())) values[size_t(key - 1)] = q.value(1).toDouble();
    }
}

double ReadMax(QSqlDatabase db, const QString& sql, const QVariantList& binds) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // A failed query also yields 0, so the differences then start from zero.
    if (!data::PrepareExec(q, sql, binds)) {
        qCWarning(lcMeter) << "base reading not read:" << q.lastError().text();
        return 0;
    }
    return q.next() ? q.value(0).toDouble() : 0; // NULL (no rows) reads as 0
}

// Differences of cumulative readings: a missing reading (0) keeps the one
// before, a falling one gives 0.
template <class Values> void Differences(Values& readings, double base) {
    // Trace with base 100 and readings [0, 105, 0, 103, 110]: 0 takes 100 and gives 0; 105 gives
    // 5; 0 takes 105 and gives 0; 103 gives −2, so 0; 110 gives 7. A falling reading still becomes
    // the new "before".
    double before = base;
    for (double& value : readings) {
        if (value == 0) value = before;
        const double difference = value - before;
        before = value;
        value = std::max(difference, 0.0);
    }
}

} // namespace

Tariff ReadTariff(QSqlDatabase db) {
    Tariff tariff;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Only the row with ID 1 is read. A missing row leaves BasicCharge at 0.
    if (data::PrepareExec(
            q, QStringLiteral("select Expense from Electricity_Meter_Expense_of_Basic_Charge where ID=?"),
            {1})) {
        if (q.next()) tariff.BasicCharge = q.value(0).toDouble();
    } else {
        qCWarning(lcMeter) << "basic charge not read:" << q.lastError().text();
    }
    // The steps are read whether or not the basic charge was.
    tariff.Steps = data::ReadTariffTiers(db);
    return tariff;
}

QList<int> ReadMeterYears(QSqlDatabase db) {
    QList<int> years;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!data::PrepareExec(
            q, QStringLiteral("select distinct YearNo from Electricity_Meter_Month order by YearNo desc"))) {
        qCWarning(lcMeter) << "years not read:" << q.lastError().text();
        return years;
    }
    while (q.next())
        years << q.value(0).toInt();
    return years;
}

double TieredPrice(const std::vector<TFormula_of_power_meter>& steps, double kwh) {
    double price = 0;
    for (const TFormula_of_power_meter& step : steps) {
        // With steps (100 @ 0.5, 200 @ 0.7) and 250 kWh, the first step takes 100 for 50 and the
        // second prices the remaining 150 at 0.7, giving 155. A value exactly equal to a range
        // moves on and adds 0 at the next step.
        if (kwh < step.RangeKWH) return price + kwh * step.UnitPrice;
        price += step.RangeKWH * step.UnitPrice;
        kwh -= step.RangeKWH;
    }
    // Beyond the last step: at the last step's price.
    if (!steps.empty() && kwh > 0) price += kwh * steps.back().UnitPrice;
    return price;
}

std::vector<double> DailyConsumption(QSqlDatabase db, int year, int month) {
    const QDate first(year, month, 1);
    // An invalid year or month gives an empty vector.
    if (!first.isValid()) return {};
    std::vector<double> days(size_t(first.daysInMonth()), 0.0);
    ReadInto(db,
             QStringLiteral("select DayNo, ToalActiveDegree from Electricity_Meter_Daily"
                            " where YearNo=? and MonthNo=? order by DayNo"),
             {year, month}, days);
    // The months before, ordered by (year, month): a December reading counts
    // for the January after it.
    const QDate before = first.addMonths(-1);
    // For March 2024 the base is the highest reading up to February 2024. For January 2024 it is
    // the highest up to December 2023.
    const double base = ReadMax(db,
                                QStringLiteral("select max(ToalActiveDegree) from Electricity_Meter_Daily"
                                               " where YearNo<? or (YearNo=? and MonthNo<=?)"),
                                {before.year(), before.year(), before.month()});
    Differences(days, base);
    return days;
}

MonthValues MonthlyConsumption(QSqlDatabase db, int year) {
    MonthValues months{};
    ReadInto(db,
             QStringLiteral("select MonthNo, ToalActiveDegree from Electricity_Meter_Month where YearNo=?"
                            " order by MonthNo"),
             {year}, months);
    // The base is the highest monthly reading of every year up to year − 1.
    const double base = ReadMax(
        db, QStringLiteral("select max(ToalActiveDegree) from Electricity_Meter_Month where YearNo<=?"),
        {year - 1});
    Differences(months, base);
    return months;
}

MonthValues MonthlyCosts(const Tariff& tariff, const MonthValues& consumption, int year, const QDate& today) {
    MonthValues costs{};
    for (int month = 1; month <= 12; ++month) {
        // Months after today's stay 0. Viewing 2025 in June 2025 leaves July to December at 0, and
        // any later year is all zeros.
        if (year > today.year() || (year == today.year() && month > today.month())) continue;
        // Past months with no consumption still cost the basic charge.
        costs[size_t(month - 1)] =
            tariff.BasicCharge + TieredPrice(tariff.Steps, consumption[size_t(month - 1)]);
    }
    return costs;
}

} // namespace meter
