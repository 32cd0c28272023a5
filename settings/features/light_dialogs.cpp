/*
 * Two settings dialogs built on FormPage: one adds or modifies a light channel of a room, the
 * other adds a lighting scene or renames one. Each builds its controls and takes its mode and room
 * from the page arguments in Load, through InitDialog. CheckInput returns a message when the input
 * is refused. SaveRecord writes through Context().SaveWithNames, which pairs the database write
 * with the item's name in the names file. The names-file key comes from RoomItemKey, so a new
 * item's key is only known once its row has an ID.
 */
#include "light_dialogs.h"

#include "light_store.h"

#include "core/ui/controls.h"
#include "core/ui/language_files.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/touch_check.h"
#include "core/ui/ui_state.h"
#include "core/ui/widgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

namespace settings {
// Room 2 and item 5 give "2-5"; the same form serves lights and scenes, under their own names-file
// sections.
QString RoomItemKey(int roomID, int itemID) {
    return QStringLiteral("%1-%2").arg(roomID).arg(itemID);
}
} // namespace settings

namespace {

const char kLightDialogsSection[] = "frmSettings_Channel_Setup";

QLabel* Caption(QWidget* parent, const char* name, const QRect& place, const QString& text) {
    return ui::MakeLabel(parent, name, place, ui::TextLook(18, true, Qt::AlignRight | Qt::AlignVCenter),
                         text);
}

QLineEdit* Field(QWidget* parent, const char* name, const QRect& place, int maxLength) {
    return ui::MakeTextField(parent, name, place, 18, maxLength);
}

// Trimmed text as an integer; text that does not parse gives 0.
int Number(const QLineEdit* edit) {
    return edit->text().trimmed().toInt();
}

} // namespace

// ---- The light channel dialog ------------------------------------------------------

TfrmSettings_Channel_Setup::TfrmSettings_Channel_Setup(const page::PageContext& context, QWidget* parent)
    : page::FormPage(context, QStringLiteral("frmSettings_Channel_Setup"),
                     page::Chrome::FullPageWithClose().WithTitle(), parent) {
    Build();
}

void TfrmSettings_Channel_Setup::CreateControls() {
    Caption(this, "lblCurRoom", {40, 90, 220, 36}, "Room:");
    lblCurRoomValue = ui::MakeLabel(this, "lblCurRoomValue", {270, 90, 400, 36}, ui::TextLook(18, true));
    Caption(this, "lblOrderID", {40, 140, 220, 36}, "Order ID:");
    // Nine digits keep the order ID within the range of int.
    editOrderID = Field(this, "editOrderID", {270, 140, 100, 36}, 9);
    Caption(this, "lblLightRemark", {40, 190, 220, 36}, "Name:");
    editLightRemark = Field(this, "editLightRemark", {270, 190, 330, 36}, settings::kLightNameLength);
    Caption(this, "lblSubnetID", {40, 240, 220, 36}, "Subnet ID:");
    // Three characters are enough for the accepted 0 to 254 of subnet, device and channel.
    editSubnetID = Field(this, "editSubnetID", {270, 240, 100, 36}, 3);
    Caption(this, "lblDeviceID", {40, 290, 220, 36}, "Device ID:");
    editDeviceID = Field(this, "editDeviceID", {270, 290, 100, 36}, 3);
    Caption(this, "lblChns", {40, 340, 220, 36}, "Channel:");
    editChns = Field(this, "editChns", {270, 340, 100, 36}, 3);
    Caption(this, "lblBrightnessCaption", {40, 390, 220, 36}, "Brightness:");
    sbarBrightness = new QSlider(Qt::Horizontal, this);
    sbarBrightness->setObjectName("sbarBrightness");
    sbarBrightness->setGeometry(270, 390, 330, 36);
    // Percent, the same scale as the stored LightLevel.
    sbarBrightness->setRange(0, 100);
    lblBrightness = ui::MakeLabel(this, "lblBrightness", {610, 390, 80, 36}, ui::TextLook(18, true));
    chkCanDim = new ui::TouchCheckBox("Can dim", this);
    chkCanDim->setObjectName("chkCanDim");
    chkCanDim->setGeometry(700, 390, 160, 36);
    QFont font("Arial");
    font.setPixelSize(18);
    chkCanDim->setFont(font);
    QPalette white = chkCanDim->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    chkCanDim->setPalette(white);
    Caption(this, "lblRunOn", {40, 440, 220, 36}, "On time (0-60 MIN):");
    // Each running time is split into a minutes field and a seconds field of two characters each;
    // SaveRecord joins them into seconds.
    speditMinuteOfOn = Field(this, "speditMinuteOfOn", {270, 440, 70, 36}, 2);
    speditSecondOfOn = Field(this, "speditSecondOfOn", {350, 440, 70, 36}, 2);
    Caption(this, "lblRunOff", {40, 490, 220, 36}, "Off time (0-60 MIN):");
    speditMinuteOfOff = Field(this, "speditMinuteOfOff", {270, 490, 70, 36}, 2);
    speditSecondOfOff = Field(this, "speditSecondOfOff", {350, 490, 70, 36}, 2);
    ui::MakeLabel(this, "lblMMSS", {430, 440, 120, 36}, ui::TextLook(16, false), "MM : SS");
    lblTotal = Caption(this, "lblTotal", {40, 560, 220, 36}, "Total:");
    lblTotalValue = ui::MakeLabel(this, "lblTotalValue", {270, 560, 100, 36}, ui::TextLook(18, true));
    imgSave = ui::MakeTileImage(this, "imgSave", {880, 120, 100, 90});
    lblSave = ui::MakeLabel(this, "lblSave", {850, 212, 160, 28},
                            ui::CaptionLook(Qt::AlignHCenter | Qt::AlignTop), "Save");
}

void TfrmSettings_Channel_Setup::ConnectHandlers() {
    WireSave(new ui::TouchButton(imgSave, lblSave));
    // The percentage label follows the slider, including changes made in code such as the reset to
    // 100 in chkCanDimClick.
    connect(sbarBrightness, &QSlider::valueChanged, this,
            [this](int value) { lblBrightness->setText(QString::number(value) + "%"); });
    connect(chkCanDim, &QCheckBox::toggled, this, [this] { chkCanDimClick(); });
}

void TfrmSettings_Channel_Setup::FormCreate() {
    ui::LoadSavePicture(imgSave);
    // Defaults for a new light: dimmable at full brightness, with both running times zero.
    chkCanDim->setChecked(true);
    sbarBrightness->setValue(100);
    lblBrightness->setText("100%");
    for (QLineEdit* time : {speditMinuteOfOn, speditSecondOfOn, speditMinuteOfOff, speditSecondOfOff})
        time->setText("0");
}

void TfrmSettings_Channel_Setup::LoadTexts() {
    ui::LoadFormTexts(this);
    lblTotal->setText(Context().Text("MSG_New", "00166", "Total:"));
    if (lblClose) lblClose->setText(Context().Text("Public", "00002", "Back"));
}

// A light that cannot dim keeps its slider disabled at 100, matching the 100 % that the store
// writes for such lights.
void TfrmSettings_Channel_Setup::chkCanDimClick() {
    sbarBrightness->setEnabled(chkCanDim->isChecked());
    if (!chkCanDim->isChecked()) sbarBrightness->setValue(100);
}

void TfrmSettings_Channel_Setup::Load(const page::PageArgs& args) {
    // The arguments are read as LightDialogArgs and handed to InitDialog.
    const auto a = page::ArgsAs<settings::LightDialogArgs>(args);
    InitDialog(a.mode, a.roomID, a.lightID, a.roomName);
}

void TfrmSettings_Channel_Setup::ShowLightCount() {
    lblTotalValue->setText(QString::number(settings::LightCount(Context().Database(), RoomID)));
}

void TfrmSettings_Channel_Setup::InitDialog(int mode, int roomID, int lightID, const QString& roomName) {
    // Any mode other than kModify, 0 included, is treated as adding.
    Mode = mode == kModify ? kModify : kAdd;
    RoomID = roomID;
    lblCurRoomValue->setText(roomName);
    // The count of the room's lights is shown only while adding, where it grows after each save.
    lblTotal->setVisible(Mode == kAdd);
    lblTotalValue->setVisible(Mode == kAdd);
    if (Mode == kAdd) {
        lblTitle->setText(Context().Text(kLightDialogsSection, "00001", "Add light"));
        // The suggested order ID is one past the room's highest, or 1 for an empty room.
        editOrderID->setText(QString::number(settings::NextLightOrderID(Context().Database(), roomID)));
        lblSave->setText(Context().Text("frmSettings_Scene_Setup", "00004", "Add"));
        ShowLightCount();
        return;
    }
    lblTitle->setText(Context().Text(kLightDialogsSection, "00002", "Modify light"));
    lblSave->setText(Context().Text("public", "00032", "Save"));
    // LightID is set only in modify mode; an added light gets its ID from InsertLight.
    LightID = lightID;
    const std::optional<settings::Light> light = settings::ReadLight(Context().Database(), roomID, lightID);
    // If the light cannot be read, the fields keep their earlier contents.
    if (!light) return;
    // The name lives in the names file, not in the table, and is cut to the field's length.
    editLightRemark->setText(Context()
                                 .Name("LightRemark", settings::RoomItemKey(roomID, lightID))
                                 .left(settings::kLightNameLength));
    editOrderID->setText(QString::number(light->OrderID));
    editSubnetID->setText(QString::number(light->SubNetID));
    editDeviceID->setText(QString::number(light->DeviceID));
    editChns->setText(QString::number(light->Channel));
    sbarBrightness->setValue(light->LightLevel);
    // Stored seconds are split across the two fields: 125 gives 2 minutes and 5 seconds.
    speditMinuteOfOn->setText(QString::number(light->RunTimeOfON / 60));
    speditSecondOfOn->setText(QString::number(light->RunTimeOfON % 60));
    speditMinuteOfOff->setText(QString::number(light->RunTimeOfOff / 60));
    speditSecondOfOff->setText(QString::number(light->RunTimeOfOff % 60));
    chkCanDim->setChecked(light->CanDimming);
    // Called directly because setChecked emits toggled only when the state changes, so an already
    // checked box would otherwise leave the slider's enabled state as it was.
    chkCanDimClick();
}

QString TfrmSettings_Channel_Setup::CheckInput() const {
    using settings::LightInputError;
    int field = 0;
    // The running-time fields are passed in the order on minutes, off minutes, on seconds, off
    // seconds. The fields array below repeats this order, so the returned index picks the right
    // edit.
    const LightInputError error = settings::CheckLightInput(
        {speditMinuteOfOn->text(), speditMinuteOfOff->text(), speditSecondOfOn->text(),
         speditSecondOfOff->text(), editLightRemark->text(), editSubnetID->text(), editDeviceID->text(),
         editChns->text(), editOrderID->text()},
        &field);
    switch (error) {
    case LightInputError::RunTime: {
        // On minutes typed as 61 fail first with field 0, so speditMinuteOfOn gets the focus with
        // its text selected.
        QLineEdit* fields[] = {speditMinuteOfOn, speditMinuteOfOff, speditSecondOfOn, speditSecondOfOff};
        fields[field]->setFocus();
        fields[field]->selectAll();
        return Context().Text(kLightDialogsSection, "00008", "Please enter a whole number.");
    }
    // The order ID only has to be a whole number, so it shares message 00008.
    case LightInputError::Order:
        return Context().Text(kLightDialogsSection, "00008", "Please enter a whole number.");
    case LightInputError::NameEmpty:
        return Context().Text(kLightDialogsSection, "00003", "Please enter the light's name.");
    case LightInputError::Subnet:
        return Context().Text(kLightDialogsSection, "00004", "The subnet ID must be 0 to 254.");
    case LightInputError::Device:
        return Context().Text(kLightDialogsSection, "00005", "The device ID must be 0 to 254.");
    case LightInputError::Channel:
        return Context().Text(kLightDialogsSection, "00006", "The channel must be 0 to 254.");
    case LightInputError::None:
        break;
    }
    // An empty string means the input was accepted.
    return {};
}

bool TfrmSettings_Channel_Setup::SaveRecord() {
    settings::Light light;
    light.RoomID = RoomID;
    light.LightID = LightID;
    light.SubNetID = Number(editSubnetID);
    light.DeviceID = Number(editDeviceID);
    light.Channel = Number(editChns);
    light.CanDimming = chkCanDim->isChecked();
    // The slider is ignored for a light that cannot dim; the store applies the same rule.
    light.LightLevel = light.CanDimming ? sbarBrightness->value() : 100;
    // 2 minutes and 5 seconds give 125 seconds.
    light.RunTimeOfON = Number(speditMinuteOfOn) * 60 + Number(speditSecondOfOn);
    light.RunTimeOfOff = Number(speditMinuteOfOff) * 60 + Number(speditSecondOfOff);
    light.OrderID = Number(editOrderID);
    const QString name = editLightRemark->text().trimmed();
    // The key is left empty here and set once the light's ID is known.
    std::vector<page::NameWrite> lightName{{QStringLiteral("LightRemark"), {}, name}};
    if (Mode == kModify) {
        // Modifying keeps the light's ID, so its key is fixed before the write.
        lightName.front().key = settings::RoomItemKey(RoomID, LightID);
        if (!Context().SaveWithNames([&] { return settings::UpdateLight(Context().Database(), light); },
                                     lightName))
            return false;
        MarkDataChanged();
        return true;
    }
    std::optional<int> id;
    if (!Context().SaveWithNames(
            [&] {
                id = settings::InsertLight(Context().Database(), light);
                // The new light's key can only be built from the LightID that InsertLight returns,
                // so it is set inside the write.
                if (id) lightName.front().key = settings::RoomItemKey(RoomID, *id);
                return id.has_value();
            },
            lightName))
        return false;
    MarkDataChanged();
    // The dialog stays open for the next light.
    AddMemo(Context().Text("Public", "00003", "Added") + "(" + name + ")");
    // After an add, the count is refreshed, the order ID moves one past the saved one (7 to 8) and
    // the name is cleared. Subnet, device, channel, brightness and times stay as they were for the
    // next light.
    ShowLightCount();
    editOrderID->setText(QString::number(light.OrderID + 1));
    editLightRemark->clear();
    return true;
}

// ---- The scene dialog ---------------------------------------------------------------

TfrmSettings_Scene_Setup::TfrmSettings_Scene_Setup(const page::PageContext& context, QWidget* parent)
    : page::FormPage(context, QStringLiteral("frmSettings_Scene_Setup"),
                     page::Chrome::FullPageWithClose().WithTitle(), parent) {
    Build();
}

void TfrmSettings_Scene_Setup::CreateControls() {
    Caption(this, "lblCurRoom", {100, 180, 220, 36}, "Room:");
    lblCurRoomValue = ui::MakeLabel(this, "lblCurRoomValue", {330, 180, 400, 36}, ui::TextLook(18, true));
    Caption(this, "lblSceneName", {100, 240, 220, 36}, "Scene name:");
    editSceneName = Field(this, "editSceneName", {330, 240, 330, 36}, settings::kSceneNameLength);
    imgSave = ui::MakeTileImage(this, "imgSave", {462, 340, 100, 90});
    lblSave = ui::MakeLabel(this, "lblSave", {412, 432, 200, 28},
                            ui::CaptionLook(Qt::AlignHCenter | Qt::AlignTop), "Save");
}

void TfrmSettings_Scene_Setup::ConnectHandlers() {
    WireSave(new ui::TouchButton(imgSave, lblSave));
}

void TfrmSettings_Scene_Setup::FormCreate() {
    ui::LoadSavePicture(imgSave);
}

void TfrmSettings_Scene_Setup::LoadTexts() {
    ui::LoadFormTexts(this);
    if (lblClose) lblClose->setText(Context().Text("Public", "00002", "Back"));
}

void TfrmSettings_Scene_Setup::Load(const page::PageArgs& args) {
    const auto a = page::ArgsAs<settings::SceneDialogArgs>(args);
    InitDialog(a.mode, a.roomID, a.sceneName, a.sceneID, a.roomName);
}

void TfrmSettings_Scene_Setup::InitDialog(int mode, int roomID, const QString& sceneName, int sceneID,
                                          const QString& roomName) {
    // Any mode other than kRename is treated as adding.
    Mode = mode == kRename ? kRename : kAdd;
    RoomID = roomID;
    lblCurRoomValue->setText(roomName);
    // When adding, SceneID is left to SaveRecord, which sets it from the new scene row.
    if (Mode == kAdd) {
        lblSave->setText(Context().Text("frmSettings_Scene_Setup", "00004", "Add"));
        lblTitle->setText(Context().Text(kLightDialogsSection, "00009", "Add scene"));
        return;
    }
    lblSave->setText(Context().Text("frmSettings_Scene_Setup", "00005", "Rename"));
    lblTitle->setText(Context().Text(kLightDialogsSection, "00010", "Rename scene"));
    // The name comes from the arguments, cut to the field's length.
    editSceneName->setText(sceneName.left(settings::kSceneNameLength));
    SceneID = sceneID;
}

QString TfrmSettings_Scene_Setup::CheckInput() const {
    // Only an empty or blank name is refused; its length is bounded by the field.
    if (editSceneName->text().trimmed().isEmpty())
        return Context().Text("frmSettings_Scene_Setup", "00001", "Please enter the scene's name.");
    return {};
}

bool TfrmSettings_Scene_Setup::SaveRecord() {
    const QString name = editSceneName->text().trimmed();
    // Renaming touches only the names file.
    std::vector<page::NameWrite> sceneName{{QStringLiteral("SceneNameOfLighting"), {}, name}};
    // SceneID is kept so that a failed save can undo the ID the add step may have written.
    const int before = SceneID;
    const bool saved = Context().SaveWithNames(
        [&] {
            // Adding inserts the Scene row first, because the names-file key needs its SceneID.
            if (Mode == kAdd) {
                const std::optional<int> id = settings::InsertScene(Context().Database(), RoomID);
                if (!id) return false;
                SceneID = *id;
            }
            sceneName.front().key = settings::RoomItemKey(RoomID, SceneID);
            return true;
        },
        sceneName);
    if (!saved) {
        // SceneID goes back to its value before the save, so a failed add leaves no new ID behind
        // in the dialog.
        SceneID = before;
        return false;
    }
    MarkDataChanged();
    return true;
}
