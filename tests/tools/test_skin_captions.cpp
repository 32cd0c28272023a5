// The captions of the touch buttons read on every generated skin, and no
// button shows its word twice.
//
// Contrast is the ratio of relative luminances (L1 + 0.05) / (L2 + 0.05) of
// the caption's colour and of what lies behind it; 4.5:1 is the least a
// caption may have. What lies behind a caption is:
// - drawn over a picture (the blank buttons, the lighting macro's levels):
//   the picture's face in the middle, where the page centres its caption;
// - drawn under or beside a picture on a full page: the background picture
//   in the caption's place.
// Captions on a page's panels lie on the skin colour the program paints
// (SkinDefine), not on a generated picture, and are not covered here.
//
// Who draws what (the pages' own places and looks):
//
// | picture                                   | caption colours | drawn by                                |
// |-------------------------------------------|-----------------|-----------------------------------------|
// | PublicPic/Blank buttons/blank button.jpg  | gold $3C97BF    | zone page: moods, record/edit mood,     |
// |                                           |                 | music sources and volume, TV/DVD keys   |
// |                                           | white           | list pages, message box, security keys, |
// |                                           |                 | read/confirm, appliance On/Off, voice   |
// |                                           |                 | messages Delete, camera lists, mood     |
// |                                           |                 | dialogs' Save/Delete/Close              |
// | ByMacro/Lighting/blank button.jpg,        | white           | lighting macro: All on, 75/50/25%,      |
// | Lighting all ON.jpg, Lighting all OFF.jpg |                 | All off                                 |
// | tiles, icons, save.jpg ... (under them)   | gold $3C97BF    | captions under tiles and icons, on the  |
// |                                           |                 | page background (home, macro, security, |
// |                                           |                 | appliances, AC presets, meters,         |
// |                                           |                 | intercom, schedule editor), page titles |
// |                                           |                 | and the close caption in the footer     |
// | save.jpg, Close.jpg (change skin)         | white           | change-skin dialog, under the pictures  |
#include "core/ui/controls.h"
#include "core/ui/msg_dialog.h"
#include "tools/skingen/skin_pictures.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr double kLeastContrast = 4.5;

double Linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(QRgb rgb) {
    return 0.2126 * Linear(qRed(rgb)) + 0.7152 * Linear(qGreen(rgb)) + 0.0722 * Linear(qBlue(rgb));
}

double Contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The contrast of text over an area of an image: the one that all but the
// worst 5% of the area's pixels reach (a JPEG's ringing at a rim is not
// what a caption lies on).
double ContrastOver(const QImage& image, const QRect& area, const QColor& text) {
    const double l = Luminance(text.rgb());
    std::vector<double> ratios;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ratios.push_back(Contrast(l, Luminance(image.pixel(x, y))));
    if (ratios.empty()) return 0;
    const auto worst = ratios.begin() + qsizetype(ratios.size() / 20);
    std::nth_element(ratios.begin(), worst, ratios.end());
    return *worst;
}

// Where a page centres a caption on a picture, in the picture's proportions:
// inside the rim, a line or two high.
QRect CaptionArea(const QSize& size) {
    return QRect(qRound(size.width() * 0.1), qRound(size.height() * 0.15), qRound(size.width() * 0.8),
                 qRound(size.height() * 0.7));
}

QColor Gold() {
    return ui::CaptionLook().colour;
}
QColor White() {
    return ui::TextLook(16).colour;
}

struct Over {
    const char* picture; // below the skin folder
    std::vector<QColor> captions;
};

// A caption on a page's background: its place on a page of the given size
// (the background picture is stretched over the page).
struct OnBackground {
    const char* what;
    QRect place;
    QColor caption;
    QSize page = {1024, 768};
};

class SkinCaptions : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder = new QTemporaryDir;
        QString error;
        ASSERT_TRUE(skingen::GenerateSkins(folder->path(), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, &error))
            << error.toStdString();
    }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }
    static QImage Load(int skin, const QString& relative) {
        const QImage image(
            QDir(folder->path()).filePath(QStringLiteral("ScreenPic%1/").arg(skin) + relative));
        EXPECT_FALSE(image.isNull()) << relative.toStdString();
        return image;
    }
    static QTemporaryDir* folder;
};

QTemporaryDir* SkinCaptions::folder = nullptr;

TEST_F(SkinCaptions, CaptionsOverAPictureReadOnEverySkin) {
    // The message box's Yes, No and Cancel, as the dialog writes them.
    const QColor messageBox = ui::TfrmMsgDlg().lblYes->palette().color(QPalette::WindowText);
    const Over cases[] = {
        {"PublicPic/Blank buttons/blank button.jpg", {Gold(), White(), messageBox}},
        {"ByMacro/Lighting/blank button.jpg", {White()}},
        {"ByMacro/Lighting/Lighting all ON.jpg", {White()}},
        {"ByMacro/Lighting/Lighting all OFF.jpg", {White()}},
    };
    for (int skin = 0; skin <= 9; ++skin)
        for (const Over& c : cases) {
            const QImage picture = Load(skin, c.picture);
            for (const QColor& caption : c.captions) {
                const double ratio = ContrastOver(picture, CaptionArea(picture.size()), caption);
                EXPECT_GE(ratio, kLeastContrast)
                    << "skin " << skin << ": " << caption.name().toStdString() << " on " << c.picture;
            }
        }
}

TEST_F(SkinCaptions, CaptionsOnThePageBackgroundReadOnEverySkin) {
    const QSize skinDialog(407, 338);
    const OnBackground cases[] = {
        {"page titles", {232, 16, 560, 40}, Gold()},
        {"page titles", {232, 16, 560, 40}, White()},
        {"home page: tile captions", {12, 198, 696, 414}, Gold()},
        {"home page: settings caption", {6, 720, 120, 22}, Gold()},
        {"full pages: close caption", {884, 730, 140, 24}, Gold()},
        {"macro buttons: icon captions", {32, 188, 870, 404}, Gold()},
        {"security modes: mode captions", {30, 178, 460, 408}, Gold()},
        {"security modes: zones and alarm history", {800, 204, 210, 204}, Gold()},
        {"alarm history: search caption", {600, 142, 190, 22}, Gold()},
        {"security status: save caption", {800, 452, 160, 24}, Gold()},
        {"appliances: appliance captions", {45, 246, 630, 264}, Gold()},
        {"appliances: schedule caption", {731, 476, 240, 28}, Gold()},
        {"schedule editor: save caption", {412, 612, 200, 28}, Gold()},
        {"AC presets: captions", {102, 236, 820, 258}, Gold()},
        {"meters: captions", {80, 458, 860, 28}, Gold()},
        {"intercom: captions", {520, 254, 480, 206}, Gold()},
        {"change skin: save and back captions", {80, 296, 247, 26}, White(), skinDialog},
        {"change skin: title", {24, 16, 300, 28}, White(), skinDialog},
    };
    for (int skin = 0; skin <= 9; ++skin) {
        const QImage background = Load(skin, "PublicPic/Background/background.jpg");
        for (const OnBackground& c : cases) {
            const double sx = double(background.width()) / c.page.width();
            const double sy = double(background.height()) / c.page.height();
            const QRect area(qRound(c.place.x() * sx), qRound(c.place.y() * sy), qRound(c.place.width() * sx),
                             qRound(c.place.height() * sy));
            const double ratio = ContrastOver(background, area, c.caption);
            EXPECT_GE(ratio, kLeastContrast)
                << "skin " << skin << ": " << c.what << " (" << c.caption.name().toStdString() << ")";
        }
    }
}

// The words a picture carries itself (a button's glyph caption, the logos)
// are white on its face.
TEST_F(SkinCaptions, WordsOfAPictureReadOnItsFace) {
    int worded = 0;
    for (const skingen::Picture& p : skingen::SkinPictures()) {
        if (p.look == skingen::Look::Background || p.look == skingen::Look::Photo) continue;
        skingen::Picture wordless = p, bare = p;
        wordless.caption.clear();
        bare.caption.clear();
        bare.glyph.clear();
        for (int skin = 0; skin <= 9; ++skin) {
            // A picture that looks the same without its caption carries no words.
            if (skingen::Render(p, skin) == skingen::Render(wordless, skin)) continue;
            if (skin == 0) ++worded;
            const QImage face = skingen::Render(bare, skin);
            const double ratio = ContrastOver(face, CaptionArea(face.size()), White());
            EXPECT_GE(ratio, kLeastContrast) << "skin " << skin << ": " << p.path.toStdString();
        }
    }
    EXPECT_GT(worded, 0);
}

// A picture under or beside which the page writes the button's caption, or
// over which it writes it, carries no word of its own: the word would show
// twice ("Save" under a save picture that says "Save"). It shows its glyph.
TEST(SkinPictureWords, PicturesWhosePageWritesTheCaptionCarryNoWord) {
    const QStringList captioned = {
        // Under or beside the picture.
        "PublicPic/save.jpg",
        "PublicPic/Close.jpg",
        "PublicPic/SETTING.jpg",
        "ByMacro/Security/ALARM HISTORY.jpg",
        "ByMacro/Security/security zone.JPG",
        "ByMacro/Appliance/appliance schedule.jpg",
        "ByMacro/AC/Cold.jpg",
        "ByMacro/AC/cool.jpg",
        "ByMacro/AC/hot.jpg",
        "ByMacro/AC/warm.jpg",
        "ByMacro/AC/AC on.jpg",
        "ByMacro/AC/AC off.jpg",
        "Communication/Meters/Electricity meter.jpg",
        "Communication/Meters/Water meter.jpg",
        "Communication/Meters/gas meter.jpg",
        "Communication/intercom/answer.jpg",
        "Communication/intercom/Rejection.jpg",
        "Communication/intercom/end_monitor.jpg",
        "Communication/intercom/camera.jpg",
        "Communication/intercom/unlock.jpg",
        "ByZone/Curtain/CurtainOpen.jpg",
        "ByZone/Curtain/CurtainClose.jpg",
        "ByZone/Curtain/Stop.jpg",
        "ByZone/WaterHeater/WaterHeater.jpg",
        "ByZone/WaterHeater/Unknow.jpg",
        "ByZone/WaterHeater/Run.jpg",
        "ByZone/WaterHeater/OFF.jpg",
        "ByZone/AC/ONOFF.jpg",
        "ByZone/AC/CoolMode.jpg",
        "ByZone/AC/HeatMode.jpg",
        "ByZone/AC/FANMode.jpg",
        "ByZone/AC/AutoMode.jpg",
        "ByZone/AC/AutoFAN.jpg",
        "ByZone/AC/HI.jpg",
        "ByZone/AC/Medium.jpg",
        "ByZone/AC/Low.jpg",
        "System/ONOFF/Fan on.jpg",
        "System/ONOFF/Fan off.jpg",
        "System/ONOFF/Socket on.jpg",
        "System/ONOFF/Socket off.jpg",
        "System/ONOFF/Projector on.jpg",
        "System/ONOFF/Projector off.jpg",
        "System/ONOFF/Screen down.jpg",
        "System/ONOFF/Screen up.jpg",
        "System/ONOFF/Door open.jpg",
        "System/ONOFF/Door close.jpg",
        // The icons of macro buttons and security modes: the page writes the
        // macro's or mode's own name under them.
        "ByMacro/MacroButtons/Party.jpg",
        "ByMacro/MacroButtons/Bed time.jpg",
        "ByMacro/MacroButtons/Energy saving model.jpg",
        "ByMacro/Security/away.jpg",
        "ByMacro/Security/night visitor.jpg",
        "ByMacro/Security/police panic.jpg",
        // Over the picture.
        "PublicPic/Blank buttons/blank button.jpg",
        "ByMacro/Lighting/blank button.jpg",
        "ByMacro/Lighting/Lighting all ON.jpg",
        "ByMacro/Lighting/Lighting all OFF.jpg",
    };
    for (const QString& path : captioned) {
        const auto& list = skingen::SkinPictures();
        const auto it =
            std::find_if(list.begin(), list.end(), [&](const skingen::Picture& p) { return p.path == path; });
        ASSERT_NE(it, list.end()) << path.toStdString();
        skingen::Picture wordless = *it;
        wordless.caption.clear();
        for (int skin : {0, 5})
            EXPECT_EQ(skingen::Render(*it, skin), skingen::Render(wordless, skin))
                << path.toStdString() << " writes its word \"" << it->caption.toStdString() << "\"";
        const bool blank =
            path.contains("blank button", Qt::CaseInsensitive) || path.contains("Lighting all");
        EXPECT_EQ(it->glyph.isEmpty(), blank) << path.toStdString();
    }
    // Every macro button and security mode icon.
    for (const skingen::Picture& p : skingen::SkinPictures()) {
        if (!p.path.startsWith("ByMacro/MacroButtons/") && !p.path.startsWith("ByMacro/Security/")) continue;
        skingen::Picture wordless = p;
        wordless.caption.clear();
        EXPECT_EQ(skingen::Render(p, 0), skingen::Render(wordless, 0)) << p.path.toStdString();
        EXPECT_FALSE(p.glyph.isEmpty()) << p.path.toStdString();
    }
}

} // namespace
