// The AC panel of the zone page's middle column: the room's air-conditioning
// wall panel with its power, the room temperature, the set point, the fan
// speed and the mode. The status refresh reads the wall panel (0xE120 unit,
// 0x1900 set-point limits, 0xE124 its mode and fan lists, 0xE0EC its state);
// every touch changes one item with 0xE3D8 and shows the result.
#pragma once

#include "zone_panel.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QLabel;

namespace ui {
class SelectionFrame;
class TImage;
class TouchButton;
} // namespace ui

namespace zone {

class AcPanel : public ZonePanel {
    Q_OBJECT
  public:
    // The items of 0xE3D8.
    enum Item { kPower = 3, kCoolSetPoint = 4, kFan = 5, kMode = 6, kHeatSetPoint = 7 };
    // The arrows' directions (their Tags); 0 is the power button.
    enum Direction { kDown = 1, kUp = 2, kFanPrevious = 3, kFanNext = 4, kModePrevious = 5, kModeNext = 6 };
    // Mode values: 0 cool, 1 heat, 2 fan, 3 auto. Fan values: 0 auto, 1 high, 2 medium, 3 low.
    enum Mode { kCool = 0, kHeat = 1, kFanOnly = 2, kAuto = 3 };
    static constexpr int kPowerNotRead = 2;

    AcPanel(page::Page* page, QWidget* parent, const QString& name, const QRect& place);
    ~AcPanel() override;

    // The room was chosen: its AC panel's address (LoadACPanel).
    void LoadRoom(int roomID) override;
    // Reads the wall panel's state (ReadACStatus).
    void RefreshStatus(int roomID) override;

    void LoadACPanel(int roomID);
    bool ReadACStatus(int roomID);
    void ShowACStatus();
    void ShowACMode(int mode);
    void ShowACFan(int fan);
    void ShowACControls(int power, int mode);
    void ShowACSetPointForMode(int mode);
    // Sends one item; true when the wall panel accepted it.
    bool SendACControl(int item, int direction);

    // ---- What the panel shows (for recording moods) --------------------------------
    struct Shown {
        bool Present = false;    // the room has an AC panel
        bool StatusRead = false; // read since the room was chosen
        uint8_t SubNetID = 0, DeviceID = 0;
        int Power = kPowerNotRead; // 0 off, 1 on, 2 not yet read
        int Mode = 0;
        int Fan = 0;
        int CoolSetPoint = 0;
        int HeatSetPoint = 0;
        int SetPoint = 0; // the one shown
        int CurrentTemperature = 0;
        bool Fahrenheit = false;
    };
    Shown State() const;

    // ---- Page state ------------------------------------------------------------------
    bool ACStatusRead = false;

    // ---- Controls (named as in the form design) -----------------------------------
    ui::TImage* imgACOnOff;
    QLabel* lblACOnOff;
    ui::TImage* imgLogoTMP;
    QLabel* lblCurTMP;
    QLabel* lblUnit3;
    QLabel* lblTMPSetting;
    QLabel* lblUnit1;
    ui::TImage* imgLeftTmpSet;
    ui::TImage* imgRightTmpSet;
    QLabel* lblFAN;
    ui::TImage* imgFANPic;
    ui::TImage* imgLeftFAN;
    ui::TImage* imgRightFAN;
    QLabel* lblMode;
    ui::TImage* imgModePic;
    ui::TImage* imgLeftMode;
    ui::TImage* imgRightMode;
    QLabel* lblCoolSet;                          // hidden: the cooling set point in its Tag
    QLabel* lblHeatSet;                          // hidden: the heating set point in its Tag
    std::unique_ptr<ui::SelectionFrame> acFrame; // shape_l_ac ...

    // ---- Handlers ---------------------------------------------------------------------
    void imgACOnOffClick();                     // imgACOnOff and lblACOnOff
    void imgLeftTmpSetClick(ui::TImage* arrow); // both set-point arrows
    void imgLeftFANClick(ui::TImage* arrow);    // both fan arrows
    void imgLeftModeClick(ui::TImage* arrow);   // both mode arrows
    // The power image with its caption, and each arrow, is a touch button
    // framed while pressed and taking no touch while its command waits.
    ui::TouchButton* powerButton;
    std::vector<ui::TouchButton*> arrowButtons;

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void LoadTexts() override;

  private:
    void LoadACPanelPictures();
    ui::TouchButton* ArrowButton(const ui::TImage* arrow) const;
    void SendSetPoint(ui::TImage* arrow);
    QString PowerText(int power) const;

    // The wall panel's address for this room (also in AcPanelState).
    uint8_t subnet_ = 0, device_ = 0;
};

} // namespace zone
