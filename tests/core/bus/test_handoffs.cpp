// The frames decoded outside the dispatcher's table: NUVO status texts (what
// the music status records take; the music page's side is in
// tests/audio/music), video client replies and RS232 gateway replies.
#include "bus_test_util.h"
#include "core/bus/bus_state.h"
#include "core/bus/dispatcher.h"
#include "core/bus/handoffs.h"
#include "core/bus/requests.h"
#include "core/bus/sendout_codec.h"
#include "core/bus/socket.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using bustest::Text;
using bustest::View;

namespace {

// Every reply in these tests comes from subnet S, device D; fixtures await these two, so frames
// from other devices (51, 77) are not taken.
constexpr uint8_t S = 1, D = 50;

// ---- NUVO status text ---------------------------------------------------------

// A decoded status text in one line, for the table below.
std::string Describe(const std::optional<bus::NuvoStatus>& s) {
    // An empty optional, a text that did not decode, prints "none".
    if (!s) return "none";
    // An unset optional field prints "bad", telling a part that failed to parse apart from a
    // number.
    auto opt = [](const std::optional<int>& v) { return v ? std::to_string(*v) : std::string("bad"); };
    switch (s->kind) {
    case bus::NuvoStatus::Kind::Zone:
        return "zone " + std::to_string(s->number) + (s->on ? " on" : " off") + " src " + opt(s->source) +
               " vol " + std::to_string(s->volume);
    case bus::NuvoStatus::Kind::SongLine:
        return "source " + std::to_string(s->number) + " line " + std::to_string(s->line) + " \"" +
               s->text.toStdString() + "\"";
    case bus::NuvoStatus::Kind::PlayInfo:
        return "source " + std::to_string(s->number) + " #S" + std::to_string(s->playSource) + " dur " +
               std::to_string(s->duration) + " pos " + std::to_string(s->position) + " status " +
               opt(s->playStatus);
    }
    // Reached only by a kind value outside the three enumerators.
    return "?";
}

// From the table: zone volume is kept as 0 to 79, and MUTE, 80, -1, a missing value or an OFF text
// give 79. A bad source keeps the zone but marks the source bad. A song line without a closing
// quote takes the text to the end. Play info needs a nonzero duration of at most nine digits and
// an unpadded position; a missing status reads as 255.
TEST(NuvoDecode, TableOfTexts) {
    struct Case {
        std::string text;
        std::string decoded;
    };
    const Case cases[] = {
        // zone texts
        {"#Z1,ON,SRC1,VOL5,DND0\r", "zone 1 on src 1 vol 5"},
        {"#Z3,OFF\r", "zone 3 off src 0 vol 79"},
        {"#Z1,ON,SRC2,VOLMUTE,DND0\r", "zone 1 on src 2 vol 79"},
        {"#Z1,ON,SRC2,VOL80,DND0\r", "zone 1 on src 2 vol 79"},
        {"#Z1,ON,SRC2,VOL-1,DND0\r", "zone 1 on src 2 vol 79"},
        {"#Z1,ON,SRC2,VOL79", "zone 1 on src 2 vol 79"},
        {"#Z1,ON,SRCx,VOL5", "zone 1 on src bad vol 79"},
        {"#Z1,ON,SRC", "zone 1 on src bad vol 79"},
        {"#ZA,ON,SRC1,VOL5", "none"},
        {"#Z1,O", "none"}, // cut before the state
        // song lines
        {"#S1DISPLINE1,\"12/40\"\r", "source 1 line 1 \"12/40\""},
        {"#S2DISPLINE4,\"Song\"\r", "source 2 line 4 \"Song\""},
        {"#S1DISPLINE3,\"Sing", "source 1 line 3 \"Sing\""}, // cut: the text to the end
        {"#S1DISPLINE2,", "source 1 line 2 \"\""},
        // play information
        {"#S1DISPINFO,DUR2450,POS1255,STATUS2\r", "source 1 #S1 dur 2450 pos 1255 status 2"},
        {"#S1DISPINFO,DUR10,POS0", "source 1 #S1 dur 10 pos 0 status 255"},
        {"#S1DISPINFO,DUR10,POS1,STATUSx", "source 1 #S1 dur 10 pos 1 status bad"},
        {"#S1DISPINFO,DUR10,POS1,STATUS", "source 1 #S1 dur 10 pos 1 status bad"},
        {"#S1DISPINFO,DUR999999999,POS999999999", "source 1 #S1 dur 999999999 pos 999999999 status 255"},
        {"#S1DISPINFO,DUR,POS10,STATUS2", "none"},
        {"#S1DISPINFO,DUR0,POS10,STATUS2", "none"},
        {"#S1DISPINFO,POS10,STATUS2", "none"},
        {"#S1DISPINFO,DURxx,POS1,STATUS1", "none"},
        {"#S1DISPINFO,DUR1000000000,POS1,STATUS1", "none"},
        {"#S1DISPINFO,DUR10,POS0000000000001", "none"},
        {"#S1DISPINFO,DUR10,POSx", "none"},
        {"#SX", "none"},
        {"#S", "none"},
        // not a status text
        {"Z1,ON,SRC1,VOL5", "none"},
        {"#X1,ON", "none"},
        {"#", "none"},
        {"", "none"},
    };
    // Each text is the payload of an 0xEF02 frame from S, D.
    for (const Case& c : cases)
        EXPECT_EQ(Describe(bus::DecodeNuvoStatus(View(0xEF02, S, D, Text(c.text)))), c.decoded) << c.text;
}

TEST(NuvoDecode, ShortAndCutViewsReadOnlyWhatArrived) {
    // An empty view, one shorter than the header, and an 11-byte view with header and CRC only;
    // none may decode, even though its bytes are '#'.
    EXPECT_FALSE(bus::DecodeNuvoStatus(bus::FrameView{}));
    EXPECT_FALSE(bus::DecodeNuvoStatus(bus::FrameView(5, 0)));
    EXPECT_FALSE(bus::DecodeNuvoStatus(bus::FrameView(11, uint8_t('#'))));
    // The same text cut short on the way, byte by byte: the decoder reads the
    // payload the view holds and nothing past it (a sanitizer build sees any
    // read beyond).
    const bus::FrameView whole = View(0xEF02, S, D, Text("#S1DISPLINE1,\"Blue Album\"\r"));
    // Every prefix of the whole view, from no bytes up to one byte short.
    for (size_t size = 0; size < whole.size(); ++size) {
        const bus::FrameView cut(whole.begin(), whole.begin() + std::ptrdiff_t(size));
        const auto decoded = bus::DecodeNuvoStatus(cut);
        if (size < 11 + 12) { // the payload (the view less header and CRC) does not reach the line digit
            // Below that size the decoder may still return another kind or nothing; only a song
            // line is ruled out.
            EXPECT_TRUE(!decoded || decoded->kind != bus::NuvoStatus::Kind::SongLine) << size;
        }
    }
}

class NuvoRecords : public ::testing::Test {
  protected:
    // Clears the records and close flags shared through bus state, so each test starts fresh.
    void SetUp() override { bus::ResetBusState(); }
    // Clears hooks so a HandleNuvoStatus set in one test cannot reach the next.
    void TearDown() override { bus::Hooks() = {}; }
    // Sends the text through the same dispatch path as a received 0xEF02 frame.
    void Send(const std::string& text) { DispatchBusFrame(View(0xEF02, S, D, Text(text))); }
};

// With no hook set, the records take a text only when its zone or source number matches ZoneID or
// SourceID.
TEST_F(NuvoRecords, WithoutAPageTheStatusReadersTakeTheirZoneAndSource) {
    MusicState.ZoneStatusRead.ZoneID = 4;
    MusicState.SourceStatusRead.SourceID = 2;
    Send("#Z3,ON,SRC1,VOL1,DND0\r");            // another zone
    Send("#S1DISPINFO,DUR100,POS50,STATUS1\r"); // another source
    EXPECT_EQ(MusicState.ZoneStatusRead.Updated, 0);
    EXPECT_EQ(MusicState.SourceStatusRead.Updated, 0);
    Send("#Z4,ON,SRC2,VOL12,DND0\r");
    Send("#S2DISPINFO,DUR100,POS50,STATUS3\r");
    const auto& z = MusicState.ZoneStatusRead;
    // A matching zone text marks the record updated and sets power, source and volume with their
    // own updated flags.
    EXPECT_EQ(z.Updated, 1);
    EXPECT_EQ(z.Power, 1);
    EXPECT_EQ(z.Source, 2);
    EXPECT_EQ(z.SourceUpdated, 1);
    EXPECT_EQ(z.Volume, 12);
    EXPECT_EQ(z.VolumeUpdated, 1);
    EXPECT_EQ(MusicState.SourceStatusRead.Updated, 1);
    EXPECT_EQ(MusicState.SourceStatusRead.PlayStatus, 3);
    // The volume is read at its place in an "ON" text; an "OFF" text has it
    // one character later, so it reads as the quietest.
    Send("#Z4,OFF,SRC2,VOL12,DND0\r");
    EXPECT_EQ(z.Power, 0);
    // 79 is the quietest volume, the fallback when no number reads at the expected place.
    EXPECT_EQ(z.Volume, 79);
}

// A bad source or status leaves the records as they were, and a well-formed song line does not
// mark the source record updated either.
TEST_F(NuvoRecords, MalformedPartsKeepTheRecordsAsTheyAre) {
    MusicState.ZoneStatusRead.ZoneID = 1;
    MusicState.SourceStatusRead.SourceID = 1;
    for (const char* text : {"#Z1,ON,SRCx,VOL5", "#S1DISPINFO,DUR10,POS1,STATUSx", "#S1DISPLINE1,\"a\""})
        Send(text);
    EXPECT_EQ(MusicState.ZoneStatusRead.Updated, 0);
    EXPECT_EQ(MusicState.SourceStatusRead.Updated, 0);
}

TEST_F(NuvoRecords, ThePageDecidesWhetherTheRecordsTakeIt) {
    MusicState.ZoneStatusRead.ZoneID = 1;
    std::vector<std::string> seen;
    bool take = false;
    // The hook receives each decoded status; its return value decides whether the records then
    // take it.
    bus::Hooks().HandleNuvoStatus = [&](const bus::NuvoStatus& s) {
        seen.push_back(Describe(s));
        return take;
    };
    Send("#Z1,ON,SRC2,VOL5\r");
    // The hook returned false, so the matching zone record stays untouched.
    EXPECT_EQ(MusicState.ZoneStatusRead.Updated, 0);
    take = true;
    Send("#Z1,ON,SRC2,VOL5\r");
    EXPECT_EQ(MusicState.ZoneStatusRead.Updated, 1);
    Send("#Q"); // not a status text: the page never sees it
    EXPECT_EQ(seen, (std::vector<std::string>{"zone 1 on src 2 vol 5", "zone 1 on src 2 vol 5"}));
}

// With AppClosing set, status texts reach neither the hook nor the records.
TEST_F(NuvoRecords, ClosingProgramIgnoresStatusTexts) {
    MusicState.ZoneStatusRead.ZoneID = 1;
    bool called = false;
    // The assignment yields true, so the hook also tells the dispatcher to let the records take
    // the text.
    bus::Hooks().HandleNuvoStatus = [&](const bus::NuvoStatus&) { return called = true; };
    BusCloseFlags.AppClosing = true;
    Send("#Z1,ON,SRC1,VOL5,DND0\r");
    EXPECT_FALSE(called);
    EXPECT_EQ(MusicState.ZoneStatusRead.Updated, 0);
}

// ---- Video client ------------------------------------------------------------

class FakeVideoPage : public bus::VideoPageView {
public:
    // One entry per ShowRemoteStatus, fields joined by spaces; an empty name leaves two spaces in
    // a row.
    QStringList calls;
    void ShowRemoteStatus(int repeat, int state, const QString& name, int type, int volumeValid, int mute,
                          int volume) override {
        calls << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                     .arg(repeat)
                     .arg(state)
                     .arg(name)
                     .arg(type)
                     .arg(volumeValid)
                     .arg(mute)
                     .arg(volume);
    }
};

class VideoClient : public ::testing::Test {
protected:
    // Awaits replies from S, D with an empty reply buffer, and installs the fake as the video
    // page.
    void SetUp() override {
        bus::ResetBusState();
        PanelNetwork.VideoReplyBuffer.fill(0);
        ResetBusReply();
        BusReplyState.PendingSubnet = S;
        BusReplyState.PendingDevice = D;
        bus::Hooks().VideoPage = &page;
    }
    // Clears hooks so the page pointer does not outlive this fixture's page.
    void TearDown() override { bus::Hooks() = {}; }
    // A video client reply: [length hi, lo, code hi, lo, rest...] as a long frame.
    static bus::FrameView Reply(uint16_t code, std::vector<uint8_t> rest, uint8_t device = D) {
        // Four leading bytes: the declared length, then the reply code, each high byte first.
        std::vector<uint8_t> p(4 + rest.size(), 0);
        p[2] = uint8_t(code >> 8);
        p[3] = uint8_t(code);
        std::copy(rest.begin(), rest.end(), p.begin() + 4);
        // The declared length counts its own two bytes and the code, so 4 bytes of rest give 8.
        p[0] = uint8_t(p.size() >> 8);
        p[1] = uint8_t(p.size());
        // Operation 0xFFFF sent as a long frame, so the declared length is what counts.
        return View(0xFFFF, S, device, p, true);
    }
    FakeVideoPage page;
};

// For code 2 the rest is the result byte, the page count high and low, then the list type, which
// must match PendingItem.
TEST_F(VideoClient, PageCountForTheAwaitedListType) {
    BusReplyState.PendingItem = 3;
    DispatchBusFrame(Reply(2, {0xF8, 0, 7, 0}));  // list type 0: not awaited
    // -1 means no reply was taken.
    EXPECT_EQ(BusReplyState.LastReplyOp, -1);
    DispatchBusFrame(Reply(2, {0xF8, 1, 2, 3}));
    EXPECT_EQ(BusReplyState.LastReplyOp, 2);
    // 258 = 1 × 256 + 2 from the count bytes.
    EXPECT_EQ(BusReplyState.VideoPageCount, 258);
    BusReplyState.PendingItem = 0;
    DispatchBusFrame(Reply(2, {0xF8, 0, 9, 5}));  // type 5 reads as 0
    EXPECT_EQ(BusReplyState.VideoPageCount, 9);
}

TEST_F(VideoClient, NothingWithoutTheVideoPageOrFromAnotherClient) {
    BusReplyState.PendingItem = 0;
    // From device 51 rather than D: not taken.
    DispatchBusFrame(Reply(2, {0xF8, 0, 7, 0}, 51));
    bus::Hooks().VideoPage = nullptr;
    DispatchBusFrame(Reply(2, {0xF8, 0, 7, 0}));
    // Without the page even a 0xF5 refusal is not recorded as a failure.
    DispatchBusFrame(Reply(2, {0xF5, 0, 7, 0}));
    DispatchBusFrame(Reply(12, {0xF8, 1, 2, 0, 1, 'A', 0, 30, 0}));
    EXPECT_EQ(BusReplyState.LastReplyOp, -1);
    EXPECT_FALSE(BusReplyState.ReplyFailed);
    // Replies that need no page still count.
    DispatchBusFrame(Reply(6, {0xF8}));
    EXPECT_EQ(BusReplyState.LastReplyOp, 6);
}

// For code 4, the two bytes after the result give the page number, which must match PendingItem.
TEST_F(VideoClient, ListPageIsCopiedWithinTheFrameAndBuffer) {
    BusReplyState.PendingItem = 2;
    const auto reply = Reply(4, {0xF8, 0, 2, 'a', 'b', 'c'});
    DispatchBusFrame(reply);
    EXPECT_EQ(BusReplyState.LastReplyOp, 4);
    // The declared payload length is 10 (4 + 6 bytes of rest); 9 header bytes come before it in
    // the view.
    const size_t copied = 10 + 9;  // declared payload length + header
    EXPECT_TRUE(std::equal(reply.begin(), reply.begin() + copied, PanelNetwork.VideoReplyBuffer.begin()));
    // The first byte past the copied span stays zero, so nothing beyond the declared length is
    // copied.
    EXPECT_EQ(PanelNetwork.VideoReplyBuffer[copied], 0);

    // Another page: not ours.
    ResetBusReply();
    // Page 3 while page 2 is awaited.
    DispatchBusFrame(Reply(4, {0xF8, 0, 3, 'x'}));
    EXPECT_EQ(BusReplyState.LastReplyOp, -1);

    // A sub-reply that declares more than the frame holds is dropped.
    auto lying = Reply(4, {0xF8, 0, 2, 'x'});
    lying[9] = 0x05;  // declared length 0x05xx, the frame is far shorter
    // Cutting the view to 30 bytes makes it far shorter than the length declared in it.
    lying.resize(30);
    PanelNetwork.VideoReplyBuffer.fill(0);
    DispatchBusFrame(lying);
    EXPECT_EQ(BusReplyState.LastReplyOp, -1);
    // Nothing of the dropped reply reaches the buffer.
    EXPECT_EQ(PanelNetwork.VideoReplyBuffer[0], 0);

    // A refusal for the awaited page fails the wait.
    DispatchBusFrame(Reply(4, {0xF5, 0, 2}));
    EXPECT_TRUE(BusReplyState.ReplyFailed);
}

TEST_F(VideoClient, SendOutReplyNeedsTheAwaitedVideo) {
    // Code 8 starts with a four-byte video ID, high byte first, that must equal this value before
    // the result byte counts.
    BusReplyState.PendingVideoID = 0x01020304;
    DispatchBusFrame(Reply(8, {1, 2, 3, 5, 0xF8}));
    EXPECT_EQ(BusReplyState.LastReplyOp, -1);
    DispatchBusFrame(Reply(8, {1, 2, 3, 4, 0xF8}));
    EXPECT_EQ(BusReplyState.LastReplyOp, 8);
    ResetBusReply();
    // A refusal for the awaited video fails the wait and records no reply code.
    DispatchBusFrame(Reply(8, {1, 2, 3, 4, 0xF5}));
    EXPECT_TRUE(BusReplyState.ReplyFailed);
    EXPECT_EQ(BusReplyState.LastReplyOp, -1);
}

// The expected strings follow the page's argument order: repeat, state, name, type, volume flag,
// mute, volume. The name comes with a two-byte length before it.
TEST_F(VideoClient, RemoteStatusGoesToTheVideoPage) {
    DispatchBusFrame(Reply(12, {0xF8, 1, 2, 0, 3, 'A', 'b', 'c', 1, 40, 3}));
    DispatchBusFrame(Reply(14, {0xF8, 2, 1, 0, 0, 0, 55, 7}));
    EXPECT_EQ(page.calls, (QStringList{"1 2 Abc 3 0 1 40", "2 1  0 1 0 55"}));
    EXPECT_EQ(BusReplyState.LastReplyOp, 14);
    // A name longer than the frame: dropped.
    ResetBusReply();
    // The name length 40 reaches past the frame, so the page is not called and no reply is taken.
    DispatchBusFrame(Reply(12, {0xF8, 1, 2, 0, 40, 'A', 1, 2, 3}));
    EXPECT_EQ(page.calls.size(), 2);
    EXPECT_EQ(BusReplyState.LastReplyOp, -1);
}

// Replies 12 and 14 are read as the send-out codec reads them: within the
// payload's declared length, every field present; the rest is dropped.
TEST_F(VideoClient, StatusRepliesTheCodecRefusesAreDropped) {
    struct Case {
        const char* name;
        std::vector<uint8_t> payload; // whole, length and code included
        bool longFrame;
        const char* shown; // nullptr: nothing shown, nothing recorded
    } cases[] = {
        {"whole, Latin-1 name",
         {0, 16, 0, 12, 0xF8, 1, 2, 0, 4, 'C', 'a', 'f', 0xE9, 1, 40, 3},
         true,
         "1 2 Café 3 0 1 40"},
        {"two bytes that are one character in UTF-8",
         {0, 14, 0, 14, 0xF8, 1, 2, 0, 2, 0xC3, 0xA9, 0, 9, 0},
         true,
         "1 2 Ã© 0 1 0 9"},
        {"whole, as a normal frame", {0, 12, 0, 14, 0xF8, 2, 1, 0, 0, 0, 55, 7}, false, "2 1  0 1 0 55"},
        {"declares fewer bytes than its fields",
         {0, 9, 0, 12, 0xF8, 1, 2, 0, 1, 'A', 1, 40, 3},
         true,
         nullptr},
        {"name runs past the declared length",
         {0, 14, 0, 12, 0xF8, 1, 2, 0, 4, 'A', 'b', 'c', 'd', 1, 40, 3},
         true,
         nullptr},
        {"declares more than the frame carries", {0, 40, 0, 14, 0xF8, 2, 1, 0, 0, 0, 55, 0}, false, nullptr},
        {"declared length below its header", {0, 3, 0, 12, 0xF8, 1, 2, 0, 0, 0, 0, 0}, false, nullptr},
    };
    // Each payload goes through dispatch and through the codec directly, and the two must agree on
    // every case.
    for (const auto& c : cases) {
        ResetBusReply();
        page.calls.clear();
        DispatchBusFrame(View(0xFFFF, S, D, c.payload, c.longFrame));
        // The payload includes its length and code bytes, as the codec reads it.
        const bool decodes = bus::sendout::DecodeStatusReply(c.payload.data(), c.payload.size()).has_value();
        EXPECT_EQ(decodes, c.shown != nullptr) << c.name; // the handler takes exactly what the codec takes
        if (c.shown) {
            // The expected text is a UTF-8 literal; the name bytes themselves are read as Latin-1,
            // which is why the two UTF-8 bytes show as two characters.
            EXPECT_EQ(page.calls, QStringList{QString::fromUtf8(c.shown)}) << c.name;
            // payload[3] is the code's low byte, the whole code here since its high byte is 0.
            EXPECT_EQ(BusReplyState.LastReplyOp, c.payload[3]) << c.name;
        } else {
            EXPECT_TRUE(page.calls.isEmpty()) << c.name;
            EXPECT_EQ(BusReplyState.LastReplyOp, -1) << c.name;
        }
    }
    // A refusal fails the wait only when the codec reads it as one.
    ResetBusReply();
    // Declared length 5 covers the refusal byte but no further fields, so the codec does not read
    // a refusal and the wait stands.
    DispatchBusFrame(View(0xFFFF, S, D, {0, 5, 0, 12, 0xF5}, true));
    EXPECT_FALSE(BusReplyState.ReplyFailed);
    DispatchBusFrame(View(0xFFFF, S, D, {0, 12, 0, 12, 0xF5, 0, 1, 0, 0, 0, 50, 0}, true));
    EXPECT_TRUE(BusReplyState.ReplyFailed);
    EXPECT_TRUE(page.calls.isEmpty());
}

// A long frame that arrived shorter than it declares is zero padded by the
// receive step; no reply is taken from it, whatever its code.
TEST_F(VideoClient, RepliesCutOnTheWayAreDropped) {
    namespace so = bus::sendout;
    // Matches the video ID of the send-out case, so only the cut decides whether it is taken.
    BusReplyState.PendingVideoID = 9;
    struct Case {
        const char* name;
        so::Bytes payload;
        uint16_t pendingItem;
    } cases[] = {
        {"page count", so::Encode(so::PageCountReply{so::kDone, 4, 3}), 3},
        {"page", so::Encode(so::PageReply{so::kDone, 2, 0, 1, 0, 9, 0, 1, "Sel", {"a", "bc"}}), 2},
        {"repeat", so::Encode(so::RepeatReply{so::kDone, 1}), 0},
        {"send-out", so::Encode(so::SendItemReply{9, so::kDone, 3, 0}), 0},
        {"delete", so::EncodeDeleteReply(so::kDone), 0},
        {"transport", so::Encode(so::StatusReply{12, so::kDone, 1, 3, "Abcdef", 0, 40, 3}), 0},
        {"status", so::Encode(so::StatusReply{14, so::kDone, 1, 3, "Abcdef", 0, 40, 3}), 0},
        {"volume", so::Encode(so::VolumeReply{so::kDone, 0, 30}), 0},
    };
    bus::FrameHeader h;
    h.senderIP = {127, 0, 0, 11};
    h.senderSubnet = S;
    h.senderDevice = D;
    h.operation = 0xFFFF;
    h.targetSubnet = 1;
    h.targetDevice = 0xFA;
    for (const auto& c : cases) {
        // Each case awaits the list type or page its reply carries, so the whole frame is taken.
        BusReplyState.PendingItem = c.pendingItem;
        // Built as a long frame, so the declared length stays in the payload when the datagram is
        // cut.
        const auto whole = bus::BuildDatagram(h, c.payload, true);
        // Every cut from the declared length (the shortest datagram taken) to
        // the last payload byte.
        for (size_t keep = bus::kFrameOverhead; keep < 25 + c.payload.size(); ++keep) {
            ResetBusReply();
            page.calls.clear();
            PanelNetwork.VideoReplyBuffer.fill(0);
            // Sender and panel share the third octet, so every cut passes the address filter.
            const auto view = bus::AcceptDatagram(whole.data(), keep, h.senderIP, bus::Ipv4{127, 0, 0, 1});
            ASSERT_TRUE(view) << c.name << " cut to " << keep;
            DispatchBusFrame(*view);
            EXPECT_EQ(BusReplyState.LastReplyOp, -1) << c.name << " cut to " << keep;
            EXPECT_TRUE(page.calls.isEmpty()) << c.name << " cut to " << keep;
            EXPECT_EQ(PanelNetwork.VideoReplyBuffer[0], 0) << c.name << " cut to " << keep;
        }
        // The whole frame is taken.
        ResetBusReply();
        const auto view =
            bus::AcceptDatagram(whole.data(), whole.size(), h.senderIP, bus::Ipv4{127, 0, 0, 1});
        ASSERT_TRUE(view);
        DispatchBusFrame(*view);
        // The uncut frame records the reply code, proving each case is a reply that would be
        // taken.
        EXPECT_EQ(BusReplyState.LastReplyOp, c.payload[3]) << c.name;
    }
}

TEST_F(VideoClient, SimpleRepliesAndUnknownCodes) {
    // These codes carry only the result byte: 0xF8 records the code, 0xF5 fails the wait.
    for (uint16_t code : {6, 10, 17}) {
        ResetBusReply();
        DispatchBusFrame(Reply(code, {0xF8}));
        EXPECT_EQ(BusReplyState.LastReplyOp, code);
        ResetBusReply();
        DispatchBusFrame(Reply(code, {0xF5}));
        EXPECT_TRUE(BusReplyState.ReplyFailed);
    }
    ResetBusReply();
    // Code 7 is unknown and code 6 without a result byte is too short; neither is taken nor fails.
    DispatchBusFrame(Reply(7, {0xF8}));
    DispatchBusFrame(Reply(6, {}));
    EXPECT_EQ(BusReplyState.LastReplyOp, -1);
    EXPECT_FALSE(BusReplyState.ReplyFailed);
}

// ---- RS232 gateway -------------------------------------------------------------

class Gateway : public ::testing::Test {
protected:
    // Awaits replies from S, D; no hooks are set, so no teardown is needed.
    void SetUp() override {
        bus::ResetBusState();
        ResetBusReply();
        BusReplyState.PendingSubnet = S;
        BusReplyState.PendingDevice = D;
    }
};

TEST_F(Gateway, RepliesFillTheGatewayState) {
    // The two bytes after the result go to BandRate and StopBit.
    DispatchBusFrame(View(0xE41D, S, D, {0xF8, 4, 1}));
    EXPECT_EQ(BusReplyState.LastReplyOp, 0xE41D);
    EXPECT_EQ(GatewayState.BandRate, 4);
    EXPECT_EQ(GatewayState.StopBit, 1);

    BusReplyState.PendingItem = 6;
    // The byte after the result is the item and must match PendingItem; then come Type, one
    // further byte, and Para2.
    DispatchBusFrame(View(0xE421, S, D, {0xF8, 6, 2, 3, 4}));
    EXPECT_EQ(GatewayState.Item, 6);
    EXPECT_EQ(GatewayState.Type, 2);
    EXPECT_EQ(GatewayState.Para2, 4);

    std::vector<uint8_t> remark{0xF8, 6};
    const std::string text = "Living room NUVO    ";
    remark.insert(remark.end(), text.begin(), text.end());
    DispatchBusFrame(View(0xE429, S, D, remark));
    // The remark is kept whole, trailing spaces included.
    EXPECT_EQ(GatewayState.Remark, QString::fromStdString(text));
    EXPECT_EQ(BusReplyState.LastReplyOp, 0xE429);

    DispatchBusFrame(View(0xE42D, S, D, {0xF8, 2}));
    EXPECT_EQ(GatewayState.Mode, 2);
}

TEST_F(Gateway, TimedContentOnlyForAValidTimeID) {
    BusReplyState.PendingItem = 1;
    BusReplyState.PendingItem2 = 2;
    // Result, item 1, second item 2, TimeID 3, CharType 9, then 24 content bytes and RealLEN.
    std::vector<uint8_t> p{0xF8, 1, 2, 3, 9};
    for (uint8_t i = 0; i < 24; ++i) p.push_back(uint8_t('a' + i));
    p.push_back(5);
    DispatchBusFrame(View(0xE425, S, D, p));
    EXPECT_EQ(GatewayState.TimeID, 3);
    EXPECT_EQ(GatewayState.CharType, 9);
    // The last content byte is 'a' + 23.
    EXPECT_EQ(GatewayState.Content[23], 'x');
    EXPECT_EQ(GatewayState.RealLEN, 5);

    p[3] = 9;  // above 8: TimeID 0, the rest unchanged
    p[4] = 1;
    DispatchBusFrame(View(0xE425, S, D, p));
    EXPECT_EQ(GatewayState.TimeID, 0);
    EXPECT_EQ(GatewayState.CharType, 9);

    // A valid TimeID in a frame too short for the content: ignored.
    ResetBusReply();
    // TimeID 4 is valid but the content is missing, so nothing is taken and TimeID keeps the 0
    // from the frame before.
    DispatchBusFrame(View(0xE425, S, D, {0xF8, 1, 2, 4, 1}));
    EXPECT_EQ(GatewayState.TimeID, 0);
    EXPECT_EQ(BusReplyState.LastReplyOp, -1);

    DispatchBusFrame(View(0xE425, S, D, {0xF8, 1, 3, 0}));  // other second item
    EXPECT_EQ(BusReplyState.LastReplyOp, -1);
}

TEST_F(Gateway, FailuresOtherSendersAndOtherItems) {
    BusReplyState.PendingItem = 6;
    // A refusal from device 77, not the awaited device.
    DispatchBusFrame(View(0xE41D, S, 77, {0xF5}));
    // A refusal for item 7 while item 6 is awaited.
    DispatchBusFrame(View(0xE423, S, D, {0xF5, 7}));
    // 0x01 is neither the result 0xF8 nor the refusal 0xF5, so the reply is not taken.
    DispatchBusFrame(View(0xE41F, S, D, {0x01}));
    DispatchBusFrame(View(0xE420, S, D, {0xF8}));  // a request code, not a reply
    EXPECT_FALSE(BusReplyState.ReplyFailed);
    EXPECT_EQ(BusReplyState.LastReplyOp, -1);
    // A refusal naming the awaited item 6 fails the wait.
    DispatchBusFrame(View(0xE42B, S, D, {0xF5, 6}));
    EXPECT_TRUE(BusReplyState.ReplyFailed);
    // A bare result byte is enough for this code to be taken.
    DispatchBusFrame(View(0xE42F, S, D, {0xF8}));
    EXPECT_EQ(BusReplyState.LastReplyOp, 0xE42F);
}

}  // namespace
