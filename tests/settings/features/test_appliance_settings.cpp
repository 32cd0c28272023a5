// The appliance settings: the appliances' store (deleted ones keep their row),
// the list with the command rows of an appliance and action, and the
// appliance dialog.
#include "../settings_test.h"

#include "core/ui/language_files.h"
#include "core/ui/widgets.h"
#include "settings/features/appliance_dialog.h"
#include "settings/features/appliance_settings.h"
#include "settings/features/appliance_store.h"
#include "settings/objects/command_rows_panel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

using settingstest::SettingsTest;

namespace {

// Tests the appliance store, the appliance settings page and the appliance dialog. The fixture
// replaces both appliance tables with three appliances: Pump ordered first, Fan second, and a
// third with IsLoad 0 that counts as deleted. Fan has command rows for actions 1 and 0, Pump for
// action 1, and both have names in the names file. Appliances and RowOwners read the tables back
// sorted, so the checks follow IDs rather than insertion order.
class ApplianceSettings : public SettingsTest {
  protected:
    void SetUp() override {
        SettingsTest::SetUp();
        SqlAll({"delete from Macro_Appliance", "delete from Macro_Appliance_Object"});
        Sql("insert into Macro_Appliance (ApplianceID, PicName, OrderID, IsLoad) values "
            "(1, 'fan.jpg', 2, 1), (2, 'pump.jpg', 1, 1), (3, 'old.jpg', 3, 0)");
        AddCommandRows("Macro_Appliance_Object", {"ApplianceID", "TypeID"}, {1, 1}, {{1, 60, 3, 1, 1}});
        AddCommandRows("Macro_Appliance_Object", {"ApplianceID", "TypeID"}, {1, 0},
                       {{1, 60, 3, 1, 0}, {1, 61, 3, 1, 0}});
        AddCommandRows("Macro_Appliance_Object", {"ApplianceID", "TypeID"}, {2, 1}, {{1, 62, 3, 1, 1}});
        LanguageFiles.NamesIni.WriteString("DBMacroAppliance", "1", "Fan");
        LanguageFiles.NamesIni.WriteString("DBMacroAppliance", "2", "Pump");
    }
    QStringList Appliances() {
        // Ordered by the first column, so index 0 is appliance 1.
        return SelectRows("Macro_Appliance", "ApplianceID, PicName, OrderID, IsLoad", "1");
    }
    QStringList RowOwners() {
        return SelectRows("Macro_Appliance_Object", "ApplianceID, TypeID, ObjectID", "1, 2, 3");
    }
};

TEST_F(ApplianceSettings, StoreSkipsDeletedAppliancesAndNeverReusesTheirIDs) {
    const auto list = settings::ReadAppliances(PanelDb());
    ASSERT_EQ(list.size(), 2u);
    // Only loaded appliances are read, ordered by OrderID, so Pump (ID 2) comes first.
    EXPECT_EQ(list[0].ID, 2);
    EXPECT_TRUE(settings::DeleteAppliance(PanelDb(), 1));
    // Deleting keeps the appliance row with IsLoad set to 0 and removes all of its command rows.
    EXPECT_EQ(Appliances()[0], "1|fan.jpg|2|0");
    EXPECT_EQ(RowOwners(), QStringList{"2|1|1"});
    // The new appliance gets ID 4, although ID 3 is deleted, so deleted IDs are not reused.
    EXPECT_EQ(settings::InsertAppliance(PanelDb(), {0, 4, "new.jpg"}), 4);
    Sql("delete from Macro_Appliance");
    EXPECT_EQ(settings::NextApplianceOrder(PanelDb()), 2); // the first appliance is proposed 2
    // With the table empty, numbering starts again at 1.
    EXPECT_EQ(settings::InsertAppliance(PanelDb(), {0, 2, "a.jpg"}), 1);
}

TEST_F(ApplianceSettings, ThePageListsAppliancesAndTheRowsOfTheChosenAction) {
    auto& p = Open<Tfrmsettings_appliance>();
    // The deleted third appliance is neither in the grid nor in the box.
    EXPECT_EQ(p.strgrid->rowCount(), 3); // header + two in use
    EXPECT_EQ(p.strgrid->item(1, 2)->text(), "Pump");
    EXPECT_EQ(p.lblCurName->text(), "Pump");
    EXPECT_EQ(p.cboAppliance->count(), 2);
    EXPECT_EQ(p.cboAppliance->currentText(), "Pump");
    p.cboAppliance->setCurrentIndex(1);
    p.cboControlType->setCurrentIndex(p.cboControlType->findData(0));
    // Fan's action 0 has its two command rows, 1 and 2.
    EXPECT_EQ(p.rows->ListedIDs(), (std::vector<int>{1, 2}));
    // Deleting the fan takes its rows; its row stays, marked deleted.
    p.strgrid->setCurrentCell(2, 1);
    notifier.answer = ui::kIdYes;
    p.imgDeleteClick();
    EXPECT_TRUE(notifier.texts.last().contains("(Fan)"));
    EXPECT_EQ(Appliances()[0], "1|fan.jpg|2|0");
    EXPECT_EQ(p.cboAppliance->count(), 1);
    EXPECT_EQ(p.lblCurName->text(), "Pump");
    EXPECT_EQ(RowOwners(), QStringList{"2|1|1"});
}

// The appliance arrows go round the list and show the appliance they reach.
TEST_F(ApplianceSettings, TheApplianceArrowsGoRound) {
    auto& p = Open<Tfrmsettings_appliance>();
    // Image3 steps up and Image4 down.
    ASSERT_EQ(p.SelectedKey(), 2); // Pump, the first by order
    Click(p.Image3);
    EXPECT_EQ(p.SelectedKey(), 1) << "up from the first: the last";
    EXPECT_EQ(p.lblCurName->text(), "Fan");
    Click(p.Image4);
    EXPECT_EQ(p.SelectedKey(), 2) << "down from the last: the first";
    EXPECT_EQ(p.lblCurName->text(), "Pump");
}

TEST_F(ApplianceSettings, TheDialogChecksItsFieldsAndOffersEveryAppliancesPicture) {
    auto& d = Open<Tfrmsettings_appliance_setup>();
    d.Load(0);
    // A new appliance is proposed order 4 while orders 1 to 3 are stored.
    EXPECT_EQ(d.editOrder->text(), "4");
    EXPECT_EQ(d.editName->maxLength(), 15);
    EXPECT_EQ(d.lblIcon[2]->text(), "old.jpg"); // a deleted appliance's picture too
    d.editName->setText("Heater");
    // Picks the third picture, which belongs to the deleted appliance.
    d.img1Click(2);
    d.editOrder->setText("0");
    // Order 0 is refused.
    EXPECT_FALSE(d.Save());
    d.editOrder->setText("5");
    EXPECT_TRUE(d.Save());
    // The new appliance takes ID 4 with the chosen picture, order 5 and IsLoad 1; its name is
    // written to the names file under that ID.
    EXPECT_EQ(Appliances().last(), "4|old.jpg|5|1");
    EXPECT_EQ(LanguageFiles.NamesIni.ReadString("DBMacroAppliance", "4", {}), "Heater");
}

} // namespace
