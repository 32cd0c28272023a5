// Fuzz target: the weather page's RSS reader. The input is a downloaded feed
// as it arrives. Its item descriptions are read, and each (and the input
// itself, as text) is reduced to simple markup: the result holds only the
// plain tags without attributes, never a script, its elements nested
// properly and no deeper than the bounds, and reducing it again changes
// nothing.
#include "media/info/rss.h"

#include <QRegularExpression>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void Check(const QString& html) {
    const QString simple = info::SimpleMarkup(html);
    static const QRegularExpression tag(QStringLiteral("<(/?)([^>]*)>"));
    static const QRegularExpression plain(
        QStringLiteral("^(b|i|u|em|strong|p|br|ul|ol|li|h1|h2|h3|h4|div|span|table|tr|td|th)$"));
    std::vector<QString> open;
    int tables = 0;
    for (auto it = tag.globalMatch(simple); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(2);
        if (!plain.match(name).hasMatch()) std::abort();
        if (name == QLatin1String("br")) continue;
        const int step = m.captured(1).isEmpty() ? 1 : -1;
        if (step > 0) {
            open.push_back(name);
        } else {
            if (open.empty() || open.back() != name) std::abort(); // an end tag of another element
            open.pop_back();
        }
        if (name == QLatin1String("table")) tables += step;
        if (int(open.size()) > info::kMaxMarkupDepth || tables > info::kMaxTableDepth) std::abort();
    }
    if (!open.empty()) std::abort(); // an element left open
    // Every '<' left opens one of the tags checked above.
    if (simple.count(QLatin1Char('<')) != simple.count(QLatin1Char('>'))) std::abort();
    if (info::SimpleMarkup(simple) != simple) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (const std::optional<QStringList> items = info::RssDescriptions(bytes))
        for (const QString& d : *items)
            Check(d);
    Check(QString::fromUtf8(bytes));
    return 0;
}
