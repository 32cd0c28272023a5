// The zone page: one room at a time. The room selector (four rooms a page)
// and the system selector (five systems a page) pick which system's panel
// shows on the left; the middle column always shows the room's AC panel,
// water heater and sensors. While the page is the active window a status
// timer reads the devices back.
//
// The page's controls keep the names of the form design as objectNames, so
// design-position files and language sections find them.
//
// Files: zone_form.cpp holds the form design (controls, places, bindings),
// zone_control.cpp the frame (selectors, paging, timer, closing); each panel
// is a ZonePanel in a pair of files of its own (zone_lights.h/.cpp ...). A
// panel that is not built yet is a plain ZonePanel that shows nothing.
#pragma once

#include "core/page/page.h"
#include "core/ui/controls.h"
#include "zone_panel.h"

#include <QString>
#include <array>
#include <memory>

class QFrame;
class QLabel;
class QPainter;
class QRect;
class QTabWidget;
class QTimer;

namespace page {
class PageRegistry;
}

namespace ui {
class SelectionFrame;
class TImage;
class TouchButton;
} // namespace ui

namespace zone {
class LightsPanel;
}

class TfrmZoneControl : public page::Page, public zone::ZoneHost {
    Q_OBJECT
  public:
    static constexpr int kRoomsPerPage = 4;
    static constexpr int kSystemsPerPage = 5;
    // The system kinds the page knows by ID.
    enum SystemKind {
        kLighting = 1,
        kTV = 2,
        kDVD = 3,
        kCurtains = 4,
        kMusic = 7,
        kAcPanel = 19,
        kWaterHeater = 20,
        kDryContactSensor = 21,
        kFourInputSensor = 29
    };

    explicit TfrmZoneControl(const page::PageContext& context, QWidget* parent = nullptr);
    ~TfrmZoneControl() override;

    // Opened with a room ID: ShowRoom.
    void Load(const page::PageArgs& args) override;
    int ShownRoom() const override { return CurrentRoomID; }

    // The one call from outside, made after creation and before the page is
    // shown: selects the room, reads its lights once, ends loading.
    void ShowRoom(int roomID);

    // ---- Page frame ------------------------------------------------------
    void ShowRoomPage(int page, int roomID);
    int RoomPageOf(int roomID);
    void SelectRoom(int roomID);
    void ShowSystemPage(int roomID, int page, int systemID);
    void SelectSystem(int roomID, int systemID);
    void RefreshDeviceStatus(int roomID);
    void HideSystemPanels();

    // ---- What the panels ask (zone::ZoneHost) --------------------------------
    int RoomID() const override { return CurrentRoomID; }
    QString ShownRoomName() const override;
    int SystemID() const override { return CurrentSystemID; }
    bool IsActiveForm() const override;
    void SetStatusTimer(bool on) override;
    void StopStatusTimer() override;
    void StartStatusTimer() override;
    bool LightingTabsShown() const override;
    void ShowLightingTab(LightingTab tab) override;
    void LoadLightingTabs(int roomID) override;

    // ---- Page state ----------------------------------------------------------
    int CurrentRoomID = 0;
    int RoomPageIndex = 1;
    int CurrentSystemID = 0;
    bool RoomLoading = true;

    // ---- Controls (named as in the form design) -----------------------------
    // header (imgBG, imgLogo, imgProjectLogo, memo, imgBack and lblBack are the page's chrome)
    QLabel* lblRoomName;
    // room selector
    QFrame* panZone;
    std::array<ui::TImage*, 4> imgRoom; // imgRoom1 .. imgRoom4
    std::array<QLabel*, 4> lblZone;     // lblZone1 .. lblZone4
    ui::TImage* imgPreviousRoom;
    ui::TImage* imgNextRoom;
    std::unique_ptr<ui::SelectionFrame> roomFrame; // RoomshapeLeft ...
    // A room tile and its caption are touch buttons of their own (only the
    // tile pauses the status timer); each takes no touch while its room loads.
    std::array<ui::TouchButton*, 4> roomTileButton;
    std::array<ui::TouchButton*, 4> roomCaptionButton;
    // system selector
    QFrame* panGroupDevice;
    std::array<ui::TImage*, 5> imgSystem; // imgSystem1 .. imgSystem5
    std::array<QLabel*, 5> lblSys;        // lblSys1 .. lblSys5
    ui::TImage* imgPreviousSystem;
    ui::TImage* imgNextSystem;
    std::unique_ptr<ui::SelectionFrame> systemFrame; // SysShapeLeft ...
    // room devices (middle column)
    QFrame* panGroupChangeLeft;
    zone::ZonePanel* panAC;
    zone::ZonePanel* panWaterHeater;
    // system panels
    QFrame* panGroupChangeRight;
    QTabWidget* pageLighting;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QWidget* TabSheet3;
    zone::LightsPanel* panLighting; // in TabSheet1
    zone::ZonePanel* panTV;
    zone::ZonePanel* panDVD;
    zone::ZonePanel* panCurtain;
    zone::ZonePanel* panMusic;
    zone::ZonePanel* panOnOffDevice;
    // Panels that have no place in the design yet (null until built); the
    // sensors' panel holds panSensor1 .. panSensor4 and their arrows.
    zone::ZonePanel* sensorPanel = nullptr;
    zone::ZonePanel* scenePanel = nullptr;
    zone::ZonePanel* moodPanel = nullptr;
    // not visual
    QTimer* timUpdateStatus;

    // ---- Handlers ----------------------------------------------------------------
    void imgRoom1Click(int index); // every room tile, index 0..3
    void lblZone1Click(int index); // every room caption
    void imgNextRoomClick();
    void imgPreviousRoomClick();
    void imgSystem1Click(int index); // every system tile, index 0..4
    void imgNextSystemClick();
    void imgPreviousSystemClick();
    void timUpdateStatusTimer();
    // imgBack stops the room's work (mood music, a running scene, the
    // reads, the status timer) and closes; lblBack and the project logo only
    // close.
    void imgBackClick();
    void lblBackClick();
    void imgProjectLogoClick();
    // Every way of closing the page asks here first: a running scene stops
    // and the status timer ends. Closing is always allowed (true).
    bool FormCloseQuery();
    // Paints one tab of the lighting panel: the shared tab look, then two
    // blanks and the caption at one pixel right of and below its corner.
    void pageLightingDrawTab(QPainter& canvas, int index, const QRect& rect, bool active);

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;
    // The page kit's chrome handlers: imgBackClick, lblBackClick and
    // imgProjectLogoClick.
    void BackClick() override;
    void BackCaptionClick() override;
    void ProjectLogoClick() override;
    // Every way of closing the page passes here (FormCloseQuery).
    void done(int result) override;
    bool event(QEvent* event) override;

  private:
    void SelectRoomOfTile(int index);    // a room tile touched
    void SelectRoomOfCaption(int index); // a room caption touched
    void LoadPictures();
    // The selector frames: around the tile that carries the ID, else hidden.
    void FrameRoomTile(int roomID);
    void FrameSystemTile(int systemID);

    // ShowRoom runs before the page is shown: its light read waits until the
    // page first becomes the active window.
    bool firstReadPending_ = false;
};

// The page's one global pointer: the open zone page, or nullptr.
extern TfrmZoneControl* frmZoneControl;
