// Adding or modifying one appliance: its name (in the names file, at most 15
// characters), its Order ID (a whole number, not 0) and its picture, picked
// among the pictures of the appliances or uploaded into the current skin.
#pragma once

#include "icon_button_dialog.h"

namespace settings {
// An appliance picture's file in the current skin's ByMacro/Appliance folder;
// empty for a name that is not a plain file name.
QString ApplianceIconFile(const QString& name);
} // namespace settings

class Tfrmsettings_appliance_setup : public settings::IconButtonDialog {
    Q_OBJECT
  public:
    static constexpr int kNameLength = 15;

    explicit Tfrmsettings_appliance_setup(const page::PageContext& context, QWidget* parent = nullptr);

    // The appliance's ID (an int); none or 0 adds an appliance.
    void Load(const page::PageArgs& args) override;
    QString CheckInput() const override;

    int ApplianceID = 0; // 0 while adding

  protected:
    void CreateControls() override;
    void LoadTexts() override;
    bool SaveRecord() override;
};
