// The delivered English texts and the generated skin pictures cover every
// text key and picture name the program reads.
#include "core/data/data_root.h"
#include "core/ui/ini_file.h"
#include "core/ui/pictures.h"
#include "tests/support/build_paths.h"
#include "tools/skingen/skin_pictures.h"

#include <QFileInfo>
#include <QGlyphRun>
#include <QTemporaryDir>
#include <QTextLayout>
#include <gtest/gtest.h>
#include <map>

namespace {

// Builds zero-padded five-digit keys over an inclusive range, e.g. Numbered(1, 3) gives "00001",
// "00002", "00003"; from greater than to gives an empty list.
QStringList Numbered(int from, int to) {
    QStringList keys;
    for (int i = from; i <= to; ++i)
        keys << QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
    return keys;
}

// Like Numbered but unpadded: Plain(0, 2) gives "0", "1", "2".
QStringList Plain(int from, int to) {
    QStringList keys;
    for (int i = from; i <= to; ++i)
        keys << QString::number(i);
    return keys;
}

TEST(Assets, EnglishFileHasEveryKeyTheCoreReads) {
    const ui::IniFile ini(support::BuildPath(TESSARO_SOURCE_DIR) + "/assets/language/English.ini");
    // A vector of pairs rather than a map, so a section may appear twice ("public" does) and both
    // key lists are checked.
    const std::vector<std::pair<QString, QStringList>> required = {
        {"MSG_New", {"00001", "00002", "00003", "00097"}},
        {"frmSettings_Channel_Setup", {"00008"}},
        {"frmMsgDlg", {"00001", "00002", "00003", "00004"}},
        {"frmFileName", Numbered(1, 6)},
        {"msg_active", {"00001"}},
        {"public", QStringList{"00001", "00002", "00003"} + Numbered(23, 31)},
        {"ControlType", Plain(0, 12)},
        {"ParameterOfControlType", Numbered(1, 12)},
        {"UniversalSwitch", {"0", "1"}},
        {"define_security_mode_of_module", Plain(1, 6)},
        {"Curtain_Stauts", Plain(0, 2)},
        {"security_alarm_type_define", {"1"}},
        {"NUVO", Numbered(1, 11)},
        {"DBSystem", {"00029"}},
        {"MainForm", {"00002"}},
        {"MacroButton", {"00000"}},
        {"DBMacroButtons", Numbered(0, 5)},
        {"DBCommunicationButtons", Numbered(0, 7)},
        {"Week", Numbered(1, 7)},
        {"Msg", {"00001"}},
        {"frmSettings_OnOffDevice_Setup", {"00001"}},
        {"20091010", {"00001", "00002"}},
        {"frmVersion", {"lblTitle", "Label1", "lblClose"}},
        {"frmChangeSkin", {"Label1", "lblSave", "lblBack"}},
        // The zone page's status panels.
        {"ZoneControl", Numbered(0, 2)},
        {"public", Numbered(8, 10)},
        {"ACMode", Numbered(0, 3)},
        {"FAN", Numbered(0, 3)},
        {"DVD", Numbered(1, 5)},
        {"TV", {"00001"}},
        {"WaterHeater", Numbered(0, 2)},
        {"ZoneControl_20090615", Numbered(2, 4)},
        {"Music", {"00000"}},
        {"MacroMusic_New", {"00004"}},
    };
    // Each required key must read non-empty; the failure message names the section and key that
    // are missing.
    for (const auto& [section, keys] : required)
        for (const QString& key : keys)
            EXPECT_FALSE(ini.ReadString(section, key).isEmpty())
                << "[" << section.toStdString() << "] " << key.toStdString();
    // Beyond being present, a few texts must hold an exact value or contain particular characters.
    EXPECT_EQ(ini.ReadString("frmMsgDlg", "00001"), "Yes");
    EXPECT_TRUE(ini.ReadString("MSG_New", "00001").contains('X'));
    EXPECT_TRUE(ini.ReadString("MSG_New", "00001").contains('Y'));
    // Checks only that the text contains a percent sign.
    EXPECT_TRUE(ini.ReadString("Msg", "00001").contains('%'));
    EXPECT_EQ(ini.ReadString("DBSystem", "00029"), "4 input sensor");
    // No text carries a doubled blank (a caption would show a gap).
    for (const QString& section : ini.ReadSections())
        for (const QString& key : ini.ReadSection(section))
            EXPECT_FALSE(ini.ReadString(section, key).contains("  "))
                << "[" << section.toStdString() << "] " << key.toStdString();
}

// Renders skins 0 and 7 into a temporary folder and checks that each name the pages ask for exists
// there as a file.
TEST(Assets, GeneratedSkinHasEveryPictureThePagesLoad) {
    QTemporaryDir root;
    QString error;
    ASSERT_TRUE(skingen::GenerateSkins(root.path(), {0, 7}, &error)) << error.toStdString();
    // Must come before any RootPath call below, which resolves names under the folder just
    // generated.
    data::SetDataRoot(root.path());
    // The names as the pages write them (letter case as written; lookups
    // ignore it).
    const QStringList names = {
        "\\PublicPic\\Background\\background.jpg",
        "\\PublicPic\\Blank buttons\\blank button.jpg",
        "\\PublicPic\\SETTING.jpg",
        "\\PublicPic\\Close.jpg",
        "\\PublicPic\\save.jpg",
        "\\PublicPic\\Save.jpg",
        "\\PublicPic\\keyboard.JPG",
        "\\PublicPic\\SkinChange.jpg",
        "\\PublicPic\\NextPage.jpg",
        "\\PublicPic\\LastPage.jpg",
        "\\PublicPic\\Up.jpg",
        "\\PublicPic\\up.jpg",
        "\\PublicPic\\UP.jpg",
        "\\PublicPic\\Down.jpg",
        "\\PublicPic\\down.jpg",
        "\\PublicPic\\Left.jpg",
        "\\PublicPic\\left.jpg",
        "\\PublicPic\\RIGHT.jpg",
        "\\PublicPic\\right.jpg",
        "\\PublicPic\\Up2.jpg",
        "\\PublicPic\\Down2.jpg",
        "\\PublicPic\\play.jpg",
        "\\PublicPic\\Pause.jpg",
        "\\PublicPic\\pause.jpg",
        "\\PublicPic\\STOP.jpg",
        "\\PublicPic\\stop.jpg",
        "\\PublicPic\\Back.jpg",
        "\\PublicPic\\FORWORD.jpg",
        "\\PublicPic\\VOL.jpg",
        "\\PublicPic\\VOL_Mute.jpg",
        "\\PublicPic\\Delete.jpg",
        "\\PublicPic\\Delete.JPG",
        "\\PublicPic\\select all.jpg",
        "\\PublicPic\\deselect all.jpg",
        "\\PublicPic\\cursor.jpg",
        "\\PublicPic\\ShowAndHideButton.jpg",
        "\\PublicPic\\Status\\Unknow.jpg",
        "\\PublicPic\\Status\\OK.jpg",
        "\\PublicPic\\Status\\NotOK.jpg",
        "\\Logo\\Logo.jpg",
        "\\Logo\\Project Logo.jpg",
        "\\ByZone\\Zone\\blank button.jpg",
        "\\ByZone\\Zone\\master.jpg",
        "\\ByZone\\TV\\up.jpg",
        "\\ByZone\\TV\\down.jpg",
        "\\ByZone\\TV\\left.jpg",
        "\\ByZone\\TV\\RIGHT.jpg",
        "\\ByZone\\DVD\\Up.jpg",
        "\\ByZone\\DVD\\down.jpg",
        "\\ByZone\\DVD\\left.jpg",
        "\\ByZone\\DVD\\RIGHT.jpg",
        "\\ByZone\\DVD\\play.jpg",
        "\\ByZone\\DVD\\Pause.jpg",
        "\\ByZone\\DVD\\STOP.jpg",
        "\\ByZone\\DVD\\BACK.jpg",
        "\\ByZone\\DVD\\FORWORD.jpg",
        "\\ByZone\\DVD\\BACK CHAPTER.jpg",
        "\\ByZone\\DVD\\FORWORD CHAPTER.jpg",
        "\\ByZone\\DVD\\EJECT.jpg",
        "\\ByZone\\DVD\\DVD IN.jpg",
        "\\ByZone\\dvd\\play.jpg",
        "\\ByZone\\Curtain\\CurtainOpen.jpg",
        "\\ByZone\\Curtain\\curtainopen.jpg",
        "\\ByZone\\Curtain\\CurtainClose.jpg",
        "\\ByZone\\Curtain\\Stop.jpg",
        "\\ByZone\\WaterHeater\\WaterHeater.jpg",
        "\\ByZone\\WaterHeater\\Unknow.jpg",
        "\\ByZone\\WaterHeater\\Run.jpg",
        "\\ByZone\\WaterHeater\\OFF.jpg",
        "\\ByZone\\AC\\ONOFF.jpg",
        "\\ByZone\\AC\\Left.jpg",
        "\\ByZone\\AC\\Right.jpg",
        "\\ByZone\\AC\\Power.jpg",
        "\\ByZone\\AC\\CoolMode.jpg",
        "\\ByZone\\AC\\HeatMode.jpg",
        "\\ByZone\\AC\\FANMode.jpg",
        "\\ByZone\\AC\\AutoMode.jpg",
        "\\ByZone\\AC\\AutoFAN.jpg",
        "\\ByZone\\AC\\HI.jpg",
        "\\ByZone\\AC\\Medium.jpg",
        "\\ByZone\\AC\\Low.jpg",
        "\\ByMacro\\Buttons\\marco buttons.jpg",
        "\\ByMacro\\Buttons\\light.jpg",
        "\\ByMacro\\Buttons\\security.jpg",
        "\\ByMacro\\Buttons\\ENERGY.jpg",
        "\\ByMacro\\Buttons\\CAMERA.jpg",
        "\\ByMacro\\Buttons\\MUSIC.jpg",
        "\\ByMacro\\Buttons\\Appliances.jpg",
        "\\ByMacro\\Lighting\\blank button.jpg",
        "\\ByMacro\\Lighting\\Lighting all ON.jpg",
        "\\ByMacro\\Lighting\\Lighting all OFF.jpg",
        "\\ByMacro\\Music\\music on.jpg",
        "\\ByMacro\\Music\\music off.jpg",
        "\\ByMacro\\Music\\Play_Pause.jpg",
        "\\ByMacro\\Music\\FORWORD.jpg",
        "\\ByMacro\\Music\\Back.jpg",
        "\\ByMacro\\Security\\ALARM HISTORY.jpg",
        "\\ByMacro\\Security\\security zone.JPG",
        "\\ByMacro\\Security\\disarm.jpg",
        "\\ByMacro\\Security\\vacation.jpg",
        "\\ByMacro\\Security\\police panic.jpg",
        "\\ByMacro\\MacroButtons\\Manual.jpg",
        "\\ByMacro\\MacroButtons\\Romentic.jpg",
        "\\ByMacro\\Appliance\\appliance schedule.jpg",
        "\\Communication\\Buttons\\Video.JPG",
        "\\Communication\\Buttons\\community.jpg",
        "\\Communication\\Buttons\\system status.jpg",
        "\\Communication\\Meters\\Electricity meter.jpg",
        "\\Communication\\Meters\\Water meter.jpg",
        "\\Communication\\Meters\\gas meter.jpg",
        "\\Communication\\messages\\play.jpg",
        "\\Communication\\messages\\Stop.jpg",
        "\\Communication\\messages\\record.jpg",
        "\\Communication\\intercom\\answer.jpg",
        "\\Communication\\intercom\\Rejection.jpg",
        "\\Communication\\intercom\\end_monitor.jpg",
        "\\Communication\\intercom\\camera.jpg",
        "\\Communication\\intercom\\unlock.jpg",
    };
    // Each name is appended to "ScreenPic<skin>", e.g. skin 7 and "\\PublicPic\\Close.jpg" give
    // ScreenPic7\PublicPic\Close.jpg under the data root.
    for (int skin : {0, 7})
        for (const QString& name : names) {
            const QString path = data::RootPath(QStringLiteral("ScreenPic%1").arg(skin) + name);
            EXPECT_TRUE(QFileInfo(path).isFile()) << skin << " " << name.toStdString();
        }
    // Backgrounds fill the design screen; on and off pictures differ clearly.
    EXPECT_EQ(ui::GetJpegSize(data::RootPath("ScreenPic0/PublicPic/Background/background.jpg")),
              QSize(1024, 768));
    // Samples both pictures at x 20, half-way down.
    const QImage on = ui::LoadPicture(data::RootPath("ScreenPic0/ByMacro/Lighting/Lighting all ON.jpg"));
    const QImage off = ui::LoadPicture(data::RootPath("ScreenPic0/ByMacro/Lighting/Lighting all OFF.jpg"));
    const QColor a = on.pixelColor(20, on.height() / 2), b = off.pixelColor(20, off.height() / 2);
    // The summed hue and saturation differences must exceed 60, so a small shade change is not
    // enough.
    EXPECT_GT(std::abs(a.hue() - b.hue()) + std::abs(a.saturation() - b.saturation()), 60);
    // Skins differ in colour.
    const QImage s0 = ui::LoadPicture(data::RootPath("ScreenPic0/PublicPic/Close.jpg"));
    const QImage s7 = ui::LoadPicture(data::RootPath("ScreenPic7/PublicPic/Close.jpg"));
    EXPECT_NE(s0.pixelColor(10, 40), s7.pixelColor(10, 40));
}

// Tile pictures carry their icon only (the page's label under a tile carries
// its caption), and every rounded picture's corners show what lies behind it
// on its page: the background's rows it covers, or a panel's skin colour.
TEST(Assets, TilesShowTheirIconOnlyAndCornersShowWhatLiesBehind) {
    using skingen::Look;
    // tiles counts Tile pictures and rounded counts every picture whose corners are checked, over
    // both skins together.
    int tiles = 0, rounded = 0;
    for (int skin : {0, 7}) {
        // The background is rendered once per skin so corner colours can be compared with the rows
        // it shows behind a picture.
        const QImage background = skingen::Render({"background.jpg", Look::Background, {}, {}, {}}, skin);
        // A negative behindTop marks a picture that sits on a panel, so its corners must show the
        // skin colour. Otherwise row y maps linearly onto background rows behindTop to
        // behindBottom at x 500, with integer division: top 100, bottom 180, height 80 and y 79
        // give 100 + 80 * 79 / 80 = 179.
        const auto behind = [&](const skingen::Picture& p, int y, int height) {
            if (p.behindTop < 0) return skingen::SkinColor(skin);
            return background.pixelColor(500, p.behindTop + (p.behindBottom - p.behindTop) * y / height);
        };
        for (const skingen::Picture& p : skingen::SkinPictures()) {
            const std::string name = p.path.toStdString();
            // Backgrounds and photos fill their whole frame, so they have no corners to check.
            if (p.look == Look::Background || p.look == Look::Photo) continue;
            const QImage image = skingen::Render(p, skin);
            // Rendering the picture again with its caption cleared must give the same image, which
            // shows the caption is never drawn on a tile.
            if (p.look == Look::Tile) {
                skingen::Picture bare = p;
                bare.caption.clear();
                EXPECT_EQ(image, skingen::Render(bare, skin)) << name << " draws its caption";
                ++tiles;
            }
            // Each of the four corner pixels must match what lies behind that corner's row, the
            // top at row 0 and the bottom at row h - 1.
            const int w = image.width(), h = image.height();
            EXPECT_EQ(image.pixelColor(0, 0), behind(p, 0, h)) << name;
            EXPECT_EQ(image.pixelColor(w - 1, 0), behind(p, 0, h)) << name;
            EXPECT_EQ(image.pixelColor(0, h - 1), behind(p, h - 1, h)) << name;
            EXPECT_EQ(image.pixelColor(w - 1, h - 1), behind(p, h - 1, h)) << name;
            // Four rows down in the middle column the picture must already differ from what lies
            // behind it, so the face is not inset from its top edge.
            EXPECT_NE(image.pixelColor(w / 2, 4), behind(p, 4, h)) << name << ": the face starts at the edge";
            ++rounded;
        }
    }
    // Requires at least 30 tiles per skin, counted over both skins.
    EXPECT_GE(tiles, 2 * 30);
    // Tiles are counted among the rounded pictures too, so this holds only if some pictures that
    // are not tiles were checked as well.
    EXPECT_GT(rounded, tiles);
}

// Every glyph and caption of a picture is drawn by an installed font: none
// shows as an empty box.
TEST(Assets, EveryGlyphIsInAFont) {
    // Each glyph and caption is laid out in the picture font on a single line, and the glyph
    // indexes it resolves to are then checked.
    const QFont font = skingen::PictureFont();
    int glyphs = 0;
    for (const skingen::Picture& p : skingen::SkinPictures())
        for (const QString& text : {p.glyph, p.caption}) {
            if (text.isEmpty()) continue;
            QTextLayout layout(text, font);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            const QList<QGlyphRun> runs = layout.glyphRuns();
            // No runs at all means the text could not be laid out in any font.
            EXPECT_FALSE(runs.isEmpty()) << p.path.toStdString();
            // Glyph index 0 is a font's missing-glyph slot, the empty box; any non-zero index is a
            // real glyph from the font or a fallback.
            for (const QGlyphRun& run : runs)
                for (const quint32 index : run.glyphIndexes())
                    EXPECT_NE(index, 0u) << p.path.toStdString() << ": no font has a glyph of \""
                                         << text.toStdString() << "\"";
            ++glyphs;
        }
    // glyphs counts the texts checked, so a nearly empty picture list fails here rather than
    // passing with nothing tested.
    EXPECT_GT(glyphs, 200);
}

// Each kind of tile on a page has an icon of its own.
TEST(Assets, EveryTileKindHasItsOwnIcon) {
    // Each map goes from glyph to the first path that used it, one map per group of tiles shown
    // together.
    std::map<QString, QString> home, systems, status;
    for (const skingen::Picture& p : skingen::SkinPictures()) {
        const bool onHome = p.path.startsWith("Communication/Buttons/") ||
                            p.path.startsWith("ByMacro/Buttons/") || p.path == "PublicPic/SETTING.jpg" ||
                            p.path == "PublicPic/SkinChange.jpg";
        // The system selector's tiles (the on/off buttons of a kind share its icon).
        const bool systemTile = p.path.startsWith("System/") && !p.path.startsWith("System/ONOFF/");
        const bool statusTile = p.path.startsWith("Communication/HomeStatus/");
        // The tests run in order, so a path in the home group is never put in another group;
        // pictures in no group are skipped.
        auto* icons = onHome ? &home : systemTile ? &systems : statusTile ? &status : nullptr;
        if (!icons) continue;
        // emplace keeps the first entry, so a second tile with the same glyph in a group fails and
        // is named with the path that holds it.
        const auto [it, added] = icons->emplace(p.glyph, p.path);
        EXPECT_TRUE(added) << p.path.toStdString() << " has the icon of " << it->second.toStdString();
    }
    // The exact counts fix how many distinct icons each group has, so adding or removing a tile in
    // a group means changing its count here.
    EXPECT_EQ(home.size(), 17u);
    EXPECT_EQ(systems.size(), 13u);
    EXPECT_EQ(status.size(), 9u) << "the home status board";
}

} // namespace
