// The Channel tab of the lighting panel: the room's lights five to a page,
// switching and dimming with 0x0031 and the status read with one 0x0033 per
// distinct device.
#pragma once

#include "zone_panel.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QLabel;

namespace ui {
class SelectionFrame;
class TImage;
class TouchButton;
class TUpDown;
} // namespace ui

namespace zone {

// A light's address as a tile keeps it.
struct LightAddress {
    uint8_t SubNetID = 0;
    uint8_t DeviceID = 0;
    uint8_t Channel = 0;
    uint8_t Level = 0; // the level switching on restores (100 for a light that cannot dim)
    uint16_t RunTimeOfON = 0;
    QString IconNameOn;
    QString IconNameOff;
    int LightID = 0;
    uint16_t RunTimeOfOff = 0;
};

// One distinct device among the shown light tiles.
struct LightDevice {
    uint8_t SubNetID = 0;
    uint8_t DeviceID = 0;
    bool InUse = false;
};

class LightsPanel : public ZonePanel {
    Q_OBJECT
  public:
    static constexpr int kLightsPerPage = 5;

    LightsPanel(page::Page* page, QWidget* parent, const QString& name, const QRect& place);
    ~LightsPanel() override;

    // The lighting system was chosen: the room's first page of lights.
    void LoadSystem(int roomID, int systemID) override;
    // Reads the levels of the shown lights' devices.
    void RefreshStatus(int roomID) override;

    void LoadLightPage(int roomID, int systemID, int page);
    void RefreshLightStatus(int roomID);
    void UpdateLightTiles(uint8_t subnet, uint8_t device, int roomID, const std::vector<uint8_t>& levels);

    // ---- State ---------------------------------------------------------------------
    int LightTileCount = 0;
    std::vector<LightDevice> LightDeviceList;

    // ---- Controls (named as in the form design) -----------------------------------
    std::array<ui::TImage*, 5> imgLight;   // imgLight1 .. imgLight5
    std::array<QLabel*, 5> lblLightRemark; // lblLightRemark1 .. lblLightRemark5
    std::array<QLabel*, 5> lblLevel;       // lblLevel1 .. lblLevel5
    std::array<ui::TUpDown*, 5> ud;        // ud1 .. ud5
    ui::TImage* imgLightPresious;
    ui::TImage* imgLightNext;
    QLabel* lblDimming;
    std::unique_ptr<ui::SelectionFrame> lightFrame; // shape_left_light ...
    // Each light icon: framed while pressed, no touch while its light answers.
    std::array<ui::TouchButton*, 5> lightButton;

    // ---- Handlers ---------------------------------------------------------------------
    void imgLight1Click(int index);    // every light icon, index 0..4
    void ud1Click(int index, bool up); // every dimmer
    void ud1MouseUp();                 // the first dimmer only
    void imgLightNextClick();
    void imgLightPresiousClick();

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void LoadTexts() override;

  private:
    void SwitchLight(int index);
    std::optional<LightAddress> LightAt(int tile) const; // tile 0..4
    void ShowLightIcon(int tile, bool on);
    void StoreLightLevel(int lightID, int level);
    bool LightingPanelShown() const;

    // The shown light tiles' addresses (what each icon's hint holds); empty:
    // no address. The on/off state a tile believes is its name label's Tag.
    std::array<std::optional<LightAddress>, 5> lightHints_;
};

} // namespace zone
