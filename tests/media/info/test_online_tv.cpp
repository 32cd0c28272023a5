// The online-TV page with the panel's libmpv player (no picture or sound
// offscreen) against streams served on 127.0.0.1: a clip made by ffmpeg
// plays; a stream that is not there, or a server that does not answer, is
// named on the page as one that cannot be played.
#include "feed_server.h"
#include "info_test.h"

#include "media/info/link_pages.h"

#include <QFile>
#include <QTcpServer>

#include "../../videoclient/vidalko_process.h"

using namespace infotest;

namespace {

// How long a test waits for the player: generous, since with every processor
// busy libmpv's threads may not run for seconds. The waits end as soon as the
// player reports.
constexpr int kPlayerMs = 30000;

class OnlineTV : public InfoTest {
  protected:
    void SetUp() override {
        InfoTest::SetUp();
        ASSERT_TRUE(server.Start());
    }
    FeedServer server;
};

TEST_F(OnlineTV, PlaysAStreamAndNamesTheOnesThatCannotPlay) {
    const QString clip = clienttest::MakeClip(root);
    if (clip.isEmpty()) GTEST_SKIP() << "ffmpeg is missing or failed: no clip";
    QFile file(clip);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    server.answers["/live.mp4"] = {"video/mp4", file.readAll()};
    // A port that refuses: a listening socket closed again.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 refused = closed.serverPort();
    closed.close();

    Sql("delete from Community_OnlineTV");
    Sql("insert into Community_OnlineTV(Remark,URL,OrderID) values(?,?,1),(?,?,2),(?,?,3)",
        {"Live", server.Url("/live.mp4"), "Gone", server.Url("/gone.ts"), "Refused",
         QStringLiteral("rtsp://127.0.0.1:%1/live").arg(refused)});
    auto& tv = Opened<TfrmOnlineTV>();
    mediaplayer::VideoPlayer* player = tv.Player();
    ASSERT_TRUE(player);
    EXPECT_TRUE(Until([&] { return player->Playing(); }, kPlayerMs)) << tv.memo->toPlainText().toStdString();
    EXPECT_TRUE(tv.memo->toPlainText().isEmpty()) << tv.memo->toPlainText().toStdString();

    struct Case {
        int button;
        const char* said;
    };
    for (const Case c : {Case{1, "1.'Gone' cannot be played."}, Case{2, "2.'Refused' cannot be played."}}) {
        Click(tv.img[c.button]);
        EXPECT_TRUE(Until([&] { return MemoTop(tv.memo) == c.said; }, kPlayerMs))
            << c.said << " / " << tv.memo->toPlainText().toStdString();
        EXPECT_FALSE(player->Playing()) << c.said;
    }
    EXPECT_TRUE(server.asked.contains("/gone.ts"));
}

} // namespace
