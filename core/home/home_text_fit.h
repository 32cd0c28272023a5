// The font sizes of the home page's texts: the largest pixel size, at most a
// given one, at which each of a set of texts fits its box. Working one out
// measures the texts at every size tried (each size a font of its own), so a
// size is worked out once for a set of texts, boxes and font and then kept:
// the home page fits its texts at start-up, after a skin change and after the
// settings, mostly with the same captions.
#pragma once

#include <QFont>
#include <QSize>
#include <QString>
#include <utility>
#include <vector>

namespace home {

// The largest pixel size from largest down to 8 at which every text is no
// wider than its box's width and the font no taller than its height; 7 when
// none is.
int FittingPixelSize(const QFont& font, const std::vector<std::pair<QString, QSize>>& texts, int largest);

// How many sizes this process has worked out rather than taken from the kept
// ones.
int FittedSizeComputations();

} // namespace home
