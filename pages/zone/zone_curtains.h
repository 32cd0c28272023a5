// The curtain panel of the zone page: the room's curtains four to a page,
// each with Open, Close and an optional Stop button that send the curtain's
// stored command through the command executor, its name and, for curtains
// driven by the curtain controller's own operation (command type 7, 0xE3E0),
// a status label read with 0xE3E2.
#pragma once

#include "zone_panel.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QLabel;

namespace ui {
class SelectionFrame;
class TImage;
class TouchButton;
} // namespace ui

namespace zone {

// One stored command of a curtain button: a command row without its object
// ID and delay.
struct CurtainCommand {
    uint8_t SubNetID = 0;
    uint8_t DeviceID = 0;
    uint8_t CommandType = 0;
    uint16_t First = 0;
    uint16_t Second = 0;
    uint16_t Third = 0;
};

// A curtain as its slot shows it.
struct CurtainSlot {
    int ID = 0;
    QString Name;
    // By CurtainsPanel::Operation; nothing when a stored number does not fit
    // its field (the button then sends nothing).
    std::array<std::optional<CurtainCommand>, 3> Commands;
    bool StopEnabled = false;
    // The status byte last read (0 stop, 1 open, 2 close), if any.
    std::optional<uint8_t> Status;
};

class CurtainsPanel : public ZonePanel {
    Q_OBJECT
  public:
    static constexpr int kCurtainsPerPage = 4;
    // The curtain controller's own operation.
    static constexpr uint8_t kCurtainCommandType = 7;
    enum Operation { kOpen = 0, kClose = 1, kStop = 2 };

    CurtainsPanel(page::Page* page, QWidget* parent, const QString& name, const QRect& place);
    ~CurtainsPanel() override;

    // The curtain system was chosen: the room's first page of curtains.
    void LoadSystem(int roomID, int systemID) override;
    // Reads the status of the shown curtains.
    void RefreshStatus(int roomID) override;

    void LoadCurtainPage(int roomID, int page);
    void RefreshCurtainStatus(int roomID);
    // "(" + the status's word + ")".
    QString CurtainStatusText(uint8_t status) const;
    void ReadCurtainStatusAfterCommand(uint8_t subnet, uint8_t device, int slot, uint16_t first,
                                       uint8_t commandType);

    // ---- What the panel shows (for recording moods) --------------------------------
    struct CurtainShown {
        int ID = 0;
        std::optional<uint8_t> Status; // 0 stop, 1 open, 2 close; nothing before a read
    };
    // The shown curtains in slot order.
    std::vector<CurtainShown> ShownCurtains() const;
    // The curtain of a slot (0..3), if any.
    const std::optional<CurtainSlot>& CurtainAt(int slot) const { return slots_[size_t(slot)]; }

    // ---- Controls (named as in the form design) -----------------------------------
    std::array<ui::TImage*, 4> imgCurtainOn;   // imgCurtainOn1 ..
    std::array<ui::TImage*, 4> imgCurtainOff;  // imgCurtainOff1 ..
    std::array<ui::TImage*, 4> imgCurtainStop; // imgCurtainStop1 ..
    std::array<QLabel*, 4> lblOpenCutain;      // lblOpenCutain1 ..
    std::array<QLabel*, 4> lblCloseCurtain;    // lblCloseCurtain1 ..
    std::array<QLabel*, 4> lblStopCutain;      // lblStopCutain1 ..
    std::array<QLabel*, 4> lblCurtain;         // lblCurtain1 .. (the name)
    std::array<QLabel*, 4> lblCurtainStatus;   // lblCurtainStatus1 ..
    ui::TImage* imgCurtainPre;
    ui::TImage* imgCurtainNext;
    std::unique_ptr<ui::SelectionFrame> curtainFrame; // shape_l_curtain ...
    // Each button image with its caption, by slot and operation; a press on
    // either frames the image until the release.
    std::array<std::array<ui::TouchButton*, 3>, 4> curtainButton;

    // ---- Handlers ---------------------------------------------------------------------
    // Every button image and every caption: slot 0..3, the operation. Image
    // and caption take no touch while the command waits.
    void imgCurtainOn1Click(int slot, Operation operation);
    void lblOpenCutain1Click(int slot, Operation operation);
    void imgCurtainPreClick();
    void imgCurtainNextClick();

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void LoadTexts() override;

  private:
    void RunCommand(int slot, Operation operation);
    ui::TImage* Button(int slot, Operation operation) const;
    QLabel* Caption(int slot, Operation operation) const;
    QString OperationText(Operation operation) const;
    // The curtain ID a slot shows, -1 when none (what a wait's guard compares).
    int SlotKey(int slot) const;

    std::array<std::optional<CurtainSlot>, 4> slots_;
    // The room the slots were filled for.
    int roomID_ = 0;
};

} // namespace zone
