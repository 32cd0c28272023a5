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

// How deep simple markup nests its elements, and its tables.
struct Nesting {
    int depth = 0;
    int tables = 0;
};

Nesting NestingOf(const QString& simple) {
    static const QRegularExpression tag(QStringLiteral("<(/?)([a-z0-9]+)>"));
    Nesting most, now;
    for (auto it = tag.globalMatch(simple); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(2) == QLatin1String("br")) continue;
        const int step = m.captured(1).isEmpty() ? 1 : -1;
        now.depth += step;
        if (m.captured(2) == QLatin1String("table")) now.tables += step;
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
    };
    for (const Case& c : cases)
        EXPECT_EQ(info::SimpleMarkup(QString::fromUtf8(c.html)), QString::fromUtf8(c.simple)) << c.html;
    EXPECT_EQ(info::FeedDocument({"<b>a</b>", "b"}), "<html><body><b>a</b>b</body></html>");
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
        {"an end tag without its element", "x</p></b>y<br></br>", "xy<br><br>", {0, 0}},
        {"what is open at the end", "<p>Rain<b>!", "<p>Rain<b>!</b></p>", {2, 0}},
        {"a few levels kept",
         "<div><p><b><i>Sun</i></b></p></div>",
         "<div><p><b><i>Sun</i></b></p></div>",
         {4, 0}},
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
// bound, and bold text stays bold.
TEST_F(Weather, DeeplyNestedMarkupIsShownWithinItsBound) {
    server.answers["/bold.xml"] = {"application/rss+xml",
                                   FeedOf(NestedMarkup(100000, "<b>", "</b>", "deep"))};
    server.answers["/tables.xml"] = {
        "application/rss+xml", FeedOf(NestedMarkup(20000, "<table><tr><td>", "</td></tr></table>", "cell"))};
    City("Bold", server.Url("/bold.xml"));
    City("Tables", server.Url("/tables.xml"));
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
