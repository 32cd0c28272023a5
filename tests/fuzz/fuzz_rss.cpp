// Fuzz target: the weather page's RSS reader. The input is a downloaded feed
// as it arrives. Its item descriptions are read, and each (and the input
// itself, as text) is reduced to simple markup: the result holds only the
// plain tags without attributes, never a script, its elements nested
// properly and no deeper than the bounds, its tables whole (rows only in
// tables, cells only in rows, no text or other element in a table or row
// outside a cell, and room for a table's cells within the depth bound), and
// reducing it again changes nothing. The same holds for the document the
// page shows of all the items (each item's markup ends with it), and of the
// input as text cut into items at each record separator (0x1E).
#include "media/info/rss.h"

#include <QRegularExpression>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// simple is reduced markup: a description's, or the body of a feed's
// document.
void CheckSimple(const QString& simple) {
    static const QRegularExpression tag(QStringLiteral("<(/?)([^>]*)>"));
    static const QRegularExpression plain(
        QStringLiteral("^(b|i|u|em|strong|p|br|ul|ol|li|h1|h2|h3|h4|div|span|table|tr|td|th)$"));
    const auto isRow = [](const QString& name) { return name == QLatin1String("tr"); };
    const auto isCell = [](const QString& name) {
        return name == QLatin1String("td") || name == QLatin1String("th");
    };
    const auto isTable = [](const QString& name) { return name == QLatin1String("table"); };
    std::vector<QString> open;
    std::vector<int> items; // of each open list
    int tables = 0;
    qsizetype textFrom = 0;
    for (auto it = tag.globalMatch(simple); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(2);
        if (!plain.match(name).hasMatch()) std::abort();
        // Text between tags, or a line break, in a table or row outside a
        // cell (the text view drops it).
        const bool outsideCell = !open.empty() && (isTable(open.back()) || isRow(open.back()));
        if (outsideCell &&
            !QStringView(simple).mid(textFrom, m.capturedStart() - textFrom).trimmed().isEmpty())
            std::abort();
        textFrom = m.capturedEnd();
        if (name == QLatin1String("br")) {
            if (outsideCell) std::abort();
            continue;
        }
        const int step = m.captured(1).isEmpty() ? 1 : -1;
        if (step > 0) {
            const QString parent = open.empty() ? QString() : open.back();
            // Rows are the elements of a table, cells those of a row.
            if (isRow(name) != isTable(parent) || isCell(name) != isRow(parent)) std::abort();
            if (isTable(name) && int(open.size()) + 3 > info::kMaxMarkupDepth) std::abort();
            if (name == QLatin1String("ul") || name == QLatin1String("ol")) items.push_back(0);
            if (name == QLatin1String("li") && !items.empty() && ++items.back() > info::kMaxListItems)
                std::abort();
            open.push_back(name);
        } else {
            if (open.empty() || open.back() != name) std::abort(); // an end tag of another element
            open.pop_back();
            if (name == QLatin1String("ul") || name == QLatin1String("ol")) items.pop_back();
        }
        if (name == QLatin1String("table")) tables += step;
        if (int(open.size()) > info::kMaxMarkupDepth || tables > info::kMaxTableDepth) std::abort();
    }
    if (!open.empty()) std::abort(); // an element left open
    // Every '<' left opens one of the tags checked above.
    if (simple.count(QLatin1Char('<')) != simple.count(QLatin1Char('>'))) std::abort();
    if (info::SimpleMarkup(simple) != simple) std::abort();
}

void Check(const QString& html) {
    CheckSimple(info::SimpleMarkup(html));
}

void CheckFeed(const QStringList& descriptions) {
    const QString document = info::FeedDocument(descriptions);
    const QLatin1String head("<html><body>"), tail("</body></html>");
    if (!document.startsWith(head) || !document.endsWith(tail)) std::abort();
    CheckSimple(document.mid(head.size(), document.size() - head.size() - tail.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (const std::optional<QStringList> items = info::RssDescriptions(bytes)) {
        for (const QString& d : *items)
            Check(d);
        CheckFeed(*items);
    }
    const QString text = QString::fromUtf8(bytes);
    Check(text);
    CheckFeed(text.split(QChar(0x1E)));
    return 0;
}
