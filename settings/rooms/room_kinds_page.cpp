/*
 * Two pages for the device kinds of a room. TfrmSettings_Device_Of_Room lists the kinds of the
 * room picked in its combo box and shows the room's picture and the selected kind's picture. Its
 * Delete button takes the place of the hidden Modify button and removes a kind through
 * DeleteRoomKind, and its Add opens the second page. TfrmSettings_Setup_Device receives the room
 * through AddKindsArgs, lists with ticks the kinds the room lacks, and adds the ticked ones with
 * AddRoomKinds. Both pages key on RoomID: while it is 0 their lists are empty, and Add and Delete
 * refuse with a memo.
 */
#include "room_kinds_page.h"

#include "room_store.h"

#include "core/data/data_root.h"
#include "core/data/room_list.h"
#include "core/page/page_ids.h"
#include "core/ui/controls.h"
#include "core/ui/language_files.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/touch_check.h"
#include "core/ui/ui_state.h"
#include "core/ui/widgets.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QTableWidget>

namespace {

// Language-file section for this page's title, captions and hint.
const char kKindsSection[] = "frmSettings_Device_Of_Room";

page::ListPage::Columns KindColumns(const page::PageContext& context) {
    // The headers are the localised Device caption and ID.
    return {{context.Text(kKindsSection, "00002", "Device"), "ID"}, {0, 0.80, 0.19}, 17};
}

QFont FieldFont() {
    QFont font("Arial");
    font.setPixelSize(18);
    return font;
}

} // namespace

TfrmSettings_Device_Of_Room::TfrmSettings_Device_Of_Room(const page::PageContext& context, QWidget* parent)
    : page::ListPage(context, QStringLiteral("frmSettings_Device_Of_Room"), page::Chrome::FullPageWithClose(),
                     KindColumns(context), parent) {
    Build();
}

void TfrmSettings_Device_Of_Room::CreateControls() {
    // The base controls must exist first, because strgrid, Modify and Delete are resized or moved
    // below.
    page::ListPage::CreateControls();
    cboRoom = new QComboBox(this);
    cboRoom->setObjectName("cboRoom");
    cboRoom->setGeometry(12, 76, 500, 40);
    cboRoom->setFont(FieldFont());
    strgrid->setGeometry(12, 126, 500, 506);
    imgRoom = ui::MakeTileImage(this, "imgRoom", {560, 80, 200, 150});
    imgRoom->SetStretch(true);
    lblCurRoom =
        ui::MakeLabel(this, "lblCurRoom", {530, 234, 260, 30}, ui::TextLook(18, true, Qt::AlignCenter));
    lblCurDeviceTitle = ui::MakeLabel(this, "lblCurDeviceTitle", {530, 280, 260, 28},
                                      ui::TextLook(16, false, Qt::AlignCenter), "Current device picture:");
    imgCurDevice = ui::MakeTileImage(this, "imgCurDevice", {580, 312, 160, 120});
    imgCurDevice->SetStretch(true);
    lblCurDevice =
        ui::MakeLabel(this, "lblCurDevice", {530, 436, 260, 30}, ui::TextLook(18, true, Qt::AlignCenter));
    lblHint = ui::MakeLabel(this, "lblHint", {530, 490, 300, 130}, ui::TextLook(15, false));
    lblHint->setWordWrap(true);
    // Kinds are added and deleted, not modified: Delete takes Modify's place.
    imgModify->hide();
    lblModify->hide();
    // Delete moves into Modify's slot; its caption is inset by 4 pixels on each side and wraps at
    // 15 pixels, so a longer text fits.
    imgDelete->setGeometry(imgModify->geometry());
    lblDelete->setGeometry(imgModify->geometry().adjusted(4, 0, -4, 0));
    lblDelete->setWordWrap(true);
    QFont small = lblDelete->font();
    small.setPixelSize(15);
    lblDelete->setFont(small);
    // Column 1 holds the kind's name, and lsvClick reads the same column through ChosenText(1).
    List()->SetNameColumn(1);
}

void TfrmSettings_Device_Of_Room::ConnectHandlers() {
    page::ListPage::ConnectHandlers();
    // activated fires only on a user choice, so the setCurrentIndex(-1) in LoadRoomCombo does not
    // run cboRoomClick.
    connect(cboRoom, &QComboBox::activated, this, [this] { cboRoomClick(); });
    // Delete without a room says so.
    if (ui::TouchButton* remove = ui::FindTouchButton(this, "imgDelete"))
        remove->OnClick([this] {
            // With no room chosen, RoomID is 0 and the delete is refused before imgDeleteClick
            // runs.
            if (RoomID == 0)
                AddMemo(Context().Text("Settings_Room", "00004", "Please choose a room."));
            else
                imgDeleteClick();
        });
}

void TfrmSettings_Device_Of_Room::FormCreate() {
    // The combo is filled before the base FormCreate runs; no room is chosen yet, so RoomID is 0
    // and ReadRows gives no rows.
    LoadRoomCombo();
    page::ListPage::FormCreate();
}

void TfrmSettings_Device_Of_Room::RowChosen() {
    // Selecting a row refreshes the kind's picture.
    lsvClick();
}

void TfrmSettings_Device_Of_Room::LoadTexts() {
    page::ListPage::LoadTexts();
    // Column 0 is collapsed after the base texts load, leaving only the name and ID columns
    // visible.
    strgrid->setColumnWidth(0, 0);
    lblTitle->setText(Context().Text(kKindsSection, "00001", "Devices settings of room"));
    lblAdd->setText(Context().Text(kKindsSection, "00003", "Add device..."));
    lblDelete->setText(Context().Text(kKindsSection, "00004", "Delete selected device"));
    lblCurDeviceTitle->setText(Context().Text(kKindsSection, "00005", "Current device picture:"));
    lblHint->setText(Context().Text("20100407", "00018", "Choose a room, then add or delete its devices."));
    if (lblClose) lblClose->setText(Context().Text("Public", "00002", "Back"));
}

void TfrmSettings_Device_Of_Room::LoadRoomCombo() {
    cboRoom->clear();
    // RemarkLanguage1 follows the names file of the language in use.
    for (const data::NamedRoom& room : data::ReadRoomsFollowingNames(
             Context().Database(), [this](int id) { return Context().Name("DBRoom", ui::NumberKey(id)); }))
        cboRoom->addItem(QStringLiteral("%1  (ID:%2)").arg(room.Name, QString::number(room.ID)), room.ID);
    cboRoom->setCurrentIndex(-1); // no room chosen at the start
}

void TfrmSettings_Device_Of_Room::cboRoomClick() {
    // With no item chosen, RoomID becomes 0 and the name is cleared; otherwise the name comes from
    // the names file, not from the combo text.
    if (cboRoom->currentIndex() < 0) {
        RoomID = 0;
        RoomName.clear();
    } else {
        RoomID = cboRoom->currentData().toInt();
        RoomName = Context().Name("DBRoom", ui::NumberKey(RoomID));
    }
    lblCurRoom->setText(RoomName);
    const std::optional<settings::Room> room = settings::ReadRoom(Context().Database(), RoomID);
    // The room picture is loaded only when a room row is found.
    if (room) ui::LoadImagePicture(imgRoom, ui::GetRoomIconFile(room->PicName));
    // Another room's list starts at its first kind.
    FillGrid();
    List()->ChooseFirst();
}

std::vector<ui::GridRow> TfrmSettings_Device_Of_Room::ReadRows() {
    std::vector<ui::GridRow> rows;
    if (RoomID == 0) return rows;
    // Rows are keyed by kind ID. The shown name is the DBSystem language text for that ID, and
    // kind.Name is passed as its default.
    for (const settings::DeviceKind& kind : settings::ReadRoomKinds(Context().Database(), RoomID))
        rows.push_back(
            {kind.ID,
             {Context().Text("DBSystem", ui::NumberKey(kind.ID), kind.Name), QString::number(kind.ID)}});
    return rows;
}

void TfrmSettings_Device_Of_Room::lsvClick() {
    const std::optional<int> kindID = SelectedKey();
    // With no selection, or a kind without a picture name, the three picture widgets are hidden.
    const QString picture = kindID ? settings::KindPicture(Context().Database(), *kindID) : QString();
    for (QWidget* w : std::initializer_list<QWidget*>{lblCurDeviceTitle, imgCurDevice, lblCurDevice})
        w->setVisible(!picture.isEmpty());
    if (picture.isEmpty()) return;
    lblCurDevice->setText(List()->ChosenText(1));
    // The picture is looked for in the skin's System folder through SafeJoin; when the join yields
    // nothing or the file is missing, the blank button picture is shown instead.
    const std::optional<QString> file = data::SafeJoin(ui::SkinFolder() + "/System", picture);
    if (file && QFileInfo::exists(*file))
        ui::LoadImagePicture(imgCurDevice, *file);
    else
        ui::LoadBlankButtonPicture(imgCurDevice);
}

bool TfrmSettings_Device_Of_Room::EditRow(std::optional<int> key) {
    // A key means Modify, which this page refuses without a message; only Add (no key) reaches the
    // code below.
    if (key) return false; // kinds are not modified
    if (RoomID == 0) {
        AddMemo(Context().Text("Settings_Room", "00004", "Please choose a room."));
        return false;
    }
    // The add page gets the room's ID and name, and EditRow reports whether that page's result
    // says data changed.
    const int result = Context().OpenPage(page::id::kSettingsAddKinds, this,
                                          page::MakeArgs(settings::AddKindsArgs{RoomID, RoomName}));
    return page::result::DataChanged(result);
}

bool TfrmSettings_Device_Of_Room::DeleteRow(int key) {
    // The row key is the kind ID, so the store removes that kind together with the room's device
    // rows of that kind.
    return settings::DeleteRoomKind(Context().Database(), RoomID, key);
}

QString TfrmSettings_Device_Of_Room::DeleteQuestion() const {
    // The list names the chosen kind on the next line.
    return Context().Text("Settings_Room", "00010", "Delete this device from the room?") + "\n";
}

// ---- The add dialog ---------------------------------------------------------------

TfrmSettings_Setup_Device::TfrmSettings_Setup_Device(const page::PageContext& context, QWidget* parent)
    : page::FormPage(context, QStringLiteral("frmSettings_Setup_Device"),
                     page::Chrome::FullPageWithClose().WithTitle(), parent) {
    Build();
}

void TfrmSettings_Setup_Device::CreateControls() {
    lblCurRoomName = ui::MakeLabel(this, "lblCurRoomName", {40, 80, 160, 36},
                                   ui::TextLook(18, true, Qt::AlignRight | Qt::AlignVCenter), "Room:");
    lblCurRoomNameValue =
        ui::MakeLabel(this, "lblCurRoomNameValue", {210, 80, 400, 36}, ui::TextLook(18, true));
    // Rows a finger can hit; a touch on a row toggles its tick.
    kinds = new page::RecordList(*this, this, "lsv", {40, 126, 640, 500}, 3, 18, {.ticks = true}, 44);
    kinds->SetReader([this] { return AvailableKinds(); });
    lsv = kinds->Grid();
    imgSave = ui::MakeTileImage(this, "imgSave", {760, 200, 100, 90});
    lblSave = ui::MakeLabel(this, "lblSave", {740, 292, 140, 28},
                            ui::CaptionLook(Qt::AlignHCenter | Qt::AlignTop), "Add");
}

void TfrmSettings_Setup_Device::ConnectHandlers() {
    WireSave(new ui::TouchButton(imgSave, lblSave));
}

void TfrmSettings_Setup_Device::FormCreate() {
    ui::LoadSavePicture(imgSave);
}

void TfrmSettings_Setup_Device::LoadTexts() {
    lblTitle->setText(Context().Text("frmSettings_Setup_Device", "00000", "Add devices to current room"));
    kinds->SetColumns({Context().Text("frmSettings_Setup_Device", "00001", "Device"), "ID"}, {0, 0.80, 0.19},
                      true);
    lblSave->setText(Context().Text("frmSettings_Setup_Device", "00003", "Add"));
    if (lblClose) lblClose->setText(Context().Text("Public", "00002", "Back"));
}

void TfrmSettings_Setup_Device::Load(const page::PageArgs& args) {
    const auto opened = page::ArgsAs<settings::AddKindsArgs>(args);
    PrepareDeviceDialog(opened.roomID, opened.roomName);
}

void TfrmSettings_Setup_Device::PrepareDeviceDialog(int roomID, const QString& roomName) {
    // RoomID must be set before Refill, because the reader reads it; in the other order the list
    // would show the previous room's kinds.
    RoomID = roomID;
    lblCurRoomNameValue->setText(roomName);
    kinds->Refill();
}

std::vector<ui::GridRow> TfrmSettings_Setup_Device::AvailableKinds() const {
    std::vector<ui::GridRow> rows;
    // With RoomID 0, nothing is offered.
    if (RoomID == 0) return rows;
    for (const settings::DeviceKind& kind : settings::ReadAvailableKinds(Context().Database(), RoomID))
        rows.push_back(
            {kind.ID,
             {Context().Text("DBSystem", ui::NumberKey(kind.ID), kind.Name), QString::number(kind.ID)}});
    return rows;
}

std::vector<int> TfrmSettings_Setup_Device::CheckedKinds() const {
    // The ticked keys are kind IDs, because AvailableKinds keys each row by its kind ID.
    return kinds->TickedKeys();
}

QString TfrmSettings_Setup_Device::CheckInput() const {
    // Saving with nothing ticked is refused.
    if (CheckedKinds().empty())
        return Context().Text("frmSettings_Setup_Device", "00002", "Please tick a device.");
    return {};
}

bool TfrmSettings_Setup_Device::SaveRecord() {
    // On failure the page returns false and does not mark data as changed; the header states the
    // kinds are added all or none.
    if (!settings::AddRoomKinds(Context().Database(), RoomID, CheckedKinds())) return false;
    MarkDataChanged();
    return true;
}
