/*
 * Draws every skin picture from a single table and writes it out or lays it on a sheet. BuildList
 * describes each picture by its path, look, glyph, caption, accent, size and the page rows behind
 * it. SkinPictures builds that list once and shares it. Render draws one entry for one skin, using
 * SkinColor, BackgroundColorAt and ButtonFace. Because PaintBehind fills a picture's corners with
 * BackgroundColorAt, the same function that paints the background image, those corners match the
 * page rows they sit on. GenerateSkins saves each entry as a JPEG under a ScreenPic folder for
 * each skin, and ContactSheet lays one skin's renders out on a grid.
 */
#include "skin_pictures.h"

#include "core/ui/skin_colours.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <tuple>

namespace skingen {

namespace {

// Glyphs of DejaVu Sans.
const QString kUp = QStringLiteral("\u25B2"), kDown = QStringLiteral("\u25BC"),
              kLeft = QStringLiteral("\u25C0"), kRight = QStringLiteral("\u25B6"),
              kPlay = QStringLiteral("\u25B6"), kPause = QStringLiteral("\u275A\u275A"),
              kStop = QStringLiteral("\u25A0"), kBack = QStringLiteral("\u25C0\u25C0"),
              kForward = QStringLiteral("\u25B6\u25B6"), kEject = QStringLiteral("\u23CF"),
              kGear = QStringLiteral("\u2699"), kClose = QStringLiteral("\u2716"),
              kSave = QStringLiteral("\u2714"), kKeyboard = QStringLiteral("\u2328"),
              kNote = QStringLiteral("\u266B"), kSpeaker = QStringLiteral("\u266A"),
              kMute = QStringLiteral("\u2716"), kSun = QStringLiteral("\u2600"),
              kSnow = QStringLiteral("\u2744"), kFan = QStringLiteral("\u2724"),
              kPower = QStringLiteral("\u26A1"), kLight = QStringLiteral("\u2600"),
              kShield = QStringLiteral("\u2691"), kCamera = QStringLiteral("\u25C9"),
              kPhone = QStringLiteral("\u260E"), kMeter = QStringLiteral("\u2301"),
              kCheck = QStringLiteral("\u2714"), kCross = QStringLiteral("\u2718"),
              kQuestion = QStringLiteral("?"), kRecord = QStringLiteral("\u25CF"),
              kLock = QStringLiteral("\u2611"), kPalette = QStringLiteral("\u25D1"),
              kHouse = QStringLiteral("\u2302"), kClock = QStringLiteral("\u25F7"),
              kDrop = QStringLiteral("\u2668"), kList = QStringLiteral("\u2630"),
              kStar = QStringLiteral("\u2605"), kDial = QStringLiteral("\u25D4"),
              kPeople = QStringLiteral("\u263A"), kNightSmile = QStringLiteral("\u263B"),
              kMoon = QStringLiteral("\u263E"), kTV = QStringLiteral("\u25AD");

// State colours passed as a picture's accent. On a tile the accent becomes the face itself. On any
// other look, ButtonFace darkens it so that white words stay readable.
const QColor kOn(60, 200, 90), kOff(150, 150, 150), kAlarm(220, 60, 50);

// Tiles take the proportions of their places: the home page's communication
// and macro tiles, the zone page's system tiles, its close tile and the
// security page's mode tiles.
constexpr QSize kHomeTile(96, 90), kSystemTile(80, 70), kCloseTile(100, 76), kModeTile(200, 96);

// The background: a header (rows 0-95) shading from a little lighter into
// the body, a flat body in a deep shade of the skin colour, and a footer
// (from row 688) shading darker, with a line in the skin colour under the
// header and one over the footer.
constexpr int kHeaderRows = 96, kFooterLine = 688;

// ---- Readable captions ---------------------------------------------------------
// The pages write captions on the button faces (blank buttons) and on the
// background (under tiles and icons, titles): white, or the gold of their
// tile and selector captions. They read by the one rule of
// core/ui/skin_colours.h: the faces that carry captions and the background
// are deep shades of the skin colour (the hue kept, the light taken down),
// as the panels and lists the pages paint are; tiles, which carry an icon
// only, keep their lighter face.
using ui::MostLuminanceUnder;
using ui::WithLuminanceAtMost;

// A button face's top and bottom colour and its rim. A face in the skin
// colour carries the pages' gold and white captions; a coloured face (on,
// off, alarm) white words only. The top, its lightest part, keeps a margin
// for the JPEG's error.
struct Face {
    // top and bottom are the two stops of the vertical gradient that fills the rounded face; rim
    // is the 2-pixel outline drawn along its edge.
    QColor top, bottom, rim;
};

// Builds the face for every look except tiles. It uses the accent's hue when the accent is valid
// and the skin colour otherwise, then caps each stop's luminance at a fraction of what stays
// readable under the caption colour.
Face ButtonFace(int skin, const QColor& accent) {
    const QColor hue = accent.isValid() ? accent : SkinColor(skin);
    // A skin-coloured face must carry gold and white captions, so its limit comes from the caption
    // gold. An accented face carries white words only, so white sets its limit.
    const double most = MostLuminanceUnder(accent.isValid() ? QColor(Qt::white) : ui::CaptionGold());
    // The caps are 0.8 and 0.45 of the limit for a skin face and 0.65 and 0.4 for an accent. The
    // bottom's cap is lower than the top's, so the gradient darkens downward unless the hue
    // already lies under both caps. The rim is the undarkened hue made lighter.
    return {WithLuminanceAtMost(hue, most * (accent.isValid() ? 0.65 : 0.8)),
            WithLuminanceAtMost(hue, most * (accent.isValid() ? 0.4 : 0.45)),
            hue.lighter(accent.isValid() ? 110 : 135)};
}

// The fields of each entry, in order, are path, look, glyph, caption, accent, size, and the top
// and bottom page rows behind it. Fields left out keep their defaults. An invalid size makes
// SizeOf choose by look. Render never draws a tile's caption.
std::vector<Picture> BuildList() {
    using L = Look;
    // The room icons' own glyphs.
    const QString kCup = QStringLiteral("\u2615"), kBath = QStringLiteral("\u2652"),
                  kPencil = QStringLiteral("\u270E");
    // The hand-written entries. Some pairs, such as the two bedroom and the two study paths,
    // render identical pictures under different file names.
    std::vector<Picture> p = {
        // Shared pictures. The buttons that lie on full pages as well as on
        // the zone page's panels show the page body in their corners: on a
        // panel those deep corners merge with the deep face.
        {"PublicPic/Background/background.jpg", L::Background, {}, {}, {}},
        {"PublicPic/Blank buttons/blank button.jpg", L::Blank, {}, {}, {}, {}, kBodyTop, kBodyBottom},
        {"PublicPic/SETTING.jpg", L::Tile, kGear, "Settings", {}, {}, 644, 716},
        {"PublicPic/Close.jpg", L::Tile, kClose, "Close", {}, kCloseTile, 650, 726},
        {"PublicPic/save.jpg", L::Tile, kSave, "Save", {}, {}, kBodyTop, kBodyBottom},
        {"PublicPic/keyboard.JPG", L::Glyph, kKeyboard, "Keyboard", {}, {}, kBodyTop, kBodyBottom},
        {"PublicPic/SkinChange.jpg", L::Glyph, kPalette, "Skin", {}, {}, 18, 74},
        {"PublicPic/NextPage.jpg", L::Glyph, kDown, {}, {}, {}, kBodyTop, kBodyBottom},
        {"PublicPic/LastPage.jpg", L::Glyph, kUp, {}, {}, {}, kBodyTop, kBodyBottom},
        {"PublicPic/Up.jpg", L::Glyph, kUp, {}, {}, {}, kBodyTop, kBodyBottom},
        {"PublicPic/Down.jpg", L::Glyph, kDown, {}, {}, {}, kBodyTop, kBodyBottom},
        {"PublicPic/Left.jpg", L::Glyph, kLeft, {}, {}, {}, kBodyTop, kBodyBottom},
        {"PublicPic/RIGHT.jpg", L::Glyph, kRight, {}, {}, {}, kBodyTop, kBodyBottom},
        {"PublicPic/Up2.jpg", L::Glyph, kUp + kUp, {}, {}, {}, kBodyTop, kBodyBottom},
        {"PublicPic/Down2.jpg", L::Glyph, kDown + kDown, {}, {}, {}, kBodyTop, kBodyBottom},
        {"PublicPic/play.jpg", L::Glyph, kPlay, "Play", {}, {}, kBodyTop, kBodyBottom},
        {"PublicPic/Pause.jpg", L::Glyph, kPause, "Pause", {}, {}, kBodyTop, kBodyBottom},
        {"PublicPic/STOP.jpg", L::Glyph, kStop, "Stop", {}, {}, kBodyTop, kBodyBottom},
        {"PublicPic/Back.jpg", L::Glyph, kBack, "Back", {}, {}, kBodyTop, kBodyBottom},
        {"PublicPic/FORWORD.jpg", L::Glyph, kForward, "Forward", {}, {}, kBodyTop, kBodyBottom},
        {"PublicPic/VOL.jpg", L::Glyph, kSpeaker, "Volume", {}, {}, kBodyTop, kBodyBottom},
        {"PublicPic/VOL_Mute.jpg", L::Glyph, kMute, "Muted", kAlarm, {}, kBodyTop, kBodyBottom},
        {"PublicPic/Delete.jpg", L::Glyph, kCross, "Delete", {}, {}, kBodyTop, kBodyBottom},
        {"PublicPic/select all.jpg", L::Glyph, kCheck, "Select all", {}, {}, kBodyTop, kBodyBottom},
        {"PublicPic/deselect all.jpg", L::Glyph, kCross, "Deselect all", {}, {}, kBodyTop, kBodyBottom},
        // The settings hub's cursor and customization tiles: their captions stand below them.
        {"PublicPic/cursor.jpg", L::Glyph, QStringLiteral("\u2196"), {}, {}, {}, kBodyTop, kBodyBottom},
        {"PublicPic/ShowAndHideButton.jpg", L::Glyph, kList, {}, {}, {}, kBodyTop, kBodyBottom},
        {"PublicPic/Status/Unknow.jpg", L::Glyph, kQuestion, {}, kOff},
        {"PublicPic/Status/OK.jpg", L::Glyph, kCheck, {}, kOn},
        {"PublicPic/Status/NotOK.jpg", L::Glyph, kCross, {}, kAlarm},
        {"Logo/Logo.jpg", L::Logo, {}, "TESSARO", {}, {}, 16, 76},
        {"Logo/Project Logo.jpg", L::Logo, {}, "Home", {}, {}, 16, 76},
        // Rooms.
        {"ByZone/Zone/blank button.jpg", L::Blank, {}, {}, {}, {}, kBodyTop, kBodyBottom},
        {"ByZone/Zone/master.jpg", L::Tile, kHouse, "Rooms", {}, {}, kBodyTop, kBodyBottom},
        // The room icon catalogue (Room_Default_Icon) and the demo house's rooms.
        {"ByZone/Zone/Living room.jpg", L::Tile, kHouse, "Living room", {}, {}, kBodyTop, kBodyBottom},
        {"ByZone/Zone/Bed room.jpg", L::Tile, kMoon, "Bedroom", {}, {}, kBodyTop, kBodyBottom},
        {"ByZone/Zone/Bedroom.jpg", L::Tile, kMoon, "Bedroom", {}, {}, kBodyTop, kBodyBottom},
        {"ByZone/Zone/Kitchen.jpg", L::Tile, kDrop, "Kitchen", {}, {}, kBodyTop, kBodyBottom},
        {"ByZone/Zone/Dinning room.jpg", L::Tile, kCup, "Dining room", {}, {}, kBodyTop, kBodyBottom},
        {"ByZone/Zone/Bath room.jpg", L::Tile, kBath, "Bathroom", {}, {}, kBodyTop, kBodyBottom},
        {"ByZone/Zone/Study room.jpg", L::Tile, kPencil, "Study", {}, {}, kBodyTop, kBodyBottom},
        {"ByZone/Zone/Study.jpg", L::Tile, kPencil, "Study", {}, {}, kBodyTop, kBodyBottom},
        // Light tiles (Light_Icon row 1) and the system kinds (System.PicName).
        {"ByZone/Lighting/Light/Light on.jpg", L::Tile, kLight, {}, QColor(240, 200, 70)},
        {"ByZone/Lighting/Light/Light off.jpg", L::Tile, kLight, {}, kOff},
        {"System/Lighting.jpg", L::Tile, kLight, "Lighting", {}, kSystemTile},
        {"System/TV.jpg", L::Tile, QStringLiteral("\u25AD"), "TV", {}, kSystemTile},
        {"System/DVD.jpg", L::Tile, QStringLiteral("\u25CE"), "DVD", {}, kSystemTile},
        {"System/Curtain.jpg", L::Tile, kLeft + kRight, "Curtain", {}, kSystemTile},
        {"System/Fan.jpg", L::Tile, kFan, "Fan", {}, kSystemTile},
        {"System/Socket.jpg", L::Tile, kPower, "Socket", {}, kSystemTile},
        {"System/Music.jpg", L::Tile, kNote, "Music", {}, kSystemTile},
        {"System/Projector.jpg", L::Tile, kCamera, "Projector", {}, kSystemTile},
        {"System/Screen.jpg", L::Tile, kDown, "Screen", {}, kSystemTile},
        {"System/Door lock.jpg", L::Tile, kLock, "Door lock", {}, kSystemTile},
        {"System/AC.jpg", L::Tile, kSnow, "AC", {}, kSystemTile},
        {"System/Water heater.jpg", L::Tile, kDrop, "Water heater", {}, kSystemTile},
        {"System/Sensor.jpg", L::Tile, kShield, "Sensor", {}, kSystemTile},
        {"ByZone/TV/up.jpg", L::Glyph, kUp, {}, {}},
        {"ByZone/TV/down.jpg", L::Glyph, kDown, {}, {}},
        {"ByZone/TV/left.jpg", L::Glyph, kLeft, {}, {}},
        {"ByZone/TV/RIGHT.jpg", L::Glyph, kRight, {}, {}},
        {"ByZone/DVD/Up.jpg", L::Glyph, kUp, {}, {}},
        {"ByZone/DVD/down.jpg", L::Glyph, kDown, {}, {}},
        {"ByZone/DVD/left.jpg", L::Glyph, kLeft, {}, {}},
        {"ByZone/DVD/RIGHT.jpg", L::Glyph, kRight, {}, {}},
        {"ByZone/DVD/play.jpg", L::Glyph, kPlay, "Play", {}},
        {"ByZone/DVD/Pause.jpg", L::Glyph, kPause, "Pause", {}},
        {"ByZone/DVD/STOP.jpg", L::Glyph, kStop, "Stop", {}},
        {"ByZone/DVD/BACK.jpg", L::Glyph, kBack, "Back", {}},
        {"ByZone/DVD/FORWORD.jpg", L::Glyph, kForward, "Forward", {}},
        {"ByZone/DVD/BACK CHAPTER.jpg", L::Glyph, QStringLiteral("\u25AE\u25C0"), "Chapter", {}},
        {"ByZone/DVD/FORWORD CHAPTER.jpg", L::Glyph, QStringLiteral("\u25B6\u25AE"), "Chapter", {}},
        {"ByZone/DVD/EJECT.jpg", L::Glyph, kEject, "Eject", {}},
        {"ByZone/DVD/DVD IN.jpg", L::Glyph, QStringLiteral("\u25CE"), "DVD in", {}},
        {"ByZone/Curtain/CurtainOpen.jpg", L::Tile, QStringLiteral("\u25C0\u25B6"), "Open", kOn},
        {"ByZone/Curtain/CurtainClose.jpg", L::Tile, QStringLiteral("\u25B6\u25C0"), "Close", kOff},
        {"ByZone/Curtain/Stop.jpg", L::Tile, kStop, "Stop", {}},
        {"ByZone/WaterHeater/WaterHeater.jpg", L::Tile, kDrop, "Water heater", {}},
        {"ByZone/WaterHeater/Unknow.jpg", L::Tile, kQuestion, "Water heater", kOff},
        {"ByZone/WaterHeater/Run.jpg", L::Tile, kDrop, "Running", kOn},
        {"ByZone/WaterHeater/OFF.jpg", L::Tile, kDrop, "Off", kOff},
        {"ByZone/AC/ONOFF.jpg", L::Tile, kPower, "On/Off", {}},
        {"ByZone/AC/Left.jpg", L::Glyph, kLeft, {}, {}},
        {"ByZone/AC/Right.jpg", L::Glyph, kRight, {}, {}},
        {"ByZone/AC/Power.jpg", L::Glyph, kPower, {}, {}},
        {"ByZone/AC/CoolMode.jpg", L::Tile, kSnow, "Cool", {}},
        {"ByZone/AC/HeatMode.jpg", L::Tile, kSun, "Heat", {}},
        {"ByZone/AC/FANMode.jpg", L::Tile, kFan, "Fan", {}},
        {"ByZone/AC/AutoMode.jpg", L::Tile, QStringLiteral("A"), "Auto", {}},
        {"ByZone/AC/AutoFAN.jpg", L::Tile, kFan, "Auto", {}},
        {"ByZone/AC/HI.jpg", L::Tile, kFan, "High", {}},
        {"ByZone/AC/Medium.jpg", L::Tile, kFan, "Medium", {}},
        {"ByZone/AC/Low.jpg", L::Tile, kFan, "Low", {}},
        // The ON and OFF buttons of the on/off device kinds (System.PicNameForON, PicNameForOFF).
        {"System/ONOFF/Blank button.jpg", L::Blank, {}, {}, {}},
        {"System/ONOFF/Fan on.jpg", L::Tile, kFan, "On", kOn},
        {"System/ONOFF/Fan off.jpg", L::Tile, kFan, "Off", kOff},
        {"System/ONOFF/Socket on.jpg", L::Tile, kPower, "On", kOn},
        {"System/ONOFF/Socket off.jpg", L::Tile, kPower, "Off", kOff},
        {"System/ONOFF/Projector on.jpg", L::Tile, kCamera, "On", kOn},
        {"System/ONOFF/Projector off.jpg", L::Tile, kCamera, "Off", kOff},
        {"System/ONOFF/Screen down.jpg", L::Tile, kDown, "Down", kOn},
        {"System/ONOFF/Screen up.jpg", L::Tile, kUp, "Up", kOff},
        {"System/ONOFF/Door open.jpg", L::Tile, kLock, "Open", kOn},
        {"System/ONOFF/Door close.jpg", L::Tile, kLock, "Close", kOff},
        // Macro pages.
        {"ByMacro/Buttons/marco buttons.jpg", L::Tile, kStar, "Macro", {}, kHomeTile, kBodyTop, kBodyBottom},
        {"ByMacro/Buttons/light.jpg", L::Tile, kLight, "Lighting", {}, kHomeTile, kBodyTop, kBodyBottom},
        {"ByMacro/Buttons/security.jpg", L::Tile, kShield, "Security", {}, kHomeTile, kBodyTop, kBodyBottom},
        {"ByMacro/Buttons/ENERGY.jpg", L::Tile, kSnow, "Energy", {}, kHomeTile, kBodyTop, kBodyBottom},
        {"ByMacro/Buttons/CAMERA.jpg", L::Tile, kCamera, "Cameras", {}, kHomeTile, kBodyTop, kBodyBottom},
        {"ByMacro/Buttons/MUSIC.jpg", L::Tile, kNote, "Music", {}, kHomeTile, kBodyTop, kBodyBottom},
        {"ByMacro/Buttons/Appliances.jpg",
         L::Tile,
         kPower,
         "Appliances",
         {},
         kHomeTile,
         kBodyTop,
         kBodyBottom},
        {"ByMacro/Lighting/blank button.jpg", L::Blank, {}, {}, {}, {}, kBodyTop, kBodyBottom},
        // The lighting macro writes its levels' captions on these.
        {"ByMacro/Lighting/Lighting all ON.jpg", L::Blank, {}, {}, kOn, {}, kBodyTop, kBodyBottom},
        {"ByMacro/Lighting/Lighting all OFF.jpg", L::Blank, {}, {}, kOff, {}, kBodyTop, kBodyBottom},
        {"ByMacro/Music/music on.jpg", L::Glyph, kNote, "All on", kOn},
        {"ByMacro/Music/music off.jpg", L::Glyph, kNote, "All off", kOff},
        {"ByMacro/Music/Play_Pause.jpg", L::Glyph, QStringLiteral("\u25B6\u275A"), "Play/Pause", {}},
        {"ByMacro/Music/FORWORD.jpg", L::Glyph, kForward, {}, {}},
        {"ByMacro/Music/Back.jpg", L::Glyph, kBack, {}, {}},
        {"ByMacro/Security/ALARM HISTORY.jpg",
         L::Tile,
         kList,
         "Alarm history",
         {},
         {},
         kBodyTop,
         kBodyBottom},
        {"ByMacro/Security/security zone.JPG",
         L::Tile,
         QStringLiteral("\u26A0"),
         "Zones",
         {},
         {},
         kBodyTop,
         kBodyBottom},
        {"ByMacro/Appliance/appliance schedule.jpg",
         L::Tile,
         kClock,
         "Schedule",
         {},
         {},
         kBodyTop,
         kBodyBottom},
        {"ByMacro/AC/Cold.jpg", L::Tile, kSnow, "Cold", {}, {}, kBodyTop, kBodyBottom},
        {"ByMacro/AC/cool.jpg", L::Tile, kSnow, "Cool", {}, {}, kBodyTop, kBodyBottom},
        {"ByMacro/AC/hot.jpg", L::Tile, kSun, "Hot", {}, {}, kBodyTop, kBodyBottom},
        {"ByMacro/AC/warm.jpg", L::Tile, kSun, "Warm", {}, {}, kBodyTop, kBodyBottom},
        {"ByMacro/AC/AC on.jpg", L::Tile, kPower, "AC on", kOn, {}, kBodyTop, kBodyBottom},
        {"ByMacro/AC/AC off.jpg", L::Tile, kPower, "AC off", kOff, {}, kBodyTop, kBodyBottom},
        // Communication.
        {"Communication/Buttons/Video.JPG", L::Tile, kRight, "Video", {}, kHomeTile, kBodyTop, kBodyBottom},
        {"Communication/Buttons/community.jpg",
         L::Tile,
         kPeople,
         "Community",
         {},
         kHomeTile,
         kBodyTop,
         kBodyBottom},
        {"Communication/Buttons/system status.jpg",
         L::Tile,
         kList,
         "Status",
         {},
         kHomeTile,
         kBodyTop,
         kBodyBottom},
        {"Communication/Buttons/Intercom.jpg",
         L::Tile,
         kPhone,
         "Intercom",
         {},
         kHomeTile,
         kBodyTop,
         kBodyBottom},
        {"Communication/Buttons/Voice message.jpg",
         L::Tile,
         QStringLiteral("\u2709"),
         "Messages",
         {},
         kHomeTile,
         kBodyTop,
         kBodyBottom},
        {"Communication/Buttons/Reminder.jpg",
         L::Tile,
         kClock,
         "Reminders",
         {},
         kHomeTile,
         kBodyTop,
         kBodyBottom},
        {"Communication/Buttons/Photo.jpg",
         L::Tile,
         QStringLiteral("\u25A3"),
         "Photos",
         {},
         kHomeTile,
         kBodyTop,
         kBodyBottom},
        {"Communication/Buttons/Meter.jpg", L::Tile, kDial, "Meters", {}, kHomeTile, kBodyTop, kBodyBottom},
        {"Communication/Meters/Electricity meter.jpg",
         L::Tile,
         kMeter,
         "Electricity",
         {},
         {},
         kBodyTop,
         kBodyBottom},
        {"Communication/Meters/Water meter.jpg", L::Tile, kMeter, "Water", {}, {}, kBodyTop, kBodyBottom},
        {"Communication/Meters/gas meter.jpg", L::Tile, kMeter, "Gas", {}, {}, kBodyTop, kBodyBottom},
        {"Communication/messages/play.jpg", L::Glyph, kPlay, "Play", {}, {}, kBodyTop, kBodyBottom},
        {"Communication/messages/Stop.jpg", L::Glyph, kStop, "Stop", {}, {}, kBodyTop, kBodyBottom},
        {"Communication/messages/record.jpg", L::Glyph, kRecord, "Record", kAlarm, {}, kBodyTop, kBodyBottom},
        {"Communication/intercom/answer.jpg", L::Tile, kPhone, "Answer", kOn, {}, kBodyTop, kBodyBottom},
        {"Communication/intercom/Rejection.jpg",
         L::Tile,
         kPhone,
         "Reject",
         kAlarm,
         {},
         kBodyTop,
         kBodyBottom},
        {"Communication/intercom/end_monitor.jpg", L::Tile, kStop, "End", {}, {}, kBodyTop, kBodyBottom},
        {"Communication/intercom/camera.jpg", L::Tile, kCamera, "Monitor", {}, {}, kBodyTop, kBodyBottom},
        {"Communication/intercom/unlock.jpg", L::Tile, kLock, "Unlock", {}, {}, kBodyTop, kBodyBottom},
    };
    // Macro button icons offered to the installer and the security modes'
    // pictures: the page writes the macro's or the mode's own name under
    // them (which need not be the picture's), so they show an icon only.
    const std::pair<const char*, QString> macros[] = {{"Romentic", QStringLiteral("\u2665")},
                                                      {"Party", QStringLiteral("\u2739")},
                                                      {"TV time", kTV},
                                                      {"Bed time", kMoon},
                                                      {"Manual", QStringLiteral("\u270D")},
                                                      {"Energy saving model", QStringLiteral("\u267B")},
                                                      {"visitor mode", kPeople},
                                                      {"night visitor", kNightSmile},
                                                      {"BBQ", kDrop},
                                                      {"Swimming time", QStringLiteral("\u2248")},
                                                      {"Prayer", QStringLiteral("\u2727")},
                                                      {"Dinning", QStringLiteral("\u2615")}};
    // Adds one tile per macro. The path is made from the name, so "Party" becomes
    // "ByMacro/MacroButtons/Party.jpg". The name is kept as the caption, but a tile never draws
    // it.
    for (const auto& [name, glyph] : macros)
        p.push_back({QStringLiteral("ByMacro/MacroButtons/%1.jpg").arg(name),
                     L::Tile,
                     glyph,
                     name,
                     {},
                     {},
                     kBodyTop,
                     kBodyBottom});
    // The third element is the accent. It is invalid, giving the lighter skin tile face, except
    // for the three panic-type modes, which take the alarm red.
    const std::tuple<const char*, QString, QColor> modes[] = {
        {"vacation", QStringLiteral("\u2708"), {}},
        {"away", kHouse, {}},
        {"night visitor", kNightSmile, {}},
        {"day", kSun, {}},
        {"disarm", QStringLiteral("\u2690"), {}},
        {"emergency panic", QStringLiteral("\u26A0"), kAlarm},
        {"ambulance", QStringLiteral("\u271A"), kAlarm},
        {"police panic", kStar, kAlarm}};
    // Every mode uses kModeTile (200x96), so its glyph size comes from the 96-pixel height: 96 *
    // 13 / 24 = 52 pixels.
    for (const auto& [name, glyph, accent] : modes)
        p.push_back({QStringLiteral("ByMacro/Security/%1.jpg").arg(name), L::Tile, glyph, name, accent,
                     kModeTile, kBodyTop, kBodyBottom});
    // The community menu's icons and the home status board's tiles (the
    // pages write the captions under and beside them).
    const std::pair<const char*, QString> community[] = {{"Bulletin", QStringLiteral("\u2691")},
                                                         {"Notice", QStringLiteral("\u2709")},
                                                         {"Maint", QStringLiteral("\u2692")},
                                                         {"Service", QStringLiteral("\u2618")},
                                                         {"bills", QStringLiteral("\u2696")},
                                                         {"News", QStringLiteral("\u2630")},
                                                         {"Weather", QStringLiteral("\u2601")},
                                                         {"Shopping", QStringLiteral("\u2302")},
                                                         {"Vote", kCheck},
                                                         {"taxi", QStringLiteral("\u2708")},
                                                         {"MotherAndSon", kPeople},
                                                         {"Rent and Lease", QStringLiteral("\u2616")},
                                                         {"Social Networking", QStringLiteral("\u263B")},
                                                         {"OnlineTV", kTV},
                                                         {"Lost and Found", QStringLiteral("?")},
                                                         {"Reservation", kClock},
                                                         {"FoodOrder", QStringLiteral("\u2615")},
                                                         {"Lessons Schedules", QStringLiteral("\u270E")}};
    // Community icons are stored without a caption, since the page writes the words under them.
    for (const auto& [name, glyph] : community)
        p.push_back({QStringLiteral("Communication/Community/%1.jpg").arg(name),
                     L::Tile,
                     glyph,
                     {},
                     {},
                     {},
                     kBodyTop,
                     kBodyBottom});
    // Tiles for the home status board, again drawn as an icon only.
    const std::pair<const char*, QString> status[] = {{"WaterHeater", kDrop},
                                                      {"gas meter", kMeter},
                                                      {"water tank", QStringLiteral("\u2248")},
                                                      {"energy", kPower},
                                                      {"TelLine", kPhone},
                                                      {"security", kShield},
                                                      {"Internet", QStringLiteral("@")},
                                                      {"WaterFilter", QStringLiteral("\u2697")},
                                                      {"WaterPump", QStringLiteral("\u2699")}};
    // Each one is saved as "Communication/HomeStatus/<name>.jpg", for example ".../WaterPump.jpg".
    for (const auto& [name, glyph] : status)
        p.push_back({QStringLiteral("Communication/HomeStatus/%1.jpg").arg(name),
                     L::Tile,
                     glyph,
                     {},
                     {},
                     {},
                     kBodyTop,
                     kBodyBottom});
    // This order is the order in which pictures are written and placed on the contact sheet.
    return p;
}

// Upper-cases only the first character, so "select all" becomes "Select all". An empty caption
// stays empty, so nothing is drawn for it.
QString Capitalised(const QString& s) {
    return s.isEmpty() ? s : s.left(1).toUpper() + s.mid(1);
}

// An explicit valid size wins; for example, kSystemTile gives 80x70. Otherwise the look decides.
// The return after the switch covers a look value outside the listed cases.
QSize SizeOf(const Picture& picture) {
    if (picture.size.isValid()) return picture.size;
    switch (picture.look) {
    case Look::Background:
        return {1024, 768};
    case Look::Blank:
        return {120, 50};
    case Look::Logo:
        return {240, 60};
    case Look::Glyph:
    case Look::Tile:
        return {96, 96};
    case Look::Photo:
        return {120, 120};
    }
    return {96, 96};
}

// Fills image row by row with what lies behind the picture on its page.
void PaintBehind(QImage& image, const Picture& picture, int skin) {
    // Each row takes one colour, so the corners copy the page's vertical shading at the rows the
    // picture covers.
    const int h = image.height();
    // Only a real range with a non-negative top and a bottom below it counts as lying on the
    // background. Anything else fills the whole image with the plain skin colour.
    const bool onBackground = picture.behindTop >= 0 && picture.behindBottom > picture.behindTop;
    for (int y = 0; y < h; ++y) {
        // Maps the picture's rows evenly onto the page rows, using integer division. For example,
        // for SETTING (rows 644-716, height 96), row 48 maps to 644 + 72 * 48 / 96 = 680, and row
        // 95 maps to 644 + 6840 / 96 = 715.
        const QRgb colour =
            onBackground ? BackgroundColorAt(skin, picture.behindTop +
                                                       (picture.behindBottom - picture.behindTop) * y / h)
                               .rgb()
                         : SkinColor(skin).rgb();
        // Writing whole QRgb words per line relies on the 32-bit Format_RGB32 image that Render
        // creates.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(line, line + image.width(), colour);
    }
}

// The largest pixel size at which text fits into box.
int FittingPixelSize(QFont font, const QString& text, const QSizeF& box, int largest) {
    // Counts down from largest and returns the first size at which both the text's bounding width
    // and the font's line height fit. It returns 6 when nothing above 6 fits, or at once when
    // largest is 6 or less.
    for (int size = largest; size > 6; --size) {
        font.setPixelSize(size);
        const QRectF needed = QFontMetricsF(font).boundingRect(text);
        if (needed.width() <= box.width() && QFontMetricsF(font).height() <= box.height()) return size;
    }
    return 6;
}

} // namespace

// Bold, with no size set; each caller sets the pixel size it needs before drawing.
QFont PictureFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    return font;
}

// A function-local static, built on the first call. ContactSheet and GenerateSkins therefore walk
// the same list in the same order.
const std::vector<Picture>& SkinPictures() {
    static const std::vector<Picture> list = BuildList();
    return list;
}

// A tile with no path or caption whose corners show the page body. Its invalid size gives 96x96
// through SizeOf.
Picture BodyTile(const QString& glyph) {
    return {QString(), Look::Tile, glyph, QString(), {}, {}, kBodyTop, kBodyBottom};
}

// Any integer picks a colour because the index wraps: skin 12 gives index 2, and skin -3 gives (-3
// % 10 + 10) % 10 = 7.
QColor SkinColor(int skin) {
    static const uint32_t tcolors[10] = {0x00B27021, 0x002F6B60, 0x00605990, 0x004F5E7E, 0x0069616B,
                                         0x0028599F, 0x006F6F6F, 0x00D2387F, 0x001F23D9, 0x0024734A};
    const uint32_t v = tcolors[(skin % 10 + 10) % 10];
    // Each word holds red in its low byte, green in the next and blue in the third; the top byte
    // is not read.
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// Derives three shades of the skin colour, capped at 0.8, 0.5 and 0.2 of the gold limit. The
// header blends from the first into the second, and the footer from the second into the third.
QColor BackgroundColorAt(int skin, int y) {
    // Titles and captions lie on every part of it: header, body and footer
    // all carry the gold.
    const QColor base = SkinColor(skin);
    const double most = MostLuminanceUnder(ui::CaptionGold());
    const QColor header = WithLuminanceAtMost(base, most * 0.8), body = WithLuminanceAtMost(base, most * 0.5),
                 footer = WithLuminanceAtMost(base, most * 0.2);
    // A per-channel linear blend: t = 0 gives a, t = 1 gives b.
    auto mix = [](const QColor& a, const QColor& b, double t) {
        return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                                float(a.greenF() + (b.greenF() - a.greenF()) * t),
                                float(a.blueF() + (b.blueF() - a.blueF()) * t));
    };
    // Row 48 lies halfway between the header and body shades. Negative rows clamp to t = 0, the
    // header shade.
    if (y < kHeaderRows) return mix(header, body, double(std::max(y, 0)) / kHeaderRows);
    // Rows 96 through 688 are flat body colour, so pictures placed there get uniform corners.
    if (y <= kFooterLine) return body;
    // Row 728 gives t = (728 - 688) / 79, about 0.51. Rows past 767 clamp to the footer shade,
    // which keeps t at or below 1.
    return mix(body, footer, double(std::min(y, 767) - kFooterLine) / (767 - kFooterLine));
}

// Dispatches on look. The background is painted row by row. Photos fill their whole rectangle.
// Every other look gets corners from PaintBehind, then a rounded face and white text sized to the
// picture's shorter side.
QImage Render(const Picture& picture, int skin) {
    const QSize size = SizeOf(picture);
    const QColor base = SkinColor(skin);
    // RGB32 has no transparency, so every pixel is painted explicitly: rows for the background,
    // the gradient for photos, and PaintBehind for the rest.
    QImage image(size, QImage::Format_RGB32);
    const QRectF r(QPointF(0, 0), QSizeF(size));

    // The background's rows come from the same BackgroundColorAt that PaintBehind uses for other
    // pictures' corners.
    if (picture.look == Look::Background) {
        for (int y = 0; y < size.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            std::fill(line, line + size.width(), BackgroundColorAt(skin, y).rgb());
        }
        QPainter p(&image);
        // The two skin-coloured lines are 2 pixels wide and centred on rows 96 and 688, where the
        // header and footer shading meet the body.
        p.setPen(QPen(base, 2));
        p.drawLine(QPointF(0, kHeaderRows), QPointF(size.width(), kHeaderRows));
        p.drawLine(QPointF(0, kFooterLine), QPointF(size.width(), kFooterLine));
        return image;
    }

    QFont font = PictureFont();
    // A photo's gradient and frame colours are fixed, so they do not change with the skin.
    if (picture.look == Look::Photo) {
        // Fills the whole picture: no corners for a page of any skin to show.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        QLinearGradient g(0, 0, size.width() * 0.4, size.height());
        g.setColorAt(0, QColor(238, 228, 208));
        g.setColorAt(1, QColor(190, 170, 140));
        p.fillRect(r, g);
        p.setPen(QPen(QColor(120, 100, 76), 2));
        p.drawRect(r.adjusted(1, 1, -1, -1));
        // For the default 120x120 photo, the glyph is 120 * 11 / 20 = 66 pixels.
        font.setPixelSize(std::min(size.width(), size.height()) * 11 / 20);
        p.setFont(font);
        p.setPen(QColor(96, 74, 52));
        p.drawText(r, Qt::AlignCenter, picture.glyph);
        return image;
    }

    // Touch pictures: a rounded face; the corners show what lies behind the
    // picture on its page.
    PaintBehind(image, picture, skin);
    // Antialiasing softens the rounded rim and glyph edges against the corner colours already
    // painted.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Tiles carry an icon only (their captions lie beside them); every other
    // face carries words, its own or the page's.
    Face face;
    // Tiles ignore ButtonFace. Their face comes from the accent or the skin colour made lighter,
    // which stays lighter than the caption-bearing faces.
    if (picture.look == Look::Tile) {
        const QColor tile = picture.accent.isValid() ? picture.accent : base.lighter(125);
        // The face shades from lighter at the top to darker at the bottom, and the rim is lighter
        // still.
        face = {tile.lighter(125), tile.darker(115), tile.lighter(170)};
    } else {
        face = ButtonFace(skin, picture.accent);
    }
    // The gradient runs vertically over the picture's full height, so the face's top colour sits
    // at row 0.
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, face.top);
    g.setColorAt(1, face.bottom);
    QPainterPath path;
    // Insetting by 2 pixels keeps the 2-pixel rim inside the image. The corners outside the
    // 10-pixel radius keep PaintBehind's colours.
    path.addRoundedRect(r.adjusted(2, 2, -2, -2), 10, 10);
    p.fillPath(path, g);
    p.setPen(QPen(face.rim, 2));
    p.drawPath(path);

    // Every glyph and caption is drawn white, whatever the face colour.
    p.setPen(Qt::white);
    const QString caption = Capitalised(picture.caption);
    // Text sizes scale with the shorter side, so wide tiles such as 200x96 size their text by 96.
    const int side = std::min(size.width(), size.height());
    // A single centred glyph at 13/24 of the side: 52 pixels on 96x96, or 37 pixels on an 80x70
    // system tile.
    if (picture.look == Look::Tile || (picture.look == Look::Glyph && caption.isEmpty())) {
        font.setPixelSize(side * 13 / 24);
        p.setFont(font);
        p.drawText(r, Qt::AlignCenter, picture.glyph);
    } else if (picture.look == Look::Glyph) {
        font.setPixelSize(side * 5 / 12);
        p.setFont(font);
        p.drawText(QRectF(0, side / 16.0, size.width(), side * 0.62), Qt::AlignCenter, picture.glyph);
        const QRectF captionBox(6, side * 0.66, size.width() - 12, side * 0.28);
        font.setPixelSize(FittingPixelSize(font, caption, captionBox.size(), side * 7 / 48));
        p.setFont(font);
        p.drawText(captionBox, Qt::AlignCenter, caption);
    } else if (picture.look == Look::Logo && !caption.isEmpty()) {
        const QRectF box = r.adjusted(8, 4, -8, -4);
        font.setPixelSize(FittingPixelSize(font, caption, box.size(), 30));
        p.setFont(font);
        p.drawText(box, Qt::AlignCenter, caption);
    }
    return image;
}

// Renders every listed picture for one skin onto a white grid of 124-pixel cells, 12 per row.
QImage ContactSheet(int skin) {
    const int columns = 12, cell = 124;
    const auto& list = SkinPictures();
    // Rounds up to whole rows: 25 pictures need 3 rows.
    const int rows = int(list.size() + columns - 1) / columns;
    QImage sheet(columns * cell, rows * cell, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    int i = 0;
    for (const Picture& picture : list) {
        const QImage image = Render(picture, skin);
        // Only pictures wider than 120 pixels are shrunk, keeping their aspect ratio; the 1024x768
        // background becomes 120x90.
        const QImage shown =
            image.width() > cell - 4 ? image.scaledToWidth(cell - 4, Qt::SmoothTransformation) : image;
        // Each picture is placed 2 pixels inside its cell's top-left corner, filling cells left to
        // right, then row by row.
        p.drawImage((i % columns) * cell + 2, (i / columns) * cell + 2, shown);
        ++i;
    }
    return sheet;
}

// Writes every listed picture for each skin in turn, following the order of the skins list. A
// duplicated skin number is written twice.
bool GenerateSkins(const QString& outputFolder, const QList<int>& skins, QString* error) {
    for (int skin : skins) {
        // Each skin gets its own folder: skin 3 writes under "<output>/ScreenPic3".
        const QString folder = QDir(outputFolder).filePath(QStringLiteral("ScreenPic%1").arg(skin));
        for (const Picture& picture : SkinPictures()) {
            // The picture's relative path is appended, so Up.jpg lands at
            // "<output>/ScreenPic3/PublicPic/Up.jpg".
            const QString path = folder + '/' + picture.path;
            // Creates the parent folder before each save, since list paths span many subfolders.
            // Pictures are saved as JPEG at quality 90.
            if (!QDir().mkpath(QFileInfo(path).path()) || !Render(picture, skin).save(path, "JPG", 90)) {
                // Stops at the first failure, and files already written stay on disk. The message
                // is stored only when a pointer is given.
                if (error) *error = "cannot write " + path;
                return false;
            }
        }
    }
    // An empty skins list returns true without writing anything.
    return true;
}

} // namespace skingen
