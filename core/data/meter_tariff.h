// The electricity meter's settings and tariff: the meter's address row, the
// bill's currency and base charge, the tariff tiers, and emptying the
// recorded consumption. Read by the meter page and written by the settings'
// power meter page. Values are bound; each write is its own transaction.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

namespace data {

// The meter (Electricity_Meter_Address; the settings write every row).
struct MeterAddress {
    bool Present = false;
    int AlarmCurrent = 0; // amperes
    int SubnetID = 0;
    int DeviceID = 0;
};

// One tier of the tariff (Electricity_Meter_Formula): StartKWH to EndKWH,
// RangeKWH = EndKWH - StartKWH + 1 kWh at UnitPrice each.
struct TFormula_of_power_meter {
    int FormulaID = 0;
    QString Remark;
    int StartKWH = 0;
    int EndKWH = 0;
    int RangeKWH = 0;
    double UnitPrice = 0;
};

enum class TierSave { Saved, Exists, Failed };

// The first meter row; nothing when there is none or it cannot be read.
std::optional<MeterAddress> ReadMeterAddress(QSqlDatabase db);
// Updates every meter row; false when it failed.
bool SaveMeterAddress(QSqlDatabase db, const MeterAddress& meter);

// The currency text of row 1; empty when missing.
QString ReadCurrencyName(QSqlDatabase db);
// The base charge of row 1 as stored (empty when missing).
QString ReadBasicChargeText(QSqlDatabase db);
// Writes the currency and the base charge of row 1 together: both or none.
bool SaveCurrencyAndBasicCharge(QSqlDatabase db, const QString& currency, double basicCharge);

// The tiers by StartKWH (empty when they cannot be read).
std::vector<TFormula_of_power_meter> ReadTariffTiers(QSqlDatabase db);
std::optional<TFormula_of_power_meter> ReadTariffTier(QSqlDatabase db, int formulaID);
// Adds a tier with the next FormulaID (its range computed); Exists when a
// tier has the same start and end (overlapping tiers are accepted).
TierSave InsertTariffTier(QSqlDatabase db, int startKWH, int endKWH, double unitPrice,
                          int* formulaID = nullptr);
// Changes the tier's start, end, range and price.
bool UpdateTariffTier(QSqlDatabase db, int formulaID, int startKWH, int endKWH, double unitPrice);
bool DeleteTariffTier(QSqlDatabase db, int formulaID);

// Empties the daily, hourly and monthly readings: all three or none.
bool DeleteAllConsumption(QSqlDatabase db);

} // namespace data
