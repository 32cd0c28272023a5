// The curtain dialog: adds a curtain to a room or modifies one, its module
// address and for opening, closing and (when the curtain has one) stopping a
// command type with its parameters. marks its data changed (result::kDataChanged) and closes
// after it saved; a refused field or a failed write keeps it open.
#pragma once

#include "core/page/form_page.h"

#include <QMetaType>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace settings {
struct CurtainCommand;
// What the device configuration page opens the dialog with.
struct CurtainDialogArgs {
    int mode = 1; // 1 add, 2 modify
    int roomID = 0;
    QString curtainName;
    int curtainID = 0;
    QString roomName;
};
} // namespace settings
Q_DECLARE_METATYPE(settings::CurtainDialogArgs)

class TfrmSettings_Curtain_Setup : public page::FormPage {
    Q_OBJECT
  public:
    static constexpr int kAdd = 1, kModify = 2;
    enum Action { kOpen, kClose, kStop };
    // The controls of one action's group.
    struct ActionGroup {
        QGroupBox* group = nullptr;
        QComboBox* cboType = nullptr;
        QLineEdit* seFirstPara = nullptr;
        QLineEdit* seSecondPara = nullptr;
        QComboBox* cboUniversalSwitch = nullptr;
        QComboBox* cboCurtainStatus = nullptr;
        QLabel* lblRunTime = nullptr;
        QLineEdit* seMinute = nullptr;
        QLineEdit* seSecond = nullptr;
        QLabel* lblHintFirstPara = nullptr;
        QLabel* lblHintSecondPara = nullptr;
    };

    explicit TfrmSettings_Curtain_Setup(const page::PageContext& context, QWidget* parent = nullptr);

    void Load(const page::PageArgs& args) override;
    void InitDialog(int mode, int roomID, const QString& curtainName, int curtainID, const QString& roomName);
    void LoadCurtainRow();
    void ResetCurtainFields();
    // A group's type change: shows the second parameter's field or picker,
    // the hints and the run time for the chosen type.
    void TypeChange(Action action);
    void chkExistClick();
    QString CheckInput() const override;

    int Mode = kAdd;
    int RoomID = 0;
    int CurtainID = 0;

    QLabel* lblCurRoomValue = nullptr;
    QLabel* lblCurCurtainID = nullptr;
    QLabel* lblCurCurtainIDValue = nullptr;
    QLineEdit* editDeviceName = nullptr;
    QLineEdit* seSubnetID = nullptr;
    QLineEdit* seDeviceID = nullptr;
    QCheckBox* chkExist = nullptr;
    std::array<ActionGroup, 3> groups;
    ui::TImage* imgSave = nullptr;
    QLabel* lblSave = nullptr;

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;
    bool SaveRecord() override;

  private:
    void ShowCommand(Action action, const settings::CurtainCommand& command);
    settings::CurtainCommand ReadCommand(Action action) const;
};
