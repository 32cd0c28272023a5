// The panel's send-out routines against a real Vidalko process: the panel at
// 127.0.0.1 in this process, Vidalko at 127.0.0.20, on a free port. Filing,
// reading the lists page by page, play, pause, stop, volume, repeat and
// delete, with the client's files checked after each step; and a client that
// never answers.
#include "media/video/sendout_requests.h"
#include "vidalko_process.h"

#include "core/bus/bus_state.h"
#include "core/bus/handoffs.h"
#include "core/bus/receive.h"
#include "core/bus/socket.h"
#include "core/ui/ini_file.h"
#include "tools/busdev/busdev.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

constexpr uint8_t S = 1, D = 60;

class VideoPage : public bus::VideoPageView {
  public:
    struct Status {
        int repeat = -1, state = -1, type = -1, volumeValid = -1, mute = -1, volume = -1;
        QString name;
    };
    void ShowRemoteStatus(int repeat, int state, const QString& name, int type, int volumeValid, int mute,
                          int volume) override {
        last = {repeat, state, type, volumeValid, mute, volume, name};
    }
    Status last;
};

class EndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path();
        ASSERT_EQ(clienttest::MakeClientRoot(root_), QString());
        clip_ = clienttest::MakeClip(root_ + "/mnt");

        bus::ResetBusState();
        port_ = busdev::FreeUdpPort();
        bus::Settings().Port = port_;
        PanelNetwork.PanelSubnet = 1;
        ASSERT_TRUE(OpenBusSocket(QStringLiteral("127.0.0.1")));
        StartReceiver();
        bus::Hooks().VideoPage = &page_;

        ASSERT_TRUE(client_.Start(root_, port_)) << client_.Log().toStdString();
    }
    void TearDown() override {
        client_.Stop();
        if (HasFailure()) std::fprintf(stderr, "Vidalko's log:\n%s\n", qPrintable(client_.Log()));
        StopReceiver();
        bus::CloseBusSocket();
        bus::Hooks() = {};
        video::Timing() = {};
        QSqlDatabase::removeDatabase("e2e");
    }

    // The client's database rows, read through a connection of the test's own.
    QList<int> Ids(const QString& table) {
        QList<int> ids;
        {
            QSqlDatabase db = QSqlDatabase::contains("e2e") ? QSqlDatabase::database("e2e")
                                                            : QSqlDatabase::addDatabase("QSQLITE", "e2e");
            db.setDatabaseName(root_ + "/config/DB.db");
            if (!db.open()) return ids;
            QSqlQuery q(db);
            q.exec("select * from " + table + " order by 1");
            while (q.next())
                ids << q.value(0).toInt();
            q.finish();
            db.close();
        }
        return ids;
    }
    QString Ini(const QString& file, const QString& section, const QString& key) const {
        return ui::IniFile(root_ + "/config/" + file).ReadString(section, key);
    }
    // The client's state as its status reply tells it.
    VideoPage::Status Status() {
        page_.last = {};
        EXPECT_TRUE(ReadClientStatus(S, D, true, true));
        return page_.last;
    }
    // The client answers a send-out before it files it.
    bool WaitFiled(const QString& file, const QString& section, const QString& key, const QString& value) {
        return QTest::qWaitFor([&] { return Ini(file, section, key) == value; }, 5000);
    }
    bool WaitForState(int state) {
        return QTest::qWaitFor([&] { return Status().state == state; }, 5000);
    }

    QTemporaryDir dir_;
    QString root_, clip_;
    uint16_t port_ = 0;
    VideoPage page_;
    clienttest::VidalkoProcess client_;
};

TEST_F(EndToEnd, FileReadPlayPauseStopVolumeRepeatDelete) {
    // The client files a send-out after its reply, saving its table and list
    // file to disk; on a machine busy with disk work a save can hold it past
    // the next request's second. The waits here are longer; the silent-client
    // case below keeps the real ones.
    video::Timing() = {3000, 3};
    const QString clip = QStringLiteral("\\\\nas\\videos\\clip.mp4");
    // File a video and an online-TV channel.
    ASSERT_TRUE(SendVideoToClient(S, D, 11, 100, clip, "Clip one", false, 0, false, 0, 0, 0, true, true));
    EXPECT_TRUE(WaitFiled("Videolist.ini", "1", "VideoPath", clip));
    EXPECT_EQ(Ini("Videolist.ini", "1", "VideoName"), "Clip one");
    EXPECT_EQ(Ids("VideoListNeeded"), QList<int>{1});
    ASSERT_TRUE(SendVideoToClient(S, D, 12, 100, "http://tv.example/news", "News", false, 0, false, 0, 0, 3,
                                  true, true));
    EXPECT_TRUE(WaitFiled("OnlineTVList.ini", "1", "URL", "http://tv.example/news"));
    EXPECT_EQ(Ids("OnlineTVListNeeded"), QList<int>{1});
    // An address the client does not play is refused and not filed.
    EXPECT_FALSE(
        SendVideoToClient(S, D, 13, 100, "file:///etc/passwd", "Bad", false, 0, false, 0, 0, 0, true, true));
    EXPECT_EQ(Ids("VideoListNeeded"), QList<int>{1});

    // Enough videos for more than one page.
    QStringList names{"Clip one"};
    for (int i = 2; i <= 30; ++i) {
        const QString name =
            QStringLiteral("Holiday video number %1 of the long summer").arg(i, 2, 10, QChar('0'));
        ASSERT_TRUE(SendVideoToClient(S, D, uint32_t(100 + i), 100, clip, name, false, 0, false, 0, 0, 0,
                                      true, true));
        names << name;
    }
    EXPECT_TRUE(WaitFiled("Videolist.ini", "30", "VideoName", names.last()));
    EXPECT_EQ(Ids("VideoListNeeded").size(), 30);
    const video::RemoteList videos = video::ReadClientList(S, D, 0);
    EXPECT_TRUE(videos.complete);
    EXPECT_EQ(videos.names, names);
    EXPECT_EQ(videos.requests, 1 + 2); // 1286 bytes of names make two pages
    const video::RemoteList channels = video::ReadClientList(S, D, 3);
    EXPECT_TRUE(channels.complete);
    EXPECT_EQ(channels.names, QStringList{"News"});

    // Play, pause, stop.
    ASSERT_TRUE(SendVideoToClient(S, D, 11, 3, clip, "Clip one", false, 0, false, 0, 0, 0, true, true));
    EXPECT_EQ(Status().name, "Clip one");
    if (!clip_.isEmpty()) {
        EXPECT_TRUE(WaitForState(3));
        ASSERT_TRUE(SendClientControl(S, D, 2, 0, 1, "Clip one", 0, true, true));
        EXPECT_EQ(page_.last.state, 2);
        EXPECT_EQ(page_.last.volumeValid, 0);
    }
    ASSERT_TRUE(SendClientControl(S, D, 1, 0, 1, "Clip one", 0, true, true));
    EXPECT_EQ(page_.last.state, 1);
    EXPECT_EQ(page_.last.name, "Clip one");

    // Volume.
    ASSERT_TRUE(SetClientVolume(S, D, 0, 35, true, true));
    const auto status = Status();
    EXPECT_EQ(status.volume, 35);
    EXPECT_EQ(status.mute, 0);
    EXPECT_EQ(status.volumeValid, 1);

    // Repeat.
    ASSERT_TRUE(SetClientRepeatMode(S, D, 1, true, true));
    EXPECT_EQ(Ini("System.ini", "ip", "RepeateVideo"), "1");
    EXPECT_EQ(Ini("System.ini", "ip", "repeate"), "1");
    EXPECT_FALSE(SetClientRepeatMode(S, D, 3, true, true));
    EXPECT_EQ(Status().repeat, 1);

    // Delete.
    ASSERT_TRUE(DeleteClientListItem(S, D, 0, "Clip one", 0, true, true));
    EXPECT_EQ(Ids("VideoListNeeded").size(), 29);
    EXPECT_FALSE(ui::IniFile(root_ + "/config/Videolist.ini").SectionExists("1"));

    // Ending saves the volume.
    client_.Stop();
    ASSERT_EQ(client_.Process().state(), QProcess::NotRunning);
    EXPECT_EQ(client_.Process().exitCode(), 0);
    EXPECT_EQ(Ini("System.ini", "IP", "VOL"), "35");
    EXPECT_EQ(Ini("System.ini", "IP", "MUTE"), "0");
}

TEST_F(EndToEnd, ASilentClientGetsThreeSendsAboutASecondApart) {
    busdev::Simulator ear(QStringLiteral("127.0.0.30"), port_);
    ASSERT_TRUE(ear.Start());
    EXPECT_FALSE(SetClientVolume(S, 61, 0, 10, true, true)); // nobody is device 61
    std::vector<int64_t> sends;
    for (const auto& r : ear.Journal())
        if (r.op == 0xFFFF && r.targetDevice == 61) sends.push_back(r.ms);
    ASSERT_EQ(sends.size(), 3u);
    for (size_t i = 1; i < sends.size(); ++i) {
        EXPECT_GE(sends[i] - sends[i - 1], 900); // about a second, on a busy machine too
        EXPECT_LE(sends[i] - sends[i - 1], 1600);
    }
    ear.Stop();
}

} // namespace
