// The power meter settings: the meter's address, the currency and base
// charge, the tariff tiers and their dialog, and deleting the consumption;
// the store first (no widgets), then the page.
#include "../../support/harness.h"

#include "core/bus/bus_state.h"
#include "core/data/meter_tariff.h"
#include "core/page/page_ids.h"
#include "core/ui/touch_button.h"
#include "core/ui/ui_state.h"
#include "settings/features/features_pages.h"
#include "settings/features/power_meter_settings.h"
#include "settings/features/tariff_tier_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableWidget>

namespace {

// These are the upgraded schema's tiers as "FormulaID|StartKWH|EndKWH|RangeKWH|UnitPrice".
// RangeKWH is EndKWH - StartKWH + 1; for example 6001..1000000 gives 994000.
const QStringList kDefaultTiers{"1|1|2000|2000|0.2", "2|2001|4000|2000|0.24", "3|4001|6000|2000|0.28",
                                "4|6001|1000000|994000|0.33"};
const QStringList kTierColumns{"FormulaID", "StartKWH", "EndKWH", "RangeKWH", "UnitPrice"};

// MeterTest builds on the bare harness rather than SettingsTest. It opens the upgraded databases,
// loads a language text whose messages the memo checks compare against, and registers the features
// pages so Open can find the meter page and its dialog.
class MeterTest : public support::Harness {
  protected:
    void SetUp() override {
        Harness::SetUp();
        OpenDatabases(Schema::Upgraded);
        // The text in [MSG_New] 00001 is shown with X and Y replaced, for example "from 0 to 254"
        // for an address field.
        OpenLanguageText("[Public]\n00003=Added.\n00004=Failed.\n00011=Saved.\n"
                         "[MSG_New]\n00001=Please enter a whole number from X to Y.\n"
                         "[20091020]\n00010=No currency.\n00011=No base charge.\n00012=Start?\n00013=End?\n"
                         "00014=Price?\n00015=Tier exists.\n00028=Start below end.\n");
        RegisterFeaturesPages(registry);
    }
    // Gives the tier rows in the kTierColumns order, sorted by FormulaID.
    QStringList Tiers() const { return Rows("Electricity_Meter_Formula", kTierColumns, "FormulaID"); }
    // The newest memo line (on top) without its number.
    static QString LastMemo(const page::Page& p) {
        // The memo lists the newest line first, so the first line is taken and its leading "N."
        // number removed; "3. Saved." becomes "Saved.".
        return p.memo->toPlainText().split('\n').first().remove(QRegularExpression("^\\d+\\.\\s*"));
    }
};

// ---- The store ----------------------------------------------------------------

TEST_F(MeterTest, TiersAreAddedWithTheirRangeAndSameStartAndEndIsRefused) {
    // The store is called directly on the panel database, with no page open.
    const QSqlDatabase db = PanelDb();
    Sql("delete from Electricity_Meter_Formula");
    int id = 0;
    // In the emptied table the first tier gets ID 1, and the new ID is written through the last,
    // optional argument.
    EXPECT_EQ(data::InsertTariffTier(db, 1, 2000, 0.2, &id), data::TierSave::Saved);
    EXPECT_EQ(id, 1);
    // Another tier with the same start and end is refused as existing, whatever its price.
    EXPECT_EQ(data::InsertTariffTier(db, 1, 2000, 0.5), data::TierSave::Exists);
    // 1..1999 overlaps 1..2000 but is not the same range, so it is added with RangeKWH 1999.
    EXPECT_EQ(data::InsertTariffTier(db, 1, 1999, 0.3, &id),
              data::TierSave::Saved); // overlapping is accepted
    EXPECT_EQ(id, 2);
    EXPECT_EQ(Tiers(), QStringList({"1|1|2000|2000|0.2", "2|1|1999|1999|0.3"}));
    // Modifying to another tier's start and end is accepted.
    EXPECT_TRUE(data::UpdateTariffTier(db, 2, 1, 2000, 0.25));
    // After the update both tiers are 1..2000, so the same-range check is not applied when
    // modifying.
    EXPECT_EQ(Rows("Electricity_Meter_Formula", kTierColumns, "FormulaID"),
              QStringList({"1|1|2000|2000|0.2", "2|1|2000|2000|0.25"}));
    // Deleting tier 1 leaves one tier, as ReadTariffTiers then shows.
    EXPECT_TRUE(data::DeleteTariffTier(db, 1));
    EXPECT_EQ(data::ReadTariffTiers(db).size(), 1u);
}

TEST_F(MeterTest, AddressCurrencyAndChargeAreWrittenTogether) {
    const QSqlDatabase db = PanelDb();
    // A second address row is added so the save can be seen to update every row and not just one.
    Sql("insert into Electricity_Meter_Address(SubnetID, DeviceID, IsExist, AlarmCurrent) values(9, 9, 1, "
        "9)");
    EXPECT_TRUE(data::SaveMeterAddress(db, {false, 60, 1, 66}));
    EXPECT_EQ(Rows("Electricity_Meter_Address", {"IsExist", "AlarmCurrent", "SubnetID", "DeviceID"}),
              QStringList({"0|60|1|66", "0|60|1|66"})); // every row
    // The quote in the currency name is stored and read back as given.
    EXPECT_TRUE(data::SaveCurrencyAndBasicCharge(db, "E'UR", 12.5));
    EXPECT_EQ(data::ReadCurrencyName(db), "E'UR");
    EXPECT_EQ(data::ReadBasicChargeText(db), "12.5");
    // Without the base charge's table neither is written.
    Sql("drop table Electricity_Meter_Expense_of_Basic_Charge");
    // With the charge table gone the currency stays as it was, so the two values are written
    // together or not at all.
    EXPECT_FALSE(data::SaveCurrencyAndBasicCharge(db, "USD", 1));
    EXPECT_EQ(data::ReadCurrencyName(db), "E'UR");
}

TEST_F(MeterTest, DeletingConsumptionIsAllOrNothing) {
    const QSqlDatabase db = PanelDb();
    // Fills the three consumption tables with one row each, so the test can refill them after the
    // first delete.
    auto fill = [this] {
        SqlAll({"insert into Electricity_Meter_Daily(YearNo, MonthNo, DayNo, ToalActiveDegree) values(2026, "
                "1, 1, 5)",
                "insert into Electricity_Meter_Day(YearNo, MonthNo, DayNo, HourNo) values(2026, 1, 1, 1)",
                "insert into Electricity_Meter_Month(YearNo, MonthNo) values(2026, 1)"});
    };
    fill();
    EXPECT_TRUE(data::DeleteAllConsumption(db));
    for (const char* table : {"Electricity_Meter_Daily", "Electricity_Meter_Day", "Electricity_Meter_Month"})
        EXPECT_TRUE(Rows(table, {"YearNo"}).isEmpty()) << table;
    fill();
    // Dropping the month table makes the delete fail partway. The daily and hourly rows must still
    // be there afterwards.
    Sql("drop table Electricity_Meter_Month");
    EXPECT_FALSE(data::DeleteAllConsumption(db));
    EXPECT_EQ(Rows("Electricity_Meter_Daily", {"YearNo"}), QStringList{"2026"}); // rolled back
    EXPECT_EQ(Rows("Electricity_Meter_Day", {"YearNo"}), QStringList{"2026"});
}

// ---- The page ---------------------------------------------------------------------

TEST_F(MeterTest, OpensOnGeneralWithTheMeterStateAndTheTiersInTheGrid) {
    // The meter state is set before opening so the page is shown filled from it: not present,
    // subnet 3, device 44.
    MeterState.MeterPresent = false;
    MeterState.MeterSubnet = 3;
    MeterState.MeterDevice = 44;
    MeterState.MeterAlarmCurrent = 80;
    auto& p = Open<Tfrmsettings_power_meter>();
    EXPECT_EQ(p.page->currentIndex(), 0);
    EXPECT_TRUE(p.panGeneral->isVisible());
    EXPECT_FALSE(p.strgrid->isVisible());
    // The subnet field is hidden while the enabled box is unticked and shows once it is ticked.
    EXPECT_FALSE(p.seSubnetID->isVisible()); // shown only while checked
    EXPECT_EQ(p.seDeviceID->text(), "44");
    p.chkEnabled->setChecked(true);
    EXPECT_TRUE(p.seSubnetID->isVisible());
    // AED and 35 come from the upgraded schema's currency and base-charge rows.
    EXPECT_EQ(p.editCurrency->text(), "AED");
    EXPECT_EQ(p.editBaseCharge->text(), "35");
    p.page->setCurrentIndex(1);
    EXPECT_TRUE(p.strgrid->isVisible());
    // The grid has five rows: a header and the four default tiers; cell (2, 2) is tier 2's
    // StartKWH.
    EXPECT_EQ(p.strgrid->rowCount(), 5);
    EXPECT_EQ(p.strgrid->item(2, 2)->text(), "2001");
}

TEST_F(MeterTest, GeneralSaveChecksTheAddressAndUpdatesTheMeterState) {
    auto& p = Open<Tfrmsettings_power_meter>();
    const QStringList before =
        Rows("Electricity_Meter_Address", {"IsExist", "AlarmCurrent", "SubnetID", "DeviceID"});
    struct Case {
        const char *subnet, *device, *current, *message;
    };
    // Subnet 255 and device -1 are outside 0..254, device x is not a number, and an alarm current
    // of 1.5 is not whole. Each case must be refused with the matching memo.
    for (const Case& c : {Case{"255", "1", "10", "Please enter a whole number from 0 to 254."},
                          Case{"1", "-1", "10", "Please enter a whole number from 0 to 254."},
                          Case{"1", "x", "10", "Please enter a whole number from 0 to 254."},
                          Case{"1", "2", "1.5", "Please enter a whole number."}}) {
        p.seSubnetID->setText(c.subnet);
        p.seDeviceID->setText(c.device);
        p.seAlarmCurrent->setText(c.current);
        p.imgSaveClick();
        EXPECT_EQ(LastMemo(p), c.message) << c.subnet << " " << c.device << " " << c.current;
    }
    // None of the refused saves wrote a row or marked the data as changed.
    EXPECT_EQ(Rows("Electricity_Meter_Address", {"IsExist", "AlarmCurrent", "SubnetID", "DeviceID"}), before);
    EXPECT_FALSE(p.DataChangedMarked());
    // Unchecked: the hidden address is saved with IsExist 0.
    p.chkEnabled->setChecked(false);
    p.seSubnetID->setText("1");
    p.seDeviceID->setText("254");
    p.seAlarmCurrent->setText("63");
    p.imgSaveClick();
    EXPECT_EQ(LastMemo(p), "Saved.");
    EXPECT_EQ(Rows("Electricity_Meter_Address", {"IsExist", "AlarmCurrent", "SubnetID", "DeviceID"}),
              QStringList{"0|63|1|254"});
    EXPECT_TRUE(p.DataChangedMarked());
    EXPECT_EQ(MeterState.MeterDevice, 254);
    EXPECT_EQ(MeterState.MeterAlarmCurrent, 63);
    EXPECT_FALSE(MeterState.MeterPresent);
}

TEST_F(MeterTest, CurrencyAndBaseChargeAreCheckedInOrder) {
    auto& p = Open<Tfrmsettings_power_meter>();
    p.editCurrency->clear();
    p.editBaseCharge->setText("abc");
    p.imgSaveCurrencyAndBaseChargeClick();
    // The currency is checked before the base charge, so an empty currency is reported even though
    // "abc" is also wrong.
    EXPECT_EQ(LastMemo(p), "No currency."); // before the base charge is looked at
    p.editCurrency->setText("O'Dollar");
    p.imgSaveCurrencyAndBaseChargeClick();
    EXPECT_EQ(LastMemo(p), "No base charge.");
    // A refused save leaves the stored currency as it was.
    EXPECT_EQ(Rows("Electricity_Meter_Currency", {"CurrencyName"}), QStringList{"AED"});
    p.editBaseCharge->setText("40.5");
    p.imgSaveCurrencyAndBaseChargeClick();
    EXPECT_EQ(LastMemo(p), "Saved.");
    // The quote in O'Dollar is stored as given, and the base charge is written with it.
    EXPECT_EQ(Rows("Electricity_Meter_Currency", {"CurrencyName"}), QStringList{"O'Dollar"});
    EXPECT_EQ(Rows("Electricity_Meter_Expense_of_Basic_Charge", {"Expense"}), QStringList{"40.5"});
}

// With the settings row gone nothing is written: the save says so, and the
// meter state stays as it was.
TEST_F(MeterTest, ASaveIntoAMissingRowSaysFailed) {
    auto& p = Open<Tfrmsettings_power_meter>();
    const auto device = MeterState.MeterDevice;
    const QStringList charge = Rows("Electricity_Meter_Expense_of_Basic_Charge", {"Expense"});
    // With the address and currency rows gone, both saves have no row to write into.
    SqlAll({"delete from Electricity_Meter_Address", "delete from Electricity_Meter_Currency"});
    p.seSubnetID->setText("1");
    // (device + 1) % 254 always lies in 0..253 and differs from the stored device, so an unchanged
    // MeterDevice shows nothing was taken over.
    p.seDeviceID->setText(QString::number((device + 1) % 254));
    p.seAlarmCurrent->setText("63");
    p.imgSaveClick();
    EXPECT_EQ(LastMemo(p), "Failed.");
    EXPECT_EQ(MeterState.MeterDevice, device);
    p.editCurrency->setText("EUR");
    p.editBaseCharge->setText("7");
    p.imgSaveCurrencyAndBaseChargeClick();
    EXPECT_EQ(LastMemo(p), "Failed.");
    // The failed currency save also left the base charge as it was.
    EXPECT_EQ(Rows("Electricity_Meter_Expense_of_Basic_Charge", {"Expense"}), charge);
}

TEST_F(MeterTest, TheTierDialogRefusesBadTiersAndStaysOpenForTheNext) {
    Sql("delete from Electricity_Meter_Formula");
    auto& p = Open<Tfrmsettings_power_meter>();
    p.page->setCurrentIndex(1);
    QStringList memo;
    QString currency;
    WhenShown<Tfrmsettings_Setup_Formula_of_Electric_Charge>(
        [&](Tfrmsettings_Setup_Formula_of_Electric_Charge& d) {
            currency = d.lblCurrency->text();
            // Each attempt fills the three fields, saves, and records the newest memo line; the
            // dialog stays open for the next attempt.
            auto add = [&](const char* start, const char* end, const char* price) {
                d.editStartKWH->setText(start);
                d.editEndKWH->setText(end);
                d.editUnitPrice->setText(price);
                d.imgSaveClick();
                memo << LastMemo(d);
            };
            add("1", "2000", "0.2");
            // A start of 2000 with an end of 1000, and a start equal to the end, both get "Start
            // below end."
            add("2000", "1000", "0.2");
            add("100", "100", "0.2");
            // A start of 1.5 is refused as not whole, before the end or price is looked at.
            add("1.5", "100", "0.2");
            add("1", "y", "0.2");
            add("1", "100", "cheap");
            // 1..2000 already exists, so a different price does not make it a new tier.
            add("1", "2000", "0.9");
            add("1", "1999", "0.3");
            d.close();
        });
    p.imgAddClick();
    EXPECT_EQ(currency, "AED");
    EXPECT_EQ(memo, QStringList({"Added.", "Start below end.", "Start below end.", "Start?", "End?", "Price?",
                                 "Tier exists.", "Added."}));
    // Only the two accepted tiers are stored, 1..2000 and 1..1999, with ranges 2000 and 1999.
    EXPECT_EQ(Tiers(), QStringList({"1|1|2000|2000|0.2", "2|1|1999|1999|0.3"}));
    // After the dialog closes, the grid is read again: a header and two tiers.
    EXPECT_EQ(p.strgrid->rowCount(), 3); // reloaded
    EXPECT_TRUE(p.DataChangedMarked());
}

TEST_F(MeterTest, ModifyingClosesTheDialogAndCancellingKeepsAnEarlierSave) {
    auto& p = Open<Tfrmsettings_power_meter>();
    // Saving General marks the data as changed before the tier dialog is opened.
    p.imgSaveClick(); // General saved
    ASSERT_TRUE(p.DataChangedMarked());
    p.page->setCurrentIndex(1);
    // Opening the dialog and closing it unsaved does not forget the save.
    WhenShown<Tfrmsettings_Setup_Formula_of_Electric_Charge>(
        [](Tfrmsettings_Setup_Formula_of_Electric_Charge& d) { d.close(); });
    // The dialog is closed unsaved; the earlier mark must stay and the tiers must be unchanged.
    p.imgAddClick();
    EXPECT_TRUE(p.DataChangedMarked());
    EXPECT_EQ(Tiers(), kDefaultTiers);

    // Choosing grid row 2 makes the modify dialog load tier 2, 2001..4000 at 0.24.
    p.strgrid->setCurrentCell(2, 1);
    bool closed = false;
    WhenShown<Tfrmsettings_Setup_Formula_of_Electric_Charge>(
        [&](Tfrmsettings_Setup_Formula_of_Electric_Charge& d) {
            EXPECT_EQ(d.editStartKWH->text(), "2001");
            EXPECT_EQ(d.editEndKWH->text(), "4000");
            EXPECT_EQ(d.editUnitPrice->text(), "0.24");
            d.editEndKWH->setText("5000");
            // In modify mode a good save closes the dialog. The new end of 5000 gives RangeKWH
            // 5000 - 2001 + 1 = 3000.
            d.imgSaveClick();
            closed = !d.isVisible();
            if (!closed) d.close();
        });
    p.imgModifyClick();
    EXPECT_TRUE(closed);
    EXPECT_EQ(Tiers()[1], "2|2001|5000|3000|0.24");
    EXPECT_EQ(p.strgrid->item(2, 3)->text(), "5000");
}

TEST_F(MeterTest, TierDeleteAndConsumptionDeleteAskFirst) {
    Sql("insert into Electricity_Meter_Month(YearNo, MonthNo) values(2026, 1)");
    auto& p = Open<Tfrmsettings_power_meter>();
    p.page->setCurrentIndex(1);
    p.strgrid->setCurrentCell(1, 1);
    // With the notifier answering No, neither the tier delete nor the consumption delete changes
    // anything.
    notifier.answer = ui::kIdNo;
    p.imgDeleteClick();
    p.imgDeleteDataClick();
    EXPECT_EQ(Tiers(), kDefaultTiers);
    EXPECT_EQ(Rows("Electricity_Meter_Month", {"YearNo"}), QStringList{"2026"});
    notifier.answer = ui::kIdYes;
    // After Yes, the tier in grid row 1, FormulaID 1, is removed and the other three stay.
    p.imgDeleteClick();
    EXPECT_EQ(Tiers(), kDefaultTiers.mid(1));
    // The consumption delete then empties the month table, and its memo line is the [Public] 00003
    // text.
    p.imgDeleteDataClick();
    EXPECT_TRUE(Rows("Electricity_Meter_Month", {"YearNo"}).isEmpty());
    EXPECT_EQ(LastMemo(p), "Added.");
}

} // namespace
