// The TV and DVD panels: remote controls running command lists, and the power
// status read.
#include "zone_tv_dvd.h"

#include "zone_log.h"

#include "core/bus/bus_state.h"
#include "core/bus/commands.h"
#include "core/bus/requests.h"
#include "core/data/command_rows.h"
#include "core/data/database.h"
#include "core/ui/controls.h"
#include "core/ui/selection_frame.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace zone {

namespace {

// Looks the text up in the page's "ZoneControl" section by a fixed ASCII key; ReadPowerStatus and
// the two load functions use key "00000" as the value shown before any read has succeeded.
QString StatusText(const page::PageContext& context, const char* key) {
    return context.Text("ZoneControl", QString::fromLatin1(key));
}

} // namespace

// ---- What both panels share ------------------------------------------------------

RemotePanel::RemotePanel(page::Page* page, QWidget* parent, const QString& name, const QRect& place,
                         const QString& kind)
    : ZonePanel(page, parent, name, place), kind_(kind) {}

// Defaulted here rather than in the header, because frame_ is a unique_ptr to SelectionFrame,
// which the header only forward-declares; its destructor needs the complete type included above.
RemotePanel::~RemotePanel() = default;

void RemotePanel::AddButton(int buttonID, const QString& imageName, const QRect& place,
                            const QString& captionName, const QString& captionText) {
    // operator[] creates the entry when the ID is new; calling this twice with one ID replaces
    // that entry's image and caption pointers, and only the last pair is wrapped by
    // ConnectButtons.
    Remote& remote = buttons_[buttonID];
    remote.image = ui::MakeImage(this, imageName, place);
    ui::LoadBlankButtonPicture(remote.image);
    // With an empty caption name the entry's caption stays null, so Caption(buttonID) returns null
    // for it and LoadTexts must only set texts of IDs made with a caption name.
    if (!captionName.isEmpty()) {
        ui::LabelLook look = ui::CaptionLook();
        look.pointSize = 12;
        look.bold = true;
        remote.caption = ui::MakeLabel(this, captionName, place, look, captionText);
        // The caption carries the same button ID as its image, so either control maps back to one
        // entry of buttons_.
        ui::SetTag(remote.caption, buttonID);
    }
    ui::SetTag(remote.image, buttonID);
}

void RemotePanel::AddPictureButton(int buttonID, const QString& imageName, const QRect& place,
                                   const QString& picture) {
    // Picture buttons never get a caption, so their entry's caption stays null and the caption
    // click handlers ignore them.
    Remote& remote = buttons_[buttonID];
    remote.image = ui::MakeImage(this, imageName, place);
    ui::SetTag(remote.image, buttonID);
    ui::LoadSkinPicture(remote.image, picture);
}

// Must run before ConnectButtons, which hands frame_.get() to every touch button. The status
// labels start hidden; LoadTVButtons and LoadDVDButtons show them only when the room enables the
// read.
void RemotePanel::AddStatusAndFrame() {
    lblStatus = ui::MakeLabel(this, "lblStatus_of_" + kind_, {20, 10, 130, 30},
                              ui::CaptionLook(Qt::AlignLeft | Qt::AlignVCenter), "Power:");
    lblStatusValue =
        ui::MakeLabel(this, "lblStatusValue_of_" + kind_, {150, 10, 200, 30}, ui::TextLook(18, true));
    lblStatus->hide();
    lblStatusValue->hide();
    frame_ = std::make_unique<ui::SelectionFrame>(this, "shape_L_" + kind_, "shape_R_" + kind_,
                                                  "shape_T_" + kind_, "shape_B_" + kind_);
}

// Wraps only the buttons already in buttons_, so it needs CreateControls to have run first; an ID
// added later gets no touch button and ClickButton ignores it.
void RemotePanel::ConnectButtons() {
    for (auto& [id, remote] : buttons_) {
        // The ID is copied into a local so the lambda captures a plain int value, not the map
        // entry.
        const int buttonID = id;
        remote.touch = new ui::TouchButton(remote.image, remote.caption, frame_.get());
        remote.touch->OnClick([this, buttonID] { RunButton(buttonID); });
    }
}

// An unknown ID, or a button whose touch is still null, does nothing.
void RemotePanel::ClickButton(int buttonID) {
    const auto it = buttons_.find(buttonID);
    if (it != buttons_.end() && it->second.touch) it->second.touch->Click();
}

ui::TImage* RemotePanel::Button(int buttonID) const {
    const auto it = buttons_.find(buttonID);
    return it == buttons_.end() ? nullptr : it->second.image;
}

QLabel* RemotePanel::Caption(int buttonID) const {
    const auto it = buttons_.find(buttonID);
    return it == buttons_.end() ? nullptr : it->second.caption;
}

QString RemotePanel::ButtonHint(int buttonID) const {
    const auto it = hints_.find(buttonID);
    // hints_ is refilled by every LoadButtonLists; an ID without rows for the room reads as an
    // empty string, which RunButton and ReadPowerStatus take as nothing to do.
    return it == hints_.end() ? QString() : it->second;
}

// False when the query fails, when the room has no row, or when Enabled is 0; only the first row
// returned is looked at.
bool RemotePanel::ReadStatusEnabled(const QString& table, int roomID) const {
    QSqlQuery query(Context().Database());
    // The table name is one of the two fixed names of the panels.
    if (!data::PrepareExec(query, QString("select Enabled from %1 where RoomID=?").arg(table), {roomID})) {
        qCWarning(lcZone) << table << query.lastError().text();
        return false;
    }
    return query.next() && query.value(0).toInt() != 0;
}

void RemotePanel::LoadButtonLists(const QString& table, const QString& idColumn, int roomID) {
    // Bumped before anything else, so the serial that ReadPowerStatus's guard reads differs from
    // the one seen by a read started before this load.
    ++loadSerial_;
    hints_.clear();
    QSqlQuery query(Context().Database());
    // Table and column are the panels' fixed names.
    const QString sql = QString("select * from %1 where RoomID=? order by %2, OrderID").arg(table, idColumn);
    if (!data::PrepareExec(query, sql, {roomID})) {
        qCWarning(lcZone) << table << query.lastError().text();
        return;
    }
    while (query.next()) {
        const QSqlRecord record = query.record();
        const int id = record.value(idColumn).toInt();
        // Rows for an ID the panel has no button for, such as 21 on the TV panel whose IDs end at
        // 20, are skipped.
        if (!buttons_.count(id)) continue; // no such button
        QString& hint = hints_[id];
        // The separator goes only between rows, so a one-row list has none; ReadPowerStatus picks
        // the first row back out with bus::CommandRows.
        if (!hint.isEmpty()) hint += ';';
        hint += data::CommandRowText(data::CommandRowFromRecord(record));
    }
}

void RemotePanel::ShowStatus(bool shown) {
    lblStatus->setVisible(shown);
    lblStatusValue->setVisible(shown);
}

void RemotePanel::RunButton(int buttonID) {
    const QString list = ButtonHint(buttonID);
    // Returns before the busy cursor is set when the button has no rows for this room.
    if (list.isEmpty()) return;
    // The hourglass stays until SendObjectList returns, since the guard object lives to the end of
    // the function.
    const ui::BusyCursor hourglass;
    // Every row once, in order, with its delay; nothing is awaited.
    SendObjectList(list, /*wait=*/false, /*retry=*/false);
}

void RemotePanel::ReadPowerStatus() {
    // Nothing is sent while the panel is hidden, when the room does not enable the read, or when
    // the ON button has no rows.
    if (isHidden() || !statusEnabled_) return;
    const QString on = ButtonHint(kOnButton);
    if (on.isEmpty()) return;
    // The answer belongs to this room's buttons as loaded now.
    const page::PageGuard guard = OwnerPage().Guard([this] { return loadSerial_; });
    // This text stays when the first ON row does not parse or either request fails.
    QString text = StatusText(Context(), "00000");
    if (const auto row = bus::ParseCommandRow(bus::CommandRows(on).value(0))) {
        // The guard is checked after the first wait because the room can change meanwhile;
        // PowerState is copied before the second request fills PowerThreshold in the same shared
        // DeviceReadState.
        if (SendWaitOpD970(row->SubNetID, row->DeviceID, /*retry=*/true) && guard.Holds()) {
            const uint8_t state = DeviceReadState.PowerState;
            if (SendWaitOpD974(row->SubNetID, row->DeviceID, /*retry=*/true)) {
                const uint8_t threshold = DeviceReadState.PowerThreshold;
                // A state above the threshold reads as off.
                text = StatusText(Context(), threshold < state ? "00002" : "00001");
            }
        }
    }
    // Checked again after both waits, so an answer for the previous room's buttons is never
    // written to the label.
    if (guard.Holds() && !isHidden()) lblStatusValue->setText(text);
}

// ---- TV -----------------------------------------------------------------------------

TVPanel::TVPanel(page::Page* page, QWidget* parent, const QString& name, const QRect& place)
    : RemotePanel(page, parent, name, place, "TV") {}

void TVPanel::CreateControls() {
    AddStatusAndFrame();
    // ON, OFF, MUTE on top; the keypad below; the arrows around OK on the right.
    AddButton(1, "imgTVON", {20, 56, 100, 60}, "lblONTV");
    AddButton(2, "imgTVOff", {130, 56, 100, 60}, "lblOFFTV");
    AddButton(3, "imgTVMute", {240, 56, 100, 60}, "lblTVMute");
    for (int digit = 1; digit <= 9; ++digit) {
        // Three digits to a row: digit 5 gives r = 1 and c = 1, so its button sits at x 130, y
        // 214, and takes ID 8.
        const int r = (digit - 1) / 3, c = (digit - 1) % 3;
        AddButton(digit + 3, QString("imgTV%1").arg(digit), {20 + c * 110, 140 + r * 74, 100, 64},
                  QString("lblTV%1").arg(digit), QString::number(digit));
    }
    AddButton(13, "imgTVAV", {20, 362, 100, 64}, "lblAV", "AV");
    AddButton(14, "imgTV0", {130, 362, 100, 64}, "lblTV0", "0");
    AddButton(15, "imgTVExit", {240, 362, 100, 64}, "lblTVExit");
    AddPictureButton(16, "imgTVUp", {408, 164, 60, 60}, "ByZone/TV/up.jpg");
    AddPictureButton(17, "imgTVLeft", {350, 230, 56, 60}, "ByZone/TV/left.jpg");
    AddButton(18, "imgTVOK", {410, 230, 56, 60}, "lblTVOK");
    AddPictureButton(19, "imgTVRight", {470, 230, 56, 60}, "ByZone/TV/RIGHT.jpg");
    AddPictureButton(20, "imgTVDown", {408, 296, 60, 60}, "ByZone/TV/down.jpg");
}

void TVPanel::ConnectHandlers() {
    ConnectButtons();
}

void TVPanel::imgTVONClick(int buttonID) {
    ClickButton(buttonID);
}

// Captions exist only for IDs 1 to 15 and 18; the arrow IDs 16, 17, 19 and 20 have none and do
// nothing here.
void TVPanel::lblONTVClick(int buttonID) {
    // A caption runs the button it lies on.
    if (Caption(buttonID)) ClickButton(buttonID);
}

void TVPanel::RefreshStatus(int /*roomID*/) {
    ReadTVPowerStatus();
}

void TVPanel::ReadTVPowerStatus() {
    ReadPowerStatus();
}

void TVPanel::LoadTexts() {
    const page::PageContext& c = Context();
    // Only IDs made with a caption name are set here; the digits and AV keep the caption text
    // given at creation. On, Off, Mute and OK come from the "DVD" text section.
    Caption(1)->setText(c.Text("DVD", "00001", "On"));
    Caption(2)->setText(c.Text("DVD", "00002", "Off"));
    Caption(3)->setText(c.Text("DVD", "00003", "Mute"));
    Caption(15)->setText(c.Text("TV", "00001", "Exit"));
    Caption(18)->setText(c.Text("DVD", "00005", "OK"));
}

void TVPanel::LoadSystem(int roomID, int /*systemID*/) {
    LoadTVButtons(roomID);
}

void TVPanel::LoadTVButtons(int roomID) {
    // Reset before the enable flag is read, so the previous room's status never shows in this
    // room.
    lblStatusValue->setText(StatusText(Context(), "00000"));
    statusEnabled_ = ReadStatusEnabled("Address_TV_Enable_of_Reading_Power_Status", roomID);
    ShowStatus(statusEnabled_);
    // Loaded last, after the enable flag; this bumps the load serial for this room.
    LoadButtonLists("Address_TV_Of_Room", "TVButtonsID", roomID);
}

// ---- DVD ----------------------------------------------------------------------------

DVDPanel::DVDPanel(page::Page* page, QWidget* parent, const QString& name, const QRect& place)
    : RemotePanel(page, parent, name, place, "DVD") {}

void DVDPanel::CreateControls() {
    AddStatusAndFrame();
    // ON, OFF, MUTE, MENU on top; the player's buttons in two rows; the arrows
    // around OK below them.
    AddButton(1, "imgDVDOn", {20, 56, 100, 60}, "lblOnDVD");
    AddButton(2, "imgDVDOff", {130, 56, 100, 60}, "lblOffDVD");
    AddButton(3, "imgDVDMute", {240, 56, 100, 60}, "lblMuteDVD");
    AddButton(6, "imgDVDMenu", {350, 56, 100, 60}, "lblMenuDVD");
    // transport and names pair by index: at i = 2 the button gets ID 7, name "imgPause", x 20 + 2
    // * 86 = 192, and picture "ByZone/DVD/Pause.jpg".
    const std::pair<int, const char*> transport[] = {
        {8, "BACK"}, {9, "play"}, {7, "Pause"}, {12, "STOP"}, {10, "FORWORD"}};
    const char* names[] = {"imgDVDBack", "imgDVDPlay", "imgPause", "imgDVDStop", "imgDVDForword"};
    for (int i = 0; i < 5; ++i)
        AddPictureButton(transport[i].first, names[i], {20 + i * 86, 136, 76, 76},
                         QString("ByZone/DVD/%1.jpg").arg(transport[i].second));
    AddPictureButton(11, "imgDVDBackChapter", {20, 222, 76, 76}, "ByZone/DVD/BACK CHAPTER.jpg");
    AddPictureButton(13, "imgDVDForwordChapter", {106, 222, 76, 76}, "ByZone/DVD/FORWORD CHAPTER.jpg");
    AddPictureButton(4, "imgDVDEject", {192, 222, 76, 76}, "ByZone/DVD/EJECT.jpg");
    AddPictureButton(5, "imgDVDIn", {278, 222, 76, 76}, "ByZone/DVD/DVD IN.jpg");
    AddPictureButton(14, "imgDVDUp", {228, 318, 64, 60}, "ByZone/DVD/Up.jpg");
    AddPictureButton(15, "imgDVDLeft", {160, 384, 64, 60}, "ByZone/DVD/left.jpg");
    AddButton(16, "imgDVDOK", {228, 384, 64, 60}, "lblOKDVD");
    AddPictureButton(17, "imgDVDRight", {296, 384, 64, 60}, "ByZone/DVD/RIGHT.jpg");
    AddPictureButton(18, "imgDVDDown", {228, 450, 64, 60}, "ByZone/DVD/down.jpg");
}

void DVDPanel::ConnectHandlers() {
    ConnectButtons();
}

void DVDPanel::imgDVDOnClick(int buttonID) {
    ClickButton(buttonID);
}

void DVDPanel::lblOnDVDClick(int buttonID) {
    // A caption runs the button it lies on.
    if (Caption(buttonID)) ClickButton(buttonID);
}

void DVDPanel::RefreshStatus(int /*roomID*/) {
    ReadDVDPowerStatus();
}

void DVDPanel::ReadDVDPowerStatus() {
    ReadPowerStatus();
}

void DVDPanel::LoadTexts() {
    const page::PageContext& c = Context();
    Caption(1)->setText(c.Text("DVD", "00001", "On"));
    Caption(2)->setText(c.Text("DVD", "00002", "Off"));
    Caption(3)->setText(c.Text("DVD", "00003", "Mute"));
    Caption(6)->setText(c.Text("DVD", "00004", "Menu"));
    Caption(16)->setText(c.Text("DVD", "00005", "OK"));
}

void DVDPanel::LoadSystem(int roomID, int /*systemID*/) {
    LoadDVDButtons(roomID);
}

void DVDPanel::LoadDVDButtons(int roomID) {
    statusEnabled_ = ReadStatusEnabled("Address_DVD_Enable_of_Reading_Power_Status", roomID);
    ShowStatus(statusEnabled_);
    // Not read yet in this room (the last room's state would be wrong here).
    lblStatusValue->setText(StatusText(Context(), "00000"));
    LoadButtonLists("Address_DVD_Of_Room", "ButtonsID", roomID);
}

} // namespace zone
