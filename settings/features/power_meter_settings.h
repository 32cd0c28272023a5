// The power meter settings, on three tabs: General (the meter present or
// not, its bus address and alarm current), the tariff (currency, base charge
// and the tiers, each added or modified in the tier dialog) and deleting all
// recorded consumption. A saved change marks its data changed (result::kDataChanged), so the
// hub has the home page reload its meter settings when the page closes.
#pragma once

#include "core/page/list_page.h"

class QCheckBox;
class QLineEdit;
class QTabBar;
class QWidget;

class Tfrmsettings_power_meter : public page::ListPage {
    Q_OBJECT
  public:
    explicit Tfrmsettings_power_meter(const page::PageContext& context, QWidget* parent = nullptr);

    void ShowTab(int index);
    void chkEnabledClick();
    void imgSaveClick();                      // General
    void imgSaveCurrencyAndBaseChargeClick(); // the tariff tab
    void imgDeleteDataClick();                // all consumption

    QTabBar* page = nullptr;
    QWidget* panGeneral = nullptr;
    QWidget* panCurrency = nullptr;
    QWidget* panDelete = nullptr;
    QCheckBox* chkEnabled = nullptr;
    QLineEdit* seSubnetID = nullptr;
    QLineEdit* seDeviceID = nullptr;
    QLineEdit* seAlarmCurrent = nullptr;
    QLineEdit* editCurrency = nullptr;
    QLineEdit* editBaseCharge = nullptr;

  protected:
    std::vector<ui::GridRow> ReadRows() override;
    bool EditRow(std::optional<int> key) override;
    bool DeleteRow(int key) override;
    QString DeleteQuestion() const override;
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;

  private:
    QString Text(const char* section, const char* key, const char* fallback) const;
    void LoadCurrencyAndBaseCharge();
};
