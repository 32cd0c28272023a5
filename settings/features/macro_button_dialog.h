// Adding or modifying one macro button: its name (in the names file), its
// Order ID and its icon (picked or uploaded).
#pragma once

#include "icon_button_dialog.h"

class Tfrmsettings_Macro_buttons_setup : public settings::IconButtonDialog {
    Q_OBJECT
  public:
    explicit Tfrmsettings_Macro_buttons_setup(const page::PageContext& context, QWidget* parent = nullptr);

    // The button's ID (an int); none or 0 adds a button.
    void Load(const page::PageArgs& args) override;
    QString CheckInput() const override;

    int ButtonID = 0; // 0 while adding

  protected:
    void LoadTexts() override;
    bool SaveRecord() override;
};
