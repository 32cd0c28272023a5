// The play mode dialog: four modes (play one, repeat one, continued, repeat
// all); the mode remembered in Audio.ini [MusicSystem] ZoneMode_Default is
// drawn in red. OK remembers the mode touched last.
#pragma once

#include "melvane_set_select_parent.h"

#include <array>

namespace player {

class TfrmMelvaneModeSelect : public TfrmMelvaneSetSelectParent {
    Q_OBJECT
  public:
    explicit TfrmMelvaneModeSelect(const page::PageContext& context, QWidget* parent = nullptr);

    int CurrentMode = 0; // given by the caller, 1..4
    int ChosenMode = 0;  // 0 until a mode is touched

    // Touching a mode (image or label) and double-touching it.
    void SelectMode(int mode);
    void SelectModeAndOk(int mode);
    void lblOkClick() override;

    std::array<ui::TImage*, 4> ModeImages{};
    std::array<QLabel*, 4> ModeLabels{};

  protected:
    void CreateItems() override;
    void LoadSkin() override;
    void ShowItems() override;
    void LoadButtonPictures() override;

  private:
    QLabel* lastTouched_ = nullptr;
};

// Shows the mode dialog over owner: the chosen mode minus the current one
// (the mode steps to send, forward when positive), 0 on Cancel or when OK
// was pressed with no mode touched.
int ShowModeSelectDialog(page::Page& owner, int currentMode);

} // namespace player
