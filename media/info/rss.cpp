#include "rss.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QXmlStreamReader>
#include <array>
#include <limits>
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

// HTML's blanks.
bool IsBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\n') || c == QLatin1Char('\t') ||
           c == QLatin1Char('\r') || c == QLatin1Char('\f');
}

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

// The tags simple markup keeps, in the order of their names below (br the
// one without content).
enum MarkupTag : int {
    kTagB,
    kTagI,
    kTagU,
    kTagEm,
    kTagStrong,
    kTagP,
    kTagBr,
    kTagUl,
    kTagOl,
    kTagLi,
    kTagH1,
    kTagH2,
    kTagH3,
    kTagH4,
    kTagDiv,
    kTagSpan,
    kTagTable,
    kTagTr,
    kTagTd,
    kTagTh,
    kMarkupTagCount
};
constexpr std::array<const char*, kMarkupTagCount> kMarkupTagNames = {
    "b",  "i",  "u",  "em", "strong", "p",    "br",    "ul", "ol", "li",
    "h1", "h2", "h3", "h4", "div",    "span", "table", "tr", "td", "th"};

constexpr unsigned TagBit(MarkupTag tag) {
    return 1u << unsigned(tag);
}

constexpr unsigned kHeadingTags = TagBit(kTagH1) | TagBit(kTagH2) | TagBit(kTagH3) | TagBit(kTagH4);
constexpr unsigned kCellTags = TagBit(kTagTd) | TagBit(kTagTh);
constexpr unsigned kTableTags = TagBit(kTagTable) | TagBit(kTagTr) | kCellTags;
constexpr unsigned kListTags = TagBit(kTagUl) | TagBit(kTagOl);
// Elements that start a line and end one.
constexpr unsigned kBlockTags = TagBit(kTagP) | TagBit(kTagUl) | TagBit(kTagOl) | TagBit(kTagLi) |
                                kHeadingTags | TagBit(kTagDiv) | kTableTags;
// Of these, the ones whose start tag makes the text view begin a line: a
// list begins one only at its first item, a table only at its first cell
// (a table without cells is not shown at all).
constexpr unsigned kLineTags = TagBit(kTagP) | TagBit(kTagLi) | kHeadingTags | TagBit(kTagDiv) | kCellTags;
// A start of these closes the paragraph open in the same cell.
constexpr unsigned kClosesParagraphTags = TagBit(kTagP) | TagBit(kTagDiv) | TagBit(kTagUl) | TagBit(kTagOl) |
                                          TagBit(kTagLi) | kHeadingTags | TagBit(kTagTable);
// A table keeps its tags only with room for a row and a cell in it.
constexpr size_t kTableLevels = 3;

// Markup reduced as it is read: the elements open at this point, outermost
// first, and how many of each name. An end tag closes its element and every
// element opened inside it (an end tag without an open element is dropped),
// and a start tag closes what HTML leaves implied: a cell closes the open
// cell of its row, a row the open row of its table, an item the open item of
// its list, a paragraph or block the open paragraph; so what comes out nests
// properly. The outermost `shown_` of them keep their tags: no more than
// kMaxMarkupDepth levels, no more than kMaxTableDepth tables one in another,
// a table only with room for its rows and cells (the text view drops text a
// table or row holds outside a cell), no more than kMaxListItems items in a
// list; what lies past these bounds is shown as its text, each of its blocks
// on a line of its own.
//
// Text after a block starts a line of its own, as in HTML, also where the
// text view would carry the block's last line on (after a div that holds
// only text, after an empty inline element, after a table without cells,
// in a list before its first item): an empty <div> is put right after the
// block, or before the list, where it nests no deeper than the block. The
// same empty <div> keeps inline words after a block on one line where the
// block's line holds no text (the text view would otherwise begin a line at
// each inline element nested in another). Text after a block shown as its
// text gets a <br>, and so do the lines of preformatted text. An end tag
// </p> without its paragraph is an empty one, as in HTML. A feed's items
// are reduced one after the other: each starts a line of its own, and what
// one left open is closed at its end.
class MarkupReducer {
  public:
    explicit MarkupReducer(qsizetype size) { out_.reserve(size); }

    void Text(QChar c) {
        const bool blank = IsBlank(c);
        // In preformatted text a line feed or carriage return ends the line
        // (blank lines are not kept, as between blocks).
        if (preformatted_ > 0 && (c == QLatin1Char('\n') || c == QLatin1Char('\r'))) MarkLine();
        if (!blank) {
            if (InTableOutsideCell()) OpenCell();
            if (blockBreakAt_ >= 0)
                out_.insert(blockBreakAt_, QLatin1String("<div></div>"));
            else if (lineBreak_)
                out_ += QLatin1String("<br>");
            NewLine();
            lineHasText_ = true;
        }
        if (c == QLatin1Char('<'))
            out_ += QLatin1String("&lt;");
        else if (c == QLatin1Char('>'))
            out_ += QLatin1String("&gt;");
        else
            out_ += c;
    }

    // <br>; between a table's rows and cells it has no line to break.
    void LineBreak() {
        if (InTableOutsideCell()) return;
        out_ += QLatin1String("<br>");
        NewLine();
    }

    // The start or end of a block that keeps no tag of its own (blockquote,
    // pre, h5 ...): its text is on a line of its own.
    void Boundary() { MarkLine(); }

    // Preformatted text (pre, listing) starts or ends: the line feeds in it
    // end lines.
    void Preformatted(bool start) {
        if (start)
            ++preformatted_;
        else if (preformatted_ > 0)
            --preformatted_;
    }
    // One item of a feed ended: what it left open is closed, and the next
    // item's text starts a line of its own.
    void EndItem() {
        CloseTo(0);
        preformatted_ = 0;
        MarkLine();
    }

    void Start(MarkupTag tag, bool selfClosing) {
        if (TagBit(tag) & (TagBit(kTagTr) | kCellTags)) {
            // A row or cell outside a table is no element (as in HTML); its
            // text is still a line of its own.
            if (tableScope_.at.empty()) {
                MarkLine();
                return;
            }
            if (const auto cell = InnermostOf(tableScope_, kCellTags)) CloseTo(*cell);
            if (tag == kTagTr)
                if (const auto row = InnermostOf(tableScope_, TagBit(kTagTr))) CloseTo(*row);
            CloseTo(tableScope_.at.back() + 1);
            if (tag != kTagTr && InnermostOf(tableScope_, TagBit(kTagTable))) Open(kTagTr);
        } else {
            if (tag == kTagLi)
                if (const auto item = InnermostOf(itemScope_, TagBit(kTagLi))) CloseTo(*item);
            if (TagBit(tag) & kClosesParagraphTags)
                if (const auto paragraph = InnermostOf(paragraphScope_, TagBit(kTagP))) CloseTo(*paragraph);
            if (InTableOutsideCell()) OpenCell();
        }
        Open(tag);
        if (selfClosing) CloseTo(open_.size() - 1); // <div/> ends where it starts
    }

    void End(MarkupTag tag) {
        if (openOf_[size_t(tag)] == 0) {
            if (tag == kTagP) // as in HTML: an empty paragraph
                Start(kTagP, true);
            else if ((TagBit(tag) & (TagBit(kTagTr) | kCellTags)) && tableScope_.at.empty())
                MarkLine();
            return;
        }
        size_t depth = open_.size();
        while (open_[depth - 1] != tag)
            --depth;
        CloseTo(depth - 1);
    }

    QString Finish() {
        CloseTo(0);
        return std::move(out_);
    }

  private:
    // Where a start tag looks for the open element it closes (HTML's
    // scopes): the places in open_ of the open elements of some names,
    // innermost last. A row or cell looks at the innermost table, row or
    // cell; an item at the innermost item, or the list, heading or table
    // part that holds it; a block at the innermost paragraph, or the table
    // or cell that holds it.
    struct Scope {
        unsigned tags;
        std::vector<size_t> at;
    };

    // The place of the scope's innermost open element, when its tag is one
    // of tags.
    std::optional<size_t> InnermostOf(const Scope& scope, unsigned tags) const {
        if (scope.at.empty() || !(TagBit(open_[scope.at.back()]) & tags)) return std::nullopt;
        return scope.at.back();
    }

    // Where text or an element would go straight into a table or row that
    // keeps its tags.
    bool InTableOutsideCell() const {
        return !open_.empty() && shown_ == open_.size() &&
               (TagBit(open_.back()) & (TagBit(kTagTable) | TagBit(kTagTr)));
    }

    // A cell (in a row) for what a kept table or row holds outside one; the
    // table kept room for both.
    void OpenCell() {
        if (open_.back() == kTagTable) Open(kTagTr);
        Open(kTagTd);
    }

    // What comes next starts a line of its own, if this one holds text.
    void MarkLine() {
        if (lineHasText_) lineBreak_ = true;
    }

    // A kept block ended, or a list or table started, here: text coming
    // next goes after an empty block put here. The block starts the next
    // text's line where this one holds text (the text view would carry the
    // line on); after a block that ended, also where it holds none, as it
    // keeps the inline words coming next on one line (the text view would
    // begin a line at each element nested in another among them).
    void MarkBlockLine(bool ended) {
        if (lineHasText_)
            lineBreak_ = true;
        else if (!ended)
            return;
        blockBreakAt_ = out_.size();
    }

    void Open(MarkupTag tag) {
        const size_t depth = open_.size();
        bool keep = shown_ == depth && depth < size_t(kMaxMarkupDepth);
        if (tag == kTagTable)
            keep = keep && depth + kTableLevels <= size_t(kMaxMarkupDepth) && tablesShown_ < kMaxTableDepth;
        else if (tag == kTagLi)
            keep = keep && (listItems_.empty() || listItems_.back() < kMaxListItems);
        if (keep) {
            // Before a list or table that holds no line yet.
            if ((TagBit(tag) & kBlockTags & ~kLineTags) && blockBreakAt_ < 0) MarkBlockLine(false);
            out_ += QLatin1Char('<') + QLatin1String(kMarkupTagNames[size_t(tag)]) + QLatin1Char('>');
            ++shown_;
            if (tag == kTagTable) {
                ++tablesShown_;
                tableHasCell_.push_back(false);
            }
            if (tag == kTagLi && !listItems_.empty()) ++listItems_.back();
            if (TagBit(tag) & kCellTags) tableHasCell_.back() = true;
            if (TagBit(tag) & kLineTags) NewLine();
        } else if (TagBit(tag) & kBlockTags) {
            MarkLine();
        }
        open_.push_back(tag);
        ++openOf_[size_t(tag)];
        for (Scope* scope : {&tableScope_, &itemScope_, &paragraphScope_})
            if (scope->tags & TagBit(tag)) scope->at.push_back(depth);
        if (TagBit(tag) & kListTags) listItems_.push_back(0);
    }

    // Closes the elements opened at depth and deeper.
    void CloseTo(size_t depth) {
        while (open_.size() > depth) {
            const MarkupTag tag = open_.back();
            open_.pop_back();
            --openOf_[size_t(tag)];
            for (Scope* scope : {&tableScope_, &itemScope_, &paragraphScope_})
                if (!scope->at.empty() && scope->at.back() == open_.size()) scope->at.pop_back();
            if (TagBit(tag) & kListTags) listItems_.pop_back();
            if (open_.size() < shown_) {
                shown_ = open_.size();
                out_ += QLatin1String("</") + QLatin1String(kMarkupTagNames[size_t(tag)]) + QLatin1Char('>');
                const bool shownTable = tag == kTagTable && tableHasCell_.back();
                if (tag == kTagTable) {
                    --tablesShown_;
                    tableHasCell_.pop_back();
                }
                // After an empty div the text view begins a line and keeps
                // the words together of itself.
                const bool emptyDiv = tag == kTagDiv && out_.endsWith(QLatin1String("<div></div>"));
                if (shownTable) // the text view goes on below it
                    NewLine();
                else if ((TagBit(tag) & kBlockTags) && !emptyDiv)
                    MarkBlockLine(true);
            } else if (TagBit(tag) & kBlockTags) {
                MarkLine();
            }
        }
    }

    // A line began: a kept block's tag, a <br> or text starting one.
    void NewLine() {
        lineBreak_ = false;
        lineHasText_ = false;
        blockBreakAt_ = -1;
    }

    QString out_;
    std::vector<MarkupTag> open_;
    std::array<int, kMarkupTagCount> openOf_{};
    size_t shown_ = 0;
    int tablesShown_ = 0;
    // For each open list, innermost last: how many of its items kept their
    // tags.
    std::vector<int> listItems_;
    Scope tableScope_{kTableTags, {}};
    Scope itemScope_{TagBit(kTagLi) | kListTags | kHeadingTags | kTableTags, {}};
    Scope paragraphScope_{TagBit(kTagP) | TagBit(kTagTable) | kCellTags, {}};
    // Of each kept table, innermost last: whether it has a cell (the text
    // view shows no table without one).
    std::vector<bool> tableHasCell_;
    // How many preformatted blocks (pre, listing) are open.
    int preformatted_ = 0;
    // Text was written since the last line began; a block ended or started
    // after it, so the next text begins a new line: after a <br>, or (where
    // a kept block ended or a list or table started) an empty block put at
    // blockBreakAt_.
    bool lineHasText_ = false;
    bool lineBreak_ = false;
    qsizetype blockBreakAt_ = -1;
};

// The first place of a character at or after a place (-1: none), looked
// for again only once the reading has passed it: the text is read once
// however many places ask.
class NextOf {
  public:
    NextOf(const QString& text, QChar c) : text_(text), c_(c) {}

    int After(int from) {
        if (from < from_ || (next_ >= 0 && next_ < from)) {
            from_ = from;
            next_ = int(text_.indexOf(c_, from));
        }
        return next_;
    }

  private:
    const QString& text_;
    QChar c_;
    int from_ = std::numeric_limits<int>::max();
    int next_ = -1;
};

// The '>' that ends the tag whose '<' is at start (-1: no '>' follows): the
// first one outside an attribute's value in quotes, as HTML reads a tag (a
// '>' in href="x?a>b" ends nothing). In <!...> and <?...>, and where a
// quote is never closed or no '>' follows it, the first '>'.
int TagEnd(const QString& html, int start, NextOf& close, NextOf& doubleQuote, NextOf& singleQuote) {
    const int first = close.After(start + 1);
    if (first < 0 || html.at(start + 1) == QLatin1Char('!') || html.at(start + 1) == QLatin1Char('?'))
        return first;
    int end = first;
    int at = start + 1;
    while (at < end) {
        if (html.at(at) != QLatin1Char('=')) {
            ++at;
            continue;
        }
        // A value starts after the '=' and its blanks (the '>' at end
        // stops the look for them).
        int value = at + 1;
        while (IsBlank(html.at(value)))
            ++value;
        const QChar quote = html.at(value);
        if (quote != QLatin1Char('"') && quote != QLatin1Char('\'')) {
            at = value;
            continue;
        }
        const int quoteEnd = (quote == QLatin1Char('"') ? doubleQuote : singleQuote).After(value + 1);
        if (quoteEnd < 0) return first;
        if (quoteEnd > end) {
            end = close.After(quoteEnd + 1);
            if (end < 0) return first;
        }
        at = quoteEnd + 1;
    }
    return end;
}

// Reads html into the reducer: its text, and its tags by name.
void ReduceMarkup(const QString& html, MarkupReducer& reducer) {
    static const QHash<QString, MarkupTag> kept = [] {
        QHash<QString, MarkupTag> index;
        for (int k = 0; k < kMarkupTagCount; ++k)
            index.insert(QLatin1String(kMarkupTagNames[size_t(k)]), MarkupTag(k));
        return index;
    }();
    static const QSet<QString> dropped = {"script",   "style", "iframe",   "object", "embed",    "noscript",
                                          "template", "svg",   "math",     "frame",  "frameset", "applet",
                                          "title",    "head",  "textarea", "select", "xmp",      "noembed"};
    // Blocks of HTML that keep no tag here: their text still starts a line.
    static const QSet<QString> blocks = {
        "address", "article", "aside", "blockquote", "caption",  "center",     "dd",     "details",
        "dialog",  "dir",     "dl",    "dt",         "fieldset", "figcaption", "figure", "footer",
        "form",    "h5",      "h6",    "header",     "hgroup",   "hr",         "legend", "listing",
        "main",    "menu",    "nav",   "pre",        "section",  "summary"};
    // Preformatted blocks: their line feeds end lines.
    static const QSet<QString> preformatted = {"pre", "listing"};
    const int n = int(html.size());
    NextOf close(html, QLatin1Char('>'));
    NextOf doubleQuote(html, QLatin1Char('"'));
    NextOf singleQuote(html, QLatin1Char('\''));
    int i = 0;
    while (i < n) {
        const QChar c = html.at(i);
        if (c != QLatin1Char('<')) {
            reducer.Text(c);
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
        const int end = opensTag ? TagEnd(html, i, close, doubleQuote, singleQuote) : -1;
        if (end < 0) { // a '<' that opens no tag is text
            reducer.Text(c);
            ++i;
            continue;
        }
        QStringView tag = QStringView(html).mid(i + 1, end - i - 1).trimmed();
        const bool ending = tag.startsWith(QLatin1Char('/'));
        if (ending) tag = tag.mid(1).trimmed();
        const bool selfClosing = tag.endsWith(QLatin1Char('/'));
        int nameLength = 0;
        while (nameLength < tag.size() && tag.at(nameLength).isLetterOrNumber())
            ++nameLength;
        const QString name = tag.left(nameLength).toString().toLower();
        i = end + 1;
        if (name.isEmpty()) continue; // <!doctype>, <?xml?>, stray punctuation
        if (dropped.contains(name)) {
            if (ending || selfClosing) continue;
            // Everything up to the element's end tag goes with it.
            const QString endTag = QStringLiteral("</") + name;
            const int endTagAt = html.indexOf(endTag, i, Qt::CaseInsensitive);
            if (endTagAt < 0) {
                i = n;
                break;
            }
            const int endClose = html.indexOf(QLatin1Char('>'), endTagAt);
            i = endClose < 0 ? n : endClose + 1;
            continue;
        }
        const auto known = kept.constFind(name);
        if (known == kept.constEnd()) {
            if (blocks.contains(name)) reducer.Boundary();
            if (preformatted.contains(name) && !selfClosing) reducer.Preformatted(!ending);
            continue;
        }
        if (known.value() == kTagBr)
            reducer.LineBreak();
        else if (ending)
            reducer.End(known.value());
        else
            reducer.Start(known.value(), selfClosing);
    }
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
    MarkupReducer reducer(html.size());
    ReduceMarkup(html, reducer);
    return reducer.Finish();
}

QString FeedDocument(const QStringList& descriptions) {
    qsizetype size = 0;
    for (const QString& d : descriptions)
        size += d.size();
    MarkupReducer reducer(size);
    for (const QString& d : descriptions) {
        ReduceMarkup(d, reducer);
        reducer.EndItem();
    }
    return QStringLiteral("<html><body>%1</body></html>").arg(reducer.Finish());
}

} // namespace info
