// The sensor dialogs: a contact of a multi-sensor module (TfrmSetupSensor,
// with its NC choice and the contact-number hints) or an input of a
// four-input module (TfrmSetup_4_input_sensor). Each adds or modifies one
// sensor row and its four names-file texts; a chosen alarm sound is copied
// into the "wav" folder (its name never leaves it) with them, all or none.
// While the alarm plays it, a sound that cannot be there stores nothing;
// with the alarm off the sensor is saved without it. Marks its
// data changed (result::kDataChanged) and closes after it saved.
#pragma once

#include "core/page/form_page.h"

#include <QMetaType>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace settings {
// What the device configuration page opens the dialogs with.
struct SensorDialogArgs {
    int mode = 1; // 1 add, 2 modify
    int roomID = 0;
    int sensorID = 0;
    QString kindName;
    QString roomName;
    int systemID = 0;
};
} // namespace settings
Q_DECLARE_METATYPE(settings::SensorDialogArgs)

class SensorDialog : public page::FormPage {
    Q_OBJECT
  public:
    static constexpr int kAdd = 1, kModify = 2;

    void Load(const page::PageArgs& args) override;
    void InitDialog(int mode, int roomID, int sensorID, const QString& kindName, const QString& roomName,
                    int systemID);
    void LoadSensorRow(int roomID, int sensorID);
    void ShowSoundControls();
    void imgOpenFileClick();
    QString CheckInput() const override;

    // Asks for a sound file (a full path, empty when none was chosen);
    // tests replace it.
    std::function<QString()> ChooseFile;

    bool FourInput() const { return fourInput_; }
    int Mode = kAdd;
    int RoomID = 0;
    int SensorID = 0;
    int SystemID = 0;
    QString SoundFileName; // the chosen sound's file name, without folder

    QLabel* lblZoneValue = nullptr;
    QLabel* lblID = nullptr;
    QLabel* lblIDValue = nullptr;
    QLineEdit* editControlledDeviceName = nullptr;
    QLineEdit* editOKRemark = nullptr;
    QLineEdit* editNotOKRemark = nullptr;
    QLineEdit* editSubnetID = nullptr;
    QLineEdit* editDeviceID = nullptr;
    QLineEdit* editContactNo = nullptr;
    QLineEdit* editOrderID = nullptr;
    QComboBox* cboNC = nullptr; // the multi-sensor dialog only
    QCheckBox* chkEnabledMsgAlarm = nullptr;
    QCheckBox* chkEnabledVOLAlarm = nullptr;
    QCheckBox* chkEnabledLog = nullptr; // never on screen: keeps the loaded value
    QLabel* Label1 = nullptr;
    QLineEdit* editVOLPath = nullptr;
    ui::TImage* imgOpenFile = nullptr;
    QLabel* lblOpenFile = nullptr;
    ui::TImage* imgSave = nullptr;
    QLabel* lblSave = nullptr;

  protected:
    SensorDialog(const page::PageContext& context, const QString& formName, bool fourInput, QWidget* parent);
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;
    bool SaveRecord() override;
    // "The sound could not be copied." with the reason when the sound was
    // not in "wav", the kit's line otherwise.
    QString SaveFailedText() const override;

  private:
    // Whether the chosen sound is in "wav" once files are put in place: its
    // copy there added to files and written beside the file it replaces (a
    // new sensor replaces a file of that name, a modified one keeps it), or,
    // for the sound loaded with the sensor, still there. A FailureWatch that
    // lives is told why not.
    bool SoundInWav(data::FileSet& files) const;

    bool fourInput_;
    bool soundNotCopied_ = false; // the last save stopped at the sound
};

class TfrmSetupSensor : public SensorDialog {
    Q_OBJECT
  public:
    explicit TfrmSetupSensor(const page::PageContext& context, QWidget* parent = nullptr);
};

class TfrmSetup_4_input_sensor : public SensorDialog {
    Q_OBJECT
  public:
    explicit TfrmSetup_4_input_sensor(const page::PageContext& context, QWidget* parent = nullptr);
};
