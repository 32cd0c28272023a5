// A store's write says "saved" only when it changed the row it names: a row
// deleted meanwhile (or a settings row that is missing) is a failed write,
// and nothing else of the save is kept.
#include "../../support/harness.h"

#include "core/data/meter_tariff.h"
#include "media/info/reminder_store.h"
#include "settings/climate/ac_settings_store.h"

#include <functional>

namespace {

// Each case names a row, then makes it go away with the prepare statements, then runs a store's
// write that names it. The table and columns give a snapshot that must read the same before and
// after the write. Where a save touches two tables, the table checked is the one the save could
// still have changed, so an equal snapshot shows that part was not kept either.
struct StoreCase {
    const char* name;
    // Run in order by SqlAll, so a case can insert rows first and then delete the one the write
    // will name.
    QStringList prepare;                            // makes the named row go away
    // Returns true only when the store reports the write as saved; every case here expects false.
    std::function<bool(const QSqlDatabase&)> write; // the store's write
    // Read with Rows before and after the write; the two lists must be equal.
    const char* table;                              // unchanged after the failed write
    QStringList columns;
};

// Every case runs against the databases opened with the upgraded schema.
class SavedRows : public support::Harness {
  protected:
    void SetUp() override {
        Harness::SetUp();
        OpenDatabases(Schema::Upgraded);
    }
};

TEST_F(SavedRows, AWriteThatChangesNoRowIsAFailure) {
    const std::vector<StoreCase> cases{
        {"reminder deleted meanwhile",
         {"insert into Reminder(ID,ReminderName,DueDate,DueHour,DueMinute,Remark,VOLFileID,Status)"
          " values(1,'Gone','2024-05-10',7,5,'',1,0)",
          "insert into Reminder(ID,ReminderName,DueDate,DueHour,DueMinute,Remark,VOLFileID,Status)"
          " values(2,'Kept','2024-05-10',8,5,'',1,0)",
          "delete from Reminder where ID=1"},
         [](const QSqlDatabase& db) {
             // Row 1 is gone and row 2 ("Kept") remains, so an update naming ID 1 changes no row;
             // Reminder must still list only row 2 under its old name.
             return info::UpdateReminder(db, {1, "Changed", QDate(2024, 6, 1), 8, 0, "x"});
         },
         "Reminder",
         {"ID", "ReminderName"}},
        {"AC presets row missing",
         {"delete from Macro_AC_Temperature"},
         [](const QSqlDatabase& db) {
             // With the temperature row deleted the presets cannot be written, so the Fahrenheit
             // unit must not reach Macro_AC_Unit either.
             return climate::SaveAcPresets(db, climate::AcUnit::Fahrenheit, {60, 70, 75, 86});
         },
         "Macro_AC_Unit",
         {"Unit"}},
        {"AC unit row missing",
         {"delete from Macro_AC_Unit",
          "insert into Macro_AC_Temperature(ColdTem,CoolTem,HotTem,WarmTem) values(18,22,30,26)"},
         [](const QSqlDatabase& db) {
             // The other way round: the unit row is missing, so the inserted temperatures 18, 22,
             // 30 and 26 must stay as they are.
             return climate::SaveAcPresets(db, climate::AcUnit::Fahrenheit, {60, 70, 75, 86});
         },
         "Macro_AC_Temperature",
         {"ColdTem", "CoolTem", "WarmTem", "HotTem"}},
        {"AC panel deleted meanwhile",
         {"insert into Macro_AC_Device_Addr(SubNetID,DeviceID) values(1,40)",
          "insert into Macro_AC_Device_Addr(SubNetID,DeviceID) values(2,5)",
          "delete from Macro_AC_Device_Addr where SubNetID=1 and DeviceID=40"},
         [](const QSqlDatabase& db) {
             // This store returns an AcListResult, so only Saved counts as a write; 1/40 is gone,
             // and 2/5 must not turn into 3/3.
             return climate::UpdateAcAddress(db, {1, 40}, {3, 3}) == climate::AcListResult::Saved;
         },
         "Macro_AC_Device_Addr",
         {"SubNetID", "DeviceID"}},
        {"meter address row missing",
         {"delete from Electricity_Meter_Address"},
         [](const QSqlDatabase& db) {
             return data::SaveMeterAddress(db, {true, 10, 1, 66});
         },
         "Electricity_Meter_Address",
         {"SubnetID"}},
        {"currency row missing",
         {"delete from Electricity_Meter_Currency"},
         [](const QSqlDatabase& db) { return data::SaveCurrencyAndBasicCharge(db, "EUR", 7); },
         "Electricity_Meter_Expense_of_Basic_Charge",
         {"ID", "Expense"}},
        {"base charge row missing",
         {"insert into Electricity_Meter_Currency(ID,CurrencyName) values(1,'USD')",
          "delete from Electricity_Meter_Expense_of_Basic_Charge"},
         [](const QSqlDatabase& db) { return data::SaveCurrencyAndBasicCharge(db, "EUR", 7); },
         "Electricity_Meter_Currency",
         {"ID", "CurrencyName"}},
        {"tariff tier deleted meanwhile",
         {"delete from Electricity_Meter_Formula where FormulaID=2"},
         [](const QSqlDatabase& db) { return data::UpdateTariffTier(db, 2, 1, 10, 0.5); },
         "Electricity_Meter_Formula",
         {"FormulaID", "StartKWH", "UnitPrice"}},
    };
    // The cases touch different rows, each making its own.
    for (const StoreCase& c : cases) {
        // Marks each failure with the case's name, since all cases share one test.
        SCOPED_TRACE(c.name);
        SqlAll(c.prepare);
        // Taken after the prepare statements, so the comparison covers only what the write itself
        // did.
        const QStringList before = Rows(c.table, c.columns);
        EXPECT_FALSE(c.write(PanelDb()));
        EXPECT_EQ(Rows(c.table, c.columns), before);
    }
}

} // namespace
