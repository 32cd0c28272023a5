// The centralized AC control's settings: the panel list without duplicates,
// changing and deleting entries, the presets and unit stored together, and
// the page's refusals (range message for addresses, silence for presets).
#include "../settings_test.h"

#include "settings/climate/ac_settings_page.h"
#include "settings/climate/ac_settings_store.h"
#include "settings/climate/climate_pages.h"
#include "settings/hub/settings_hub_page.h"

#include "core/ui/string_grid.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

using climate::AcListResult;
using climate::AcTemperatures;
using climate::AcUnit;
using settingstest::SettingsTest;

namespace {

// Tests the AC address list store, the presets and unit store, and the AC settings page over them.
// The fixture seeds three subnet/device pairs out of order. AcList reads them back sorted as
// "subnet|device", and Listed reads the page's grid below its header row as "subnet/device". Store
// tests call the climate functions directly on the panel database. Page tests type into the
// fields, click the buttons or images, and read the grid, the memo and the notifier's texts.
class AcSettings : public SettingsTest {
  protected:
    void SetUp() override {
        SettingsTest::SetUp();
        RegisterClimatePages(registry);
        OpenLanguageText(settingstest::kTexts + "[frmSettings_AC]\n00003=The address exists.\n00004=Saved.\n"
                                                "[Schedule]\n00021=Delete it?\n");
        // Inserted out of address order (1/41 before 1/40) so that the store and the grid have to
        // order pairs by subnet, then device.
        Sql("insert into Macro_AC_Device_Addr (SubNetID, DeviceID) values (1, 41), (1, 40), (2, 5)");
    }
    QStringList AcList() {
        // Sorted by subnet, then device, so the comparisons do not depend on how the store orders
        // its rows.
        return SelectRows("Macro_AC_Device_Addr", "SubNetID, DeviceID", "SubNetID, DeviceID");
    }
    QStringList Presets() {
        // Temperature rows are read in Cold, Cool, Warm, Hot order, and the unit rows follow them,
        // so the last entry is always the unit.
        return Rows("Macro_AC_Temperature", {"ColdTem", "CoolTem", "WarmTem", "HotTem"}) +
               Rows("Macro_AC_Unit", {"Unit"});
    }
    QStringList MemoLines(QWidget* p) {
        // Page messages arrive as numbered memo lines such as "1.Saved."; empty lines are dropped,
        // so a memo with no messages gives an empty list.
        return Find<QPlainTextEdit>(p, "memo")->toPlainText().split('\n', Qt::SkipEmptyParts);
    }
    static QStringList Listed(const QTableWidget* list) {
        QStringList pairs;
        // Row 0 is the grid's header; column 1 holds the subnet and column 2 the device.
        for (int row = 1; row < list->rowCount(); ++row)
            pairs << ui::GridText(list, row, 1) + "/" + ui::GridText(list, row, 2);
        return pairs;
    }
};

// ---- The store -------------------------------------------------------------------------

TEST_F(AcSettings, ListRefusesDuplicatesAndStaysOrdered) {
    const QSqlDatabase db = PanelDb();
    EXPECT_EQ(climate::AddAcAddress(db, {1, 20}), AcListResult::Saved);
    EXPECT_EQ(climate::AddAcAddress(db, {1, 20}), AcListResult::Exists);
    // The device 255 is outside the range of 0 to 254 that the page's message names, and so is the
    // negative subnet on the next line.
    EXPECT_EQ(climate::AddAcAddress(db, {0, 255}), AcListResult::Invalid);
    EXPECT_EQ(climate::AddAcAddress(db, {-1, 3}), AcListResult::Invalid);
    // The accepted 1/20 sorts ahead of the seeded pairs; neither the duplicate nor the invalid
    // pairs were stored.
    EXPECT_EQ(AcList(), QStringList({"1|20", "1|40", "1|41", "2|5"}));
    const std::vector<climate::AcAddress> read = climate::ReadAcAddresses(db);
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(read.front(), (climate::AcAddress{1, 20}));
}

TEST_F(AcSettings, ChangingAnEntry) {
    const QSqlDatabase db = PanelDb();
    const struct {
        climate::AcAddress old, changed;
        AcListResult result;
        QStringList list;
    } cases[] = {
        {{1, 40}, {1, 40}, AcListResult::Saved, {"1|40", "1|41", "2|5"}},  // to itself: rewritten
        {{1, 40}, {1, 41}, AcListResult::Exists, {"1|40", "1|41", "2|5"}}, // another entry's pair
        {{1, 40}, {1, 255}, AcListResult::Invalid, {"1|40", "1|41", "2|5"}},
        {{9, 9}, {3, 3}, AcListResult::Failed, {"1|40", "1|41", "2|5"}}, // no such entry
        {{1, 40}, {0, 7}, AcListResult::Saved, {"0|7", "1|41", "2|5"}},
    };
    for (const auto& c : cases) {
        // The device IDs are streamed so that a failure names its case.
        EXPECT_EQ(climate::UpdateAcAddress(db, c.old, c.changed), c.result)
            << c.old.DeviceID << "->" << c.changed.DeviceID;
        EXPECT_EQ(AcList(), c.list);
    }
    EXPECT_TRUE(climate::DeleteAcAddress(db, {0, 7}));
    EXPECT_EQ(AcList(), QStringList({"1|41", "2|5"}));
}

TEST_F(AcSettings, PresetsAndUnitAreSavedTogether) {
    const QSqlDatabase db = PanelDb();
    // Read before anything is written, these are the values the fresh database holds.
    EXPECT_EQ(climate::ReadAcTemperatures(db), (AcTemperatures{18, 22, 26, 30}));
    EXPECT_EQ(climate::ReadAcUnit(db), AcUnit::Celsius);
    // A second temperature row; the save must rewrite both rows.
    Sql("insert into Macro_AC_Temperature (ColdTem, CoolTem, HotTem, WarmTem) values (1, 1, 1, 1)");
    ASSERT_TRUE(climate::SaveAcPresets(db, AcUnit::Fahrenheit, {60, 70, 75, 86}));
    // Fahrenheit is stored as unit 1.
    EXPECT_EQ(Presets(), QStringList({"60|70|75|86", "60|70|75|86", "1"})); // every row
    EXPECT_EQ(climate::ReadAcUnit(db), AcUnit::Fahrenheit);
    // With 255 as the hot preset the save is refused; the check after the trigger shows that
    // neither the temperatures nor the unit changed.
    EXPECT_FALSE(climate::SaveAcPresets(db, AcUnit::Celsius, {60, 70, 75, 255}));
    // The temperatures fail after the unit: the unit must not have changed alone.
    Sql("create trigger no_temperature before update on Macro_AC_Temperature "
        "begin select raise(abort, 'refused'); end");
    // The trigger aborts only the temperature update. The unit, still 1 afterwards, shows that its
    // write did not survive the failed save.
    EXPECT_FALSE(climate::SaveAcPresets(db, AcUnit::Celsius, {10, 10, 10, 10}));
    EXPECT_EQ(Presets(), QStringList({"60|70|75|86", "60|70|75|86", "1"}));
    // Empty tables: nothing to read, Celsius.
    SqlAll({"drop trigger no_temperature", "delete from Macro_AC_Temperature", "delete from Macro_AC_Unit"});
    // With no temperature row the read yields an empty result rather than the defaults.
    EXPECT_FALSE(climate::ReadAcTemperatures(db));
    EXPECT_EQ(climate::ReadAcUnit(db), AcUnit::Celsius);
}

// ---- The page ----------------------------------------------------------------------------

TEST_F(AcSettings, PageShowsTheListPresetsAndUnit) {
    // Unit 1 must show as "F" in the unit box.
    Sql("update Macro_AC_Unit set Unit = 1");
    auto& p = Open<TfrmSettings_AC>();
    EXPECT_EQ(Listed(p.lsvAddress), QStringList({"1/40", "1/41", "2/5"}));
    EXPECT_EQ(p.cboDegree->currentText(), "F");
    // The fields are listed Cool, Cold, Warm, Hot, so the expected values are the seeded 22, 18,
    // 26 and 30 in that order.
    EXPECT_EQ(QStringList({p.seCool->text(), p.seCold->text(), p.seWarm->text(), p.seHot->text()}),
              QStringList({"22", "18", "26", "30"}));
    // The first entry is chosen and fills the modify fields; choosing another does too.
    EXPECT_EQ(p.seSubnetID_Modify->text() + "/" + p.seDeviceID_Modify->text(), "1/40");
    // Grid row 3 is 2/5, the third pair below the header.
    p.lsvAddress->setCurrentCell(3, 1);
    EXPECT_EQ(p.seSubnetID_Modify->text() + "/" + p.seDeviceID_Modify->text(), "2/5");
}

TEST_F(AcSettings, AddingTwiceOnlySaysItExists) {
    auto& p = Open<TfrmSettings_AC>();
    p.seSubnetID_Add->setText("1");
    p.seDeviceID_Add->setText("20");
    p.btnAdd->Click();
    EXPECT_EQ(Listed(p.lsvAddress), QStringList({"1/20", "1/40", "1/41", "2/5"}));
    EXPECT_TRUE(MemoLines(&p).isEmpty());
    // The second add of 1/20 stores nothing and adds only the exists message.
    p.btnAdd->Click();
    EXPECT_EQ(AcList().size(), 4);
    EXPECT_EQ(MemoLines(&p), QStringList({"1.The address exists."}));
}

TEST_F(AcSettings, AddressesOutOfRangeGetTheRangeMessage) {
    auto& p = Open<TfrmSettings_AC>();
    const struct {
        QLineEdit* subnet;
        QLineEdit* device;
        ui::TouchButton* button;
    } forms[] = {{p.seSubnetID_Add, p.seDeviceID_Add, p.btnAdd},
                 {p.seSubnetID_Modify, p.seDeviceID_Modify, p.btnSaveAddress}};
    // Subnet 255 is out of range, "1a" is not a number, the subnet is empty, and the device is
    // negative. Each click on either form adds exactly one memo line, eight in all.
    const char* const bad[][2] = {{"255", "1"}, {"1", "1a"}, {"", "1"}, {"1", "-1"}};
    int lines = 0;
    for (const auto& form : forms)
        for (const auto& [subnet, device] : bad) {
            form.subnet->setText(subnet);
            form.device->setText(device);
            form.button->Click();
            ASSERT_EQ(MemoLines(&p).size(), ++lines);
            EXPECT_TRUE(MemoLines(&p).first().endsWith("Please enter a whole number from 0 to 254."))
                << subnet << "/" << device;
        }
    // None of the refused pairs was stored.
    EXPECT_EQ(AcList(), QStringList({"1|40", "1|41", "2|5"}));
}

TEST_F(AcSettings, ModifyingTheChosenEntry) {
    auto& p = Open<TfrmSettings_AC>();
    p.lsvAddress->setCurrentCell(1, 1); // 1/40
    p.btnSaveAddress->Click();          // unchanged: allowed
    EXPECT_TRUE(MemoLines(&p).isEmpty());
    p.seDeviceID_Modify->setText("41");
    // 41 would duplicate the existing 1/41.
    p.btnSaveAddress->Click();
    EXPECT_EQ(MemoLines(&p), QStringList({"1.The address exists."}));
    p.seSubnetID_Modify->setText("3");
    p.seDeviceID_Modify->setText("1");
    p.btnSaveAddress->Click();
    // 1/40 becomes 3/1 and moves to the end of the ordered grid.
    EXPECT_EQ(Listed(p.lsvAddress), QStringList({"1/41", "2/5", "3/1"}));
}

TEST_F(AcSettings, DeletingAsksFirst) {
    auto& p = Open<TfrmSettings_AC>();
    p.lsvAddress->setCurrentCell(2, 1); // 1/41
    // Answering No leaves the list alone; the question names the chosen pair in parentheses.
    notifier.answer = ui::kIdNo;
    p.btnDelete->Click();
    EXPECT_EQ(notifier.texts.last(), "Delete it?(1/41)");
    EXPECT_EQ(AcList().size(), 3);
    notifier.answer = ui::kIdYes;
    p.btnDelete->Click();
    EXPECT_EQ(Listed(p.lsvAddress), QStringList({"1/40", "2/5"}));
}

// An add or a change keeps the chosen pair chosen (the list is ordered by
// address), and Delete names and deletes the pair the list shows chosen.
TEST_F(AcSettings, TheChosenPairStaysChosenAndIsTheOneDeleted) {
    auto& p = Open<TfrmSettings_AC>();
    // Cell (3, 2) is 2/5's device column. This test uses the image widgets, not the touch buttons.
    TouchCell(p.lsvAddress, 3, 2); // 2/5
    p.seSubnetID_Add->setText("1");
    p.seDeviceID_Add->setText("20");
    Click(Find<QWidget>(&p, "imgAddAddress"));
    // 1/20 sorts first and pushes 2/5 from row 3 to row 4; the current row must follow it.
    ASSERT_EQ(Listed(p.lsvAddress), QStringList({"1/20", "1/40", "1/41", "2/5"}));
    EXPECT_EQ(ui::GridText(p.lsvAddress, p.lsvAddress->currentRow(), 2), "5");
    EXPECT_EQ(p.seSubnetID_Modify->text() + "/" + p.seDeviceID_Modify->text(), "2/5");
    // A change moves the pair; it stays chosen under its new address.
    p.seSubnetID_Modify->setText("0");
    p.seDeviceID_Modify->setText("9");
    Click(Find<QWidget>(&p, "imgSave_address"));
    ASSERT_EQ(Listed(p.lsvAddress), QStringList({"0/9", "1/20", "1/40", "1/41"}));
    // 0/9 sorts ahead of every other pair, into row 1.
    EXPECT_EQ(p.lsvAddress->currentRow(), 1);
    Click(Find<QWidget>(&p, "imgDelete_Address"));
    EXPECT_EQ(notifier.texts.last(), "Delete it?(0/9)");
    EXPECT_EQ(AcList(), QStringList({"1|20", "1|40", "1|41"}));
    // The pair now in its place is chosen and shown.
    EXPECT_EQ(p.seSubnetID_Modify->text() + "/" + p.seDeviceID_Modify->text(), "1/20");
}

TEST_F(AcSettings, PresetsAreStoredOnlyBySaveAndBadOnesSilently) {
    auto& p = Open<TfrmSettings_AC>();
    // Index 1 is Fahrenheit, stored as unit 1 once saved.
    p.cboDegree->setCurrentIndex(1);
    EXPECT_EQ(Presets().last(), "0"); // the unit waits for the Save
    p.seHot->setText("255");
    // Hot 255 is refused without any memo line; neither the presets nor the unit change.
    p.btnSaveTemp->Click();
    EXPECT_EQ(Presets(), QStringList({"18|22|26|30", "0"}));
    EXPECT_TRUE(MemoLines(&p).isEmpty());
    p.seHot->setText("86");
    p.seCool->setText("70");
    p.btnSaveTemp->Click();
    // Cool 70 and Hot 86 are stored with the unit, in Cold|Cool|Warm|Hot order.
    EXPECT_EQ(Presets(), QStringList({"18|70|26|86", "1"}));
    EXPECT_EQ(MemoLines(&p), QStringList({"1.Saved."}));
    // With the presets' row gone nothing is saved, and the page says so.
    Sql("delete from Macro_AC_Temperature");
    p.cboDegree->setCurrentIndex(0);
    // Celsius is chosen, but the unit stays 1 because the presets could not be saved. The newest
    // message, numbered 2, is the memo's first line.
    p.btnSaveTemp->Click();
    EXPECT_EQ(Presets(), QStringList({"1"}));
    EXPECT_EQ(MemoLines(&p).first(), "2.Failed.");
}

TEST_F(AcSettings, TheHubsEnergyTileOpensThePage) {
    auto& hub = Open<TfrmSettingsZone>();
    bool shown = false;
    // The callback runs once the page is shown; it checks the list and rejects the page so that
    // the click returns.
    WhenShown<TfrmSettings_AC>([&](TfrmSettings_AC& p) {
        shown = true;
        EXPECT_EQ(Listed(p.lsvAddress).size(), 3);
        p.reject();
    });
    for (ui::TImage* tile : hub.tileImage)
        if (tile->objectName() == "imgMacro_Energy") Click(tile);
    EXPECT_TRUE(shown);
}

} // namespace
