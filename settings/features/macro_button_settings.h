// The macro button settings: the macro buttons in page order with add,
// modify and delete (a button's command rows go with it), and the command
// rows of the chosen button (object kind 3) with add, edit, delete, tick
// all, copy and paste.
#pragma once

#include "core/page/list_page.h"

class QLabel;

namespace settings {
class CommandRowsPanel;
// A macro button's name: the names file's plain key ("7"), else the older
// five-digit key ("00007").
QString MacroButtonName(const page::PageContext& context, int id);
} // namespace settings

class TfrmSettings_Macro_buttons : public page::ListPage {
    Q_OBJECT
  public:
    explicit TfrmSettings_Macro_buttons(const page::PageContext& context, QWidget* parent = nullptr);

    // The chosen button's ID, 0 when none.
    int CurrentButton() const;
    // Shows the chosen button's command rows (strgrdClick).
    void strgrdClick();

    QLabel* lblTotalMacro = nullptr;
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
};
