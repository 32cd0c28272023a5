#include "zone_mood_edit.h"

#include "zone_mood_store.h"

#include "core/ui/controls.h"
#include "core/ui/form_layout.h"
#include "core/ui/keyboard.h"
#include "core/ui/notifier.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/ui_state.h"
#include "core/ui/widgets.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTableWidget>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kMaxNameLength = 50;
constexpr int kRowHeight = 32;
constexpr int kFixedColumnWidth = 16;

page::Chrome EditChrome() {
    page::Chrome c = page::Chrome::FullPage();
    c.backName = QStringLiteral("imgClose");
    c.backCaptionName = QStringLiteral("lblClose");
    return c;
}

QLabel* Caption(QWidget* parent, const char* name, const QRect& place, const QString& text,
                Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, int pixelSize = 18) {
    return ui::MakeLabel(parent, name, place, ui::TextLook(pixelSize, true, align), text);
}

// A cell the user can only read; the header's cannot be selected.
QTableWidgetItem* GridCell(const QString& text, bool header = false) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(header ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (header) item->setBackground(QColor(0x40, 0x40, 0x40));
    return item;
}

} // namespace

TfrmEditMood::TfrmEditMood(const page::PageContext& context, QWidget* parent)
    : page::Page(context, QStringLiteral("frmEditMood"), EditChrome(), parent) {
    Build();
}

TfrmEditMood::~TfrmEditMood() = default;

void TfrmEditMood::CreateControls() {
    setWindowTitle(QStringLiteral("Edit Mood"));
    lblTitle =
        ui::MakeLabel(this, "lblTitle", {232, 10, 560, 36}, ui::CaptionLook(), QStringLiteral("Edit Mood"));
    lblTitle->setFont(QFont("Arial", 20, QFont::Bold));
    lblCurRoomNameValue = Caption(this, "lblCurRoomNameValue", {232, 46, 560, 24}, {}, Qt::AlignCenter);

    strgrd = new QTableWidget(this);
    strgrd->setObjectName("strgrd");
    strgrd->setGeometry(40, 90, 560, 500);
    imgUp = ui::MakeTileImage(this, "imgUp", {622, 250, 70, 44});
    imgDown = ui::MakeTileImage(this, "imgDown", {622, 330, 70, 44});

    lblTotalCaption = Caption(this, "lblTotalCaption", {720, 90, 110, 30}, QStringLiteral("Total:"));
    lblTotal = Caption(this, "lblTotal", {830, 90, 160, 30}, {});
    lblCurMoodNameCaption =
        Caption(this, "lblCurMoodNameCaption", {720, 130, 280, 28}, QStringLiteral("Current mood:"));
    lblCurMoodName = Caption(this, "lblCurMoodName", {720, 160, 290, 32}, {});
    lblCurMoodName->setStyleSheet("color: #ffe680;");

    panChangeName = ui::MakePanel(this, "panChangeName", {712, 206, 300, 170});
    lblNewName = Caption(panChangeName, "lblNewName", {8, 4, 280, 28}, QStringLiteral("New name:"));
    editMoodName = new QLineEdit(panChangeName);
    editMoodName->setObjectName("editMoodName");
    editMoodName->setGeometry(8, 38, 222, 38);
    editMoodName->setMaxLength(kMaxNameLength);
    QFont font("Arial");
    font.setPixelSize(18);
    editMoodName->setFont(font);
    imgKeyboard = ui::MakeTileImage(panChangeName, "imgKeyboard", {238, 34, 56, 46});
    imgSave = ui::MakeImage(panChangeName, "imgSave", {8, 94, 180, 60});
    lblSave = Caption(panChangeName, "lblSave", {8, 94, 180, 60}, QStringLiteral("Save"), Qt::AlignCenter);

    imgDeleteCurMood = ui::MakeImage(this, "imgDeleteCurMood", {720, 400, 260, 64});
    lblDeleteCurMood = Caption(this, "lblDeleteCurMood", {720, 400, 260, 64},
                               QStringLiteral("Delete current mood"), Qt::AlignCenter);
}

void TfrmEditMood::ConnectHandlers() {
    connect(imgSave, &ui::TImage::clicked, this, &TfrmEditMood::imgSaveClick);
    connect(new ui::ClickRelay(lblSave), &ui::ClickRelay::clicked, this, &TfrmEditMood::imgSaveClick);
    connect(imgDeleteCurMood, &ui::TImage::clicked, this, &TfrmEditMood::imgDeleteCurMoodClick);
    connect(new ui::ClickRelay(lblDeleteCurMood), &ui::ClickRelay::clicked, this,
            &TfrmEditMood::imgDeleteCurMoodClick);
    connect(imgUp, &ui::TImage::clicked, this, &TfrmEditMood::imgUpClick);
    connect(imgDown, &ui::TImage::clicked, this, &TfrmEditMood::imgDownClick);
    connect(imgKeyboard, &ui::TImage::clicked, this, &TfrmEditMood::imgKeyboardClick);
    connect(strgrd, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int, int) { strgrdSelectCell(column, row); });
}

void TfrmEditMood::FormCreate() {
    strgrd->setColumnCount(kColumns);
    strgrd->horizontalHeader()->hide();
    strgrd->verticalHeader()->hide();
    strgrd->verticalHeader()->setDefaultSectionSize(kRowHeight);
    strgrd->setSelectionBehavior(QAbstractItemView::SelectRows);
    strgrd->setSelectionMode(QAbstractItemView::SingleSelection);
    strgrd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    strgrd->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette p = strgrd->palette();
    p.setColor(QPalette::Base, ui::SkinBackgroundColor());
    p.setColor(QPalette::Text, Qt::white);
    strgrd->setPalette(p);
    QFont font("Arial");
    font.setPixelSize(16);
    strgrd->setFont(font);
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
    // The header and the column widths, after the design positions.
    strgrd->setColumnWidth(0, kFixedColumnWidth);
    const int w = strgrd->width() - 2 * strgrd->frameWidth() - kFixedColumnWidth;
    strgrd->setColumnWidth(1, int(std::lround(w * 0.9)));
    strgrd->setColumnWidth(2, int(std::lround(w * 0.08)));
}

void TfrmEditMood::Load(const page::PageArgs& args) {
    const QVariantList list = args.toList();
    InitRoom(list.value(0).toInt(), list.value(1).toString());
}

void TfrmEditMood::InitRoom(int roomID, const QString& roomName) {
    m_roomID = roomID;
    lblCurRoomNameValue->setText("(" + roomName + ")");
    LoadMoodGrid(roomID);
}

QString TfrmEditMood::Cell(int row, int column) const {
    const QTableWidgetItem* item = strgrd->item(row, column);
    return item ? item->text() : QString();
}

void TfrmEditMood::SelectRow(int row) {
    strgrd->setCurrentCell(row, 1);
    strgrd->selectRow(row);
}

void TfrmEditMood::LoadMoodGrid(int roomID) {
    const int selected = strgrd->currentRow();
    const QSignalBlocker quiet(strgrd);
    strgrd->clearContents();
    const std::vector<zone::moods::MoodRow> rows = roomID > 0
                                                       ? zone::moods::ReadMoods(Context().Database(), roomID)
                                                       : std::vector<zone::moods::MoodRow>{};
    const int n = int(rows.size());
    // No mood: the header and one empty row.
    strgrd->setRowCount(1 + std::max(1, n));
    strgrd->setItem(0, 0, GridCell({}, true));
    strgrd->setItem(0, 1, GridCell(QStringLiteral("Mood Name"), true));
    strgrd->setItem(0, 2, GridCell(QStringLiteral("ID"), true));
    for (int r = 1; r < strgrd->rowCount(); ++r) {
        const bool has = r <= n;
        strgrd->setItem(r, 0, GridCell({}, true));
        strgrd->setItem(r, 1, GridCell(has ? rows[size_t(r - 1)].MoodName : QString()));
        strgrd->setItem(r, 2, GridCell(has ? QString::number(rows[size_t(r - 1)].MoodID) : QString()));
    }
    lblTotal->setText(QString::number(n));
    const int row = std::clamp(selected, 1, strgrd->rowCount() - 1);
    SelectRow(row);
    ShowCurrentMood(row);
}

void TfrmEditMood::ShowCurrentMood(int row) {
    if (row < 1) return;
    lblCurMoodName->setText(Cell(row, 1));
    editMoodName->setText(Cell(row, 1));
}

void TfrmEditMood::strgrdSelectCell(int /*column*/, int row) {
    if (row >= 1) ShowCurrentMood(row);
}

void TfrmEditMood::imgUpClick() {
    int row = strgrd->currentRow();
    if (row <= 1) row = strgrd->rowCount();
    row -= 1;
    SelectRow(row);
    ShowCurrentMood(row);
}

void TfrmEditMood::imgDownClick() {
    const int current = strgrd->currentRow();
    const int row = current < strgrd->rowCount() - 1 ? current + 1 : 1;
    SelectRow(row);
    ShowCurrentMood(row);
}

void TfrmEditMood::imgKeyboardClick() {
    ui::ShowOnScreenKeyboard();
}

void TfrmEditMood::imgCloseClick() {
    close();
}

void TfrmEditMood::imgProjectLogoClick() {
    close();
}

void TfrmEditMood::imgSaveClick() {
    const QString name = editMoodName->text().trimmed();
    if (name.isEmpty()) {
        AddMemo(QStringLiteral("Mood name can not be null!"));
        return;
    }
    const int row = strgrd->currentRow();
    bool isNumber = false;
    const int moodID = Cell(row, 2).toInt(&isNumber);
    if (row < 1 || !isNumber) return; // no mood
    imgSave->setEnabled(false);
    lblSave->setEnabled(false);
    const auto after = qScopeGuard([this] {
        imgSave->setEnabled(true);
        lblSave->setEnabled(true);
    });
    switch (zone::moods::RenameMood(Context().Database(), m_roomID, moodID, name)) {
    case zone::moods::RenameResult::Taken:
        AddMemo(QStringLiteral("Current mood name has already existed!"));
        break;
    case zone::moods::RenameResult::Renamed:
        strgrd->item(row, 1)->setText(name);
        ShowCurrentMood(row);
        SettingsFlags.DataChanged = true;
        AddMemo(QStringLiteral("Success!"));
        break;
    case zone::moods::RenameResult::NotFound: // deleted meanwhile: nothing to say
        break;
    case zone::moods::RenameResult::Failed:
        AddMemo(QStringLiteral("Fail!"));
        break;
    }
}

void TfrmEditMood::imgDeleteCurMoodClick() {
    DeleteCurrentMood(m_roomID);
}

void TfrmEditMood::DeleteCurrentMood(int roomID) {
    const int row = strgrd->currentRow();
    bool isNumber = false;
    const int moodID = Cell(row, 2).toInt(&isNumber);
    if (row < 1 || !isNumber) return;
    const QString name = Cell(row, 1);
    if (Context().Notify().MsgDlg("Are you sure you want to delete current mood? (" + name + ")") !=
        ui::kIdYes)
        return;
    // The mood, its music record and its rows, all or nothing; a failure
    // leaves the grid as it is.
    if (!zone::moods::DeleteMood(Context().Database(), roomID, moodID)) return;
    SettingsFlags.DataChanged = true;
    LoadMoodGrid(roomID);
}
