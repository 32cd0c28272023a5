// The meters menu TfrmMeters: the water, electricity and gas meters. Only the
// electricity meter has a page; touching the others adds a line to the memo.
#pragma once

#include "core/page/page.h"

class QLabel;

namespace page {
class PageRegistry;
}

class TfrmMeters : public page::Page {
    Q_OBJECT
  public:
    explicit TfrmMeters(const page::PageContext& context, QWidget* parent = nullptr);

    void imgElectricityMeterClick(); // the image and its label
    void imgWaterMeterClick();
    void imgGasMeterClick();
    // These four close the menu.
    void imgCloseClick();
    void lblCloseClick();
    void imgProjectLogoClick();
    void Image21Click();

    // imgBG, imgLogo, imgProjectLogo and memo are the page's chrome; the
    // chrome's close button is imgClose / lblClose, its title lblTitle, its
    // close area Image21.
    ui::TImage* imgWaterMeter = nullptr;
    QLabel* lblWaterMeter = nullptr;
    ui::TImage* imgElectricityMeter = nullptr;
    QLabel* lblElectricityMeter = nullptr;
    ui::TImage* imgGasMeter = nullptr;
    QLabel* lblGasMeter = nullptr;

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;
    void BackClick() override { imgCloseClick(); }
    void BackCaptionClick() override { lblCloseClick(); }
    void ProjectLogoClick() override { imgProjectLogoClick(); }
    void CloseAreaClick() override { Image21Click(); }

  private:
    // A numbered line "the function is not active" on top of the memo box.
    void AddActiveMsgLine();
};
