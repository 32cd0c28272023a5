#include "rss.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QXmlStreamReader>
#include <vector>

namespace info {

namespace {

// Deeper than any feed nests its elements; a document nested deeper is not
// read (and no reader recurses per level on it).
constexpr int kMaxDepth = 256;

// Steps through the document token by token, keeping the depth of the open
// elements; a document nested deeper than kMaxDepth is an error.
class FeedReader {
  public:
    explicit FeedReader(const QByteArray& bytes) : xml_(bytes) {}

    QXmlStreamReader& Xml() { return xml_; }

    QXmlStreamReader::TokenType Next() {
        const QXmlStreamReader::TokenType token = xml_.readNext();
        if (token == QXmlStreamReader::StartElement && ++depth_ > kMaxDepth)
            xml_.raiseError(QStringLiteral("elements nested deeper than %1 levels").arg(kMaxDepth));
        else if (token == QXmlStreamReader::EndElement)
            --depth_;
        return xml_.tokenType();
    }

    // The next start element within the current one; false at its end (or
    // on an error).
    bool NextStartElement() {
        while (Next() != QXmlStreamReader::Invalid) {
            if (xml_.isEndElement() || xml_.isEndDocument()) return false;
            if (xml_.isStartElement()) return true;
        }
        return false;
    }

    // Passes over the current element and everything in it.
    void SkipElement() {
        const int level = depth_;
        while (depth_ >= level && Next() != QXmlStreamReader::Invalid) {
        }
    }

    // The text of the current element and of everything in it, up to its end.
    QString ElementText() {
        QString text;
        const int level = depth_;
        while (depth_ >= level && Next() != QXmlStreamReader::Invalid)
            if (xml_.isCharacters() || xml_.isEntityReference()) text += xml_.text();
        return text;
    }

  private:
    QXmlStreamReader xml_;
    int depth_ = 0;
};

// Within an item: its description's text.
QString ItemDescription(FeedReader& reader) {
    QString description;
    bool found = false;
    while (reader.NextStartElement()) {
        if (!found && reader.Xml().name() == QLatin1String("description")) {
            description = reader.ElementText();
            found = true;
        } else {
            reader.SkipElement();
        }
    }
    return description;
}

} // namespace

std::optional<QStringList> RssDescriptions(const QByteArray& bytes) {
    FeedReader reader(bytes);
    QXmlStreamReader& xml = reader.Xml();
    // Entities are not expanded beyond the predefined ones: a feed cannot
    // grow itself in memory.
    if (!reader.NextStartElement() || xml.name() != QLatin1String("rss")) return std::nullopt;
    QStringList descriptions;
    bool channel = false;
    while (reader.NextStartElement()) {
        if (xml.name() != QLatin1String("channel") || channel) {
            reader.SkipElement();
            continue;
        }
        channel = true;
        while (reader.NextStartElement()) {
            if (xml.name() == QLatin1String("item"))
                descriptions << ItemDescription(reader);
            else
                reader.SkipElement();
        }
    }
    if (xml.hasError() || !channel) return std::nullopt;
    return descriptions;
}

QString SimpleMarkup(const QString& html) {
    // The tags kept (br the one without content), and their places in the list.
    static const QStringList names = {"b",  "i",  "u",  "em", "strong", "p",    "br",    "ul", "ol", "li",
                                      "h1", "h2", "h3", "h4", "div",    "span", "table", "tr", "td", "th"};
    static const QHash<QString, int> kept = [] {
        QHash<QString, int> index;
        for (int k = 0; k < names.size(); ++k)
            index.insert(names[k], k);
        return index;
    }();
    static const QSet<QString> dropped = {"script",   "style", "iframe",   "object", "embed",    "noscript",
                                          "template", "svg",   "math",     "frame",  "frameset", "applet",
                                          "title",    "head",  "textarea", "select", "xmp",      "noembed"};
    QString out;
    out.reserve(html.size());
    // The elements open at this point, outermost first, and how many of each
    // name: an end tag closes its element and every element opened inside it
    // (an end tag without an open element is dropped), so what comes out
    // nests properly. The outermost `shown` of them keep their tags: no more
    // than kMaxMarkupDepth levels, no more than kMaxTableDepth tables one in
    // another; what lies deeper is shown as its text.
    static const int table = kept.value(QStringLiteral("table"));
    std::vector<int> open;
    std::vector<int> openOf(size_t(kept.size()), 0);
    size_t shown = 0;
    int tablesShown = 0;
    const auto closeTo = [&](size_t depth) {
        while (open.size() > depth) {
            const int tag = open.back();
            open.pop_back();
            --openOf[size_t(tag)];
            if (open.size() < shown) {
                shown = open.size();
                if (tag == table) --tablesShown;
                out += QStringLiteral("</") + names[tag] + QLatin1Char('>');
            }
        }
    };
    const int n = int(html.size());
    // The first '>' at or after closeFrom (-1: none there), looked for
    // again only once the reading has passed it: the text is read once
    // however many '<' lack their '>'.
    int closeFrom = n + 1;
    int nextClose = -1;
    const auto closeAfter = [&](int from) {
        if (from < closeFrom || (nextClose >= 0 && nextClose < from)) {
            closeFrom = from;
            nextClose = int(html.indexOf(QLatin1Char('>'), from));
        }
        return nextClose;
    };
    int i = 0;
    while (i < n) {
        const QChar c = html.at(i);
        if (c != QLatin1Char('<')) {
            if (c == QLatin1Char('>'))
                out += QLatin1String("&gt;");
            else
                out += c;
            ++i;
            continue;
        }
        if (QStringView(html).mid(i, 4) == QLatin1String("<!--")) { // a comment: gone
            const int end = int(html.indexOf(QLatin1String("-->"), i + 4));
            i = end < 0 ? n : end + 3;
            continue;
        }
        const QChar next = i + 1 < n ? html.at(i + 1) : QChar();
        const bool opensTag = next.isLetter() || next == QLatin1Char('/') || next == QLatin1Char('!') ||
                              next == QLatin1Char('?');
        const int close = opensTag ? closeAfter(i + 1) : -1;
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
        const auto known = kept.constFind(name);
        if (known == kept.constEnd()) continue;
        const int index = known.value();
        if (name == QLatin1String("br")) {
            out += QStringLiteral("<br>");
        } else if (!ending) {
            if (shown == open.size() && shown < size_t(kMaxMarkupDepth) &&
                (index != table || tablesShown < kMaxTableDepth)) {
                out += QLatin1Char('<') + name + QLatin1Char('>');
                ++shown;
                if (index == table) ++tablesShown;
            }
            open.push_back(index);
            ++openOf[size_t(index)];
        } else if (openOf[size_t(index)] > 0) {
            size_t depth = open.size();
            while (open[depth - 1] != index)
                --depth;
            closeTo(depth - 1);
        }
    }
    closeTo(0);
    return out;
}

QString FeedDocument(const QStringList& descriptions) {
    QString body;
    for (const QString& d : descriptions)
        body += SimpleMarkup(d);
    return QStringLiteral("<html><body>%1</body></html>").arg(body);
}

} // namespace info
