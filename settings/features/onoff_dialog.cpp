/*
 * Dialog that adds an on/off device of a given kind to a room, or edits its three texts: the
 * device name and its on and off captions. Load unpacks OnOffDialogArgs, and InitDialog sets the
 * mode, IDs, title and save caption, filling the fields only when modifying. SaveRecord, wired to
 * the save button, inserts the device when adding and then writes the three texts to the names
 * file in the same SaveWithNames step. A successful save marks the data changed, and the opening
 * panel reloads on that result.
 */
#include "onoff_dialog.h"

#include "device_dialog_controls.h"
#include "onoff_store.h"

#include "core/ui/language_files.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/ui_state.h"

using namespace settings::device_ui;

namespace {
const char kOnOffDialogSection[] = "frmSettings_OnOffDevice_Setup";
}

TfrmSettings_OnOffDevice_Setup::TfrmSettings_OnOffDevice_Setup(const page::PageContext& context,
                                                               QWidget* parent)
    : page::FormPage(context, QStringLiteral("frmSettings_OnOffDevice_Setup"),
                     page::Chrome::FullPageWithClose().WithTitle(), parent) {
    Build();
}

void TfrmSettings_OnOffDevice_Setup::CreateControls() {
    Caption(this, "lblCurRoom", {100, 170, 240, 36}, "Room:");
    lblCurRoomValue = Value(this, "lblCurRoomValue", {350, 170, 400, 36});
    Caption(this, "lblDeviceRemark", {100, 230, 240, 36}, "Device remark:");
    // Each field is limited to kOnOffTextLength, the same length InitDialog cuts loaded texts to.
    editDeviceRemark = Field(this, "editDeviceRemark", {350, 230, 330, 36}, settings::kOnOffTextLength);
    Caption(this, "lblOnRemark", {100, 290, 240, 36}, "ON remark:");
    editOnRemark = Field(this, "editOnRemark", {350, 290, 330, 36}, settings::kOnOffTextLength);
    Caption(this, "lblOffRemark", {100, 350, 240, 36}, "Off remark:");
    editOffRemark = Field(this, "editOffRemark", {350, 350, 330, 36}, settings::kOnOffTextLength);
    // The caption over the blank button picture, as on the list and form buttons.
    saveButton_ = ui::MakeTouchButton(this, "imgSave", "lblSave", {442, 440, 140, 60},
                                      ui::TextLook(18, true, Qt::AlignCenter));
    imgSave = saveButton_->Picture();
    lblSave = saveButton_->Caption();
}

void TfrmSettings_OnOffDevice_Setup::ConnectHandlers() {
    WireSave(saveButton_);
}

void TfrmSettings_OnOffDevice_Setup::FormCreate() {
    // The caption shows over the button: the blank picture.
    ui::LoadBlankButtonPicture(imgSave);
}

void TfrmSettings_OnOffDevice_Setup::LoadTexts() {
    ui::LoadFormTexts(this);
    if (lblClose) lblClose->setText(Context().Text("Public", "00002", "Back"));
}

void TfrmSettings_OnOffDevice_Setup::Load(const page::PageArgs& args) {
    InitDialog(page::ArgsAs<settings::OnOffDialogArgs>(args));
}

void TfrmSettings_OnOffDevice_Setup::InitDialog(const settings::OnOffDialogArgs& a) {
    // Any mode other than 2 is treated as adding; for example, 0 or 3 open the add dialog.
    Mode = a.mode == kModify ? kModify : kAdd;
    RoomID = a.roomID;
    SystemID = a.systemID;
    lblCurRoomValue->setText(a.roomName);
    // The kind's name follows the title in brackets, or is left out when empty.
    const QString kind = a.kindName.isEmpty() ? QString() : "(" + a.kindName + ")";
    if (Mode == kAdd) {
        lblTitle->setText(Context().Text(kOnOffDialogSection, "lblTitle", "Add device") + kind);
        lblSave->setText(Context().Text("frmSettings_Scene_Setup", "00004", "Add"));
        // Adding returns here: DeviceID is set only by the insert on save.
        return;
    }
    lblTitle->setText(Context().Text(kOnOffDialogSection, "00002", "Modify device") + kind);
    lblSave->setText(Context().Text("Public", "00032", "Save"));
    DeviceID = a.deviceID;
    // Texts longer than the field limit are cut to it.
    editDeviceRemark->setText(a.deviceRemark.left(settings::kOnOffTextLength));
    editOnRemark->setText(a.onRemark.left(settings::kOnOffTextLength));
    editOffRemark->setText(a.offRemark.left(settings::kOnOffTextLength));
}

bool TfrmSettings_OnOffDevice_Setup::SaveRecord() {
    if (RoomID <= 0 || SystemID <= 0) return false; // opened without a room and kind: nothing to write
    // The texts as typed; empty ones are written too.
    using settings::OnOffText;
    std::vector<page::NameWrite> texts;
    // Restored on failure, so a failed add does not keep the ID its insert returned.
    const int before = DeviceID;
    const bool saved = Context().SaveWithNames(
        [&] {
            if (Mode == kAdd) {
                // Only adding inserts a row; modifying keeps DeviceID and rewrites the texts.
                const std::optional<int> id =
                    settings::InsertOnOffDevice(Context().Database(), RoomID, SystemID);
                if (!id) return false;
                DeviceID = *id;
            }
            // The three keys are built after the insert because they include DeviceID. Each
            // field's text is written even when empty.
            for (auto [text, edit] :
                 {std::pair{OnOffText::Name, editDeviceRemark}, std::pair{OnOffText::On, editOnRemark},
                  std::pair{OnOffText::Off, editOffRemark}})
                texts.push_back({settings::kOnOffNamesSection,
                                 settings::OnOffNameKey(RoomID, SystemID, DeviceID, text), edit->text()});
            return true;
        },
        texts);
    if (!saved) {
        DeviceID = before;
        return false;
    }
    // Reached only after a successful save. The panel that opened the dialog reloads its list when
    // DataChanged reports this result.
    MarkDataChanged();
    return true;
}
