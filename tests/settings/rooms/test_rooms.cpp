// The room list and dialog and the device kinds page: adding, renaming and
// deleting rooms with the dialog's refusals, the icon pages, uploading an
// icon, and a room's kinds offered, added and deleted.
#include "../settings_test.h"

#include "core/page/page_ids.h"
#include "settings/rooms/room_dialog.h"
#include "settings/rooms/room_kinds_page.h"
#include "settings/rooms/room_list_page.h"
#include "settings/rooms/rooms_pages.h"

#include "core/ui/language_files.h"
#include "core/ui/string_grid.h"
#include "core/ui/widgets.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>

using settingstest::SettingsTest;

namespace {

// Texts the tests compare against word for word: the dialog's titles and refusals, the two delete
// questions and, under DBSystem, the kind names the kinds page shows for kinds 1, 2 and 21.
const QByteArray kRoomTexts =
    "[Settings_Room]\n00001=Modify room\n00002=Add room\n00003=Order ID must not be 0.\n"
    "00004=Enter a room name.\n00005=Choose a picture.\n00006=Order ID is no number.\n"
    "00008=Delete this room?\n00010=Delete this device?\n"
    "[20100407]\n00019=The name is taken.\n"
    "[frmSettings_Setup_Device]\n00002=Tick a device first.\n"
    "[DBSystem]\n00001=Lighting\n00002=TV\n00021=Sensor\n";

// Each test starts with room 1 Hall at order 1 and room 2 Kitchen at order 2, named both in their
// Room rows and under DBRoom in the names file.
class Rooms : public SettingsTest {
  protected:
    void SetUp() override {
        SettingsTest::SetUp();
        // The second text is the names file: its keys are five-digit room IDs, so 00002 names room
        // 2.
        OpenLanguageText(settingstest::kTexts + kRoomTexts, "[DBRoom]\n00001=Hall\n00002=Kitchen\n");
        RegisterRoomsPages(registry);
        // Room 0 is already in the database (later checks list it as All rooms) and never shows in
        // the list, so the grid holds a header row and these two rooms.
        SqlAll({"insert into Room (ID, PicName, OrderID, RemarkLanguage1) values (1, 'Living room.jpg', 1, "
                "'Hall'), "
                "(2, 'Kitchen.jpg', 2, 'Kitchen')"});
    }
    // The pages and dialogs write their refusals and failures into their text box named memo.
    QString Memo(QWidget* p) { return Find<QPlainTextEdit>(p, "memo")->toPlainText(); }
    // Adds or modifies through the list: the dialog is filled and saved by fn.
    void InDialog(std::function<void(TfrmSettings_Setup_Room&)> fn) {
        // The callback runs while the dialog is shown; closing the dialog when fn left it open
        // lets the list's click return even after a refused save.
        WhenShown<TfrmSettings_Setup_Room>([fn](TfrmSettings_Setup_Room& d) {
            fn(d);
            if (d.isVisible()) d.close();
        });
    }
};

// Row 0 is the header and the rooms follow by order ID. Column 3 holds the name, column 4 the
// picture file, and column 0 is hidden by a zero width. The first room is chosen when the page
// opens.
TEST_F(Rooms, TheListShowsTheRoomsByOrderWithTheirNamesFileNames) {
    auto& p = Open<TfrmSettingsForRoom>();
    ASSERT_EQ(p.strgrid->rowCount(), 3);
    EXPECT_EQ(ui::GridText(p.strgrid, 1, 3), "Hall");
    EXPECT_EQ(ui::GridText(p.strgrid, 2, 4), "Kitchen.jpg");
    EXPECT_EQ(p.lblCurRoomName->text(), "Hall");
    EXPECT_EQ(p.strgrid->columnWidth(0), 0);
}

// Each attempt keeps only the first line of the memo, which is that try's refusal. The order
// proposed is 3, one past the highest order, 2.
TEST_F(Rooms, AddingARoomRefusesBadInputThenSaves) {
    auto& p = Open<TfrmSettingsForRoom>();
    QStringList refusals;
    InDialog([&](TfrmSettings_Setup_Room& d) {
        EXPECT_EQ(d.lblTitle->text(), "Add room");
        EXPECT_FALSE(d.lblIDValue->isVisible());
        EXPECT_EQ(d.editOrderID->text(), "3");
        EXPECT_EQ(d.editRoomName->maxLength(), 15);
        const auto attempt = [&](const QString& order, const QString& name) {
            d.editOrderID->setText(order);
            d.editRoomName->setText(name);
            d.imgSaveClick();
            refusals << Memo(&d).section('\n', 0, 0);
        };
        attempt("0", "Den");
        attempt("-1", "Den");
        attempt("x", "Den");
        // A name made only of blanks counts as no name.
        attempt("4", " ");
        // Order and name pass here, so the missing picture is what gets refused.
        attempt("4", "Kitchen");
        // None of the refusals closes the dialog.
        EXPECT_TRUE(d.isVisible());
        d.imgRoomClick(2); // the third catalogue icon
        // The blanks around the name are trimmed when the room is saved.
        attempt("-5", "  Den  ");
    });
    p.imgAddClick();
    ASSERT_GE(refusals.size(), 5);
    EXPECT_TRUE(refusals[0].contains("Order ID must not be 0.")) << refusals[0].toStdString();
    EXPECT_TRUE(refusals[1].contains("Order ID is no number."));
    EXPECT_TRUE(refusals[2].contains("Order ID is no number."));
    EXPECT_TRUE(refusals[3].contains("Enter a room name."));
    EXPECT_TRUE(refusals[4].contains("Choose a picture."));
    // The new room takes ID 3, one past the highest ID, and its name is also written to the names
    // file under 00003.
    EXPECT_EQ(Rows("Room", {"ID", "PicName", "OrderID", "RemarkLanguage1"}, "ID").last(),
              "3|Kitchen.jpg|-5|Den");
    EXPECT_EQ(Context().Name("DBRoom", "00003"), "Den");
    EXPECT_TRUE(SettingsFlags.RoomsChanged);
    EXPECT_EQ(p.strgrid->rowCount(), 4);
    EXPECT_EQ(ui::GridText(p.strgrid, 1, 3), "Den"); // order -5 comes first
}

// The name check is case-sensitive: Hall is refused for Kitchen, but hall is accepted.
TEST_F(Rooms, TakenNamesAreRefusedButARoomKeepsItsOwn) {
    auto& p = Open<TfrmSettingsForRoom>();
    // Row 2 is Kitchen, so Modify opens the dialog on room 2 with its name and picture filled in.
    ui::ChooseGridRow(p.strgrid, 2);
    InDialog([&](TfrmSettings_Setup_Room& d) {
        EXPECT_EQ(d.lblTitle->text(), "Modify room");
        EXPECT_EQ(d.lblIDValue->text(), "2");
        EXPECT_EQ(d.editRoomName->text(), "Kitchen");
        EXPECT_EQ(d.ChosenPicture(), "Kitchen.jpg");
        d.editRoomName->setText("Hall");
        d.imgSaveClick();
        EXPECT_TRUE(Memo(&d).contains("The name is taken."));
        d.editRoomName->setText("hall"); // another name: the case counts
        d.imgSaveClick();
    });
    p.imgModifyClick();
    // Only room 2's name changes, and it is saved as typed, in lower case.
    EXPECT_EQ(Rows("Room", {"ID", "RemarkLanguage1"}, "ID"),
              (QStringList{"0|All rooms", "1|Hall", "2|hall"}));
    EXPECT_EQ(ui::GridText(p.strgrid, 2, 3), "hall");
    // The list page marks itself changed after a modify.
    EXPECT_TRUE(p.Changed);
}

TEST_F(Rooms, DeletingAsksWithTheNameAndRemovesTheRoomsRows) {
    // Kitchen owns a scene and a kind. Hall owns a kind that must survive Kitchen's delete.
    SqlAll({"insert into Scene (RoomID, SceneID) values (2, 1)",
            "insert into System_Of_Room (RoomID, SystemID) values (2, 1), (1, 1)"});
    auto& p = Open<TfrmSettingsForRoom>();
    ui::ChooseGridRow(p.strgrid, 2);
    // Answering No keeps the room, so the list still holds its header and two rooms.
    notifier.answer = ui::kIdNo;
    p.imgDeleteClick();
    EXPECT_EQ(p.strgrid->rowCount(), 3);
    // The question is text 00008 followed by the chosen room's name in brackets.
    EXPECT_EQ(notifier.texts.last(), "Delete this room?(Kitchen)");
    notifier.answer = ui::kIdYes;
    p.imgDeleteClick();
    EXPECT_EQ(p.strgrid->rowCount(), 2);
    // Yes removes Kitchen's rows in Scene and System_Of_Room, leaves Hall's row, and clears
    // Kitchen's name in the names file.
    EXPECT_EQ(Rows("Scene", {"RoomID"}), QStringList{});
    EXPECT_EQ(Rows("System_Of_Room", {"RoomID"}), QStringList{"1"});
    EXPECT_EQ(Context().Name("DBRoom", "00002"), "");
    // The last room: one empty row, on which Delete does nothing.
    p.imgDeleteClick();
    EXPECT_EQ(p.strgrid->rowCount(), 2);
    p.imgDeleteClick();
    // Room 0 is never deleted.
    EXPECT_EQ(Rows("Room", {"ID"}), QStringList{"0"});
}

// After a delete the room now chosen is the one shown, named and deleted
// next; the arrows go round the list.
TEST_F(Rooms, AfterADeleteTheChosenRoomIsShownNamedAndDeletedNext) {
    // Den is added straight into the database and the names file, so the list shows three rooms.
    Sql("insert into Room (ID, PicName, OrderID, RemarkLanguage1) values (3, 'Den.jpg', 3, 'Den')");
    LanguageFiles.NamesIni.WriteString("DBRoom", "00003", "Den");
    auto& p = Open<TfrmSettingsForRoom>();
    // A touch on row 2 chooses Kitchen, the way a user would.
    TouchCell(p.strgrid, 2, 3);
    EXPECT_EQ(p.lblCurRoomName->text(), "Kitchen");
    Click(p.imgDelete);
    EXPECT_EQ(notifier.texts.last(), "Delete this room?(Kitchen)");
    EXPECT_EQ(Rows("Room", {"ID"}, "ID"), (QStringList{"0", "1", "3"}));
    // Den took Kitchen's place: it is chosen, shown and named.
    EXPECT_EQ(p.lblCurRoomName->text(), "Den");
    // Den now sits in row 2 and is deleted without being chosen again.
    Click(p.imgDelete);
    EXPECT_EQ(notifier.texts.last(), "Delete this room?(Den)");
    EXPECT_EQ(Rows("Room", {"ID"}, "ID"), (QStringList{"0", "1"}));
    // Row 2 is gone after Den's delete, so the choice falls back to Hall in row 1.
    EXPECT_EQ(p.lblCurRoomName->text(), "Hall");
    Click(p.imgDelete);
    // No room left: nothing shown, nothing named, nothing more deleted.
    EXPECT_EQ(p.lblCurRoomName->text(), "");
    // Counting the questions shows that the last click asked nothing.
    const int asked = notifier.texts.size();
    Click(p.imgDelete);
    EXPECT_EQ(notifier.texts.size(), asked);
    EXPECT_EQ(Rows("Room", {"ID"}), QStringList{"0"});
}

TEST_F(Rooms, TheRoomArrowsGoRound) {
    auto& p = Open<TfrmSettingsForRoom>();
    // SelectedKey is the chosen room's ID. Image3 steps up the list and Image4 steps down.
    ASSERT_EQ(p.SelectedKey(), 1);
    Click(p.Image3);
    EXPECT_EQ(p.SelectedKey(), 2) << "up from the first room: the last";
    EXPECT_EQ(p.lblCurRoomName->text(), "Kitchen");
    Click(p.Image4);
    EXPECT_EQ(p.SelectedKey(), 1) << "down from the last room: the first";
}

// At 8 icons a page, 17 icons give 3 pages: page 3 starts with icon 17 and its other slots stay
// empty. Going back from page 1 wraps to page 3, and going forward from page 3 wraps to page 1.
TEST_F(Rooms, TheIconPagesGoRound) {
    // The catalogue is emptied first, so the page count rests on these 17 rows alone.
    Sql("delete from Room_Default_Icon");
    for (int i = 1; i <= 17; ++i)
        Sql("insert into Room_Default_Icon (ID, PicName) values (?, ?)", {i, QString("icon %1.jpg").arg(i)});
    auto& d = Open<TfrmSettings_Setup_Room>();
    d.PrepareRoomDialog(TfrmSettings_Setup_Room::kAdd, 0, {});
    EXPECT_EQ(d.IconPageCount(), 3);
    d.imgNextPageClick(0);
    EXPECT_EQ(d.CurrentIconPage(), 3);
    EXPECT_EQ(d.imgRoom[0]->toolTip(), "icon 17.jpg");
    EXPECT_EQ(d.imgRoom[1]->toolTip(), "");
    d.imgNextPageClick(1);
    EXPECT_EQ(d.CurrentIconPage(), 1);
    // Slot 1 on page 1 holds the second icon.
    d.imgRoomClick(1);
    EXPECT_EQ(d.ChosenPicture(), "icon 2.jpg");
}

// The upload is copied into skin 0's room icons and into My Icons. Saving two rooms with the same
// upload still leaves a single catalogue row for it.
TEST_F(Rooms, AnUploadedIconIsCopiedIntoTheSkinsAndJoinsTheCatalogueOnce) {
    WritePicture("upload/Mine.jpg", Qt::red);
    // Both target folders exist before the save.
    QDir(root).mkpath("ScreenPic0/ByZone/Zone");
    QDir(root).mkpath("Database/My Icons/Rooms");
    for (int round = 0; round < 2; ++round) {
        auto& d = Open<TfrmSettings_Setup_Room>();
        d.PrepareRoomDialog(TfrmSettings_Setup_Room::kAdd, 0, {});
        // chooseFile supplies the path that the open button takes.
        d.chooseFile = [this] { return Path("upload/Mine.jpg"); };
        d.rdobtnUploadPic->click();
        // Choosing upload hides the catalogue icons.
        EXPECT_FALSE(d.imgRoom[0]->isVisible());
        d.imgOpenPicClick();
        // A new name each round avoids the taken-name refusal.
        d.editRoomName->setText(QString("Mine %1").arg(round));
        EXPECT_TRUE(d.Save());
    }
    EXPECT_TRUE(QFile::exists(Path("ScreenPic0/ByZone/Zone/Mine.jpg")));
    EXPECT_TRUE(QFile::exists(Path("Database/My Icons/Rooms/Mine.jpg")));
    EXPECT_EQ(SqlValue("select count(*) from Room_Default_Icon where PicName = 'Mine.jpg'").toInt(), 1);
}

// The opened picture is already the file the copy would go to. Saving must leave its bytes as they
// were and still set the room's picture to Mine.jpg.
TEST_F(Rooms, UploadingAPictureThatLiesInATargetFolderKeepsItAndSaves) {
    // The installer opens the copy already in My Icons or in a skin folder.
    for (const char* place : {"Database/My Icons/Rooms", "ScreenPic0/ByZone/Zone"}) {
        SCOPED_TRACE(place);
        // Both folders are removed, so a round never finds the other round's copies, and then the
        // skin folder is made again.
        for (const char* folder : {"Database/My Icons/Rooms", "ScreenPic0/ByZone/Zone"})
            QDir(Path(folder)).removeRecursively();
        QDir(root).mkpath("ScreenPic0/ByZone/Zone");
        const QString picture = QString(place) + "/Mine.jpg";
        WritePicture(picture, Qt::red);
        const QByteArray content = ReadFile(picture);
        auto& d = Open<TfrmSettings_Setup_Room>();
        d.PrepareRoomDialog(TfrmSettings_Setup_Room::kAdd, 0, {});
        d.chooseFile = [&] { return Path(picture); };
        d.rdobtnUploadPic->click();
        d.imgOpenPicClick();
        // place[0] is D or S, which gives each round's room its own name.
        d.editRoomName->setText(QString("Den %1").arg(place[0]));
        EXPECT_TRUE(d.Save()) << Memo(&d).toStdString();
        // After the save, both folders hold the same bytes as the opened picture.
        for (const char* folder : {"Database/My Icons/Rooms", "ScreenPic0/ByZone/Zone"})
            EXPECT_EQ(ReadFile(QString(folder) + "/Mine.jpg"), content) << folder;
        EXPECT_EQ(SqlValue("select PicName from Room where RemarkLanguage1 = ?", {d.editRoomName->text()})
                      .toString(),
                  "Mine.jpg");
    }
}

// A folder named Mine.jpg in My Icons makes the copy fail. After that, no room row, no catalogue
// row and no name 00003 (the ID a new room would get) may be written.
TEST_F(Rooms, AnUploadThatCannotBeCopiedSavesNothing) {
    WritePicture("upload/Mine.jpg", Qt::red);
    QDir(root).mkpath("Database/My Icons/Rooms/Mine.jpg"); // a folder where the copy should go
    const QStringList rooms = Rows("Room", {"ID"});
    const QStringList icons = Rows("Room_Default_Icon", {"PicName"});
    auto& d = Open<TfrmSettings_Setup_Room>();
    d.PrepareRoomDialog(TfrmSettings_Setup_Room::kAdd, 0, {});
    d.chooseFile = [this] { return Path("upload/Mine.jpg"); };
    d.rdobtnUploadPic->click();
    d.imgOpenPicClick();
    d.editRoomName->setText("Den");
    EXPECT_FALSE(d.Save());
    EXPECT_TRUE(Memo(&d).contains("could not be copied")) << Memo(&d).toStdString();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(Rows("Room", {"ID"}), rooms);
    EXPECT_EQ(Rows("Room_Default_Icon", {"PicName"}), icons);
    EXPECT_TRUE(LanguageFiles.NamesIni.ReadString("DBRoom", "00003", {}).isEmpty());
}

// A room whose name cannot be written into the names file is not saved: the
// dialog stays open with its message and the row keeps its values.
TEST_F(Rooms, ARoomWhoseNameCannotBeWrittenIsNotSaved) {
    // The rows are kept from before the failed save so they can be compared after it.
    const QStringList before = Rows("Room", {"ID", "PicName", "OrderID", "RemarkLanguage1"}, "ID");
    auto& d = Open<TfrmSettings_Setup_Room>();
    // Modify opens on room 2, Kitchen.
    d.PrepareRoomDialog(TfrmSettings_Setup_Room::kModify, 2, {});
    d.editRoomName->setText("Pantry");
    // The names file can no longer be replaced: a folder stands in its place.
    const QString names = Path("Database/Config/English.ini");
    ASSERT_TRUE(QFile::remove(names));
    ASSERT_TRUE(QDir().mkpath(names));
    EXPECT_FALSE(d.Save());
    EXPECT_TRUE(d.isVisible());
    // The line says why: the names file's writer's reason.
    EXPECT_TRUE(Memo(&d).contains("Failed: cannot write Database/Config/English.ini: it is a folder"))
        << Memo(&d).toStdString();
    // The dialog does not mark the data changed when its save failed.
    EXPECT_FALSE(d.DataChangedMarked());
    EXPECT_EQ(Rows("Room", {"ID", "PicName", "OrderID", "RemarkLanguage1"}, "ID"), before);
    EXPECT_EQ(Context().Name("DBRoom", "00002"), "Kitchen");
}

TEST_F(Rooms, UploadWithoutAFileRefusesOrDoesNothing) {
    // With an empty catalogue nothing is chosen, so an upload without a file is refused with text
    // 00005.
    Sql("delete from Room_Default_Icon");
    auto& d = Open<TfrmSettings_Setup_Room>();
    d.PrepareRoomDialog(TfrmSettings_Setup_Room::kAdd, 0, {});
    d.editRoomName->setText("Den");
    d.rdobtnUploadPic->click();
    EXPECT_FALSE(d.Save());
    EXPECT_TRUE(Memo(&d).contains("Choose a picture."));
    Sql("insert into Room_Default_Icon (ID, PicName) values (1, 'a.jpg')");
    auto& e = Open<TfrmSettings_Setup_Room>();
    e.PrepareRoomDialog(TfrmSettings_Setup_Room::kAdd, 0, {});
    e.editRoomName->setText("Den");
    e.rdobtnSelPic->click(); // chooses the first icon
    EXPECT_EQ(e.ChosenPicture(), "a.jpg");
    // Switching to upload after an icon was chosen, with no file opened, makes Save fail without a
    // new message.
    e.rdobtnUploadPic->click();
    const QString memo = Memo(&e);
    EXPECT_FALSE(e.Save());
    EXPECT_EQ(Memo(&e), memo);
    // Neither dialog added a room.
    EXPECT_EQ(Rows("Room", {"ID"}), (QStringList{"0", "1", "2"}));
}

// ---- Device kinds -------------------------------------------------------------------

// A room's name shows in the room choice as it is, a "%2" of its own too.
TEST_F(Rooms, ARoomNameShowsInTheRoomChoiceAsItIs) {
    // The choice shows the name as stored, then two blanks and the ID. The %2 in the name is not
    // filled in.
    SetName("DBRoom", "00002", "Kitchen %2");
    auto& p = Open<TfrmSettings_Device_Of_Room>();
    EXPECT_EQ(p.cboRoom->itemText(1).toStdString(), "Kitchen %2  (ID:2)");
}

TEST_F(Rooms, KindsAreOfferedAddedAndDeleted) {
    Sql("insert into System_Of_Room (RoomID, SystemID) values (2, 1)");
    Sql("insert into Address_Light_Of_Room (RoomID, LightID) values (2, 1), (1, 1)");
    auto& p = Open<TfrmSettings_Device_Of_Room>();
    // Room 0 is not offered, so the choice holds only Hall and Kitchen.
    EXPECT_EQ(p.cboRoom->count(), 2);
    EXPECT_EQ(p.cboRoom->itemText(1), "Kitchen  (ID:2)");
    EXPECT_EQ(p.strgrid->rowCount(), 2); // no room chosen: the empty row
    // With no room chosen, both Add and Delete refuse with text 00004.
    p.imgAddClick();
    EXPECT_TRUE(Memo(&p).contains("Enter a room name."));
    // The memo is cleared so that the Delete check sees its own refusal.
    Find<QPlainTextEdit>(&p, "memo")->clear();
    Click(Find<QWidget>(&p, "imgDelete"));
    EXPECT_TRUE(Memo(&p).contains("Enter a room name."));

    p.cboRoom->setCurrentIndex(1);
    // Choosing Kitchen lists its one kind, Lighting (the row added above), and makes it the
    // current kind.
    p.cboRoomClick();
    EXPECT_EQ(p.lblCurRoom->text(), "Kitchen");
    EXPECT_EQ(ui::GridText(p.strgrid, 1, 1), "Lighting");
    EXPECT_EQ(p.lblCurDevice->text(), "Lighting");

    WhenShown<TfrmSettings_Setup_Device>([this](TfrmSettings_Setup_Device& d) {
        EXPECT_EQ(d.lblCurRoomNameValue->text(), "Kitchen");
        EXPECT_EQ(d.kinds->Count(), 12); // every kind but lighting
        d.imgSaveClick();
        EXPECT_TRUE(Memo(&d).contains("Tick a device first."));
        // A touch on a kind's name ticks it.
        for (int r = 1; r <= d.kinds->Count(); ++r) {
            // Kinds 2 (TV) and 21 (Sensor) are found by the ID in column 2.
            const QString id = ui::GridText(d.lsv, r, 2);
            if (id == "2" || id == "21") TouchCell(d.lsv, r, 1);
        }
        EXPECT_EQ(d.CheckedKinds(), (std::vector<int>{21, 2})); // in list order: Sensor, TV
        d.imgSaveClick();
    });
    p.imgAddClick();
    // The save adds one System_Of_Room row for Kitchen for each ticked kind.
    EXPECT_EQ(Rows("System_Of_Room", {"SystemID"}, "SystemID"), (QStringList{"1", "2", "21"}));
    ASSERT_EQ(p.strgrid->rowCount(), 4);
    EXPECT_EQ(ui::GridText(p.strgrid, 3, 1), "TV"); // by name: Lighting, Sensor, TV

    ui::ChooseGridRow(p.strgrid, 1);
    p.imgDeleteClick();
    // The delete question puts the kind's name on a line of its own.
    EXPECT_EQ(notifier.texts.last(), "Delete this device?\n(Lighting)");
    // Deleting Lighting also removes Kitchen's light rows, while Hall's light row stays.
    EXPECT_EQ(Rows("Address_Light_Of_Room", {"RoomID"}), QStringList{"1"});
    EXPECT_EQ(p.strgrid->rowCount(), 3);
    // The kind now in Lighting's place is the one shown and named next.
    EXPECT_EQ(p.lblCurDevice->text(), "Sensor");
    Click(Find<QWidget>(&p, "imgDelete"));
    EXPECT_EQ(notifier.texts.last(), "Delete this device?\n(Sensor)");
    // Sensor's delete leaves only TV, whose row moves into Sensor's place.
    EXPECT_EQ(Rows("System_Of_Room", {"SystemID"}, "SystemID"), QStringList{"2"});
    EXPECT_EQ(p.lblCurDevice->text(), "TV");
}

// Opening the kinds page rewrites each room's RemarkLanguage1 from the names file, so Old becomes
// Hall again.
TEST_F(Rooms, OpeningTheKindsPageFollowsTheNamesFile) {
    Sql("update Room set RemarkLanguage1 = 'Old' where ID = 1");
    Open<TfrmSettings_Device_Of_Room>();
    EXPECT_EQ(SqlValue("select RemarkLanguage1 from Room where ID = 1").toString(), "Hall");
}

} // namespace
