// Renders the room list, the room dialog, the device kinds page and its add
// dialog of the demo house with the generated skin, and keeps the pictures
// beside the test (settings_room*.png) for looking at them.
#include "../settings_test.h"

#include "../../pages/demo_house.h"

#include "core/ui/widgets.h"
#include "settings/rooms/room_dialog.h"
#include "settings/rooms/room_kinds_page.h"
#include "settings/rooms/room_list_page.h"
#include "settings/rooms/rooms_pages.h"
#include "tools/skingen/skin_pictures.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTreeWidget>

using settingstest::SettingsTest;

namespace {

class RoomsScreenshot : public SettingsTest {
  protected:
    void SetUp() override {
        SettingsTest::SetUp();
        QString error;
        ASSERT_TRUE(skingen::GenerateSkins(dir.path(), {0}, &error)) << error.toStdString();
        demohouse::ApplyHouse();
        demohouse::OpenTexts(dir.path());
        SkinState.BackgroundColor = 0x00B27021;
        RegisterRoomsPages(registry);
    }
    static void Save(QWidget* page, const QString& name) {
        const QImage picture = page->grab().toImage();
        EXPECT_EQ(picture.size(), QSize(1024, 768));
        ASSERT_TRUE(picture.save(QStringLiteral(ROOMS_ARTIFACT_DIR "/") + name));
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
    dialog.editOrderID->setText("0");
    dialog.imgSaveClick();
    Save(&dialog, "settings_room_dialog.png");

    auto& kinds = OpenAsInstalled<TfrmSettings_Device_Of_Room>();
    kinds.cboRoom->setCurrentIndex(0);
    kinds.cboRoomClick();
    EXPECT_GE(kinds.strgrid->rowCount(), 4);
    Save(&kinds, "settings_room_kinds.png");

    auto& add = OpenAsInstalled<TfrmSettings_Setup_Device>();
    add.PrepareDeviceDialog(1, "Living room");
    EXPECT_GT(add.lsv->topLevelItemCount(), 0);
    add.lsv->topLevelItem(0)->setCheckState(0, Qt::Checked);
    Save(&add, "settings_room_add_kinds.png");
}

} // namespace
