// The security settings: three tabs. Module address: the bus address of the
// security module; saving it moves the mode rows that addressed the old
// address. Modes: the security modes in button order with add, modify and
// delete (a mode's command rows go with it), and the command rows of the
// chosen mode (object kind 2). Password: the 4-digit security PIN, stored as
// its salted hash like the settings PIN.
#pragma once

#include "core/page/list_page.h"

#include <memory>

class QLabel;
class QLineEdit;

namespace ui {
class DrawnTabWidget;
class PinKeypad;
class TImage;
class TouchButton;
} // namespace ui

namespace settings {
class CommandRowsPanel;
}

class TfrmSettings_Security_Show : public page::ListPage {
    Q_OBJECT
  public:
    static constexpr int kPinLength = 4;

    explicit TfrmSettings_Security_Show(const page::PageContext& context, QWidget* parent = nullptr);
    ~TfrmSettings_Security_Show() override;

    // The chosen mode's ID, 0 when none.
    int CurrentMode() const;
    // Shows the chosen mode's name, icon and command rows (strgrdModeClick).
    void strgrdModeClick();

    // ---- Handlers ------------------------------------------------------------
    void imgSaveClick();    // the module address
    void imgSavePSWClick(); // the security password

    ui::DrawnTabWidget* pageModeAndAlarm = nullptr;
    QWidget* TabSheet3 = nullptr; // module address
    QWidget* TabSheet2 = nullptr; // modes
    QWidget* TabSheet4 = nullptr; // password
    QLineEdit* seSubnetID = nullptr;
    QLineEdit* seDeviceID = nullptr;
    QLineEdit* editcurpsw = nullptr;
    QLineEdit* editNewpsw = nullptr;
    QLineEdit* editconfirmpsw = nullptr;
    QLabel* lblTotalModeValue = nullptr;
    QLabel* lblRemark_Alarm = nullptr;
    ui::TImage* imgCurPic_Mode = nullptr;
    settings::CommandRowsPanel* rows = nullptr;
    // The PIN tab's keypad: it types into the three password fields.
    std::unique_ptr<ui::PinKeypad> keypad;

  protected:
    std::vector<ui::GridRow> ReadRows() override;
    bool EditRow(std::optional<int> key) override;
    bool DeleteRow(int key) override;
    QString DeleteQuestion() const override;
    void RowChosen() override;
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;

  private:
    QString Text(const char* key, const char* fallback) const;
    void LoadModuleAddress();
    ui::TouchButton* saveAddress_ = nullptr;
    ui::TouchButton* savePsw_ = nullptr;
};
