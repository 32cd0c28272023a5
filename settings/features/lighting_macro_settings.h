// The lighting macro settings: the fixed light levels of the lighting macro
// page (all on, dimmed steps, all off) in a grid, and the command rows of the
// chosen level with add, edit, delete, tick all, copy and paste (object kind
// 8). The levels themselves are not added or removed here.
#pragma once

#include "core/page/page.h"
#include "core/page/record_list.h"

class QTableWidget;

namespace settings {
class CommandRowsPanel;
}

class Tfrmsettings_lighting_macro : public page::Page {
    Q_OBJECT
  public:
    explicit Tfrmsettings_lighting_macro(const page::PageContext& context, QWidget* parent = nullptr);

    void LoadLightingMacroList();
    void LoadLightingMacroRows(); // the chosen level's rows (strgrdClick)

    // The chosen level's ID, 0 when none.
    int CurrentLevel() const;

    page::RecordList* levels = nullptr; // choosing a level shows its rows
    QTableWidget* strgrd = nullptr;     // its grid
    settings::CommandRowsPanel* rows = nullptr;

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;
};
