// The source dialog: the player's SD card, FTP source and analogue input.
// The chosen source is framed; OK with nothing chosen ends as Cancel.
#pragma once

#include "melvane_set_select_parent.h"

#include <array>

namespace player {

class TfrmMelvaneSourceSelect : public TfrmMelvaneSetSelectParent {
    Q_OBJECT
  public:
    explicit TfrmMelvaneSourceSelect(const page::PageContext& context, QWidget* parent = nullptr);

    int ChosenCode = -1; // 49, 50 or 54
    QString ChosenName;

    // Touching a source's image (its hint names it) or label (its caption).
    void SelectSource(int index, bool byImage);
    void lblOkClick() override;

    std::array<ui::TImage*, 3> SourceImages{}; // imgSDCard, imgFTP, imgAudioIn
    std::array<QLabel*, 3> SourceLabels{};

  protected:
    void CreateItems() override;
    void LoadButtonPictures() override;
};

// Shows the source dialog over owner; on OK true with the chosen source's
// code and name, otherwise false with both untouched.
bool ShowSourceSelectDialog(page::Page& owner, int* code, QString* name);

} // namespace player
