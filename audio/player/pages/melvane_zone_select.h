// The zone dialog: a button per music zone in a grid, the zone remembered
// in Audio.ini [MusicSystem] ZoneName_Default drawn in red. One zone, or
// (several allowed) any number of zones in the order they were touched.
// OK with a zone chosen remembers the zone touched last and ends as OK;
// with none it ends as Cancel and writes nothing.
#pragma once

#include "audio/player/melvane_control_multi_zones.h"
#include "melvane_set_select_parent.h"

#include <vector>

namespace player {

// The grid of n zone buttons: rows and columns.
struct TZoneGrid {
    int Rows = 0;
    int Columns = 0;
    bool operator==(const TZoneGrid&) const = default;
};
TZoneGrid ZoneGrid(int n);

class TfrmMelvaneZoneSelect : public TfrmMelvaneSetSelectParent {
    Q_OBJECT
  public:
    explicit TfrmMelvaneZoneSelect(const page::PageContext& context, QWidget* parent = nullptr);

    bool SeveralAllowed = false;        // set by the caller before showing
    std::vector<TZoneSelection> Chosen; // the result, in the order chosen

    // The zone buttons, in the query's order (made when the dialog is shown).
    struct ZoneButton {
        TZoneSelection Zone;
        ui::TImage* Image = nullptr;
        QLabel* Label = nullptr;
        int Row = 0, Column = 0;
    };
    const std::vector<ZoneButton>& Buttons() const { return buttons_; }

    // Touching a zone's button and double-touching it (index into Buttons()).
    void TouchZone(int index);
    void DoubleTouchZone(int index);
    void lblOkClick() override;

  protected:
    void CreateItems() override;
    void ShowItems() override;

  private:
    void BuildButtons();

    QLabel* lblStandardLabel = nullptr; // the zone captions' font (hidden)
    std::vector<ZoneButton> buttons_;
    QLabel* lastTouched_ = nullptr;
    bool built_ = false;
};

// Shows the zone dialog over owner; on OK true with the chosen zones,
// otherwise false with zones untouched.
bool ShowZoneSelectDialog(page::Page& owner, bool severalAllowed, std::vector<TZoneSelection>* zones);

} // namespace player
