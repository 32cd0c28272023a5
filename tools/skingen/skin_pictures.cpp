#include "skin_pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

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
              kPeople = QStringLiteral("\u263A");

const QColor kOn(60, 200, 90), kOff(150, 150, 150), kAlarm(220, 60, 50);

// Tiles take the proportions of their places: the home page's communication
// and macro tiles, the zone page's system tiles and its close tile.
constexpr QSize kHomeTile(96, 90), kSystemTile(80, 70), kCloseTile(100, 76);

// The background: a header (rows 0-95) shading from light into the body, a
// flat body a little darker than the skin colour of the pages' panels, and a
// footer (from row 688) shading darker, with a light line under the header
// and one over the footer.
constexpr int kHeaderRows = 96, kFooterLine = 688;
// Rows of the page body (tiles on the home page's body).
constexpr int kBodyTop = 104, kBodyBottom = 680;

std::vector<Picture> BuildList() {
    using L = Look;
    std::vector<Picture> p = {
        // Shared pictures.
        {"PublicPic/Background/background.jpg", L::Background, {}, {}, {}},
        {"PublicPic/Blank buttons/blank button.jpg", L::Blank, {}, {}, {}},
        {"PublicPic/SETTING.jpg", L::Tile, kGear, "Settings", {}, {}, 644, 716},
        {"PublicPic/Close.jpg", L::Tile, kClose, "Close", {}, kCloseTile, 650, 726},
        {"PublicPic/save.jpg", L::Glyph, kSave, "Save", {}},
        {"PublicPic/keyboard.JPG", L::Glyph, kKeyboard, "Keyboard", {}},
        {"PublicPic/SkinChange.jpg", L::Glyph, kPalette, "Skin", {}, {}, 18, 74},
        {"PublicPic/NextPage.jpg", L::Glyph, kDown, {}, {}},
        {"PublicPic/LastPage.jpg", L::Glyph, kUp, {}, {}},
        {"PublicPic/Up.jpg", L::Glyph, kUp, {}, {}},
        {"PublicPic/Down.jpg", L::Glyph, kDown, {}, {}},
        {"PublicPic/Left.jpg", L::Glyph, kLeft, {}, {}},
        {"PublicPic/RIGHT.jpg", L::Glyph, kRight, {}, {}},
        {"PublicPic/Up2.jpg", L::Glyph, kUp + kUp, {}, {}},
        {"PublicPic/Down2.jpg", L::Glyph, kDown + kDown, {}, {}},
        {"PublicPic/play.jpg", L::Glyph, kPlay, "Play", {}},
        {"PublicPic/Pause.jpg", L::Glyph, kPause, "Pause", {}},
        {"PublicPic/STOP.jpg", L::Glyph, kStop, "Stop", {}},
        {"PublicPic/Back.jpg", L::Glyph, kBack, "Back", {}},
        {"PublicPic/FORWORD.jpg", L::Glyph, kForward, "Forward", {}},
        {"PublicPic/VOL.jpg", L::Glyph, kSpeaker, "Volume", {}},
        {"PublicPic/VOL_Mute.jpg", L::Glyph, kMute, "Muted", kAlarm},
        {"PublicPic/Delete.jpg", L::Glyph, kCross, "Delete", {}},
        {"PublicPic/select all.jpg", L::Glyph, kCheck, "Select all", {}},
        {"PublicPic/deselect all.jpg", L::Glyph, kCross, "Deselect all", {}},
        {"PublicPic/cursor.jpg", L::Glyph, QStringLiteral("\u2196"), "Cursor", {}},
        {"PublicPic/ShowAndHideButton.jpg", L::Glyph, kList, "Customize", {}},
        {"PublicPic/Status/Unknow.jpg", L::Glyph, kQuestion, {}, kOff},
        {"PublicPic/Status/OK.jpg", L::Glyph, kCheck, {}, kOn},
        {"PublicPic/Status/NotOK.jpg", L::Glyph, kCross, {}, kAlarm},
        {"Logo/Logo.jpg", L::Logo, {}, "TESSARO", {}, {}, 16, 76},
        {"Logo/Project Logo.jpg", L::Logo, {}, "Home", {}, {}, 16, 76},
        // Rooms.
        {"ByZone/Zone/blank button.jpg", L::Blank, {}, {}, {}},
        {"ByZone/Zone/master.jpg", L::Tile, kHouse, "Rooms", {}, {}, kBodyTop, kBodyBottom},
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
        {"ByZone/Curtain/CurtainOpen.jpg", L::Glyph, QStringLiteral("\u25C0\u25B6"), "Open", kOn},
        {"ByZone/Curtain/CurtainClose.jpg", L::Glyph, QStringLiteral("\u25B6\u25C0"), "Close", kOff},
        {"ByZone/Curtain/Stop.jpg", L::Glyph, kStop, "Stop", {}},
        {"ByZone/WaterHeater/WaterHeater.jpg", L::Glyph, kDrop, "Water heater", {}},
        {"ByZone/WaterHeater/Unknow.jpg", L::Glyph, kQuestion, "Water heater", kOff},
        {"ByZone/WaterHeater/Run.jpg", L::Glyph, kDrop, "Running", kOn},
        {"ByZone/WaterHeater/OFF.jpg", L::Glyph, kDrop, "Off", kOff},
        {"ByZone/AC/ONOFF.jpg", L::Glyph, kPower, "On/Off", {}},
        {"ByZone/AC/Left.jpg", L::Glyph, kLeft, {}, {}},
        {"ByZone/AC/Right.jpg", L::Glyph, kRight, {}, {}},
        {"ByZone/AC/Power.jpg", L::Glyph, kPower, {}, {}},
        {"ByZone/AC/CoolMode.jpg", L::Glyph, kSnow, "Cool", {}},
        {"ByZone/AC/HeatMode.jpg", L::Glyph, kSun, "Heat", {}},
        {"ByZone/AC/FANMode.jpg", L::Glyph, kFan, "Fan", {}},
        {"ByZone/AC/AutoMode.jpg", L::Glyph, QStringLiteral("A"), "Auto", {}},
        {"ByZone/AC/AutoFAN.jpg", L::Glyph, kFan, "Auto", {}},
        {"ByZone/AC/HI.jpg", L::Glyph, kFan, "High", {}},
        {"ByZone/AC/Medium.jpg", L::Glyph, kFan, "Medium", {}},
        {"ByZone/AC/Low.jpg", L::Glyph, kFan, "Low", {}},
        // The ON and OFF buttons of the on/off device kinds (System.PicNameForON, PicNameForOFF).
        {"System/ONOFF/Blank button.jpg", L::Blank, {}, {}, {}},
        {"System/ONOFF/Fan on.jpg", L::Glyph, kFan, "On", kOn},
        {"System/ONOFF/Fan off.jpg", L::Glyph, kFan, "Off", kOff},
        {"System/ONOFF/Socket on.jpg", L::Glyph, kPower, "On", kOn},
        {"System/ONOFF/Socket off.jpg", L::Glyph, kPower, "Off", kOff},
        {"System/ONOFF/Projector on.jpg", L::Glyph, kCamera, "On", kOn},
        {"System/ONOFF/Projector off.jpg", L::Glyph, kCamera, "Off", kOff},
        {"System/ONOFF/Screen down.jpg", L::Glyph, kDown, "Down", kOn},
        {"System/ONOFF/Screen up.jpg", L::Glyph, kUp, "Up", kOff},
        {"System/ONOFF/Door open.jpg", L::Glyph, kLock, "Open", kOn},
        {"System/ONOFF/Door close.jpg", L::Glyph, kLock, "Close", kOff},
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
        {"ByMacro/Lighting/blank button.jpg", L::Blank, {}, {}, {}},
        // The lighting macro writes its levels' captions on these.
        {"ByMacro/Lighting/Lighting all ON.jpg", L::Blank, {}, {}, kOn},
        {"ByMacro/Lighting/Lighting all OFF.jpg", L::Blank, {}, {}, kOff},
        {"ByMacro/Music/music on.jpg", L::Glyph, kNote, "All on", kOn},
        {"ByMacro/Music/music off.jpg", L::Glyph, kNote, "All off", kOff},
        {"ByMacro/Music/Play_Pause.jpg", L::Glyph, QStringLiteral("\u25B6\u275A"), "Play/Pause", {}},
        {"ByMacro/Music/FORWORD.jpg", L::Glyph, kForward, {}, {}},
        {"ByMacro/Music/Back.jpg", L::Glyph, kBack, {}, {}},
        {"ByMacro/Security/ALARM HISTORY.jpg", L::Glyph, kList, "Alarm history", {}},
        {"ByMacro/Security/security zone.JPG", L::Glyph, QStringLiteral("\u26A0"), "Zones", {}},
        {"ByMacro/Appliance/appliance schedule.jpg", L::Glyph, kClock, "Schedule", {}},
        {"ByMacro/AC/Cold.jpg", L::Glyph, kSnow, "Cold", {}},
        {"ByMacro/AC/cool.jpg", L::Glyph, kSnow, "Cool", {}},
        {"ByMacro/AC/hot.jpg", L::Glyph, kSun, "Hot", {}},
        {"ByMacro/AC/warm.jpg", L::Glyph, kSun, "Warm", {}},
        {"ByMacro/AC/AC on.jpg", L::Glyph, kPower, "AC on", kOn},
        {"ByMacro/AC/AC off.jpg", L::Glyph, kPower, "AC off", kOff},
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
        {"Communication/Meters/Electricity meter.jpg", L::Glyph, kMeter, "Electricity", {}},
        {"Communication/Meters/Water meter.jpg", L::Glyph, kMeter, "Water", {}},
        {"Communication/Meters/gas meter.jpg", L::Glyph, kMeter, "Gas", {}},
        {"Communication/messages/play.jpg", L::Glyph, kPlay, "Play", {}},
        {"Communication/messages/Stop.jpg", L::Glyph, kStop, "Stop", {}},
        {"Communication/messages/record.jpg", L::Glyph, kRecord, "Record", kAlarm},
        {"Communication/intercom/answer.jpg", L::Glyph, kPhone, "Answer", kOn},
        {"Communication/intercom/Rejection.jpg", L::Glyph, kPhone, "Reject", kAlarm},
        {"Communication/intercom/end_monitor.jpg", L::Glyph, kStop, "End", {}},
        {"Communication/intercom/camera.jpg", L::Glyph, kCamera, "Monitor", {}},
        {"Communication/intercom/unlock.jpg", L::Glyph, kLock, "Unlock", {}},
    };
    // Macro button icons offered to the installer and the security mode buttons.
    for (const char* name : {"Romentic", "Party", "TV time", "Bed time", "Manual", "Energy saving model",
                             "visitor mode", "night visitor", "BBQ", "Swimming time", "Prayer", "Dinning"})
        p.push_back({QStringLiteral("ByMacro/MacroButtons/%1.jpg").arg(name), L::Button, {}, name, {}});
    for (const char* name : {"vacation", "away", "night visitor", "day", "disarm", "emergency panic",
                             "ambulance", "police panic"})
        p.push_back({QStringLiteral("ByMacro/Security/%1.jpg").arg(name),
                     L::Button,
                     {},
                     name,
                     QString(name).contains("panic") || QString(name) == "ambulance" ? kAlarm : QColor()});
    return p;
}

QString Capitalised(const QString& s) {
    return s.isEmpty() ? s : s.left(1).toUpper() + s.mid(1);
}

QSize SizeOf(const Picture& picture) {
    if (picture.size.isValid()) return picture.size;
    switch (picture.look) {
    case Look::Background:
        return {1024, 768};
    case Look::Button:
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
    const int h = image.height();
    const bool onBackground = picture.behindTop >= 0 && picture.behindBottom > picture.behindTop;
    for (int y = 0; y < h; ++y) {
        const QRgb colour =
            onBackground ? BackgroundColorAt(skin, picture.behindTop +
                                                       (picture.behindBottom - picture.behindTop) * y / h)
                               .rgb()
                         : SkinColor(skin).rgb();
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(line, line + image.width(), colour);
    }
}

// The largest pixel size at which text fits into box.
int FittingPixelSize(QFont font, const QString& text, const QSizeF& box, int largest) {
    for (int size = largest; size > 6; --size) {
        font.setPixelSize(size);
        const QRectF needed = QFontMetricsF(font).boundingRect(text);
        if (needed.width() <= box.width() && QFontMetricsF(font).height() <= box.height()) return size;
    }
    return 6;
}

} // namespace

const std::vector<Picture>& SkinPictures() {
    static const std::vector<Picture> list = BuildList();
    return list;
}

QColor SkinColor(int skin) {
    static const uint32_t tcolors[10] = {0x00B27021, 0x002F6B60, 0x00605990, 0x004F5E7E, 0x0069616B,
                                         0x0028599F, 0x006F6F6F, 0x00D2387F, 0x001F23D9, 0x0024734A};
    const uint32_t v = tcolors[(skin % 10 + 10) % 10];
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

QColor BackgroundColorAt(int skin, int y) {
    const QColor base = SkinColor(skin);
    const QColor body = base.darker(118);
    auto mix = [](const QColor& a, const QColor& b, double t) {
        return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                                float(a.greenF() + (b.greenF() - a.greenF()) * t),
                                float(a.blueF() + (b.blueF() - a.blueF()) * t));
    };
    if (y < kHeaderRows) return mix(base.lighter(135), body, double(std::max(y, 0)) / kHeaderRows);
    if (y <= kFooterLine) return body;
    return mix(body, base.darker(170), double(std::min(y, 767) - kFooterLine) / (767 - kFooterLine));
}

QImage Render(const Picture& picture, int skin) {
    const QSize size = SizeOf(picture);
    const QColor base = SkinColor(skin);
    QImage image(size, QImage::Format_RGB32);
    const QRectF r(QPointF(0, 0), QSizeF(size));

    if (picture.look == Look::Background) {
        for (int y = 0; y < size.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            std::fill(line, line + size.width(), BackgroundColorAt(skin, y).rgb());
        }
        QPainter p(&image);
        p.setPen(QPen(base.lighter(160), 2));
        p.drawLine(QPointF(0, kHeaderRows), QPointF(size.width(), kHeaderRows));
        p.drawLine(QPointF(0, kFooterLine), QPointF(size.width(), kFooterLine));
        return image;
    }

    QFont font("DejaVu Sans");
    font.setBold(true);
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
        font.setPixelSize(std::min(size.width(), size.height()) * 11 / 20);
        p.setFont(font);
        p.setPen(QColor(96, 74, 52));
        p.drawText(r, Qt::AlignCenter, picture.glyph);
        return image;
    }

    // Touch pictures: a rounded face; the corners show what lies behind the
    // picture on its page.
    PaintBehind(image, picture, skin);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QColor face =
        picture.accent.isValid() ? picture.accent : base.lighter(picture.look == Look::Logo ? 110 : 125);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, face.lighter(125));
    g.setColorAt(1, face.darker(115));
    QPainterPath path;
    path.addRoundedRect(r.adjusted(2, 2, -2, -2), 10, 10);
    p.fillPath(path, g);
    p.setPen(QPen(face.lighter(170), 2));
    p.drawPath(path);

    p.setPen(Qt::white);
    const QString caption = Capitalised(picture.caption);
    const int side = std::min(size.width(), size.height());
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
    } else if (!caption.isEmpty()) {
        const QRectF box = r.adjusted(8, 4, -8, -4);
        font.setPixelSize(picture.look == Look::Logo ? FittingPixelSize(font, caption, box.size(), 30)
                                                     : (caption.size() > 12 ? 12 : 16));
        p.setFont(font);
        p.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, caption);
    }
    return image;
}

QImage ContactSheet(int skin) {
    const int columns = 12, cell = 124;
    const auto& list = SkinPictures();
    const int rows = int(list.size() + columns - 1) / columns;
    QImage sheet(columns * cell, rows * cell, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    int i = 0;
    for (const Picture& picture : list) {
        const QImage image = Render(picture, skin);
        const QImage shown =
            image.width() > cell - 4 ? image.scaledToWidth(cell - 4, Qt::SmoothTransformation) : image;
        p.drawImage((i % columns) * cell + 2, (i / columns) * cell + 2, shown);
        ++i;
    }
    return sheet;
}

bool GenerateSkins(const QString& outputFolder, const QList<int>& skins, QString* error) {
    for (int skin : skins) {
        const QString folder = QDir(outputFolder).filePath(QStringLiteral("ScreenPic%1").arg(skin));
        for (const Picture& picture : SkinPictures()) {
            const QString path = folder + '/' + picture.path;
            if (!QDir().mkpath(QFileInfo(path).path()) || !Render(picture, skin).save(path, "JPG", 90)) {
                if (error) *error = "cannot write " + path;
                return false;
            }
        }
    }
    return true;
}

} // namespace skingen
