// Renders the settings gate, the hub, the settings password page, the
// lighting macro settings and the command-row editor of the demo house with
// the generated skin, and keeps the pictures beside the test (settings_*.png)
// for looking at them.
#include "settings_test.h"
#include "tests/support/build_paths.h"

#include "../pages/demo_house.h"

#include "core/data/password.h"
#include "core/ui/drawn_tabs.h"
#include "core/ui/language_files.h"
#include "core/ui/widgets.h"
#include "settings/features/appliance_settings.h"
#include "settings/features/camera_settings.h"
#include "settings/features/community_settings.h"
#include "settings/features/lighting_macro_settings.h"
#include "settings/features/macro_button_dialog.h"
#include "settings/features/macro_button_settings.h"
#include "settings/features/power_meter_settings.h"
#include "settings/features/security_mode_dialog.h"
#include "settings/features/security_settings.h"
#include "settings/hub/settings_hub_page.h"
#include "settings/hub/settings_password_page.h"
#include "settings/hub/settings_pin_page.h"
#include "settings/objects/add_rows_page.h"
#include "settings/objects/command_editor_page.h"
#include "settings/objects/command_rows_panel.h"
#include "settings/preferences/cursor_settings.h"
#include "settings/preferences/customization_settings.h"
#include "settings/preferences/language_settings.h"
#include "settings/preferences/preferences_pages.h"
#include "tools/skingen/skin_pictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTableWidget>
#include <QTreeWidget>

using settingstest::SettingsTest;

namespace {

// Adds to the settings fixture a generated skin, the demo house and its texts in the test's
// folder, and a stored settings password, so every page draws as installed and Save can keep its
// picture.
class SettingsScreenshot : public SettingsTest {
  protected:
    void SetUp() override {
        SettingsTest::SetUp();
        QString error;
        // An assertion in SetUp ends the test here when the skins cannot be made, since every
        // screenshot depends on them; the error text is shown with the failure.
        ASSERT_TRUE(skingen::GenerateSkins(dir.path(), {0}, &error)) << error.toStdString();
        demohouse::ApplyHouse();
        demohouse::OpenTexts(dir.path());
        SkinState.BackgroundColor = 0x00B27021;
        // The password stored here is the one the password page is given as the current one later,
        // so that page gets past the current-password check.
        ASSERT_TRUE(data::StorePassword(PanelDb(), data::PasswordTable::Settings, "2580", 10));
    }
    // Grabs the page as drawn and fails when it is not exactly 1024 by 768, then writes it under
    // the build folder's artifact path; a failed write ends the test.
    static void Save(QWidget* page, const QString& name) {
        const QImage picture = page->grab().toImage();
        EXPECT_EQ(picture.size(), QSize(1024, 768));
        ASSERT_TRUE(picture.save(support::BuildPath(SETTINGS_ARTIFACT_DIR) + "/" + name));
    }
};

TEST_F(SettingsScreenshot, GateHubAndPassword) {
    auto& gate = OpenAsInstalled<TfrmPassword_for_settings>();
    // Each click enters one digit into the gate's edit, so clicking 2 then 5 leaves "25" there.
    gate.image1Click(2);
    gate.image1Click(5);
    EXPECT_EQ(gate.editPSW->text(), "25");
    Save(&gate, "settings_gate.png");

    auto& hub = OpenAsInstalled<TfrmSettingsZone>();
    // Each hub tile must have got its picture from the generated skin; the failure names the tile
    // that has none.
    for (ui::TImage* tile : hub.tileImage)
        EXPECT_TRUE(tile->HasPicture()) << tile->objectName().toStdString();
    Save(&hub, "settings_hub.png");

    auto& password = OpenAsInstalled<Tfrmsettings_change_psw_of_settings>();
    // The correct current password with a two-digit new one is saved, so the picture shows
    // whatever message the page gives for it.
    password.editcurpsw->setText("2580");
    password.editNewpsw->setText("12");
    password.imgSavePSWClick();
    Save(&password, "settings_password.png");
}

TEST_F(SettingsScreenshot, LightingMacroAndTheEditor) {
    auto& lighting = OpenAsInstalled<Tfrmsettings_lighting_macro>();
    // The rows are picked by position: ListedIDs maps positions 0, 1 and 4 to row IDs, which are
    // then ticked.
    EXPECT_EQ(lighting.rows->objects->Count(), 8);
    for (int i : {0, 1, 4})
        lighting.rows->objects->SetTicked(lighting.rows->ListedIDs()[size_t(i)], true);
    Save(&lighting, "settings_lighting_macro.png");
    // The ticked IDs are read back from the panel, not assumed, and handed to the editor, so its
    // rows follow what was ticked.
    const std::vector<int> ticked = lighting.rows->CheckedIDs();

    auto& editor = OpenAsInstalled<TfrmSettings_Object_Of_Scene_Setup>();
    editor.Load(page::MakeArgs(settings::CommandEditorArgs{{8, {1}}, {"All on"}, ticked}));
    // Three ticked rows must give the editor three rows; the assertion stops the test before
    // selecting a cell that is not there.
    ASSERT_EQ(editor.RowCount(), 3);
    // Selecting the cell of row 2, the third row, makes the screenshot show a selected row.
    editor.strgrdSelectCell(2);
    Save(&editor, "settings_editor.png");

    auto& add = OpenAsInstalled<TfrmSettings_Add_object>();
    add.Load(page::MakeArgs(settings::AddRowsArgs{{8, {1}}, {"All on"}}));
    Save(&add, "settings_add_rows.png");
}

TEST_F(SettingsScreenshot, PowerMeterTabs) {
    auto& meter = OpenAsInstalled<Tfrmsettings_power_meter>();
    meter.chkEnabled->setChecked(true);
    Save(&meter, "settings_power_meter_general.png");
    // The tabs are switched by index: 1 shows the tariff grid, which must hold at least two rows,
    // and 2 the delete tab.
    meter.page->setCurrentIndex(1);
    EXPECT_GE(meter.strgrid->rowCount(), 2);
    Save(&meter, "settings_power_meter_tariff.png");
    meter.page->setCurrentIndex(2);
    Save(&meter, "settings_power_meter_delete.png");
}

TEST_F(SettingsScreenshot, CommunityLinksAndPreferences) {
    // The base fixture does not register the preferences pages, so this test registers them before
    // opening the customization, language and cursor pages.
    RegisterPreferencesPages(registry);
    auto& community = OpenAsInstalled<TfrmSettings_Community>();
    EXPECT_EQ(community.cboType->count(), 8);
    EXPECT_GE(community.strgrid->rowCount(), 2);
    Save(&community, "settings_community.png");

    // The community list's selected key, or 0 when none is selected, chooses the link opened for
    // the bills section; its URL must not be empty.
    const int first = community.SelectedKey().value_or(0);
    auto& link = OpenAsInstalled<TfrmSettings_Community_Link>();
    link.Load(page::MakeArgs(features::CommunityLinkArgs{"Community_Bills", first}));
    EXPECT_FALSE(link.editURL->text().isEmpty());
    Save(&link, "settings_community_link.png");

    auto& customization = OpenAsInstalled<TfrmSettings_of_Customization>();
    Save(&customization, "settings_customization.png");

    // The language ID is set before the page opens, so the page starts with English chosen.
    LanguageFiles.LanguageID = 1;
    auto& language = OpenAsInstalled<TfrmSettings_Language>();
    EXPECT_EQ(language.cboLanugage->currentText(), "English");
    Save(&language, "settings_language.png");

    auto& cursor = OpenAsInstalled<TfrmSettings_cursor>();
    Save(&cursor, "settings_cursor.png");
}

TEST_F(SettingsScreenshot, SecurityAndItsModeDialog) {
    auto& security = OpenAsInstalled<TfrmSettings_Security_Show>();
    Save(&security, "settings_security_address.png");
    // The security page's tabs are shown in turn; the mode tab must list at least one row.
    security.pageModeAndAlarm->setCurrentIndex(1);
    EXPECT_GT(security.rows->objects->Count(), 0);
    Save(&security, "settings_security_modes.png");
    security.pageModeAndAlarm->setCurrentIndex(2);
    Save(&security, "settings_security_password.png");

    auto& mode = OpenAsInstalled<TfrmSettings_Security_Setup_Mode>();
    mode.Load(1);
    Save(&mode, "settings_security_mode.png");
}

TEST_F(SettingsScreenshot, MacroButtonsAndTheirDialog) {
    auto& buttons = OpenAsInstalled<TfrmSettings_Macro_buttons>();
    EXPECT_GT(buttons.rows->objects->Count(), 0);
    Save(&buttons, "settings_macro_buttons.png");

    auto& dialog = OpenAsInstalled<Tfrmsettings_Macro_buttons_setup>();
    dialog.Load(1);
    Save(&dialog, "settings_macro_button.png");
}

TEST_F(SettingsScreenshot, Cameras) {
    auto& cameras = OpenAsInstalled<Tfrmsettings_camera>();
    // The local sheet must list more than one row before its picture is kept; index 1 then shows
    // the internet sheet.
    EXPECT_GT(cameras.sheets[Tfrmsettings_camera::kLocal].list->rowCount(), 1);
    Save(&cameras, "settings_cameras.png");
    cameras.PageControl1->setCurrentIndex(1);
    Save(&cameras, "settings_cameras_internet.png");
}

TEST_F(SettingsScreenshot, Appliances) {
    auto& appliances = OpenAsInstalled<Tfrmsettings_appliance>();
    Save(&appliances, "settings_appliances.png");
}

} // namespace
