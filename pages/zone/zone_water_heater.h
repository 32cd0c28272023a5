// The water heater panel of the zone page's middle column: switches the
// room's water heater relay on and off (0x0031) and shows whether it runs,
// read back with 0x0033 by the status refresh.
#pragma once

#include "zone_panel.h"

#include <memory>

class QLabel;

namespace ui {
class SelectionFrame;
class TImage;
class TouchButton;
} // namespace ui

namespace zone {

class WaterHeaterPanel : public ZonePanel {
    Q_OBJECT
  public:
    // The states the status picture's Tag holds.
    static constexpr int kNotRead = 2, kOff = 0, kRunning = 100;

    WaterHeaterPanel(page::Page* page, QWidget* parent, const QString& name, const QRect& place);
    ~WaterHeaterPanel() override;

    // LoadWaterHeater: the room's water heater, or the panel hidden.
    void LoadRoom(int roomID) override;
    // ReadWaterHeaterStatus.
    void RefreshStatus(int roomID) override;

    void LoadWaterHeater(int roomID);
    void ReadWaterHeaterStatus(int roomID);

    // ---- Controls (named as in the form design) -----------------------------------
    QLabel* lblWaterHeaterTitle;
    ui::TImage* imgStatusOfWaterHeater; // Tag: the state shown
    QLabel* lblStatusOfWaterHeater;
    ui::TImage* imgWaterHeaterON;
    ui::TImage* imgWaterHeaterOFF;
    QLabel* lblWaterHeaterON;
    QLabel* lblWaterHeaterOFF;
    std::unique_ptr<ui::SelectionFrame> waterHeaterFrame; // shape_l_wh ...
    // ON and OFF, each with its caption: a press on either frames the button
    // until the release; no touch while the heater answers.
    ui::TouchButton* onButton;
    ui::TouchButton* offButton;

    // ---- Handlers ---------------------------------------------------------------------
    void imgWaterHeaterONClick();  // the ON button and its caption
    void imgWaterHeaterOFFClick(); // the OFF button and its caption

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void LoadTexts() override;

  private:
    void Switch(int level);
    // Shows a state (kNotRead, kOff, kRunning) with its picture and text.
    void ShowState(int state);
};

} // namespace zone
