// Renders the room list, the room dialog, the device kinds page and its add
// dialog, the device configuration page and the row dialogs of a TV and a DVD
// key of the demo house with the generated skin, and keeps the pictures
// beside the test (settings_*.png) for looking at them.
#include "../settings_test.h"
#include "tests/support/build_paths.h"

#include "../../pages/demo_house.h"

#include "core/ui/string_grid.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"
#include "settings/features/device_config_page.h"
#include "settings/features/light_dialogs.h"
#include "settings/objects/add_rows_page.h"
#include "settings/objects/command_editor_page.h"
#include "settings/objects/command_rows_panel.h"
#include "settings/rooms/room_dialog.h"
#include "settings/rooms/room_kinds_page.h"
#include "settings/rooms/room_list_page.h"
#include "settings/rooms/rooms_pages.h"
#include "tools/skingen/skin_pictures.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

using settingstest::SettingsTest;

namespace {

// Every test runs on skin 0 from the skin generator, with the demo house rows, its texts and the
// rooms pages registered.
class RoomsScreenshot : public SettingsTest {
  protected:
    void SetUp() override {
        SettingsTest::SetUp();
        QString error;
        // The error text explains a failed generation in the assertion message.
        ASSERT_TRUE(skingen::GenerateSkins(dir.path(), {0}, &error)) << error.toStdString();
        demohouse::ApplyHouse();
        demohouse::OpenTexts(dir.path());
        SkinState.BackgroundColor = 0x00B27021;
        RegisterRoomsPages(registry);
    }
    // Each picture must come out at 1024 by 768. A failed save stops only this helper, so the test
    // goes on to its next picture.
    static void Save(QWidget* page, const QString& name) {
        const QImage picture = page->grab().toImage();
        EXPECT_EQ(picture.size(), QSize(1024, 768));
        ASSERT_TRUE(picture.save(support::BuildPath(ROOMS_ARTIFACT_DIR) + "/" + name));
    }
};

TEST_F(RoomsScreenshot, RoomsAndTheirKinds) {
    auto& rooms = OpenAsInstalled<TfrmSettingsForRoom>();
    EXPECT_GE(rooms.strgrid->rowCount(), 5);
    ui::ChooseGridRow(rooms.strgrid, 2);
    Save(&rooms, "settings_rooms.png");
    const std::vector<settings::RoomName> names = rooms.RoomNames; // the list goes with the next Open

    auto& dialog = OpenAsInstalled<TfrmSettings_Setup_Room>();
    dialog.PrepareRoomDialog(TfrmSettings_Setup_Room::kModify, 1, names);
    // Order 0 is refused on saving, so the picture shows the dialog together with its refusal.
    dialog.editOrderID->setText("0");
    dialog.imgSaveClick();
    Save(&dialog, "settings_room_dialog.png");

    auto& kinds = OpenAsInstalled<TfrmSettings_Device_Of_Room>();
    // Index 0 is the first room offered, and its kinds fill the grid.
    kinds.cboRoom->setCurrentIndex(0);
    kinds.cboRoomClick();
    EXPECT_GE(kinds.strgrid->rowCount(), 4);
    Save(&kinds, "settings_room_kinds.png");

    auto& add = OpenAsInstalled<TfrmSettings_Setup_Device>();
    add.PrepareDeviceDialog(1, "Living room");
    EXPECT_GT(add.kinds->Count(), 1);
    TouchCell(add.lsv, 2, 1); // a touch on a kind ticks it
    EXPECT_EQ(add.CheckedKinds().size(), 1u);
    Save(&add, "settings_room_add_kinds.png");
}

TEST_F(RoomsScreenshot, DeviceConfiguration) {
    auto& p = OpenAsInstalled<TfrmSettingsForZoneConfig>();
    // show chooses a room and then a kind by their shown text and runs both choice handlers in
    // that order. The kind is looked up only after the room's handler has run.
    const auto show = [&p](const QString& room, const QString& kind) {
        p.cboZoneName->setCurrentIndex(p.cboZoneName->findText(room));
        p.cboZoneNameClick();
        p.cboDevice->setCurrentIndex(p.cboDevice->findText(kind));
        p.cboDeviceClick();
    };
    show("Living room", "Lighting");
    EXPECT_GE(p.strgrdChns->rowCount(), 4);
    Save(&p, "settings_device_lights.png");
    // The second page of the lighting tabs holds the scenes.
    p.pageLighting->setCurrentIndex(1);
    Save(&p, "settings_device_scenes.png");
    show("Living room", "TV");
    p.TVKeyClick(1);
    Save(&p, "settings_device_tv.png");
    show("Living room", "DVD");
    p.DVDKeyClick(9);
    Save(&p, "settings_device_dvd.png");
    // The add dialog and the editor of a key known by its picture alone.
    for (const bool tv : {true, false}) {
        const QString kind = tv ? "tv" : "dvd";
        show("Living room", tv ? "TV" : "DVD");
        tv ? p.TVKeyClick(16) : p.DVDKeyClick(9); // the up arrow, play
        settings::CommandRowsPanel* rows = tv ? p.tvRows : p.dvdRows;
        // The callback is registered before the click, so the add dialog is pictured and closed
        // while it is shown.
        WhenShown<TfrmSettings_Add_object>([&](TfrmSettings_Add_object& d) {
            Save(&d, "settings_" + kind + "_key_add.png");
            d.close();
        });
        Click(rows->btnAdd->Picture());
        // A command row for the key is written straight into its table. The panel then reloads and
        // selects all rows, so Modify has a row to open in the editor.
        AddCommandRows(tv ? "Address_TV_Of_Room" : "Address_DVD_Of_Room",
                       {"RoomID", tv ? "TVButtonsID" : "ButtonsID"}, {1, tv ? 16 : 9}, {{1, 70, 0, 16}}, 90);
        rows->Reload();
        rows->imgSelAllObjectClick();
        WhenShown<TfrmSettings_Object_Of_Scene_Setup>([&](TfrmSettings_Object_Of_Scene_Setup& d) {
            Save(&d, "settings_" + kind + "_key_editor.png");
            d.close();
        });
        Click(rows->btnModify->Picture());
    }

    // The light dialog and the scene dialog are opened on the Living room and pictured as well.
    auto& light = OpenAsInstalled<TfrmSettings_Channel_Setup>();
    light.InitDialog(TfrmSettings_Channel_Setup::kModify, 1, 1, "Living room");
    Save(&light, "settings_light_dialog.png");
    auto& scene = OpenAsInstalled<TfrmSettings_Scene_Setup>();
    scene.InitDialog(TfrmSettings_Scene_Setup::kAdd, 1, {}, 0, "Living room");
    Save(&scene, "settings_scene_dialog.png");
}

} // namespace
