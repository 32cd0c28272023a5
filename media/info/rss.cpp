#include "rss.h"

#include <QSet>
#include <QXmlStreamReader>

namespace info {

namespace {

// Reads the text of the current element and everything in it.
QString ElementText(QXmlStreamReader& xml) {
    return xml.readElementText(QXmlStreamReader::IncludeChildElements);
}

// Within an item: its description's text.
QString ItemDescription(QXmlStreamReader& xml) {
    QString description;
    bool found = false;
    while (xml.readNextStartElement()) {
        if (!found && xml.name() == QLatin1String("description")) {
            description = ElementText(xml);
            found = true;
        } else {
            xml.skipCurrentElement();
        }
    }
    return description;
}

} // namespace

std::optional<QStringList> RssDescriptions(const QByteArray& bytes) {
    QXmlStreamReader xml(bytes);
    // Entities are not expanded beyond the predefined ones: a feed cannot
    // grow itself in memory.
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("rss")) return std::nullopt;
    QStringList descriptions;
    bool channel = false;
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("channel") || channel) {
            xml.skipCurrentElement();
            continue;
        }
        channel = true;
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("item"))
                descriptions << ItemDescription(xml);
            else
                xml.skipCurrentElement();
        }
    }
    if (xml.hasError() || !channel) return std::nullopt;
    return descriptions;
}

QString SimpleMarkup(const QString& html) {
    static const QSet<QString> kept = {"b",  "i",  "u",  "em", "strong", "p",    "br",    "ul", "ol", "li",
                                       "h1", "h2", "h3", "h4", "div",    "span", "table", "tr", "td", "th"};
    static const QSet<QString> dropped = {"script",   "style", "iframe",   "object", "embed",    "noscript",
                                          "template", "svg",   "math",     "frame",  "frameset", "applet",
                                          "title",    "head",  "textarea", "select", "xmp",      "noembed"};
    QString out;
    out.reserve(html.size());
    const int n = int(html.size());
    int i = 0;
    while (i < n) {
        const QChar c = html.at(i);
        if (c != QLatin1Char('<')) {
            out += c == QLatin1Char('>') ? QStringLiteral("&gt;") : QString(c);
            ++i;
            continue;
        }
        if (html.mid(i, 4) == QLatin1String("<!--")) { // a comment: gone
            const int end = html.indexOf(QLatin1String("-->"), i + 4);
            i = end < 0 ? n : end + 3;
            continue;
        }
        const QChar next = i + 1 < n ? html.at(i + 1) : QChar();
        const bool opensTag = next.isLetter() || next == QLatin1Char('/') || next == QLatin1Char('!') ||
                              next == QLatin1Char('?');
        const int close = opensTag ? int(html.indexOf(QLatin1Char('>'), i + 1)) : -1;
        if (close < 0) { // a '<' that opens no tag is text
            out += QStringLiteral("&lt;");
            ++i;
            continue;
        }
        QStringView tag = QStringView(html).mid(i + 1, close - i - 1).trimmed();
        const bool ending = tag.startsWith(QLatin1Char('/'));
        if (ending) tag = tag.mid(1).trimmed();
        int nameLength = 0;
        while (nameLength < tag.size() && tag.at(nameLength).isLetterOrNumber())
            ++nameLength;
        const QString name = tag.left(nameLength).toString().toLower();
        i = close + 1;
        if (name.isEmpty()) continue; // <!doctype>, <?xml?>, stray punctuation
        if (dropped.contains(name)) {
            if (ending || tag.endsWith(QLatin1Char('/'))) continue;
            // Everything up to the element's end tag goes with it.
            const QString endTag = QStringLiteral("</") + name;
            const int end = html.indexOf(endTag, i, Qt::CaseInsensitive);
            if (end < 0) {
                i = n;
                break;
            }
            const int endClose = html.indexOf(QLatin1Char('>'), end);
            i = endClose < 0 ? n : endClose + 1;
            continue;
        }
        if (!kept.contains(name)) continue;
        if (name == QLatin1String("br"))
            out += QStringLiteral("<br>");
        else
            out += (ending ? QStringLiteral("</") : QStringLiteral("<")) + name + QLatin1Char('>');
    }
    return out;
}

QString FeedDocument(const QStringList& descriptions) {
    QString body;
    for (const QString& d : descriptions)
        body += SimpleMarkup(d);
    return QStringLiteral("<html><body>%1</body></html>").arg(body);
}

} // namespace info
