// The curtain panel of the device configuration page: the room's curtains,
// the chosen curtain's address and its open, close and stop commands (read
// only), and adding, modifying and deleting curtains through the curtain
// dialog.
#pragma once

#include "core/page/page.h"
#include "core/page/record_list.h"

#include <array>

class QGroupBox;
class QLabel;
class QTableWidget;

namespace ui {
class TouchButton;
}

namespace settings {

class CurtainPanel : public page::Panel {
    Q_OBJECT
  public:
    CurtainPanel(page::Page* page, QWidget* parent, const QString& name, const QRect& place);

    // Shows the room's curtains; the chosen curtain stays chosen in the same
    // room, another room starts at its first curtain.
    void LoadCurtains(int roomID, const QString& roomName);
    // Shows the chosen curtain's details (none: empty).
    void ShowCurtainDetails();
    void ClearCurtainDetails();
    void imgAddCurtainClick();
    void imgModifyCurtainClick();
    void imgDeleteCurtainClick();
    // The curtain of the chosen row, 0 when none.
    int SelectedCurtain() const;

    // The labels of one command group.
    struct CommandLabels {
        QGroupBox* group = nullptr;
        QLabel *lblType = nullptr, *lblFirstPara = nullptr, *lblHintFirstPara = nullptr,
               *lblSecondPara = nullptr, *lblHintSecondPara = nullptr, *lblRunTime = nullptr,
               *lblThirdPara = nullptr;
    };

    page::RecordList* curtains = nullptr;
    QTableWidget* strgrdCurtain = nullptr; // its grid
    QLabel* lblIDValue = nullptr;
    QLabel* lblDeviceNameValue = nullptr;
    QLabel* lblSubnetIDValue = nullptr;
    QLabel* lblDeviceIDValue = nullptr;
    std::array<CommandLabels, 3> groups; // open, close, stop
    ui::TouchButton* btnAdd = nullptr;
    ui::TouchButton* btnModify = nullptr;
    ui::TouchButton* btnDelete = nullptr;

    void LoadPictures();

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void LoadTexts() override;

  private:
    int roomID_ = 0;
    QString roomName_;
};

} // namespace settings
