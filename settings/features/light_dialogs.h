// The light channel dialog (add: stays open for the next light; modify) and
// the scene dialog (add a scene to a room, or rename it: the name lives in
// the names file only). Both mark their data changed (result::kDataChanged) after each write.
#pragma once

#include "core/page/form_page.h"

#include <QMetaType>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSlider;
class QSpinBox;

namespace settings {
// What the device configuration page opens the dialogs with.
struct LightDialogArgs {
    int mode = 1; // 1 add, 2 modify
    int roomID = 0;
    int lightID = 0;
    QString roomName;
};
struct SceneDialogArgs {
    int mode = 1; // 1 add, 2 rename
    int roomID = 0;
    QString sceneName;
    int sceneID = 0;
    QString roomName;
};
// The names-file key of a room's light or scene ("2-5").
QString RoomItemKey(int roomID, int itemID);
} // namespace settings
Q_DECLARE_METATYPE(settings::LightDialogArgs)
Q_DECLARE_METATYPE(settings::SceneDialogArgs)

class TfrmSettings_Channel_Setup : public page::FormPage {
    Q_OBJECT
  public:
    static constexpr int kAdd = 1, kModify = 2;
    explicit TfrmSettings_Channel_Setup(const page::PageContext& context, QWidget* parent = nullptr);

    void Load(const page::PageArgs& args) override;
    void InitDialog(int mode, int roomID, int lightID, const QString& roomName);
    QString CheckInput() const override;
    void chkCanDimClick();

    int Mode = kAdd;
    int RoomID = 0;
    int LightID = 0;

    QLabel* lblCurRoomValue = nullptr;
    QLineEdit* editOrderID = nullptr;
    QLineEdit* editLightRemark = nullptr;
    QLineEdit* editSubnetID = nullptr;
    QLineEdit* editDeviceID = nullptr;
    QLineEdit* editChns = nullptr;
    QSlider* sbarBrightness = nullptr;
    QLabel* lblBrightness = nullptr;
    QLineEdit* speditMinuteOfOn = nullptr;
    QLineEdit* speditSecondOfOn = nullptr;
    QLineEdit* speditMinuteOfOff = nullptr;
    QLineEdit* speditSecondOfOff = nullptr;
    QCheckBox* chkCanDim = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblTotalValue = nullptr;
    ui::TImage* imgSave = nullptr;
    QLabel* lblSave = nullptr;

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;
    bool SaveRecord() override;
    bool CloseAfterSave() const override { return Mode == kModify; }

  private:
    void ShowLightCount();
};

class TfrmSettings_Scene_Setup : public page::FormPage {
    Q_OBJECT
  public:
    static constexpr int kAdd = 1, kRename = 2;
    explicit TfrmSettings_Scene_Setup(const page::PageContext& context, QWidget* parent = nullptr);

    void Load(const page::PageArgs& args) override;
    void InitDialog(int mode, int roomID, const QString& sceneName, int sceneID, const QString& roomName);
    QString CheckInput() const override;

    int Mode = kAdd;
    int RoomID = 0;
    int SceneID = 0;
    QLabel* lblCurRoomValue = nullptr;
    QLineEdit* editSceneName = nullptr;
    ui::TImage* imgSave = nullptr;
    QLabel* lblSave = nullptr;

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;
    bool SaveRecord() override;
};
