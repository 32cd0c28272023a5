// Playback on the client: the lists' click actions, the command rows sent on
// state changes (queued, with their delays, reception going on), the end of
// an item by the play mode, full screen, and the list menus' remove commands.
#include "client_fixture.h"

#include "core/bus/sendout_codec.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

using namespace clienttest;
using videoclient::ListKind;

namespace {

// Fixture that starts the client before each test and speeds its command delays up; Row stores one
// CMD_of_control row, RowsSent reads back which of those rows went out, and WaitForQueue waits
// until the client has no queued commands left.
class Playback : public ClientTest {
  protected:
    void SetUp() override {
        ClientTest::SetUp();
        ASSERT_TRUE(Start());
        // Each DelaySecond of a row counts as 40 ms here, so a row with delay 2 holds the next row
        // back for 80 ms.
        client_->SetDelayUnitMs(40);
    }
    // A row of CMD_of_control: a dimmer channel to a level.
    void Row(int state, int order, int channel, int level, int delaySeconds = 0) {
        // Passing false leaves the connection as the client opened it, so the rows land in the
        // same database the client reads.
        QSqlQuery q(QSqlDatabase::database(videoclient::kConnection, false));
        // state fills PlayTypeID, order OrderID, channel FirstParameter and level SecondParameter;
        // subnet 1, device 12 and command type 4 are the same for every row.
        q.prepare("insert into CMD_of_control (PlayTypeID, OrderID, SubNetID, DeviceID, CommandTypeID, "
                  "FirstParameter, SecondParameter, ThirdParameter, DelaySecond) values (?, ?, 1, 12, 4, ?, "
                  "?, 0, ?)");
        // The values bind by position, so this order must follow the five question marks: state,
        // order, channel, level, delay.
        for (int v : {state, order, channel, level, delaySeconds})
            q.addBindValue(v);
        ASSERT_TRUE(q.exec());
    }
    // The command rows sent so far, as "channel:level".
    QStringList RowsSent() const {
        QStringList rows;
        for (const Sent& s : sent_)
            if (s.op == 0x0031 && s.targetDevice == 12)
                rows << QStringLiteral("%1:%2").arg(s.payload[0]).arg(s.payload[1]);
        return rows;
    }
    void WaitForQueue() {
        // Waits up to five seconds for the queue to empty, then runs the event loop once more
        // before sent_ is read.
        ASSERT_TRUE(QTest::qWaitFor([&] { return client_->QueuedCommands() == 0; }, 5000));
        QTest::qWait(1);
    }
};

// State 3 is playing, 1 stopped and 2 paused, as the pause-and-stop test shows.
TEST_F(Playback, AClickPlaysTheEntryAndItsStateRowsRunOnce) {
    File(ListKind::Video, {"A", "B"});
    File(ListKind::OnlineTV, {"News"});
    Row(3, 1, 1, 100);
    Row(1, 1, 1, 0);
    // The online TV item plays first, so the later click switches from one playing item to
    // another; its rows are drained and cleared so only the switch's rows are counted.
    client_->ActivateEntry(ListKind::OnlineTV, 0);
    WaitForQueue();
    sent_.clear();
    client_->ActivateEntry(ListKind::Video, 1);
    EXPECT_EQ(player_.calls.last(), "load " + share_ + "/B.mp4");
    EXPECT_EQ(client_->StatusText(videoclient::kCurrentItem), "Current Name:B");
    // Playing a video entry clears the online TV list's selection.
    EXPECT_EQ(client_->List(ListKind::OnlineTV).Selected(), -1);
    EXPECT_EQ(client_->State().CurrentKind, 0);
    WaitForQueue();
    // Only the playing row runs: the switch does not send the stopped row for the item that was
    // replaced.
    EXPECT_EQ(RowsSent(), QStringList{"1:100"});
    const Sent& row = sent_.front();
    EXPECT_EQ(row.senderSubnet, kSubnet);
    EXPECT_EQ(row.senderDevice, kDevice);
    EXPECT_EQ(row.payload, (std::vector<uint8_t>{1, 100, 0, 0}));
}

// Rows run by OrderID, not in the order they were inserted: order 1 is 1:10 with delay 2, then
// 2:50, then 3:70.
TEST_F(Playback, RowsRunInOrderWithTheirDelaysWhileReceptionGoesOn) {
    File(ListKind::Video, {"A"});
    Row(3, 2, 2, 50);
    Row(3, 1, 1, 10, 2); // waits two "seconds" (80 ms here) before the next row
    Row(3, 3, 3, 70);
    client_->ActivateEntry(ListKind::Video, 0);
    // The clock starts once 1:10 is out, so it measures the delay that follows it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return RowsSent().size() == 1; }, 2000));
    QElapsedTimer clock;
    clock.start();
    // A request in the meantime is answered at once.
    sent_.clear();
    ReceiveSendOut({0, 4, 0, 13});
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_EQ(sent_[0].payload[3], 14);
    // The reply went out at once while the two later rows still wait behind the delay.
    EXPECT_EQ(client_->QueuedCommands(), 2u);
    sent_.clear();
    WaitForQueue();
    // The expected gap is 80 ms; 60 leaves room because the clock started only after the first row
    // was seen.
    EXPECT_GE(clock.elapsed(), 60);
    // sent_ was cleared after 1:10, so only the two later rows are left.
    EXPECT_EQ(RowsSent(), (QStringList{"2:50", "3:70"}));
}

TEST_F(Playback, PauseAndStopRunTheirRows) {
    File(ListKind::Video, {"A"});
    Row(1, 1, 1, 0);
    Row(2, 1, 1, 30);
    Row(3, 1, 1, 100);
    client_->ActivateEntry(ListKind::Video, 0);
    // Each state change queues its own rows in turn: playing 1:100, then paused 1:30, then stopped
    // 1:0.
    player_.Pause();
    player_.Stop();
    WaitForQueue();
    EXPECT_EQ(RowsSent(), (QStringList{"1:100", "1:30", "1:0"}));
}

// Without the table the run ends with nothing queued, and the item still plays.
TEST_F(Playback, AMissingTableEndsTheRunSilently) {
    QSqlQuery(QSqlDatabase::database(videoclient::kConnection, false)).exec("drop table CMD_of_control");
    File(ListKind::Video, {"A"});
    client_->ActivateEntry(ListKind::Video, 0);
    EXPECT_EQ(client_->QueuedCommands(), 0u);
    EXPECT_EQ(player_.state, videoclient::kPlaying);
}

// ---- The end of an item ---------------------------------------------------------------

TEST_F(Playback, EndOfAnItemByThePlayMode) {
    File(ListKind::Video, {"A", "B"});
    Row(1, 1, 1, 0);

    // Mode 2 goes around the list: after the last entry, the first one loads.
    client_->SetVideoRepeatMode(2);
    client_->ActivateEntry(ListKind::Video, 1);
    player_.Finish(); // the last entry ends: the first follows
    EXPECT_EQ(client_->List(ListKind::Video).Selected(), 0);
    EXPECT_EQ(player_.calls.last(), "load " + share_ + "/A.mp4");
    EXPECT_EQ(player_.state, videoclient::kPlaying);

    // Mode 1 plays the same item again with only a play call and no new load.
    client_->SetVideoRepeatMode(1);
    player_.calls.clear();
    player_.Finish();
    EXPECT_EQ(player_.calls, QStringList{"play"});
    EXPECT_EQ(player_.state, videoclient::kPlaying);

    // Mode 0 stops; draining the queue first keeps rows from the earlier plays out of the check.
    client_->SetVideoRepeatMode(0);
    WaitForQueue();
    sent_.clear();
    player_.Finish();
    EXPECT_EQ(player_.state, videoclient::kStopped);
    WaitForQueue();
    EXPECT_EQ(RowsSent(), QStringList{"1:0"});

    // Mode 5 matches no mode, so the end of the item calls nothing on the player.
    client_->SetVideoRepeatMode(5);
    player_.calls.clear();
    player_.Finish();
    EXPECT_TRUE(player_.calls.isEmpty());
}

TEST_F(Playback, AnOnlineTVItemThatEndsInListModeMovesToTheNextChannel) {
    File(ListKind::OnlineTV, {"One", "Two"});
    client_->ActivateEntry(ListKind::OnlineTV, 0);
    player_.Finish();
    EXPECT_EQ(client_->List(ListKind::OnlineTV).Selected(), 1);
    // Online TV entries load their address, not a file under the share.
    EXPECT_EQ(player_.calls.last(), "load http://tv.example/Two");
}

// ---- Full screen ------------------------------------------------------------------------

class FakeHost : public videoclient::FullScreenHost {
  public:
    // The host records each call and flips the flag the client reads back, so the client sees its
    // own changes.
    bool WindowMaximized() const override { return maximized; }
    bool PlayerFullScreen() const override { return fullScreen; }
    void MaximizeAndFocusPlayer() override {
        calls << "maximize";
        maximized = true;
    }
    void MakePlayerFullScreen() override {
        calls << "full screen";
        fullScreen = true;
    }
    void LeavePlayerFullScreen() override {
        calls << "leave full screen";
        fullScreen = false;
    }
    // Tests may set these directly to stage a state, as the cannot-open test does with fullScreen.
    bool maximized = false, fullScreen = false;
    QStringList calls;
};

TEST_F(Playback, TheFullScreenTimerTakesTheScreenOnlyWhilePlaying) {
    FakeHost host;
    client_->SetFullScreenHost(&host);
    File(ListKind::Video, {"A"});
    client_->SetFullscreenIntervalMs(20);
    client_->StartTimers();
    EXPECT_TRUE(client_->FullscreenTimerOn());
    // At 20 ms the timer ticks about five times here without touching the host, because nothing
    // plays yet.
    QTest::qWait(100);
    EXPECT_TRUE(host.calls.isEmpty());
    client_->ActivateEntry(ListKind::Video, 0);
    EXPECT_TRUE(client_->FullscreenTimerOn());
    EXPECT_TRUE(QTest::qWaitFor([&] { return host.calls.size() >= 2; }, 2000));
    EXPECT_EQ(host.calls, (QStringList{"maximize", "full screen"}));
    // The host is a local object, so the client is left without a pointer to it before the host is
    // destroyed.
    client_->SetFullScreenHost(nullptr);
}

// ---- What cannot be opened -----------------------------------------------------------

// A send-out to play a file the client cannot open: the panel is answered at
// once (reply 8, done, as for any send-out), then the player's report that it
// cannot open the file stops the client: what played is gone, nothing names
// the entry, the status bar says which file, the window leaves full screen,
// the stopped state's rows run once and the state replies say stopped.
TEST_F(Playback, AFileThatCannotBeOpenedStopsTheClientWhichSaysSo) {
    namespace so = bus::sendout;
    FakeHost host;
    client_->SetFullScreenHost(&host);
    File(ListKind::Video, {"A", "Gone"});
    Row(1, 1, 1, 0);
    Row(3, 1, 1, 100);
    client_->ActivateEntry(ListKind::Video, 0);
    // Marks the window as full screen so the failure has something to leave.
    host.fullScreen = true;
    WaitForQueue();
    sent_.clear();
    const QString gone = share_ + "/Gone.mp4";
    // Only paths in unopenable fail when the player is later told to Fail.
    player_.unopenable << gone;

    ReceiveSendOut(so::Encode(so::SendItemRequest{7, so::kActionPlay, 1, "\\\\nas\\videos\\Gone.mp4", "Gone",
                                                  0, 0, 0, 0, 0, so::kVideo}));
    ASSERT_FALSE(sent_.empty());
    EXPECT_FALSE(sent_[0].longFrame);
    EXPECT_EQ(sent_[0].payload, (std::vector<uint8_t>{0, 11, 0, 8, 0, 0, 0, 7, 0xF8, so::kActionPlay, 0}));
    // The request's backslash path is loaded under the share as share_ + "/Gone.mp4".
    EXPECT_EQ(player_.calls.last(), "load " + gone);
    EXPECT_EQ(client_->List(ListKind::Video).Selected(), 1);

    player_.Fail();
    EXPECT_EQ(player_.calls.last(), "unload");
    EXPECT_EQ(player_.state, videoclient::kStopped);
    EXPECT_TRUE(player_.target.isEmpty());
    EXPECT_EQ(client_->List(ListKind::Video).Selected(), -1);
    EXPECT_EQ(client_->StatusText(videoclient::kCurrentItem), "Current Name:");
    // A file is named by its file name alone; a stream is named by its whole address, as the check
    // further down shows.
    EXPECT_EQ(client_->StatusText(videoclient::kStateText), "Cannot open Gone.mp4");
    EXPECT_EQ(host.calls.last(), "leave full screen");
    EXPECT_FALSE(host.fullScreen);
    WaitForQueue();
    // The playing rows were drained before the clear, so only the stopped row appears.
    EXPECT_EQ(RowsSent(), QStringList{"1:0"});

    sent_.clear();
    ReceiveSendOut(so::EncodeStatusRequest());
    ASSERT_EQ(sent_.size(), 1u);
    const auto status = so::DecodeStatusReply(sent_[0].payload.data(), sent_[0].payload.size());
    ASSERT_TRUE(status);
    EXPECT_EQ(status->state, videoclient::kStopped);
    EXPECT_TRUE(status->name.isEmpty());

    // The next item plays; a late report about the file before it changes nothing.
    client_->ActivateEntry(ListKind::Video, 0);
    EXPECT_EQ(client_->StatusText(videoclient::kStateText), "Normal");
    // The report names a file that no longer plays, so the current item, its selection and the
    // status text stay as they are.
    emit player_.CannotPlay(gone, QStringLiteral("late"));
    EXPECT_EQ(player_.state, videoclient::kPlaying);
    EXPECT_EQ(client_->List(ListKind::Video).Selected(), 0);
    EXPECT_EQ(client_->StatusText(videoclient::kStateText), "Normal");

    // A channel whose stream does not answer: the same, its address said.
    File(ListKind::OnlineTV, {"News"});
    player_.unopenable << "http://tv.example/News";
    client_->ActivateEntry(ListKind::OnlineTV, 0);
    player_.Fail(QStringLiteral("connection refused"));
    EXPECT_EQ(player_.state, videoclient::kStopped);
    EXPECT_EQ(client_->List(ListKind::OnlineTV).Selected(), -1);
    EXPECT_EQ(client_->StatusText(videoclient::kStateText), "Cannot open http://tv.example/News");
    client_->SetFullScreenHost(nullptr);
}

// ---- Removing entries ----------------------------------------------------------------

TEST_F(Playback, RemovingTheCurrentVideoAsksFirst) {
    File(ListKind::Video, {"A", "B"});
    client_->StartTimers();
    client_->ActivateEntry(ListKind::Video, 0);
    // On No the list keeps both entries and the full screen timer is running again.
    notifier_.answer = ui::kIdNo;
    client_->RemoveCurrent(ListKind::Video, 0);
    EXPECT_EQ(notifier_.texts.last(), "Are you sure you want to remove current video?(A)");
    EXPECT_EQ(client_->List(ListKind::Video).Count(), 2);
    EXPECT_TRUE(client_->FullscreenTimerOn());

    notifier_.answer = ui::kIdYes;
    player_.calls.clear();
    // B's id 2 is gone from VideoListNeeded and from Videolist.ini, and A keeps playing.
    client_->RemoveCurrent(ListKind::Video, 1); // B is chosen, A plays
    EXPECT_EQ(Ids("VideoListNeeded"), QList<int>{1});
    EXPECT_EQ(Sections("Videolist.ini"), QStringList{"1"});
    EXPECT_TRUE(player_.calls.isEmpty()); // the entry removed does not play

    // Removing the entry that plays unloads the player.
    client_->RemoveCurrent(ListKind::Video, 0);
    EXPECT_EQ(player_.calls, QStringList{"unload"});
    EXPECT_TRUE(client_->FullscreenTimerOn());
}

// The panel deletes an entry while the question is open: the entry removed
// on Yes is still the one asked about.
struct RemoveWhileAskingCase {
    // One case: which entry is removed, which name the panel deletes while the question is open,
    // and the ids and names that must be left afterwards.
    std::string name;
    int chosen; // of A, B, C
    QByteArray deletedMeanwhile;
    QList<int> idsAfter; // A 1, B 2, C 3
    QStringList namesAfter;
    friend void PrintTo(const RemoveWhileAskingCase& c, std::ostream* os) { *os << c.name; }
};

class RemoveWhileAsking : public Playback, public ::testing::WithParamInterface<RemoveWhileAskingCase> {};

TEST_P(RemoveWhileAsking, RemovesTheEntryAskedAbout) {
    const RemoveWhileAskingCase& c = GetParam();
    File(ListKind::Video, {"A", "B", "C"});
    // Runs while the question is open and sends the panel's delete request in the middle of the
    // removal.
    notifier_.whileOpen = [&] {
        ReceiveSendOut(bus::sendout::Encode(bus::sendout::DeleteRequest{0, c.deletedMeanwhile, 0}));
    };
    client_->RemoveCurrent(ListKind::Video, c.chosen);
    // Cleared so that later questions send no further deletes.
    notifier_.whileOpen = {};
    EXPECT_EQ(Ids("VideoListNeeded"), c.idsAfter);
    QStringList names;
    for (const auto& e : client_->List(ListKind::Video).Entries())
        names << e.name;
    EXPECT_EQ(names, c.namesAfter);
    // Videolist.ini keeps one section per id that is left.
    EXPECT_EQ(Sections("Videolist.ini").size(), c.idsAfter.size());
    EXPECT_TRUE(client_->FullscreenTimerOn());
}

// For example, in AnEntryBeforeItGoes C is chosen at index 2; A is deleted meanwhile, so C moves
// to index 1, yet C is still what goes on Yes and only B (id 2) is left. In ItGoesItself, B is
// removed once, so A and C remain.
INSTANTIATE_TEST_SUITE_P(Playback, RemoveWhileAsking,
                         ::testing::ValuesIn(std::vector<RemoveWhileAskingCase>{
                             {"AnEntryBeforeItGoes", 2, "A", {2}, {"B"}},
                             {"AnEntryAfterItGoes", 0, "C", {2}, {"B"}},
                             {"ItGoesItself", 1, "B", {1, 3}, {"A", "C"}},
                         }),
                         [](const auto& info) { return info.param.name; });

TEST_F(Playback, RemovingAllChannelsErasesTheirSections) {
    File(ListKind::OnlineTV, {"One", "Two"});
    File(ListKind::Video, {"A"});
    client_->ActivateEntry(ListKind::Video, 0);
    player_.calls.clear();
    // A video plays, so removing every channel leaves the player untouched; removing all videos
    // then unloads it.
    client_->RemoveAll(ListKind::OnlineTV);
    EXPECT_EQ(notifier_.texts.last(), "Are you sure you want to remove all online TV?");
    EXPECT_TRUE(Ids("OnlineTVListNeeded").isEmpty());
    EXPECT_TRUE(Sections("OnlineTVList.ini").isEmpty());
    EXPECT_TRUE(player_.calls.isEmpty());
    client_->RemoveAll(ListKind::Video);
    EXPECT_EQ(player_.calls, QStringList{"unload"});
}

TEST_F(Playback, TheTraysMenuPausesAPlayingPlayer) {
    File(ListKind::Video, {"A"});
    // Nothing plays yet, so this makes no player call.
    client_->PauseIfPlaying();
    EXPECT_TRUE(player_.calls.isEmpty());
    client_->ActivateEntry(ListKind::Video, 0);
    client_->PauseIfPlaying();
    EXPECT_EQ(player_.state, videoclient::kPaused);
}

} // namespace
