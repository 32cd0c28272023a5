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
// zone_control.cpp the frame (selectors, paging, timer, closing),
// zone_lights.cpp the lights; every other panel gets a file of its own
// (zone_scenes.cpp, zone_sensors.cpp ...) that takes its loaders and status
// reads over from zone_panel_hooks.cpp.
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QFrame;
class QLabel;
class QPainter;
class QPlainTextEdit;
class QRect;
class QTabWidget;
class QTimer;

namespace ui {
class TImage;
class TShape;
} // namespace ui

namespace zone {
class TUpDown;

// A light's address as a tile keeps it.
struct LightAddress {
    uint8_t SubNetID = 0;
    uint8_t DeviceID = 0;
    uint8_t Channel = 0;
    uint8_t Level = 0; // the level switching on restores (100 for a light that cannot dim)
    uint16_t RunTimeOfON = 0;
    QString IconNameOn;
    QString IconNameOff;
    int LightID = 0;
    uint16_t RunTimeOfOff = 0;
};

// One distinct device among the shown light tiles.
struct LightDevice {
    uint8_t SubNetID = 0;
    uint8_t DeviceID = 0;
    bool InUse = false;
};
} // namespace zone

class TfrmZoneControl : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kRoomsPerPage = 4;
    static constexpr int kSystemsPerPage = 5;
    static constexpr int kLightsPerPage = 5;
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

    explicit TfrmZoneControl(QWidget* parent = nullptr);
    ~TfrmZoneControl() override;

    // The one call from outside, made after creation and before the page is
    // shown: selects the room, reads its lights once, ends loading.
    void ShowRoom(int roomID);

    // ---- Page frame ------------------------------------------------------
    void ShowRoomPage(int page, int roomID);
    int RoomPageOf(int roomID);
    void SelectRoom(int roomID);
    void ShowSystemPage(int roomID, int page, int systemID);
    void SelectSystem(int roomID, int systemID);
    void SetStatusTimer(bool on);
    void RefreshDeviceStatus(int roomID);
    void HideSystemPanels();
    // True while this page is the application's active window.
    bool IsActiveForm() const;

    // ---- Lights ------------------------------------------------------------
    void LoadLightPage(int roomID, int systemID, int page);
    void RefreshLightStatus(int roomID);
    void UpdateLightTiles(uint8_t subnet, uint8_t device, int roomID, const std::vector<uint8_t>& levels);

    // ---- Hooks filled by the other panels ----------------------------------
    void LoadScenePage(int roomID, int page);
    void LoadMoodPage(int roomID, int page);

    // ---- Page state ----------------------------------------------------------
    int CurrentRoomID = 0;
    int RoomPageIndex = 1;
    int CurrentSystemID = 0;
    bool RoomLoading = true;
    bool TVStatusEnabled = false;
    bool DVDStatusEnabled = false;
    int LightTileCount = 0;
    std::vector<zone::LightDevice> LightDeviceList;

    // ---- Controls (named as in the form design) -----------------------------
    // header
    ui::TImage* imgBG;
    ui::TImage* imgLogo;
    ui::TImage* imgProjectLogo;
    QLabel* lblRoomName;
    // room selector
    QFrame* panZone;
    std::array<ui::TImage*, 4> imgRoom; // imgRoom1 .. imgRoom4
    std::array<QLabel*, 4> lblZone;     // lblZone1 .. lblZone4
    ui::TImage* imgPreviousRoom;
    ui::TImage* imgNextRoom;
    ui::TShape *RoomshapeLeft, *RoomshapeRight, *RoomshapeTop, *RoomshapeBottom;
    // system selector
    QFrame* panGroupDevice;
    std::array<ui::TImage*, 5> imgSystem; // imgSystem1 .. imgSystem5
    std::array<QLabel*, 5> lblSys;        // lblSys1 .. lblSys5
    ui::TImage* imgPreviousSystem;
    ui::TImage* imgNextSystem;
    ui::TShape *SysShapeLeft, *SysShapeRight, *SysShapeTop, *SysShapeBottom;
    // room devices (middle column)
    QFrame* panGroupChangeLeft;
    QFrame* panAC;
    QFrame* panWaterHeater;
    std::array<QFrame*, 4> panSensor; // panSensor1 .. panSensor4
    ui::TImage* imgPRE_Sensor;
    ui::TImage* imgNext_Sensor;
    // system panels
    QFrame* panGroupChangeRight;
    QTabWidget* pageLighting;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QWidget* TabSheet3;
    QFrame* panLighting;
    QFrame* panTV;
    QFrame* panDVD;
    QFrame* panCurtain;
    QFrame* panMusic;
    QFrame* panOnOffDevice;
    // lights (TabSheet1)
    std::array<ui::TImage*, 5> imgLight;   // imgLight1 .. imgLight5
    std::array<QLabel*, 5> lblLightRemark; // lblLightRemark1 .. lblLightRemark5
    std::array<QLabel*, 5> lblLevel;       // lblLevel1 .. lblLevel5
    std::array<zone::TUpDown*, 5> ud;      // ud1 .. ud5
    ui::TImage* imgLightPresious;
    ui::TImage* imgLightNext;
    QLabel* lblDimming;
    ui::TShape *shape_left_light, *shape_right_light, *shape_top_light, *shape_bottom_light;
    // footer
    QPlainTextEdit* memo;
    ui::TImage* imgBack;
    QLabel* lblBack;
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
    void imgBackClick();
    void lblBackClick();
    void imgProjectLogoClick();
    // Paints one tab of the lighting panel: the shared tab look, then two
    // blanks and the caption at one pixel right of and below its corner.
    void pageLightingDrawTab(QPainter& canvas, int index, const QRect& rect, bool active);
    void imgLight1Click(int index);    // every light icon, index 0..4
    void ud1Click(int index, bool up); // every dimmer
    void ud1MouseUp();                 // the first dimmer only
    void imgLightNextClick();
    void imgLightPresiousClick();
    void imgLight1MouseDown(int index);
    void imgLight1MouseUp();

  protected:
    // Every way of closing the page passes here (closing is always allowed).
    void done(int result) override;
    bool event(QEvent* event) override;

  private:
    // Creation, in the order of the form: controls, pictures and texts.
    void CreateControls();
    void ConnectHandlers();
    void FormCreate();
    void LoadPicturesAndTexts();

    // The selector frames: around the tile that carries the ID, else hidden.
    void FrameRoomTile(int roomID);
    void FrameSystemTile(int systemID);

    // Lights.
    std::optional<zone::LightAddress> LightAt(int tile) const; // tile 0..4
    void ShowLightIcon(int tile, bool on);
    void StoreLightLevel(int lightID, int level);
    bool LightingPanelShown() const;

    // The other panels' loaders and status reads; each panel's own file
    // fills them in.
    void LoadWaterHeater(int roomID);
    void LoadACPanel(int roomID);
    void LoadSensorPage(int roomID, int page);
    void LoadTVButtons(int roomID);
    void LoadDVDButtons(int roomID);
    void LoadCurtainPage(int roomID, int page);
    void LoadMusicSourcePage(int roomID, int page);
    void LoadOnOffDevicePage(int roomID, int systemID, int page);
    void RefreshSensorStatus(int roomID);
    void ReadACStatus();
    void ReadWaterHeaterStatus();
    void RefreshCurtainStatus(int roomID);
    void ReadTVPowerStatus();
    void ReadDVDPowerStatus();

    // The shown light tiles' addresses (what each icon's hint holds); empty:
    // no address. The on/off state a tile believes is its name label's Tag.
    std::array<std::optional<zone::LightAddress>, 5> m_lightHints;
    // ShowRoom runs before the page is shown: its light read waits until the
    // page first becomes the active window.
    bool m_firstReadPending = false;
};

// The page's one global pointer: the open zone page, or nullptr.
extern TfrmZoneControl* frmZoneControl;

// Opens the zone page for a room modally (the home page's room tiles): creates
// the page, shows the room, runs it and frees it when it closes.
void OpenZoneControl(QWidget* parent, int roomID);
