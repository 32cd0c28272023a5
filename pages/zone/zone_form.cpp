// The zone page's form design: every control with its name and its place on
// the 1024x768 design, and the handlers bound to them. A design-position file
// moves them when one exists (applied by the page kit after FormCreate).
#include "zone_ac.h"
#include "zone_control.h"
#include "zone_curtains.h"
#include "zone_lights.h"
#include "zone_moods.h"
#include "zone_music.h"
#include "zone_on_off.h"
#include "zone_scenes.h"
#include "zone_sensors.h"
#include "zone_tv_dvd.h"
#include "zone_water_heater.h"

#include "core/ui/controls.h"
#include "core/ui/selection_frame.h"
#include "core/ui/touch_button.h"
#include "core/ui/touch_tabs.h"
#include "core/ui/widgets.h"

#include <QLabel>
#include <QPainter>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <functional>

namespace {

// The lighting panel's tab bar, painted tab by tab by the page
// (pageLightingDrawTab).
class LightingTabBar : public ui::TouchTabBar {
  public:
    using DrawTab = std::function<void(QPainter& canvas, int index, const QRect& rect, bool active)>;
    // Keeps the page's paint callback for every tab.
    LightingTabBar(QWidget* parent, DrawTab draw) : ui::TouchTabBar(parent), draw_(std::move(draw)) {}

  protected:
    // Every tab is drawn only through the callback, in index order, with active marking the
    // current tab.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        for (int i = 0; i < count(); ++i)
            draw_(painter, i, tabRect(i), i == currentIndex());
    }

  private:
    DrawTab draw_;
};

// The custom bar is installed in the constructor, before any tab is added, as QTabWidget requires.
class LightingTabs : public QTabWidget {
  public:
    LightingTabs(QWidget* parent, LightingTabBar::DrawTab draw) : QTabWidget(parent) {
        setTabBar(new LightingTabBar(this, std::move(draw)));
    }
};

QWidget* TabSheet(const QString& name) {
    // Made without a parent; addTab reparents it into the tab widget.
    auto* sheet = new QWidget;
    sheet->setObjectName(name);
    return sheet;
}

} // namespace

void TfrmZoneControl::CreateControls() {
    // Tiles keep their shape on any screen.
    const auto MakeImage = ui::MakeTileImage;
    using ui::MakePanel;

    // header
    lblRoomName = ui::MakeLabel(this, "lblRoomName", {232, 16, 560, 40}, ui::CaptionLook());
    // Set after the caption look, so this font overrides the look's font.
    lblRoomName->setFont(QFont("Arial", 20, QFont::Bold));

    // room selector: four rooms a page, arrows above and below
    panZone = MakePanel(this, "panZone", {884, 72, 130, 566});
    imgPreviousRoom = MakeImage(panZone, "imgPreviousRoom", {35, 0, 60, 30});
    for (int i = 0; i < kRoomsPerPage; ++i) {
        // Tiles are 124 px apart, at y 38, 162, 286 and 410, with each caption 90 px below its
        // tile top. All stay hidden until a room page fills them.
        const int y = 38 + i * 124;
        imgRoom[i] = MakeImage(panZone, QString("imgRoom%1").arg(i + 1), {15, y, 100, 88});
        lblZone[i] = ui::MakeLabel(panZone, QString("lblZone%1").arg(i + 1), {0, y + 90, 130, 22}, ui::CaptionLook());
        imgRoom[i]->hide();
        lblZone[i]->hide();
    }
    // The next arrow at 534 clears the last caption, which ends at 410+90+22 = 522.
    imgNextRoom = MakeImage(panZone, "imgNextRoom", {35, 534, 60, 30});
    roomFrame = std::make_unique<ui::SelectionFrame>(panZone, "RoomshapeLeft", "RoomshapeRight", "RoomshapeTop",
                                                     "RoomshapeBottom");

    // system selector: five systems a page
    panGroupDevice = MakePanel(this, "panGroupDevice", {756, 72, 120, 566});
    imgPreviousSystem = MakeImage(panGroupDevice, "imgPreviousSystem", {30, 0, 60, 30});
    for (int i = 0; i < kSystemsPerPage; ++i) {
        // System tiles are 98 px apart, at y 38 to 430, with captions 72 px below each tile top.
        const int y = 38 + i * 98;
        imgSystem[i] = MakeImage(panGroupDevice, QString("imgSystem%1").arg(i + 1), {20, y, 80, 70});
        lblSys[i] = ui::MakeLabel(panGroupDevice, QString("lblSys%1").arg(i + 1), {0, y + 72, 120, 22},
                                  ui::CaptionLook());
        imgSystem[i]->hide();
        lblSys[i]->hide();
    }
    imgNextSystem = MakeImage(panGroupDevice, "imgNextSystem", {30, 534, 60, 30});
    systemFrame = std::make_unique<ui::SelectionFrame>(panGroupDevice, "SysShapeLeft", "SysShapeRight",
                                                       "SysShapeTop", "SysShapeBottom");

    // room devices: AC panel, water heater, sensors
    panGroupChangeLeft = MakePanel(this, "panGroupChangeLeft", {554, 72, 194, 566});
    panAC = page::AddPanel<zone::AcPanel>(this, panGroupChangeLeft, "panAC", {0, 0, 194, 200});
    panWaterHeater =
        page::AddPanel<zone::WaterHeaterPanel>(this, panGroupChangeLeft, "panWaterHeater", {0, 206, 194, 90});
    // the sensors (panSensor1 .. panSensor4 with their arrows) in a panel of their own
    sensorPanel =
        page::AddPanel<zone::SensorsPanel>(this, panGroupChangeLeft, "panSensors", {0, 302, 194, 262});
    // The sensors' panel is not hidden here, unlike the AC and water heater panels.
    panAC->hide();
    panWaterHeater->hide();

    // system panels: at most one shows, filling the area
    panGroupChangeRight = MakePanel(this, "panGroupChangeRight", {12, 72, 534, 566});
    // The tab bar paints through this lambda, so pageLightingDrawTab decides every tab's look.
    pageLighting = new LightingTabs(panGroupChangeRight,
                                    [this](QPainter& canvas, int index, const QRect& rect, bool active) {
                                        pageLightingDrawTab(canvas, index, rect, active);
                                    });
    pageLighting->setObjectName("pageLighting");
    TabSheet1 = TabSheet("TabSheet1");
    TabSheet2 = TabSheet("TabSheet2");
    TabSheet3 = TabSheet("TabSheet3");
    // Tabs are added with empty text here.
    pageLighting->addTab(TabSheet1, QString());
    pageLighting->addTab(TabSheet2, QString());
    pageLighting->addTab(TabSheet3, QString());
    panLighting = page::AddPanel<zone::LightsPanel>(this, TabSheet1, "panLighting", {0, 0, 530, 530});
    scenePanel = page::AddPanel<zone::ScenePanel>(this, TabSheet2, "panScene", {0, 0, 530, 530});
    moodPanel = page::AddPanel<zone::MoodPanel>(this, TabSheet3, "panMood", {0, 0, 530, 530});
    // All five system panels share the same full area and overlap one another.
    const QRect area(0, 0, 534, 566);
    panTV = page::AddPanel<zone::TVPanel>(this, panGroupChangeRight, "panTV", area);
    panDVD = page::AddPanel<zone::DVDPanel>(this, panGroupChangeRight, "panDVD", area);
    panCurtain = page::AddPanel<zone::CurtainsPanel>(this, panGroupChangeRight, "panCurtain", area);
    panMusic = page::AddPanel<zone::MusicPanel>(this, panGroupChangeRight, "panMusic", area);
    panOnOffDevice =
        page::AddPanel<zone::OnOffDevicePanel>(this, panGroupChangeRight, "panOnOffDevice", area);

    timUpdateStatus = new QTimer(this);
    timUpdateStatus->setObjectName("timUpdateStatus");
    // Only the interval is set; the timer does not run until SetStatusTimer starts it.
    timUpdateStatus->setInterval(2000); // designed disabled, 2000 ms until SetStatusTimer switches it on
}

void TfrmZoneControl::ConnectHandlers() {
    for (int i = 0; i < kRoomsPerPage; ++i) {
        // Tile and caption get separate buttons, one with no caption and one with no image, so
        // each handles its own touch.
        roomTileButton[i] = new ui::TouchButton(imgRoom[i], nullptr);
        roomTileButton[i]->OnClick([this, i] { SelectRoomOfTile(i); });
        roomCaptionButton[i] = new ui::TouchButton(nullptr, lblZone[i]);
        roomCaptionButton[i]->OnClick([this, i] { SelectRoomOfCaption(i); });
    }
    connect(imgNextRoom, &ui::TImage::clicked, this, &TfrmZoneControl::imgNextRoomClick);
    connect(imgPreviousRoom, &ui::TImage::clicked, this, &TfrmZoneControl::imgPreviousRoomClick);
    for (int i = 0; i < kSystemsPerPage; ++i) {
        // The lambda hands the tile's index 0..4 to the shared handler.
        connect(imgSystem[i], &ui::TImage::clicked, this, [this, i] { imgSystem1Click(i); });
    }
    connect(imgNextSystem, &ui::TImage::clicked, this, &TfrmZoneControl::imgNextSystemClick);
    connect(imgPreviousSystem, &ui::TImage::clicked, this, &TfrmZoneControl::imgPreviousSystemClick);
    connect(timUpdateStatus, &QTimer::timeout, this, &TfrmZoneControl::timUpdateStatusTimer);
}
