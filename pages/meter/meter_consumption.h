// What the electricity meter page draws, read from the meter's daily and
// monthly readings (the meter's cumulative reading at the last read of a day
// or month): the consumption per day of a month and per month of a year, and
// the cost of each month by the tiered tariff.
#pragma once

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <array>
#include <vector>

#include "core/data/meter_tariff.h"

namespace meter {

// One step of the tariff (Electricity_Meter_Formula).
using data::TFormula_of_power_meter;

struct Tariff {
    double BasicCharge = 0;                     // a month's basic charge
    std::vector<TFormula_of_power_meter> Steps; // by StartKWH
};

using MonthValues = std::array<double, 12>; // January first

// The basic charge (0 when missing or empty) and the steps by StartKWH.
Tariff ReadTariff(QSqlDatabase db);
// The unit of the cost chart; empty when missing.
using data::ReadCurrencyName;
// The years that have a monthly reading, newest first.
QList<int> ReadMeterYears(QSqlDatabase db);

// The price of a month's consumption: the steps in order, each taking up to
// its range at its unit price; consumption beyond the last step is priced at
// the last step's unit price. 0 without steps.
double TieredPrice(const std::vector<TFormula_of_power_meter>& steps, double kwh);

// One value per day of the month: the day's reading less the day before
// (a day without a reading keeps the day before's; the day before the first
// is the highest reading of the months before), never below 0.
std::vector<double> DailyConsumption(QSqlDatabase db, int year, int month);
// The same per month of a year, from the monthly readings; the month before
// January is the highest reading of the years before.
MonthValues MonthlyConsumption(QSqlDatabase db, int year);
// Each month's cost: the basic charge plus the tiered price of its
// consumption; 0 for the months after today's.
MonthValues MonthlyCosts(const Tariff& tariff, const MonthValues& consumption, int year, const QDate& today);

} // namespace meter
