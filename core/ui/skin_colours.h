// Colours that read: every text the pages write, gold captions and white
// text, reads on what lies behind it at a contrast of 4.5:1 or more. The
// contrast of two colours is the ratio of their relative luminances,
// (L1 + 0.05) / (L2 + 0.05). The gold of the captions is a middle tone: it
// reaches 4.5:1 only on a deep surface, so every surface a page paints in its
// skin colour (the generated background pictures and button faces, the
// panels, memos, lists and tabs the layout colours) is a deep shade of it:
// the hue kept, the light taken down. White reads on all of them.
#pragma once

#include <QColor>

namespace ui {

// The least contrast a text has with what lies behind it.
inline constexpr double kLeastContrast = 4.5;

// The relative luminance of a colour (0 black .. 1 white).
double RelativeLuminance(const QColor& colour);
// The contrast of two colours, 1 (the same) .. 21 (black and white).
double ContrastRatio(const QColor& a, const QColor& b);

// The gold of the tile and selector captions ($3C97BF).
QColor CaptionGold();
// The text written on the skin's surfaces.
QColor SurfaceTextColour();

// The most luminance a surface may have for text of that colour to read on it.
double MostLuminanceUnder(const QColor& text);
// The colour with its luminance taken down to at most the given one: its
// three linear channels scaled alike, so the hue stays.
QColor WithLuminanceAtMost(const QColor& colour, double most);

// The shade of a skin colour a surface carrying captions takes: its
// luminance at most share of the most under which the gold reads (a smaller
// share, a deeper shade). The panels, memos, lists and tabs take
// kPanelShare; the generated pictures take the shares of their parts.
inline constexpr double kPanelShare = 0.8;
QColor CaptionSurface(const QColor& skin, double share = kPanelShare);

} // namespace ui
