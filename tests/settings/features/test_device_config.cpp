// The device configuration page: the room and kind pickers, the light store
// and dialog (running-time limits, lights that cannot dim, adding several
// lights in one visit), scenes with their dialog and command rows, and the
// TV and DVD keys' command rows with the key choice kept across rooms and the
// key's picture and caption in the add dialog and the editor, and the rooms'
// names following the names file when the page opens.
#include "../settings_test.h"

#include "core/page/page_ids.h"
#include "settings/features/device_config_page.h"
#include "settings/features/light_dialogs.h"
#include "settings/features/light_store.h"
#include "settings/objects/add_rows_page.h"
#include "settings/objects/command_editor_page.h"
#include "settings/objects/command_rows_panel.h"

#include "core/ui/shared_pictures.h"
#include "core/ui/string_grid.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

using settings::LightInput;
using settings::LightInputError;
using settingstest::SettingsTest;

namespace {

// Tests the room device configuration page and its parts. These are the light and scene store
// functions, the light dialog, the scene dialog, and the command rows panels that list the rows of
// a scene or of a TV or DVD key. kTexts adds the dialog messages and the system, DVD and TV key
// names to the shared settings texts. The fixture loads them with a names file for rooms, lights
// and scenes, and fills three rooms: the hall with lighting and TV, the den with TV and DVD, and
// an empty room. Show picks a room and optionally a kind, calling each picker's click handler
// after setting its index.
const QByteArray kTexts =
    "[frmSettings_Channel_Setup]\n00003=Enter a name.\n00004=Subnet 0-254.\n"
    "00005=Device 0-254.\n00006=Channel 0-254.\n"
    "[frmSettings_Scene_Setup]\n00001=Enter the scene name.\n"
    "[Public]\n00003=Added\n[DBSystem]\n00001=Lighting\n00002=TV\n00003=DVD\n00004=Curtain\n"
    "[DVD]\n00001=Power on\n00004=Disc menu\n[TV]\n00001=Leave\n";

class DeviceConfig : public SettingsTest {
  protected:
    void SetUp() override {
        SettingsTest::SetUp();
        OpenLanguageText(settingstest::kTexts + kTexts,
                         "[DBRoom]\n00001=Hall\n00002=Den\n00003=Empty\n[LightRemark]\n1-1=Ceiling\n"
                         "[SceneNameOfLighting]\n1-4=Movie\n");
        // The hall has lights 1 and 3. Light 3 has OrderID 5 and cannot dim, which gives the next
        // order 6 and the "No" in the lighting grid. The hall has scenes 2 and 4.
        SqlAll(
            {"insert into Room (ID, PicName, OrderID, RemarkLanguage1) values (1, 'a.jpg', 1, 'Hall'), "
             "(2, 'b.jpg', 2, 'Den'), (3, 'c.jpg', 3, 'Empty')",
             "insert into System_Of_Room (RoomID, SystemID) values (1, 1), (1, 2), (1, 4), (2, 2), (2, 3)",
             "insert into Address_Light_Of_Room (RoomID, LightID, SubNetID, DeviceID, Channel, LightLevel, "
             "OrderID, CanDimming) values (1, 1, 1, 12, 1, 80, 1, 1), (1, 3, 1, 12, 2, 100, 5, 0)",
             "insert into Scene (RoomID, SceneID) values (1, 2), (1, 4)"});
        // Scene 2 of the hall gets two command rows. TV key 7 gets one row in the hall and two in
        // the den, and DVD key 9 gets one in the den. The fourth value of each row is read back as
        // FirstParameter in the paste check.
        AddCommandRows("Scene_Control_Objects", {"RoomID", "SceneID"}, {1, 2},
                       {{1, 20, 0, 1}, {1, 20, 0, 2}});
        AddCommandRows("Address_TV_Of_Room", {"RoomID", "TVButtonsID"}, {1, 7}, {{1, 70, 0, 7}});
        AddCommandRows("Address_TV_Of_Room", {"RoomID", "TVButtonsID"}, {2, 7},
                       {{1, 70, 0, 27}, {1, 70, 0, 28}});
        AddCommandRows("Address_DVD_Of_Room", {"RoomID", "ButtonsID"}, {2, 9}, {{1, 70, 0, 9}});
    }
    // A text the combo lacks gives findText -1, and setCurrentIndex(-1) clears the choice.
    static void Choose(QComboBox* combo, const QString& text) {
        combo->setCurrentIndex(combo->findText(text));
    }
    static void Show(TfrmSettingsForZoneConfig& p, const QString& room, const QString& kind = {}) {
        Choose(p.cboZoneName, room);
        p.cboZoneNameClick();
        if (!kind.isEmpty()) {
            Choose(p.cboDevice, kind);
            p.cboDeviceClick();
        }
    }
    // The text of the QPlainTextEdit named "memo" inside the given widget.
    QString Memo(QWidget* p) { return Find<QPlainTextEdit>(p, "memo")->toPlainText(); }
};

// After opening, the names file's names replace the stored room names, even one that differs only
// in case. Room 0 is not in the picker. The picker lists rooms by order, with the room ID as item
// data.
TEST_F(DeviceConfig, OpeningThePageWritesTheNamesFileNamesIntoTheRooms) {
    // Another language's name, and a name that differs only in letter case.
    SqlAll({"update Room set RemarkLanguage1 = 'Salle' where ID = 1",
            "update Room set RemarkLanguage1 = 'den' where ID = 2"});
    auto& p = Open<TfrmSettingsForZoneConfig>();
    EXPECT_EQ(Rows("Room", {"ID", "RemarkLanguage1"}, "ID"),
              (QStringList{"0|All rooms", "1|Hall", "2|Den", "3|Empty"}));
    ASSERT_EQ(p.cboZoneName->count(), 3);
    EXPECT_EQ(p.cboZoneName->itemText(1), "Den");
    EXPECT_EQ(p.cboZoneName->itemData(1).toInt(), 2);
}

// ---- The store ------------------------------------------------------------------------

TEST_F(DeviceConfig, LightInputRulesInTheirOrder) {
    // This input passes all checks. Each case changes one field and must fail with its own error.
    const LightInput good{"60", "0", "59", "0", "Lamp", "1", "254", "0", "-3"};
    EXPECT_EQ(settings::CheckLightInput(good), LightInputError::None);
    struct Case {
        LightInput input;
        LightInputError expected;
        int field;
    };
    const auto with = [&good](auto change) {
        LightInput i = good;
        change(i);
        return i;
    };
    // A run-time error reports which of the four time fields failed, 0 to 3, through the out
    // parameter. Other errors leave it at -1. A name of spaces counts as empty, and a fraction is
    // refused as an order.
    const Case cases[] = {
        {with([](LightInput& i) { i.onMinutes = "61"; }), LightInputError::RunTime, 0},
        {with([](LightInput& i) { i.offMinutes = "-1"; }), LightInputError::RunTime, 1},
        {with([](LightInput& i) { i.onSeconds = "60"; }), LightInputError::RunTime, 2},
        {with([](LightInput& i) { i.offSeconds = "x"; }), LightInputError::RunTime, 3},
        {with([](LightInput& i) { i.name = "  "; }), LightInputError::NameEmpty, -1},
        {with([](LightInput& i) { i.subnet = "255"; }), LightInputError::Subnet, -1},
        {with([](LightInput& i) { i.device = ""; }), LightInputError::Device, -1},
        {with([](LightInput& i) { i.channel = "-1"; }), LightInputError::Channel, -1},
        {with([](LightInput& i) { i.order = "1.5"; }), LightInputError::Order, -1},
    };
    for (const Case& c : cases) {
        // Reset for each case so that a value left by an earlier case cannot pass the check.
        int field = -1;
        EXPECT_EQ(settings::CheckLightInput(c.input, &field), c.expected);
        EXPECT_EQ(field, c.field);
    }
}

// The next order is one past the room's highest OrderID, 5 + 1 = 6, or 1 in a room without lights.
// InsertLight returns the new LightID: 1, then 2 in the empty room. A light that cannot dim is
// stored at level 100 whatever level it was given, and the insert stores IconID 1.
TEST_F(DeviceConfig, LightsGetTheNextIDAndALightThatCannotDimIsStoredAtFull) {
    EXPECT_EQ(settings::NextLightOrderID(PanelDb(), 1), 6);
    EXPECT_EQ(settings::NextLightOrderID(PanelDb(), 3), 1);
    settings::Light light;
    light.RoomID = 3;
    light.LightLevel = 40;
    light.CanDimming = false;
    light.RunTimeOfON = 3659;
    EXPECT_EQ(settings::InsertLight(PanelDb(), light), 1);
    EXPECT_EQ(settings::InsertLight(PanelDb(), light), 2);
    const auto stored = settings::ReadLight(PanelDb(), 3, 2);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->LightLevel, 100);
    EXPECT_FALSE(stored->CanDimming);
    EXPECT_EQ(stored->RunTimeOfON, 3659);
    EXPECT_EQ(SqlValue("select IconID from Address_Light_Of_Room where RoomID = 3 and LightID = 2").toInt(),
              1);
}

// The next scene is one past the room's highest SceneID, 4 + 1 = 5, or 1 in an empty room.
TEST_F(DeviceConfig, AScenesRowsGoWithItOrNothingGoes) {
    EXPECT_EQ(settings::InsertScene(PanelDb(), 1), 5);
    EXPECT_EQ(settings::InsertScene(PanelDb(), 3), 1);
    // The trigger makes the scene's delete fail. DeleteScene then returns false and scene 2's two
    // command rows are still there, so rows and scene go together or not at all.
    Sql("create trigger refuse before delete on Scene begin select raise(abort, 'refused'); end");
    EXPECT_FALSE(settings::DeleteScene(PanelDb(), 1, 2));
    EXPECT_EQ(SqlValue("select count(*) from Scene_Control_Objects where RoomID = 1 and SceneID = 2").toInt(),
              2);
    Sql("drop trigger refuse");
    EXPECT_TRUE(settings::DeleteScene(PanelDb(), 1, 2));
    EXPECT_EQ(SqlValue("select count(*) from Scene_Control_Objects where RoomID = 1 and SceneID = 2").toInt(),
              0);
    // Scene 2 is gone and scene 5 from the insert above remains.
    EXPECT_EQ(settings::ReadScenes(PanelDb(), 1), (std::vector<int>{4, 5}));
}

// ---- The page ------------------------------------------------------------------------------

TEST_F(DeviceConfig, PickersShowTheKindOfTheRoomAndKeepItAcrossRooms) {
    // The lighting panel stays hidden until Lighting is chosen, and the empty room offers no
    // kinds. The hall's lighting grid has row 0 plus two lights: light 1 named Ceiling, light 3
    // marked "No" for dimming. The TV choice survives the move to the den because the den has a
    // TV. Choosing Curtain there finds no item and leaves no kind chosen.
    auto& p = Open<TfrmSettingsForZoneConfig>();
    EXPECT_EQ(p.cboZoneName->count(), 3);
    EXPECT_FALSE(p.panLighting->isVisible());
    Show(p, "Empty");
    EXPECT_EQ(p.cboDevice->count(), 0);
    Show(p, "Hall", "Lighting");
    EXPECT_TRUE(p.panLighting->isVisible());
    EXPECT_EQ(p.strgrdChns->rowCount(), 3);
    EXPECT_EQ(ui::GridText(p.strgrdChns, 1, 3), "Ceiling");
    EXPECT_EQ(ui::GridText(p.strgrdChns, 2, 10), "No");
    Choose(p.cboDevice, "TV");
    p.cboDeviceClick();
    EXPECT_TRUE(p.panTV->isVisible());
    Show(p, "Den"); // has a TV too
    EXPECT_TRUE(p.panTV->isVisible());
    Choose(p.cboDevice, "Curtain");
    EXPECT_EQ(p.cboDevice->currentIndex(), -1); // the den has no curtain
}

// Adding in the hall starts at order 6 with a total of 2 lights. 61 minutes is refused with a
// whole-number message and focus on that field. 60 min 59 s is accepted, and the dialog stays
// open, marks the data changed, clears the name and advances the order to 7. Unchecking dimming
// disables the brightness slider at 100.
TEST_F(DeviceConfig, AddingLightsKeepsTheDialogOpenAndNumbersThem) {
    auto& d = Open<TfrmSettings_Channel_Setup>();
    d.InitDialog(TfrmSettings_Channel_Setup::kAdd, 1, 0, "Hall");
    EXPECT_EQ(d.editOrderID->text(), "6");
    EXPECT_EQ(d.lblTotalValue->text(), "2");
    d.editSubnetID->setText("1");
    d.editDeviceID->setText("13");
    d.editChns->setText("1");
    d.speditMinuteOfOn->setText("61");
    d.editLightRemark->setText("Wall");
    EXPECT_FALSE(d.Save());
    EXPECT_TRUE(Memo(&d).contains("Please enter a whole number."));
    EXPECT_TRUE(d.speditMinuteOfOn->hasFocus());
    d.speditMinuteOfOn->setText("60");
    d.speditSecondOfOn->setText("59");
    EXPECT_TRUE(d.Save());
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.DataChangedMarked());
    EXPECT_EQ(d.editLightRemark->text(), "");
    EXPECT_EQ(d.editOrderID->text(), "7");
    d.editLightRemark->setText("Floor");
    d.chkCanDim->setChecked(false);
    EXPECT_FALSE(d.sbarBrightness->isEnabled());
    EXPECT_EQ(d.sbarBrightness->value(), 100);
    EXPECT_TRUE(d.Save());
    EXPECT_EQ(d.lblTotalValue->text(), "4");
    // Skipping the two seeded lights: the new lights take IDs 4 and 5 and orders 6 and 7. Both
    // have run time 60×60+59 = 3659, because the time fields are kept between adds. Only Floor
    // cannot dim.
    EXPECT_EQ(Rows("Address_Light_Of_Room", {"LightID", "OrderID", "RunTimeOfON", "LightLevel", "CanDimming"},
                   "LightID")
                  .mid(2),
              (QStringList{"4|6|3659|100|1", "5|7|3659|100|0"}));
    // Light names are stored under "room-light" keys.
    EXPECT_EQ(Context().Name("LightRemark", "1-4"), "Wall");
    EXPECT_EQ(Context().Name("LightRemark", "1-5"), "Floor");
    EXPECT_TRUE(Memo(&d).contains("Added(Wall)"));
    EXPECT_TRUE(Memo(&d).contains("Added(Floor)"));
}

// Modifying hall light 3 hides the total. The name is empty because the names file has no 1-3 key,
// and dimming starts off with the slider disabled. Saving closes the dialog and stores level 30
// with dimming on.
TEST_F(DeviceConfig, ModifyingALightShowsItAndCloses) {
    auto& d = Open<TfrmSettings_Channel_Setup>();
    d.InitDialog(TfrmSettings_Channel_Setup::kModify, 1, 3, "Hall");
    EXPECT_FALSE(d.lblTotalValue->isVisible());
    EXPECT_EQ(d.editLightRemark->text(), "");
    EXPECT_FALSE(d.chkCanDim->isChecked());
    EXPECT_FALSE(d.sbarBrightness->isEnabled());
    d.editLightRemark->setText("Spot");
    d.chkCanDim->setChecked(true);
    d.sbarBrightness->setValue(30);
    EXPECT_TRUE(d.Save());
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(Rows("Address_Light_Of_Room", {"LightLevel", "CanDimming"}, "LightID").last(), "30|1");
}

TEST_F(DeviceConfig, ChannelsAreAddedAndDeletedFromThePage) {
    auto& p = Open<TfrmSettingsForZoneConfig>();
    Show(p, "Hall", "Lighting");
    // The queued callback adds two lights through the dialog's own save button and then closes it,
    // so the page's Add click returns with both added.
    WhenShown<TfrmSettings_Channel_Setup>([](TfrmSettings_Channel_Setup& d) {
        for (const char* name : {"A", "B"}) {
            d.editLightRemark->setText(name);
            for (QLineEdit* e : {d.editSubnetID, d.editDeviceID, d.editChns})
                e->setText("1");
            d.imgSaveClick();
        }
        d.close();
    });
    p.imgAddInChnsClick();
    // Row 0 plus four lights, matching the total of 4.
    EXPECT_EQ(p.strgrdChns->rowCount(), 5);
    EXPECT_EQ(p.lblTotalValue->text(), "4");
    ui::ChooseGridRow(p.strgrdChns, 2); // light 3, without a name
    // The page asks before deleting, and with no answer set here light 3's row is removed.
    p.imgDeleteInChnsClick();
    EXPECT_EQ(notifier.texts.last(), "Delete this channel?");
    EXPECT_EQ(p.strgrdChns->rowCount(), 4);
}

// Page 1 of the lighting tabs is the scene list: row 0 plus scenes 2 and 4. Scene 2 is chosen, so
// its two command rows are listed.
TEST_F(DeviceConfig, ScenesAreAddedRenamedAndListTheirRows) {
    auto& p = Open<TfrmSettingsForZoneConfig>();
    Show(p, "Hall", "Lighting");
    p.pageLighting->setCurrentIndex(1);
    EXPECT_EQ(p.strgrdScene->rowCount(), 3);
    EXPECT_EQ(p.sceneRows->ListedIDs(), (std::vector<int>{1, 2}));
    // A name of spaces is refused with a message. " Party " is then saved trimmed under key 1-5,
    // the new scene's number.
    WhenShown<TfrmSettings_Scene_Setup>([this](TfrmSettings_Scene_Setup& d) {
        d.editSceneName->setText("   ");
        d.imgSaveClick();
        EXPECT_TRUE(Memo(&d).contains("Enter the scene name."));
        d.editSceneName->setText(" Party ");
        d.imgSaveClick();
    });
    p.imgAddInSceneClick();
    EXPECT_EQ(Rows("Scene", {"SceneID"}, "SceneID"), (QStringList{"2", "4", "5"}));
    EXPECT_EQ(Context().Name("SceneNameOfLighting", "1-5"), "Party");
    // Adding a scene leaves scene 2 chosen, so its rows stay listed.
    EXPECT_EQ(p.sceneRows->ListedIDs(), (std::vector<int>{1, 2})); // still scene 2's rows
    // Choosing scene 4 shows its name Movie and lists no rows, since it has none.
    ui::ChooseGridRow(p.strgrdScene, 2);
    EXPECT_EQ(ui::GridText(p.strgrdScene, 2, 2), "Movie");
    EXPECT_TRUE(p.sceneRows->ListedIDs().empty());
    WhenShown<TfrmSettings_Scene_Setup>([](TfrmSettings_Scene_Setup& d) {
        EXPECT_EQ(d.editSceneName->text(), "Movie");
        d.editSceneName->setText("Cinema");
        d.imgSaveClick();
    });
    // The editor opens with the chosen scene's name, and saving renames scene 4 without adding a
    // scene.
    p.imgModifyInSceneClick();
    EXPECT_EQ(Context().Name("SceneNameOfLighting", "1-4"), "Cinema");
    EXPECT_EQ(Rows("Scene", {"SceneID"}, "SceneID").size(), 3);
    ui::ChooseGridRow(p.strgrdScene, 1);
    // Deleting scene 2 with no answer set here removes it together with all its command rows,
    // leaving scenes 4 and 5.
    p.imgDeleteInSceneClick();
    EXPECT_EQ(Rows("Scene_Control_Objects", {"SceneID"}), QStringList{});
    EXPECT_EQ(Rows("Scene", {"SceneID"}, "SceneID"), (QStringList{"4", "5"}));
}

// In a room without scenes the first scene added is chosen with its command
// rows at once: Add gives it rows without reopening the page.
TEST_F(DeviceConfig, ARoomsFirstSceneGetsCommandRowsAtOnce) {
    // Gives the empty room lighting so that its empty scene list can be shown.
    Sql("insert into System_Of_Room (RoomID, SystemID) values (3, 1)");
    auto& p = Open<TfrmSettingsForZoneConfig>();
    Show(p, "Empty", "Lighting");
    p.pageLighting->setCurrentIndex(1);
    ASSERT_EQ(ui::GridFilledRows(p.strgrdScene), 0);
    // No scene means the rows panel has no owner, so nothing can be added to it yet.
    EXPECT_FALSE(p.sceneRows->Owner());
    WhenShown<TfrmSettings_Scene_Setup>([](TfrmSettings_Scene_Setup& d) {
        d.editSceneName->setText("Evening");
        d.imgSaveClick();
    });
    Click(Find<QWidget>(&p, "imgAddInScene"));
    ASSERT_EQ(ui::GridFilledRows(p.strgrdScene), 1);
    EXPECT_EQ(ui::GridText(p.strgrdScene, p.strgrdScene->currentRow(), 2), "Evening");
    ASSERT_TRUE(p.sceneRows->Owner());
    EXPECT_EQ(*p.sceneRows->Owner(), (settings::CommandOwner{1, {3, 1}}));
    WhenShown<TfrmSettings_Add_object>([](TfrmSettings_Add_object& d) {
        d.spineditObjects->setText("2");
        d.imgAddClick();
    });
    // Adding two objects through the add dialog gives the new scene rows 1 and 2 in the table.
    Click(p.sceneRows->btnAdd->Picture());
    EXPECT_EQ(p.sceneRows->ListedIDs(), (std::vector<int>{1, 2}));
    EXPECT_EQ(SqlValue("select count(*) from Scene_Control_Objects where RoomID = 3 and SceneID = 1").toInt(),
              2);
}

// Before a key is chosen the panel has no owner, and Add writes a line to the memo instead of
// opening a dialog. The registry entry is replaced with a stub that only records that it was asked
// to open.
TEST_F(DeviceConfig, TheChosenKeyStaysAcrossRoomsAndListsTheRoomsRows) {
    auto& p = Open<TfrmSettingsForZoneConfig>();
    Show(p, "Hall", "TV");
    EXPECT_FALSE(p.tvRows->Owner());
    bool opened = false;
    registry.Add(page::id::kSettingsAddRows,
                 [&opened](const page::PageContext&, QWidget*, const page::PageArgs&) {
                     opened = true;
                     return 0;
                 });
    Click(p.tvRows->btnAdd->Picture()); // no key yet: a line, no dialog
    EXPECT_FALSE(opened);
    EXPECT_TRUE(Memo(&p).contains("Please choose a key first."));
    // 99 is not a TV key, so TVKey stays 0.
    p.TVKeyClick(99); // no such key
    EXPECT_EQ(p.TVKey, 0);
    // Key 7 lists the hall's one row for that key, and the row comes ticked.
    p.TVKeyClick(7);
    ASSERT_TRUE(p.tvRows->Owner());
    EXPECT_EQ(p.tvRows->ListedIDs(), std::vector<int>{1});
    EXPECT_EQ(p.tvRows->CheckedIDs(), p.tvRows->ListedIDs()); // one row comes ticked
    Click(p.tvRows->btnAdd->Picture());
    EXPECT_TRUE(opened);
    // Moving to the den keeps key 7 and the TV kind, and the panel switches to the den's two rows
    // for key 7.
    Show(p, "Den");
    EXPECT_TRUE(p.panTV->isVisible());
    EXPECT_EQ(p.TVKey, 7);
    EXPECT_EQ(*p.tvRows->Owner(), (settings::CommandOwner{4, {2, 7}}));
    EXPECT_EQ(p.tvRows->ListedIDs(), (std::vector<int>{1, 2}));
    EXPECT_EQ(p.tvRows->lblTotalObjectsValue->text(), "2");

    Choose(p.cboDevice, "DVD");
    p.cboDeviceClick();
    p.DVDKeyClick(9);
    EXPECT_EQ(p.dvdRows->ListedIDs(), std::vector<int>{1});
    // Copy the TV key's rows onto the DVD key: numbered after its own.
    Show(p, "Den", "TV");
    p.tvRows->imgSelAllObjectClick();
    p.tvRows->imgCopyClick();
    Show(p, "Den", "DVD");
    p.dvdRows->imgPasteClick();
    EXPECT_EQ(p.dvdRows->ListedIDs(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Rows("Address_DVD_Of_Room", {"ObjectID", "FirstParameter"}, "ObjectID"),
              (QStringList{"1|9", "2|27", "3|28"}));
}

TEST_F(DeviceConfig, TheAddDialogAndTheEditorShowTheKeysPictureWithItsCaption) {
    // The key pictures of the skin, each its own colour.
    struct Case {
        bool tv;
        int key;
        const char* caption; // on the pad and over the picture
        const char* picture; // below the skin folder
        QColor colour;
    };
    // Keys that use the blank button picture get the grey picture and show a caption, both on the
    // pad and over the picture. Keys with a picture of their own use it with an empty caption.
    const Case cases[] = {
        {true, 1, "Power on", "PublicPic/Blank buttons/blank button.jpg", Qt::gray},
        {true, 15, "Leave", "PublicPic/Blank buttons/blank button.jpg", Qt::gray},
        {true, 4, "1", "PublicPic/Blank buttons/blank button.jpg", Qt::gray},
        {true, 16, "", "ByZone/TV/up.jpg", Qt::red},
        {false, 6, "Disc menu", "PublicPic/Blank buttons/blank button.jpg", Qt::gray},
        {false, 9, "", "ByZone/DVD/play.jpg", Qt::green},
    };
    // Each picture goes under the current skin's ScreenPic folder, in its case's colour.
    for (const Case& c : cases)
        WritePicture(QStringLiteral("ScreenPic%1/").arg(SkinState.SkinNumber) + c.picture, c.colour);
    auto& p = Open<TfrmSettingsForZoneConfig>();
    for (const Case& c : cases) {
        SCOPED_TRACE((c.tv ? "TV " : "DVD ") + std::to_string(c.key));
        Show(p, "Den", c.tv ? "TV" : "DVD");
        settings::CommandRowsPanel* rows = c.tv ? p.tvRows : p.dvdRows;
        (c.tv ? p.TVKeyClick(c.key) : p.DVDKeyClick(c.key));
        // Only keys that have a caption have a caption label to check on the pad.
        if (*c.caption) {
            EXPECT_EQ(Find<QLabel>(&p, QString(c.tv ? "lblTVKey%1" : "lblDVDKey%1").arg(c.key))->text(),
                      c.caption);
        }
        // Both dialogs must show the key's picture and caption and hide the second value label.
        const auto seen = [&](QWidget* dialog, settings::KeyPicture key, QLabel* secondValue) {
            EXPECT_TRUE(key.image->isVisibleTo(dialog));
            // The key's own picture (a JPEG: its colour within a little).
            const QColor shownColour = key.image->Picture().pixelColor(2, 2);
            // The summed channel difference may be at most 24, because JPEG does not keep colours
            // exactly.
            EXPECT_LE(std::abs(shownColour.red() - c.colour.red()) +
                          std::abs(shownColour.green() - c.colour.green()) +
                          std::abs(shownColour.blue() - c.colour.blue()),
                      24)
                << shownColour.name().toStdString();
            EXPECT_TRUE(key.caption->isVisibleTo(dialog));
            EXPECT_EQ(key.caption->text(), c.caption);
            EXPECT_FALSE(secondValue->isVisibleTo(dialog));
        };
        int shown = 0;
        WhenShown<TfrmSettings_Add_object>([&](TfrmSettings_Add_object& d) {
            ++shown;
            seen(&d, d.key, d.lblSecondParaValue);
            d.close();
        });
        Click(rows->btnAdd->Picture());
        // After the add dialog closes, the room gets a row for this key so that the editor has
        // something to open. Reload lists it, and selecting all rows lets Modify open the editor.
        AddCommandRows(c.tv ? "Address_TV_Of_Room" : "Address_DVD_Of_Room",
                       {"RoomID", c.tv ? "TVButtonsID" : "ButtonsID"}, {2, c.key}, {{1, 70, 0, 1}}, 50);
        rows->Reload();
        rows->imgSelAllObjectClick();
        WhenShown<TfrmSettings_Object_Of_Scene_Setup>([&](TfrmSettings_Object_Of_Scene_Setup& d) {
            ++shown;
            seen(&d, d.key, d.lblSecondValue);
            d.close();
        });
        Click(rows->btnModify->Picture());
        // 2 confirms that both the add dialog and the editor opened for this key.
        EXPECT_EQ(shown, 2);
    }
}

} // namespace
