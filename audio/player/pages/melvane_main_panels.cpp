/*
 * Builds the widgets of the player page's five panels at fixed pixel places. Each panel's
 * CreateControls makes its labels, images, gauges, slider and touch buttons under the object names
 * the page later binds. Helpers in the anonymous namespace give the shared text look, 0..100
 * gauges, hidden bevels and the bordered panel style. In the zone bar and the info panel, every
 * button is created first and then handed that panel's one selection frame. The tags set here are
 * the starting values the page reads: -1 for no zone and 0 for an unknown play mode.
 */
#include "melvane_main_panels.h"

#include "core/ui/controls.h"
#include "core/ui/touch_button.h"
#include "core/ui/touch_check.h"
#include "core/ui/widgets.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QSlider>

namespace player {

namespace {

// One caption look (size 16, bold, centred) for every MakeTouchButton here, so all the panels'
// buttons match.
const ui::LabelLook kButtonLook = ui::TextLook(16, true, Qt::AlignCenter);

// Makes a label whose look comes from size, bold and alignment. By default it is left-aligned,
// vertically centred and empty, so most calls pass only what differs.
QLabel* Text(QWidget* parent, const QString& name, const QRect& place, int size, bool bold = false,
             Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, const QString& text = {}) {
    return ui::MakeLabel(parent, name, place, ui::TextLook(size, bold, align), text);
}

// The range is fixed at 0..100 and no text is drawn, so a value set by the page fills that share
// of the bar: 40 fills 40% of the width.
QProgressBar* Gauge(QWidget* parent, const QString& name, const QRect& place) {
    auto* g = new QProgressBar(parent);
    g->setObjectName(name);
    g->setGeometry(place);
    g->setRange(0, 100);
    g->setValue(0);
    g->setTextVisible(false);
    g->setStyleSheet(QStringLiteral("QProgressBar { border: 1px solid #3C97BF; background: rgba(0,0,0,90); }"
                                    "QProgressBar::chunk { background: #3C97BF; }"));
    return g;
}

// Starts hidden and is never shown here. Only its geometry matters to the list panel, whose two
// bevels' left edges bound the captions.
QFrame* Bevel(QWidget* parent, const QString& name, const QRect& place) {
    auto* bevel = new QFrame(parent);
    bevel->setObjectName(name);
    bevel->setGeometry(place);
    bevel->hide();
    return bevel;
}

// In Qt style sheets "player--" stands for the namespace "player::", so one rule styles both the
// list panel and the info panel. Called on any other class, the selector matches nothing and the
// frame stays unstyled.
void Framed(QFrame* panel) {
    panel->setStyleSheet(QStringLiteral(".player--MelvaneListPanel, .player--MelvaneInfoPanel {"
                                        " border: 1px solid #3C97BF; background: rgba(0,0,0,70); }"));
}

} // namespace

// Lays out one row of four fixed places: zone name, zone button, source name with its source
// button, then update at the far right.
void MelvaneZoneBar::CreateControls() {
    lblZoneName_Melvane = Text(this, "lblZoneName_Melvane", {10, 4, 250, 56}, 20, true);
    lblZoneName_Melvane->setWordWrap(true);
    // -1 is the "no zone" value the page reads back from this tag until a zone is shown.
    ui::SetTag(lblZoneName_Melvane, -1);
    ZoneSelect = ui::MakeTouchButton(this, "imgZoneSelect_Melvane", "lblZoneSelect_Melvane",
                                     {270, 8, 130, 48}, kButtonLook);
    ZoneSelect->Caption()->setText(QStringLiteral("Zone"));
    lblSourceName_Melvane = Text(this, "lblSourceName_Melvane", {430, 4, 170, 56}, 20, true,
                                 Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("SD Card"));
    SourceSelect = ui::MakeTouchButton(this, "imgSourceSelect_Melvane", "lblSourceSelect_Melvane",
                                       {600, 8, 130, 48}, kButtonLook);
    SourceSelect->Caption()->setText(QStringLiteral("Source"));
    Update =
        ui::MakeTouchButton(this, "imgUpdateMelvane", "lblUpdateMelvane", {840, 8, 150, 48}, kButtonLook);
    Update->Caption()->setText(QStringLiteral("Update"));
    // The frame is built after all three buttons exist. The loop then hands it to each, so the
    // single frame moves to whichever button is touched.
    Frame = std::make_unique<ui::SelectionFrame>(
        this, QStringLiteral("shpZoneBarLeft"), QStringLiteral("shpZoneBarRight"),
        QStringLiteral("shpZoneBarTop"), QStringLiteral("shpZoneBarBottom"));
    for (ui::TouchButton* button : {ZoneSelect, SourceSelect, Update})
        button->SetFrame(Frame.get());
}

// Categories sit in the left column and songs in the middle column, with the page arrows and
// counters along the bottom at y 436.
void MelvaneListPanel::CreateControls() {
    Framed(this);
    Text(this, "lblCategoryTitle", {10, 4, 270, 28}, 16, true, Qt::AlignLeft | Qt::AlignVCenter,
         QStringLiteral("Categories"));
    Text(this, "lblSongTitle", {300, 4, 300, 28}, 16, true, Qt::AlignLeft | Qt::AlignVCenter,
         QStringLiteral("Songs"));
    bvlSeperator_Category = Bevel(this, "bvlSeperator_Category", {290, 36, 2, 390});
    bvlReference_CurInfo = Bevel(this, "bvlReference_CurInfo", {600, 36, 2, 390});
    // Row i sits at 36 + 64i with height 58. The sixth row starts at 356 and ends at 414, above
    // the arrows at 436.
    for (int i = 0; i < 6; ++i) {
        lblCategory[size_t(i)] =
            Text(this, QStringLiteral("lblCategory%1").arg(i + 1), {10, 36 + i * 64, 270, 58}, 18, true);
        lblCategory[size_t(i)]->setCursor(Qt::PointingHandCursor);
        // A touch button with only a label and no image, so the category caption itself takes the
        // touch.
        Category[size_t(i)] = new ui::TouchButton(nullptr, lblCategory[size_t(i)]);
    }
    // Song rows are 48 apart: the eighth starts at 36 + 48*7 = 372 and ends at 416, also clear of
    // the arrows.
    for (int i = 0; i < 8; ++i) {
        lblSong[size_t(i)] =
            Text(this, QStringLiteral("lblSong%1").arg(i + 1), {300, 36 + i * 48, 290, 44}, 16);
        lblSong[size_t(i)]->setCursor(Qt::PointingHandCursor);
        Song[size_t(i)] = new ui::TouchButton(nullptr, lblSong[size_t(i)]);
    }
    imgPrePlayList_Melvane = ui::MakeTileImage(this, "imgPrePlayList_Melvane", {10, 436, 56, 56});
    lblCategoryPageOfTotal_Melvane = Text(this, "lblCategoryPageOfTotal_Melvane", {70, 436, 150, 56}, 15,
                                          false, Qt::AlignCenter, QStringLiteral("Page: 1 of 10"));
    imgNextPlayList_Melvane = ui::MakeTileImage(this, "imgNextPlayList_Melvane", {224, 436, 56, 56});
    imgPreSongPage_Melvane = ui::MakeTileImage(this, "imgPreSongPage_Melvane", {300, 436, 56, 56});
    lblSongPageOfTotal_Melvane = Text(this, "lblSongPageOfTotal_Melvane", {360, 436, 170, 56}, 15, false,
                                      Qt::AlignCenter, QStringLiteral("Page: 1 of 10"));
    imgNextSongPage_Melvane = ui::MakeTileImage(this, "imgNextSongPage_Melvane", {534, 436, 56, 56});
}

// Stacks the current song's text, the progress gauge with its times, the transport row, volume,
// mute and play mode from top to bottom.
void MelvaneInfoPanel::CreateControls() {
    Framed(this);
    lblSourceName_Melvane_CurInfo = Text(this, "lblSourceName_Melvane_CurInfo", {10, 6, 360, 28}, 16, true);
    lblCategory_Melvane = Text(this, "lblCategory_Melvane", {10, 36, 360, 28}, 16);
    lblSN_Melvane = Text(this, "lblSN_Melvane", {10, 66, 360, 28}, 16);
    lblSongName_Melvane = Text(this, "lblSongName_Melvane", {10, 96, 360, 34}, 20, true);
    gMusicProgress_Melvane = Gauge(this, "gMusicProgress_Melvane", {10, 140, 360, 12});
    lblPlayedTime_Melvane = Text(this, "lblPlayedTime_Melvane", {10, 156, 110, 26}, 15);
    lblPlayStatus_Melvane =
        Text(this, "lblPlayStatus_Melvane", {120, 156, 140, 26}, 15, true, Qt::AlignCenter);
    lblTotalTime_Melvane =
        Text(this, "lblTotalTime_Melvane", {260, 156, 110, 26}, 15, false, Qt::AlignRight | Qt::AlignVCenter);
    // Four 80-wide buttons 90 apart, starting at x 10 and ending at 360, inside the 360-wide text
    // column.
    const QRect transport[4] = {
        {10, 194, 80, 64}, {100, 194, 80, 64}, {190, 194, 80, 64}, {280, 194, 80, 64}};
    imgPreSong_Melvane = ui::MakeTileImage(this, "imgPreSong_Melvane", transport[0]);
    imgPlay_Melvane = ui::MakeTileImage(this, "imgPlay_Melvane", transport[1]);
    imgStop_Melvane = ui::MakeTileImage(this, "imgStop_Melvane", transport[2]);
    imgNextSong_Melvane = ui::MakeTileImage(this, "imgNextSong_Melvane", transport[3]);
    // Transport buttons have an image and no caption, the reverse of the list rows.
    PreSong = new ui::TouchButton(imgPreSong_Melvane, nullptr);
    Play = new ui::TouchButton(imgPlay_Melvane, nullptr);
    Stop = new ui::TouchButton(imgStop_Melvane, nullptr);
    NextSong = new ui::TouchButton(imgNextSong_Melvane, nullptr);
    Text(this, "lblVolumeTitle", {10, 270, 120, 24}, 15, true, Qt::AlignLeft | Qt::AlignVCenter,
         QStringLiteral("Volume"));
    gVolume_Melvane = Gauge(this, "gVolume_Melvane", {130, 276, 240, 12});
    // The image and the "-" label share one rectangle, with the label drawn over the image.
    // VolumeDown below joins both into one button, and "+" is built the same way.
    imgVolumeDecrease = ui::MakeImage(this, "imgVolumeDecrease", {10, 300, 56, 48});
    lblDecrease =
        Text(this, "lblDecrease", {10, 300, 56, 48}, 24, true, Qt::AlignCenter, QStringLiteral("-"));
    // The 0..100 range matches the volume gauge. A page step moves the handle by 10, e.g. from 40
    // to 50.
    tkBar1 = new QSlider(Qt::Horizontal, this);
    tkBar1->setObjectName(QStringLiteral("tkBar1"));
    tkBar1->setGeometry(76, 304, 218, 40);
    tkBar1->setRange(0, 100);
    tkBar1->setPageStep(10);
    tkBar1->setStyleSheet(
        QStringLiteral("QSlider::groove:horizontal { height: 10px; background: rgba(0,0,0,110);"
                       " border: 1px solid #3C97BF; }"
                       "QSlider::sub-page:horizontal { background: #3C97BF; }"
                       "QSlider::handle:horizontal { width: 22px; margin: -12px 0; background: white;"
                       " border-radius: 4px; }"));
    imgVolumeIncrease = ui::MakeImage(this, "imgVolumeIncrease", {304, 300, 56, 48});
    lblIncrease =
        Text(this, "lblIncrease", {304, 300, 56, 48}, 24, true, Qt::AlignCenter, QStringLiteral("+"));
    chkMute = new ui::TouchCheckBox(QStringLiteral("MUTE"), this);
    chkMute->setObjectName(QStringLiteral("chkMute"));
    chkMute->setGeometry(10, 360, 130, 36);
    chkMute->setFont(ui::LookFont(ui::TextLook(16, true)));
    chkMute->setStyleSheet(QStringLiteral("QCheckBox { color: white; } QCheckBox::indicator { width: 24px; "
                                          "height: 24px; }"));
    // Created and hidden at once; it is never shown here.
    imgMute = ui::MakeTileImage(this, "imgMute", {150, 356, 44, 44});
    imgMute->hide();
    Text(this, "lblPlayModeTitle", {10, 414, 120, 24}, 15, true, Qt::AlignLeft | Qt::AlignVCenter,
         QStringLiteral("Play mode"));
    lblPlayMode = Text(this, "lblPlayMode", {10, 440, 200, 40}, 18, true);
    // 0 is the "unknown" play mode until the page sets the real one.
    ui::SetTag(lblPlayMode, 0);
    SelectMode =
        ui::MakeTouchButton(this, "imgSelectMode", "lblSelectPlayMode", {220, 432, 150, 52}, kButtonLook);
    SelectMode->Caption()->setText(QStringLiteral("Play Mode"));
    // Built after the transport buttons and before the volume buttons. The loop after it runs once
    // all seven buttons exist, so each one gets the frame.
    Frame = std::make_unique<ui::SelectionFrame>(this, QStringLiteral("shpInfoLeft"),
                                                 QStringLiteral("shpInfoRight"), QStringLiteral("shpInfoTop"),
                                                 QStringLiteral("shpInfoBottom"));
    VolumeDown = new ui::TouchButton(imgVolumeDecrease, lblDecrease);
    VolumeUp = new ui::TouchButton(imgVolumeIncrease, lblIncrease);
    for (ui::TouchButton* button : {PreSong, Play, Stop, NextSong, SelectMode, VolumeDown, VolumeUp})
        button->SetFrame(Frame.get());
    // The mode button stays framed while the mode is chosen.
    SelectMode->SetFramedWhileRunning(true);
}

// A fixed-size dialog body: wrapped message, countdown line and one OK button.
void MelvaneMessagePanel::CreateControls() {
    setStyleSheet(QStringLiteral(".player--MelvaneMessagePanel { border: 2px solid #3C97BF;"
                                 " background: rgb(20,32,48); }"));
    lblMsgTips = Text(this, "lblMsgTips", {20, 16, 480, 140}, 18, true, Qt::AlignCenter);
    lblMsgTips->setWordWrap(true);
    lblTips = Text(this, "lblTips", {20, 160, 480, 28}, 15, false, Qt::AlignCenter);
    MsgOK = ui::MakeTouchButton(this, "imgMsgOK", "lblMsgOK", {200, 196, 120, 50}, kButtonLook);
    MsgOK->Caption()->setText(QStringLiteral("OK"));
}

// Holds only the wrapped waiting text, which the page fills in.
void MelvaneUpdatingPanel::CreateControls() {
    setStyleSheet(QStringLiteral(".player--MelvaneUpdatingPanel { border: 2px solid #3C97BF;"
                                 " background: rgb(20,32,48); }"));
    lblPbTips = Text(this, "lblPbTips", {10, 10, 440, 80}, 18, true, Qt::AlignCenter);
    lblPbTips->setWordWrap(true);
}

} // namespace player
