// Renders the curtain, on/off device and sensor panels of the device
// configuration page and their dialogs for the demo house with the generated
// skin, and keeps the pictures beside the test (device_*.png) for looking at
// them.
#include "../settings_test.h"
#include "tests/support/build_paths.h"

#include "../../pages/demo_house.h"

#include "settings/features/curtain_dialog.h"
#include "settings/features/curtain_panel.h"
#include "settings/features/device_config_page.h"
#include "settings/features/onoff_dialog.h"
#include "settings/features/onoff_panel.h"
#include "settings/features/sensor_dialogs.h"
#include "settings/features/sensor_panels.h"
#include "settings/objects/command_rows_panel.h"
#include "tools/skingen/skin_pictures.h"

#include "core/ui/language_files.h"
#include "core/ui/string_grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>

using settingstest::SettingsTest;

namespace {

// Each test in this fixture drives a real settings page or dialog against the demo house. It
// checks one piece of shown data and then grabs the widget into a PNG, so a picture is only kept
// once the expected demo content is on screen.
class DeviceKindsScreenshot : public SettingsTest {
  protected:
    void SetUp() override {
        // The base set-up runs first because dir, whose path the skins and the texts are written
        // under, comes from it.
        SettingsTest::SetUp();
        QString error;
        // ASSERT inside SetUp stops the test when skin generation fails, and the error text filled
        // in by GenerateSkins is printed with it.
        ASSERT_TRUE(skingen::GenerateSkins(dir.path(), {0}, &error)) << error.toStdString();
        demohouse::ApplyHouse();
        demohouse::OpenTexts(dir.path());
        // This background colour is set only after the house and texts are in place, so every
        // picture taken by these tests uses it.
        SkinState.BackgroundColor = 0x00B27021;
    }
    static void Save(QWidget* page, const QString& name) {
        // grab() renders the widget as it is laid out now, so the picture shows whatever the last
        // Show or InitDialog left on it.
        const QImage picture = page->grab().toImage();
        // The size check is an EXPECT, so a page of the wrong size is reported but its picture is
        // still written for looking at.
        EXPECT_EQ(picture.size(), QSize(1024, 768));
        // The file goes under the build's artifact directory named by DEVICE_KINDS_ARTIFACT_DIR; a
        // failed write stops the test.
        ASSERT_TRUE(picture.save(support::BuildPath(DEVICE_KINDS_ARTIFACT_DIR) + "/" + name));
    }
    // The page is driven like a user: the room is chosen first, then the device kind. Each
    // setCurrentIndex is followed by a direct call of the matching click handler so the page
    // reacts as it would to a real choice.
    static void Show(TfrmSettingsForZoneConfig& p, const QString& room, int kind) {
        p.cboZoneName->setCurrentIndex(p.cboZoneName->findText(room));
        p.cboZoneNameClick();
        // findData looks the kind up in the items' data, not their text; an unknown kind gives -1,
        // which clears the combo box.
        p.cboDevice->setCurrentIndex(p.cboDevice->findData(kind));
        // Stops here on an unknown kind, with the kind printed, instead of saving a picture of an
        // empty panel.
        ASSERT_GE(p.cboDevice->currentIndex(), 0) << kind;
        p.cboDeviceClick();
    }
};

TEST_F(DeviceKindsScreenshot, ThePanelsOfTheLivingRoom) {
    auto& p = OpenAsInstalled<TfrmSettingsForZoneConfig>();
    Show(p, "Living room", 4);
    EXPECT_EQ(ui::GridText(p.panCurtain->strgrdCurtain, 1, 2), "Garden curtain");
    EXPECT_TRUE(p.panCurtain->groups[2].group->isVisible());
    Save(&p, "device_curtains.png");
    Show(p, "Living room", 5);
    EXPECT_EQ(ui::GridText(p.panOther_device->strgrdOthers, 2, 2), "Desk fan");
    // Switches the on/off panel to its second page so that offRows is the list shown and checked.
    p.panOther_device->pageObject_onoffdevice->setCurrentIndex(1);
    EXPECT_EQ(p.panOther_device->offRows->ListedIDs(), std::vector<int>{1});
    Save(&p, "device_onoff.png");
    Show(p, "Living room", 21);
    EXPECT_EQ(ui::GridText(p.panSensor->grid, 1, 3), "Garden window");
    Save(&p, "device_sensors.png");
    Show(p, "Living room", 29);
    // The four-input sensor panel's grid is checked by its count of filled rows rather than by a
    // cell's text.
    EXPECT_EQ(ui::GridFilledRows(p.pan4inputSensor->grid), 2);
    Save(&p, "device_four_input.png");
}

TEST_F(DeviceKindsScreenshot, TheDialogs) {
    auto& curtain = OpenAsInstalled<TfrmSettings_Curtain_Setup>();
    // Opens the curtain dialog in modify mode for curtain 1 of room 1, so the stored record fills
    // it and its exist box comes ticked.
    curtain.InitDialog(TfrmSettings_Curtain_Setup::kModify, 1, "Garden curtain", 1, "Living room");
    EXPECT_TRUE(curtain.chkExist->isChecked());
    Save(&curtain, "device_curtain_dialog.png");

    auto& onoff = OpenAsInstalled<TfrmSettings_OnOffDevice_Setup>();
    settings::OnOffDialogArgs args;
    args.mode = TfrmSettings_OnOffDevice_Setup::kModify;
    args.roomID = 1;
    args.roomName = "Living room";
    args.deviceRemark = "Ceiling fan";
    args.onRemark = "On";
    args.offRemark = "Off";
    args.deviceID = 1;
    args.kindName = "Fan";
    args.systemID = 5;
    onoff.InitDialog(args);
    Save(&onoff, "device_onoff_dialog.png");

    // The garden window rings the door bell: its sound shows as stored.
    WriteFile("wav/doorbell.wav", "ding");
    // Turns on the alarm sound for the sensor with RoomID 1 and ID 1, the same pair the dialog
    // below is opened with.
    Sql("update Address_Sensor_Of_Room set EnabledVOLAlarm = 1 where RoomID = 1 and ID = 1");
    {
        // The guard is kept in its own block so that it covers only the names-file write below.
        const support::TestsOwnWrite own;
        // The key 1-1 matches room 1 and sensor 1, and the dialog is expected to show this file
        // name in editVOLPath.
        LanguageFiles.NamesIni.WriteString("alarm_vol_file_name_five_in_one", "1-1", "doorbell.wav");
    }
    auto& sensor = OpenAsInstalled<TfrmSetupSensor>();
    sensor.InitDialog(SensorDialog::kModify, 1, 1, "Sensor", "Living room", 21);
    EXPECT_TRUE(sensor.chkEnabledVOLAlarm->isChecked());
    EXPECT_EQ(sensor.editVOLPath->text().toStdString(), "doorbell.wav");
    EXPECT_EQ(sensor.editControlledDeviceName->text(), "Garden window");
    Save(&sensor, "device_sensor_dialog.png");

    auto& four = OpenAsInstalled<TfrmSetup_4_input_sensor>();
    // The four-input sensor dialog is opened for sensor 3 of room 1, whose controlled device is
    // the terrace door.
    four.InitDialog(SensorDialog::kModify, 1, 3, "4 input sensor", "Living room", 29);
    EXPECT_EQ(four.editControlledDeviceName->text(), "Terrace door");
    Save(&four, "device_four_input_dialog.png");
}

} // namespace
