/*
 * Dialog for one sensor in a room, shared by two sensor kinds; fourInput_ picks the stored type,
 * the contact caption, and whether the NC picker and hint labels exist. Load passes the page
 * arguments to InitDialog, which sets add or modify mode and, when modifying, fills the fields
 * from the stored row and the names file. The open button picks a wav file, and CheckInput screens
 * the number fields. SaveRecord then builds a Sensor, stages any sound copy in a FileSet, and
 * hands the row write, its four names and the staged file to SaveWithNames together. Mode, RoomID,
 * SensorID, SoundFileName and soundNotCopied_ carry state between these steps.
 */
#include "sensor_dialogs.h"

#include "device_dialog_controls.h"
#include "features_log.h"
#include "light_dialogs.h"
#include "sensor_store.h"

#include "core/data/data_root.h"
#include "core/data/failure_note.h"
#include "core/data/file_save.h"
#include "core/page/file_dialog.h"
#include "core/page/stored_file.h"
#include "core/ui/language_files.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/ui_state.h"

#include <QFileInfo>
#include <optional>

using namespace settings::device_ui;

SensorDialog::SensorDialog(const page::PageContext& context, const QString& formName, bool fourInput,
                           QWidget* parent)
    : page::FormPage(context, formName, page::Chrome::FullPageWithClose().WithTitle(), parent),
      fourInput_(fourInput) {
    // The default file chooser opens the file page filtered to wav files; imgOpenFileClick calls
    // whatever ChooseFile holds and checks it is set first.
    ChooseFile = [this] {
        return page::ChooseFile(Context(), this, {page::FileChoice::Open, {}, {"wav"}, {}});
    };
    // Called here so the build steps reach this class's overrides.
    Build();
}

TfrmSetupSensor::TfrmSetupSensor(const page::PageContext& context, QWidget* parent)
    : SensorDialog(context, QStringLiteral("frmSetupSensor"), false, parent) {}

TfrmSetup_4_input_sensor::TfrmSetup_4_input_sensor(const page::PageContext& context, QWidget* parent)
    : SensorDialog(context, QStringLiteral("frmSetup_4_input_sensor"), true, parent) {}

// Field lengths cap the text: names at the store's sensor text length, addresses at 3 characters
// and numbers at 9. cboNC is made only for the 8-in-1 sensor and stays null otherwise, which every
// later use checks.
void SensorDialog::CreateControls() {
    Caption(this, "lblZone", {20, 78, 260, 34}, "Room:");
    lblZoneValue = Value(this, "lblZoneValue", {290, 78, 300, 34});
    lblID = Caption(this, "lblID", {600, 78, 100, 34}, "ID:");
    lblIDValue = Value(this, "lblIDValue", {710, 78, 100, 34});
    const int x = 290, w = 300;
    Caption(this, "lblControlledDeviceName", {20, 120, 260, 36}, "Controlled device name:");
    editControlledDeviceName =
        Field(this, "editControlledDeviceName", {x, 120, w, 36}, settings::kSensorTextLength);
    Caption(this, "lblOKRemark", {20, 164, 260, 36}, "Normal state text:");
    editOKRemark = Field(this, "editOKRemark", {x, 164, w, 36}, settings::kSensorTextLength);
    Caption(this, "lblNotOKRemark", {20, 208, 260, 36}, "Alarm state text:");
    editNotOKRemark = Field(this, "editNotOKRemark", {x, 208, w, 36}, settings::kSensorTextLength);
    Caption(this, "lblSubnetID", {20, 252, 260, 36}, "Subnet ID:");
    editSubnetID = Field(this, "editSubnetID", {x, 252, 90, 36}, 3);
    Caption(this, "lblDeviceID", {20, 296, 260, 36}, "Device ID:");
    editDeviceID = Field(this, "editDeviceID", {x, 296, 90, 36}, 3);
    Caption(this, "lblContactNo", {20, 340, 260, 36}, fourInput_ ? "Input No.:" : "Contact No.:");
    editContactNo = Field(this, "editContactNo", {x, 340, 90, 36}, 9);
    Caption(this, "lblOrderID", {20, 384, 260, 36}, "Order ID:");
    editOrderID = Field(this, "editOrderID", {x, 384, 90, 36}, 9);
    int y = 428;
    if (!fourInput_) {
        Caption(this, "lblNC", {20, y, 260, 36}, "NC:");
        cboNC = Picker(this, "cboNC", {x, y, 150, 36});
        // The rows below move down 44 when the NC row exists, so the checkboxes start at 428 for
        // the four-input sensor and at 472 otherwise.
        y += 44;
        // The contact numbers of the multi-sensor module.
        const char* hints[] = {"lblHint", "lblHint1", "lblHint2", "lblHint3"};
        for (int i = 0; i < 4; ++i)
            ui::MakeLabel(this, hints[i], {620, 252 + i * 34, 390, 32}, ui::TextLook(15, true));
    }
    chkEnabledMsgAlarm = CheckBox(this, "chkEnabledMsgAlarm", {x, y, 300, 32}, "Enabled Message Alarm");
    chkEnabledLog = CheckBox(this, "chkEnabledLog", {x, y, 300, 32}, "Enabled Log ");
    // Hidden but still loaded and saved, so the stored log flag survives an edit.
    chkEnabledLog->hide();
    chkEnabledVOLAlarm = CheckBox(this, "chkEnabledVOLAlarm", {x, y + 36, 300, 32}, "Enabled VOL Alarm");
    Label1 = Caption(this, "Label1", {20, y + 76, 260, 36}, "VOL File:");
    editVOLPath = Field(this, "editVOLPath", {x, y + 76, 420, 36}, 260);
    // Read-only so the path can be set only through the open button, which also sets
    // SoundFileName.
    editVOLPath->setReadOnly(true);
    imgOpenFile = ui::MakeTileImage(this, "imgOpenFile", {x + 430, y + 72, 110, 44});
    lblOpenFile = ui::MakeLabel(this, "lblOpenFile", {x + 430, y + 72, 110, 44},
                                ui::TextLook(16, true, Qt::AlignCenter), "Open...");
    imgSave = ui::MakeTileImage(this, "imgSave", {880, 100, 100, 90});
    lblSave = ui::MakeLabel(this, "lblSave", {840, 192, 180, 28},
                            ui::CaptionLook(Qt::AlignHCenter | Qt::AlignTop), "Save");
}

void SensorDialog::ConnectHandlers() {
    WireSave(new ui::TouchButton(imgSave, lblSave));
    (new ui::TouchButton(imgOpenFile, lblOpenFile))->OnClick([this] { imgOpenFileClick(); });
    // Toggling the VOL alarm shows or hides the sound path controls at once.
    connect(chkEnabledVOLAlarm, &QCheckBox::toggled, this, [this] { ShowSoundControls(); });
}

void SensorDialog::FormCreate() {
    ui::LoadSavePicture(imgSave);
    ui::LoadBlankButtonPicture(imgOpenFile);
    // NC choices come from the yes/no table with translated texts and the ID as item data. Index
    // -1 leaves no choice until a sensor is loaded, and SaveRecord stores -1 for no choice.
    if (cboNC) {
        for (const auto& [id, remark] : settings::ReadYesNoChoices(Context().Database()))
            cboNC->addItem(Context().Text("define_yes_no", QString::number(id), remark), id);
        cboNC->setCurrentIndex(-1);
    }
    ShowSoundControls();
}

void SensorDialog::LoadTexts() {
    ui::LoadFormTexts(this);
    // The hint labels exist only for the 8-in-1 sensor, and findChild skips any that are missing.
    if (!fourInput_) {
        const char* hints[][3] = {{"lblHint", "00014", "Contact numbers of the module:"},
                                  {"lblHint1", "00015", "Dry contact 1: 1"},
                                  {"lblHint2", "00016", "Dry contact 2: 2"},
                                  {"lblHint3", "00017", "Motion sensor: 4"}};
        for (const auto& [name, key, fallback] : hints)
            if (auto* label = findChild<QLabel*>(name))
                label->setText(Context().Text("20100407", key, fallback));
    }
    lblTitle->setText(
        Context().Text(objectName(), "lblTitle", fourInput_ ? "4 input sensor" : "8 in 1 Sensor settings"));
    if (lblClose) lblClose->setText(Context().Text("Public", "00002", "Back"));
}

// Only hides the controls; the path and SoundFileName keep their values while the alarm is off.
void SensorDialog::ShowSoundControls() {
    const bool on = chkEnabledVOLAlarm->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(editVOLPath),
                       static_cast<QWidget*>(imgOpenFile), static_cast<QWidget*>(lblOpenFile)})
        w->setVisible(on);
}

void SensorDialog::Load(const page::PageArgs& args) {
    const auto a = page::ArgsAs<settings::SensorDialogArgs>(args);
    InitDialog(a.mode, a.roomID, a.sensorID, a.kindName, a.roomName, a.systemID);
}

void SensorDialog::InitDialog(int mode, int roomID, int sensorID, const QString&, const QString& roomName,
                              int systemID) {
    // Any mode other than kModify is treated as adding.
    Mode = mode == kModify ? kModify : kAdd;
    RoomID = roomID;
    SensorID = sensorID;
    SystemID = systemID;
    // Cleared so a sound chosen in an earlier opening of this dialog is not carried over.
    SoundFileName.clear();
    lblZoneValue->setText(roomName);
    lblID->setVisible(Mode == kModify);
    lblIDValue->setVisible(Mode == kModify);
    // When adding, the fields stay as they are and the save caption reads "Add".
    if (Mode == kAdd) {
        lblSave->setText(Context().Text("frmSettings_Scene_Setup", "00004", "Add"));
        return;
    }
    lblSave->setText(Context().Text("Public", "00032", "Save"));
    LoadSensorRow(roomID, sensorID);
}

// A row that cannot be read leaves every field except the ID as it was. The three texts come from
// the names file under the room/sensor key. An NC value not among the choices leaves the picker at
// -1. The sound is loaded only when the VOL alarm is enabled.
void SensorDialog::LoadSensorRow(int roomID, int sensorID) {
    lblIDValue->setText(QString::number(sensorID));
    const std::optional<settings::Sensor> s = settings::ReadSensor(Context().Database(), roomID, sensorID);
    if (!s) return;
    const QString key = settings::RoomItemKey(roomID, sensorID);
    editControlledDeviceName->setText(Context().Name(settings::kSensorNameSection, key));
    editOKRemark->setText(Context().Name(settings::kSensorOKSection, key));
    editNotOKRemark->setText(Context().Name(settings::kSensorNotOKSection, key));
    editSubnetID->setText(QString::number(s->SubNetID));
    editDeviceID->setText(QString::number(s->DeviceID));
    editContactNo->setText(QString::number(s->ContactNo));
    editOrderID->setText(QString::number(s->OrderID));
    if (cboNC) cboNC->setCurrentIndex(cboNC->findData(s->NC));
    chkEnabledMsgAlarm->setChecked(s->EnabledMsgAlarm);
    chkEnabledLog->setChecked(s->EnabledSaveAlarmLogToDB);
    chkEnabledVOLAlarm->setChecked(s->EnabledVOLAlarm);
    ShowSoundControls();
    if (s->EnabledVOLAlarm) {
        // The sound as stored: its name in "wav" (a stored name that would
        // leave the folder is dropped).
        SoundFileName = page::StoredFileText(data::RootPath(QStringLiteral("wav")),
                                             Context().Name(settings::kSensorSoundSection, key));
        editVOLPath->setText(SoundFileName);
    } else {
        editVOLPath->clear();
    }
}

// A cancelled or blank choice changes nothing. The path field shows the full chosen path while
// SoundFileName keeps only the name the copy will take: "/media/usb/door.wav" gives "door.wav".
void SensorDialog::imgOpenFileClick() {
    const QString chosen = ChooseFile ? ChooseFile().trimmed() : QString();
    if (chosen.isEmpty()) return;
    const QString name = QFileInfo(chosen).fileName();
    // The copy is named after the file: a name that is no plain file name
    // (one that would leave the "wav" folder) is not taken.
    if (!data::SafeJoin(data::RootPath(QStringLiteral("wav")), name)) {
        AddMemo(
            Context().Text(objectName(), "BadSoundName", "This file name cannot be used for a sound file."));
        return;
    }
    editVOLPath->setText(chosen);
    SoundFileName = name;
}

// Only the first refused field is focused and selected, and one whole-number message serves all
// four fields.
QString SensorDialog::CheckInput() const {
    using settings::SensorInputError;
    const SensorInputError error = settings::CheckSensorInput(
        {editSubnetID->text(), editDeviceID->text(), editContactNo->text(), editOrderID->text()});
    QLineEdit* refused = nullptr;
    switch (error) {
    case SensorInputError::Subnet:
        refused = editSubnetID;
        break;
    case SensorInputError::Device:
        refused = editDeviceID;
        break;
    case SensorInputError::Contact:
        refused = editContactNo;
        break;
    case SensorInputError::Order:
        refused = editOrderID;
        break;
    case SensorInputError::None:
        return {};
    }
    refused->setFocus();
    refused->selectAll();
    return Context().Text("frmSettings_Channel_Setup", "00008", "Please enter a whole number.");
}

// Only a failed sound copy has its own reason; every other failure uses the page's usual text.
QString SensorDialog::SaveFailedText() const {
    if (!soundNotCopied_) return FormPage::SaveFailedText();
    return WithSaveFailureReason(Context().Text(objectName(), QStringLiteral("SoundNotCopied"),
                                                QStringLiteral("The sound could not be copied.")));
}

// A path that resolves to a file other than wav/SoundFileName is a newly chosen sound. It is
// staged for copying, replacing a same-named file only when adding, and the set is prepared. A
// path that already is that file succeeds if the file exists. Anything else notes why and fails.
bool SensorDialog::SoundInWav(data::FileSet& files) const {
    const QString wav = data::RootPath(QStringLiteral("wav"));
    const std::optional<QString> source = page::StoredFileSource(wav, editVOLPath->text());
    if (source && *source != data::SafeJoin(wav, SoundFileName))
        return settings::AddSoundFile(files, *source, wav, SoundFileName, Mode == kAdd) && files.Prepare();
    if (source && QFileInfo(*source).isFile()) return true;
    data::NoteFailure(QStringLiteral("cannot read %1: the file is not there")
                          .arg(data::ShownPath(source.value_or(editVOLPath->text()))));
    return false;
}

bool SensorDialog::SaveRecord() {
    if (RoomID <= 0) return false; // opened without a room: nothing to write
    // A blank order becomes 0, and the field shows it, before the numbers are read.
    if (editOrderID->text().trimmed().isEmpty()) editOrderID->setText("0");
    settings::Sensor s;
    s.RoomID = RoomID;
    s.ID = SensorID;
    s.SensorTypeID = fourInput_ ? settings::kFourInputType : settings::kMultiSensorType;
    s.SubNetID = editSubnetID->text().trimmed().toInt();
    s.DeviceID = editDeviceID->text().trimmed().toInt();
    s.ContactNo = editContactNo->text().trimmed().toInt();
    s.OrderID = editOrderID->text().trimmed().toInt();
    // -1 stands for no choice, both for the four-input sensor and for an unset picker.
    s.NC = cboNC && cboNC->currentIndex() >= 0 ? cboNC->currentData().toInt() : -1;
    s.EnabledMsgAlarm = chkEnabledMsgAlarm->isChecked();
    s.EnabledSaveAlarmLogToDB = chkEnabledLog->isChecked();
    s.EnabledVOLAlarm = chkEnabledVOLAlarm->isChecked();
    s.AlarmVOLFile = SoundFileName;
    s.DeviceRemark = editControlledDeviceName->text();
    s.OKRemark = editOKRemark->text();
    s.NotOKRemark = editNotOKRemark->text();
    // The sound's name is stored only with its file in "wav": a sound chosen
    // here is copied there, whether or not the alarm plays it (a new sensor
    // replaces a file of that name, a modified one keeps it), written beside
    // the file it replaces first and put in place with the sensor's rows and
    // names, all or none. The sound loaded with the sensor is the file in
    // "wav" itself. With the alarm on, a sound that cannot be there (a copy
    // that fails, a file removed from "wav") stores nothing and says why.
    // With the alarm off the sound is not needed: one that cannot be there
    // is left out, unsaid (logged), and the sensor is saved without it.
    soundNotCopied_ = false;
    data::FileSet sound;
    bool withSound = false;
    // A sound is handled only when both a path and a target name exist.
    if (!editVOLPath->text().isEmpty() && !SoundFileName.isEmpty()) {
        const bool alarmSounds = chkEnabledVOLAlarm->isChecked();
        std::optional<data::UnwatchedStep> onTheWay;
        if (!alarmSounds) onTheWay.emplace();
        withSound = SoundInWav(sound);
        if (!withSound) {
            if (alarmSounds) {
                soundNotCopied_ = true;
                return false;
            }
            qCWarning(lcFeatures) << "sensor" << RoomID << SensorID << "saved without its sound"
                                  << editVOLPath->text() << "(the alarm does not play it)";
            // The stored name is cleared so the sensor never names a sound that is not in "wav".
            s.AlarmVOLFile.clear();
        }
    }
    std::vector<page::NameWrite> names;
    // Restored on failure so that a failed add keeps SensorID as it was and a retry does not reuse
    // an ID from a write that did not persist.
    const int before = SensorID;
    // The names are filled inside the callback, after the row write, because a new sensor's key
    // needs the ID returned by the insert.
    const bool saved = Context().SaveWithNames(
        [&] {
            if (Mode == kAdd) {
                const std::optional<int> id = settings::InsertSensor(Context().Database(), s);
                if (!id) return false;
                SensorID = *id;
            } else if (!settings::UpdateSensor(Context().Database(), s)) {
                return false;
            }
            const QString key = settings::RoomItemKey(RoomID, SensorID);
            names = {{settings::kSensorNameSection, key, editControlledDeviceName->text()},
                     {settings::kSensorOKSection, key, editOKRemark->text()},
                     {settings::kSensorNotOKSection, key, editNotOKRemark->text()},
                     {settings::kSensorSoundSection, key, s.AlarmVOLFile}};
            return true;
        },
        names, withSound ? &sound : nullptr);
    if (!saved) {
        SensorID = before;
        return false;
    }
    MarkDataChanged();
    return true;
}
