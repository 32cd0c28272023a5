// The AC panel kind of the device configuration page: the bus address of the
// room's AC wall panel. Saving it keeps the centralized AC list in step (the
// store's rule); an address out of 0-254 is answered with the range message.
#pragma once

#include "core/page/page.h"

class QLineEdit;

namespace ui {
class TouchButton;
}

namespace settings {

class AcPanel : public page::Panel {
    Q_OBJECT
  public:
    AcPanel(page::Page* page, QWidget* parent, const QString& name, const QRect& place);

    // Shows the room's address (0 and 0 when it has none).
    void LoadRoom(int roomID);
    void imgSave_ACClick();
    void LoadPictures();

    QLineEdit* seSubnetID_AC = nullptr;
    QLineEdit* seDeviceID_AC = nullptr;
    ui::TouchButton* btnSave = nullptr;

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void LoadTexts() override;

  private:
    int roomID_ = 0;
};

} // namespace settings
