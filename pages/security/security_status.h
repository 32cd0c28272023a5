// The security zone status page: reads the eight zones of the security
// module (their states and alarm types), lists them and enables or disables
// one zone. The zones are read only when the user asks; without a module
// address the page says so and sends nothing.
#pragma once

#include "core/page/page.h"
#include "core/ui/selection_frame.h"

#include <memory>
#include <optional>

#include "security_module.h"

class QGroupBox;
class QLabel;
class QProgressBar;
class QRadioButton;

namespace ui {
class TImage;
class TListView;
} // namespace ui

class TfrmMacro_Security_Status : public page::Page {
    Q_OBJECT
  public:
    explicit TfrmMacro_Security_Status(const page::PageContext& context, QWidget* parent = nullptr);

    // Fills the list from the shared zone records and selects the row that
    // was selected (the first when none was).
    void RefillList();

    // ---- Controls (named as in the form design) -----------------------------------
    // imgBG, imgLogo, imgProjectLogo, memo, lblTitle and imgClose are the chrome.
    ui::TListView* lsv;
    QProgressBar* gauge;
    ui::TImage* imgReadData;
    QLabel* lblReadData;
    QLabel* Label1;
    QLabel* lblZoneIDValue;
    QGroupBox* grpStatus;
    QRadioButton* rdobtnEnbaled;
    QRadioButton* rdobtnDisabled;
    ui::TImage* imgSave;
    QLabel* lblSave;
    std::unique_ptr<ui::SelectionFrame> frame; // shapeLeft ...

    // ---- Handlers ------------------------------------------------------------------
    void imgReadDataClick();
    void imgSaveClick();
    void lsvClick();

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;

  private:
    void ShowEditing(bool show);
    // The module's address; nothing (and a line in the memo) when none is set.
    std::optional<security::ModuleAddress> Module();

    std::optional<security::ModuleAddress> module_;
};
