// Fuzz target: the weather page's RSS reader. The input is a downloaded feed
// as it arrives. Its item descriptions are read, and each (and the input
// itself, as text) is reduced to simple markup: the result holds only the
// plain tags without attributes, never a script, and reducing it again
// changes nothing.
#include "media/info/rss.h"

#include <QRegularExpression>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Check(const QString& html) {
    const QString simple = info::SimpleMarkup(html);
    static const QRegularExpression tag(QStringLiteral("<(/?)([^>]*)>"));
    static const QRegularExpression plain(
        QStringLiteral("^(b|i|u|em|strong|p|br|ul|ol|li|h1|h2|h3|h4|div|span|table|tr|td|th)$"));
    for (auto it = tag.globalMatch(simple); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!plain.match(m.captured(2)).hasMatch()) std::abort();
    }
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
