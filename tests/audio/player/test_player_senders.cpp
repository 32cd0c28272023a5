// The player's senders and list reads against the simulated player on
// loopback: what each sender puts on the bus, and the player's answers
// coming back through the dispatcher into MelvaneState.
#include "audio/player/player_commands.h"
#include "audio/player/player_lists.h"
#include "audio/player/player_text.h"
#include "core/bus/wait.h"
#include "player_fixture.h"

#include <functional>
#include <gtest/gtest.h>

using namespace player;
using namespace playertest;

namespace {

// One frame the panel addressed to the player, reduced to its op and payload; the defaulted
// equality makes a case fail on any byte, on frame order or on an extra or missing frame.
struct SentFrame {
    uint16_t op;
    std::vector<uint8_t> payload;
    bool operator==(const SentFrame&) const = default;
};

// gtest calls this to print a SentFrame in failure messages: the op in hex, then the payload bytes
// as characters, so a text command reads as sent.
void PrintTo(const SentFrame& s, std::ostream* os) {
    *os << std::hex << s.op << ' ' << std::string(s.payload.begin(), s.payload.end());
}

// Builds the expected frame for a text command; every case that sends text expects this op with
// the command string wrapped by Payload.
SentFrame T(const std::string& text) {
    return {opPlayerTextCommand, Payload(text)};
}

// One sender case: name becomes the test name, send runs inside the test body, and expected lists
// the frames to Player in order, empty when nothing may be sent.
struct SenderCase {
    const char* name;
    std::function<void()> send;
    std::vector<SentFrame> expected;
};

// Printing only the name keeps gtest's parameter output readable, since the std::function member
// cannot be printed.
std::ostream& operator<<(std::ostream& os, const SenderCase& c) {
    return os << c.name;
}

// Refused inputs (list 1000, volume 100) assert the false return inside the lambda and expect no
// frame. SendModeSteps sends one MODE frame per step, so -2 gives two MODE- frames and 0 gives
// none. Volumes go out as two digits, so 5 becomes VOL05, and 50 % converts to player volume 40
// (39.5 rounded half to even). A file list request for FTP carries 2 in its first byte, and one
// for audio in carries 0.
const SenderCase kSenderCases[] = {
    {"ZoneStatusQuery", [] { SendZoneStatusQuery(kZoneCode, S, Player); }, {T("*Z1STATUS?\r")}},
    {"PlayModeQuery", [] { SendPlayModeQuery(kSourceFTP, S, Player); }, {T("*Z2PLAYMODE?\r")}},
    {"PlaySong", [] { SendPlaySong(kSourceSD, 2, 3, S, Player); }, {T("*S1LIST002,SONG003\r")}},
    {"PlaySongOutOfRange", [] { EXPECT_FALSE(SendPlaySong(kSourceSD, 1000, 3, S, Player)); }, {}},
    {"Play", [] { SendPlay(kSourceSD, S, Player); }, {T("*S1PLAY\r")}},
    {"Stop", [] { SendStop(kSourceFTP, S, Player); }, {T("*S2STOP\r")}},
    {"Next", [] { SendNext(kSourceSD, S, Player); }, {T("*S1NEXT\r")}},
    {"Prev", [] { SendPrev(kSourceSD, S, Player); }, {T("*S1PREV\r")}},
    {"ModeStepUp", [] { SendModeStep(true, kSourceSD, S, Player); }, {T("*S1MODE+\r")}},
    {"ModeStepsMinus2", [] { SendModeSteps(-2, kSourceFTP, S, Player); }, {T("*S2MODE-\r"), T("*S2MODE-\r")}},
    {"ModeSteps0", [] { SendModeSteps(0, kSourceFTP, S, Player); }, {}},
    {"Volume5", [] { SendZoneVolume(5, kZoneCode, S, Player); }, {T("*Z1VOL05\r")}},
    {"VolumeFromPercent50",
     [] { SendZoneVolume(*PlayerVolumeFromPercent(50), kZoneCode, S, Player); },
     {T("*Z1VOL40\r")}},
    {"VolumeOutOfRange", [] { EXPECT_FALSE(SendZoneVolume(100, kZoneCode, S, Player)); }, {}},
    {"UpdateList", [] { SendUpdateList(kSourceFTP, S, Player); }, {T("*S2UPDATELIST\r")}},
    {"StateRequest", [] { SendStateRequest(S, Player); }, {{opPlayerStateRequest, {}}}},
    {"FileListFtp", [] { SendFileListRequest(kSourceFTP, S, Player); }, {{opPlayerFileList, {2, 0, 0}}}},
    {"FileListAudioIn",
     [] { SendFileListRequest(kSourceAudioIn, S, Player); },
     {{opPlayerFileList, {0, 0, 0}}}},
};

class Senders : public PlayerLoopback, public ::testing::WithParamInterface<SenderCase> {};

// What goes to the player before a marker frame sent to the second player.
TEST_P(Senders, Frames) {
    // The case's frames go out first, then a state request to the second player serves as an end
    // marker.
    GetParam().send();
    SendStateRequest(S, Player2);
    // The wait ends once the marker is the last journal entry, so frames sent before it should
    // already be recorded; cases that send nothing get a definite end this way too.
    sim->WaitForJournal([](const auto& j) { return !j.empty() && j.back().targetDevice == Player2; }, 2000);
    std::vector<SentFrame> sent;
    for (const busdev::Received& r : sim->Journal()) {
        // Frames for other devices, the marker among them, are not part of the case.
        if (r.targetDevice != Player) continue;
        EXPECT_EQ(r.senderSubnet, S);
        // Every frame must come from subnet S, device 0xFA, and go to subnet S.
        EXPECT_EQ(r.senderDevice, 0xFA);
        EXPECT_EQ(r.targetSubnet, S);
        sent.push_back({r.op, r.payload});
    }
    EXPECT_EQ(sent, GetParam().expected);
}

// Case names become test names, so each must be unique and usable as an identifier.
INSTANTIATE_TEST_SUITE_P(Player, Senders, ::testing::ValuesIn(kSenderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The player's answers through the dispatcher ------------------------------------------------

class PageOnLoopback : public PlayerLoopback {
  protected:
    // A page view that points the dispatcher at zone S/Player; each test can change the source,
    // and it starts as the SD card.
    class Page : public MelvanePageView {
      public:
        uint8_t ZoneSubnetID() const override { return S; }
        uint8_t ZoneDeviceID() const override { return Player; }
        char SourceCode() const override { return source; }
        char source = kSourceSD;
    };
    void SetUp() override {
        PlayerLoopback::SetUp();
        // Registered only after the base setup has run, so the player's replies are checked
        // against this page's zone and source.
        MelvaneState.Page = &page;
    }
    Page page;
};

TEST_F(PageOnLoopback, CommandsAreAcknowledgedAndShown) {
    const TPlayerInfo& info = MelvaneState.Info;
    // Set before the query; the test waits for reply handling to clear it.
    MelvaneState.WaitingFlag = true;
    SendZoneStatusQuery(kZoneCode, S, Player);
    ASSERT_TRUE(bus::WaitUntil([] { return !MelvaneState.WaitingFlag; }, 2000));
    // With player volume 0 shown as 100 % and 79 as 0 %, 20 lands at about 74.7, shown as 75.
    EXPECT_EQ(info.VolumePercent, 75); // player volume 20

    SendPlay(kSourceSD, S, Player);
    // The reply comes as several frames, so the test waits for the song name and then checks the
    // fields filled from the other frames. TotalTime uses the unpadded minutes : seconds form, so
    // 245 s shows as 4 : 5.
    ASSERT_TRUE(bus::WaitUntil([&] { return info.SongName == QStringLiteral("Thunder"); }, 2000));
    EXPECT_EQ(info.PlayStatus, QStringLiteral("Play"));
    EXPECT_EQ(info.SourceName, QStringLiteral("SD Card"));
    EXPECT_EQ(info.CategoryName, QStringLiteral("Rock"));
    EXPECT_EQ(info.CategoryNumber, 1);
    EXPECT_EQ(info.SongNumberText, QStringLiteral("1/2"));
    EXPECT_EQ(info.TotalTime, QStringLiteral("4 : 5"));

    SendNext(kSourceSD, S, Player);
    ASSERT_TRUE(bus::WaitUntil([&] { return info.SongName == QStringLiteral("Stone"); }, 2000));
    EXPECT_EQ(info.PlayingSong, 2);

    // The first number picks the list and the second the song, so this plays song 1 of category 2,
    // Jazz on the SD card.
    SendPlaySong(kSourceSD, 2, 1, S, Player);
    ASSERT_TRUE(bus::WaitUntil([&] { return info.CategoryName == QStringLiteral("Jazz"); }, 2000));

    SendModeSteps(-2, kSourceSD, S, Player); // 3 -> 2 -> 1
    ASSERT_TRUE(bus::WaitUntil([&] { return info.PlayMode == 1; }, 2000));
    EXPECT_EQ(info.PlayModeText, QStringLiteral("Play one"));

    // 79 is the quietest player volume, which is shown as 0 %.
    SendZoneVolume(79, kZoneCode, S, Player);
    ASSERT_TRUE(bus::WaitUntil([&] { return info.VolumePercent == 0; }, 2000));

    MelvaneState.WaitingFlag = true;
    SendStateRequest(S, Player);
    EXPECT_TRUE(bus::WaitUntil([] { return !MelvaneState.WaitingFlag; }, 2000));
}

TEST_F(PageOnLoopback, UpdateListReportsStartAndEnd) {
    // The update is given 100 ms, so the set flag can be seen before the end clears it.
    Model([&] { player->updateMs = 100; });
    SendUpdateList(kSourceSD, S, Player);
    ASSERT_TRUE(bus::WaitUntil([] { return MelvaneState.UpdatingFlag; }, 2000));
    EXPECT_TRUE(bus::WaitUntil([] { return !MelvaneState.UpdatingFlag; }, 2000));
}

TEST_F(PageOnLoopback, RepliesForAnotherSourceAreNotShown) {
    // The page now shows FTP, while every command and reply below concerns the SD card.
    page.source = kSourceFTP;
    SendPlay(kSourceSD, S, Player); // the player answers for the SD card
    ASSERT_TRUE(
        bus::WaitUntil([] { return MelvaneState.Info.SongNumberText == QStringLiteral("1/2"); }, 2000));
    // The state reply comes after the last display line.
    MelvaneState.WaitingFlag = true;
    // The state reply ends the sequence, so once the flag clears, every display line for this play
    // has been handled.
    SendStateRequest(S, Player);
    ASSERT_TRUE(bus::WaitUntil([] { return !MelvaneState.WaitingFlag; }, 2000));
    EXPECT_EQ(MelvaneState.Info.PlayStatus, QStringLiteral("Play")); // DISPINFO: any source
    EXPECT_EQ(MelvaneState.Info.CategoryNumber, 1);                  // line 1: any source
    EXPECT_TRUE(MelvaneState.Info.CategoryName.isEmpty());           // line 2: own source only
    EXPECT_TRUE(MelvaneState.Info.SongName.isEmpty());               // line 4: own source only
}

// ---- List reads ----------------------------------------------------------------------------------

TEST_F(PlayerLoopback, ReadCategoriesOfEachSource) {
    const auto sd = ReadCategories(S, Player, kSourceSD);
    EXPECT_TRUE(sd.Complete);
    EXPECT_EQ(sd.Items, (std::vector<TCategoryEntry>{{1, "Rock"}, {2, "Jazz"}}));
    // With one category per block, the FTP read spans several blocks; the numbers 1 and 3 come
    // from the replies, not from counting.
    Model([&] { player->categoriesPerBlock = 1; });
    const auto ftp = ReadCategories(S, Player, kSourceFTP);
    EXPECT_TRUE(ftp.Complete);
    EXPECT_EQ(ftp.Items, (std::vector<TCategoryEntry>{{1, "Morning"}, {3, "Evening"}}));
}

TEST_F(PlayerLoopback, ReadSongsInBlocksIncludingALongFrame) {
    QStringList songs;
    for (int i = 1; i <= 25; ++i)
        songs << QStringLiteral("Long song name %1").arg(i);
    Model([&] {
        // Element 1 of the FTP categories is category number 3, the number ReadSongs asks for
        // below.
        player->sources['2'].categories[1].songs = songs;
        player->songsPerBlock = 10; // a block of 10 names needs a long frame
    });
    // 25 names at 10 a block take three blocks: 10, 10 and 5.
    const auto read = ReadSongs(S, Player, kSourceFTP, 3);
    EXPECT_TRUE(read.Complete);
    EXPECT_EQ(QStringList(read.Items.begin(), read.Items.end()), songs);
    // Category 1 keeps the model's own songs; the accented name checks that UTF-16 text survives
    // decoding.
    EXPECT_EQ(ReadSongs(S, Player, kSourceFTP, 1).Items, (std::vector<QString>{"Sunrise", "Caf\u00e9"}));
}

TEST_F(PlayerLoopback, AFailedReadStopsAndKeepsWhatWasRead) {
    // One wait for the first block's answer (a second) and the second block's silence.
    bus::Timing() = {1000, 2};
    Model([&] {
        player->categoriesPerBlock = 1;
        // The player goes silent from the second block on.
        sim->onReceive = [this](const busdev::Received& r) {
            // Only the request for the second block switches the player to silent, so the first
            // block still gets its answer.
            if (r.op == 0x02E2 && r.payload.size() > 1 && r.payload[1] == 2)
                player->behaviour = busdev::Behaviour::Silent;
        };
    });
    const auto read = ReadCategories(S, Player, kSourceSD);
    EXPECT_FALSE(read.Complete);
    // The failed read returns the first block's entry rather than nothing.
    EXPECT_EQ(read.Items, (std::vector<TCategoryEntry>{{1, "Rock"}}));

    // A failing player sends no list replies at all, so the read ends incomplete with no items.
    player->behaviour = busdev::Behaviour::Fail; // list replies stay away
    const auto none = ReadSongs(S, Player, kSourceSD, 1);
    EXPECT_FALSE(none.Complete);
    EXPECT_TRUE(none.Items.empty());
}

} // namespace

namespace {

TEST(PlayerModel, MadeFromTheCommandLine) {
    // The device text gives kind, subnet and device id; the checks below confirm the type and both
    // numbers.
    const auto device = busdev::MakeDevice(QStringLiteral("player:1:60"));
    ASSERT_TRUE(device);
    EXPECT_NE(dynamic_cast<busdev::MelvanePlayer*>(device.get()), nullptr);
    EXPECT_EQ(device->Subnet(), 1);
    EXPECT_EQ(device->DeviceID(), 60);
}

} // namespace
