// The on/off device dialog: adds a device of a generic kind to a room, or
// changes its name and its on and off captions (names file only). Refuses
// nothing: empty texts are saved. marks its data changed (result::kDataChanged) and closes
// after it saved.
#pragma once

#include "core/page/form_page.h"

#include <QMetaType>

class QLabel;
class QLineEdit;

namespace ui {
class TouchButton;
}

namespace settings {
// What the device configuration page opens the dialog with.
struct OnOffDialogArgs {
    int mode = 1; // 1 add, 2 modify
    int roomID = 0;
    QString roomName;
    QString offRemark, onRemark, deviceRemark;
    int deviceID = 0;
    QString kindName;
    int systemID = 0;
};
} // namespace settings
Q_DECLARE_METATYPE(settings::OnOffDialogArgs)

class TfrmSettings_OnOffDevice_Setup : public page::FormPage {
    Q_OBJECT
  public:
    static constexpr int kAdd = 1, kModify = 2;
    explicit TfrmSettings_OnOffDevice_Setup(const page::PageContext& context, QWidget* parent = nullptr);

    void Load(const page::PageArgs& args) override;
    void InitDialog(const settings::OnOffDialogArgs& args);
    QString CheckInput() const override { return {}; }

    int Mode = kAdd;
    int RoomID = 0;
    int SystemID = 0;
    int DeviceID = 0;
    QLabel* lblCurRoomValue = nullptr;
    QLineEdit* editDeviceRemark = nullptr;
    QLineEdit* editOnRemark = nullptr;
    QLineEdit* editOffRemark = nullptr;
    ui::TImage* imgSave = nullptr;
    QLabel* lblSave = nullptr;

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;
    bool SaveRecord() override;

  private:
    ui::TouchButton* saveButton_ = nullptr;
};
