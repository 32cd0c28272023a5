// The centralized AC control's settings: the list of AC wall panels the AC
// preset page steers together (add, change the chosen one, delete it after a
// question; no pair twice), and the four preset temperatures with their unit
// (the unit is stored with the temperatures' Save only). Addresses and
// temperatures are whole numbers 0-254; an address out of range is answered
// with the range message, a duplicate with the "exists" line.
#pragma once

#include "ac_settings_store.h"

#include "core/page/page.h"
#include "core/page/record_list.h"

#include <optional>

class QComboBox;
class QLineEdit;
class QTableWidget;

namespace ui {
class TouchButton;
}

class TfrmSettings_AC : public page::Page {
    Q_OBJECT
  public:
    explicit TfrmSettings_AC(const page::PageContext& context, QWidget* parent = nullptr);

    void LoadAddressList();
    void lsvAddressClick();
    void imgAddAddressClick();
    void imgSave_addressClick();
    void imgDelete_AddressClick();
    void imgSaveTempClick();

    page::RecordList* addresses = nullptr; // the panels, keyed by AddressKey
    QTableWidget* lsvAddress = nullptr;    // its grid
    QLineEdit* seSubnetID_Add = nullptr;
    QLineEdit* seDeviceID_Add = nullptr;
    QLineEdit* seSubnetID_Modify = nullptr;
    QLineEdit* seDeviceID_Modify = nullptr;
    QComboBox* cboDegree = nullptr;
    QLineEdit* seCool = nullptr;
    QLineEdit* seCold = nullptr;
    QLineEdit* seWarm = nullptr;
    QLineEdit* seHot = nullptr;
    ui::TouchButton* btnAdd = nullptr;
    ui::TouchButton* btnSaveAddress = nullptr;
    ui::TouchButton* btnDelete = nullptr;
    ui::TouchButton* btnSaveTemp = nullptr;

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;

  private:
    QString Text(const char* key, const char* fallback) const;
    // The field's value when it is a whole number 0-254; otherwise the range
    // message is written (when asked) and nothing is returned.
    std::optional<int> Checked(const QLineEdit* field, bool rangeMessage) const;
    // The chosen panel's address, none when nothing is chosen.
    std::optional<climate::AcAddress> ChosenAddress() const;
    // What an add or modify of the list ended with, shown: the list read
    // again (choosing chosen when given), or the "exists" line.
    void ShowListResult(climate::AcListResult result, std::optional<climate::AcAddress> chosen = {});
};
