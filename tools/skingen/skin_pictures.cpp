#include "skin_pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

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
              kStar = QStringLiteral("\u2605");

const QColor kOn(60, 200, 90), kOff(150, 150, 150), kAlarm(220, 60, 50);

std::vector<Picture> BuildList() {
    using L = Look;
    std::vector<Picture> p = {
        // Shared pictures.
        {"PublicPic/Background/background.jpg", L::Background, {}, {}, {}},
        {"PublicPic/Blank buttons/blank button.jpg", L::Blank, {}, {}, {}},
        {"PublicPic/SETTING.jpg", L::Glyph, kGear, "Settings", {}},
        {"PublicPic/Close.jpg", L::Glyph, kClose, "Close", {}},
        {"PublicPic/save.jpg", L::Glyph, kSave, "Save", {}},
        {"PublicPic/keyboard.JPG", L::Glyph, kKeyboard, "Keyboard", {}},
        {"PublicPic/SkinChange.jpg", L::Glyph, kPalette, "Skin", {}},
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
        {"Logo/Logo.jpg", L::Logo, {}, "TESSARO", {}},
        {"Logo/Project Logo.jpg", L::Logo, {}, "Home", {}},
        // Rooms.
        {"ByZone/Zone/blank button.jpg", L::Blank, {}, {}, {}},
        {"ByZone/Zone/master.jpg", L::Glyph, kHouse, "Rooms", {}},
        // Light tiles (Light_Icon row 1) and the system kinds (System.PicName).
        {"ByZone/Lighting/Light/Light on.jpg", L::Glyph, kLight, {}, QColor(240, 200, 70)},
        {"ByZone/Lighting/Light/Light off.jpg", L::Glyph, kLight, {}, kOff},
        {"System/Lighting.jpg", L::Glyph, kLight, "Lighting", {}},
        {"System/TV.jpg", L::Glyph, QStringLiteral("\u25AD"), "TV", {}},
        {"System/DVD.jpg", L::Glyph, QStringLiteral("\u25CE"), "DVD", {}},
        {"System/Curtain.jpg", L::Glyph, kLeft + kRight, "Curtain", {}},
        {"System/Fan.jpg", L::Glyph, kFan, "Fan", {}},
        {"System/Socket.jpg", L::Glyph, kPower, "Socket", {}},
        {"System/Music.jpg", L::Glyph, kNote, "Music", {}},
        {"System/Projector.jpg", L::Glyph, kCamera, "Projector", {}},
        {"System/Screen.jpg", L::Glyph, kDown, "Screen", {}},
        {"System/Door lock.jpg", L::Glyph, kLock, "Door lock", {}},
        {"System/AC.jpg", L::Glyph, kSnow, "AC", {}},
        {"System/Water heater.jpg", L::Glyph, kDrop, "Water heater", {}},
        {"System/Sensor.jpg", L::Glyph, kShield, "Sensor", {}},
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
        // Macro pages.
        {"ByMacro/Buttons/marco buttons.jpg", L::Glyph, kStar, "Macro", {}},
        {"ByMacro/Buttons/light.jpg", L::Glyph, kLight, "Lighting", {}},
        {"ByMacro/Buttons/security.jpg", L::Glyph, kShield, "Security", {}},
        {"ByMacro/Buttons/ENERGY.jpg", L::Glyph, kSnow, "Energy", {}},
        {"ByMacro/Buttons/CAMERA.jpg", L::Glyph, kCamera, "Cameras", {}},
        {"ByMacro/Buttons/MUSIC.jpg", L::Glyph, kNote, "Music", {}},
        {"ByMacro/Buttons/Appliances.jpg", L::Glyph, kPower, "Appliances", {}},
        {"ByMacro/Lighting/blank button.jpg", L::Blank, {}, {}, {}},
        {"ByMacro/Lighting/Lighting all ON.jpg", L::Glyph, kLight, "All on", kOn},
        {"ByMacro/Lighting/Lighting all OFF.jpg", L::Glyph, kLight, "All off", kOff},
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
        {"Communication/Buttons/Video.JPG", L::Glyph, kRight, "Video", {}},
        {"Communication/Buttons/community.jpg", L::Glyph, kHouse, "Community", {}},
        {"Communication/Buttons/system status.jpg", L::Glyph, kList, "Status", {}},
        {"Communication/Buttons/Intercom.jpg", L::Glyph, kPhone, "Intercom", {}},
        {"Communication/Buttons/Voice message.jpg", L::Glyph, QStringLiteral("\u2709"), "Messages", {}},
        {"Communication/Buttons/Reminder.jpg", L::Glyph, kClock, "Reminders", {}},
        {"Communication/Buttons/Photo.jpg", L::Glyph, QStringLiteral("\u25A3"), "Photos", {}},
        {"Communication/Buttons/Meter.jpg", L::Glyph, kPower, "Meters", {}},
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

QSize SizeOf(Look look) {
    switch (look) {
    case Look::Background:
        return {1024, 768};
    case Look::Button:
    case Look::Blank:
        return {120, 50};
    case Look::Logo:
        return {240, 60};
    case Look::Glyph:
        return {96, 96};
    }
    return {96, 96};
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

QImage Render(const Picture& picture, int skin) {
    const QSize size = SizeOf(picture.look);
    const QColor base = SkinColor(skin);
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF r(QPointF(0, 0), QSizeF(size));

    if (picture.look == Look::Background) {
        QLinearGradient g(0, 0, 0, size.height());
        g.setColorAt(0, base.lighter(135));
        g.setColorAt(1, base.darker(160));
        p.fillRect(r, g);
        p.setPen(QPen(base.lighter(160), 2));
        p.drawLine(QPointF(0, 96), QPointF(size.width(), 96));
        p.drawLine(QPointF(0, size.height() - 80), QPointF(size.width(), size.height() - 80));
        return image;
    }

    // Touch pictures: a dark frame in the skin colour around a lighter face.
    p.fillRect(r, base.darker(200));
    const QColor face =
        picture.accent.isValid() ? picture.accent : base.lighter(picture.look == Look::Logo ? 110 : 125);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, face.lighter(125));
    g.setColorAt(1, face.darker(115));
    QPainterPath path;
    path.addRoundedRect(r.adjusted(3, 3, -3, -3), 10, 10);
    p.fillPath(path, g);
    p.setPen(QPen(face.lighter(170), 2));
    p.drawPath(path);

    p.setPen(Qt::white);
    QFont font("DejaVu Sans");
    font.setBold(true);
    const QString caption = Capitalised(picture.caption);
    if (picture.look == Look::Glyph) {
        const bool withCaption = !caption.isEmpty();
        font.setPixelSize(withCaption ? 40 : 52);
        p.setFont(font);
        const QRectF glyphBox = withCaption ? QRectF(0, 6, size.width(), 60) : r;
        p.drawText(glyphBox, Qt::AlignCenter, picture.glyph);
        if (withCaption) {
            font.setPixelSize(caption.size() > 9 ? 11 : 14);
            p.setFont(font);
            p.drawText(QRectF(4, 64, size.width() - 8, 26), Qt::AlignCenter, caption);
        }
    } else if (!caption.isEmpty()) {
        font.setPixelSize(picture.look == Look::Logo ? 30 : (caption.size() > 12 ? 12 : 16));
        p.setFont(font);
        p.drawText(r.adjusted(6, 0, -6, 0), Qt::AlignCenter | Qt::TextWordWrap, caption);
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
