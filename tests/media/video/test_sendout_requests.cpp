// The panel's send-out routines against a scripted client on loopback: the
// bytes they send, the replies they accept, their waits and retries, and the
// page-by-page reading of a client list.
#include "media/video/sendout_requests.h"

#include "core/bus/bus_state.h"
#include "core/bus/handoffs.h"
#include "core/bus/receive.h"
#include "core/bus/sendout_state.h"
#include "core/bus/socket.h"
#include "core/bus/wait.h"
#include "tools/busdev/busdev.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <thread>

namespace sendout = bus::sendout;

namespace {

// Every request is addressed to subnet S, device D, where the scripted client is registered.
constexpr uint8_t S = 1, D = 60;

// A client whose answers the test writes.
class ScriptedClient : public busdev::Device {
  public:
    ScriptedClient() : Device(S, D, 0xFFFE) {}
    // Only send-out frames get an answer, and only once a script is set. Anything else goes
    // unanswered, which looks like silence to the routine under test.
    std::vector<busdev::Reply> Handle(const busdev::Received& frame) override {
        if (frame.op != sendout::kOperation || !answer) return {};
        return answer(frame.payload);
    }
    std::function<std::vector<busdev::Reply>(const sendout::Bytes&)> answer;
};

// Wraps a payload as a send-out reply, in a long frame unless asked otherwise.
busdev::Reply R(const sendout::Bytes& payload, bool longFrame = true) {
    return {sendout::kOperation, payload, longFrame};
}

// Records each status shown as one space-separated line, so the tests can compare what reached the
// page as plain strings.
class VideoPage : public bus::VideoPageView {
  public:
    void ShowRemoteStatus(int repeat, int state, const QString& name, int type, int volumeValid, int mute,
                          int volume) override {
        shown << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                     .arg(repeat)
                     .arg(state)
                     .arg(name)
                     .arg(type)
                     .arg(volumeValid)
                     .arg(mute)
                     .arg(volume);
    }
    QStringList shown;
};

class SendOutRequests : public ::testing::Test {
  protected:
    // Resets shared bus state, then opens the panel's socket on loopback as subnet 1 and starts
    // receiving. The simulator then runs on another loopback address with the same port. The page
    // hook lets status replies reach page_.
    void SetUp() override {
        bus::ResetBusState();
        port_ = busdev::FreeUdpPort();
        bus::Settings().Port = port_;
        PanelNetwork.PanelSubnet = 1;
        ASSERT_TRUE(OpenBusSocket(QStringLiteral("127.0.0.1")));
        StartReceiver();
        sim_ = std::make_unique<busdev::Simulator>(QStringLiteral("127.0.0.20"), port_);
        client_ = &sim_->Add<ScriptedClient>();
        ASSERT_TRUE(sim_->Start());
        bus::Hooks().VideoPage = &page_;
        // The client's real wait, so that an answer that comes late on a busy
        // machine is not taken for a lost one (and sent again); the tests of a
        // wait that runs out shorten it.
        video::Timing() = {1000, 3};
    }
    // Undoes SetUp and resets the hooks and the timing, so no test inherits another's page, short
    // timeout or closing flag handling.
    void TearDown() override {
        sim_->Stop();
        StopReceiver();
        bus::CloseBusSocket();
        bus::Hooks() = {};
        video::Timing() = {};
    }
    // Takes the simulator's lock because the simulator's thread calls Handle while the test swaps
    // the script.
    void Answer(std::function<std::vector<busdev::Reply>(const sendout::Bytes&)> answer) {
        auto lock = sim_->Lock();
        client_->answer = std::move(answer);
    }
    // Keeps only send-out frames from sender device 0xFA. The client's own replies, sent from
    // device D, are left out.
    std::vector<busdev::Received> Requests() const {
        std::vector<busdev::Received> out;
        for (const auto& r : sim_->Journal())
            if (r.op == sendout::kOperation && r.senderDevice == 0xFA) out.push_back(r);
        return out;
    }

    uint16_t port_ = 0;
    std::unique_ptr<busdev::Simulator> sim_;
    ScriptedClient* client_ = nullptr;
    VideoPage page_;
};

// ---- What each routine sends, and its success ----------------------------------

struct RoutineCase {
    std::string name;
    std::function<bool()> call;
    sendout::Bytes request;
    sendout::Bytes reply;
    friend void PrintTo(const RoutineCase& c, std::ostream* os) { *os << c.name; }
};

// The last two arguments of each routine are the wait flag and the retry flag, as the later tests
// show. Each case pairs the exact request payload with a reply the routine accepts.
std::vector<RoutineCase> RoutineCases() {
    using namespace sendout;
    return {
        {"PageCount", [] { return ReadClientListPageCount(S, D, 3, true, true); },
         Encode(PageCountRequest{3}), Encode(PageCountReply{kDone, 4, 3})},
        {"Page", [] { return ReadClientListPage(S, D, 2, 17, 0, true, true); }, Encode(PageRequest{2, 17, 0}),
         Encode(PageReply{kDone, 2, 0, 1, 0, 20, 17, 17, {}, {"x"}})},
        {"Repeat", [] { return SetClientRepeatMode(S, D, 1, true, true); }, Encode(RepeatRequest{1}),
         Encode(RepeatReply{kDone, 1})},
        {"SendItem",
         [] {
             return SendVideoToClient(S, D, 77, kActionPlay, QStringLiteral("http://tv/é"),
                                      QStringLiteral("Émile"), false, 55, true, 0, 30, 3, true, true);
         },
         // Names and addresses go out one byte per character (Latin-1).
         Encode(SendItemRequest{77, 3, 1, "http://tv/\xE9", "\xC9mile", 0, 0, 1, 0, 30, 3}),
         Encode(SendItemReply{77, kDone, 3, 3})},
        {"Delete", [] { return DeleteClientListItem(S, D, 0, QStringLiteral("Café"), 3, true, true); },
         Encode(DeleteRequest{0, "Caf\xE9", 3}), EncodeDeleteReply(kDone)},
        // A character outside Latin-1 goes out as "?".
        {"Transport",
         [] { return SendClientControl(S, D, 3, 1, 2, QStringLiteral("日本 1"), 0, true, true); },
         Encode(TransportRequest{3, 1, 2, "?? 1", 0}),
         Encode(StatusReply{12, kDone, 2, 3, "?? 1", 0, 20, 0})},
        {"Status", [] { return ReadClientStatus(S, D, true, true); }, EncodeStatusRequest(),
         Encode(StatusReply{14, kDone, 2, 3, "Ab", 1, 20, 3})},
        {"Volume", [] { return SetClientVolume(S, D, 0, 45, true, true); }, Encode(VolumeRequest{0, 45}),
         Encode(VolumeReply{kDone, 0, 45})},
    };
}

class Routines : public SendOutRequests, public ::testing::WithParamInterface<RoutineCase> {};

// The reply comes at once, so a single frame goes out even with retry on. It is addressed to S/D
// from the panel's subnet 1, and both reply-state fields are reset afterwards.
TEST_P(Routines, SendOneLongFrameAndSucceedOnTheReply) {
    const RoutineCase& c = GetParam();
    const sendout::Bytes reply = c.reply;
    Answer([reply](const sendout::Bytes&) { return std::vector<busdev::Reply>{R(reply)}; });
    EXPECT_TRUE(c.call());
    const auto sent = Requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload, c.request);
    EXPECT_EQ(sent[0].targetSubnet, S);
    EXPECT_EQ(sent[0].targetDevice, D);
    EXPECT_EQ(sent[0].senderSubnet, 1);
    // The reply state is cleared for the next request.
    EXPECT_EQ(BusReplyState.LastReplyOp, -1);
    EXPECT_EQ(SendOutState.AwaitedReply, 0);
}

// The status byte sits at offset 8 when byte 3 is 8, and at offset 4 otherwise. Writing kFailed
// there turns the accepted reply into a refusal, which ends the call at once despite the retry
// flag.
TEST_P(Routines, FailAtOnceOnTheirOwnFailureStatus) {
    sendout::Bytes failed = GetParam().reply;
    failed[failed[3] == 8 ? 8 : 4] = sendout::kFailed;
    Answer([failed](const sendout::Bytes&) { return std::vector<busdev::Reply>{R(failed)}; });
    EXPECT_FALSE(GetParam().call());
    EXPECT_EQ(Requests().size(), 1u); // no second send after a refusal
}

INSTANTIATE_TEST_SUITE_P(SendOut, Routines, ::testing::ValuesIn(RoutineCases()),
                         [](const auto& info) { return info.param.name; });

// ---- Acceptance rules -------------------------------------------------------------

struct IgnoredCase {
    std::string name;
    std::function<bool()> call;
    std::vector<sendout::Bytes> replies; // none of them is accepted
    bool fromOtherDevice = false;
    friend void PrintTo(const IgnoredCase& c, std::ostream* os) { *os << c.name; }
};

// Each reply fails one match. It may answer another list type, another page, or another item ID (6
// instead of 5). It may be another sub-command's failure, carry a status that is neither done nor
// failed, or come from device D+1.
std::vector<IgnoredCase> IgnoredCases() {
    using namespace sendout;
    return {
        {"PageCountOfTheOtherList",
         [] { return ReadClientListPageCount(S, D, 3, true, false); },
         {Encode(PageCountReply{kDone, 4, 0})}},
        {"AnotherPageEvenFailed",
         [] { return ReadClientListPage(S, D, 2, 0, 0, true, false); },
         {Encode(PageReply{kDone, 1, 0, 0, 0, 0, 0, 0, {}, {"x"}}),
          Encode(PageReply{kFailed, 1, 0, 0, 0, 0, 0, 0, {}, {}})}},
        {"AnotherItem",
         [] { return SendVideoToClient(S, D, 5, 3, "http://a", "a", 0, 0, 0, 0, 0, 0, true, false); },
         {Encode(SendItemReply{6, kDone, 3, 0}), Encode(SendItemReply{6, kFailed, 3, 0})}},
        {"AFailureOfAnotherSubCommand",
         [] { return SetClientRepeatMode(S, D, 1, true, false); },
         {Encode(VolumeReply{kFailed, 0, 0}), EncodeDeleteReply(kFailed)}},
        {"AnUnknownStatus",
         [] { return SetClientVolume(S, D, 1, 0, true, false); },
         {Encode(VolumeReply{0x01, 1, 0})}},
        {"AnotherClient",
         [] { return SetClientRepeatMode(S, D, 1, true, false); },
         {Encode(RepeatReply{kDone, 1})},
         true},
    };
}

class Ignored : public SendOutRequests, public ::testing::WithParamInterface<IgnoredCase> {};

// With 150 ms and three tries, the call times out quickly. ReplyFailed staying false shows that an
// ignored failure is not counted as a refusal.
TEST_P(Ignored, RepliesThatDoNotAnswerTheRequestLetItTimeOut) {
    video::Timing() = {150, 3};
    const IgnoredCase& c = GetParam();
    std::vector<busdev::Reply> replies;
    for (const auto& r : c.replies)
        replies.push_back(R(r));
    std::thread other;
    if (c.fromOtherDevice) {
        // Another client answers the request to D.
        other = std::thread([this, replies] {
            sim_->WaitForJournal([](const auto& j) { return !j.empty(); }, 2000);
            for (const auto& r : replies)
                sim_->SendFrom(S, D + 1, 0xFFFE, r.op, 1, 0xFA, r.payload, true);
        });
    } else {
        Answer([replies](const sendout::Bytes&) { return replies; });
    }
    EXPECT_FALSE(c.call());
    EXPECT_FALSE(BusReplyState.ReplyFailed);
    if (other.joinable()) other.join();
}

INSTANTIATE_TEST_SUITE_P(SendOut, Ignored, ::testing::ValuesIn(IgnoredCases()),
                         [](const auto& info) { return info.param.name; });

// The volume failure arrives first but belongs to another sub-command, so the wait goes on until
// the repeat reply succeeds.
TEST_F(SendOutRequests, ALateFailureOfAnotherSubCommandDoesNotEndTheWait) {
    Answer([](const sendout::Bytes&) {
        return std::vector<busdev::Reply>{R(sendout::Encode(sendout::VolumeReply{sendout::kFailed, 0, 0})),
                                          R(sendout::Encode(sendout::RepeatReply{sendout::kDone, 2}))};
    });
    EXPECT_TRUE(SetClientRepeatMode(S, D, 2, true, true));
}

// With the page hooked, the reply is shown and the call succeeds. With the hook cleared, the same
// reply no longer makes the call succeed.
TEST_F(SendOutRequests, StatusRepliesNeedTheVideoPage) {
    Answer([](const sendout::Bytes&) {
        return std::vector<busdev::Reply>{
            R(sendout::Encode(sendout::StatusReply{14, sendout::kDone, 1, 3, "Caf\xE9", 0, 20, 5}))};
    });
    EXPECT_TRUE(ReadClientStatus(S, D, true, false));
    EXPECT_EQ(page_.shown, QStringList{"1 3 Café 0 1 0 20"}); // type 5 reads as 0; one character per byte
    bus::Hooks().VideoPage = nullptr;
    EXPECT_FALSE(ReadClientStatus(S, D, true, false));
}

// A status asked without a wait (a play's follow-up) goes out once; nothing
// waits for it, and its reply, whenever it comes, reaches the page: the
// client asked is the one whose replies are taken, whichever was before.
TEST_F(SendOutRequests, AStatusAskedWithoutAWaitReachesThePageWhenItsReplyComes) {
    Answer([](const sendout::Bytes&) {
        return std::vector<busdev::Reply>{
            R(sendout::Encode(sendout::StatusReply{14, sendout::kDone, 1, 3, "Snow?man", 0, 20, 5}))};
    });
    // An earlier request's client is left pending. The status reply from S/D must still reach the
    // page, because asking switches the pending client.
    BusReplyState.PendingSubnet = 2; // the client of an earlier request
    BusReplyState.PendingDevice = 9;
    AskClientStatus(S, D);
    EXPECT_TRUE(page_.shown.isEmpty());
    // The call itself shows nothing; the reply is waited for here, up to ten seconds.
    ASSERT_TRUE(bus::WaitUntil([this] { return !page_.shown.isEmpty(); }, 10000));
    EXPECT_EQ(page_.shown, QStringList{"1 3 Snow?man 0 1 0 20"});
    const auto sent = Requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload, sendout::EncodeStatusRequest());
}

// A timeout of 150 ms with three tries gives three sends. The gaps are checked loosely, and the
// total is at least three timeouts, because the last send also waits.
TEST_F(SendOutRequests, ASilentClientGetsThreeSendsOneTimeoutApart) {
    video::Timing() = {150, 3};
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(SetClientVolume(S, D, 0, 10, true, true));
    const auto sent = Requests();
    ASSERT_EQ(sent.size(), 3u);
    for (size_t i = 1; i < sent.size(); ++i) {
        // One timeout (150 ms here, the real one is 1000 ms) apart, give or
        // take the scheduler of a busy machine.
        EXPECT_GE(sent[i].ms - sent[i - 1].ms, 50);
        EXPECT_LT(sent[i].ms - sent[i - 1].ms, 900);
    }
    EXPECT_GE(clock.elapsed(), 3 * 150); // the last send waits its timeout too
    // Without retry: one send.
    sim_->ClearJournal();
    EXPECT_FALSE(SetClientVolume(S, D, 0, 10, true, false));
    EXPECT_EQ(Requests().size(), 1u);
}

// A send without the wait flag goes out once and leaves the reply state to
// the request that may be waiting meanwhile (the video page's volume bar moves
// while a send-out waits): its awaited reply, its client and its item.
TEST_F(SendOutRequests, WithoutTheWaitFlagOneSendThatLeavesAWaitingRequestAlone) {
    Answer([](const sendout::Bytes&) {
        return std::vector<busdev::Reply>{R(sendout::Encode(sendout::VolumeReply{sendout::kDone}))};
    });
    BusReplyState.PendingSubnet = 2;
    BusReplyState.PendingDevice = 9;
    BusReplyState.PendingVideoID = 44;
    BusReplyState.PendingItem = 3;
    BusReplyState.LastReplyOp = -1;
    SendOutState.AwaitedReply = 8;
    EXPECT_FALSE(SetClientVolume(S, D, 0, 10, false, true));
    EXPECT_FALSE(SendVideoToClient(S, D, 9, 100, "http://a", "a", false, 0, false, 0, 0, 0, false, true));
    ASSERT_TRUE(sim_->WaitForJournal([](const auto& j) { return j.size() >= 2; }, 1000));
    EXPECT_EQ(Requests().size(), 2u);
    EXPECT_EQ(BusReplyState.PendingSubnet, 2);
    EXPECT_EQ(BusReplyState.PendingDevice, 9);
    EXPECT_EQ(BusReplyState.PendingVideoID, 44);
    EXPECT_EQ(BusReplyState.PendingItem, 3);
    EXPECT_EQ(SendOutState.AwaitedReply, 8);
    EXPECT_EQ(BusReplyState.LastReplyOp, -1);
}

// Three tries of 60 s each would take three minutes, so returning within 30 s shows the closing
// flag cuts the wait short.
TEST_F(SendOutRequests, ClosingEndsAWaitWithoutSuccess) {
    video::Timing() = {60000, 3}; // a wait that did not end would take three minutes
    BusCloseFlags.AppClosing = true;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(SetClientVolume(S, D, 0, 10, true, true));
    EXPECT_LT(clock.elapsed(), 30000);
}

// The 1300-character address makes the request too long. One error is reported, tagged with the
// routine's name, and nothing is sent. ShowError is restored before the checks so a failing
// expectation cannot leave the test's handler in place.
TEST_F(SendOutRequests, TooLongARequestIsRefusedWithAnErrorAndNothingSent) {
    QStringList errors;
    const auto saved = bus::Messages().ShowError;
    bus::Messages().ShowError = [&](const QString& text) { errors << text; };
    EXPECT_FALSE(
        SendVideoToClient(S, D, 1, 3, QString(1300, 'u'), "a", false, 0, false, 0, 0, 0, true, true));
    bus::Messages().ShowError = saved;
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].endsWith("(SendVideoToClient)"));
    EXPECT_TRUE(Requests().empty());
}

// ---- Reading a list ------------------------------------------------------------

// A client list served with the client's packing.
std::vector<busdev::Reply> ServeList(const std::vector<QByteArray>& names, const sendout::Bytes& request) {
    std::vector<size_t> lengths;
    for (const auto& n : names)
        lengths.push_back(size_t(n.size()));
    if (auto count = sendout::DecodePageCountRequest(request.data(), request.size()))
        return {R(sendout::Encode(
            sendout::PageCountReply{sendout::kDone, sendout::PageCount(lengths), count->type}))};
    if (auto page = sendout::DecodePageRequest(request.data(), request.size())) {
        const auto packing = sendout::PackPage(lengths, page->start);
        sendout::PageReply reply{sendout::kDone, page->page,   2,     1, 0, 20,
                                 page->start,    packing.last, "Sel", {}};
        for (uint32_t i = 0; i < packing.count; ++i)
            reply.entries.push_back(names[page->start + i]);
        return {R(sendout::Encode(reply))};
    }
    return {};
}

// The 120 names fit in two pages, so one count request plus one request per page is sent.
TEST_F(SendOutRequests, AListIsReadPageByPage) {
    std::vector<QByteArray> names;
    for (int i = 0; i < 120; ++i)
        names.push_back(QByteArray("Video number ") + QByteArray::number(i));
    Answer([names](const sendout::Bytes& request) { return ServeList(names, request); });
    const video::RemoteList list = video::ReadClientList(S, D, 0);
    EXPECT_TRUE(list.complete);
    ASSERT_EQ(list.names.size(), 120);
    EXPECT_EQ(list.names.front(), "Video number 0");
    EXPECT_EQ(list.names.back(), "Video number 119");
    EXPECT_EQ(list.selected, "Sel");
    std::vector<size_t> lengths;
    for (const auto& n : names)
        lengths.push_back(size_t(n.size()));
    const int pages = sendout::PageCount(lengths);
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(list.requests, 1 + pages);
    EXPECT_EQ(Requests().size(), size_t(1 + pages));
}

// Each byte becomes one character, so UTF-8 "été" comes back as "Ã©tÃ©" while Latin-1 "Café" reads
// correctly.
TEST_F(SendOutRequests, ListNamesReadOneCharacterPerByte) {
    const std::vector<QByteArray> names{"Caf\xE9", "\xC3\xA9t\xC3\xA9", "Plain"};
    Answer([names](const sendout::Bytes& request) { return ServeList(names, request); });
    const video::RemoteList list = video::ReadClientList(S, D, 0);
    EXPECT_TRUE(list.complete);
    EXPECT_EQ(list.names, (QStringList{QStringLiteral("Café"), QStringLiteral("Ã©tÃ©"), "Plain"}));
}

// A count of zero pages means no page is asked for, and the empty list is still complete.
TEST_F(SendOutRequests, AnEmptyListRequestsNoPage) {
    Answer([](const sendout::Bytes& request) { return ServeList({}, request); });
    const video::RemoteList list = video::ReadClientList(S, D, 3);
    EXPECT_TRUE(list.complete);
    EXPECT_TRUE(list.names.isEmpty());
    EXPECT_EQ(Requests().size(), 1u);
}

TEST_F(SendOutRequests, APageWithoutEntriesEndsTheReadingComplete) {
    // The count promises three pages, but the list shrank to one page's worth
    // before page 2 was asked for: page 2 answers with no entries.
    std::vector<QByteArray> names(100, QByteArray(30, 'n'));
    // Page 1 gets all 34 names. Page 2 starts at index 34 and packs zero entries, which ends the
    // reading as complete.
    Answer([names](const sendout::Bytes& request) {
        if (sendout::DecodePageCountRequest(request.data(), request.size()))
            return std::vector<busdev::Reply>{
                R(sendout::Encode(sendout::PageCountReply{sendout::kDone, 3, 0}))};
        return ServeList({names.begin(), names.begin() + 34}, request);
    });
    const video::RemoteList list = video::ReadClientList(S, D, 0);
    EXPECT_TRUE(list.complete);
    EXPECT_EQ(list.names.size(), 34);
    EXPECT_EQ(list.selected, "Sel");
    EXPECT_EQ(list.requests, 3); // the count and pages 1 and 2; page 3 is not asked for
    EXPECT_EQ(Requests().size(), 3u);
}

// A page taken from the list reply buffer as it lies.
TEST(TakeListPage, ReadsAWholePageAndNothingOfAnotherPayload) {
    const sendout::Bytes page = sendout::Encode(
        sendout::PageReply{sendout::kDone, 4, 2, 3, 0, 50, 7, 9, "Sel\xc3\xa9", {"Seven", "Eight", "Nine"}});
    video::RemoteList list;
    list.names << "Earlier";
    uint32_t last = 0;
    uint16_t count = 0;
    ASSERT_TRUE(video::TakeListPage(page.data(), page.size(), list, last, count));
    EXPECT_EQ(list.names, (QStringList{"Earlier", "Seven", "Eight", "Nine"}));
    EXPECT_EQ(list.selected, sendout::NameText("Sel\xc3\xa9"));
    EXPECT_EQ(last, 9u);
    EXPECT_EQ(count, 3);

    struct Case {
        const char* name;
        sendout::Bytes payload;
    };
    // Bytes 0 and 1 carry the payload length, high byte first. Each truncated copy rewrites them
    // to match, so only the inner layout is wrong.
    sendout::Bytes cutInAName = page;
    cutInAName.resize(23 + 5 + 2 + 5 + 2 + 3); // into "Eight"
    cutInAName[0] = uint8_t(cutInAName.size() >> 8);
    cutInAName[1] = uint8_t(cutInAName.size());
    sendout::Bytes countBeyond = page;
    countBeyond[23 + 5 + 1] = 200; // 200 entries said, three there, then zeros
    countBeyond.resize(23 + 5 + 2 + 3 * 6 + 4);
    countBeyond[0] = uint8_t(countBeyond.size() >> 8);
    countBeyond[1] = uint8_t(countBeyond.size());
    sendout::Bytes longerThanItIs = page;
    // Setting byte 0 to 0x7F declares a length far beyond the buffer.
    longerThanItIs[0] = 0x7F;
    for (const Case& c : std::vector<Case>{
             {"a status reply", sendout::Encode(sendout::StatusReply{})},
             {"cut in a name", cutInAName},
             {"more entries than bytes", countBeyond},
             {"declared longer than it is", longerThanItIs},
             {"empty", {}},
         }) {
        // Every refused payload leaves the list exactly as it was: no partial names and no
        // selection.
        video::RemoteList other;
        other.names << "Earlier";
        EXPECT_FALSE(video::TakeListPage(c.payload.data(), c.payload.size(), other, last, count)) << c.name;
        EXPECT_EQ(other.names, QStringList{"Earlier"}) << c.name;
        EXPECT_TRUE(other.selected.isEmpty()) << c.name;
    }
}

// Page 2 never answers, and with a single try the reading stops incomplete, keeping only page 1's
// names.
TEST_F(SendOutRequests, AnUnansweredPageEndsTheReading) {
    std::vector<QByteArray> names(100, QByteArray(30, 'n'));
    Answer([names](const sendout::Bytes& request) {
        if (auto page = sendout::DecodePageRequest(request.data(), request.size()); page && page->page == 2)
            return std::vector<busdev::Reply>{};
        return ServeList(names, request);
    });
    video::Timing() = {1000, 1}; // the first page's answer may come late
    const video::RemoteList list = video::ReadClientList(S, D, 0);
    EXPECT_FALSE(list.complete);
    EXPECT_EQ(list.names.size(), 34); // the first page's 34 entries of 32 bytes
}

} // namespace
