// The client's handling of every send-out sub-command: the request's bytes,
// what it does to the lists, table, ini files and player, and the reply's
// bytes.
#include "client_fixture.h"

#include "core/bus/sendout_codec.h"
#include "core/bus/socket.h"
#include "tests/support/full_disk.h"
#include "tools/busdev/busdev.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

using namespace clienttest;
using namespace bus::sendout;
using videoclient::ListKind;

namespace {

// Builds a byte vector from int literals so that requests and expected replies can be written
// inline; each value is cast to uint8_t, so anything above 255 would wrap.
Bytes B(std::initializer_list<int> bytes) {
    Bytes out;
    for (int b : bytes)
        out.push_back(uint8_t(b));
    return out;
}

// Fixture for every test here: the client is started before each test, and the fake player's
// volume is fixed at 50, which is the 50 that the replies below report unless a test changes it.
class Handlers : public ClientTest {
  protected:
    void SetUp() override {
        ClientTest::SetUp();
        // A fatal failure in SetUp stops googletest from running the test body, so no test runs
        // against a client that failed to start.
        ASSERT_TRUE(Start());
        player_.volume = 50;
    }
    // The one reply the last request got.
    Bytes OnlyReply() {
        // A non-fatal check, so the guard below still runs when nothing was sent and the test
        // reports the count instead of crashing.
        EXPECT_EQ(sent_.size(), 1u);
        if (sent_.empty()) return {};
        // Every reply must go back to the panel's subnet and device under op 0xFFFF; a reply sent
        // anywhere else fails here.
        EXPECT_EQ(sent_[0].op, 0xFFFF);
        EXPECT_EQ(sent_[0].targetSubnet, kPanelSubnet);
        EXPECT_EQ(sent_[0].targetDevice, kPanelDevice);
        const Bytes p = sent_[0].payload;
        // Clearing after taking the payload lets the next request be checked on its own; if there
        // were extra frames, the count check above has already flagged them and they are dropped
        // too.
        sent_.clear();
        return p;
    }
    // Wraps the fields that the tests below leave at zero: seek, mute and volume fields are all
    // off, and the id is 500 unless given.
    void SendItem(uint8_t action, const QByteArray& url, const QByteArray& name, uint8_t type = 0,
                  uint32_t id = 500) {
        ReceiveSendOut(Encode(SendItemRequest{id, action, 1, url, name, 0, 0, 0, 0, 0, type}));
    }
    // Shorthands for the client's video and online TV lists, read after each request to see what
    // was filed.
    const videoclient::MediaList& Videos() { return client_->List(ListKind::Video); }
    const videoclient::MediaList& Channels() { return client_->List(ListKind::OnlineTV); }
};

// ---- 1 and 3: reading the lists -------------------------------------------------------

TEST_F(Handlers, PageCountOfEachList) {
    // A page-count request for list type 0 with nothing filed: the reply's first two bytes give
    // its own length, 8, and its page count is zero.
    ReceiveSendOut(B({0, 5, 0, 1, 0}));
    EXPECT_EQ(OnlyReply(), B({0, 8, 0, 2, 0xF8, 0, 0, 0}));
    // Two short video names fit one page, so the count becomes 1, while the six 200-character
    // channels need two.
    File(ListKind::Video, {"One", "Two"});
    File(ListKind::OnlineTV, {QString(200, 'c'), QString(200, 'd'), QString(200, 'e'), QString(200, 'f'),
                              QString(200, 'g'), QString(200, 'h')});
    ReceiveSendOut(B({0, 5, 0, 1, 0}));
    EXPECT_EQ(OnlyReply(), B({0, 8, 0, 2, 0xF8, 0, 1, 0}));
    // Each name costs its bytes plus a two-byte length, so 200 characters take 202 bytes; five of
    // them (1010 bytes) fit a page and six (1212) do not, giving 2 pages, and the list type 3 is
    // echoed last.
    ReceiveSendOut(B({0, 5, 0, 1, 3})); // 6 × 202 bytes: 5 fit a page
    EXPECT_EQ(OnlyReply(), B({0, 8, 0, 2, 0xF8, 0, 2, 3}));
    // A list type the client does not know is counted as the video list, and the echoed type is 0
    // rather than the 1 that was asked.
    ReceiveSendOut(B({0, 5, 0, 1, 1})); // another type is the video list, answered as 0
    EXPECT_EQ(OnlyReply(), B({0, 8, 0, 2, 0xF8, 0, 1, 0}));
}

TEST_F(Handlers, APageCarriesTheEntriesThatFitAndTheClientsState) {
    QStringList names;
    for (int i = 0; i < 12; ++i)
        names << QString(98, QChar('a' + i)); // 100 bytes each: 11 a page
    File(ListKind::Video, names);
    // Selecting entry 2 makes the page's selected name the third one, 98 'c' characters, since the
    // names run from 'a'.
    client_->ActivateEntry(ListKind::Video, 2);
    client_->SetVideoRepeatMode(1);
    player_.SetMute(true);
    player_.SetVolume(33);
    sent_.clear();

    // Page 1 starting at entry 0 of the video list; the reply carries the repeat mode, player
    // state, mute and volume set just above.
    ReceiveSendOut(Encode(PageRequest{1, 0, 0}));
    auto page = DecodePageReply(sent_.at(0).payload.data(), sent_.at(0).payload.size());
    ASSERT_TRUE(page);
    EXPECT_EQ(sent_[0].payload.size(), 98u + 1123u);
    EXPECT_EQ(page->page, 1);
    EXPECT_EQ(page->repeat, 1);
    EXPECT_EQ(page->state, videoclient::kPlaying);
    EXPECT_EQ(page->mute, 1);
    EXPECT_EQ(page->volume, 33);
    EXPECT_EQ(page->start, 0u);
    // The last index is that of the final entry carried: indices 0 to 10 make 11 entries.
    EXPECT_EQ(page->last, 10u);
    EXPECT_EQ(page->selected, QByteArray(98, 'c'));
    EXPECT_EQ(page->entries.size(), 11u);
    sent_.clear();

    // Page 2 starts at 11, the first entry page 1 could not hold, and carries only the twelfth
    // name, whose last index is 11.
    ReceiveSendOut(Encode(PageRequest{2, 11, 0}));
    page = DecodePageReply(sent_.at(0).payload.data(), sent_.at(0).payload.size());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->last, 11u);
    ASSERT_EQ(page->entries.size(), 1u);
    EXPECT_EQ(page->entries[0], QByteArray(98, 'l'));
    sent_.clear();

    // A start index beyond the list: no entries, no last index.
    ReceiveSendOut(Encode(PageRequest{3, 40, 0}));
    page = DecodePageReply(sent_.at(0).payload.data(), sent_.at(0).payload.size());
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->entries.empty());
    // kNoLastIndex marks a page with no entries, so a panel can tell an empty page from one that
    // ends at index 0.
    EXPECT_EQ(page->last, kNoLastIndex);
}

TEST_F(Handlers, APageOfTheOnlineTVListWithoutASelection) {
    File(ListKind::OnlineTV, {"News", "Sport"});
    ReceiveSendOut(Encode(PageRequest{1, 0, 3}));
    const Bytes reply = OnlyReply();
    // Only the first 36 bytes are compared: the header, with the fixture's volume 50 and no
    // selected name, followed by "News" and "Sport", each after its two-byte length.
    const Bytes head(reply.begin(), reply.begin() + 36);
    EXPECT_EQ(head, B({0x04, 0x63, 0, 4, 0xF8, 0, 1, 2,   1,   0,   50,  0, 0, 0,   0,   0,   0,   0,
                       1,    0,    0, 0, 2,    0, 4, 'N', 'e', 'w', 's', 0, 5, 'S', 'p', 'o', 'r', 't'}));
}

// ---- 5: the repeat mode -----------------------------------------------------------------

TEST_F(Handlers, RepeatModeIsSetAndStoredOrRefused) {
    // Sets repeat mode 1; the reply echoes the mode after the 0xF8 status byte.
    ReceiveSendOut(B({0, 5, 0, 5, 1}));
    EXPECT_EQ(OnlyReply(), B({0, 6, 0, 6, 0xF8, 1}));
    EXPECT_EQ(client_->State().VideoRepeatMode, 1);
    // The mode is written under two keys of System.ini, and both must match what is in memory.
    EXPECT_EQ(Ini("System.ini", "ip", "RepeateVideo"), "1");
    EXPECT_EQ(Ini("System.ini", "ip", "repeate"), "1");
    EXPECT_EQ(client_->StatusText(videoclient::kPlayMode), "Play mode:Repeat one ");

    // Mode 3 is refused with 0xF5, still echoed, and neither memory nor the ini file changes.
    ReceiveSendOut(B({0, 5, 0, 5, 3}));
    EXPECT_EQ(OnlyReply(), B({0, 6, 0, 6, 0xF5, 3}));
    EXPECT_EQ(client_->State().VideoRepeatMode, 1);
    EXPECT_EQ(Ini("System.ini", "ip", "repeate"), "1");
    // The mode a page reports is the one in memory.
    ReceiveSendOut(Encode(PageRequest{1, 0, 0}));
    // Byte 7 of a page reply is the repeat mode, which shows that the refused 3 never reached
    // memory.
    EXPECT_EQ(OnlyReply()[7], 1);
}

// ---- 7: send-outs -------------------------------------------------------------------------

TEST_F(Handlers, AQueuedItemIsFiledAndNeverTouchesThePlayer) {
    // A queue action with the mute and volume fields set: the entry is filed, but the player is
    // left alone.
    ReceiveSendOut(Encode(SendItemRequest{0x01020304, kActionQueue, 1, "\\\\nas\\videos\\a.mp4", " Alpha ", 0,
                                          0, 1, 1, 80, 0}));
    // The id 0x01020304 comes back big-endian in bytes 4 to 7, followed by the status, the action
    // (100 for a queue) and the list type.
    EXPECT_EQ(OnlyReply(), B({0, 11, 0, 8, 1, 2, 3, 4, 0xF8, 100, 0}));
    // OnlyReply has already removed the reply, so this checks that no second frame followed it.
    EXPECT_FALSE(sent_.size());
    EXPECT_EQ(Ids("VideoListNeeded"), QList<int>{1});
    // The name arrives as " Alpha " and is filed trimmed; the UNC path is stored exactly as sent.
    EXPECT_EQ(Ini("Videolist.ini", "1", "VideoName"), "Alpha");
    EXPECT_EQ(Ini("Videolist.ini", "1", "VideoPath"), "\\\\nas\\videos\\a.mp4");
    ASSERT_EQ(Videos().Count(), 1);
    EXPECT_EQ(Videos().At(0).name, "Alpha");
    EXPECT_TRUE(player_.calls.isEmpty()); // also not the volume
}

TEST_F(Handlers, TheReplyToASendOutIsANormalFrameSentFirst) {
    SendItem(kActionPlay, "http://tv.example/x", "X", 3, 9);
    ASSERT_FALSE(sent_.empty());
    // The reply goes out as a normal frame and is the first frame sent, before anything the play
    // action sends.
    EXPECT_FALSE(sent_[0].longFrame);
    EXPECT_EQ(sent_[0].payload, B({0, 11, 0, 8, 0, 0, 0, 9, 0xF8, 3, 3}));
}

TEST_F(Handlers, TheReplyRoutinesBuildTheirFrames) {
    // The 7 body bytes gain four in front, a length of 11 and sub-command 8, and go out from the
    // client's own subnet and device.
    client_->Bus().SendExtendedReply(2, 70, {0, 0, 1, 2, 0xF8, 3, 3});
    // A switch reply is a separate frame under op 0xE01D, whose payload is just the two values
    // given.
    client_->Bus().SendSwitchReply(3, 80, 5, 100);
    ASSERT_EQ(sent_.size(), 2u);
    EXPECT_EQ(sent_[0].op, 0xFFFF);
    EXPECT_FALSE(sent_[0].longFrame);
    EXPECT_EQ(sent_[0].payload, B({0, 11, 0, 8, 0, 0, 1, 2, 0xF8, 3, 3}));
    EXPECT_EQ(sent_[0].targetSubnet, 2);
    EXPECT_EQ(sent_[0].targetDevice, 70);
    EXPECT_EQ(sent_[0].senderSubnet, kSubnet);
    EXPECT_EQ(sent_[0].senderDevice, kDevice);
    EXPECT_EQ(sent_[1].op, 0xE01D);
    EXPECT_EQ(sent_[1].payload, B({5, 100}));
    EXPECT_EQ(sent_[1].targetSubnet, 3);
    EXPECT_EQ(sent_[1].targetDevice, 80);
}

TEST_F(Handlers, ASecondSendOutOfTheSameNameRewritesItsAddress) {
    SendItem(kActionQueue, "http://a.example/1", "Same");
    // " Same " trims to "Same", so it matches entry 1 and rewrites its path instead of filing a
    // second row.
    SendItem(kActionQueue, "http://a.example/2", " Same ");
    EXPECT_EQ(Ids("VideoListNeeded"), QList<int>{1});
    EXPECT_EQ(Ini("Videolist.ini", "1", "VideoPath"), "http://a.example/2");
}

TEST_F(Handlers, OtherTypesAreFiledAsVideosAndAnsweredAsZero) {
    ReceiveSendOut(
        Encode(SendItemRequest{4, kActionQueue, 1, "http://a.example/m", "Music", 0, 0, 0, 0, 0, 1}));
    // Type 1 is not a list of its own: it is filed among the videos, and the reply's type byte
    // reads 0.
    EXPECT_EQ(OnlyReply(), B({0, 11, 0, 8, 0, 0, 0, 4, 0xF8, 100, 0}));
    EXPECT_EQ(Videos().Count(), 1);
    EXPECT_EQ(Channels().Count(), 0);
}

TEST_F(Handlers, AddressesThatAreNotAllowedAreRefusedAndNotFiled) {
    for (const char* url :
         {"file:///etc/passwd", "/etc/passwd", "ftp://h/x", "\\\\other\\share\\x.mp4",
          "\\\\nas\\videos\\..\\..\\etc\\passwd", "javascript://x", "", "\\\\nas\\videos"}) {
        SendItem(kActionPlay, url, "Bad", 0, 7);
        // Each refusal echoes id 7 and the play action 3 with status 0xF5; the url is streamed so
        // that a failure names the case.
        EXPECT_EQ(OnlyReply(), B({0, 11, 0, 8, 0, 0, 0, 7, 0xF5, 3, 0})) << url;
    }
    EXPECT_TRUE(Ids("VideoListNeeded").isEmpty());
    EXPECT_TRUE(player_.calls.isEmpty());
}

// The share is given in capitals here and still accepted; the path is rewritten under share_ with
// forward slashes.
TEST_F(Handlers, PlayingAVideoSelectsItPlaysItAndSeeksAndSetsTheVolume) {
    File(ListKind::Video, {"First"});
    ReceiveSendOut(Encode(
        SendItemRequest{1, kActionPlay, 1, "\\\\NAS\\Videos\\dir\\b.mp4", "Second", 1, 95, 1, 0, 70, 0}));
    // "Second" is appended after "First", so playing it selects index 1.
    EXPECT_EQ(Videos().Selected(), 1);
    // The seek 95, mute 0 and volume 70 come from the request's trailing fields, and they are
    // applied in this order after the load.
    EXPECT_EQ(player_.calls,
              (QStringList{"load " + share_ + "/dir/b.mp4", "seek 95", "mute 0", "volume 70"}));
    EXPECT_EQ(client_->StatusText(videoclient::kCurrentItem), "Current Name:Second");
    EXPECT_EQ(client_->State().CurrentKind, 0);
}

TEST_F(Handlers, SendAndPauseLoadsTheEntryPausedSoTheSeekAppliesToIt) {
    File(ListKind::Video, {"First"});
    client_->ActivateEntry(ListKind::Video, 0);
    player_.calls.clear();
    ReceiveSendOut(
        Encode(SendItemRequest{1, kActionPause, 1, "\\\\nas\\videos\\c.mp4", "Third", 1, 12, 0, 0, 0, 0}));
    // With the pause action the entry is loaded paused, so seek 12 applies to the paused entry and
    // the player ends up paused.
    EXPECT_EQ(player_.calls, (QStringList{"load " + share_ + "/c.mp4 paused", "seek 12"}));
    EXPECT_EQ(player_.state, videoclient::kPaused);
    EXPECT_EQ(Videos().Selected(), 1);
}

TEST_F(Handlers, PausingAnOnlineTVItemOnlyFilesIt) {
    ReceiveSendOut(
        Encode(SendItemRequest{1, kActionPause, 1, "http://tv.example/n", "News", 1, 12, 1, 0, 70, 3}));
    EXPECT_EQ(Channels().Count(), 1);
    EXPECT_EQ(Ini("OnlineTVList.ini", "1", "URL"), "http://tv.example/n");
    EXPECT_EQ(Ini("OnlineTVList.ini", "1", "Name"), "News");
    EXPECT_TRUE(player_.calls.isEmpty());
    // A pause of an online TV item loads nothing, yet the current kind still becomes 3.
    EXPECT_EQ(client_->State().CurrentKind, 3);
}

TEST_F(Handlers, AStopWithoutAnAddressKeepsTheStoredOne) {
    File(ListKind::Video, {"Kept"});
    client_->ActivateEntry(ListKind::Video, 0);
    sent_.clear();
    // An empty address with a known name keeps the stored path; a stop is echoed as action 1.
    SendItem(kActionStop, "", "Kept", 0, 3);
    EXPECT_EQ(OnlyReply(), B({0, 11, 0, 8, 0, 0, 0, 3, 0xF8, 1, 0}));
    EXPECT_EQ(Ini("Videolist.ini", "1", "VideoPath"), "\\\\nas\\videos\\Kept.mp4");
    EXPECT_EQ(player_.state, videoclient::kStopped);
    // An unknown name with no address has nothing to file, so the list keeps its one entry.
    SendItem(kActionStop, "", "Unknown", 0, 3); // nothing to file without an address
    EXPECT_EQ(Videos().Count(), 1);
}

TEST_F(Handlers, MuteFromASendOut) {
    SendItem(kActionQueue, "http://a.example/1", "A");
    // With mute set, the player is muted and the volume 70 is not applied.
    ReceiveSendOut(Encode(SendItemRequest{1, kActionPlay, 1, "http://a.example/1", "A", 0, 0, 1, 1, 70, 0}));
    EXPECT_TRUE(player_.muted);
    EXPECT_FALSE(player_.calls.contains("volume 70"));
}

// ---- 9: deleting -------------------------------------------------------------------------

TEST_F(Handlers, DeletingAnEntryByItsTrimmedName) {
    File(ListKind::Video, {"Keep", "Drop"});
    client_->ActivateEntry(ListKind::Video, 0); // Keep plays
    player_.calls.clear();
    // The name "  Drop " matches after trimming; entry 2 is removed from both the table and
    // Videolist.ini.
    ReceiveSendOut(Encode(DeleteRequest{0, "  Drop ", 0}));
    EXPECT_EQ(OnlyReply(), B({0, 5, 0, 10, 0xF8}));
    EXPECT_EQ(Ids("VideoListNeeded"), QList<int>{1});
    EXPECT_EQ(Sections("Videolist.ini"), QStringList{"1"});
    EXPECT_TRUE(player_.calls.isEmpty()); // another entry plays on

    // Deleting the entry that plays unloads the player and clears the current name.
    ReceiveSendOut(Encode(DeleteRequest{0, "Keep", 0}));
    EXPECT_EQ(OnlyReply(), B({0, 5, 0, 10, 0xF8}));
    EXPECT_EQ(player_.calls, QStringList{"unload"});
    EXPECT_EQ(client_->StatusText(videoclient::kCurrentItem), "Current Name:");

    // A name that matches nothing is still answered 0xF8.
    ReceiveSendOut(Encode(DeleteRequest{0, "Nobody", 0}));
    EXPECT_EQ(OnlyReply(), B({0, 5, 0, 10, 0xF8}));
}

TEST_F(Handlers, DeletingAWholeListDeletesItsSections) {
    File(ListKind::OnlineTV, {"A", "B"});
    // Delete mode 1 ignores the name and empties the whole list of type 3: rows, sections and
    // entries.
    ReceiveSendOut(Encode(DeleteRequest{1, "", 3}));
    EXPECT_EQ(OnlyReply(), B({0, 5, 0, 10, 0xF8}));
    EXPECT_TRUE(Ids("OnlineTVListNeeded").isEmpty());
    EXPECT_EQ(Channels().Count(), 0);
    EXPECT_TRUE(Sections("OnlineTVList.ini").isEmpty());
    EXPECT_TRUE(player_.calls.isEmpty()); // nothing of that list played

    // The next entry takes ID 1 again and nothing of the old entry 1.
    SendItem(kActionQueue, "http://tv.example/c", "C", 3);
    // Byte 8 of a send reply is the status.
    EXPECT_EQ(OnlyReply()[8], 0xF8);
    EXPECT_EQ(Ids("OnlineTVListNeeded"), QList<int>{1});
    // The file holds only the new section, so no key of the old entry 1 survives.
    EXPECT_EQ(ReadFile("config/OnlineTVList.ini"), QByteArray("[1]\nName=C\nURL=http://tv.example/c\n"));
}

// ---- Filing: a success means the entry is filed, whole ------------------------------------

struct UnfileableCase {
    // Used as the test's suffix through the name generator, and printed by PrintTo when a case
    // fails.
    std::string name;
    QByteArray url, itemName;
    friend void PrintTo(const UnfileableCase& c, std::ostream* os) { *os << c.name; }
};

// Reuses the Handlers fixture, so each case starts a fresh client with the same defaults.
class Unfileable : public Handlers, public ::testing::WithParamInterface<UnfileableCase> {};

TEST_P(Unfileable, IsRefusedBeforeAnythingIsWritten) {
    const UnfileableCase& c = GetParam();
    File(ListKind::Video, {"Kept"});
    const QByteArray before = ReadFile("config/Videolist.ini");
    // Both the queue action and the play action must refuse before filing; the reply echoes each
    // action in byte 9.
    for (const uint8_t action : {kActionQueue, kActionPlay}) {
        SendItem(action, c.url, c.itemName, 0, 21);
        EXPECT_EQ(OnlyReply(), B({0, 11, 0, 8, 0, 0, 0, 21, 0xF5, action, 0}));
    }
    EXPECT_EQ(Ids("VideoListNeeded"), QList<int>{1});
    // The list file must be byte for byte what it was, so not even a partial section was written.
    EXPECT_EQ(ReadFile("config/Videolist.ini"), before);
    EXPECT_EQ(Videos().Count(), 1);
    EXPECT_TRUE(player_.calls.isEmpty());
    // After a restart the list is as it was.
    client_->OpenIniFiles();
    client_->LoadLists();
    ASSERT_EQ(Videos().Count(), 1);
    EXPECT_EQ(Videos().At(0).name, "Kept");
}

INSTANTIATE_TEST_SUITE_P(SendOut, Unfileable,
                         ::testing::ValuesIn(std::vector<UnfileableCase>{
                             {"LineBreakInTheName", "\\\\nas\\videos\\a.mp4", "Two\nlines"},
                             {"CarriageReturnInTheName", "\\\\nas\\videos\\a.mp4", "Two\rlines"},
                             {"BothInTheName", "http://a.example/1", "Two\r\nlines"},
                             {"LineBreakInTheAddress", "\\\\nas\\videos\\a\nb.mp4", "Fine"},
                         }),
                         [](const auto& info) { return info.param.name; });

TEST_F(Handlers, AFilingThatFailsIsAnsweredFailedAndLeavesNothing) {
    File(ListKind::Video, {"Kept"});
    // The list file cannot be saved any more (a folder stands in its place).
    ASSERT_TRUE(QFile::remove(Path("config/Videolist.ini")));
    ASSERT_TRUE(QDir().mkpath(Path("config/Videolist.ini")));

    SendItem(kActionPlay, "http://a.example/new", "New", 0, 5);
    EXPECT_EQ(OnlyReply(), B({0, 11, 0, 8, 0, 0, 0, 5, 0xF5, 3, 0}));
    EXPECT_EQ(Ids("VideoListNeeded"), QList<int>{1}); // the row was rolled back
    EXPECT_EQ(Videos().Count(), 1);
    EXPECT_TRUE(player_.calls.isEmpty());

    // A new address for an entry that cannot be written.
    SendItem(kActionQueue, "http://a.example/other", "Kept", 0, 6);
    // A new address for "Kept" is refused, and the old address stays in memory.
    EXPECT_EQ(OnlyReply(), B({0, 11, 0, 8, 0, 0, 0, 6, 0xF5, 100, 0}));
    EXPECT_EQ(Videos().Address(0), "\\\\nas\\videos\\Kept.mp4");

    // Deletes that cannot be written are not answered done; the entry stays.
    ReceiveSendOut(Encode(DeleteRequest{0, "Kept", 0}));
    // Both the single delete and the whole-list delete answer 0xF5 and keep the entry.
    EXPECT_EQ(OnlyReply(), B({0, 5, 0, 10, 0xF5}));
    ReceiveSendOut(Encode(DeleteRequest{1, "", 0}));
    EXPECT_EQ(OnlyReply(), B({0, 5, 0, 10, 0xF5}));
    EXPECT_EQ(Ids("VideoListNeeded"), QList<int>{1});
    EXPECT_EQ(Videos().Count(), 1);
}

TEST_F(Handlers, ADatabaseThatRefusesTheRowIsAnsweredFailed) {
    QSqlQuery q(QSqlDatabase::database(videoclient::kConnection, false));
    // Without the table the insert fails, so the reply is 0xF5 and no section reaches the ini
    // file.
    ASSERT_TRUE(q.exec("drop table VideoListNeeded"));
    SendItem(kActionQueue, "http://a.example/1", "A", 0, 8);
    EXPECT_EQ(OnlyReply(), B({0, 11, 0, 8, 0, 0, 0, 8, 0xF5, 100, 0}));
    EXPECT_EQ(Videos().Count(), 0);
    EXPECT_TRUE(Sections("Videolist.ini").isEmpty());
}

// A full disk: every change the panel asks for is answered 0xF5, and no
// stored file or row is lost or changed (the list file is not replaced by an
// empty one, as it was when a failed write still reported success); the
// play mode stays the stored one. Once there is room again, filing works.
TEST_F(Handlers, OnAFullDiskEveryChangeIsAnsweredFailedAndNothingIsLost) {
    File(ListKind::Video, {"Kept", "Other"});
    const QByteArray list = ReadFile("config/Videolist.ini"), settings = ReadFile("config/System.ini");
    {
        // The disk counts as full only while this object lives; after the closing brace there is
        // room again.
        const support::FullDisk full;
        SendItem(kActionQueue, "http://a.example/new", "New", 0, 5);
        EXPECT_EQ(OnlyReply(), B({0, 11, 0, 8, 0, 0, 0, 5, 0xF5, 100, 0})) << "a new entry";
        SendItem(kActionPlay, "http://a.example/moved", "Kept", 0, 6);
        EXPECT_EQ(OnlyReply(), B({0, 11, 0, 8, 0, 0, 0, 6, 0xF5, 3, 0})) << "a new address";
        EXPECT_TRUE(player_.calls.isEmpty());
        ReceiveSendOut(Encode(DeleteRequest{0, "Kept", 0}));
        EXPECT_EQ(OnlyReply(), B({0, 5, 0, 10, 0xF5})) << "one entry deleted";
        ReceiveSendOut(Encode(DeleteRequest{1, "", 0}));
        EXPECT_EQ(OnlyReply(), B({0, 5, 0, 10, 0xF5})) << "the whole list deleted";
        // The refused mode leaves 2 in memory, which the status text shows as "Repeat list".
        ReceiveSendOut(Encode(RepeatRequest{1}));
        EXPECT_EQ(OnlyReply(), B({0, 6, 0, 6, 0xF5, 1})) << "the play mode";
    }
    // Both files are compared with their bytes from before the block, so no failed write emptied
    // or altered them.
    EXPECT_EQ(ReadFile("config/Videolist.ini"), list);
    EXPECT_EQ(ReadFile("config/System.ini"), settings);
    EXPECT_EQ(Ids("VideoListNeeded"), (QList<int>{1, 2}));
    ASSERT_EQ(Videos().Count(), 2);
    EXPECT_EQ(Videos().Address(0), "\\\\nas\\videos\\Kept.mp4");
    EXPECT_EQ(client_->State().VideoRepeatMode, 2);
    EXPECT_EQ(client_->StatusText(videoclient::kPlayMode), "Play mode:Repeat list");

    // Once there is room the same request succeeds, and it takes ID 3 because rows 1 and 2 were
    // never lost.
    SendItem(kActionQueue, "http://a.example/new", "New", 0, 7);
    EXPECT_EQ(OnlyReply(), B({0, 11, 0, 8, 0, 0, 0, 7, 0xF8, 100, 0}));
    EXPECT_EQ(Ids("VideoListNeeded"), (QList<int>{1, 2, 3}));
    EXPECT_EQ(Ini("Videolist.ini", "3", "VideoName"), "New");
}

// Another program holds the database's write lock: once the client answers
// the bus, a send-out that needs the database is answered 0xF5 at once (the
// connection waits for no lock; before, it waited the busy timeout, two
// seconds, longer than the panel waits for the answer) and files nothing.
TEST_F(Handlers, WhileAnotherProgramLocksTheDatabaseASendOutIsAnsweredFailedAtOnce) {
    File(ListKind::Video, {"Kept"});
    // Opening the bus on a free UDP port is what turns the client's busy timeout down to zero.
    bus::Settings().Port = busdev::FreeUdpPort();
    ASSERT_TRUE(client_->OpenBus());
    QSqlQuery timeout(QSqlDatabase::database(videoclient::kConnection, false));
    ASSERT_TRUE(timeout.exec("PRAGMA busy_timeout") && timeout.next());
    EXPECT_EQ(timeout.value(0).toInt(), 0);
    timeout.finish();
    {
        // A second connection to the same DB.db stands for the other program.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "OtherProgram");
        other.setDatabaseName(Path("config/DB.db"));
        ASSERT_TRUE(other.open());
        QSqlQuery lock(other);
        // An exclusive transaction holds the write lock, so each of the client's writes fails at
        // once.
        ASSERT_TRUE(lock.exec("begin exclusive"));
        SendItem(kActionQueue, "http://a.example/new", "New", 0, 5);
        EXPECT_EQ(OnlyReply(), B({0, 11, 0, 8, 0, 0, 0, 5, 0xF5, 100, 0}));
        ReceiveSendOut(Encode(DeleteRequest{0, "Kept", 0}));
        EXPECT_EQ(OnlyReply(), B({0, 5, 0, 10, 0xF5}));
        // The lock is released, the query finished and the connection closed inside the block, so
        // that both objects are gone before removeDatabase runs below.
        ASSERT_TRUE(lock.exec("commit"));
        lock.finish();
        other.close();
    }
    QSqlDatabase::removeDatabase("OtherProgram");
    EXPECT_EQ(Ids("VideoListNeeded"), QList<int>{1});
    EXPECT_EQ(Sections("Videolist.ini"), QStringList{"1"});
    EXPECT_EQ(Videos().Count(), 1);
}

// ---- 11: transport ---------------------------------------------------------------------

struct TransportCase {
    std::string name;
    // The player's state is set after the selection, so it overrides whatever selecting did.
    int selected;    // before; -1 none
    int stateBefore; // of the player
    TransportRequest request;
    Bytes reply;
    QStringList calls;
    int selectedAfter;
    friend void PrintTo(const TransportCase& c, std::ostream* os) { *os << c.name; }
};

// Two videos "A" and "B"; repeat mode 2, volume 50, not muted.
std::vector<TransportCase> TransportCases() {
    // share_ belongs to a fixture, and no fixture exists when the cases are built at registration,
    // so "%SHARE%" stands in its place and the test replaces it.
    const QString a = QStringLiteral("load ") + "%SHARE%/A.mp4";
    const QString b = QStringLiteral("load ") + "%SHARE%/B.mp4";
    // Among the cases: stop always succeeds; pause and fast forward fail while the player is
    // stopped; previous and next wrap around the two entries; a target of 7 is answered 0xF8 but
    // does nothing; and code 77 is refused without any player call.
    return {
        {"StopNeverFails",
         0,
         videoclient::kPlaying,
         {kCodeStop, 0, 1, "A", 0},
         B({0, 13, 0, 12, 0xF8, 2, 1, 0, 1, 'A', 0, 50, 0}),
         {"stop"},
         0},
        {"PauseWhileStoppedFails",
         -1,
         videoclient::kStopped,
         {kCodePause, 0, 1, "", 0},
         B({0, 12, 0, 12, 0xF5, 2, 1, 0, 0, 0, 50, 0}),
         {},
         -1},
        {"Pause",
         0,
         videoclient::kPlaying,
         {kCodePause, 0, 1, " A ", 0},
         B({0, 13, 0, 12, 0xF8, 2, 2, 0, 1, 'A', 0, 50, 0}),
         {"pause"},
         0},
        {"PlayTheCurrentWhenNothingIsLoadedPlaysTheFirst",
         -1,
         videoclient::kStopped,
         {kCodePlay, 0, 1, "", 0},
         B({0, 13, 0, 12, 0xF8, 2, 1, 0, 1, 'A', 0, 50, 0}),
         {a},
         0},
        {"PlayByName",
         -1,
         videoclient::kStopped,
         {kCodePlay, 1, 2, "B", 0},
         B({0, 13, 0, 12, 0xF8, 2, 1, 0, 1, 'B', 0, 50, 0}),
         {b},
         1},
        {"PlayAnUnknownName",
         -1,
         videoclient::kStopped,
         {kCodePlay, 1, 2, "C", 0},
         B({0, 13, 0, 12, 0xF5, 2, 1, 0, 1, 'C', 0, 50, 0}),
         {},
         -1},
        {"PlayAnotherTargetDoesNothing",
         -1,
         videoclient::kStopped,
         {kCodePlay, 1, 7, "A", 0},
         B({0, 13, 0, 12, 0xF8, 2, 1, 0, 1, 'A', 0, 50, 0}),
         {},
         -1},
        {"ForwardWhileStoppedFails",
         -1,
         videoclient::kStopped,
         {kCodeFastForward, 0, 1, "", 0},
         B({0, 12, 0, 12, 0xF5, 2, 1, 0, 0, 0, 50, 0}),
         {},
         -1},
        {"Reverse",
         1,
         videoclient::kPlaying,
         {kCodeFastReverse, 0, 1, "", 0},
         B({0, 12, 0, 12, 0xF8, 2, 5, 0, 0, 0, 50, 0}),
         {"reverse"},
         1},
        {"PreviousFromTheFirstIsTheLast",
         0,
         videoclient::kPlaying,
         {kCodePrevious, 0, 1, "", 0},
         B({0, 13, 0, 12, 0xF8, 2, 3, 0, 1, 'B', 0, 50, 0}),
         {b},
         1},
        {"NextFromTheLastIsTheFirst",
         1,
         videoclient::kPlaying,
         {kCodeNext, 0, 1, "", 0},
         B({0, 13, 0, 12, 0xF8, 2, 3, 0, 1, 'A', 0, 50, 0}),
         {a},
         0},
        {"NextWithoutASelectionIsTheFirst",
         -1,
         videoclient::kStopped,
         {kCodeNext, 0, 1, "", 0},
         B({0, 13, 0, 12, 0xF8, 2, 1, 0, 1, 'A', 0, 50, 0}),
         {a},
         0},
        {"AnUnknownCodeFails",
         0,
         videoclient::kPlaying,
         {77, 0, 1, "A", 0},
         B({0, 13, 0, 12, 0xF5, 2, 3, 0, 1, 'A', 0, 50, 0}),
         {},
         0},
    };
}

class Transport : public Handlers, public ::testing::WithParamInterface<TransportCase> {};

TEST_P(Transport, CarriesOutTheCodeAndReportsTheState) {
    const TransportCase& c = GetParam();
    File(ListKind::Video, {"A", "B"});
    // When an entry is selected, the player is loaded too, so the calls are cleared afterwards and
    // only the request's own calls are compared.
    if (c.selected >= 0) client_->ActivateEntry(ListKind::Video, c.selected);
    player_.SetState(c.stateBefore);
    player_.calls.clear();
    // The replies from filing and selecting are dropped, so that OnlyReply sees just the transport
    // reply.
    sent_.clear();
    ReceiveSendOut(Encode(c.request));
    EXPECT_EQ(OnlyReply(), c.reply);
    QStringList expected = c.calls;
    // Fills in the share path that the case could not know when it was built.
    expected.replaceInStrings("%SHARE%", share_);
    EXPECT_EQ(player_.calls, expected);
    EXPECT_EQ(Videos().Selected(), c.selectedAfter);
}

INSTANTIATE_TEST_SUITE_P(SendOut, Transport, ::testing::ValuesIn(TransportCases()),
                         [](const auto& info) { return info.param.name; });

TEST_F(Handlers, TransportOnAnEmptyListFailsButStopSucceeds) {
    ReceiveSendOut(Encode(TransportRequest{kCodeNext, 0, 1, "X", 3}));
    // Next on an empty list fails and calls nothing, but Stop still succeeds and stops the player;
    // both replies echo type 3.
    EXPECT_EQ(OnlyReply(), B({0, 12, 0, 12, 0xF5, 2, 1, 0, 0, 0, 50, 3}));
    EXPECT_TRUE(player_.calls.isEmpty());
    ReceiveSendOut(Encode(TransportRequest{kCodeStop, 0, 1, "X", 3}));
    EXPECT_EQ(OnlyReply(), B({0, 12, 0, 12, 0xF8, 2, 1, 0, 0, 0, 50, 3}));
    EXPECT_EQ(player_.calls, QStringList{"stop"});
}

TEST_F(Handlers, TheReplyReportsTheStateBeforeTheEntryStartsAndMuteAndVolumeBeforeTheCode) {
    File(ListKind::OnlineTV, {"News"});
    ReceiveSendOut(Encode(TransportRequest{kCodePlay, 1, 2, "News", 3}));
    const Bytes reply = sent_.at(0).payload;
    // Byte 6 of the transport reply is the state before the entry starts, while the player itself
    // is playing afterwards.
    EXPECT_EQ(reply[6], videoclient::kStopped); // the click action runs after the reply
    EXPECT_EQ(player_.state, videoclient::kPlaying);
    EXPECT_EQ(client_->State().CurrentKind, 3);
    EXPECT_EQ(Channels().Selected(), 0);
}

// ---- 13 and 16: status and volume ---------------------------------------------------------

TEST_F(Handlers, StatusNamesTheSelectedEntryOfTheCurrentList) {
    ReceiveSendOut(B({0, 4, 0, 13}));
    // With nothing selected, the status reply is 12 bytes and carries an empty name.
    EXPECT_EQ(OnlyReply(), B({0, 12, 0, 14, 0xF8, 2, 1, 0, 0, 0, 50, 0}));
    File(ListKind::OnlineTV, {"News"});
    client_->ActivateEntry(ListKind::OnlineTV, 0);
    player_.SetMute(true);
    sent_.clear();
    ReceiveSendOut(B({0, 4, 0, 13}));
    // Once the channel "News" is selected and muted, the reply grows to 16 bytes: the four name
    // bytes after their length, mute 1 and type 3.
    EXPECT_EQ(OnlyReply(), B({0, 16, 0, 14, 0xF8, 2, 3, 0, 4, 'N', 'e', 'w', 's', 1, 50, 3}));
}

TEST_F(Handlers, VolumeAndMute) {
    ReceiveSendOut(B({0, 6, 0, 16, 0, 35}));
    EXPECT_EQ(OnlyReply(), B({0, 7, 0, 17, 0xF8, 0, 35}));
    // With mute 0 the player is unmuted and then given volume 35.
    EXPECT_EQ(player_.calls, (QStringList{"mute 0", "volume 35"}));
    player_.calls.clear();
    ReceiveSendOut(B({0, 6, 0, 16, 1, 90}));
    EXPECT_EQ(OnlyReply(), B({0, 7, 0, 17, 0xF8, 1, 90}));
    // With mute 1 only the mute is applied; the 90 is ignored, so the volume stays 35.
    EXPECT_EQ(player_.calls, QStringList{"mute 1"});
    EXPECT_EQ(player_.volume, 35);
}

// ---- Names ---------------------------------------------------------------------------

TEST_F(Handlers, NamesComeAndGoOneBytePerCharacter) {
    // The panel's "Café" arrives as four bytes and is filed as the character it is.
    SendItem(kActionQueue, "http://a.example/caf\xE9", "Caf\xE9");
    // The four bytes are read one character per byte, so the name is filed as "Café" and the path
    // likewise as "café".
    ASSERT_EQ(Videos().Count(), 1);
    EXPECT_EQ(Videos().At(0).name, QStringLiteral("Café"));
    EXPECT_EQ(Ini("Videolist.ini", QString::number(Videos().At(0).id), "VideoPath"),
              QStringLiteral("http://a.example/café"));
    // A name filed here that Latin-1 cannot hold goes out with "?" for each
    // character; bytes that would be UTF-8 are characters of their own.
    File(ListKind::Video, {QStringLiteral("日本"), QStringLiteral("Ã©")});
    sent_.clear();

    ReceiveSendOut(Encode(PageRequest{1, 0, 0}));
    const Bytes pageBytes = OnlyReply();
    const auto page = DecodePageReply(pageBytes.data(), pageBytes.size());
    ASSERT_TRUE(page);
    // "Café" goes back out as its four bytes, each character of "日本" becomes "?", and "Ã©" goes
    // out as the two bytes C3 A9.
    EXPECT_EQ(page->entries, (std::vector<QByteArray>{"Caf\xE9", "??", "\xC3\xA9"}));

    ReceiveSendOut(Encode(TransportRequest{kCodePlay, 1, kTargetNamed, "Caf\xE9", 0}));
    const Bytes transport = OnlyReply();
    // Bytes 7 to 12 of the transport reply are the name's two-byte length (4) and then its bytes.
    EXPECT_EQ(Bytes(transport.begin() + 7, transport.begin() + 13), B({0, 4, 0x43, 0x61, 0x66, 0xE9}));
    ReceiveSendOut(EncodeStatusRequest());
    const Bytes status = OnlyReply();
    EXPECT_EQ(Bytes(status.begin() + 7, status.begin() + 13), B({0, 4, 0x43, 0x61, 0x66, 0xE9}));

    // A delete names the entry in the same four bytes.
    ReceiveSendOut(Encode(DeleteRequest{0, "Caf\xE9", 0}));
    // The delete matches "Café" by the same one-byte-per-character reading and leaves the other
    // two entries.
    EXPECT_EQ(OnlyReply(), B({0, 5, 0, 10, 0xF8}));
    EXPECT_EQ(Videos().Count(), 2);
    EXPECT_EQ(Videos().Find(QStringLiteral("Café")), -1);
}

TEST_F(Handlers, LongNamesAreFiledCappedAndFoundAgain) {
    QByteArray longName;
    for (int i = 0; i < 100; ++i)
        longName += "\xE2\x82\xAC"; // 300 bytes: 300 characters
    SendItem(kActionQueue, "http://a.example/1", longName);
    ASSERT_EQ(Videos().Count(), 1);
    // The 300 bytes are read as 300 characters and filed capped at 255 bytes.
    EXPECT_EQ(NameBytes(Videos().At(0).name).size(), 255);
    SendItem(kActionQueue, "http://a.example/2", longName);
    // The second send-out of the same long name matches the capped entry, so no second entry is
    // filed.
    EXPECT_EQ(Videos().Count(), 1);
    ReceiveSendOut(Encode(PageCountRequest{0}));
    // The earlier replies were never taken, so the page-count reply is the last frame, and it
    // reports one page of the video list.
    EXPECT_EQ(sent_.back().payload, B({0, 8, 0, 2, 0xF8, 0, 1, 0}));
}

} // namespace
