// One tier of the electricity tariff: its start and end in kWh and its unit
// price. Adding keeps the dialog open for the next tier (each added tier is
// a line in the memo box); modifying closes it after the save. A tier with
// the same start and end as another is refused; overlapping tiers are not.
#pragma once

#include "core/page/form_page.h"

class QLabel;
class QLineEdit;

namespace features {

struct TariffTierArgs {
    enum Mode { kAdd = 1, kModify = 2 };
    int mode = kAdd;
    QString currency;
    int formulaID = 0; // the tier modified
};

} // namespace features

class Tfrmsettings_Setup_Formula_of_Electric_Charge : public page::FormPage {
    Q_OBJECT
  public:
    explicit Tfrmsettings_Setup_Formula_of_Electric_Charge(const page::PageContext& context,
                                                           QWidget* parent = nullptr);

    void Load(const page::PageArgs& args) override;
    QString CheckInput() const override;

    QLineEdit* editStartKWH = nullptr;
    QLineEdit* editEndKWH = nullptr;
    QLineEdit* editUnitPrice = nullptr;
    QLabel* lblCurrency = nullptr;

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;
    bool SaveRecord() override;
    QString SaveFailedText() const override;
    // An added tier keeps the dialog open; a modified one closes it.
    void accept() override;
    // Closes accepted when a tier was added during the visit.
    void done(int result) override;

  private:
    QString Text(const char* key, const char* fallback) const;
    features::TariffTierArgs args_;
    bool exists_ = false; // the last save met a tier with the same start and end
    bool added_ = false;
};
