// The community link pages with their web module (Qt WebEngine, offscreen)
// against pages served on 127.0.0.1: the first link opens as the page
// opens, the scroll arrows act once a document finished loading, a file
// address is refused with a memo line and never opened. Keeps news.png
// beside the test.
#include "feed_server.h"
#include "info_test.h"
#include "tests/support/build_paths.h"

#include "../../pages/demo_house.h"

#include "core/ui/ui_state.h"
#include "media/info/link_pages.h"
#include "tools/skingen/skin_pictures.h"

#include <QWebEnginePage>
#include <QWebEngineView>
#include <cstdlib>

using namespace infotest;

namespace {

QByteArray SourceBytes(const QString& relative) {
    QFile file(support::BuildPath(TESSARO_SOURCE_DIR) + "/" + relative);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
    return file.readAll();
}

class LinkWeb : public InfoTest {
  protected:
    void SetUp() override {
        InfoTest::SetUp();
        ASSERT_TRUE(server.Start());
        server.answers["/news.html"] = {"text/html", SourceBytes("assets/demo/info/news.html")};
        server.answers["/market.html"] = {"text/html", SourceBytes("assets/demo/info/market.html")};
    }
    QWebEngineView* View(const TfrmLinks& p) { return qobject_cast<QWebEngineView*>(p.Web()->View()); }
    bool Showing(const TfrmLinks& p, const QString& title) {
        return Until([&] { return View(p)->title() == title && !View(p)->page()->isLoading(); }, 30000);
    }
    FeedServer server;
};

TEST_F(LinkWeb, OpensTheFirstLinkScrollsAndRefusesFiles) {
    QString error;
    ASSERT_TRUE(skingen::GenerateSkins(dir.path(), {0}, &error)) << error.toStdString();
    demohouse::ApplyHouse();
    demohouse::OpenTexts(dir.path());
    SkinState.BackgroundColor = 0x00B27021;
    Sql("delete from Community_News");
    Sql("insert into Community_News(Remark,URL,OrderID) values(?,?,1),(?,?,2),(?,?,3)",
        {"Building news", server.Url("/news.html"), "Market", server.Url("/market.html"), "A file",
         "file:///etc/hostname"});
    auto& p = Opened<TfrmNews>();
    ASSERT_TRUE(p.Web());
    EXPECT_EQ(View(p)->objectName(), "web");
    ASSERT_TRUE(Showing(p, "Building news"));
    EXPECT_TRUE(Until([&p] { return p.ScrollReady(); }, 30000));
    Click(p.imgDown); // scrolls the document, nothing else changes
    EXPECT_EQ(p.Web()->Address(), QUrl(server.Url("/news.html")));
    // Loaded is not yet drawn: wait for the page's header colour in the view.
    const auto drawn = [&] {
        const QColor c = View(p)->grab().toImage().pixelColor(20, 20);
        return std::abs(c.red() - 0x2c) < 20 && std::abs(c.green() - 0x5d) < 20 &&
               std::abs(c.blue() - 0x7a) < 20;
    };
    EXPECT_TRUE(Until(drawn, 20000));
    SaveScreenshot(&p, support::BuildPath(INFO_ARTIFACT_DIR), "news.png");

    Click(p.img[2]);
    EXPECT_EQ(MemoTop(p.memo), "1.Only web addresses (http, https) can be opened.");
    EXPECT_EQ(p.Web()->Address(), QUrl(server.Url("/news.html")));
    Click(p.lbl[1]);
    ASSERT_TRUE(Showing(p, "Residents' market"));
    EXPECT_TRUE(server.asked.contains("/market.html"));
}

} // namespace
