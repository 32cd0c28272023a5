/*
 * Works out and caches fitting pixel sizes. FittingPixelSize builds a key from the font set to the
 * largest size and each box and text, and returns the cached size on a hit. On a miss it calls
 * Compute, which counts each run so FittedSizeComputations can report how many sizes were actually
 * measured.
 */
#include "home_text_fit.h"

#include <QFontMetrics>
#include <QHash>

namespace home {

namespace {

int g_computations = 0;

int Compute(QFont font, const std::vector<std::pair<QString, QSize>>& texts, int largest) {
    ++g_computations;
    // Sizes are tried from largest down to 8. An empty text list fits at once, so it returns
    // largest.
    for (int size = largest; size > 7; --size) {
        font.setPixelSize(size);
        const QFontMetrics metrics(font);
        bool fits = true;
        for (const auto& [text, box] : texts)
            fits = fits && metrics.horizontalAdvance(text) <= box.width() && metrics.height() <= box.height();
        if (fits) return size;
    }
    return 7;
}

} // namespace

int FittingPixelSize(const QFont& font, const std::vector<std::pair<QString, QSize>>& texts, int largest) {
    // The home page's texts are measured on the main thread only.
    static QHash<QString, int> kept;
    QFont sized = font;
    sized.setPixelSize(largest);
    // Taking the key from the font set to largest gives different keys when only largest differs.
    QString key = sized.key();
    for (const auto& [text, box] : texts)
        key += QStringLiteral("\n%1x%2 ").arg(box.width()).arg(box.height()) + text;
    if (const auto it = kept.constFind(key); it != kept.constEnd()) return *it;
    const int size = Compute(font, texts, largest);
    kept.insert(key, size);
    return size;
}

int FittedSizeComputations() {
    return g_computations;
}

} // namespace home
