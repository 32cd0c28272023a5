// The water heater kind of the device configuration page: the address and
// channel of the room's water heater relay, each 0-254 (out of range: the
// range message, nothing saved).
#pragma once

#include "core/page/page.h"

class QLineEdit;

namespace ui {
class TouchButton;
}

namespace settings {

class WaterHeaterPanel : public page::Panel {
    Q_OBJECT
  public:
    WaterHeaterPanel(page::Page* page, QWidget* parent, const QString& name, const QRect& place);

    // Shows the room's relay (0, 0 and 0 when it has none).
    void LoadRoom(int roomID);
    void imgSave_WaterHeaterClick();
    void LoadPictures();

    QLineEdit* seSubnetID_WaterHeater = nullptr;
    QLineEdit* seDeviceID_WaterHeater = nullptr;
    QLineEdit* seCH_WaterHeater = nullptr;
    ui::TouchButton* btnSave = nullptr;

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void LoadTexts() override;

  private:
    int roomID_ = 0;
};

} // namespace settings
