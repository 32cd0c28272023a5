// Adding or modifying one security mode: its name (in the names file), its
// place among the buttons, how a switch to it is confirmed (the security
// password or a dialog) and its icon (picked or uploaded).
#pragma once

#include "icon_button_dialog.h"

class TfrmSettings_Security_Setup_Mode : public settings::IconButtonDialog {
    Q_OBJECT
  public:
    explicit TfrmSettings_Security_Setup_Mode(const page::PageContext& context, QWidget* parent = nullptr);

    // The mode's ID (an int); none or 0 adds a mode.
    void Load(const page::PageArgs& args) override;
    QString CheckInput() const override;

    int ModeID = 0; // 0 while adding
    QRadioButton* rdobtnPassword = nullptr;
    QRadioButton* rdobtnDialog = nullptr;

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void LoadTexts() override;
    bool SaveRecord() override;
};
