/*
 * Records a room's present state as a new mood. InitRoom shows one check box per system the room
 * has and fills the curtain grid, where a combo box over a row's operation cell picks what to
 * record. Record validates the choice and name, reads lights, the AC panel and the music zone from
 * the bus into lightRows_, ac_ and the global MusicState, then SaveMood writes the mood and each
 * ticked system's rows in one transaction. Curtain rows come from the grid, not the bus, and
 * SaveMood relies on the captures having just run.
 */
#include "zone_mood_record.h"

#include "zone_mood_args.h"

#include "zone_log.h"

#include "core/bus/bus_state.h"
#include "core/bus/requests.h"
#include "core/data/database.h"
#include "core/data/music_status.h"
#include "core/ui/chosen_row.h"
#include "core/ui/controls.h"
#include "core/ui/form_layout.h"
#include "core/ui/language_files.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/string_grid.h"
#include "core/ui/touch_button.h"
#include "core/ui/touch_check.h"
#include "core/ui/ui_state.h"
#include "core/ui/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// Caps typing in the name edit; the name is trimmed before it is checked and stored.
constexpr int kRecordNameLength = 50;
// Used for both the grid's rows and the combo's height, so the combo covers exactly one operation
// cell.
constexpr int kRecordRowHeight = 32;
// The systems the check boxes offer.
constexpr int kLighting = 1, kCurtains = 4, kMusic = 7, kAcPanel = 19;
// Command types: a channel (lights), the AC panel's items, a universal switch
// and the curtain controller's own operation.
constexpr uint8_t kChannelType = 4, kAcType = 10, kSwitchType = 2, kCurtainType = 7;
// The AC panel's items of 0xE3D8.
constexpr uint16_t kAcPower = 3, kAcCool = 4, kAcFan = 5, kAcMode = 6, kAcHeat = 7;
// Compared with the recorded mode in SaveACRows to choose which set point is stored.
constexpr uint8_t kCoolMode = 0, kHeatMode = 1;

QLabel* RecordCaption(QWidget* parent, const char* name, const QRect& place, const QString& text,
                      Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    return ui::MakeLabel(parent, name, place, ui::TextLook(18, true, align), text);
}

// Boxes start hidden; ShowRecordableSystems shows those the room has, and Offered reads that
// visibility.
QCheckBox* CheckBox(QWidget* parent, const char* name, const QRect& place, const QString& text) {
    auto* box = new ui::TouchCheckBox(text, parent);
    box->setObjectName(name);
    box->setGeometry(place);
    box->setStyleSheet("QCheckBox { color: white; } QCheckBox::indicator { width: 24px; height: 24px; }");
    ui::SetDesignFont(box, ui::DesignFont(18, true));
    box->hide();
    return box;
}

} // namespace

TfrmSaveCurrentMood::TfrmSaveCurrentMood(const page::PageContext& context, QWidget* parent)
    : page::Page(context, QStringLiteral("frmSaveCurrentMood"), page::Chrome::FullPageWithClose().WithTitle(),
                 parent) {
    Build();
}

TfrmSaveCurrentMood::~TfrmSaveCurrentMood() = default;

void TfrmSaveCurrentMood::CreateControls() {
    setWindowTitle(QStringLiteral("Save Current Mood"));
    lblTitle->setText(QStringLiteral("Save Current Mood"));
    panMain = ui::MakePanel(this, "panMain", {12, 72, 1000, 566});

    lblCurRoomName = RecordCaption(panMain, "lblCurRoomName", {16, 6, 110, 32}, QStringLiteral("Room:"));
    lblCurRoomNameValue = RecordCaption(panMain, "lblCurRoomNameValue", {126, 6, 310, 32}, {});
    lblCurRoomNameValue->setStyleSheet("color: #ffe680;");
    lblSystems =
        RecordCaption(panMain, "lblSystems", {16, 50, 420, 28}, QStringLiteral("Systems to record:"));
    chkLighting = CheckBox(panMain, "chkLighting", {36, 86, 380, 34}, QStringLiteral("Lighting"));
    chkAC = CheckBox(panMain, "chkAC", {36, 126, 380, 34}, QStringLiteral("Air conditioning"));
    chkMusic = CheckBox(panMain, "chkMusic", {36, 166, 380, 34}, QStringLiteral("Music"));
    chkCurtain = CheckBox(panMain, "chkCurtain", {36, 206, 380, 34}, QStringLiteral("Curtains"));

    lblMoodName = RecordCaption(panMain, "lblMoodName", {16, 266, 300, 28}, QStringLiteral("Mood name:"));
    editMoodName = new QLineEdit(panMain);
    editMoodName->setObjectName("editMoodName");
    editMoodName->setGeometry(16, 300, 330, 42);
    editMoodName->setMaxLength(kRecordNameLength);
    QFont font("Arial");
    font.setPixelSize(18);
    editMoodName->setFont(font);
    imgKeyboard = ui::MakeTileImage(panMain, "imgKeyboard", {356, 296, 60, 50});
    imgStartToRecord = ui::MakeTileImage(panMain, "imgStartToRecord", {16, 370, 130, 96});
    lblRecord =
        RecordCaption(panMain, "lblRecord", {16, 468, 130, 30}, QStringLiteral("Record"), Qt::AlignCenter);

    panMusic = ui::MakePanel(panMain, "panMusic", {450, 6, 540, 120});
    lblMusicNote = ui::MakeLabel(
        panMusic, "lblMusicNote", {10, 4, 520, 112}, ui::TextLook(15, false, Qt::AlignLeft | Qt::AlignTop),
        QStringLiteral("Music records the room's NUVO zone: whether it is on, its source, "
                       "its volume and whether the source plays. The room needs its zone "
                       "ID and the zone's and the sources' status rows (settings, music)."));
    lblMusicNote->setWordWrap(true);
    panMusic->hide();

    panCurtain = ui::MakePanel(panMain, "panCurtain", {450, 140, 540, 416});
    lblCurtainTitle =
        RecordCaption(panCurtain, "lblCurtainTitle", {0, 0, 540, 28}, QStringLiteral("Curtains"));
    strgrdCurtain = ui::MakeStringGrid(panCurtain, "strgrdCurtain", {0, 32, 540, 380}, kCurtainColumns, 16,
                                       kRecordRowHeight);
    // One combo box is moved over whichever row is chosen, rather than an editor per row.
    cboCurtain = new QComboBox(panCurtain);
    cboCurtain->setObjectName("cboCurtain");
    cboCurtain->hide();
    panCurtain->hide();
}

void TfrmSaveCurrentMood::ConnectHandlers() {
    recordButton_ = new ui::TouchButton(imgStartToRecord, lblRecord);
    recordButton_->OnClick([this] { Record(); });
    connect(chkMusic, &QCheckBox::clicked, this, &TfrmSaveCurrentMood::chkMusicClick);
    connect(chkCurtain, &QCheckBox::clicked, this, &TfrmSaveCurrentMood::chkCurtainClick);
    // cellClicked gives row then column, the handler takes column then row.
    connect(strgrdCurtain, &QTableWidget::cellClicked, this,
            [this](int row, int column) { strgrdCurtainSelectCell(column, row); });
    // A curtain chosen (selected) shows its operations; the grid's focus mark
    // alone chooses none.
    connect(strgrdCurtain, &QTableWidget::itemSelectionChanged, this,
            [this] { strgrdCurtainSelectCell(kOperation, ui::ChosenRow(strgrdCurtain)); });
    connect(cboCurtain, &QComboBox::activated, this, &TfrmSaveCurrentMood::cboCurtainChange);
    // A click on the panel's free area hides the operation combo without changing anything.
    connect(new ui::ClickRelay(panMain), &ui::ClickRelay::clicked, this, &TfrmSaveCurrentMood::panMainClick);
    connect(imgKeyboard, &ui::TImage::clicked, this, &TfrmSaveCurrentMood::imgKeyboardClick);
}

void TfrmSaveCurrentMood::FormCreate() {
    ui::LoadSavePicture(imgStartToRecord);
    ui::LoadKeyboardPicture(imgKeyboard);
    QFont font("Arial");
    font.setPixelSize(16);
    cboCurtain->setFont(font);
    // The grid keeps the curtain's bus data in hidden columns.
    ui::SetGridHeader(strgrdCurtain, {"Name", "Operation", "Type ID", "ID", "Enabled Stop", "Subnet ID",
                                      "Device ID", "Command Type ID", "First Parameter for open",
                                      "First Parameter for close", "First Parameter for stop"});
}

void TfrmSaveCurrentMood::LoadTexts() {
    ui::LoadFormTexts(this);
    SizeCurtainColumns();
}

void TfrmSaveCurrentMood::SizeCurtainColumns() {
    ui::SizeGridColumns(strgrdCurtain, {0, 0.5, 0.4}); // the bus data's columns hidden
}

// ---- The room -----------------------------------------------------------------------------

void TfrmSaveCurrentMood::Load(const page::PageArgs& args) {
    const auto room = page::ArgsAs<zone::MoodRoomArgs>(args);
    InitRoom(room.roomID, room.roomName);
}

// ShowRecordableSystems runs first because the music and curtain steps below ask Offered, which
// depends on the visibility it sets.
void TfrmSaveCurrentMood::InitRoom(int roomID, const QString& roomName) {
    roomID_ = roomID;
    lblCurRoomNameValue->setText(roomName);
    ShowRecordableSystems(roomID);
    // A room with music needs its NUVO zone; the memo says when it has none.
    if (Offered(chkMusic))
        LoadZoneStatusObjects([this](const QString& line) { AddMemo(line); }, QString::number(roomID));
    LoadCurtainGrid(roomID);
}

void TfrmSaveCurrentMood::ShowRecordableSystems(int roomID) {
    const QSqlDatabase db = Context().Database();
    // A system is offered only when its query succeeds and finds a row, so a failed query hides
    // the box like a missing system. Every box is unticked so ticks from a previous room do not
    // carry over.
    for (const auto& [box, system] : {std::pair{chkLighting, kLighting}, std::pair{chkAC, kAcPanel},
                                      std::pair{chkMusic, kMusic}, std::pair{chkCurtain, kCurtains}}) {
        QSqlQuery query(db);
        const bool has =
            data::PrepareExec(query, "select SystemID from System_Of_Room where RoomID=? and SystemID=?",
                              {roomID, system}) &&
            query.next();
        box->setChecked(false);
        box->setVisible(has);
    }
    panMusic->hide();
    panCurtain->hide();
}

void TfrmSaveCurrentMood::LoadCurtainGrid(int roomID) {
    // Without a curtain system the grid is left as it is; its panel stays hidden.
    if (!Offered(chkCurtain)) return;
    cboCurtain->hide();
    curtains_.clear();
    QSqlQuery query(Context().Database());
    // A failed query is only logged: the inactive query yields no curtains, so the grid shows one
    // empty row.
    if (!data::PrepareExec(query,
                           "select ID, SubNetID, DeviceID, CommandTypeForOpen, FirstParameterForOpen,"
                           " FirstParameterForClose, FirstParameterForStop, SecondParameterForOpen,"
                           " SecondParameterForClose, SecondParameterForStop, EnabledStopFunction"
                           " from Address_Curtain_Of_Room where RoomID=? order by OrderID",
                           {roomID}))
        qCWarning(lcZone) << "curtains to record:" << query.lastError().text();
    while (query.isActive() && query.next()) {
        auto v = [&query](int column) { return query.value(column).toInt(); };
        curtains_.push_back({v(0), uint8_t(v(1)), uint8_t(v(2)), uint8_t(v(3)), uint16_t(v(4)),
                             uint16_t(v(5)), uint16_t(v(6)), uint16_t(v(7)), uint16_t(v(8)), uint16_t(v(9)),
                             v(10) == 1});
    }
    // Rebuilding the grid raises no selection signal, so no combo appears while rows are filled.
    const QSignalBlocker quiet(strgrdCurtain);
    // No curtain: the header and one empty row.
    strgrdCurtain->setRowCount(1 + std::max<int>(1, int(curtains_.size())));
    for (int r = 1; r < strgrdCurtain->rowCount(); ++r) {
        for (int c = 0; c < kCurtainColumns; ++c)
            strgrdCurtain->setItem(r, c, ui::GridCell({}, c == 0));
        if (size_t(r - 1) >= curtains_.size()) continue;
        const Curtain& k = curtains_[size_t(r - 1)];
        // The key joins room and curtain IDs, e.g. room 5 and curtain 12 look up "5-12", falling
        // back to "Curtain 12".
        const QString name =
            Context().Name("CurtainName_Of_Room", QStringLiteral("%1-%2").arg(roomID).arg(k.ID));
        strgrdCurtain->item(r, kName)->setText(name.isEmpty() ? QStringLiteral("Curtain %1").arg(k.ID)
                                                              : name);
        // Every curtain starts at Open, so an untouched grid records all curtains opening.
        SetOperation(r, Context().Text("Public", "00008", "Open"), kOpen);
        const std::pair<int, int> values[] = {{kID, k.ID},
                                              {kEnabledStop, k.StopEnabled ? 1 : 0},
                                              {kSubnet, k.SubNetID},
                                              {kDevice, k.DeviceID},
                                              {kCommandType, k.CommandType},
                                              {kFirstForOpen, k.FirstForOpen},
                                              {kFirstForClose, k.FirstForClose},
                                              {kFirstForStop, k.FirstForStop}};
        for (const auto& [column, value] : values)
            strgrdCurtain->item(r, column)->setText(QString::number(value));
    }
    // No row is chosen after loading, so the combo stays hidden until a curtain is picked.
    ui::ChooseNone(strgrdCurtain);
    cboCurtain->hide();
}

// The operation value lives in the item's user data; the text is only what the grid shows, and
// CurtainOperationOf and SaveCurtainRows read the value.
void TfrmSaveCurrentMood::SetOperation(int row, const QString& text, int operation) {
    QTableWidgetItem* item = strgrdCurtain->item(row, kOperation);
    if (!item) return;
    item->setText(text);
    item->setData(Qt::UserRole, operation);
}

int TfrmSaveCurrentMood::CurtainOperationOf(int row) const {
    const QTableWidgetItem* item = strgrdCurtain->item(row, kOperation);
    bool isNumber = false;
    const int operation = item ? item->data(Qt::UserRole).toInt(&isNumber) : 0;
    // A row without an item or without a stored number counts as not recorded.
    return isNumber ? operation : kNotRecorded;
}

// ---- Choosing a curtain operation -----------------------------------------------------------

void TfrmSaveCurrentMood::FillCurtainOperations(bool stop) {
    // Stop is offered only for a curtain whose EnabledStopFunction is 1; each entry carries its
    // operation as item data for findData and currentData.
    const QSignalBlocker quiet(cboCurtain);
    cboCurtain->clear();
    cboCurtain->addItem(Context().Text("20100407", "00001", "Do not record"), int(kNotRecorded));
    cboCurtain->addItem(Context().Text("Public", "00008", "Open"), int(kOpen));
    cboCurtain->addItem(Context().Text("Public", "00010", "Close"), int(kClose));
    if (stop) cboCurtain->addItem(Context().Text("Public", "00009", "Stop"), int(kStop));
}

void TfrmSaveCurrentMood::strgrdCurtainSelectCell(int /*column*/, int row) {
    // Only rows backed by a curtain open the combo: the header row, and row 1 when the room has no
    // curtain, are ignored.
    if (row < 1 || size_t(row) > curtains_.size()) return;
    FillCurtainOperations(curtains_[size_t(row - 1)].StopEnabled);
    // Over the operation cell of the row.
    const QRect cell = strgrdCurtain->visualItemRect(strgrdCurtain->item(row, kOperation));
    // The cell's rect is in viewport coordinates while the combo is a child of panCurtain, hence
    // the mapping.
    const QPoint at = strgrdCurtain->viewport()->mapTo(panCurtain, cell.topLeft());
    cboCurtain->setGeometry(at.x() + 1, at.y(), cell.width(), kRecordRowHeight);
    const QSignalBlocker quiet(cboCurtain);
    // Preselects the row's stored operation without raising cboCurtainChange.
    cboCurtain->setCurrentIndex(cboCurtain->findData(CurtainOperationOf(row)));
    cboCurtain->show();
    cboCurtain->raise();
}

void TfrmSaveCurrentMood::cboCurtainChange() {
    // Applies to the chosen row and writes only when the operation differs, taking the grid text
    // from the combo's entry.
    const int row = ui::ChosenRow(strgrdCurtain);
    if (row < 1 || size_t(row) > curtains_.size() || cboCurtain->currentIndex() < 0) return;
    const int operation = cboCurtain->currentData().toInt();
    if (CurtainOperationOf(row) != operation) SetOperation(row, cboCurtain->currentText(), operation);
}

void TfrmSaveCurrentMood::panMainClick() {
    cboCurtain->hide();
}

void TfrmSaveCurrentMood::chkMusicClick() {
    panMusic->setVisible(chkMusic->isChecked());
}

void TfrmSaveCurrentMood::chkCurtainClick() {
    panCurtain->setVisible(chkCurtain->isChecked());
    if (!chkCurtain->isChecked()) cboCurtain->hide();
}

void TfrmSaveCurrentMood::imgKeyboardClick() {
    ShowKeyboardFor(editMoodName);
}

void TfrmSaveCurrentMood::imgCloseClick() {
    close();
}

void TfrmSaveCurrentMood::imgProjectLogoClick() {
    close();
}

// ---- Recording ---------------------------------------------------------------------------------

bool TfrmSaveCurrentMood::Offered(const QCheckBox* box) {
    // isHidden reflects this box's own hide state, so a system stays offered even while panMain or
    // the page is not shown.
    return !box->isHidden();
}

bool TfrmSaveCurrentMood::Ticked(const QCheckBox* box) {
    return Offered(box) && box->isChecked();
}

bool TfrmSaveCurrentMood::CheckMoodName(int roomID) {
    const QString name = editMoodName->text().trimmed();
    if (name.isEmpty()) {
        AddMemo(QStringLiteral("Please type mood name!"));
        return false;
    }
    // A failed lookup gives no value and rejects the name without a message; a taken name adds its
    // memo. Only a lookup saying "not taken" passes.
    const std::optional<bool> taken = zone::moods::NameTaken(Context().Database(), roomID, name);
    if (taken.value_or(false)) AddMemo(QStringLiteral("The mood name has already existed!"));
    return taken.has_value() && !*taken;
}

void TfrmSaveCurrentMood::imgStartToRecordClick() {
    recordButton_->Click();
}

void TfrmSaveCurrentMood::Record() {
    const QList<QCheckBox*> boxes{chkLighting, chkAC, chkMusic, chkCurtain};
    const auto finish = [this](bool ok) {
        if (ok) MarkDataChanged();
        AddMemo(ok ? QStringLiteral("Successfully Record!") : QStringLiteral("Unsuccessfully Record!"));
    };
    // Checks run in order: some system offered, some ticked, then the name; a rejected name
    // returns without the final "Unsuccessfully Record!" line.
    if (std::none_of(boxes.begin(), boxes.end(), Offered)) {
        AddMemo(QStringLiteral("Current room do not exist any system which can be recoraded!"));
        finish(false);
        return;
    }
    if (std::none_of(boxes.begin(), boxes.end(), Ticked)) {
        AddMemo(QStringLiteral("Please select systems that you want to record!"));
        finish(false);
        return;
    }
    if (!CheckMoodName(roomID_)) return;

    const ui::BusyCursor hourglass;
    // Closing the dialog during the reads records nothing.
    const page::PageGuard guard = Guard();
    bool ok = true;
    try {
        // Captures stop at the first failure; curtains need no capture because their operations
        // come from the grid.
        if (Ticked(chkLighting)) ok = CaptureLightLevels(roomID_);
        if (ok && Ticked(chkAC)) ok = CaptureACState(roomID_);
        if (ok && Ticked(chkMusic)) ok = CaptureMusicState(roomID_);
    } catch (const std::exception& e) {
        qCWarning(lcZone) << "recording a mood:" << e.what();
        ok = false;
    }
    // An exception from a bus read counts as failure, and so does the page closing during the
    // reads, which the guard detects.
    if (!ok || !guard.Holds()) {
        finish(false);
        return;
    }
    // A mood that cannot be stored says why.
    if (Write([this] { return SaveMood(roomID_); }, QStringLiteral("Unsuccessfully Record!"))) finish(true);
}

bool TfrmSaveCurrentMood::CaptureLightLevels(int roomID) {
    // Emptied first so a failed capture leaves nothing from an earlier one; all rows are read from
    // the database before any bus traffic.
    lightRows_.clear();
    QSqlQuery query(Context().Database());
    if (!data::PrepareExec(query,
                           "select SubNetID, DeviceID, Channel from Address_Light_Of_Room where RoomID=?"
                           " order by OrderID, LightID",
                           {roomID})) {
        qCWarning(lcZone) << "lights to record:" << query.lastError().text();
        return false;
    }
    std::vector<TControlObject> lights;
    while (query.next()) {
        TControlObject row;
        row.SubNetID = uint8_t(query.value(0).toInt());
        row.DeviceID = uint8_t(query.value(1).toInt());
        row.CommandTypeID = kChannelType;
        row.FirstParameter = uint16_t(query.value(2).toInt());
        lights.push_back(row);
    }
    // Every light reads its device, also when several channels share one.
    for (TControlObject& row : lights) {
        // The reply leaves the device's levels in DeviceReadState.ChannelLevels, indexed from 0
        // while channels count from 1: channel 3 takes levels[2].
        if (!SendWaitOp0033(row.SubNetID, row.DeviceID, /*wait=*/true, /*retry=*/true)) return false;
        const std::vector<uint8_t>& levels = DeviceReadState.ChannelLevels;
        // A channel the reply has no level for cannot be recorded.
        if (row.FirstParameter < 1 || row.FirstParameter > levels.size()) return false;
        row.SecondParameter = levels[row.FirstParameter - 1];
    }
    lightRows_ = std::move(lights);
    return true;
}

bool TfrmSaveCurrentMood::CaptureACState(int roomID) {
    QSqlQuery query(Context().Database());
    // Only the first AC panel row of the room is used; a room without one fails the capture.
    if (!data::PrepareExec(
            query, "select SubNetID, DeviceID from Address_Panel_with_AC_Of_Room where RoomID=?", {roomID}) ||
        !query.next())
        return false;
    AcState ac;
    ac.SubNetID = uint8_t(query.value(0).toInt());
    ac.DeviceID = uint8_t(query.value(1).toInt());
    // The wall panel's replies are taken from this address.
    AcPanelState.AcSubnet = ac.SubNetID;
    AcPanelState.AcDevice = ac.DeviceID;
    // Both reads must succeed; the fields below are then taken from AcPanelState.
    if (!SendWaitOpE124(ac.SubNetID, ac.DeviceID, true) || !SendWaitOpE0EC(ac.SubNetID, ac.DeviceID, true))
        return false;
    const TAcPanelState& state = AcPanelState;
    // The mode and the fan are positions in the panel's lists.
    if (state.AcModeIndex >= state.AcModeList.size() || state.AcFanIndex >= state.AcFanList.size())
        return false;
    ac.Power = state.AcPower;
    // The stored mode and fan are the list entries at those positions, not the positions: index 1
    // of a two-entry list stores the second entry.
    ac.Mode = state.AcModeList[state.AcModeIndex];
    ac.Fan = state.AcFanList[state.AcFanIndex];
    ac.CoolSetPoint = state.AcCoolSetPoint;
    ac.HeatSetPoint = state.AcHeatSetPoint;
    ac.Unit = state.AcTempUnit;
    // ac_ is replaced only when every step succeeded.
    ac_ = ac;
    return true;
}

bool TfrmSaveCurrentMood::CaptureMusicState(int roomID) {
    const data::MemoSink memo = [this](const QString& line) { AddMemo(line); };
    // The readers write to the memo, so a room without a zone explains itself on the page.
    if (!LoadZoneStatusObjects(memo, QString::number(roomID)) || !ReadZoneStatus(memo)) return false;
    const TReadZoneStatus& zone = MusicState.ZoneStatusRead;
    if (zone.Power == 0) {
        // The zone is off: no source plays.
        MusicState.SourceStatusRead.PlayStatus = 255;
        return true;
    }
    // Otherwise the zone's present source is read so its play status lands in
    // MusicState.SourceStatusRead.
    return LoadSourceStatusObjects(QString::number(zone.Source)) && ReadSourceStatus(zone.Source, true);
}

bool TfrmSaveCurrentMood::SaveMood(int roomID) {
    const QSqlDatabase db = Context().Database();
    // Every part goes through the one writer; any false return skips the commit, so the mood and
    // its rows are committed together or not at all.
    data::Transaction transaction(db);
    zone::moods::MoodWriter writer(db, roomID);
    // The optional ID converts to bool: no ID means the insert failed.
    if (!InsertMood(writer, editMoodName->text())) return false;
    if (Ticked(chkLighting) && !SaveLightRows(writer)) return false;
    if (Ticked(chkAC) && !SaveACRows(writer)) return false;
    if (Ticked(chkMusic) && !SaveMusicRecord(writer)) return false;
    if (Ticked(chkCurtain) && !SaveCurtainRows(writer)) return false;
    return transaction.commit();
}

std::optional<int> TfrmSaveCurrentMood::InsertMood(zone::moods::MoodWriter& writer, const QString& name) {
    return writer.Insert(name.trimmed());
}

bool TfrmSaveCurrentMood::SaveLightRows(zone::moods::MoodWriter& writer) {
    for (const TControlObject& row : lightRows_) {
        // Each light takes its own next object ID from the writer.
        const std::optional<int> objectID = writer.NextObjectID();
        if (!objectID || !writer.AddRow(*objectID, row)) return false;
    }
    return true;
}

bool TfrmSaveCurrentMood::SaveACRows(zone::moods::MoodWriter& writer) {
    // Power is always stored; mode and fan only at power 1, and a set point only in cool or heat
    // mode. Cool at power 1 gives four rows, power 0 gives one.
    std::vector<std::pair<uint16_t, uint16_t>> items{{kAcPower, ac_.Power}};
    if (ac_.Power == 1) {
        items.push_back({kAcMode, ac_.Mode});
        items.push_back({kAcFan, ac_.Fan});
        if (ac_.Mode == kCoolMode) items.push_back({kAcCool, ac_.CoolSetPoint});
        if (ac_.Mode == kHeatMode) items.push_back({kAcHeat, ac_.HeatSetPoint});
    }
    // One ID is fetched and the rows number on from it consecutively.
    const std::optional<int> first = writer.NextObjectID();
    if (!first) return false;
    int objectID = *first;
    for (const auto& [item, value] : items) {
        TControlObject row;
        row.SubNetID = ac_.SubNetID;
        row.DeviceID = ac_.DeviceID;
        row.CommandTypeID = kAcType;
        row.FirstParameter = item;
        row.SecondParameter = value;
        if (!writer.AddRow(objectID++, row)) return false;
    }
    return true;
}

bool TfrmSaveCurrentMood::SaveMusicRecord(zone::moods::MoodWriter& writer) {
    // Reads what CaptureMusicState left in MusicState, so it relies on that capture having run in
    // this Record.
    const TReadZoneStatus& zone = MusicState.ZoneStatusRead;
    return writer.AddMusic(
        {zone.ZoneID, zone.Power, zone.Source, zone.Volume, MusicState.SourceStatusRead.PlayStatus});
}

bool TfrmSaveCurrentMood::SaveCurtainRows(zone::moods::MoodWriter& writer) {
    for (size_t i = 0; i < curtains_.size(); ++i) {
        const Curtain& k = curtains_[i];
        // Curtain i sits in grid row i + 1; "Do not record" or any other value skips it.
        const int operation = CurtainOperationOf(int(i) + 1);
        if (operation != kStop && operation != kOpen && operation != kClose) continue; // not recorded
        TControlObject row;
        row.SubNetID = k.SubNetID;
        row.DeviceID = k.DeviceID;
        // The curtain's one address and its open command's type for every operation.
        row.CommandTypeID = k.CommandType;
        // Both arrays are indexed by the operation value, so their order must follow the values of
        // kStop, kOpen and kClose.
        const uint16_t firsts[] = {k.FirstForStop, k.FirstForOpen, k.FirstForClose};
        const uint16_t seconds[] = {k.SecondForStop, k.SecondForOpen, k.SecondForClose};
        row.FirstParameter = firsts[operation];
        // A curtain controller gets the operation value itself; a universal switch gets 255 to
        // open and 0 to close, while its stop takes the stored stop parameter.
        if (k.CommandType == kCurtainType)
            row.SecondParameter = uint16_t(operation);
        else if (k.CommandType == kSwitchType && operation != kStop)
            row.SecondParameter = operation == kOpen ? 255 : 0;
        else
            row.SecondParameter = seconds[operation]; // the stored command's own
        const std::optional<int> objectID = writer.NextObjectID();
        if (!objectID || !writer.AddRow(*objectID, row)) return false;
    }
    return true;
}
