/*
 * Edits one curtain of a room. Load unpacks the page arguments into InitDialog, which either
 * clears the fields for an add or fills them from the stored row through LoadCurtainRow and
 * ShowCommand. Each of the three action groups (open, close, stop) pairs a type picker with two
 * parameter fields and a run time. TypeChange decides whether the second parameter is typed or
 * picked from one of two overlaid lists, and whether the run time shows. CheckInput refuses
 * out-of-range fields, and SaveRecord reads each group back through ReadCommand, writing the row
 * and the curtain's name in one SaveWithNames call. The stop group takes part only while chkExist
 * is checked.
 */
#include "curtain_dialog.h"

#include "curtain_store.h"
#include "device_dialog_controls.h"
#include "light_dialogs.h"

#include "core/data/records.h"
#include "core/ui/definition_lists.h"
#include "core/ui/language_files.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/ui_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

using namespace settings::device_ui;

namespace {

// Language section for the dialog's own titles; its other texts come from the Public, scene setup
// and channel setup sections.
const char kSection[] = "frmSettings_Curtain_Setup";
// The design names' endings of the three groups (the open group's
// parameter fields spell it in lower case).
struct GroupNames {
    const char* upper;
    const char* lower;
    const char* title;
};
constexpr GroupNames kGroupNames[] = {{"Open", "open", "Settings for curtain open"},
                                      {"Close", "close", "Settings for curtain close"},
                                      {"Stop", "stop", "Settings for curtain stop"}};

// Reads a run time field as a whole number no lower than 0: blanks around it are trimmed, text
// that is not a number gives 0, and "-5" also gives 0.
int Number(const QLineEdit* edit) {
    return std::max(0, edit->text().trimmed().toInt());
}

} // namespace

TfrmSettings_Curtain_Setup::TfrmSettings_Curtain_Setup(const page::PageContext& context, QWidget* parent)
    : page::FormPage(context, QStringLiteral("frmSettings_Curtain_Setup"),
                     page::Chrome::FullPageWithClose().WithTitle(), parent) {
    Build();
}

void TfrmSettings_Curtain_Setup::CreateControls() {
    Caption(this, "lblCurRoom", {20, 78, 150, 34}, "Room:");
    lblCurRoomValue = Value(this, "lblCurRoomValue", {180, 78, 330, 34});
    lblCurCurtainID = Caption(this, "lblCurCurtainID", {520, 78, 150, 34}, "ID:");
    lblCurCurtainIDValue = Value(this, "lblCurCurtainIDValue", {680, 78, 120, 34});
    Caption(this, "lblDeviceName", {20, 120, 150, 36}, "Name:");
    editDeviceName = Field(this, "editDeviceName", {180, 120, 330, 36}, settings::kCurtainNameLength);
    Caption(this, "lblSubnetID", {20, 164, 150, 36}, "Subnet ID:");
    seSubnetID = Field(this, "seSubnetID", {180, 164, 90, 36}, 3);
    Caption(this, "lblDeviceID", {280, 164, 140, 36}, "Device ID:");
    seDeviceID = Field(this, "seDeviceID", {430, 164, 90, 36}, 3);
    chkExist = CheckBox(this, "chkExist", {690, 164, 320, 36}, "Enabled \"stop\" function");

    // Builds the open, close and stop groups side by side, each 326 wide at x = 12 + a * 334 (12,
    // 346, 680). The index a is also the Action value, so groups[a] matches kOpen, kClose and
    // kStop. Object names use the upper or lower ending field by field and are kept exactly as
    // given.
    for (int a = 0; a < 3; ++a) {
        const GroupNames& n = kGroupNames[a];
        const QString up = QLatin1String(n.upper), low = QLatin1String(n.lower);
        ActionGroup& g = groups[size_t(a)];
        g.group = Group(this, "grpFor" + up, QRect(12 + a * 334, 210, 326, 300), QLatin1String(n.title));
        QWidget* p = g.group;
        Caption(p, "lblType_" + up, {6, 28, 96, 34}, "Type:", 16);
        g.cboType = Picker(p, "cboTypeFor" + up, {108, 28, 206, 34});
        Caption(p, "lblFirstPara_" + up, {6, 76, 96, 34}, "Param. 1:", 16);
        g.seFirstPara = Field(p, "seFirstPara_" + low, {108, 76, 80, 34}, 3);
        g.lblHintFirstPara =
            ui::MakeLabel(p, "lblHint_FirstPara_" + low, {194, 76, 128, 34}, ui::TextLook(14));
        Caption(p, "lblSecondPara_" + up, {6, 124, 96, 34}, "Param. 2:", 16);
        g.seSecondPara = Field(p, "seSecondPara_" + up, {108, 124, 80, 34}, 3);
        // The two pickers lie exactly over the second parameter's field.
        g.cboUniversalSwitch = Picker(p, "cboUniversalSwitch_" + up, {108, 124, 206, 34});
        g.cboCurtainStatus = Picker(p, "cboCurtainStatus_" + up, {108, 124, 206, 34});
        g.lblHintSecondPara =
            ui::MakeLabel(p, "lblHint_SecondPara_" + low, {108, 162, 206, 28}, ui::TextLook(14));
        g.lblRunTime = Caption(p, "lblRunTime_" + up, {6, 200, 150, 34}, "Run time(mm:ss):", 15);
        // Three digits, so the minutes of any stored run time fit (up to 255).
        g.seMinute = Field(p, "seMinute_" + low, {162, 200, 60, 34}, 3);
        g.seSecond = Field(p, "seSecond_" + low, {230, 200, 60, 34}, 2);
        // Both pickers start hidden, so the typed second parameter shows until TypeChange picks a
        // type that needs a list.
        g.cboUniversalSwitch->hide();
        g.cboCurtainStatus->hide();
    }
    imgSave = ui::MakeTileImage(this, "imgSave", {462, 526, 100, 90});
    lblSave = ui::MakeLabel(this, "lblSave", {412, 616, 200, 28},
                            ui::CaptionLook(Qt::AlignHCenter | Qt::AlignTop), "Save");
}

void TfrmSettings_Curtain_Setup::ConnectHandlers() {
    // Each type picker calls TypeChange with its own group's Action, captured by index; toggling
    // chkExist only shows or hides the stop group.
    WireSave(new ui::TouchButton(imgSave, lblSave));
    for (int a = 0; a < 3; ++a)
        connect(groups[size_t(a)].cboType, &QComboBox::currentIndexChanged, this,
                [this, a] { TypeChange(Action(a)); });
    connect(chkExist, &QCheckBox::toggled, this, [this] { chkExistClick(); });
}

void TfrmSettings_Curtain_Setup::FormCreate() {
    ui::LoadSavePicture(imgSave);
    for (ActionGroup& g : groups) {
        // Keeps the type picker quiet while it is filled: adding the first item to an empty
        // QComboBox selects it, which would otherwise run TypeChange. The blocker is released at
        // the end of each group's pass, after the index is set back to -1.
        const QSignalBlocker quiet(g.cboType);
        for (const int type : settings::CurtainCommandTypes())
            g.cboType->addItem(GetControlTypeName(type), type);
        g.cboType->setCurrentIndex(-1);
        // The status list keeps each status's ID as item data, while ReadCommand and ShowCommand
        // match statuses by their shown text.
        for (const auto& status : DefinitionLists.CurtainStatuses)
            g.cboCurtainStatus->addItem(status.Remark, status.ID);
        FillUniversalSwitchStatusCombo(g.cboUniversalSwitch);
        g.cboCurtainStatus->setCurrentIndex(-1);
        g.cboUniversalSwitch->setCurrentIndex(-1);
        g.lblHintFirstPara->clear();
        g.lblHintSecondPara->clear();
    }
    // Fields start at 0 with no type chosen; chkExistClick then matches the stop group to the
    // checkbox's current state.
    ResetCurtainFields();
    chkExistClick();
}

void TfrmSettings_Curtain_Setup::LoadTexts() {
    ui::LoadFormTexts(this);
    if (lblClose) lblClose->setText(Context().Text("Public", "00002", "Back"));
}

void TfrmSettings_Curtain_Setup::Load(const page::PageArgs& args) {
    // The panel builds these arguments: mode 1 adds and 2 modifies, and curtainID is 0 for an add.
    const auto a = page::ArgsAs<settings::CurtainDialogArgs>(args);
    InitDialog(a.mode, a.roomID, a.curtainName, a.curtainID, a.roomName);
}

void TfrmSettings_Curtain_Setup::InitDialog(int mode, int roomID, const QString& curtainName, int curtainID,
                                            const QString& roomName) {
    // Any mode other than kModify is treated as an add, so an unknown mode never loads a row.
    Mode = mode == kModify ? kModify : kAdd;
    RoomID = roomID;
    CurtainID = curtainID;
    lblCurRoomValue->setText(roomName);
    lblCurCurtainIDValue->setText(QString::number(curtainID));
    // The name given is cut to the length the name field allows.
    editDeviceName->setText(curtainName.left(settings::kCurtainNameLength));
    lblCurCurtainID->setVisible(Mode == kModify);
    lblCurCurtainIDValue->setVisible(Mode == kModify);
    if (Mode == kAdd) {
        lblTitle->setText(Context().Text(kSection, "00001", "Add curtain"));
        lblSave->setText(Context().Text("frmSettings_Scene_Setup", "00004", "Add"));
        ResetCurtainFields();
    } else {
        lblTitle->setText(Context().Text(kSection, "00002", "Modify curtain"));
        lblSave->setText(Context().Text("Public", "00032", "Save"));
        LoadCurtainRow();
    }
    // Runs after either branch so the stop group's visibility follows the checkbox as
    // LoadCurtainRow left it.
    chkExistClick();
}

void TfrmSettings_Curtain_Setup::ResetCurtainFields() {
    seSubnetID->setText("0");
    seDeviceID->setText("0");
    for (ActionGroup& g : groups) {
        // An index of -1 leaves no type chosen, and TypeChange returns early for it, so this
        // resets values only.
        g.cboType->setCurrentIndex(-1);
        for (QLineEdit* e : {g.seFirstPara, g.seSecondPara, g.seMinute, g.seSecond})
            e->setText("0");
    }
}

void TfrmSettings_Curtain_Setup::ShowCommand(Action action, const settings::CurtainCommand& command) {
    ActionGroup& g = groups[size_t(action)];
    // A type whose name is not in the list makes findText give -1, leaving no type chosen. Qt
    // signals currentIndexChanged only on a change, hence the direct TypeChange call.
    g.cboType->setCurrentIndex(g.cboType->findText(GetControlTypeName(command.type)));
    TypeChange(action); // also when the index stayed
    g.seFirstPara->setText(QString::number(command.first));
    // Type 2 takes its second parameter from the universal switch list and type 7 from the curtain
    // status list, each matched by name; any other type shows the number in the field.
    if (command.type == 2)
        g.cboUniversalSwitch->setCurrentIndex(
            g.cboUniversalSwitch->findText(GetUniversalSwitchStatusName(command.second)));
    else if (command.type == 7)
        g.cboCurtainStatus->setCurrentIndex(
            g.cboCurtainStatus->findText(GetCurtainStatusName(command.second)));
    else
        g.seSecondPara->setText(QString::number(command.second));
    // The stored run time is in seconds: 125 shows as 2 minutes and 5 seconds.
    g.seMinute->setText(QString::number((command.third / 60) % 256));
    g.seSecond->setText(QString::number(command.third % 60));
}

void TfrmSettings_Curtain_Setup::LoadCurtainRow() {
    // When ReadCurtain gives no row, the fields are reset as for an add, while Mode stays kModify.
    const std::optional<settings::Curtain> c = settings::ReadCurtain(Context().Database(), RoomID, CurtainID);
    if (!c) {
        ResetCurtainFields();
        return;
    }
    seSubnetID->setText(QString::number(c->SubNetID));
    seDeviceID->setText(QString::number(c->DeviceID));
    ShowCommand(kOpen, c->open);
    ShowCommand(kClose, c->close);
    // The stop command is shown only when it is enabled; otherwise the stop group keeps its
    // earlier values.
    if (c->stopEnabled) ShowCommand(kStop, c->stop);
    // Set after the commands are shown; its toggled signal shows or hides the stop group when the
    // state changes.
    chkExist->setChecked(c->stopEnabled);
}

void TfrmSettings_Curtain_Setup::TypeChange(Action action) {
    ActionGroup& g = groups[size_t(action)];
    // With no type chosen, index -1 gives empty text, so nothing changes.
    if (g.cboType->currentText().isEmpty()) return;
    const int type = g.cboType->currentData().toInt();
    // Types 2 and 7 hide the typed second parameter and show the picker lying over it; all other
    // types use the field.
    g.seSecondPara->setVisible(type != 2 && type != 7);
    g.cboUniversalSwitch->setVisible(type == 2);
    g.cboCurtainStatus->setVisible(type == 7);
    g.lblHintFirstPara->setText(GetParameterCaption(type, 1));
    g.lblHintSecondPara->setText(GetParameterCaption(type, 2));
    g.seFirstPara->show();
    // The run time row shows only for channel command types, yet ReadCommand still reads the open
    // and close run times while they are hidden.
    const bool runTime = IsChannelCommandType(type);
    for (QWidget* w : {static_cast<QWidget*>(g.lblRunTime), static_cast<QWidget*>(g.seMinute),
                       static_cast<QWidget*>(g.seSecond)})
        w->setVisible(runTime);
}

void TfrmSettings_Curtain_Setup::chkExistClick() {
    groups[kStop].group->setVisible(chkExist->isChecked());
}

QString TfrmSettings_Curtain_Setup::CheckInput() const {
    // The module address and every parameter field on screen: 0 to 254.
    std::vector<QLineEdit*> fields{seSubnetID, seDeviceID};
    for (int a = 0; a < 3; ++a) {
        // The stop group is last (kStop is 2), so break skips only that group while it is off.
        if (a == kStop && !chkExist->isChecked()) break;
        const ActionGroup& g = groups[size_t(a)];
        // Only fields on screen are checked: for types 2 and 7 the second parameter comes from a
        // picker and its field is hidden.
        for (QLineEdit* e : {g.seFirstPara, g.seSecondPara})
            if (!e->isHidden()) fields.push_back(e);
    }
    // The first field that ParseIntInRange refuses for 0 to 254 gets focus with its text selected
    // and ends the check; an empty result means every field passed.
    for (QLineEdit* e : fields) {
        if (settings::ParseIntInRange(e->text(), 0, 254)) continue;
        e->setFocus();
        e->selectAll();
        return Context().Text("frmSettings_Channel_Setup", "00008", "Please enter a whole number.");
    }
    return {};
}

settings::CurtainCommand TfrmSettings_Curtain_Setup::ReadCommand(Action action) const {
    const ActionGroup& g = groups[size_t(action)];
    settings::CurtainCommand c;
    // When no type is chosen, settings::kNoCommandType is saved.
    c.type = g.cboType->currentIndex() < 0 ? settings::kNoCommandType : g.cboType->currentData().toInt();
    c.first = g.seFirstPara->text().trimmed().toInt();
    // An unchosen universal switch status saves 0 and an unchosen curtain status saves 2;
    // otherwise the picker's text is turned back into an ID by name.
    if (c.type == 2)
        c.second = g.cboUniversalSwitch->currentIndex() < 0
                       ? 0
                       : GetUniversalSwitchStatusID(g.cboUniversalSwitch->currentText());
    else if (c.type == 7)
        c.second = g.cboCurtainStatus->currentIndex() < 0
                       ? 2
                       : GetCurtainStatusID(g.cboCurtainStatus->currentText());
    else
        c.second = g.seSecondPara->text().trimmed().toInt();
    // The stop action's run time counts only while its fields are on screen.
    const bool timeShown = !g.seMinute->isHidden() && !g.seSecond->isHidden();
    // Open and close always store a run time, capped at kMaxCurtainRunTime; for example, 2 minutes
    // and 75 seconds give 2 * 60 + 75 = 195. A stop whose run time fields are hidden keeps third
    // as CurtainCommand starts it.
    if (action != kStop || timeShown)
        c.third = std::min(Number(g.seMinute) * 60 + Number(g.seSecond), settings::kMaxCurtainRunTime);
    return c;
}

bool TfrmSettings_Curtain_Setup::SaveRecord() {
    if (RoomID <= 0) return false; // opened without a room: nothing to write
    settings::Curtain c;
    c.RoomID = RoomID;
    c.ID = CurtainID;
    c.SubNetID = seSubnetID->text().trimmed().toInt();
    c.DeviceID = seDeviceID->text().trimmed().toInt();
    c.open = ReadCommand(kOpen);
    c.close = ReadCommand(kClose);
    c.stopEnabled = chkExist->isChecked();
    // A disabled stop is not read, so c.stop stays as settings::Curtain starts it.
    if (c.stopEnabled) c.stop = ReadCommand(kStop);
    // The name goes to the names file under CurtainName_Of_Room; its key is filled in only inside
    // the write below, once the curtain's ID is known.
    std::vector<page::NameWrite> curtainName{
        {QStringLiteral("CurtainName_Of_Room"), {}, editDeviceName->text()}};
    // Kept so that a failed save puts CurtainID back, even when an add had already taken a new ID
    // from InsertCurtain.
    const int before = CurtainID;
    const bool saved = Context().SaveWithNames(
        [&] {
            if (Mode == kAdd) {
                const std::optional<int> id = settings::InsertCurtain(Context().Database(), c);
                if (!id) return false;
                CurtainID = *id;
            } else if (!settings::UpdateCurtain(Context().Database(), c)) {
                return false;
            }
            // For an add, the key uses the ID just returned by InsertCurtain: room 3 and new
            // curtain 7 give RoomItemKey(3, 7).
            curtainName.front().key = settings::RoomItemKey(RoomID, CurtainID);
            return true;
        },
        curtainName);
    if (!saved) {
        CurtainID = before;
        return false;
    }
    // Marking the data changed lets the curtain panel see result::DataChanged and reload its list.
    MarkDataChanged();
    return true;
}
