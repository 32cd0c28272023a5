// The skin pictures: every picture file the program loads from a skin folder
// ScreenPic<n>, drawn in shades of the skin's colour with a glyph and/or
// caption. The captions the pages write on the buttons and the background,
// white or gold ($3C97BF), read on them at 4.5:1 or more.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

namespace skingen {

// Every touch picture but a tile carries words, its own or the page's, and
// has a deep face they read on; a tile carries its icon only, on a lighter
// face. A picture whose caption the page writes (over it, under it or
// beside it) is a blank button or a tile, so no word shows twice.
enum class Look {
    Background, // 1024x768: a shaded header and footer around a flat body, in deep shades of the skin colour
    Blank,      // a touch button without caption (captions are drawn by the page)
    Glyph,      // a square touch button with a glyph and maybe a short caption of its own
    Tile,       // a tile with its icon only: the page's label under or beside it carries the caption
    Logo,       // the logo bar with its word
    Photo,      // a square picture filling its frame (installer pictures, one set for all skins)
};

// The rows of the background a full page's body covers (tiles and icons
// on it show them in their corners).
constexpr int kBodyTop = 104, kBodyBottom = 680;

struct Picture {
    QString path; // relative to the skin folder, '/' separated
    Look look;
    QString glyph;   // a character of the bundled DejaVu font, may be empty
    QString caption; // may be empty; a Tile's caption only names its kind
    QColor accent;   // invalid: the skin's own colour
    QSize size = {}; // invalid: the look's own size (tiles take their place's proportions)
    // The rows of the 1024x768 background the picture lies on on its page;
    // -1: it lies on a page's panel (the skin colour). A rounded picture's
    // corners show what lies behind it.
    int behindTop = -1, behindBottom = -1;
};

// The background's colour in row y (0-767) of a skin's background picture.
QColor BackgroundColorAt(int skin, int y);

// Every picture of a skin, one entry per file name.
const std::vector<Picture>& SkinPictures();

// The ten skin colours (SkinDefine, TColor $00BBGGRR).
QColor SkinColor(int skin);

// An icon-only tile on a full page's body (an installer's picture drawn in
// the skin's colours: the page writes its name under it).
Picture BodyTile(const QString& glyph);

// The font the glyphs and captions are drawn in (DejaVu Sans, bold); a
// character it lacks comes from another installed font, and one no font has
// would show as an empty box.
QFont PictureFont();

// Draws one picture for a skin.
QImage Render(const Picture& picture, int skin);

// All touch pictures of a skin side by side (for looking at them).
QImage ContactSheet(int skin);

// Writes ScreenPic<skin>/... for each skin in skins under outputFolder. False
// with the reason in error when a file cannot be written.
bool GenerateSkins(const QString& outputFolder, const QList<int>& skins, QString* error = nullptr);

} // namespace skingen
