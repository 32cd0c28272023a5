// Home-page customization: one check box per communication button (up to
// eight) and per macro button (up to six), in the home page's order; Save
// writes every box's flag (all or none) and, when written, has the home page
// rebuild both sections once the settings area closes.
#pragma once

#include "core/page/form_page.h"

#include <array>

class QCheckBox;
class QGroupBox;

class TfrmSettings_of_Customization : public page::FormPage {
    Q_OBJECT
  public:
    explicit TfrmSettings_of_Customization(const page::PageContext& context, QWidget* parent = nullptr);

    QString CheckInput() const override { return {}; }

    QGroupBox* groupLeft = nullptr;
    QGroupBox* groupMiddle = nullptr;
    std::array<QCheckBox*, 8> chkLeft{};
    std::array<QCheckBox*, 6> chkMiddle{};

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;
    bool SaveRecord() override;
    QString SaveFailedText() const override;
    // The page stays open after a save: "saved" in the memo box.
    void accept() override;
};
