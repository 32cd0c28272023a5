// The worker pool against simulated players: one worker per zone, every
// command's frames and acknowledgement, a silent player, a play-list update
// followed to the end and the zone's cache rebuilt, a busy zone's queue,
// 1000 rapid starts, a slider sweep, and closing in each of a worker's waits.
#include "audio/player/player_poll.h"
#include "tests/support/full_disk.h"
#include "worker_fixture.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <optional>

using namespace player;
using namespace workertest;

namespace {

// A player that never answers the playlist file list.
class NoFileList : public busdev::MelvanePlayer {
  public:
    using MelvanePlayer::MelvanePlayer;
    std::vector<busdev::Reply> Handle(const busdev::Received& f) override {
        return f.op == opPlayerFileList ? std::vector<busdev::Reply>{} : MelvanePlayer::Handle(f);
    }
};

// A player that never answers a playlist file's open.
class NoFileOpen : public busdev::MelvanePlayer {
  public:
    using MelvanePlayer::MelvanePlayer;
    std::vector<busdev::Reply> Handle(const busdev::Received& f) override {
        return f.op == opPlayerFileReadByPath ? std::vector<busdev::Reply>{} : MelvanePlayer::Handle(f);
    }
};

class Workers : public WorkerLoopback {
  protected:
    // The page's memo lines about one zone.
    QStringList LinesOf(const QString& zone) const {
        return page.memo.filter(QStringLiteral("\"") + zone + u'"');
    }
    size_t Count(uint16_t op, uint8_t device) const {
        const auto j = sim->Journal();
        return size_t(std::count_if(j.begin(), j.end(),
                                    [&](const auto& r) { return r.op == op && r.targetDevice == device; }));
    }
    bool DoneCount(int n, int ms = 10000) {
        return bus::WaitUntil([&] { return page.done >= n; }, ms);
    }
};

// ---- The zones' selection --------------------------------------------------------------------

TEST(ZoneSelection, TakenInStepWhileNamesRemain) {
    EXPECT_EQ(ParseZoneSelection("1,2,3", "Kitchen,Hall,Study", "1,60;1,61;2,62"),
              (std::vector<TZoneSelection>{{1, "Kitchen", 1, 60}, {2, "Hall", 1, 61}, {3, "Study", 2, 62}}));
    EXPECT_EQ(ParseZoneSelection("4,5", "A,", "1,60;1,61"), (std::vector<TZoneSelection>{{4, "A", 1, 60}}));
    // A bad ID, a device out of range, a missing address: left out.
    EXPECT_EQ(ParseZoneSelection("4,x,6,7", "A,B,C,D", "1,60;1,61;1,999"),
              (std::vector<TZoneSelection>{{4, "A", 1, 60}}));
    EXPECT_TRUE(ParseZoneSelection("", "", "").empty());
}

TEST(ZoneLines, Texts) {
    EXPECT_EQ(ZoneUpdatingLine("Kitchen"), " Zone \"Kitchen\" updating... Please wait...");
    EXPECT_EQ(ZoneCacheUpdatingLine("Kitchen"), " Zone \"Kitchen\" cache file updating...  Please wait...");
    EXPECT_EQ(ZoneUpdatedLine("Kitchen"), " Zone \"Kitchen\" updated");
    EXPECT_EQ(ZoneControlFailLine("Kitchen", cmdNext), "ZoneName: \"Kitchen\". Control: \"Next\" fail");
    EXPECT_EQ(ZoneControlFailLine("%2", cmdPlayMode), "ZoneName: \"%2\". Control: \"Play Mode\" fail");
}

// ---- Commands --------------------------------------------------------------------------------

// Six zones: the five workers and a sixth made for the sixth zone; each
// player gets the command once (its acknowledgement ends the wait), and all
// six end idle and are used again.
TEST_F(Workers, SixZonesGiveSixWorkersThatAllEndIdle) {
    StartPlayers(6);
    OpenPool();
    EXPECT_EQ(pool->WorkerCount(), 5);
    pool->StartZoneWorkers(Zones(6), Command(cmdNext));
    EXPECT_EQ(pool->WorkerCount(), 6);
    EXPECT_EQ(pool->BusyCount(), 6);
    ASSERT_TRUE(AllIdle());
    ASSERT_TRUE(DoneCount(6));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Texts(uint8_t(FirstPlayer + i)), QStringList{"*S2NEXT\r"}) << "zone " << i + 1;
    EXPECT_TRUE(page.memo.isEmpty()) << page.memo.join(u'\n').toStdString();

    pool->StartZoneWorkers(Zones(6), Command(cmdStop));
    ASSERT_TRUE(AllIdle());
    ASSERT_TRUE(DoneCount(12));
    EXPECT_EQ(pool->WorkerCount(), 6);
    EXPECT_EQ(page.events.filter("ok").size(), 12);
}

struct CommandCase {
    const char* name;
    TZoneJob job;
    QStringList texts; // what the player gets in 0x192E
    uint16_t otherOp;  // or this operation instead
    bool ok;
};

std::ostream& operator<<(std::ostream& os, const CommandCase& c) {
    return os << c.name;
}

TZoneJob Job(int command, void (*more)(TZoneJob&) = nullptr) {
    TZoneJob job;
    job.Command = command;
    if (more) more(job);
    return job;
}

const CommandCase kCommands[] = {
    {"Play", Job(cmdPlay), {"*S2PLAY\r"}, 0, true},
    // LIST/SONG name the page's source, whoever sends.
    {"PlaySong",
     Job(cmdPlay, [](TZoneJob& j) { j.ListNumber = 1, j.SongNumber = 2, j.PageSource = '1'; }),
     {"*S1LIST001,SONG002\r"},
     0,
     true},
    {"Stop", Job(cmdStop), {"*S2STOP\r"}, 0, true},
    {"Prev", Job(cmdPrev), {"*S2PREV\r"}, 0, true},
    {"Next", Job(cmdNext), {"*S2NEXT\r"}, 0, true},
    // Acknowledged by the state reply 0x027F.
    {"State", Job(cmdState), {}, opPlayerStateRequest, true},
    {"ModeStepsDown",
     Job(cmdPlayMode, [](TZoneJob& j) { j.ModeSteps = -2; }),
     {"*S2MODE-\r", "*S2MODE-\r"},
     0,
     true},
    // Acknowledged by a zone status that names another source.
    {"Volume", Job(cmdVolume, [](TZoneJob& j) { j.Volume = 5; }), {"*Z1VOL05\r"}, 0, true},
    {"UnknownCommand", Job(9), {}, 0, false},
    {"VolumeOutOfRange", Job(cmdVolume, [](TZoneJob& j) { j.Volume = 100; }), {}, 0, false},
};

class Commands : public Workers, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(Commands, SentAndAcknowledged) {
    const CommandCase& c = GetParam();
    StartPlayers(1);
    OpenPool();
    pool->StartZoneWorkers({Zone(1)}, c.job);
    ASSERT_TRUE(AllIdle());
    ASSERT_TRUE(DoneCount(1));
    EXPECT_EQ(Texts(FirstPlayer), c.texts);
    if (c.otherOp) {
        EXPECT_EQ(Count(c.otherOp, FirstPlayer), 1u);
    }
    EXPECT_EQ(page.events.last(),
              QStringLiteral("done Zone 1 %1 %2").arg(c.job.Command).arg(c.ok ? "ok" : "fail"));
    EXPECT_EQ(page.memo.isEmpty(), c.ok) << page.memo.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Player, Commands, ::testing::ValuesIn(kCommands),
                         [](const auto& info) { return std::string(info.param.name); });

// A player that never answers: three sends, then the failure line.
TEST_F(Workers, SilentPlayerGetsThreeSendsThenTheFailureLine) {
    AddPlayer().behaviour = busdev::Behaviour::Silent;
    StartPlayers();
    WorkerTiming t = Fast();
    t.RoundMs = 40;
    OpenPool(t);
    pool->StartZoneWorkers({{4, QStringLiteral("Kitchen"), S, FirstPlayer}}, Command(cmdNext));
    ASSERT_TRUE(AllIdle());
    ASSERT_TRUE(DoneCount(1));
    EXPECT_EQ(Texts(FirstPlayer), (QStringList{"*S2NEXT\r", "*S2NEXT\r", "*S2NEXT\r"}));
    EXPECT_EQ(page.memo, QStringList{"ZoneName: \"Kitchen\". Control: \"Next\" fail"});
}

// Each send is followed by its whole round, acknowledged or not: the next
// send to the player, of the same command or of the zone's next one, does
// not come before the round of the send before it has ended. Checked on the
// steady clock: the worker records each round's end and the simulated
// player when each frame arrived, so a loaded machine can only make the
// sends later, never make the check pass or fail by chance.
TEST_F(Workers, EverySendIsFollowedByItsWholeRound) {
    AddPlayer();                                       // zone 1: answers at once
    AddPlayer().behaviour = busdev::Behaviour::Silent; // zone 2: never answers
    StartPlayers();
    std::mutex mutex;
    std::map<int, std::vector<TWorkerRound>> rounds; // by zone
    WorkerTiming t = Fast();
    t.RoundMs = 200;
    t.OnRound = [&](const TWorkerRound& r) {
        std::lock_guard lock(mutex);
        rounds[r.ZoneID].push_back(r);
    };
    OpenPool(t);
    for (int command : {cmdPlay, cmdStop, cmdNext})
        pool->StartZoneWorkers({Zone(1)}, Command(command));
    pool->StartZoneWorkers({Zone(2)}, Command(cmdPrev));
    ASSERT_TRUE(AllIdle());
    ASSERT_TRUE(DoneCount(4));
    EXPECT_EQ(page.memo, QStringList{ZoneControlFailLine("Zone 2", cmdPrev)});
    Flush();

    const auto journal = sim->Journal();
    std::lock_guard lock(mutex);
    for (int zone : {1, 2}) {
        const uint8_t device = uint8_t(FirstPlayer + zone - 1);
        std::vector<int64_t> arrived; // ms on the steady clock
        for (const busdev::Received& r : journal)
            if (r.op == opPlayerTextCommand && r.targetDevice == device) arrived.push_back(r.ms);
        const std::vector<TWorkerRound>& zoneRounds = rounds[zone];
        ASSERT_EQ(arrived.size(), zoneRounds.size()) << "zone " << zone; // one frame a round
        ASSERT_GE(arrived.size(), 3u) << "zone " << zone;
        auto ms = [](std::chrono::steady_clock::time_point t) {
            return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
        };
        for (size_t i = 1; i < zoneRounds.size(); ++i) {
            const TWorkerRound &before = zoneRounds[i - 1], &round = zoneRounds[i];
            EXPECT_GE(round.Sent, before.WaitEnds)
                << "zone " << zone << " send " << i + 1 << " sent " << ms(before.WaitEnds) - ms(round.Sent)
                << " ms before the round ended";
            EXPECT_GE(arrived[i], ms(before.WaitEnds))
                << "zone " << zone << " send " << i + 1 << " arrived " << ms(before.WaitEnds) - arrived[i]
                << " ms before the round ended";
        }
    }
    // The zone that answers: its commands in turn (a late acknowledgement
    // on a loaded machine may add a second send of one).
    QStringList texts = Texts(FirstPlayer);
    texts.removeDuplicates();
    EXPECT_EQ(texts, (QStringList{"*S2PLAY\r", "*S2STOP\r", "*S2NEXT\r"}));
}

// ---- A play-list update -------------------------------------------------------------------------

// The update command is acknowledged by "updating" (STATUS1); the worker
// follows the update to STATUS2, then reads the player's playlist files
// (the file list, then each by path) into its zone's cache.
TEST_F(Workers, UpdateFollowedAndTheZoneCacheRebuilt) {
    StartPlayers(2);
    Model([&] { players[1]->sources['2'].categories[1].songs << QStringLiteral("Night"); });
    OpenPool();
    pool->StartZoneWorkers(Zones(2), Command(cmdUpdate));
    ASSERT_TRUE(AllIdle());
    ASSERT_TRUE(DoneCount(2));
    for (int zone = 1; zone <= 2; ++zone) {
        const QString name = QStringLiteral("Zone %1").arg(zone);
        EXPECT_EQ(LinesOf(name),
                  (QStringList{ZoneUpdatingLine(name), ZoneCacheUpdatingLine(name), ZoneUpdatedLine(name)}));
        EXPECT_EQ(Texts(uint8_t(FirstPlayer + zone - 1)), QStringList{"*S2UPDATELIST\r"});
        EXPECT_EQ(Bytes(cache->CategoriesPath(zone, '2')), "Morning\r\nEvening\r\n");
        EXPECT_EQ(Bytes(cache->SequencePath(zone, '2')), "1\r\n3\r\n");
        EXPECT_EQ(Bytes(cache->SongsPath(zone, '2', 1)), "Sunrise\r\nCaf\xc3\xa9\r\n");
    }
    EXPECT_EQ(Bytes(cache->SongsPath(1, '2', 3)), "Dusk\r\n");
    EXPECT_EQ(Bytes(cache->SongsPath(2, '2', 3)), "Dusk\r\nNight\r\n");
    EXPECT_EQ(page.events.filter("wait done").size(), 2);
    EXPECT_EQ(page.events.filter("ok").size(), 2);
}

// With the categories file and the songs file of category 1 there, the
// cache is left as it is.
TEST_F(Workers, UpdateLeavesACompleteCache) {
    StartPlayers(1);
    ASSERT_TRUE(cache->StoreCategories(1, '2', {{1, QStringLiteral("Old")}}));
    ASSERT_TRUE(cache->StoreSongs(1, '2', 1, {QStringLiteral("Old song")}));
    OpenPool();
    pool->StartZoneWorkers({Zone(1)}, Command(cmdUpdate));
    ASSERT_TRUE(AllIdle());
    ASSERT_TRUE(DoneCount(1));
    EXPECT_EQ(LinesOf("Zone 1").size(), 3);
    EXPECT_EQ(Count(opPlayerFileList, FirstPlayer), 0u);
    EXPECT_EQ(Bytes(cache->CategoriesPath(1, '2')), "Old\r\n");
}

// A disk that fills while the worker reads the playlists (at the open of the
// second): the zone's old cache stays as it was, not cut to the first
// playlist, and the failure is logged. With room the next update puts the
// whole of the player's lists in its place.
TEST_F(Workers, UpdateOnADiskThatFillsKeepsTheOldCacheWhole) {
    StartPlayers(1);
    // Without the songs of category 1 the cache is rebuilt on an update.
    ASSERT_TRUE(cache->StoreCategories(1, '2', {{1, QStringLiteral("Old")}, {3, QStringLiteral("Older")}}));
    ASSERT_TRUE(cache->StoreSongs(1, '2', 3, {QStringLiteral("Old song")}));
    const QStringList files{cache->CategoriesPath(1, '2'), cache->SequencePath(1, '2'),
                            cache->SongsPath(1, '2', 1), cache->SongsPath(1, '2', 3)};
    const auto contents = [&] {
        QList<QByteArray> bytes;
        for (const QString& f : files)
            bytes << Bytes(f);
        return bytes;
    };
    const QList<QByteArray> old = contents();
    std::optional<support::FullDisk> full; // the simulator's lock guards it
    int opens = 0;
    Model([&] {
        sim->onReceive = [&](const busdev::Received& r) {
            if (r.op == opPlayerFileReadByPath && !r.payload.empty() && r.payload[0] == 0 && ++opens == 2)
                full.emplace();
        };
    });
    OpenPool();
    {
        const LoggedWarnings warnings;
        pool->StartZoneWorkers({Zone(1)}, Command(cmdUpdate));
        ASSERT_TRUE(AllIdle());
        ASSERT_TRUE(DoneCount(1));
        Model([&] {
            EXPECT_EQ(opens, 2);
            full.reset();
        });
        EXPECT_EQ(contents(), old);
        EXPECT_EQ(warnings.Lines().filter(QStringLiteral("tessaro.player.proto: ")).size(), 1)
            << warnings.Lines().join(u'\n').toStdString();
    }
    EXPECT_EQ(LinesOf("Zone 1").size(), 3); // updating, cache updating, updated

    Model([&] { sim->onReceive = nullptr; });
    ASSERT_TRUE(QFile::remove(cache->SongsPath(1, '2', 3))); // so that the next update rebuilds it
    pool->StartZoneWorkers({Zone(1)}, Command(cmdUpdate));
    ASSERT_TRUE(AllIdle());
    ASSERT_TRUE(DoneCount(2));
    EXPECT_EQ(contents(), (QList<QByteArray>{"Morning\r\nEvening\r\n", "1\r\n3\r\n",
                                             "Sunrise\r\nCaf\xc3\xa9\r\n", "Dusk\r\n"}));
}

// ---- A busy zone ----------------------------------------------------------------------------------

// One job at a time per zone: later ones wait in turn, a newer volume takes
// the place of a waiting one, and a full queue refuses with the failure line.
TEST_F(Workers, BusyZoneQueuesItsJobsAndTheNewestVolumeWins) {
    AddPlayer().behaviour = busdev::Behaviour::Silent;
    StartPlayers();
    WorkerTiming t = Fast();
    t.RoundMs = 30;
    t.Sends = 1;
    t.QueuedPerZone = 2;
    OpenPool(t);
    auto job = [](int command, int volume = 0) {
        TZoneJob j = Command(command);
        j.Volume = volume;
        j.ZoneID = 1;
        j.ZoneName = QStringLiteral("Hall");
        j.Subnet = S;
        j.Device = FirstPlayer;
        return j;
    };
    EXPECT_TRUE(pool->StartJob(job(cmdPlay)));
    EXPECT_TRUE(pool->StartJob(job(cmdVolume, 10)));
    EXPECT_TRUE(pool->StartJob(job(cmdStop)));
    EXPECT_TRUE(pool->StartJob(job(cmdVolume, 20))); // replaces the waiting 10
    EXPECT_FALSE(pool->StartJob(job(cmdNext)));      // the queue is full
    EXPECT_EQ(pool->BusyCount(), 1);
    ASSERT_TRUE(AllIdle());
    ASSERT_TRUE(DoneCount(4));
    EXPECT_EQ(Texts(FirstPlayer), (QStringList{"*S2PLAY\r", "*Z1VOL20\r", "*S2STOP\r"}));
    EXPECT_EQ(page.memo,
              (QStringList{ZoneControlFailLine("Hall", cmdNext), ZoneControlFailLine("Hall", cmdPlay),
                           ZoneControlFailLine("Hall", cmdVolume), ZoneControlFailLine("Hall", cmdStop)}));
    EXPECT_EQ(pool->WorkerCount(), 5);
}

// 1000 jobs started back to back over six zones while the workers end
// theirs: every job runs once and reports once, and no worker is left busy.
TEST_F(Workers, ThousandRapidStartsLeaveNoWorkerBusy) {
    StartPlayers(6);
    WorkerTiming t = Fast();
    t.QueuedPerZone = 1000;
    t.RoundMs = 50; // every job takes its whole round: 167 jobs a zone
    OpenPool(t);
    const int commands[] = {cmdPlay, cmdStop, cmdNext, cmdPrev, cmdState};
    for (int i = 0; i < 1000; ++i) {
        const TZoneSelection zone = Zone(i % 6 + 1);
        TZoneJob job = Command(commands[i % 5]);
        job.ZoneID = zone.ZoneID;
        job.ZoneName = zone.Name;
        job.Subnet = zone.Subnet;
        job.Device = zone.Device;
        ASSERT_TRUE(pool->StartJob(job));
        if (i % 50 == 0) QCoreApplication::processEvents(); // replies reach the workers meanwhile
    }
    ASSERT_TRUE(AllIdle(120000)) << pool->BusyCount() << " busy";
    ASSERT_TRUE(DoneCount(1000));
    EXPECT_EQ(page.done, 1000);
    EXPECT_EQ(pool->WorkerCount(), 6);
    // A job whose three rounds a busy machine outran ends failed, and says
    // so once; the players answer, so most end acknowledged.
    const int failed = int(page.events.filter(QRegularExpression(QStringLiteral("^done .* fail$"))).size());
    EXPECT_EQ(page.memo.size(), failed) << page.memo.join(u'\n').toStdString();
    EXPECT_LT(failed, 500);
    QStringList failLines;
    for (int z = 1; z <= 6; ++z)
        for (const int command : commands)
            failLines << player::ZoneControlFailLine(Zone(z).Name, command);
    for (const QString& line : page.memo)
        EXPECT_TRUE(failLines.contains(line)) << line.toStdString();
    // Every player heard its zone's commands (how many arrived is not
    // asked: a loaded loopback may drop a datagram, and a retry follows).
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(Texts(uint8_t(FirstPlayer + i)).isEmpty());
}

// A volume slider dragged down and up over three zones: the pool stays at
// its five workers, the waiting volumes give way to newer ones, and every
// player ends at the last volume.
TEST_F(Workers, SliderSweepKeepsTheThreadsBoundedAndEndsAtTheFinalVolume) {
    StartPlayers(3);
    OpenPool();
    std::vector<int> sweep;
    for (int v = 79; v >= 0; --v)
        sweep.push_back(v);
    for (int v = 1; v <= 37; ++v)
        sweep.push_back(v);
    int most = 0, moves = 0;
    for (int v : sweep) {
        TZoneJob job = Command(cmdVolume);
        job.Volume = v;
        pool->StartZoneWorkers(Zones(3), job);
        most = std::max(most, pool->WorkerCount());
        if (++moves % 8 == 0) QCoreApplication::processEvents(); // the slider's own pace
    }
    ASSERT_TRUE(AllIdle());
    EXPECT_LE(most, 5);
    for (int i = 0; i < 3; ++i) {
        const QStringList texts = Texts(uint8_t(FirstPlayer + i));
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_EQ(texts.last(), "*Z1VOL37\r");
        EXPECT_LT(texts.size(), moves); // waiting volumes were replaced, not all sent
    }
    Model([&] {
        for (const busdev::MelvanePlayer* p : players)
            EXPECT_EQ(p->volume, 37);
    });
}

// ---- Closing -----------------------------------------------------------------------------------

enum class Stage { Acknowledgement, UpdateEnd, FileList, FileOpen };

struct CloseCase {
    const char* name;
    Stage stage;
};

std::ostream& operator<<(std::ostream& os, const CloseCase& c) {
    return os << c.name;
}

class Closing : public Workers, public ::testing::WithParamInterface<CloseCase> {};

// The page closes while its workers wait: routing stops, the poll stops,
// and every worker's wait ends at once; nothing reaches the page after.
TEST_P(Closing, DuringAWaitReturnsAtOnce) {
    WorkerTiming t = Fast();
    t.UpdateWaitMs = t.ListWaitMs = t.FileWaitMs = 60000;
    // The update command's own round ends before the waits that follow it.
    if (GetParam().stage == Stage::Acknowledgement) t.RoundMs = 60000;
    TransferTimings().OpenTimeoutMs = 60000;
    int command = cmdUpdate;
    for (int zone = 1; zone <= 2; ++zone) {
        switch (GetParam().stage) {
        case Stage::Acknowledgement:
            AddPlayer().behaviour = busdev::Behaviour::Silent;
            command = cmdNext;
            break;
        case Stage::UpdateEnd:
            AddPlayer().updateMs = 600000; // the update never ends
            break;
        case Stage::FileList:
            AddPlayer<NoFileList>();
            break;
        case Stage::FileOpen:
            AddPlayer<NoFileOpen>();
            break;
        }
    }
    StartPlayers();
    OpenPool(t);
    PlayerStatusPoll poll(page, pool.get());
    poll.Start(20);
    pool->StartZoneWorkers(Zones(2), Command(command));

    // Both workers in the wait.
    // (Waiting with events running: the replies reach the workers through
    // the main thread.)
    auto sentToBoth = [&](uint16_t op) {
        return bus::WaitUntil([&] { return Count(op, FirstPlayer) >= 1 && Count(op, FirstPlayer + 1) >= 1; },
                              5000);
    };
    switch (GetParam().stage) {
    case Stage::Acknowledgement:
        ASSERT_TRUE(sentToBoth(opPlayerTextCommand));
        break;
    case Stage::UpdateEnd:
        ASSERT_TRUE(bus::WaitUntil([&] { return page.memo.size() == 2; }, 5000)) << page.memo.size();
        break;
    case Stage::FileList:
        ASSERT_TRUE(sentToBoth(opPlayerFileList));
        break;
    case Stage::FileOpen:
        ASSERT_TRUE(sentToBoth(opPlayerFileReadByPath));
        break;
    }

    // The page's close order.
    page.closed = true;
    pool->SetEventSink(nullptr);
    poll.Stop();
    const auto start = std::chrono::steady_clock::now();
    pool->Close();
    const auto took = std::chrono::steady_clock::now() - start;
    // The waits last a minute: a close that waits for any of them takes that
    // long, one that ends them returns in far less, however busy the machine.
    EXPECT_LT(took, std::chrono::seconds(20))
        << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
    player::MelvaneState.Page = nullptr;

    EXPECT_EQ(pool->WorkerCount(), 0);
    EXPECT_FALSE(pool->StartJob(Command(cmdPlay)));
    bus::WaitFor(100); // whatever was still on its way
    EXPECT_TRUE(page.afterClose.isEmpty()) << page.afterClose.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Player, Closing,
                         ::testing::Values(CloseCase{"AwaitingTheAcknowledgement", Stage::Acknowledgement},
                                           CloseCase{"AwaitingTheUpdateEnd", Stage::UpdateEnd},
                                           CloseCase{"AwaitingTheFileList", Stage::FileList},
                                           CloseCase{"AwaitingAFileOpen", Stage::FileOpen}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
