// The player's replies as the dispatcher hands them over: the page decoder
// and what it leaves in MelvaneState, the routing to the page and the
// workers, the list replies, the workers' reading of a text reply, and how a
// transfer tells its open reply from its data replies.
#include "audio/player/player_commands.h"
#include "audio/player/player_lists.h"
#include "player_fixture.h"

#include <QStringList>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace player;
using namespace playertest;

namespace {

// A display line reply: head, 0x02, prefix units, UTF-16 big-endian text, 00 03 CR.
std::vector<uint8_t> Line(const std::string& head, const char* prefix, const QString& text) {
    // Payload(head) starts the reply; each prefix character then takes two bytes with a zero high
    // byte, ahead of the text.
    std::vector<uint8_t> p = Payload(head);
    p.push_back(0x02);
    for (const char* c = prefix; *c; ++c)
        p.insert(p.end(), {0, uint8_t(*c)});
    for (QChar c : text)
        p.insert(p.end(), {uint8_t(c.unicode() >> 8), uint8_t(c.unicode())});
    p.insert(p.end(), {0x00, 0x03, '\r'});
    return p;
}

// Stands in for a transfer worker: it reports the player it serves as subnet s, device d and keeps
// each reply with its operation, so tests can count the copies routing hands it.
class FakeWorker : public PlayerWorkerSink {
  public:
    FakeWorker(uint8_t s, uint8_t d) : subnet(s), device(d) {}
    uint8_t PlayerSubnet() const override { return subnet; }
    uint8_t PlayerDevice() const override { return device; }
    void HandleDeviceReply(const std::vector<uint8_t>& payload, uint16_t op) override {
        replies.push_back({op, payload});
    }
    uint8_t subnet, device;
    std::vector<std::pair<uint16_t, std::vector<uint8_t>>> replies;
};

// The audio page as the replies see it; every notice is written down.
class FakePage : public MelvanePageView {
  public:
    uint8_t ZoneSubnetID() const override { return S; }
    uint8_t ZoneDeviceID() const override { return Player; }
    char SourceCode() const override { return source; }
    bool MultiZoneMode() const override { return multiZone; }
    std::vector<PlayerWorkerSink*> BusyWorkers() override { return busy; }
    // Each notice becomes a line "info <parts> old <song>", so a test can compare the whole
    // sequence of notices at once.
    void CurrentInfoChanged(unsigned parts, int oldSong) override {
        calls << QStringLiteral("info %1 old %2").arg(parts).arg(oldSong);
    }
    void VolumeChanged(int percent) override { calls << QStringLiteral("volume %1").arg(percent); }
    void PlayModeChanged(int mode) override { calls << QStringLiteral("mode %1").arg(mode); }
    void CurrentCategoryChanged(int category) override {
        calls << QStringLiteral("category %1").arg(category);
    }

    // The page shows source '1' and starts outside multi-zone mode; tests change these to steer
    // the routing.
    char source = '1';
    bool multiZone = false;
    std::vector<PlayerWorkerSink*> busy;
    QStringList calls;
};

class Replies : public ::testing::Test {
  protected:
    // The state is global, so each test starts from a reset bus and player state with this page
    // attached; WaitingFlag starts set so a test can see which replies clear it.
    void SetUp() override {
        bus::ResetBusState();
        ResetMelvaneState();
        MelvaneState.Page = &page;
        MelvaneState.WaitingFlag = true;
    }
    // Resetting again drops the pointer to this page before the fixture, and with it the page, is
    // destroyed.
    void TearDown() override {
        ResetMelvaneState();
        bus::ResetBusState();
    }
    // Decodes a payload as the player's text reply operation.
    void Text(const std::vector<uint8_t>& payload) { DecodePlayerReply(payload, opPlayerTextReply); }

    FakePage page;
};

// ---- The page decoder -------------------------------------------------------------------

TEST_F(Replies, DispInfoShowsTimesProgressAndStatus) {
    // POS1250 of DUR2450 gives 1250 × 100 / 2450 = 51.02, shown as 51; STATUS2 and source '1' give
    // "Play" and "SD Card", and a single notice carries all three changed parts.
    Text(Payload("#S1DISPINFO,DUR2450,POS1250,STATUS2\r"));
    const TPlayerInfo& i = MelvaneState.Info;
    EXPECT_EQ(i.TotalTime, QStringLiteral("4 : 5"));
    EXPECT_EQ(i.PlayedTime, QStringLiteral("2 : 5"));
    EXPECT_EQ(i.Progress, 51);
    EXPECT_EQ(i.PlayStatus, QStringLiteral("Play"));
    EXPECT_EQ(i.Source, '1');
    EXPECT_EQ(i.SourceName, QStringLiteral("SD Card"));
    EXPECT_FALSE(MelvaneState.WaitingFlag);
    EXPECT_EQ(page.calls,
              QStringList{QStringLiteral("info %1 old -1").arg(InfoSource | InfoTimes | InfoStatus)});
}

TEST_F(Replies, DispInfoWithAnotherStatusLeavesTheStatus) {
    // Source 2 is named "FTP", and the progress is 5 × 100 / 100 = 5.
    Text(Payload("#S2DISPINFO,DUR100,POS5,STATUS9\r"));
    EXPECT_EQ(MelvaneState.Info.PlayStatus, QStringLiteral("Stop"));
    EXPECT_EQ(MelvaneState.Info.SourceName, QStringLiteral("FTP"));
    EXPECT_EQ(MelvaneState.Info.Progress, 5);
}

struct VolumeCase {
    const char* name;
    const char* text;
    int percent; // -1: the volume stays
};

std::ostream& operator<<(std::ostream& os, const VolumeCase& c) {
    return os << c.name;
}

// Adds parameters to the Replies fixture, so each case also gets the fake page and the reset
// state.
class ZoneVolumes : public Replies, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(ZoneVolumes, ShownAsPercent) {
    // A preset 33 shows when a reply leaves the volume alone.
    MelvaneState.Info.VolumePercent = 33;
    Text(Payload(GetParam().text));
    EXPECT_EQ(MelvaneState.Info.VolumePercent, GetParam().percent < 0 ? 33 : GetParam().percent);
    EXPECT_FALSE(MelvaneState.WaitingFlag);
}

// The cases fit 100 − VOL × 100 / 79 with the division truncated: VOL5 gives 100 − 6 = 94, VOL79
// gives 0 and VOL0 gives 100; VOL85, above 79, changes nothing, and a field after VOL does not
// alter the reading.
INSTANTIATE_TEST_SUITE_P(Player, ZoneVolumes,
                         ::testing::Values(VolumeCase{"Vol5", "#Z1,ON,SRC1,VOL5\r", 94},
                                           VolumeCase{"Vol5Comma", "#Z1,ON,SRC1,VOL5,DND0\r", 94},
                                           VolumeCase{"Vol79", "#Z1,ON,SRC1,VOL79\r", 0},
                                           VolumeCase{"Vol0", "#Z1,ON,SRC1,VOL0\r", 100},
                                           VolumeCase{"Vol85NotAPlayerVolume", "#Z1,ON,SRC1,VOL85\r", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The page's source is '1', so a zone status for SRC2 is not stored, not acknowledged and not
// announced.
TEST_F(Replies, ZoneStatusOfAnotherSourceChangesNothing) {
    const TPlayerInfo before = MelvaneState.Info;
    Text(Payload("#Z1,ON,SRC2,VOL5\r"));
    EXPECT_EQ(MelvaneState.Info, before);
    EXPECT_TRUE(MelvaneState.WaitingFlag);
    EXPECT_TRUE(page.calls.isEmpty());
}

// STATUS1 marks updating, while STATUS2 and STATUS5 clear it, and the first reply clears
// WaitingFlag; a reply from source 2 leaves the flag as it was.
TEST_F(Replies, DispUpdateSetsAndClearsUpdating) {
    Text(Payload("#S1DISPUPDATE,STATUS1\r"));
    EXPECT_TRUE(MelvaneState.UpdatingFlag);
    EXPECT_FALSE(MelvaneState.WaitingFlag);
    Text(Payload("#S1DISPUPDATE,STATUS2\r"));
    EXPECT_FALSE(MelvaneState.UpdatingFlag);
    MelvaneState.UpdatingFlag = true;
    Text(Payload("#S1DISPUPDATE,STATUS5\r"));
    EXPECT_FALSE(MelvaneState.UpdatingFlag);
    Text(Payload("#S2DISPUPDATE,STATUS1\r")); // another source
    EXPECT_FALSE(MelvaneState.UpdatingFlag);
}

// An unknown STATUS7 sets mode 0 with the fallback text, and both changes reach the page as
// notices.
TEST_F(Replies, DispModeKnownAndUnknown) {
    Text(Payload("#S1DISPMODE,STATUS2\r"));
    EXPECT_EQ(MelvaneState.Info.PlayMode, 2);
    EXPECT_EQ(MelvaneState.Info.PlayModeText, QStringLiteral("Repeat one"));
    Text(Payload("#S1DISPMODE,STATUS7\r"));
    EXPECT_EQ(MelvaneState.Info.PlayMode, 0);
    EXPECT_EQ(MelvaneState.Info.PlayModeText, QStringLiteral("Unknow mode"));
    EXPECT_EQ(page.calls, (QStringList{"mode 2", "mode 0"}));
}

TEST_F(Replies, DisplayLines) {
    Text(Line("#S1DISPLINE1,", "L:", QStringLiteral("2/5")));
    EXPECT_EQ(MelvaneState.Info.CategoryNumber, 2);
    EXPECT_FALSE(MelvaneState.WaitingFlag);
    MelvaneState.WaitingFlag = true;
    Text(Line("#S1DISPLINE2,", "", QStringLiteral("Rock")));
    EXPECT_EQ(MelvaneState.Info.CategoryName, QStringLiteral("Rock"));
    Text(Line("#S2DISPLINE3,", "S:", QStringLiteral("3/12"))); // another source: still shown
    EXPECT_EQ(MelvaneState.Info.SongNumberText, QStringLiteral("3/12"));
    EXPECT_EQ(MelvaneState.Info.PlayingSong, 3);
    Text(Line("#S1DISPLINE3,", "S:", QStringLiteral("4/12")));
    Text(Line("#S1DISPLINE4,", "", QStringLiteral("Caf\u00e9")));
    EXPECT_EQ(MelvaneState.Info.SongName, QStringLiteral("Caf\u00e9"));
    Text(Line("#S2DISPLINE4,", "", QStringLiteral("Other"))); // another source: dropped
    EXPECT_EQ(MelvaneState.Info.SongName, QStringLiteral("Caf\u00e9"));
    EXPECT_TRUE(MelvaneState.WaitingFlag); // only line 1 acknowledges
    EXPECT_EQ(page.calls, (QStringList{"category 2", QStringLiteral("info %1 old -1").arg(InfoCategoryName),
                                       QStringLiteral("info %1 old -1").arg(InfoSongNumber),
                                       QStringLiteral("info %1 old 3").arg(InfoSongNumber),
                                       QStringLiteral("info %1 old 4").arg(InfoSongName)}));
}

// Operation 0x0217 with an empty payload leaves WaitingFlag set; 0x027F clears it.
TEST_F(Replies, StateReplyAcknowledgesOtherOperationsDoNot) {
    DecodePlayerReply({}, 0x0217);
    EXPECT_TRUE(MelvaneState.WaitingFlag);
    DecodePlayerReply({}, 0x027F);
    EXPECT_FALSE(MelvaneState.WaitingFlag);
}

// Neither an unknown text nor an empty payload touches the info or the flag.
TEST_F(Replies, UnknownTextChangesNothing) {
    const TPlayerInfo before = MelvaneState.Info;
    Text(Payload("#S1SOMETHING ELSE\r"));
    Text({});
    EXPECT_EQ(MelvaneState.Info, before);
    EXPECT_TRUE(MelvaneState.WaitingFlag);
}

// ---- Routing -------------------------------------------------------------------------------

TEST_F(Replies, FromOrToTheCurrentPlayerReachesTheDecoder) {
    // A frame sent by the player itself reaches the page decoder.
    HandleMelvaneFrame(View(0x192F, S, Player, Payload("#S1DISPMODE,STATUS1\r")));
    EXPECT_EQ(MelvaneState.Info.PlayMode, 1);
    // Another panel's command to the player: its target is the player.
    HandleMelvaneFrame(View(0x192F, S, 0xFA, Payload("#S1DISPMODE,STATUS3\r"), S, Player));
    EXPECT_EQ(MelvaneState.Info.PlayMode, 3);
    // Between other devices: not for the page.
    HandleMelvaneFrame(View(0x192F, S, 77, Payload("#S1DISPMODE,STATUS4\r"), S, 78));
    EXPECT_EQ(MelvaneState.Info.PlayMode, 3);
}

TEST_F(Replies, WithoutThePageNothingHappens) {
    // With no page attached the frame is dropped: no mode is stored and WaitingFlag stays set.
    MelvaneState.Page = nullptr;
    HandleMelvaneFrame(View(0x192F, S, Player, Payload("#S1DISPMODE,STATUS1\r")));
    EXPECT_EQ(MelvaneState.Info.PlayMode, 0);
    EXPECT_TRUE(MelvaneState.WaitingFlag);
}

// In multi-zone mode a worker gets a copy when the player it reports is the frame's sender or
// target; device 91 is neither.
TEST_F(Replies, BusyWorkersOfThePlayerGetCopiesInMultiZoneMode) {
    FakeWorker same(S, Player), target(S, 90), other(S, 91);
    page.busy = {&same, &target, &other};
    page.multiZone = true;
    HandleMelvaneFrame(View(0x192F, S, Player, Payload("#Z1,ON,SRC1,VOL5\r"), S, 90));
    ASSERT_EQ(same.replies.size(), 1u);
    EXPECT_EQ(same.replies[0].first, 0x192F);
    EXPECT_EQ(same.replies[0].second, Payload("#Z1,ON,SRC1,VOL5\r"));
    EXPECT_EQ(target.replies.size(), 1u); // the frame's target is its player
    EXPECT_TRUE(other.replies.empty());
    EXPECT_EQ(MelvaneState.Info.VolumePercent, 94); // and the page decoder too

    // Outside multi-zone mode no worker gets a copy.
    page.multiZone = false;
    HandleMelvaneFrame(View(0x192F, S, Player, Payload("#Z1,ON,SRC1,VOL5\r")));
    EXPECT_EQ(same.replies.size(), 1u);
}

// Operations 0x020B and 0x0211 carry file data by path and by name; even with a text payload they
// reach neither the workers nor the page decoder, while the 0x0217 file list reaches the worker.
TEST_F(Replies, FileDataReachesNeitherWorkersNorThePageDecoder) {
    FakeWorker worker(S, Player);
    page.busy = {&worker};
    page.multiZone = true;
    HandleMelvaneFrame(View(0x020B, S, Player, Payload("#S1DISPMODE,STATUS1\r")));
    HandleMelvaneFrame(View(0x0211, S, Player, Payload("#S1DISPMODE,STATUS1\r")));
    EXPECT_TRUE(worker.replies.empty());
    EXPECT_EQ(MelvaneState.Info.PlayMode, 0);
    HandleMelvaneFrame(View(0x0217, S, Player, {0, 0, 2, 0xF8, 0})); // the file list goes to workers
    EXPECT_EQ(worker.replies.size(), 1u);
}

// Empty or short frames, sent to the page routing and to the list handler, change nothing.
TEST_F(Replies, ShortFramesAreDropped) {
    HandleMelvaneFrame(bus::FrameView{});
    HandleMelvaneFrame(bus::FrameView(5, 0));
    HandleListReply(bus::FrameView(3, 0));
    EXPECT_TRUE(MelvaneState.WaitingFlag);
}

// ---- List replies ----------------------------------------------------------------------------

struct ListCase {
    const char* name;
    uint16_t op;
    uint8_t device;
    std::vector<uint8_t> payload;
    bool taken;
    QByteArray record; // the stored record (0x02E3, 0x02E7)
};

std::ostream& operator<<(std::ostream& os, const ListCase& c) {
    return os << c.name;
}

// With pending items 2, 3 and 1, a count reply is taken when its leading bytes match them and a
// record when bytes 2 onward do; a stated length of 4 cuts the stored record to four bytes, a
// stated 60 keeps the 6 bytes there are, and 0 stores nothing.
const ListCase kListCases[] = {
    {"CategoryCount", 0x02E1, Player, {2, 6}, true, {}},
    {"CategoryCountOtherKind", 0x02E1, Player, {1, 6}, false, {}},
    {"CategoryCountOtherDevice", 0x02E1, 77, {2, 6}, false, {}},
    {"CategoryCountCut", 0x02E1, Player, {2}, false, {}},
    {"CategoryRecord", 0x02E3, Player, {0, 6, 2, 0, 0, 9}, true, QByteArray("\0\6\2\0\0\x09", 6)},
    {"CategoryRecordShorterThanStated",
     0x02E3,
     Player,
     {0, 60, 2, 0, 0, 9},
     true,
     QByteArray("\0\x3C\2\0\0\x09", 6)},
    {"CategoryRecordLongerThanStated", 0x02E3, Player, {0, 4, 2, 0, 0, 9}, true, QByteArray("\0\4\2\0", 4)},
    {"CategoryRecordLengthZero", 0x02E3, Player, {0, 0, 2, 0, 0, 9}, true, QByteArray()},
    {"CategoryRecordOtherKind", 0x02E3, Player, {0, 6, 1, 0, 0, 9}, false, {}},
    {"SongCount", 0x02E5, Player, {2, 3, 4}, true, {}},
    {"SongCountOtherCategory", 0x02E5, Player, {2, 4, 4}, false, {}},
    {"SongRecord", 0x02E7, Player, {0, 7, 2, 3, 1, 0, 0}, true, QByteArray("\0\7\2\3\1\0\0", 7)},
    {"SongRecordOtherBlock", 0x02E7, Player, {0, 7, 2, 3, 2, 0, 0}, false, {}},
    {"SongRecordCut", 0x02E7, Player, {0, 7, 2, 3}, false, {}},
};

class ListReplies : public ::testing::TestWithParam<ListCase> {
  protected:
    // The list handler also works on global state, so the state is reset around each case.
    void SetUp() override {
        bus::ResetBusState();
        ResetMelvaneState();
    }
    void TearDown() override {
        ResetMelvaneState();
        bus::ResetBusState();
    }
};

TEST_P(ListReplies, TakenOrDropped) {
    const ListCase& c = GetParam();
    // A list request is pending for the player with items 2, 3 and 1; LastReplyOp starts at -1 so
    // a taken reply shows as its operation.
    BusReplyState = {.LastReplyOp = -1,
                     .PendingSubnet = S,
                     .PendingDevice = Player,
                     .PendingItem = 2,
                     .PendingItem2 = 3,
                     .PendingItem3 = 1};
    // Both records start as "old" so a dropped reply can be seen to leave them untouched.
    MelvaneState.Lists.CategoryRecord = MelvaneState.Lists.SongRecord = "old";
    HandleListReply(View(c.op, S, c.device, c.payload));
    EXPECT_EQ(BusReplyState.LastReplyOp, c.taken ? c.op : -1);
    const TPlayerListResults& lists = MelvaneState.Lists;
    // Only the taken reply's own field changes; every other count stays 0 and every other record
    // stays "old".
    EXPECT_EQ(lists.CategoryBlockCount, c.op == 0x02E1 && c.taken ? 6 : 0);
    EXPECT_EQ(lists.SongBlockCount, c.op == 0x02E5 && c.taken ? 4 : 0);
    EXPECT_EQ(lists.CategoryRecord, c.op == 0x02E3 && c.taken ? c.record : QByteArray("old"));
    EXPECT_EQ(lists.SongRecord, c.op == 0x02E7 && c.taken ? c.record : QByteArray("old"));
}

INSTANTIATE_TEST_SUITE_P(Player, ListReplies, ::testing::ValuesIn(kListCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The workers' reading -------------------------------------------------------------------

struct WorkerCase {
    const char* name;
    std::vector<uint8_t> text;
    TWorkerReply expected;
};

std::ostream& operator<<(std::ostream& os, const WorkerCase& c) {
    return os << c.name;
}

const WorkerCase kWorkerCases[] = {
    {"DispInfo", Payload("#S1DISPINFO,DUR1,POS1,STATUS2\r"), {true, {}}},
    {"ZoneStatusOwnSource", Payload("#Z1,ON,SRC2,VOL5\r"), {true, {}}},
    {"ZoneStatusAnySource", Payload("#Z1,ON,SRC1,VOL5\r"), {true, {}}},
    {"DispMode", Payload("#S2DISPMODE,STATUS1\r"), {true, {}}},
    {"DispModeOtherSource", Payload("#S1DISPMODE,STATUS1\r"), {false, {}}},
    {"UpdateDone", Payload("#S2DISPUPDATE,STATUS2\r"), {true, false}},
    {"UpdateStarted", Payload("#S2DISPUPDATE,STATUS1\r"), {false, true}},
    {"UpdateOther", Payload("#S2DISPUPDATE,STATUS3\r"), {false, false}},
    {"Line3AnySource", Line("#S1DISPLINE3,", "S:", QStringLiteral("1/2")), {true, {}}},
    {"Line4OwnSource", Line("#S2DISPLINE4,", "", QStringLiteral("x")), {true, {}}},
    {"Line4OtherSource", Line("#S1DISPLINE4,", "", QStringLiteral("x")), {false, {}}},
    {"Nothing", Payload("nothing\r"), {false, {}}},
};

class WorkerReplies : public ::testing::TestWithParam<WorkerCase> {};

TEST_P(WorkerReplies, AcknowledgedAndUpdating) {
    const TWorkerReply r = DecodeWorkerReply(GetParam().text, kSourceFTP);
    EXPECT_EQ(r.Acknowledged, GetParam().expected.Acknowledged);
    EXPECT_EQ(r.Updating, GetParam().expected.Updating);
}

INSTANTIATE_TEST_SUITE_P(Player, WorkerReplies, ::testing::ValuesIn(kWorkerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Open and data replies of a transfer ------------------------------------------------------
// No socket here: the replies are handed to the routing while the open waits.

class TransferReplies : public ::testing::Test {
  protected:
    void SetUp() override {
        bus::ResetBusState();
        // Every transfer's tags come out as 0xF8 and 1, which the open replies below match by
        // default, and an open waits at most 2 s.
        SetTagSource([] { return std::pair<uint8_t, uint8_t>{0xF8, 1}; });
        TransferTimings().OpenTimeoutMs = 2000;
    }
    void TearDown() override {
        // Removes the tag source and restores the default timings so they do not reach later
        // tests.
        SetTagSource({});
        TransferTimings() = {};
    }

    // Opens while the given replies arrive from the player.
    bool OpenWith(PlayerTransfer& t, std::vector<std::vector<uint8_t>> replies, uint8_t device = Player) {
        // A zero-delay timer posts the delivery, so the replies arrive only once Open is waiting;
        // each is sent with the transfer's reply operation from the given device.
        QTimer::singleShot(0, [replies, device, op = t.ReplyOperation()] {
            for (const auto& p : replies)
                PlayerTransfer::Deliver(View(op, S, device, p));
        });
        return t.Open(QStringLiteral("\\FTP_PLS\\Rock.PLS"), S, Player);
    }

    // Open reply: 0xF8, 0, the tags r1 and r2, then the file size in four bytes, high first; 8
    // bytes in all.
    static std::vector<uint8_t> OpenReply(uint32_t size, uint8_t r1 = 0xF8, uint8_t r2 = 1) {
        return {0xF8, 0, r1, r2, uint8_t(size >> 24), uint8_t(size >> 16), uint8_t(size >> 8), uint8_t(size)};
    }
    static std::vector<uint8_t> DataReply(uint32_t offset, size_t count, uint8_t marker = 1,
                                          int stated = -1) {
        // Data reply: two zeros, 0xF8, the marker, the tags 0xF8 and 1, the offset in four bytes,
        // a two-byte count and then the data, after 12 header bytes.
        std::vector<uint8_t> p{0,
                               0,
                               0xF8,
                               marker,
                               0xF8,
                               1,
                               uint8_t(offset >> 24),
                               uint8_t(offset >> 16),
                               uint8_t(offset >> 8),
                               uint8_t(offset)};
        // The stated count may differ from the bytes appended, for replies that claim more than
        // they carry.
        const auto n = uint16_t(stated < 0 ? count : size_t(stated));
        p.insert(p.end(), {uint8_t(n >> 8), uint8_t(n)});
        p.insert(p.end(), count, 0);
        return p;
    }
};

// r1 = 0xF8 and r2 = 1 make the open reply look like a by-path data reply
// (byte 2 0xF8, byte 3 1); awaiting the open, it is the open reply.
TEST_F(TransferReplies, OpenReplyWithR1F8IsTheOpen) {
    // An open reply stating 300 bytes puts the transfer in Reading at offset 0.
    PlayerTransfer t(PlaylistKind::ByPath);
    EXPECT_TRUE(OpenWith(t, {OpenReply(300)}));
    const TTransferStatus s = t.Status();
    EXPECT_EQ(s.State, TransferState::Reading);
    EXPECT_EQ(s.Size, 300);
    EXPECT_EQ(s.Offset, 0);
    // Once reading, the same bytes are a data reply too short for its header.
    EXPECT_FALSE(t.Accept(OpenReply(300)));
    EXPECT_EQ(t.Status().Offset, 0);
}

TEST_F(TransferReplies, DataBeforeTheOpenReplyIsNotTaken) {
    PlayerTransfer t(PlaylistKind::ByPath);
    // The data reply sent before the open reply is dropped; only once Reading does the same reply
    // advance the offset by 100.
    EXPECT_TRUE(OpenWith(t, {DataReply(0, 100), OpenReply(300)}));
    EXPECT_EQ(t.Status().Offset, 0);
    EXPECT_TRUE(t.Accept(DataReply(0, 100)));
    EXPECT_EQ(t.Status().Offset, 100);
}

TEST_F(TransferReplies, OpenReplyWithOtherTagsIsAnotherPanels) {
    // A short timeout ends the wait, since a reply carrying tag 2 never matches this transfer.
    TransferTimings().OpenTimeoutMs = 100;
    PlayerTransfer t(PlaylistKind::ByPath);
    EXPECT_FALSE(OpenWith(t, {OpenReply(300, 0xF8, 2)}));
    EXPECT_EQ(t.Status().State, TransferState::Failed);
    // A failed open leaves the size unknown, -1.
    EXPECT_EQ(t.Status().Size, -1);
    EXPECT_FALSE(t.Accept(OpenReply(300))); // a late open reply is not taken
}

TEST_F(TransferReplies, SizesOutOfBoundFail) {
    // One past kMaxPlaylistFileSize and the largest 32-bit size both fail the open; the bound
    // itself is accepted.
    for (uint32_t size : {uint32_t(kMaxPlaylistFileSize + 1), 0xFFFFFFFFu}) {
        PlayerTransfer t(PlaylistKind::ByPath);
        EXPECT_FALSE(OpenWith(t, {OpenReply(size)})) << size;
        EXPECT_EQ(t.Status().State, TransferState::Failed) << size;
    }
    PlayerTransfer t(PlaylistKind::ByPath);
    EXPECT_TRUE(OpenWith(t, {OpenReply(uint32_t(kMaxPlaylistFileSize))}));
}

TEST_F(TransferReplies, EmptyFileIsCompleteAtOnce) {
    PlayerTransfer t(PlaylistKind::ByPath);
    EXPECT_TRUE(OpenWith(t, {OpenReply(0)}));
    // With nothing to read, WaitDone(0) is already true.
    EXPECT_TRUE(t.WaitDone(0));
}

TEST_F(TransferReplies, MalformedDataRepliesAreDropped) {
    PlayerTransfer t(PlaylistKind::ByPath);
    ASSERT_TRUE(OpenWith(t, {OpenReply(300)}));
    EXPECT_FALSE(t.Accept(DataReply(0, 50, 1, 100))); // states more bytes than the frame has
    EXPECT_FALSE(t.Accept(DataReply(0, 0)));          // no data
    EXPECT_FALSE(t.Accept(DataReply(0, 301)));        // more than the file
    EXPECT_FALSE(t.Accept(DataReply(0, 50, 0)));      // by path, byte 3 must be 1
    EXPECT_EQ(t.Status().Offset, 0);
    // The full 300 bytes at offset 0 complete the file in one reply.
    EXPECT_TRUE(t.Accept(DataReply(0, 300)));
    EXPECT_EQ(t.Status().State, TransferState::Complete);
    EXPECT_FALSE(t.Accept(DataReply(0, 10))); // nothing after the end
}

// By name the marker byte is not checked, so marker 0 is accepted and 40 bytes complete the file.
TEST_F(TransferReplies, ByNameDoesNotLookAtByte3) {
    PlayerTransfer t(PlaylistKind::ByName);
    ASSERT_TRUE(OpenWith(t, {OpenReply(40)}));
    EXPECT_TRUE(t.Accept(DataReply(0, 40, 0)));
    EXPECT_TRUE(t.WaitDone(0));
}

// While one by-path transfer to this player is open, a second Open returns false at once and stays
// Idle; after Cancel no transfer takes the data and the second can open.
TEST_F(TransferReplies, OneOpenTransferPerPlayerAndKind) {
    PlayerTransfer page(PlaylistKind::ByPath);
    ASSERT_TRUE(OpenWith(page, {OpenReply(300)}));
    PlayerTransfer worker(PlaylistKind::ByPath);
    EXPECT_FALSE(worker.Open(QStringLiteral("\\FTP_PLS\\Jazz.PLS"), S, Player)); // refused at once
    EXPECT_EQ(worker.Status().State, TransferState::Idle);
    // The data reply goes to the one that is open.
    EXPECT_TRUE(PlayerTransfer::Deliver(View(0x020B, S, Player, DataReply(0, 100))));
    EXPECT_EQ(page.Status().Offset, 100);
    page.Cancel();
    EXPECT_FALSE(PlayerTransfer::Deliver(View(0x020B, S, Player, DataReply(100, 100))));
    EXPECT_TRUE(OpenWith(worker, {OpenReply(300)}));
}

// Deliver takes a 0x020B frame from or to this player, but not one for device 77 or a by-name
// 0x0211 frame; the decoders sort replies the same way, and the two taken 10-byte replies bring
// the offset to 20.
TEST_F(TransferReplies, DeliveredByPlayerAndOperation) {
    PlayerTransfer t(PlaylistKind::ByPath);
    ASSERT_TRUE(OpenWith(t, {OpenReply(300)}));
    EXPECT_FALSE(PlayerTransfer::Deliver(View(0x020B, S, 77, DataReply(0, 10))));           // another player
    EXPECT_FALSE(PlayerTransfer::Deliver(View(0x0211, S, Player, DataReply(0, 10))));       // by name
    EXPECT_TRUE(PlayerTransfer::Deliver(View(0x020B, S, 77, DataReply(0, 10), S, Player))); // to the player
    EXPECT_FALSE(PlayerTransfer::Deliver(bus::FrameView(4, 0)));
    // The decoders by name and by path each take only their own replies.
    EXPECT_FALSE(DecodeFileByName(View(0x020B, S, Player, DataReply(10, 10))));
    EXPECT_TRUE(DecodeFileByPath(View(0x020B, S, Player, DataReply(10, 10))));
    EXPECT_FALSE(DecodeFileByPath(View(0x0211, S, Player, DataReply(20, 10))));
    EXPECT_FALSE(DecodeFileByName(bus::FrameView(4, 0)));
    EXPECT_EQ(t.Status().Offset, 20);
}

} // namespace
