// The appliance settings: the appliances in use with add, modify and delete
// (a deleted appliance keeps its row, marked deleted, and loses its command
// rows), the chosen appliance's picture and name, and the command rows of an
// appliance and on/off action chosen in two combo boxes (object kind 14).
#pragma once

#include "core/page/list_page.h"

class QComboBox;
class QLabel;

namespace ui {
class TImage;
}

namespace settings {
class CommandRowsPanel;
}

class Tfrmsettings_appliance : public page::ListPage {
    Q_OBJECT
  public:
    explicit Tfrmsettings_appliance(const page::PageContext& context, QWidget* parent = nullptr);

    // Shows the chosen appliance's picture and name (lsvApplianceClick).
    void lsvApplianceClick();
    // Lists the rows of the appliance and action chosen in the combos.
    void LoadRows();

    ui::TImage* imgCurPic = nullptr;
    QLabel* lblCurName = nullptr;
    QComboBox* cboAppliance = nullptr;
    QComboBox* cboControlType = nullptr;
    settings::CommandRowsPanel* rows = nullptr;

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
    QString Name(int id) const;
};
