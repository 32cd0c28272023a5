// The on/off device panel of the zone page: for a system kind that is not
// lighting, TV, DVD, curtains or music, the room's devices of that kind two
// at a time, each with an ON and an OFF button running the command lists the
// installer stored for them. The page shows no state of these devices.
#pragma once

#include "zone_panel.h"

#include <QString>
#include <array>
#include <memory>

class QLabel;

namespace ui {
class SelectionFrame;
class TImage;
class TouchButton;
} // namespace ui

namespace zone {

class OnOffDevicePanel : public ZonePanel {
    Q_OBJECT
  public:
    static constexpr int kDevicesPerPage = 2;

    OnOffDevicePanel(page::Page* page, QWidget* parent, const QString& name, const QRect& place);
    ~OnOffDevicePanel() override;

    // The system kind was chosen: its first page of the room's devices (the
    // panel shows itself only when the room has any).
    void LoadSystem(int roomID, int systemID) override;
    void LoadOnOffDevicePage(int roomID, int systemID, int page);

    // The ON or OFF command list text of slot 0 or 1; empty when none.
    QString OnHint(int slot) const { return on_[size_t(slot)]; }
    QString OffHint(int slot) const { return off_[size_t(slot)]; }

    // ---- Controls (named as in the form design) -----------------------------------
    std::array<QLabel*, 2> lblRelayName;    // lblRelayName1, lblRelayName2
    std::array<ui::TImage*, 2> imgRelayOn;  // imgRelayOn1, imgRelayOn2
    std::array<QLabel*, 2> lblRelayOn;      // lblRelayOn1, lblRelayOn2
    std::array<ui::TImage*, 2> imgRelayOff; // imgRelayOff1, imgRelayOff2
    std::array<QLabel*, 2> lblRelayOff;     // lblRelayOff1, lblRelayOff2
    ui::TImage* imgLastPageOfRelay;
    ui::TImage* imgNextPageOfRelay;
    std::unique_ptr<ui::SelectionFrame> relayFrame; // shape_L_others ...
    // Each button with its caption by slot, ON then OFF: a press on either
    // frames the button until the release; no touch while its list runs.
    std::array<std::array<ui::TouchButton*, 2>, 2> relayButton;

    // ---- Handlers ---------------------------------------------------------------------
    // A device button or caption: slot 0 or 1, ON or OFF.
    void imgRelayOn1Click(int slot, bool on);
    void lblRelayOn1Click(int slot, bool on);
    void imgLastPageOfRelayClick();
    void imgNextPageOfRelayClick();

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;

  private:
    void RunList(const QString& list);
    void HideSlot(int slot);

    std::array<QString, 2> on_, off_;
};

} // namespace zone
