// The zone page's form design: every control with its name and its place on
// the 1024x768 design, and the handlers bound to them. A design-position file
// moves them when one exists (ApplyFormDesignPosition).
#include "zone_control.h"
#include "zone_widgets.h"

#include "core/ui/form_layout.h"
#include "core/ui/widgets.h"

#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <functional>

namespace {

constexpr QColor kCaptionColour(0xBF, 0x97, 0x3C); // $3C97BF in the form toolkit's BGR order

ui::TImage* Image(QWidget* parent, const QString& name, int x, int y, int w, int h) {
    auto* image = new ui::TImage(parent);
    image->setObjectName(name);
    image->setGeometry(x, y, w, h);
    image->SetStretch(true);
    image->SetProportional(true); // tiles keep their shape on any screen
    return image;
}

QLabel* Label(QWidget* parent, const QString& name, int x, int y, int w, int h,
              Qt::Alignment align = Qt::AlignCenter) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(x, y, w, h);
    label->setAlignment(align);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, kCaptionColour);
    label->setPalette(p);
    label->setFont(QFont("Arial", 10));
    return label;
}

QFrame* Panel(QWidget* parent, const QString& name, int x, int y, int w, int h) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setGeometry(x, y, w, h);
    panel->setFrameShape(QFrame::NoFrame);
    return panel;
}

// The four lime 2-pixel shapes that frame a touched or chosen tile.
void Shapes(QWidget* parent, const QString& left, const QString& right, const QString& top,
            const QString& bottom, ui::TShape*& l, ui::TShape*& r, ui::TShape*& t, ui::TShape*& b) {
    const QString names[4] = {left, right, top, bottom};
    ui::TShape** shapes[4] = {&l, &r, &t, &b};
    for (int i = 0; i < 4; ++i) {
        *shapes[i] = new ui::TShape(parent);
        (*shapes[i])->setObjectName(names[i]);
        (*shapes[i])->setGeometry(0, 0, 2, 2);
        (*shapes[i])->hide();
    }
}

// The lighting panel's tab bar, painted tab by tab by the page
// (pageLightingDrawTab).
class LightingTabBar : public QTabBar {
  public:
    using DrawTab = std::function<void(QPainter& canvas, int index, const QRect& rect, bool active)>;
    LightingTabBar(QWidget* parent, DrawTab draw) : QTabBar(parent), draw_(std::move(draw)) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        for (int i = 0; i < count(); ++i)
            draw_(painter, i, tabRect(i), i == currentIndex());
    }

  private:
    DrawTab draw_;
};

class LightingTabs : public QTabWidget {
  public:
    LightingTabs(QWidget* parent, LightingTabBar::DrawTab draw) : QTabWidget(parent) {
        setTabBar(new LightingTabBar(this, std::move(draw)));
    }
};

} // namespace

void TfrmZoneControl::CreateControls() {
    setObjectName("frmZoneControl");
    resize(1024, 768);

    // header
    imgBG = Image(this, "imgBG", 0, 0, 1024, 768);
    imgBG->SetProportional(false); // the background fills the screen
    imgLogo = Image(this, "imgLogo", 12, 8, 180, 56);
    imgProjectLogo = Image(this, "imgProjectLogo", 832, 8, 180, 56);
    lblRoomName = Label(this, "lblRoomName", 232, 16, 560, 40);
    lblRoomName->setFont(QFont("Arial", 20, QFont::Bold));

    // room selector: four rooms a page, arrows above and below
    panZone = Panel(this, "panZone", 884, 72, 130, 566);
    imgPreviousRoom = Image(panZone, "imgPreviousRoom", 35, 0, 60, 30);
    for (int i = 0; i < kRoomsPerPage; ++i) {
        const int y = 38 + i * 124;
        imgRoom[i] = Image(panZone, QString("imgRoom%1").arg(i + 1), 15, y, 100, 88);
        lblZone[i] = Label(panZone, QString("lblZone%1").arg(i + 1), 0, y + 90, 130, 22);
        imgRoom[i]->hide();
        lblZone[i]->hide();
    }
    imgNextRoom = Image(panZone, "imgNextRoom", 35, 534, 60, 30);
    Shapes(panZone, "RoomshapeLeft", "RoomshapeRight", "RoomshapeTop", "RoomshapeBottom", RoomshapeLeft,
           RoomshapeRight, RoomshapeTop, RoomshapeBottom);

    // system selector: five systems a page
    panGroupDevice = Panel(this, "panGroupDevice", 756, 72, 120, 566);
    imgPreviousSystem = Image(panGroupDevice, "imgPreviousSystem", 30, 0, 60, 30);
    for (int i = 0; i < kSystemsPerPage; ++i) {
        const int y = 38 + i * 98;
        imgSystem[i] = Image(panGroupDevice, QString("imgSystem%1").arg(i + 1), 20, y, 80, 70);
        lblSys[i] = Label(panGroupDevice, QString("lblSys%1").arg(i + 1), 0, y + 72, 120, 22);
        imgSystem[i]->hide();
        lblSys[i]->hide();
    }
    imgNextSystem = Image(panGroupDevice, "imgNextSystem", 30, 534, 60, 30);
    Shapes(panGroupDevice, "SysShapeLeft", "SysShapeRight", "SysShapeTop", "SysShapeBottom", SysShapeLeft,
           SysShapeRight, SysShapeTop, SysShapeBottom);

    // room devices: AC panel, water heater, sensors
    panGroupChangeLeft = Panel(this, "panGroupChangeLeft", 554, 72, 194, 566);
    panAC = Panel(panGroupChangeLeft, "panAC", 0, 0, 194, 200);
    panWaterHeater = Panel(panGroupChangeLeft, "panWaterHeater", 0, 206, 194, 90);
    for (int i = 0; i < 4; ++i) {
        panSensor[i] = Panel(panGroupChangeLeft, QString("panSensor%1").arg(i + 1), 0, 302 + i * 56, 194, 52);
        panSensor[i]->hide();
    }
    panAC->hide();
    panWaterHeater->hide();
    imgPRE_Sensor = Image(panGroupChangeLeft, "imgPRE_Sensor", 30, 528, 60, 30);
    imgNext_Sensor = Image(panGroupChangeLeft, "imgNext_Sensor", 104, 528, 60, 30);
    imgPRE_Sensor->hide();
    imgNext_Sensor->hide();

    // system panels: at most one shows, filling the area
    panGroupChangeRight = Panel(this, "panGroupChangeRight", 12, 72, 534, 566);
    pageLighting = new LightingTabs(panGroupChangeRight,
                                    [this](QPainter& canvas, int index, const QRect& rect, bool active) {
                                        pageLightingDrawTab(canvas, index, rect, active);
                                    });
    pageLighting->setObjectName("pageLighting");
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName("TabSheet1");
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName("TabSheet2");
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName("TabSheet3");
    pageLighting->addTab(TabSheet1, QString());
    pageLighting->addTab(TabSheet2, QString());
    pageLighting->addTab(TabSheet3, QString());
    panLighting = Panel(TabSheet1, "panLighting", 0, 0, 530, 530);
    panTV = Panel(panGroupChangeRight, "panTV", 0, 0, 534, 566);
    panDVD = Panel(panGroupChangeRight, "panDVD", 0, 0, 534, 566);
    panCurtain = Panel(panGroupChangeRight, "panCurtain", 0, 0, 534, 566);
    panMusic = Panel(panGroupChangeRight, "panMusic", 0, 0, 534, 566);
    panOnOffDevice = Panel(panGroupChangeRight, "panOnOffDevice", 0, 0, 534, 566);

    // lights: five tiles a row with icon, name, level and dimmer
    lblDimming = Label(panLighting, "lblDimming", 8, 8, 300, 24, Qt::AlignLeft | Qt::AlignVCenter);
    for (int k = 0; k < kLightsPerPage; ++k) {
        const int x = 6 + k * 104;
        imgLight[k] = Image(panLighting, QString("imgLight%1").arg(k + 1), x + 6, 48, 88, 88);
        lblLightRemark[k] = Label(panLighting, QString("lblLightRemark%1").arg(k + 1), x, 140, 100, 44,
                                  Qt::AlignHCenter | Qt::AlignTop);
        lblLevel[k] = Label(panLighting, QString("lblLevel%1").arg(k + 1), x, 196, 62, 40);
        lblLevel[k]->setFont(QFont("Arial", 12, QFont::Bold));
        ud[k] = new zone::TUpDown(panLighting);
        ud[k]->setObjectName(QString("ud%1").arg(k + 1));
        ud[k]->setGeometry(x + 66, 188, 30, 56);
    }
    imgLightPresious = Image(panLighting, "imgLightPresious", 180, 270, 60, 30);
    imgLightNext = Image(panLighting, "imgLightNext", 290, 270, 60, 30);
    Shapes(panLighting, "shape_left_light", "shape_right_light", "shape_top_light", "shape_bottom_light",
           shape_left_light, shape_right_light, shape_top_light, shape_bottom_light);

    // footer
    memo = new QPlainTextEdit(this);
    memo->setObjectName("memo");
    memo->setGeometry(12, 648, 736, 108);
    memo->setReadOnly(true);
    imgBack = Image(this, "imgBack", 904, 650, 100, 76);
    lblBack = Label(this, "lblBack", 884, 730, 140, 24);

    timUpdateStatus = new QTimer(this);
    timUpdateStatus->setObjectName("timUpdateStatus");
    timUpdateStatus->setInterval(2000); // designed disabled, 2000 ms until SetStatusTimer switches it on
}

void TfrmZoneControl::ConnectHandlers() {
    for (int i = 0; i < kRoomsPerPage; ++i) {
        connect(imgRoom[i], &ui::TImage::clicked, this, [this, i] { imgRoom1Click(i); });
        auto* relay = new ui::ClickRelay(lblZone[i]);
        connect(relay, &ui::ClickRelay::clicked, this, [this, i] { lblZone1Click(i); });
    }
    connect(imgNextRoom, &ui::TImage::clicked, this, &TfrmZoneControl::imgNextRoomClick);
    connect(imgPreviousRoom, &ui::TImage::clicked, this, &TfrmZoneControl::imgPreviousRoomClick);
    for (int i = 0; i < kSystemsPerPage; ++i) {
        connect(imgSystem[i], &ui::TImage::clicked, this, [this, i] { imgSystem1Click(i); });
    }
    connect(imgNextSystem, &ui::TImage::clicked, this, &TfrmZoneControl::imgNextSystemClick);
    connect(imgPreviousSystem, &ui::TImage::clicked, this, &TfrmZoneControl::imgPreviousSystemClick);
    connect(timUpdateStatus, &QTimer::timeout, this, &TfrmZoneControl::timUpdateStatusTimer);
    connect(imgBack, &ui::TImage::clicked, this, &TfrmZoneControl::imgBackClick);
    auto* backRelay = new ui::ClickRelay(lblBack);
    connect(backRelay, &ui::ClickRelay::clicked, this, &TfrmZoneControl::lblBackClick);
    connect(imgProjectLogo, &ui::TImage::clicked, this, &TfrmZoneControl::imgProjectLogoClick);

    for (int k = 0; k < kLightsPerPage; ++k) {
        connect(imgLight[k], &ui::TImage::clicked, this, [this, k] { imgLight1Click(k); });
        connect(imgLight[k], &ui::TImage::pressed, this, [this, k] { imgLight1MouseDown(k); });
        connect(imgLight[k], &ui::TImage::released, this, &TfrmZoneControl::imgLight1MouseUp);
        connect(ud[k], &zone::TUpDown::clicked, this,
                [this, k](zone::TUpDown::Button b) { ud1Click(k, b == zone::TUpDown::Button::Up); });
    }
    connect(ud[0], &zone::TUpDown::mouseUp, this, &TfrmZoneControl::ud1MouseUp);
    connect(imgLightNext, &ui::TImage::clicked, this, &TfrmZoneControl::imgLightNextClick);
    connect(imgLightPresious, &ui::TImage::clicked, this, &TfrmZoneControl::imgLightPresiousClick);
}
