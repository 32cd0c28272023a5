// The video page against a real Vidalko process: the panel at 127.0.0.1 in
// this process with the page open on a library of one clip, Vidalko at
// 127.0.0.20 on a free port. The page lists the clip, sends it with "Send and
// Play", reads the client's lists into its Monitor and shows the client's
// state as the status timer brings it; what the client could not play is
// said after its "Sent and playing".
#include "media/video/video_page.h"
#include "media/video/video_pages.h"

#include "core/bus/handoffs.h"
#include "core/page/record_list.h"
#include "core/ui/drawn_tabs.h"
#include "core/ui/language_files.h"
#include "core/ui/touch_button.h"
#include "tests/support/harness.h"
#include "vidalko_process.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <cstdio>

namespace {

class NoPreview : public mediaplayer::VideoPlayer {
  public:
    void SetUrl(const QString& u) override { url = u; }
    QString Url() const override { return url; }
    void Play() override {}
    void Pause() override {}
    void Stop() override {}
    void FastForward() override {}
    void FastReverse() override {}
    bool Playing() const override { return false; }
    bool Stopped() const override { return true; }
    void SetMute(bool) override {}
    bool Muted() const override { return false; }
    void SetVolume(int) override {}
    int Volume() const override { return 50; }
    double Position() const override { return 0; }
    double Duration() const override { return 0; }
    QWidget* View() const override { return nullptr; }
    QString url;
};

class VideoPageEndToEnd : public support::Harness {
  protected:
    void SetUp() override {
        Harness::SetUp();
        OpenDatabases(Schema::Upgraded);
        RegisterVideoPages(registry);
        croot_ = Path("vidalko");
        ASSERT_EQ(clienttest::MakeClientRoot(croot_), QString());
        clip_ = clienttest::MakeClip(croot_ + "/mnt");

        MediaSql("insert into Video_Info(VideoID,TypeID,CategoryID,VideoName,StartLetter,VideoNetPath) "
                 "values(11,0,0,'Clip one','C','\\\\nas\\videos\\clip.mp4')");
        MediaSql(
            "insert into Video_TargetMachine(Remark,subnetID,deviceID,OrderID) values('Vidalko',1,60,1)");

        StartBus(QStringLiteral("127.0.0.1"));
        video::Timing() = {3000, 3}; // a busy machine's client may save its files slowly

        ASSERT_TRUE(client_.Start(croot_, port)) << client_.Log().toStdString();
    }
    void TearDown() override {
        client_.Stop();
        if (HasFailure()) std::fprintf(stderr, "Vidalko's log:\n%s\n", qPrintable(client_.Log()));
        video::Timing() = {};
        Harness::TearDown();
    }
    // The last line of the page's message box, without its number.
    static QString MemoTop(const TfrmVideo& p) {
        return p.memo->toPlainText().section('\n', 0, 0).section('.', 1);
    }
    QString croot_, clip_;
    clienttest::VidalkoProcess client_;
};

TEST_F(VideoPageEndToEnd, BrowseSendAndSeeTheClientsStateComeBack) {
    TfrmVideo& p = Open<TfrmVideo>();
    p.SetPreviewPlayer(std::make_unique<NoPreview>());
    // Browse: the library's one clip is listed and chosen.
    EXPECT_EQ(p.video.counter->text(), "1 - 1 of 1");
    EXPECT_EQ(p.lblCurVideoName_sendout->text(), "Clip one");
    EXPECT_EQ(bus::Hooks().VideoPage, &p);

    // Send it to the checked client with "Send and Play".
    p.targets->SetTicked(p.targets->Keys().at(0), true);
    p.SendOutClick(3);
    EXPECT_TRUE(p.memo->toPlainText().contains("(Vidalko)")) << p.memo->toPlainText().toStdString();
    EXPECT_FALSE(p.memo->toPlainText().contains("Failed")) << p.memo->toPlainText().toStdString();

    // The Monitor reads the client's lists.
    p.cboTarget_machine_Remote->setCurrentIndex(0);
    p.cboTarget_machine_RemoteClick(0);
    ASSERT_EQ(p.lstVideo_remote->Count(), 1);
    EXPECT_EQ(p.lstVideo_remote->Text(p.lstVideo_remote->Keys().at(0), 1), "Clip one");
    EXPECT_EQ(p.lblTotalVideos->text(), "1");

    // The status timer asks for the state; the reply shows on the page.
    p.pageCenter->setCurrentIndex(2);
    ASSERT_TRUE(p.timerRead_Status_of_Remote_machine->isActive());
    ASSERT_TRUE(Until([&] { return p.lblWatching_video_name_remote->text() == "Clip one"; }, 10000));
    EXPECT_EQ(p.lblTypeNote->text(), "Video");
    EXPECT_GT(p.lblPlayState_remote->property("state").toInt(), 0);

    // Stop from the Monitor; the next reported state says so.
    p.RemoteTransport(1);
    EXPECT_TRUE(p.memo->toPlainText().contains("stopped on Vidalko")) << p.memo->toPlainText().toStdString();
    ASSERT_TRUE(Until([&] { return p.lblPlayState_remote->property("state").toInt() == 1; }, 10000));
    EXPECT_TRUE(p.timerRead_Status_of_Remote_machine->isActive());
}

// A video whose file the client cannot open, sent with "Send and Play" while
// the clip plays: the client answers at once (the page says sent), then stops
// and says which file it cannot open; the Monitor shows it stopped with no
// item, and its lines name no item the client does not play. Its play then
// starts the client's first entry, which the line names.
TEST_F(VideoPageEndToEnd, AFileTheClientCannotOpenStopsItAndTheMonitorFollows) {
    if (clip_.isEmpty()) GTEST_SKIP() << "ffmpeg is missing or failed: no clip to play";
    CreateLanguageFiles(); // the page's texts as users read them
    ASSERT_TRUE(ui::OpenLanguageFilesByName(QStringLiteral("English.ini")));
    MediaSql("insert into Video_Info(VideoID,TypeID,CategoryID,VideoName,StartLetter,VideoNetPath) "
             "values(12,0,0,'Gone','G','\\\\nas\\videos\\gone.mp4')");
    TfrmVideo& p = Open<TfrmVideo>();
    p.SetPreviewPlayer(std::make_unique<NoPreview>());
    p.targets->SetTicked(p.targets->Keys().at(0), true);
    p.cboTarget_machine_Remote->setCurrentIndex(0);
    p.cboTarget_machine_RemoteClick(0);
    p.pageCenter->setCurrentIndex(2);
    // The two-second clip plays again at its end (with the list mode the
    // file that is gone would come next).
    p.rdoRepeat_one_video->setChecked(true);
    p.imgChangeRepeatClick();
    const auto state = [&p] { return p.lblPlayState_remote->property("state").toInt(); };
    const auto watched = [&p] { return p.lblWatching_video_name_remote->text(); };

    p.ChooseName(p.video, 1);
    ASSERT_EQ(p.lblCurVideoName_sendout->text(), "Clip one");
    p.SendOutClick(3);
    ASSERT_TRUE(Until([&] { return watched() == "Clip one" && state() == 3; }, 10000));

    p.ChooseName(p.video, 2);
    ASSERT_EQ(p.lblCurVideoName_sendout->text(), "Gone");
    p.SendOutClick(3);
    EXPECT_EQ(MemoTop(p), "Sent and playing(Vidalko)");
    ASSERT_TRUE(Until([&] { return state() == 1 && watched().isEmpty(); }, 10000))
        << watched().toStdString() << " " << state();
    EXPECT_EQ(p.lblPlayState_remote->text(), "Stopped");
    EXPECT_TRUE(p.lblTypeNote->text().isEmpty());
    EXPECT_TRUE(
        Until([&] { return client_.Log().contains("cannot open " + croot_ + "/mnt/gone.mp4"); }, 10000))
        << client_.Log().toStdString();
    // The Monitor's reads of the client tell the page what became of its play.
    EXPECT_TRUE(Until([&] { return MemoTop(p) == "'Gone' could not be played on Vidalko"; }, 10000))
        << p.memo->toPlainText().toStdString();

    p.RemoteTransport(1);
    EXPECT_EQ(MemoTop(p), "Stopped on Vidalko");
    p.RemoteTransport(2); // a stopped client refuses a pause
    EXPECT_EQ(MemoTop(p), "Failed to pause on Vidalko");
    p.RemoteTransport(3); // with nothing loaded it plays its first entry
    EXPECT_EQ(MemoTop(p), "'Clip one' plays on Vidalko");
    EXPECT_TRUE(Until([&] { return watched() == "Clip one" && state() == 3; }, 10000));
}

// An entry of the client's list whose file is gone, played by a touch on the
// Monitor's "Play selection": the client answers at once (the page says it
// plays), then cannot open the file and stops holding nothing; the Monitor
// shows it stopped, and the page says the entry could not be played, as it
// does after "Send and Play".
TEST_F(VideoPageEndToEnd, APlaySelectionOfAFileThatIsGoneIsSaidNotPlayed) {
    CreateLanguageFiles();
    ASSERT_TRUE(ui::OpenLanguageFilesByName(QStringLiteral("English.ini")));
    MediaSql("insert into Video_Info(VideoID,TypeID,CategoryID,VideoName,StartLetter,VideoNetPath) "
             "values(12,0,0,'Gone','G','\\\\nas\\videos\\gone.mp4')");
    TfrmVideo& p = Open<TfrmVideo>();
    p.SetPreviewPlayer(std::make_unique<NoPreview>());
    // Queued: the client files it in its list and plays nothing.
    p.targets->SetTicked(p.targets->Keys().at(0), true);
    p.ChooseName(p.video, 2);
    ASSERT_EQ(p.lblCurVideoName_sendout->text(), "Gone");
    p.SendOutClick(100);
    ASSERT_EQ(MemoTop(p), "Sent to the queue(Vidalko)");
    EXPECT_TRUE(p.SentPlays().empty());

    p.cboTarget_machine_Remote->setCurrentIndex(0);
    p.cboTarget_machine_RemoteClick(0);
    p.pageCenter->setCurrentIndex(2);
    page::RecordList* list = p.lstVideo_remote;
    int row = 0;
    for (int r = 1; r <= list->Count(); ++r)
        if (list->Text(list->Keys().at(size_t(r - 1)), 1) == "Gone") row = r;
    ASSERT_GT(row, 0);
    TouchCell(list->Grid(), row, 1);
    ASSERT_EQ(list->ChosenName(), "Gone");
    QLabel* caption = p.btnPlaySelected->Caption();
    TouchAt(&p, caption->mapTo(&p, caption->rect().center()));
    EXPECT_EQ(MemoTop(p), "'Gone' plays on Vidalko");
    EXPECT_TRUE(Until([&] { return MemoTop(p) == "'Gone' could not be played on Vidalko"; }, 30000))
        << p.memo->toPlainText().toStdString() << "\n"
        << client_.Log().toStdString();
    EXPECT_TRUE(client_.Log().contains("cannot open " + croot_ + "/mnt/gone.mp4"))
        << client_.Log().toStdString();
    EXPECT_EQ(p.lblPlayState_remote->text(), "Stopped");
    EXPECT_TRUE(p.lblWatching_video_name_remote->text().isEmpty());
    EXPECT_TRUE(p.SentPlays().empty());
}

// Items the client cannot play, sent by a touch on "Send and Play" with no
// Monitor machine chosen: a video whose file is not on the share, and a
// channel whose server refuses. The client acknowledges each at once, so
// the memo first says "Sent and playing"; the page then reads the client's
// status and says, naming item and client, that it could not be played.
TEST_F(VideoPageEndToEnd, AnItemTheClientCannotPlayIsSaidAfterSentAndPlaying) {
    CreateLanguageFiles();
    ASSERT_TRUE(ui::OpenLanguageFilesByName(QStringLiteral("English.ini")));
    // A port nothing listens on any more.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const quint16 refusing = server.serverPort();
    server.close();
    MediaSql("insert into Video_Info(VideoID,TypeID,CategoryID,VideoName,StartLetter,VideoNetPath) "
             "values(12,0,0,'Gone','G','\\\\nas\\videos\\gone.mp4')");
    MediaSql("delete from OnlineTV_Info");
    MediaSql("insert into OnlineTV_Info(ID,TVName,StartLetter,URL,CategoryID) values(1,'Dead air','D',?,0)",
             {QStringLiteral("http://127.0.0.1:%1/live").arg(refusing)});
    TfrmVideo& p = Open<TfrmVideo>();
    p.SetPreviewPlayer(std::make_unique<NoPreview>());
    p.targets->SetTicked(p.targets->Keys().at(0), true);
    struct Case {
        const char* what;
        int tab, position;
        const char* item;
    };
    for (const Case& c :
         {Case{"a file that is not there", 0, 2, "Gone"}, Case{"a refused stream", 1, 1, "Dead air"}}) {
        SCOPED_TRACE(c.what);
        p.pageLeft->setCurrentIndex(c.tab);
        p.ChooseName(p.ShownTab(), c.position);
        ASSERT_EQ(p.lblCurVideoName_sendout->text(), c.item);
        QLabel* caption = p.btnSendAndPlay->Caption();
        TouchAt(&p, caption->mapTo(&p, caption->rect().center()));
        EXPECT_EQ(MemoTop(p), "Sent and playing(Vidalko)");
        const QString line = QStringLiteral("'%1' could not be played on Vidalko").arg(c.item);
        EXPECT_TRUE(Until([&] { return MemoTop(p) == line; }, 30000))
            << p.memo->toPlainText().toStdString() << "\n"
            << client_.Log().toStdString();
        EXPECT_TRUE(p.SentPlays().empty());
    }
}

// Names outside Latin-1 travel with "?" for such a character, and the client
// reports them so: the page follows a play in the form its name travels in.
// A file that is not there gets its line (read by the follow-up alone); a
// one-second clip that played to its end, which the client then holds
// stopped (repeat off), gets none (read by the Monitor too).
TEST_F(VideoPageEndToEnd, APlayOfANameOutsideLatin1IsSaidOnlyWhenItCouldNotBePlayed) {
    if (clip_.isEmpty()) GTEST_SKIP() << "ffmpeg is missing or failed: no clip to play";
    ASSERT_FALSE(clienttest::MakeClip(croot_ + "/mnt", 1, QStringLiteral("short.mp4")).isEmpty());
    CreateLanguageFiles();
    ASSERT_TRUE(ui::OpenLanguageFilesByName(QStringLiteral("English.ini")));
    const QString gone = QString::fromUtf8("Gone \u2603"), snowman = QString::fromUtf8("Snow\u2603man");
    MediaSql("insert into Video_Info(VideoID,TypeID,CategoryID,VideoName,StartLetter,VideoNetPath) "
             "values(12,0,0,?,'G','\\\\nas\\videos\\gone.mp4'),(13,0,0,?,'S','\\\\nas\\videos\\short.mp4')",
             {gone, snowman});
    TfrmVideo& p = Open<TfrmVideo>();
    p.SetPreviewPlayer(std::make_unique<NoPreview>());
    p.targets->SetTicked(p.targets->Keys().at(0), true);
    const auto state = [&p] { return p.lblPlayState_remote->property("state").toInt(); };
    const auto watched = [&p] { return p.lblWatching_video_name_remote->text(); };
    struct Case {
        const char* what;
        QString item;
        bool monitor; // the Monitor shows the client
        bool plays;
    };
    for (const Case& c : {Case{"a file that is not there", gone, false, false},
                          Case{"a clip that plays to its end", snowman, true, true}}) {
        SCOPED_TRACE(c.what);
        if (c.monitor) {
            p.cboTarget_machine_Remote->setCurrentIndex(0);
            p.cboTarget_machine_RemoteClick(0);
            p.pageCenter->setCurrentIndex(2);
            // At its end the clip stops (with the list mode the next entry
            // would play).
            p.rdoRepeat_Off->setChecked(true);
            p.imgChangeRepeatClick();
            ASSERT_EQ(MemoTop(p), "The repeat mode was saved.");
        }
        int position = 0;
        for (int i = 0; i < int(p.video.names.size()); ++i)
            if (p.video.names[size_t(i)]->text() == c.item) position = i + 1;
        ASSERT_GT(position, 0);
        p.ChooseName(p.video, position);
        ASSERT_EQ(p.lblCurVideoName_sendout->text(), c.item);
        p.memo->clear();
        QLabel* caption = p.btnSendAndPlay->Caption();
        TouchAt(&p, caption->mapTo(&p, caption->rect().center()));
        EXPECT_EQ(MemoTop(p), "Sent and playing(Vidalko)");
        if (c.plays) {
            // Opened (a client that cannot open an item holds none), played
            // and stopped at its end: the client holds it under its name as
            // it travelled, and every report so far was followed.
            ASSERT_TRUE(Until([&] { return watched() == "Snow?man" && state() == 1; }, 30000))
                << watched().toStdString() << " " << state() << "\n"
                << client_.Log().toStdString();
            EXPECT_FALSE(p.memo->toPlainText().contains("could not be played"))
                << p.memo->toPlainText().toStdString();
        } else {
            const QString line = "'" + c.item + "' could not be played on Vidalko";
            EXPECT_TRUE(Until([&] { return MemoTop(p) == line; }, 30000))
                << p.memo->toPlainText().toStdString() << "\n"
                << client_.Log().toStdString();
        }
    }
}

} // namespace
