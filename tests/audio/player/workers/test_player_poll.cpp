// The status poll: a timer on the main thread that asks the current zone's
// player for its status, and stays quiet while the reply would be taken for
// an acknowledgement or would disturb a play-list update.
#include "audio/player/player_poll.h"
#include "worker_fixture.h"

#include <gtest/gtest.h>

using namespace player;
using namespace workertest;

namespace {

class Poll : public WorkerLoopback {
  protected:
    int Queries(uint8_t device) const {
        int n = 0;
        for (const busdev::Received& r : sim->Journal())
            n += r.op == opPlayerTextCommand && r.targetDevice == device &&
                 r.payload == std::vector<uint8_t>{'*', 'Z', '1', 'S', 'T', 'A', 'T', 'U', 'S', '?', '\r'};
        return n;
    }
};

TEST_F(Poll, AsksTheCurrentZonesPlayerEveryInterval) {
    StartPlayers(2);
    page.device = FirstPlayer + 1;
    PlayerStatusPoll poll(page, nullptr);
    poll.Start(20);
    EXPECT_TRUE(poll.Running());
    EXPECT_TRUE(bus::WaitUntil([&] { return Queries(FirstPlayer + 1) >= 3; }, 5000));
    poll.Stop();
    EXPECT_FALSE(poll.Running());
    EXPECT_EQ(Queries(FirstPlayer), 0);
}

// The page's flags: its command awaits the acknowledgement a status reply
// would give, or the player rebuilds its play list.
TEST_F(Poll, QuietWhileThePageWaitsOrThePlayerUpdates) {
    StartPlayers(1);
    PlayerStatusPoll poll(page, nullptr);
    for (bool* flag : {&MelvaneState.WaitingFlag, &MelvaneState.UpdatingFlag}) {
        *flag = true;
        EXPECT_FALSE(poll.MaySend());
        EXPECT_FALSE(poll.PollZoneStatus());
        *flag = false;
    }
    EXPECT_TRUE(poll.PollZoneStatus());
    EXPECT_TRUE(sim->WaitForJournal([](const auto& j) { return !j.empty(); }, 2000));
    EXPECT_EQ(Queries(FirstPlayer), 1);
}

// A busy worker that waits for its command's acknowledgement, or follows a
// play-list update, holds the poll; an idle pool does not.
TEST_F(Poll, QuietWhileAWorkerWaitsForItsAcknowledgementOrAnUpdate) {
    AddPlayer().behaviour = busdev::Behaviour::Silent;
    AddPlayer().updateMs = 600000;
    StartPlayers();
    WorkerTiming t = Fast();
    t.RoundMs = 2000; // zone 1's three unanswered sends hold the poll for 6 s
    OpenPool(t);
    page.device = 99; // the page shows another player: its own flags stay down
    PlayerStatusPoll poll(page, pool.get());
    EXPECT_TRUE(poll.MaySend());

    TZoneJob next = Command(cmdNext);
    pool->StartZoneWorkers({Zone(1)}, next);
    ASSERT_TRUE(sim->WaitForJournal([](const auto& j) { return !j.empty(); }, 2000));
    EXPECT_FALSE(poll.MaySend());
    EXPECT_FALSE(poll.PollZoneStatus());

    pool->StartZoneWorkers({Zone(2)}, Command(cmdUpdate));
    // Zone 2 updating, once its command's round has ended.
    ASSERT_TRUE(bus::WaitUntil([&] { return page.memo.size() == 1; }, 10000));
    EXPECT_EQ(page.memo, QStringList{ZoneUpdatingLine("Zone 2")});
    pool->Close();
    EXPECT_TRUE(poll.MaySend());
    EXPECT_EQ(Queries(99), 0);
}

} // namespace
