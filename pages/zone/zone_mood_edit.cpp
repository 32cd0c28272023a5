/*
 * Dialog page that lists one room's moods in a grid, lets the user pick one with the grid or the
 * up and down arrows, rename it from an edit field and delete it after a confirmation. Load passes
 * the room to InitRoom, which keeps roomID_ for the save and delete handlers and fills the grid;
 * row 0 is the header, so moods sit in rows 1 and on. The grid's chosen row is the shared state:
 * the arrows and the selection signal both lead to ShowCurrentMood, which copies the chosen name
 * into the label and the edit field. Each successful rename or delete marks the data changed.
 */
#include "zone_mood_edit.h"

#include "zone_mood_args.h"

#include "zone_mood_store.h"

#include "core/ui/chosen_row.h"
#include "core/ui/controls.h"
#include "core/ui/form_layout.h"
#include "core/ui/notifier.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/string_grid.h"
#include "core/ui/touch_button.h"
#include "core/ui/ui_state.h"
#include "core/ui/widgets.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <algorithm>

namespace {

// Longest mood name the edit field accepts.
constexpr int kEditNameLength = 50;
constexpr int kEditRowHeight = 32;

// Bold caption, left-aligned and vertically centred at 18 pixels unless the caller says otherwise.
QLabel* EditCaption(QWidget* parent, const char* name, const QRect& place, const QString& text,
                    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, int pixelSize = 18) {
    return ui::MakeLabel(parent, name, place, ui::TextLook(pixelSize, true, align), text);
}

} // namespace

TfrmEditMood::TfrmEditMood(const page::PageContext& context, QWidget* parent)
    : page::Page(context, QStringLiteral("frmEditMood"), page::Chrome::FullPageWithClose(), parent) {
    Build();
}

TfrmEditMood::~TfrmEditMood() = default;

void TfrmEditMood::CreateControls() {
    setWindowTitle(QStringLiteral("Edit Mood"));
    lblTitle =
        ui::MakeLabel(this, "lblTitle", {232, 10, 560, 36}, ui::CaptionLook(), QStringLiteral("Edit Mood"));
    lblTitle->setFont(QFont("Arial", 20, QFont::Bold));
    // Room name line under the title; InitRoom fills it.
    lblCurRoomNameValue = EditCaption(this, "lblCurRoomNameValue", {232, 46, 560, 24}, {}, Qt::AlignCenter);

    // Grid rows are kEditRowHeight tall; the header labels name the mood name and ID columns.
    strgrd = ui::MakeStringGrid(this, "strgrd", {40, 90, 560, 500}, kColumns, 16, kEditRowHeight);
    ui::SetGridHeader(strgrd, {QStringLiteral("Mood Name"), QStringLiteral("ID")});
    imgUp = ui::MakeTileImage(this, "imgUp", {622, 250, 70, 44});
    imgDown = ui::MakeTileImage(this, "imgDown", {622, 330, 70, 44});

    lblTotalCaption = EditCaption(this, "lblTotalCaption", {720, 90, 110, 30}, QStringLiteral("Total:"));
    lblTotal = EditCaption(this, "lblTotal", {830, 90, 160, 30}, {});
    lblCurMoodNameCaption =
        EditCaption(this, "lblCurMoodNameCaption", {720, 130, 280, 28}, QStringLiteral("Current mood:"));
    lblCurMoodName = EditCaption(this, "lblCurMoodName", {720, 160, 290, 32}, {});
    lblCurMoodName->setStyleSheet("color: #ffe680;");

    // The rename group: new-name field, on-screen keyboard button and Save, whose caption lies on
    // top of its image at the same place.
    panChangeName = ui::MakePanel(this, "panChangeName", {712, 206, 300, 170});
    lblNewName = EditCaption(panChangeName, "lblNewName", {8, 4, 280, 28}, QStringLiteral("New name:"));
    editMoodName = new QLineEdit(panChangeName);
    editMoodName->setObjectName("editMoodName");
    editMoodName->setGeometry(8, 38, 222, 38);
    editMoodName->setMaxLength(kEditNameLength);
    QFont font("Arial");
    font.setPixelSize(18);
    editMoodName->setFont(font);
    imgKeyboard = ui::MakeTileImage(panChangeName, "imgKeyboard", {238, 34, 56, 46});
    imgSave = ui::MakeImage(panChangeName, "imgSave", {8, 94, 180, 60});
    lblSave =
        EditCaption(panChangeName, "lblSave", {8, 94, 180, 60}, QStringLiteral("Save"), Qt::AlignCenter);

    // The delete button's caption lies over its image, like Save.
    imgDeleteCurMood = ui::MakeImage(this, "imgDeleteCurMood", {720, 400, 260, 64});
    lblDeleteCurMood = EditCaption(this, "lblDeleteCurMood", {720, 400, 260, 64},
                                   QStringLiteral("Delete current mood"), Qt::AlignCenter);
}

// Save and delete are touch buttons made of image and caption together.
void TfrmEditMood::ConnectHandlers() {
    (new ui::TouchButton(imgSave, lblSave))->OnClick([this] { imgSaveClick(); });
    (new ui::TouchButton(imgDeleteCurMood, lblDeleteCurMood))->OnClick([this] { imgDeleteCurMoodClick(); });
    connect(imgUp, &ui::TImage::clicked, this, &TfrmEditMood::imgUpClick);
    connect(imgDown, &ui::TImage::clicked, this, &TfrmEditMood::imgDownClick);
    connect(imgKeyboard, &ui::TImage::clicked, this, &TfrmEditMood::imgKeyboardClick);
    // The mood shown is the one chosen (selected), never the grid's focus mark.
    connect(strgrd, &QTableWidget::itemSelectionChanged, this,
            [this] { strgrdSelectCell(1, ui::ChosenRow(strgrd)); });
}

// Before any room is given, the grid is filled for room 0, which reads nothing and shows a total
// of 0.
void TfrmEditMood::FormCreate() {
    ui::LoadImagePicture(imgUp, ui::SkinPicture("PublicPic/Up.jpg"));
    ui::LoadImagePicture(imgDown, ui::SkinPicture("PublicPic/Down.jpg"));
    for (ui::TImage* button : {imgSave, imgDeleteCurMood}) {
        button->SetStretch(true);
        button->SetAutoSize(false);
        ui::LoadBlankButtonPicture(button);
    }
    ui::LoadKeyboardPicture(imgKeyboard);
    LoadMoodGrid(0);
}

void TfrmEditMood::LoadTexts() {
    // Fixed texts: the dialog reads none from the language file.
    if (lblBack) lblBack->setText(QStringLiteral("Close"));
    // The column widths, after the design positions.
    ui::SizeGridColumns(strgrd, {0, 0.9, 0.08});
}

// The args must carry MoodRoomArgs: the room ID and its name as the zone page shows it.
void TfrmEditMood::Load(const page::PageArgs& args) {
    const auto room = page::ArgsAs<zone::MoodRoomArgs>(args);
    InitRoom(room.roomID, room.roomName);
}

void TfrmEditMood::InitRoom(int roomID, const QString& roomName) {
    roomID_ = roomID;
    // A room named Kitchen shows as "(Kitchen)".
    lblCurRoomNameValue->setText("(" + roomName + ")");
    LoadMoodGrid(roomID);
}

QString TfrmEditMood::Cell(int row, int column) const {
    return ui::GridText(strgrd, row, column);
}

// Column 1 is the name column; making it current and selecting the row fires the selection handler
// unless the grid's signals are blocked.
void TfrmEditMood::SelectRow(int row) {
    strgrd->setCurrentCell(row, 1);
    strgrd->selectRow(row);
}

// Refills the grid from the store and keeps the chosen row as near to where it was as the new row
// count allows.
void TfrmEditMood::LoadMoodGrid(int roomID) {
    const int selected = ui::ChosenRow(strgrd);
    // Signals stay blocked through the refill so the selection handler never runs on a half-filled
    // grid; the chosen mood is therefore shown explicitly at the end.
    const QSignalBlocker quiet(strgrd);
    // A room ID of 0 or less reads nothing and leaves the grid without moods.
    const std::vector<zone::moods::MoodRow> moods = roomID > 0
                                                        ? zone::moods::ReadMoods(Context().Database(), roomID)
                                                        : std::vector<zone::moods::MoodRow>{};
    std::vector<ui::GridRow> rows;
    for (const zone::moods::MoodRow& mood : moods)
        rows.push_back({mood.MoodID, {mood.MoodName, QString::number(mood.MoodID)}});
    ui::FillGridRows(strgrd, rows);
    const int n = int(rows.size());
    lblTotal->setText(QString::number(n));
    // Keeps the earlier row where it still exists: row 5 chosen before a delete that leaves three
    // moods (rows 1 to 3) becomes row 3; with no earlier choice it becomes row 1.
    const int row = std::clamp(selected, 1, strgrd->rowCount() - 1);
    SelectRow(row);
    ShowCurrentMood(row);
}

void TfrmEditMood::ShowCurrentMood(int row) {
    // Row 0 is the header and anything below it means nothing chosen: the labels keep what they
    // show.
    if (row < 1) return;
    lblCurMoodName->setText(Cell(row, 1));
    editMoodName->setText(Cell(row, 1));
}

void TfrmEditMood::strgrdSelectCell(int /*column*/, int row) {
    if (row >= 1) ShowCurrentMood(row);
}

void TfrmEditMood::imgUpClick() {
    // At the first mood, or with none chosen, the arrow wraps to the last: with four rows (three
    // moods) row 1 goes to row 3.
    int row = ui::ChosenRow(strgrd);
    if (row <= 1) row = strgrd->rowCount();
    row -= 1;
    SelectRow(row);
    ShowCurrentMood(row);
}

void TfrmEditMood::imgDownClick() {
    // With none chosen, the first mood.
    const int chosen = std::max(0, ui::ChosenRow(strgrd));
    // Past the last mood it wraps to row 1: with four rows, row 3 goes to row 1; with none chosen,
    // 0 also leads to row 1.
    const int row = chosen < strgrd->rowCount() - 1 ? chosen + 1 : 1;
    SelectRow(row);
    ShowCurrentMood(row);
}

void TfrmEditMood::imgKeyboardClick() {
    ShowKeyboardFor(editMoodName);
}

void TfrmEditMood::imgCloseClick() {
    close();
}

void TfrmEditMood::imgProjectLogoClick() {
    close();
}

void TfrmEditMood::imgSaveClick() {
    // Surrounding spaces are dropped before both the empty check and the rename.
    const QString name = editMoodName->text().trimmed();
    if (name.isEmpty()) {
        AddMemo(QStringLiteral("Mood name can not be null!"));
        return;
    }
    const int row = ui::ChosenRow(strgrd);
    int moodID = 0;
    // A row without a mood key, such as nothing chosen, stops here without a message.
    if (!ui::GridRowKey(strgrd, row, &moodID)) return; // no mood
    using zone::moods::RenameResult;
    // The rename runs through WriteOutcome, which is given Failed as the outcome to treat as a
    // failure, together with the message for it.
    switch (WriteOutcome([&] { return zone::moods::RenameMood(Context().Database(), roomID_, moodID, name); },
                         RenameResult::Failed, [](RenameResult r) { return r == RenameResult::Failed; },
                         QStringLiteral("Fail!"))) {
    case zone::moods::RenameResult::Taken:
        AddMemo(QStringLiteral("Current mood name has already existed!"));
        break;
    case zone::moods::RenameResult::Renamed:
        // The cell is renamed in place, so the grid keeps its row and selection without a reload.
        strgrd->item(row, 1)->setText(name);
        ShowCurrentMood(row);
        MarkDataChanged();
        AddMemo(QStringLiteral("Success!"));
        break;
    case zone::moods::RenameResult::NotFound: // deleted meanwhile: nothing to say
        break;
    case zone::moods::RenameResult::Failed: // said, with why
        break;
    }
}

void TfrmEditMood::imgDeleteCurMoodClick() {
    DeleteCurrentMood(roomID_);
}

// Deletes the chosen mood only after a yes to a confirmation that names it, then reloads the grid.
void TfrmEditMood::DeleteCurrentMood(int roomID) {
    const int row = ui::ChosenRow(strgrd);
    int moodID = 0;
    if (!ui::GridRowKey(strgrd, row, &moodID)) return;
    const QString name = Cell(row, 1);
    if (Context().Notify().MsgDlg("Are you sure you want to delete current mood? (" + name + ")") !=
        ui::kIdYes)
        return;
    // The mood, its music record and its rows, all or nothing; a failure
    // leaves the grid as it is.
    if (!Write([&] { return zone::moods::DeleteMood(Context().Database(), roomID, moodID); },
               DeleteFailedLine()))
        return;
    // Reloading after the delete lands on the same row number, clamped to the new last row.
    MarkDataChanged();
    LoadMoodGrid(roomID);
}
