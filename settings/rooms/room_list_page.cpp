/*
 * Shows the rooms as a page::ListPage whose rows come from settings::ReadRooms, with the chosen
 * room's name and picture beside the grid. Each override supplies one step: ReadRows fills the
 * grid and RoomNames together, RowChosen shows the chosen row, EditRow opens the room dialog with
 * RoomNames for its name check, and DeleteRow removes the room together with its names-file entry.
 * Only a successful delete sets SettingsFlags.RoomsChanged.
 */
#include "room_list_page.h"

#include "room_dialog.h"

#include "core/page/page_ids.h"
#include "core/ui/controls.h"
#include "core/ui/language_files.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/ui_state.h"
#include "core/ui/widgets.h"

#include <QLabel>
#include <QTableWidget>

namespace {

const char kRoomListSection[] = "frmSettingsForRoom";

// Titles come from the frmSettingsForRoom section of the texts, with the English given here as
// fallback; the widths list one fraction per column, hidden column 0 included.
page::ListPage::Columns RoomColumns(const page::PageContext& context) {
    const auto text = [&context](const char* key, const char* fallback) {
        return context.Text(kRoomListSection, key, fallback);
    };
    // Beside the hidden column 0: 10 % order, 10 % ID, 40 % name, 30 % picture.
    return {{text("00001", "Order ID"), "ID", text("00002", "Room name"), text("00003", "Picture")},
            {0, 0.10, 0.10, 0.40, 0.30},
            15};
}

} // namespace

TfrmSettingsForRoom::TfrmSettingsForRoom(const page::PageContext& context, QWidget* parent)
    : page::ListPage(context, QStringLiteral("frmSettingsForRoom"), page::Chrome::FullPageWithClose(),
                     RoomColumns(context), parent) {
    // Up from the first room goes to the last, down from the last to the first.
    SetRules({.wrapArrows = true});
    Build();
}

// The base controls are built first, so strgrid exists before it is moved. Columns count from
// hidden column 0, so the name is column 3 and the picture column 4, as ShowRoomRow reads them.
void TfrmSettingsForRoom::CreateControls() {
    page::ListPage::CreateControls();
    strgrid->setGeometry(12, 72, 600, 560);
    imgCurZoom = ui::MakeTileImage(this, "imgCurZoom", {640, 100, 180, 135});
    imgCurZoom->SetStretch(true);
    lblCurRoomName =
        ui::MakeLabel(this, "lblCurRoomName", {620, 245, 220, 30}, ui::TextLook(18, true, Qt::AlignCenter));
    List()->SetNameColumn(3);
}

// The base texts load first and are then overwritten with this page's own titles.
void TfrmSettingsForRoom::LoadTexts() {
    page::ListPage::LoadTexts();
    // The grid's column 0 is hidden here.
    strgrid->setColumnWidth(0, 0);
    lblTitle->setText(Context().Text(kRoomListSection, "00000", "Room Settings"));
    lblAdd->setText(Context().Text(kRoomListSection, "00004", "Add..."));
    lblModify->setText(Context().Text(kRoomListSection, "00005", "Modify..."));
    lblDelete->setText(Context().Text(kRoomListSection, "00006", "Delete..."));
    // Back comes from the shared Public section, and lblClose is tested for null before use.
    if (lblClose) lblClose->setText(Context().Text("Public", "00002", "Back"));
}

// RoomNames is rebuilt with the rows, so the dialog's duplicate-name check sees exactly the listed
// rooms. The name shown is the names-file entry (DBRoom, keyed by ID), not RemarkLanguage1.
std::vector<ui::GridRow> TfrmSettingsForRoom::ReadRows() {
    std::vector<ui::GridRow> rows;
    RoomNames.clear();
    for (const settings::Room& room : settings::ReadRooms(Context().Database())) {
        const QString name = Context().Name("DBRoom", ui::NumberKey(room.ID));
        RoomNames.push_back({room.ID, name});
        rows.push_back(
            {room.ID, {QString::number(room.OrderID), QString::number(room.ID), name, room.PicName}});
    }
    return rows;
}

void TfrmSettingsForRoom::RowChosen() {
    ShowRoomRow();
}

void TfrmSettingsForRoom::ShowRoomRow() {
    // A deleted room's name and picture do not stay on screen.
    if (!SelectedKey()) {
        lblCurRoomName->clear();
        imgCurZoom->SetPicture({});
        return;
    }
    // A chosen row with no picture returns here and leaves the name and picture shown before
    // unchanged.
    const QString picture = List()->ChosenText(4);
    if (picture.isEmpty()) return;
    lblCurRoomName->setText(List()->ChosenText(3));
    ui::LoadImagePicture(imgCurZoom, ui::GetRoomIconFile(picture));
}

// A key means modify that room; no key means add with ID 0. The return tells the list whether the
// dialog reported changed data.
bool TfrmSettingsForRoom::EditRow(std::optional<int> key) {
    const settings::RoomDialogArgs args{
        key ? TfrmSettings_Setup_Room::kModify : TfrmSettings_Setup_Room::kAdd, key.value_or(0), RoomNames};
    const int result = Context().OpenPage(page::id::kSettingsRoomDialog, this, page::MakeArgs(args));
    return page::result::DataChanged(result);
}

bool TfrmSettingsForRoom::DeleteRow(int key) {
    // A later room with this ID starts without a name.
    if (!Context().SaveWithNames([&] { return settings::DeleteRoom(Context().Database(), key); },
                                 {{QStringLiteral("DBRoom"), ui::NumberKey(key), {}, true}}))
        return false;
    // Reached only when both the delete and the names-file change succeeded.
    SettingsFlags.RoomsChanged = true;
    return true;
}

QString TfrmSettingsForRoom::DeleteQuestion() const {
    // The list names the chosen room after it.
    return Context().Text("Settings_Room", "00008", "Delete the room?");
}
