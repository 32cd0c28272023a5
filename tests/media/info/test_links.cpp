// The community link pages without their web module: seven buttons a page
// by OrderID, the page arrows, captions from the language file, the links
// refused for their scheme, and the online-TV page with a stand-in for the
// video player (what it plays, and what it says when a stream cannot play).
#include "info_test.h"

#include "core/ui/modules.h"
#include "media/info/link_pages.h"
#include "media/info/link_rules.h"

using namespace infotest;

namespace {

class FakePlayer : public mediaplayer::VideoPlayer {
  public:
    void SetUrl(const QString& u) override { url = u; }
    QString Url() const override { return url; }
    void Play() override { playing = !url.isEmpty(); }
    void Pause() override {}
    void Stop() override { playing = false; }
    void FastForward() override {}
    void FastReverse() override {}
    bool Playing() const override { return playing; }
    bool Stopped() const override { return !playing; }
    void SetMute(bool) override {}
    bool Muted() const override { return false; }
    void SetVolume(int) override {}
    int Volume() const override { return 100; }
    double Position() const override { return 0; }
    double Duration() const override { return 0; }
    QWidget* View() const override { return nullptr; }
    QString url;
    bool playing = false;
};

class Links : public InfoTest {
  protected:
    // n links in table, OrderID counting down so ID order differs.
    void Fill(const QString& table, int n, const QString& url = "http://127.0.0.1:9/%1") {
        Sql(QStringLiteral("delete from %1").arg(table));
        for (int i = 1; i <= n; ++i)
            Sql(QStringLiteral("insert into %1(Remark,URL,OrderID) values(?,?,?)").arg(table),
                {QStringLiteral("Link %1").arg(i), url.arg(i), 100 - i});
    }
    // The line that says the web module is missing, which every page of this
    // test program writes first as it opens.
    static QString WebMissing(int number) {
        return QStringLiteral("%1.This part of the panel is not installed: %2 was not found.")
            .arg(number)
            .arg(ui::ModulePath(ui::kInfoWebModule));
    }
    static QStringList Shown(const TfrmLinks& p) {
        QStringList captions;
        for (int k = 0; k < TfrmLinks::kButtons; ++k)
            if (!p.img[k]->isHidden()) captions << p.lbl[k]->text();
        return captions;
    }
};

TEST_F(Links, SevenButtonsAPageByOrderID) {
    struct Case {
        int rows;
        int pages;
        int lastPageButtons;
    };
    for (const Case c : {Case{0, 1, 0}, Case{7, 1, 7}, Case{8, 2, 1}, Case{14, 2, 7}, Case{15, 3, 1}}) {
        SCOPED_TRACE(c.rows);
        Fill("Community_News", c.rows);
        auto& p = Opened<TfrmNews>();
        EXPECT_EQ(Shown(p).size(), std::min(c.rows, 7));
        if (c.rows > 0) {
            EXPECT_EQ(Shown(p).first(), QStringLiteral("Link %1").arg(c.rows)); // the lowest OrderID
        }
        EXPECT_TRUE(p.imgLast->isHidden());
        EXPECT_EQ(p.imgNext->isHidden(), c.pages == 1);
        for (int page = 2; page <= c.pages; ++page)
            Click(p.imgNext);
        EXPECT_EQ(p.PageNumber, c.pages);
        EXPECT_EQ(Shown(p).size(), c.lastPageButtons);
        EXPECT_TRUE(p.imgNext->isHidden());
        EXPECT_EQ(p.imgLast->isHidden(), c.pages == 1);
        EXPECT_EQ(p.memo->toPlainText(), WebMissing(1));
    }
}

TEST_F(Links, LanguageFileRenamesTheFirstPagesButtonsOnly) {
    Fill("Community_Bills", 8);
    SetText("frmBills", "lbl1", "Water bill");
    auto& p = Opened<TfrmBills>();
    EXPECT_EQ(p.lbl[0]->text(), "Water bill");
    EXPECT_EQ(p.lblTitle->text(), "Bills");
    EXPECT_EQ(p.Label2->text(), "Please select the bills type:");
    Click(p.imgNext);
    Click(p.imgLast);
    EXPECT_EQ(p.lbl[0]->text(), "Link 8");
}

TEST_F(Links, OnlyWebAddressesOpenAndOnlineTVTakesStreamSchemes) {
    struct Case {
        const char* url;
        bool web, stream;
    };
    for (const Case c :
         {Case{"http://example.org/a", true, true}, Case{"HTTPS://example.org", true, true},
          Case{"mms://tv.example.org/live", false, true}, Case{"rtsp://cam.example.org", false, true},
          Case{"file:///etc/passwd", false, false}, Case{"javascript:alert(1)", false, false},
          Case{"http:///nohost", false, false}, Case{"ftp://example.org", false, false}}) {
        EXPECT_EQ(info::IsWebLink(QUrl(c.url)), c.web) << c.url;
        EXPECT_EQ(info::IsStreamLink(QUrl(c.url)), c.stream) << c.url;
    }

    Fill("Community_SocialNetworking", 2, "file:///etc/%1");
    auto& p = Opened<TfrmSocialNetworking>();
    EXPECT_EQ(MemoTop(p.memo),
              "2.Only web addresses (http, https) can be opened."); // the first, as it opened
    Click(p.img[1]);
    EXPECT_EQ(MemoTop(p.memo), "3.Only web addresses (http, https) can be opened.");

    Fill("Community_OnlineTV", 2, "mms://127.0.0.1/%1");
    Sql("update Community_OnlineTV set URL='file:///dev/zero' where Remark='Link 1'");
    auto& tv = Open<TfrmOnlineTV>();
    auto fake = std::make_unique<FakePlayer>();
    FakePlayer* player = fake.get();
    tv.SetPlayer(std::move(fake));
    tv.Load({});
    EXPECT_TRUE(tv.pan->isHidden()); // the first link was opened
    EXPECT_EQ(player->url, "mms://127.0.0.1/2");
    EXPECT_TRUE(player->playing);
    EXPECT_TRUE(tv.memo->toPlainText().isEmpty());
    EXPECT_TRUE(tv.imgUP->isHidden());
    Click(tv.img[1]);
    EXPECT_EQ(MemoTop(tv.memo), "1.This address cannot be played.");
    EXPECT_FALSE(player->playing);
    // A stream the player cannot play is named on the page.
    Click(tv.lbl[0]);
    EXPECT_TRUE(player->playing);
    ASSERT_TRUE(player->OnFailed);
    player->OnFailed(QStringLiteral("loading failed"));
    EXPECT_EQ(MemoTop(tv.memo), "2.'Link 2' cannot be played.");

    // Without the player's library the page says so.
    auto& bare = Opened<TfrmOnlineTV>();
    EXPECT_EQ(MemoTop(bare.memo), "1.The video player is missing.");
}

TEST_F(Links, EmptyTableOpensNothingAndScrollWaitsForADocument) {
    Fill("Community_LostAndFound", 0);
    auto& p = Opened<TfrmLostAndFound>();
    EXPECT_TRUE(Shown(p).isEmpty());
    EXPECT_TRUE(p.imgLast->isHidden());
    EXPECT_TRUE(p.imgNext->isHidden());
    EXPECT_TRUE(p.imgKeyboard->isHidden()); // this page has none
    EXPECT_EQ(p.memo->toPlainText(), WebMissing(1));
    EXPECT_FALSE(p.ScrollReady());

    // The food-order page opens each page's first link, and its arrows act
    // from the first navigation on.
    Fill("Community_FoodOrder", 8);
    auto& food = Opened<TfrmFoodOrder>();
    EXPECT_TRUE(food.ScrollReady());
    Fill("Community_FoodOrder", 0);
    auto& empty = Opened<TfrmFoodOrder>();
    EXPECT_FALSE(empty.ScrollReady());
}

} // namespace
