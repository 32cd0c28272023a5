// The AC presets page: every AC panel of the house switched at once with
// 0xE3D8 (power, mode, set point): all on, all off, or one of four preset
// temperatures. The panels and the presets are the installer's.
#pragma once

#include "core/data/records.h"
#include "core/page/page.h"

#include <QString>
#include <array>
#include <memory>
#include <vector>

class QLabel;

namespace ui {
class SelectionFrame;
class TImage;
class TouchButton;
} // namespace ui

class TfrmMacroEnergy : public page::Page {
    Q_OBJECT
  public:
    // The buttons by Tag.
    enum Button { kCold = 1, kCool = 2, kHot = 3, kWarm = 4, kAllOn = 5, kAllOff = 6 };
    static constexpr int kButtons = 6;

    explicit TfrmMacroEnergy(const page::PageContext& context, QWidget* parent = nullptr);
    ~TfrmMacroEnergy() override;

    // Reads the unit, the preset temperatures and the panels.
    void LoadTables();
    // Sends the button's items to every panel in list order; true when every
    // panel accepted every item. caption names the button in the memo lines.
    bool RunAcPreset(int button, const QString& caption);

    // ---- Page state -------------------------------------------------------------
    QString UnitLetter = QStringLiteral("C");
    uint8_t ColdTem = 0, CoolTem = 0, HotTem = 0, WarmTem = 0;
    std::vector<TACDevice> AcDevices; // Macro_AC_Device_Addr in reading order

    // ---- Controls (named as in the form design) -----------------------------
    // imgBG, imgLogo, imgProjectLogo, lblTitle, memo, imgClose and lblClose are the chrome.
    // By Tag - 1: imgCold, imgCool, imgHot, imgWarm, imgAllON, imgAllOff and
    // lblCold, lblCool, lblHot, lblWarm, lblAllOn, lblAllOff.
    std::array<ui::TImage*, kButtons> imgButton;
    std::array<QLabel*, kButtons> lblButton;
    std::unique_ptr<ui::SelectionFrame> frame; // shapeLeft, shapeRight, shapeTop, shapeBottom
    // Each tile with its caption; neither takes a touch while its run goes on.
    std::array<ui::TouchButton*, kButtons> button;

    // ---- Handlers ---------------------------------------------------------------
    void imgColdClick(int tag); // every tile
    void lblColdClick(int tag); // every caption

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;
    // Every way of closing stops a run before its next panel.
    void done(int result) override;

  private:
    void LoadPictures();
    void Run(int tag);
    bool stop_ = false;
};
