// The RSS reader and the weather page: descriptions found by element name,
// simple markup without scripts, and feeds fetched from a web server on
// 127.0.0.1 into memory (never into a file), with a time-out and a size cap.
#include "feed_server.h"
#include "info_test.h"

#include "media/info/rss.h"
#include "media/info/weather.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>
#include <algorithm>
#include <array>
#include <random>

using namespace infotest;

namespace {

const QByteArray kFeed = "<?xml version=\"1.0\"?>\n"
                         "<rss version=\"2.0\">\n  <channel>\n    <title>Weather</title>\n"
                         "    <item>\n      <title>Today</title>\n"
                         "      <description>&lt;b&gt;Sunny&lt;/b&gt;, 24 C</description>\n    </item>\n"
                         "    <!-- a comment between the items -->\n"
                         "    <item><description><![CDATA[<p>Tomorrow: rain"
                         "<script>document.title='owned'</script></p>]]></description></item>\n"
                         "  </channel>\n</rss>\n";

// levels elements, each in the one before, around inner.
QByteArray Nested(int levels, const QByteArray& inner) {
    return QByteArray("<d>").repeated(levels) + inner + QByteArray("</d>").repeated(levels);
}

QByteArray FeedOf(const QByteArray& description) {
    return "<rss><channel><item><description>" + description + "</description></item></channel></rss>";
}

// A description of levels elements, each in the one before, around inner,
// as markup a feed carries in character data: `open` and `close` are one
// level's tags.
QByteArray NestedMarkup(int levels, const QByteArray& open, const QByteArray& close,
                        const QByteArray& inner) {
    return "<![CDATA[" + open.repeated(levels) + inner + close.repeated(levels) + "]]>";
}

// How deep simple markup nests its elements, and its tables; and the most
// items one list holds.
struct Nesting {
    int depth = 0;
    int tables = 0;
    int items = 0;
};

Nesting NestingOf(const QString& simple) {
    static const QRegularExpression tag(QStringLiteral("<(/?)([a-z0-9]+)>"));
    Nesting most, now;
    std::vector<int> items; // of each open list, innermost last
    for (auto it = tag.globalMatch(simple); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(2);
        if (name == QLatin1String("br")) continue;
        const int step = m.captured(1).isEmpty() ? 1 : -1;
        now.depth += step;
        if (name == QLatin1String("table")) now.tables += step;
        if (name == QLatin1String("ul") || name == QLatin1String("ol")) {
            if (step > 0)
                items.push_back(0);
            else if (!items.empty())
                items.pop_back();
        }
        if (name == QLatin1String("li") && step > 0 && !items.empty())
            most.items = std::max(most.items, ++items.back());
        most.depth = std::max(most.depth, now.depth);
        most.tables = std::max(most.tables, now.tables);
    }
    return most;
}

// How deep the text view nests its tables (frames).
int FrameDepth(const QTextFrame* frame) {
    int deepest = 0;
    for (const QTextFrame* child : frame->childFrames())
        deepest = std::max(deepest, 1 + FrameDepth(child));
    return deepest;
}

// A description as the weather page shows it: its feed document laid out by
// the text view, each line of text without the blanks around it (empty
// lines left out), and how deep the view nests its tables.
struct Shown {
    std::string lines; // one a line
    int tables = 0;
};

Shown ShownOf(const QStringList& descriptions) {
    QTextDocument document;
    document.setHtml(info::FeedDocument(descriptions));
    QStringList lines;
    for (const QString& line : document.toPlainText().split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty()) lines << line.trimmed();
    return {lines.join(QLatin1Char('\n')).toStdString(), FrameDepth(document.rootFrame())};
}

Shown ShownOf(const QString& description) {
    return ShownOf(QStringList{description});
}

// Feeds made at random from a seed: numbered words in markup of the kinds a
// feed carries (kept and dropped tags, blocks in inline elements, end tags
// HTML lets out, stray end tags, quoted attributes with a '>' in them,
// preformatted text, elements nested past the depth bound), with where a
// block boundary lies between two words. The markup nests as HTML reads it
// (a paragraph or heading holds inline content only, a list its items, a
// table its rows and cells), so the boundaries are those a browser shows.
class RandomFeeds {
  public:
    explicit RandomFeeds(quint32 seed) : random_(seed) {}

    struct Feed {
        QStringList items;
        QStringList words;         // in document order
        std::vector<bool> newLine; // of each word: a block boundary lies between it and the word before
    };

    Feed Next(int items) {
        feed_ = {};
        for (int k = 0; k < items; ++k) {
            html_.clear();
            Boundary(); // an item starts a line of its own
            Flow(Pick(1, 4));
            if (Chance(4)) { // what is open at the end left open
                static const QRegularExpression trailing(QStringLiteral("(</[a-z0-9]+>\\s*)+$"));
                html_.remove(trailing);
            }
            feed_.items << html_;
        }
        return feed_;
    }

  private:
    enum class Content { Flow, Inline };

    int Pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random_); }
    bool Chance(int oneIn) { return Pick(1, oneIn) == 1; }
    template <size_t n> const char* OneOf(const std::array<const char*, n>& names) {
        return names[size_t(Pick(0, int(n) - 1))];
    }

    void Boundary() { boundary_ = true; }
    void Word() {
        feed_.words << QStringLiteral("w%1x").arg(feed_.words.size());
        feed_.newLine.push_back(boundary_);
        boundary_ = false;
        html_ += feed_.words.last();
    }
    // Blanks; in preformatted text a line feed is a boundary.
    void Blank() {
        static const std::array<const char*, 4> blanks = {" ", "  ", "\t", "\n"};
        const char* blank = OneOf(blanks);
        html_ += QLatin1String(blank);
        if (pre_ > 0 && blank[0] == '\n') Boundary();
    }
    void Text() {
        if (Chance(3)) Blank();
        Word();
        if (Chance(3)) Blank();
    }
    void StartTag(const char* name) {
        static const std::array<const char*, 6> attributes = {" class=\"a>b\"",  " title='c>d'",
                                                              " href=\"x?a>b\"", " data-x=y",
                                                              " id = \"q>'\"",   " lang='a\"b'"};
        html_ += QLatin1Char('<') + QLatin1String(name);
        if (Chance(4)) html_ += QLatin1String(OneOf(attributes));
        html_ += QLatin1Char('>');
    }
    void EndTag(const char* name) { html_ += QStringLiteral("</%1>").arg(QLatin1String(name)); }
    bool IsOpen(const char* name) const {
        return std::find(path_.begin(), path_.end(), QLatin1String(name)) != path_.end();
    }

    // An element with its content; a block's start and end are boundaries.
    void Element(const char* name, bool block, Content content, int pieces, bool omitEnd = false) {
        StartTag(name);
        if (block) Boundary();
        path_.push_back(QString::fromLatin1(name));
        if (content == Content::Flow)
            Flow(pieces);
        else
            Inline(pieces);
        path_.pop_back();
        if (!omitEnd) EndTag(name);
        if (block) Boundary();
    }
    void InlineElement(Content content) {
        static const std::array<const char*, 10> names = {"b",    "i", "u",    "em",    "strong",
                                                          "span", "a", "font", "small", "sup"};
        Element(OneOf(names), false, content, Pick(1, 3));
    }

    // What ends no line: void and dropped tags, empty elements, comments,
    // scripts, end tags of elements not open.
    void Quiet() {
        switch (Pick(0, 5)) {
        case 0:
            html_ += QStringLiteral("<img src=\"a>b.gif\">");
            break;
        case 1:
            html_ += QStringLiteral("<!-- <p>x</p> -->");
            break;
        case 2:
            html_ += QStringLiteral("<script>if (a<b) x('</p>')</script>");
            break;
        case 3:
            html_ += Chance(2) ? QStringLiteral("<b/>") : QStringLiteral("<span></span>");
            break;
        default: {
            const char* name = OneOf(std::array<const char*, 6>{"b", "i", "span", "div", "li", "ul"});
            if (!IsOpen(name)) EndTag(name);
        }
        }
    }

    void Inline(int pieces) {
        for (int k = 0; k < pieces && html_.size() < kMostSize; ++k) {
            switch (Pick(0, 9)) {
            case 0:
            case 1:
                InlineElement(Content::Inline);
                break;
            case 2:
                html_ += Chance(2) ? QStringLiteral("<br>") : QStringLiteral("<br/>");
                Boundary();
                break;
            case 3:
                Quiet();
                break;
            case 4:
                if (IsOpen("p")) break;
                EndTag("p"); // an empty paragraph
                Boundary();
                break;
            default:
                Text();
            }
        }
    }

    void Flow(int pieces) {
        static const std::array<const char*, 6> blocks = {"div", "h1", "h3", "blockquote", "center", "h5"};
        for (int k = 0; k < pieces && html_.size() < kMostSize; ++k) {
            switch (Pick(0, 13)) {
            case 0:
                Element("div", true, Content::Flow, Pick(1, 3));
                break;
            case 1:
                InlineElement(Content::Flow);
                break;
            case 2: // paragraphs, one's end left out before the next
                for (int n = Pick(1, 3); n > 0; --n)
                    Element("p", true, Content::Inline, Pick(0, 3), n > 1 && Chance(2));
                break;
            case 3: {
                const char* name = OneOf(blocks);
                Element(name, true, name[0] == 'h' ? Content::Inline : Content::Flow, Pick(0, 3));
                break;
            }
            case 4:
                List();
                break;
            case 5:
                Table();
                break;
            case 6:
                ++pre_;
                Element("pre", true, Content::Inline, Pick(1, 4));
                --pre_;
                break;
            case 7:
                html_ += Chance(2) ? QStringLiteral("<div/>") : QStringLiteral("<hr>");
                Boundary();
                break;
            case 8:
                Chain();
                break;
            default:
                Inline(1);
            }
        }
    }

    // Elements each in the one before, past the depth bound or near it,
    // around some content.
    void Chain() {
        static const std::array<const char*, 5> names = {"div", "b", "span", "em", "blockquote"};
        std::vector<const char*> chain;
        for (int n = Pick(20, 40); n > 0; --n) {
            chain.push_back(OneOf(names));
            OpenElement(chain.back());
        }
        Flow(Pick(1, 3));
        for (; !chain.empty(); chain.pop_back())
            CloseElement(chain.back());
    }

    // An element's start and end tags, each a boundary when it is a block.
    static bool IsBlock(const char* name) {
        static const std::array<const char*, 6> blocks = {"div", "blockquote", "ul", "ol", "table", "tr"};
        return std::any_of(blocks.begin(), blocks.end(),
                           [name](const char* b) { return qstrcmp(b, name) == 0; });
    }
    void OpenElement(const char* name) {
        StartTag(name);
        if (IsBlock(name)) Boundary();
        path_.push_back(QString::fromLatin1(name));
    }
    void CloseElement(const char* name, bool omitEnd = false) {
        path_.pop_back();
        if (!omitEnd) EndTag(name);
        if (IsBlock(name)) Boundary();
    }

    // Items (maybe inline content before the first), their ends left out or
    // not.
    void List() {
        const char* name = Chance(2) ? "ul" : "ol";
        OpenElement(name);
        if (Chance(4)) Inline(1);
        for (int n = Pick(0, 3); n > 0; --n)
            Element("li", true, Content::Flow, Pick(0, 3), Chance(2));
        CloseElement(name);
    }
    // Rows of cells, their ends left out or not.
    void Table() {
        OpenElement("table");
        for (int rows = Pick(0, 2); rows > 0; --rows) {
            OpenElement("tr");
            for (int cells = Pick(0, 3); cells > 0; --cells)
                Element(Chance(3) ? "th" : "td", true, Content::Flow, Pick(0, 3), Chance(2));
            CloseElement("tr", Chance(2));
        }
        CloseElement("table");
    }

    static constexpr qsizetype kMostSize = 4000;
    std::mt19937 random_;
    Feed feed_;
    QString html_;
    std::vector<QString> path_; // the elements open where the generator writes
    int pre_ = 0;
    bool boundary_ = true;
};

// What a feed shows against what its words' markup says: words run into the
// line of the word before across a block boundary, or put on a line of their
// own where only inline markup lay between; a word not shown; text shown
// that is no word (markup shown as text); markup deeper than its bound, or
// changed when reduced again.
struct Broken {
    int joined = 0;
    int split = 0;
    int lost = 0;
    bool leaked = false;
    bool tooDeep = false;
    bool changedAgain = false;
    bool Any() const { return joined || split || lost || leaked || tooDeep || changedAgain; }
};

Broken BrokenIn(const RandomFeeds::Feed& feed, QString* shown) {
    Broken broken;
    QTextDocument document;
    document.setHtml(info::FeedDocument(feed.items));
    const QString text = document.toPlainText();
    *shown = text;
    QString rest = text;
    qsizetype at = 0;
    int line = 0;
    for (int k = 0; k < feed.words.size(); ++k) {
        const qsizetype found = text.indexOf(feed.words[k], at);
        if (found < 0) {
            ++broken.lost;
            continue;
        }
        const int before = line;
        line += int(QStringView(text).mid(at, found - at).count(QLatin1Char('\n')));
        at = found + feed.words[k].size();
        rest.replace(feed.words[k], QStringLiteral(" "));
        if (k == 0) continue;
        if (feed.newLine[size_t(k)] && line == before) ++broken.joined;
        if (!feed.newLine[size_t(k)] && line != before) ++broken.split;
    }
    broken.leaked = !rest.trimmed().isEmpty();
    for (const QString& item : feed.items) {
        const QString simple = info::SimpleMarkup(item);
        broken.tooDeep = broken.tooDeep || NestingOf(simple).depth > info::kMaxMarkupDepth;
        broken.changedAgain = broken.changedAgain || info::SimpleMarkup(simple) != simple;
    }
    return broken;
}

// inner in levels <div>, each in the one before.
QString InDivs(int levels, const QString& inner) {
    return QStringLiteral("<div>").repeated(levels) + inner + QStringLiteral("</div>").repeated(levels);
}

// count texts made from pattern (its %1 the number, from 1).
QStringList Numbered(int count, const char* pattern) {
    QStringList texts;
    for (int k = 1; k <= count; ++k)
        texts << QString::fromLatin1(pattern).arg(k);
    return texts;
}

TEST(Rss, DescriptionsAreFoundByNameWhateverNodesLieBetween) {
    struct Case {
        const char* name;
        QByteArray xml;
        std::optional<QStringList> descriptions;
    };
    const Case cases[] = {
        {"whitespace and comments", kFeed,
         QStringList{"<b>Sunny</b>, 24 C", "<p>Tomorrow: rain<script>document.title='owned'</script></p>"}},
        {"no items", "<rss><channel><title>x</title></channel></rss>", QStringList{}},
        {"an item without a description", "<rss><channel><item><title>t</title></item></channel></rss>",
         QStringList{""}},
        {"items after other elements",
         "<rss>\n<channel><image/><item><description>a</description></item>"
         "<x/><item><description>b</description></item></channel></rss>",
         QStringList{"a", "b"}},
        {"not XML", "<html><body>Sunny", std::nullopt},
        {"no rss element", "<feed><entry/></feed>", std::nullopt},
        {"no channel", "<rss version=\"2.0\"></rss>", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(info::RssDescriptions(c.xml), c.descriptions) << c.name;
}

TEST(Rss, DeeplyNestedDocumentsAreNoFeed) {
    struct Case {
        const char* name;
        QByteArray xml;
        std::optional<QStringList> descriptions;
    };
    const Case cases[] = {
        {"60,000 levels in a description (420 KB)", FeedOf(Nested(60000, "x")), std::nullopt},
        {"60,000 levels beside the items",
         "<rss><channel>" + Nested(60000, "") + "<item><description>a</description></item></channel></rss>",
         std::nullopt},
        {"60,000 levels beside the channel", "<rss>" + Nested(60000, "") + "<channel/></rss>", std::nullopt},
        {"a few levels of markup", FeedOf(Nested(20, "Sunny") + " &amp; <b>dry</b>"),
         QStringList{"Sunny & dry"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(info::RssDescriptions(c.xml), c.descriptions) << c.name;
}

TEST(Rss, SimpleMarkupKeepsPlainTagsAndDropsScriptsAndAttributes) {
    struct Case {
        const char* html;
        const char* simple;
    };
    const Case cases[] = {
        {"<p>Rain<script>alert(1)</script></p>", "<p>Rain</p>"},
        {"<b onclick=\"x()\">Hot</b><br/>30 C", "<b>Hot</b><br>30 C"},
        {"<img src=http://tracker/x.gif>Sun", "Sun"},
        {"<a href=\"javascript:x\">link</a>", "link"},
        {"<SCRIPT type=x>bad()</SCRIPT >ok", "ok"},
        {"<style>p{}</style><iframe src=x></iframe>ok", "ok"},
        {"<script>never closed", ""},
        {"a < b > c", "a &lt; b &gt; c"},
        {"<!-- hidden -->shown", "shown"},
        {"<div style=\"x\"><span>x</span></div>", "<div><span>x</span></div>"},
        // A '>' in a quoted value ends no tag; in a quote never closed, and
        // in <!...> or <?...>, the first '>' does.
        {"<a href=\"x?a>b\">Rain</a>", "Rain"},
        {"<b title='1 > 0' class = \"a>b\">Hot</b>", "<b>Hot</b>"},
        {"<img alt=\"<b>\" src=x>Sun", "Sun"},
        {"<a href=\"x>Rain</a>", "Rain"},
        {"<!x a=\"b>c\">", "c\"&gt;"},
        {"<?xml a=\"b>c\"?>", "c\"?&gt;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(info::SimpleMarkup(QString::fromUtf8(c.html)), QString::fromUtf8(c.simple)) << c.html;
    EXPECT_EQ(info::FeedDocument({"<b>a</b>", "b"}), "<html><body><b>a</b><br>b</body></html>");
}

TEST(Rss, SimpleMarkupOfTextNearTheSizeCap) {
    // Half a million '<' that open no tag (no '>' follows), then text read
    // in one pass; and the same '<' with one '>' at the very end, one tag.
    const int n = 500000;
    struct Case {
        const char* name;
        QString html;
        QString simple;
    };
    const Case cases[] = {
        {"'<a' without '>'", QStringLiteral("<a").repeated(n), QStringLiteral("&lt;a").repeated(n)},
        {"'<a' and a '>' at the end", QStringLiteral("<a").repeated(n) + QStringLiteral(">ok"),
         QStringLiteral("ok")},
        {"'<b' and text, no '>'", QStringLiteral("<b x").repeated(n / 2),
         QStringLiteral("&lt;b x").repeated(n / 2)},
        {"comments never closed", QStringLiteral("<!--").repeated(n / 2), QString()},
        {"'<a b=\"' without '>'", QStringLiteral("<a b=\"").repeated(n / 2),
         QStringLiteral("&lt;a b=\"").repeated(n / 2)},
        {"'<a b=\"' and '\">' at the end",
         QStringLiteral("<a b=\"").repeated(n / 2) + QStringLiteral("\">ok"), QStringLiteral("ok")},
        {"'<a b=\"x>', each quote closed by the next", QStringLiteral("<a b=\"x>").repeated(n / 4),
         QString()},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(info::SimpleMarkup(c.html) == c.simple) << c.name;
}

// Markup comes out nested properly and no deeper than the text view lays
// out at once: deeper elements are shown as their text.
TEST(Rss, SimpleMarkupNestsProperlyAndNoDeeperThanItsBound) {
    const int most = info::kMaxMarkupDepth;
    struct Case {
        const char* name;
        QString html;
        QString simple; // empty: not compared
        Nesting nesting;
    };
    const Case cases[] = {
        {"100,000 nested <b>",
         QStringLiteral("<b>").repeated(100000) + "deep" + QStringLiteral("</b>").repeated(100000),
         QStringLiteral("<b>").repeated(most) + "deep" + QStringLiteral("</b>").repeated(most),
         {most, 0}},
        {"100,000 <b> never closed", QStringLiteral("<b>x").repeated(100000), {}, {most, 0}},
        {"20,000 nested tables",
         QStringLiteral("<table><tr><td>").repeated(20000) + "cell" +
             QStringLiteral("</td></tr></table>").repeated(20000),
         {},
         {3 * info::kMaxTableDepth, info::kMaxTableDepth}},
        {"tables in lists in divs",
         QStringLiteral("<div><ul><li><table><tr><td>").repeated(5000),
         {},
         {27, 4}},
        {"elements opened inside closed with theirs", "<b><i>x</b>y</i>", "<b><i>x</i></b>y", {2, 0}},
        {"an end tag without its element", "x</p></b>y<br></br>", "x<p></p><div></div>y<br><br>", {1, 0}},
        {"what is open at the end", "<p>Rain<b>!", "<p>Rain<b>!</b></p>", {2, 0}},
        {"a few levels kept",
         "<div><p><b><i>Sun</i></b></p></div>",
         "<div><p><b><i>Sun</i></b></p></div>",
         {4, 0}},
        {"cells and rows without end tags",
         "<table><td>a<th>b<tr><td>c</table>",
         "<table><tr><td>a</td><th>b</th></tr><tr><td>c</td></tr></table>",
         {3, 1}},
        {"items and paragraphs without end tags",
         "<ul><li>a<ul><li>b<li>c</ul><li><p>d<p>e<li>f</ul>",
         "<ul><li>a<ul><li>b</li><li>c</li></ul></li><li><p>d</p><p>e</p></li><li>f</li></ul>",
         {4, 0}},
        {"a block closes the paragraph, inline elements do not",
         "<p>a<b>b<div>c<p>d<i>e<table>",
         "<p>a<b>b</b></p><div>c<p>d<i>e</i></p><table></table></div>",
         {3, 1}},
        {"written as ending where it starts",
         "a<div/>b<br/>c<td/>d<b />e",
         "a<div></div>b<br>c<br>d<b></b>e",
         {1, 0}},
        {"text a table or row holds outside a cell",
         "<table>Mon<tr> <td>1</td>\nTue</tr></table>",
         "<table><tr><td>Mon</td></tr><tr> <td>1</td>\n<td>Tue</td></tr></table>",
         {3, 1}},
        {"rows and cells outside a table", "<tr><td>a<td>b</tr>c", "a<br>b<br>c", {0, 0}},
        {"text after a block at the bound starts a line no deeper",
         QStringLiteral("<div>").repeated(most - 1) + "<div>Sunny</div>21 C",
         QStringLiteral("<div>").repeated(most - 1) + "<div>Sunny</div><div></div>21 C" +
             QStringLiteral("</div>").repeated(most - 1),
         {most, 0}},
        {"blocks past the bound, each on a line",
         QStringLiteral("<div>").repeated(most) + "a<p>b<li>c</li><table><tr><td>d<td>e</table>f",
         QStringLiteral("<div>").repeated(most) + "a<br>b<br>c<br>d<br>e<br>f" +
             QStringLiteral("</div>").repeated(most),
         {most, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString simple = info::SimpleMarkup(c.html);
        if (!c.simple.isEmpty()) {
            EXPECT_TRUE(simple == c.simple) << simple.left(200).toStdString();
        }
        const Nesting nesting = NestingOf(simple);
        EXPECT_EQ(nesting.depth, c.nesting.depth);
        EXPECT_EQ(nesting.tables, c.nesting.tables);
        EXPECT_LE(nesting.items, info::kMaxListItems);
        EXPECT_TRUE(info::SimpleMarkup(simple) == simple) << "reduced again, nothing changes";
    }
    // A feed near the size cap with 100,000 levels in its description's
    // markup (700 KB): what the page hands to its text view.
    const QByteArray feed = FeedOf(NestedMarkup(100000, "<b>", "</b>", "deep"));
    EXPECT_GT(feed.size(), 700000);
    const std::optional<QStringList> items = info::RssDescriptions(feed);
    ASSERT_TRUE(items);
    const QString document = info::FeedDocument(*items);
    EXPECT_EQ(NestingOf(document).depth, 2 + most); // in html and body
    EXPECT_TRUE(document.contains("deep"));
}

// Markup at and past the bounds loses none of its text: every text of the
// description is shown, on a line of its own where its markup made one, with
// HTML's end tags left out or not. A table keeps its tags only with its
// cells (the text view drops a table's or row's text outside a cell) and is
// shown as lines of text otherwise.
TEST(Rss, SimpleMarkupShowsEveryTextAtItsBounds) {
    const QString twoDays = "<table><tr><td>Mon 20C</td><td>Tue 21C</td></tr></table>";
    const QStringList twoDayLines = {"Mon 20C", "Tue 21C"};
    // Seven rows of five cells, without </td> and </tr>.
    QString week = "<table>";
    QStringList weekLines;
    for (int row = 1; row <= 7; ++row) {
        week += "<tr>";
        for (int cell = 1; cell <= 5; ++cell) {
            weekLines << QStringLiteral("day %1 col %2").arg(row).arg(cell);
            week += "<td>" + weekLines.last();
        }
    }
    week += "</table>";
    const QStringList lines40 = Numbered(40, "Line %1");
    const QStringList items150 = Numbered(150, "Item %1");
    const QString mixed =
        "<h2>Dubai</h2><p>Today: sunny<p>Tonight: clear<ul><li>Wind 10 km/h<li>Humidity 40%</ul>"
        "<table><tr><th>Day<th>High<tr><td>Mon<td>30C<tr><td>Tue<td>31C</table>"
        "<div/>Updated 6:00<br/>Source: met office";
    const QStringList mixedLines = {"Dubai",
                                    "Today: sunny",
                                    "Tonight: clear",
                                    "Wind 10 km/h",
                                    "Humidity 40%",
                                    "Day",
                                    "High",
                                    "Mon",
                                    "30C",
                                    "Tue",
                                    "31C",
                                    "Updated 6:00",
                                    "Source: met office"};
    QString nestedTables, deepDivs;
    for (int k = 1; k <= 5; ++k)
        nestedTables += QStringLiteral("<table><tr><td>Table %1").arg(k);
    for (int k = 1; k <= 40; ++k)
        deepDivs += QStringLiteral("<div>Level %1").arg(k);
    const QString tableInCell = "<table><tr><td>Out<table><tr><td>In 1<td>In 2</table></table>";
    struct Case {
        const char* name;
        QString html;
        QStringList lines;
        int tables; // how deep the text view nests them
    };
    const Case cases[] = {
        {"a table in 28 divs", InDivs(28, twoDays), twoDayLines, 1},
        {"a table in 29 divs: its cells at the bound", InDivs(29, twoDays), twoDayLines, 1},
        {"a table in 30 divs: its cells past the bound", InDivs(30, twoDays), twoDayLines, 0},
        {"a table in 40 divs", InDivs(40, twoDays), twoDayLines, 0},
        {"7x5 cells without </td></tr>", week, weekLines, 1},
        {"7x5 cells without </td></tr> in 29 divs", InDivs(29, week), weekLines, 1},
        {"7x5 cells without </td></tr> in 30 divs", InDivs(30, week), weekLines, 0},
        {"40 <p> without </p>", "<p>" + lines40.join("<p>"), lines40, 0},
        {"40 <li> without </li>", "<ul><li>" + lines40.join("<li>") + "</ul>", lines40, 0},
        {"40 <li> without </li> or </ul>", "<ol><li>" + lines40.join("<li>"), lines40, 0},
        {"40 <div/>", lines40.join("<div/>"), lines40, 0},
        {"40 divs, each in the one before, each with a line", deepDivs, Numbered(40, "Level %1"), 0},
        {"150 items in a list", "<ul><li>" + items150.join("<li>") + "</ul>", items150, 0},
        {"5 tables, each in a cell of the one before", nestedTables, Numbered(5, "Table %1"), 4},
        {"a table in a cell at the bound", InDivs(26, tableInCell), {"Out", "In 1", "In 2"}, 2},
        {"a table in a cell past the bound", InDivs(27, tableInCell), {"Out", "In 1", "In 2"}, 1},
        {"text in a table outside its cells",
         "<table>Forecast<tr>Mon<td>20C<td>21C</table>",
         {"Forecast", "Mon", "20C", "21C"},
         1},
        {"rows and cells outside a table", "<tr><td>Mon<td>Tue</tr>Wed", {"Mon", "Tue", "Wed"}, 0},
        {"text after a div", "<div>Sunny</div>21 C", {"Sunny", "21 C"}, 0},
        {"text before, in and after a div", "x<div>a</div>b", {"x", "a", "b"}, 0},
        {"text after a div in a div", "<div>a<div>b</div>c</div>", {"a", "b", "c"}, 0},
        {"text after a div in bold", "<b><div>Sunny</div></b>21 C", {"Sunny", "21 C"}, 0},
        {"text after a div at the bound", InDivs(31, "<div>Sunny</div>21 C"), {"Sunny", "21 C"}, 0},
        {"text after an empty element after a paragraph", "<p>Today</p><b/>Sunny", {"Today", "Sunny"}, 0},
        {"text around an empty table", "Forecast<table></table>Updated", {"Forecast", "Updated"}, 0},
        {"text around <table/>", "Forecast<table/>Updated", {"Forecast", "Updated"}, 0},
        {"text around a table without a cell",
         "Forecast<table><tr></tr></table>Updated",
         {"Forecast", "Updated"},
         0},
        {"text around an empty table in a cell",
         "<table><tr><td>Mon<table></table>20C</table>",
         {"Mon", "20C"},
         1},
        {"a </p> without its paragraph", "a</p>b", {"a", "b"}, 0},
        {"inline text in a list before its first item",
         "Today<ul><b>Week:</b><li>Mon</ul>",
         {"Today", "Week:", "Mon"},
         0},
        {"the same at the bound",
         InDivs(31, "Today<ul><b>Week:</b><li>Mon</ul>"),
         {"Today", "Week:", "Mon"},
         0},
        {"inline elements keep their words together", "Sun<b>ny</b> day<span>!</span>", {"Sunny day!"}, 0},
        {"inline words together after an empty block",
         "Today</p><b>is<i> sunny</i></b>",
         {"Today", "is sunny"},
         0},
        {"the same after an empty paragraph, list or heading",
         "<div>Mon<p></p><b>20<i> C</i></b></div><div>Tue<ul></ul><b>21<i> C</i></b></div>"
         "<div>Wed<h2></h2><b>22<i> C</i></b></div>",
         {"Mon", "20 C", "Tue", "21 C", "Wed", "22 C"},
         0},
        {"the same after a div whose last line is empty",
         "<div>Today<div></div></div><b>is<i> sunny</i></b>",
         {"Today", "is sunny"},
         0},
        {"the same at the bound", InDivs(31, "Today</p><b>is<i> sunny</i></b>"), {"Today", "is sunny"}, 0},
        {"a '>' in a quoted attribute",
         "<a href=\"x?a>b\">Rain</a> <span title='>'>today</span>",
         {"Rain today"},
         0},
        {"preformatted lines", "<pre>Mon 20\nTue 21</pre>", {"Mon 20", "Tue 21"}, 0},
        {"preformatted lines in markup, ended by CR LF",
         "Week<pre>\r\n<b>Mon</b> 20\r\n<i>Tue</i> 21\r\n\r\nWed 22\n</pre>Updated",
         {"Week", "Mon 20", "Tue 21", "Wed 22", "Updated"},
         0},
        {"a listing, and line feeds outside",
         "<listing>Mon\nTue</listing>Wed\nThu",
         {"Mon", "Tue", "Wed Thu"},
         0},
        {"preformatted lines at the bound", InDivs(40, "<pre>Mon 20\nTue 21</pre>"), {"Mon 20", "Tue 21"}, 0},
        {"blocks that keep no tag",
         "<h1>Dubai</h1>Sunny<h5>Wind</h5>10 km/h<blockquote>Rain</blockquote>later<pre>30 C</pre>"
         "<center>Dubai</center><hr>Updated<address>met office</address>",
         {"Dubai", "Sunny", "Wind", "10 km/h", "Rain", "later", "30 C", "Dubai", "Updated", "met office"},
         0},
        {"a description list",
         "Week<dl><dt>Mon<dd>20C<dt>Tue<dd>21C</dl>Updated",
         {"Week", "Mon", "20C", "Tue", "21C", "Updated"},
         0},
        {"a forecast of every kind", mixed, mixedLines, 1},
        {"a forecast of every kind in 29 divs", InDivs(29, mixed), mixedLines, 1},
        {"a forecast of every kind in 30 divs", InDivs(30, mixed), mixedLines, 0},
        {"a forecast of every kind in 40 divs", InDivs(40, mixed), mixedLines, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Shown shown = ShownOf(c.html);
        EXPECT_EQ(shown.lines, c.lines.join('\n').toStdString());
        EXPECT_EQ(shown.tables, c.tables);
        const QString simple = info::SimpleMarkup(c.html);
        const Nesting nesting = NestingOf(simple);
        EXPECT_LE(nesting.depth, info::kMaxMarkupDepth);
        EXPECT_LE(nesting.items, info::kMaxListItems);
        EXPECT_TRUE(info::SimpleMarkup(simple) == simple) << "reduced again, nothing changes";
    }
}

// Each item of a feed starts a line of its own, whatever the item before
// ended with or left open; the markup of an item keeps its words together
// and ends with it.
TEST(Rss, EachItemStartsALineOfItsOwn) {
    struct Case {
        const char* name;
        QStringList items;
        QStringList lines;
    };
    const Case cases[] = {
        {"plain-text items",
         {"Monday sunny, 21 C", "Tuesday rain, 15 C", "Wednesday cloudy, 18 C"},
         {"Monday sunny, 21 C", "Tuesday rain, 15 C", "Wednesday cloudy, 18 C"}},
        {"a div, then text", {"<div>Sunny</div>", "21 C"}, {"Sunny", "21 C"}},
        {"inline markup in both", {"<b>Mon</b>", "Sun<i>ny</i> 20 C"}, {"Mon", "Sunny 20 C"}},
        {"a paragraph, then words in markup", {"<p>Mon</p>", "<b>Tue<i> 21 C</i></b>"}, {"Mon", "Tue 21 C"}},
        {"elements left open", {"<b>Mon<ul><li>20 C", "<i>Tue", "21 C"}, {"Mon", "20 C", "Tue", "21 C"}},
        {"a table without its end tags",
         {"<table><tr><td>Mon<td>20 C", "Tue 21 C"},
         {"Mon", "20 C", "Tue 21 C"}},
        {"preformatted text left open", {"<pre>Mon", "Tue\nWed"}, {"Mon", "Tue Wed"}},
        {"an item of lines between", {"Mon", "<p>Tue<br>rain</p>", "Wed"}, {"Mon", "Tue", "rain", "Wed"}},
        {"empty items between", {"Mon", "", " ", "<b></b>", "Tue"}, {"Mon", "Tue"}},
        {"items past the bound", {InDivs(40, "Mon"), InDivs(40, "<b>Tue"), "Wed"}, {"Mon", "Tue", "Wed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShownOf(c.items).lines, c.lines.join('\n').toStdString());
        EXPECT_LE(NestingOf(info::FeedDocument(c.items)).depth, 2 + info::kMaxMarkupDepth);
    }
    EXPECT_EQ(info::FeedDocument({"<b>Mon", "Tue"}), "<html><body><b>Mon</b><br>Tue</body></html>");
    EXPECT_EQ(info::FeedDocument({"<div>Mon</div>", "Tue"}),
              "<html><body><div>Mon</div><div></div>Tue</body></html>");
}

// 10,000 feeds made at random from a fixed seed, half of them of one item:
// every word is shown, on a line after the word before where a block
// boundary lies between them and on the same line where only inline markup
// does; no markup is shown as text, none nests deeper than the bound, and
// reducing the reduced markup again changes nothing.
TEST(Rss, RandomFeedsKeepEachWordOnItsLine) {
    RandomFeeds random(20240510);
    int joined = 0, split = 0, lost = 0, leaked = 0, tooDeep = 0, changedAgain = 0, reported = 0;
    for (int n = 0; n < 10000; ++n) {
        const RandomFeeds::Feed feed = random.Next(n % 2 == 0 ? 1 : 3);
        QString shown;
        const Broken broken = BrokenIn(feed, &shown);
        joined += broken.joined > 0;
        split += broken.split > 0;
        lost += broken.lost > 0;
        leaked += broken.leaked;
        tooDeep += broken.tooDeep;
        changedAgain += broken.changedAgain;
        if (broken.Any() && ++reported <= 3)
            ADD_FAILURE() << "feed " << n << ": " << feed.items.join("\n--- next item ---\n").toStdString()
                          << "\nshows:\n"
                          << shown.toStdString();
    }
    EXPECT_EQ(joined, 0) << "feeds with words joined across a block boundary";
    EXPECT_EQ(split, 0) << "feeds with words split where only inline markup lay between";
    EXPECT_EQ(lost, 0) << "feeds with a word not shown";
    EXPECT_EQ(leaked, 0) << "feeds showing markup as text";
    EXPECT_EQ(tooDeep, 0) << "feeds nested deeper than the bound";
    EXPECT_EQ(changedAgain, 0) << "feeds whose markup changes when reduced again";
}

class Weather : public InfoTest {
  protected:
    void SetUp() override {
        InfoTest::SetUp();
        ASSERT_TRUE(server.Start());
        server.answers["/city1.xml"] = {"application/rss+xml", kFeed};
        server.answers["/empty.xml"] = {"application/rss+xml", "<rss><channel></channel></rss>"};
        server.answers["/page.html"] = {"text/html", "<html><body>not a feed</body></html>"};
        server.answers["/big.xml"] = {"application/rss+xml", "<rss><channel><item><description>" +
                                                                 QByteArray(4096, 'x') +
                                                                 "</description></item></channel></rss>"};
    }
    void City(const QString& name, const QString& url) {
        Sql("insert into Community_Weather(Remark,URL,OrderID) values(?,?,0)", {name, url});
    }
    bool Fetched(const TfrmWeatherForecast& p) {
        return Until([&p] { return !p.Fetching(); }, 20000);
    }
    FeedServer server;
};

TEST_F(Weather, ShowsTheFirstCitysFeedWithoutScriptsAndWritesNoFile) {
    City("Dubai", server.Url("/city1.xml"));
    const QStringList before = RootListing();
    auto& p = Opened<TfrmWeatherForecast>();
    EXPECT_TRUE(p.Fetching());
    EXPECT_FALSE(p.imgCity[0]->isEnabled());
    ASSERT_TRUE(Fetched(p));
    EXPECT_TRUE(p.imgCity[0]->isEnabled());
    EXPECT_EQ(p.LastResult, TfrmWeatherForecast::kShown);
    const QString shown = p.WebBrowser1->toPlainText();
    EXPECT_TRUE(shown.contains("Sunny, 24 C")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("Tomorrow: rain"));
    EXPECT_FALSE(p.WebBrowser1->toHtml().contains("script"));
    EXPECT_FALSE(shown.contains("owned"));
    EXPECT_TRUE(p.memo->toPlainText().isEmpty());
    EXPECT_EQ(RootListing(), before); // downloaded to memory only
}

// The forecast is reduced markup on purpose and renders it (bold stays
// bold); a city's name from the database is text, whatever it holds.
TEST_F(Weather, TheForecastRendersItsMarkupAndCityNamesStayText) {
    const QString name = QStringLiteral("<img src=x width=500>Dubai");
    City(name, server.Url("/city1.xml"));
    auto& p = Opened<TfrmWeatherForecast>();
    const QSize size = p.lblCity[0]->size();
    ASSERT_TRUE(Fetched(p));
    EXPECT_EQ(p.lblCity[0]->text(), name);
    EXPECT_EQ(p.lblCity[0]->textFormat(), Qt::PlainText);
    EXPECT_EQ(p.lblCity[0]->size(), size);
    bool boldSunny = false;
    for (QTextBlock block = p.WebBrowser1->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains("Sunny"))
                boldSunny = it.fragment().charFormat().fontWeight() >= QFont::Bold;
    EXPECT_TRUE(boldSunny);
    EXPECT_FALSE(p.WebBrowser1->toPlainText().contains("<b>"));
}

TEST_F(Weather, FailuresWriteALineAndKeepWhatWasShown) {
    City("Dubai", server.Url("/city1.xml"));
    City("Nowhere", server.Url("/missing.xml"));
    City("Web page", server.Url("/page.html"));
    City("Huge", server.Url("/big.xml"));
    City("Silent", server.Url(FeedServer::kSilent));
    City("Empty", server.Url("/empty.xml"));
    City("No link", "");
    City("Eighth", server.Url("/city1.xml"));
    City("Local file", "file:///etc/hostname");
    auto& p = Opened<TfrmWeatherForecast>();
    ASSERT_TRUE(Fetched(p));
    const QString first = p.WebBrowser1->toPlainText();
    p.FeedMaxBytes = 1024;
    p.FeedTimeoutMs = 300;
    struct Case {
        int city;
        int result;
        const char* line;
    };
    const Case cases[] = {{1, TfrmWeatherForecast::kDownloadFailed, "Download failed"},
                          {2, TfrmWeatherForecast::kNoFeed, "No feed file"},
                          {3, TfrmWeatherForecast::kDownloadFailed, "Download failed"},
                          {4, TfrmWeatherForecast::kDownloadFailed, "Download failed"}};
    int lines = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.city);
        Click(p.imgCity[c.city]);
        ASSERT_TRUE(Fetched(p));
        EXPECT_EQ(p.LastResult, c.result);
        EXPECT_EQ(MemoTop(p.memo), QStringLiteral("%1.%2").arg(++lines).arg(c.line));
        EXPECT_EQ(p.WebBrowser1->toPlainText(), first);
        EXPECT_TRUE(p.imgCity[c.city]->isEnabled());
    }
    // A feed without items says so; a city without a link does nothing.
    Click(p.lblCity[5]);
    ASSERT_TRUE(Fetched(p));
    EXPECT_EQ(p.WebBrowser1->toPlainText(), "The feed holds no forecast.");
    p.LastResult = 0;
    Click(p.imgCity[6]);
    EXPECT_FALSE(p.Fetching());
    EXPECT_EQ(p.LastResult, 0);

    // Nine cities: two pages; the second shows its cities' first feed at once.
    EXPECT_FALSE(p.imgNext->isHidden());
    EXPECT_TRUE(p.imgLast->isHidden());
    p.LastResult = 0;
    Click(p.imgNext);
    ASSERT_TRUE(Fetched(p));
    EXPECT_EQ(p.PageNumber, 2);
    EXPECT_EQ(p.lblCity[0]->text(), "Eighth");
    EXPECT_TRUE(p.imgCity[2]->isHidden());
    EXPECT_EQ(p.LastResult, TfrmWeatherForecast::kShown);
    // Only web addresses are fetched.
    Click(p.imgCity[1]);
    ASSERT_TRUE(Fetched(p));
    EXPECT_EQ(p.LastResult, TfrmWeatherForecast::kDownloadFailed);
    EXPECT_FALSE(server.asked.contains("/etc/hostname"));
}

// A forecast of plain-text items, and one of items that end in a block or
// leave markup open, touched: each item on a line of its own.
TEST_F(Weather, EachItemOfATouchedFeedIsALineOfItsOwn) {
    const QStringList days = {"Monday sunny, 21 C", "Tuesday rain, 15 C", "Wednesday cloudy, 18 C"};
    QByteArray plain = "<rss><channel>";
    for (const QString& day : days)
        plain += "<item><title>x</title><description>" + day.toUtf8() + "</description></item>";
    plain += "</channel></rss>";
    server.answers["/plain.xml"] = {"application/rss+xml", plain};
    server.answers["/blocks.xml"] = {
        "application/rss+xml",
        "<rss><channel><item><description>&lt;div&gt;Sunny&lt;/div&gt;</description></item>"
        "<item><description>21 C</description></item>"
        "<item><description><![CDATA[<b>Mon<ul><li>20 C]]></description></item>"
        "<item><description><![CDATA[Sun<i>ny</i> 20 C]]></description></item></channel></rss>"};
    City("Dubai", server.Url("/city1.xml"));
    City("Plain", server.Url("/plain.xml"));
    City("Blocks", server.Url("/blocks.xml"));
    auto& p = Opened<TfrmWeatherForecast>();
    ASSERT_TRUE(Fetched(p));
    const auto shownLines = [&p] {
        QStringList lines;
        for (const QString& line : p.WebBrowser1->toPlainText().split('\n'))
            if (!line.trimmed().isEmpty()) lines << line.trimmed();
        return lines;
    };
    Click(p.imgCity[1]);
    ASSERT_TRUE(Fetched(p));
    EXPECT_EQ(p.LastResult, TfrmWeatherForecast::kShown);
    EXPECT_EQ(shownLines(), days);
    Click(p.lblCity[2]);
    ASSERT_TRUE(Fetched(p));
    EXPECT_EQ(shownLines(), QStringList({"Sunny", "21 C", "Mon", "20 C", "Sunny 20 C"}));
    EXPECT_TRUE(p.memo->toPlainText().isEmpty());
}

TEST_F(Weather, ADeeplyNestedFeedIsNoFeed) {
    server.answers["/deep.xml"] = {"application/rss+xml", FeedOf(Nested(60000, "x"))};
    City("Deep", server.Url("/deep.xml"));
    auto& p = Opened<TfrmWeatherForecast>();
    ASSERT_TRUE(Fetched(p));
    EXPECT_EQ(p.LastResult, TfrmWeatherForecast::kNoFeed);
    EXPECT_EQ(p.memo->toPlainText(), "1.No feed file");
    EXPECT_TRUE(p.WebBrowser1->toPlainText().isEmpty());
}

// Markup nested 100,000 levels deep in a description is shown as far as it
// is kept, its text in full: the text view gets tables no deeper than the
// bound, and bold text stays bold. 20,000 items without their end tags are
// 20,000 lines, laid out at once (a list of them all would take the text
// view minutes).
TEST_F(Weather, DeeplyNestedMarkupIsShownWithinItsBound) {
    server.answers["/bold.xml"] = {"application/rss+xml",
                                   FeedOf(NestedMarkup(100000, "<b>", "</b>", "deep"))};
    server.answers["/tables.xml"] = {
        "application/rss+xml", FeedOf(NestedMarkup(20000, "<table><tr><td>", "</td></tr></table>", "cell"))};
    server.answers["/items.xml"] = {"application/rss+xml",
                                    FeedOf("<![CDATA[<ul>" + QByteArray("<li>Item").repeated(20000) + "]]>")};
    City("Bold", server.Url("/bold.xml"));
    City("Tables", server.Url("/tables.xml"));
    City("Items", server.Url("/items.xml"));
    auto& p = Opened<TfrmWeatherForecast>();
    ASSERT_TRUE(Fetched(p));
    EXPECT_EQ(p.LastResult, TfrmWeatherForecast::kShown);
    EXPECT_EQ(p.WebBrowser1->toPlainText().trimmed(), "deep");
    const QTextBlock block = p.WebBrowser1->document()->begin();
    ASSERT_TRUE(block.isValid() && !block.begin().atEnd());
    EXPECT_GE(block.begin().fragment().charFormat().fontWeight(), QFont::Bold);

    Click(p.imgCity[1]);
    ASSERT_TRUE(Fetched(p));
    EXPECT_EQ(p.LastResult, TfrmWeatherForecast::kShown);
    EXPECT_TRUE(p.WebBrowser1->toPlainText().contains("cell"));
    EXPECT_EQ(FrameDepth(p.WebBrowser1->document()->rootFrame()), info::kMaxTableDepth);

    Click(p.imgCity[2]);
    ASSERT_TRUE(Fetched(p));
    EXPECT_EQ(p.LastResult, TfrmWeatherForecast::kShown);
    const QStringList items = p.WebBrowser1->toPlainText().split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(items.size(), 20000);
    EXPECT_EQ(items.count("Item"), items.size());
    EXPECT_TRUE(p.memo->toPlainText().isEmpty());
}

TEST_F(Weather, AFeedThatTricklesEndsAfterTheTotalTime) {
    City("Slow", server.Url(FeedServer::kTrickle));
    City("Dubai", server.Url("/city1.xml"));
    auto& p = Open<TfrmWeatherForecast>();
    // A byte comes every 50 ms, so the download is never idle for long.
    p.FeedTimeoutMs = 10000;
    p.FeedTotalMs = 500;
    p.Load({});
    EXPECT_TRUE(p.Fetching());
    ASSERT_TRUE(Fetched(p));
    EXPECT_EQ(p.LastResult, TfrmWeatherForecast::kDownloadFailed);
    EXPECT_EQ(p.memo->toPlainText(), "1.Download failed");
    EXPECT_TRUE(p.imgCity[0]->isEnabled());
    EXPECT_TRUE(p.imgCity[1]->isEnabled());
    // The next city is fetched as usual.
    p.FeedTotalMs = 20000;
    Click(p.imgCity[1]);
    ASSERT_TRUE(Fetched(p));
    EXPECT_EQ(p.LastResult, TfrmWeatherForecast::kShown);
}

TEST_F(Weather, CitiesComeByIDWhateverTheirOrderID) {
    const std::pair<const char*, int> cities[] = {{"First", 9}, {"Second", 1}, {"Third", 5}};
    for (const auto& [name, order] : cities)
        Sql("insert into Community_Weather(Remark,URL,OrderID) values(?,'',?)",
            {QString::fromLatin1(name), order});
    auto& p = Opened<TfrmWeatherForecast>();
    EXPECT_EQ(p.lblCity[0]->text(), "First");
    EXPECT_EQ(p.lblCity[1]->text(), "Second");
    EXPECT_EQ(p.lblCity[2]->text(), "Third");
    EXPECT_FALSE(p.Fetching()); // no links
}

TEST_F(Weather, NoCitiesNoButtonsNoArrowsNoLine) {
    auto& p = Opened<TfrmWeatherForecast>();
    EXPECT_FALSE(p.Fetching());
    EXPECT_TRUE(p.imgCity[0]->isHidden());
    EXPECT_TRUE(p.imgNext->isHidden());
    EXPECT_TRUE(p.imgLast->isHidden());
    EXPECT_TRUE(p.WebBrowser1->toPlainText().isEmpty());
    EXPECT_TRUE(p.memo->toPlainText().isEmpty());
    EXPECT_TRUE(server.asked.isEmpty());
}

} // namespace
