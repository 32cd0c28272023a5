// The appliances page: the installer's appliances (coffee maker, washing
// machine ...) as picture tiles, six a page; the selected one is switched on
// or off by sending its ON or OFF command rows once each, without waiting.
// The schedule button opens the schedule list, which has the home page reload
// its schedules as soon as the list closes after a change.
#pragma once

#include "core/page/page.h"

#include <array>
#include <memory>
#include <optional>

class QLabel;

namespace ui {
class SelectionFrame;
class TImage;
} // namespace ui

class TfrmMacroAppliance : public page::Page {
    Q_OBJECT
  public:
    static constexpr int kAppliancesPerPage = 6;
    static constexpr int kOn = 1, kOff = 0; // TypeID of the command rows

    explicit TfrmMacroAppliance(const page::PageContext& context, QWidget* parent = nullptr);
    ~TfrmMacroAppliance() override;

    // Fills the tiles of a page (from 1).
    void ShowAppliancePage(int page);
    // Sends the appliance's rows of a type (kOn, kOff) once each, in order.
    void SwitchAppliance(int applianceID, int typeID);

    // ---- Page state -------------------------------------------------------------
    std::optional<int> SelectedAppliance;                             // none when the page opens
    std::array<std::optional<int>, kAppliancesPerPage> SlotAppliance; // the appliance of each slot

    // ---- Controls (named as in the form design) -----------------------------
    // imgBG, imgLogo, imgProjectLogo, lblTitle, imgClose and lblClose are the chrome.
    std::array<ui::TImage*, kAppliancesPerPage> img; // img1 .. img6
    std::array<QLabel*, kAppliancesPerPage> lbl;     // lbl1 .. lbl6
    ui::TImage* imgON;
    QLabel* lblON1;
    ui::TImage* imgOff;
    QLabel* lblOff1;
    ui::TImage* imgSchedule;
    QLabel* lblSchedule;
    ui::TImage* imgLastPage;
    ui::TImage* imgNextPage;
    std::unique_ptr<ui::SelectionFrame> tileFrame;   // shapeLeft, shapeRight, shapeTop, shapeBottom
    std::unique_ptr<ui::SelectionFrame> buttonFrame; // shape_left_onoff ... shape_bottom_off

    // ---- Handlers ---------------------------------------------------------------
    void img1Click(int slot);     // every tile, slot 0..5
    void lbl1Click(int slot);     // every name label, slot 0..5
    void imgONClick(int typeID);  // imgON (kOn) and imgOff (kOff)
    void lblON1Click(int typeID); // their captions lblON1 (kOn) and lblOff1 (kOff)
    void imgScheduleClick();      // imgSchedule, lblSchedule
    void imgLastPageClick();
    void imgNextPageClick();
    void imgCloseClick(); // imgClose, lblClose
    void imgProjectLogoClick();

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;
    void BackClick() override { imgCloseClick(); }
    void ProjectLogoClick() override { imgProjectLogoClick(); }

  private:
    void LoadPictures();
};
