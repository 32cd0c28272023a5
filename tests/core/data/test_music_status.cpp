// The NUVO zone and source status readers against a simulated RS232 gateway
// that forwards the NUVO system's status texts (0xEF02).
#include "core/bus/receive.h"
#include "core/bus/requests.h"
#include "core/bus/socket.h"
#include "core/bus/bus_state.h"
#include "core/data/music_status.h"
#include "core/ui/message_log.h"
#include "tests/support/harness.h"
#include "tools/busdev/busdev.h"
#include "tools/busdev/models.h"

#include <QPlainTextEdit>
#include <functional>
#include <type_traits>

namespace {

// S is the subnet the test's bus starts on and the subnet of every status row; Gateway is the
// device ID those rows address, and Commands() keeps only the journal entries sent to it.
constexpr uint8_t S = 1, Gateway = 40;

// A gateway whose NUVO system stays quiet for the first few commands, then
// reports as usual.
class QuietAtFirst : public busdev::NuvoGateway {
  public:
    // quietCommands is how many answered commands get only their acknowledgement: 1 leaves the
    // first send of a row without a status text, 100 keeps the gateway textless for a whole test.
    QuietAtFirst(uint8_t subnet, uint8_t device, int quietCommands)
        : NuvoGateway(subnet, device), quiet(quietCommands) {}
    // The base gateway builds its replies first; while quiet is positive, a non-empty reply list
    // is cut to its first entry. A command the base gateway does not answer at all leaves quiet
    // unchanged.
    std::vector<busdev::Reply> Handle(const busdev::Received& frame) override {
        auto replies = NuvoGateway::Handle(frame);
        if (!replies.empty() && quiet > 0) {
            --quiet;
            replies.resize(1); // the acknowledgement only
        }
        return replies;
    }
    // Commands still to be answered with the acknowledgement only; it drops by one per command
    // that had replies.
    int quiet;
};

class MusicStatusTest : public support::Harness {
  protected:
    // The command databases and language text are opened before the bus starts on subnet S. The
    // timing and status-wait values set here stay in force for the whole test unless the test
    // overrides them.
    void SetUp() override {
        Harness::SetUp();
        OpenCommandDatabases();
        OpenLanguageText({});
        StartBus(QStringLiteral("127.0.0.2"), S);
        // Waits long enough for a busy machine's answers; the tests whose
        // gateway never answers shorten them.
        bus::Timing() = {1000, 3};
        // How long a reader waits for the status text after a row is acknowledged; tests where no
        // text ever comes cut it to 200 so their repeated sends finish quickly.
        data::MusicRead().StatusWaitMs = 1000;
        Devices(QStringLiteral("127.0.0.41"));

        // Room 3 plays NUVO zone 2; room 4 has no zone. Zone 2 is read with a
        // 0xE3D4 row; source 1 with two 0xF116 rows.
        Sql(QStringLiteral(
            "insert into Address_Music_Using_ZoneID_Of_NUVO(RoomID, UsingZoneID) values(3, 2)"));
        // Zone 2 gets two rows; the loader keeps both, so ZoneStatusRead.Rows has size 2, yet only
        // this first row's payload {7, 2} is ever sent.
        StatusRow("Macro_Music_Read_Zone_Status", "ZoneID", 2, 1, 9, 7, 2);
        StatusRow("Macro_Music_Read_Zone_Status", "ZoneID", 2, 2, 9, 7, 99); // never sent: first row only
        // Source 1 gets two rows that are both sent in OrderID order, as payloads {5, 1} and {6,
        // 1}.
        StatusRow("Macro_Music_Read_Source_Status", "SourceID", 1, 1, 8, 5, 1);
        StatusRow("Macro_Music_Read_Source_Status", "SourceID", 1, 2, 8, 6, 1);
    }
    // ObjectID and OrderID both take the object number, so rows are ordered by it; every row
    // targets subnet S and device Gateway, and DelayMS is left out, so it is read back as 0.
    void StatusRow(const char* table, const char* key, int id, int object, int type, int p1, int p2) {
        Sql(QStringLiteral(
                 "insert into %1(%2, ObjectID, OrderID, SubNetID, DeviceID, CommandTypeID, FirstParameter, "
                 "SecondParameter) values(%3, %4, %4, %5, %6, %7, %8, %9)")
                 .arg(QLatin1String(table), QLatin1String(key))
                 .arg(id)
                 .arg(object)
                 .arg(S)
                 .arg(Gateway)
                 .arg(type)
                 .arg(p1)
                 .arg(p2));
    }
    // Adds the gateway (NUVO zone 2), lets the test set it up, then starts
    // the simulator's thread.
    template <class T = busdev::NuvoGateway, class... Args>
    void StartGateway(const std::type_identity_t<std::function<void(T&)>>& configure = {}, Args... args) {
        // The zone is set to 2 before configure runs, so a test can still move the gateway to
        // another zone, as the zone-5 test does.
        T& gateway = sim->Add<T>(S, Gateway, args...);
        gateway.zone = 2;
        if (configure) configure(gateway);
        // The simulator's thread starts only after the configure callback, so it runs with the
        // fields the test chose.
        ASSERT_TRUE(sim->Start());
    }
    // Journal entries aimed at the gateway in the order they arrived; their count is the number of
    // sends a reader made.
    std::vector<busdev::Received> Commands() {
        std::vector<busdev::Received> out;
        for (const auto& r : sim->Journal())
            if (r.targetDevice == Gateway) out.push_back(r);
        return out;
    }

    // The memo box the readers write into.
    data::MemoSink Memo() {
        // Each line a reader reports goes through ui::AddMemoLine into memo, whose plain text the
        // tests compare; the stored lines carry a "1." numbering.
        return [this](const QString& line) { ui::AddMemoLine(&memo, line); };
    }

    QPlainTextEdit memo;
};

// Room 4 has no zone row: the lookup gives an empty text, the load fails with a message and leaves
// ZoneID at 0, and a read after that failed load refuses with a message of its own. A room text
// with SQL appended loads nothing, and no command reaches the gateway.
TEST_F(MusicStatusTest, RoomWithoutZoneReadsNothing) {
    StartGateway();
    EXPECT_EQ(GetNUVOZoneOfRoom({}, QStringLiteral("4")), "");
    EXPECT_FALSE(LoadZoneStatusObjects(Memo(), QStringLiteral("4")));
    EXPECT_EQ(
        memo.toPlainText(),
        "1.You did not set zone ID for the music of current room!\n(go to \"settings\" page,select \"Device "
        "configuration\",select room,select music,go to tab \"Zone ID\")");
    EXPECT_EQ(MusicState.ZoneStatusRead.ZoneID, 0);
    memo.clear();
    EXPECT_FALSE(ReadZoneStatus(Memo()));
    EXPECT_EQ(memo.toPlainText(), "1.You did not set zone ID for this room!");
    EXPECT_FALSE(LoadZoneStatusObjects({}, QStringLiteral("3; drop table Room")));
    EXPECT_TRUE(Commands().empty());
}

// The gateway reports source 3 at volume 35; a single send of the first zone row sets Power,
// Source and Volume and their Updated flags, and a successful read writes nothing to the memo.
TEST_F(MusicStatusTest, ZoneStatusComesWithTheGatewaysText) {
    StartGateway([](busdev::NuvoGateway& g) {
        g.source = 3;
        g.volume = 35;
    });
    ASSERT_TRUE(LoadZoneStatusObjects(Memo(), QStringLiteral("3")));
    const auto& read = MusicState.ZoneStatusRead;
    EXPECT_EQ(read.ZoneID, 2);
    ASSERT_EQ(read.Rows.size(), 2u);
    EXPECT_EQ(read.Rows[0].CommandTypeID, 9);
    EXPECT_EQ(read.Rows[0].DeviceID, Gateway);
    EXPECT_EQ(read.Rows[0].DelayMS, 0);

    EXPECT_TRUE(ReadZoneStatus(Memo()));
    EXPECT_EQ(read.Updated, 1);
    EXPECT_EQ(read.Power, 1);
    EXPECT_EQ(read.Source, 3);
    EXPECT_EQ(read.SourceUpdated, 1);
    EXPECT_EQ(read.Volume, 35);
    EXPECT_EQ(read.VolumeUpdated, 1);
    const auto sent = Commands();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].op, 0xE3D4);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{7, 2}));
    EXPECT_TRUE(memo.toPlainText().isEmpty());
}

// With one quiet command, the first send gets only the acknowledgement, so the reader sends the
// row again and gets the text on that second send.
TEST_F(MusicStatusTest, StatusTextAfterTheSecondSend) {
    StartGateway<QuietAtFirst>({}, 1);
    ASSERT_TRUE(LoadZoneStatusObjects(Memo(), QStringLiteral("3")));
    EXPECT_TRUE(ReadZoneStatus(Memo()));
    EXPECT_EQ(Commands().size(), 2u);
}

// Replies arrive 200 ms late, inside both 1000 ms waits, so one send is enough.
TEST_F(MusicStatusTest, LateGatewayIsStillHeard) {
    StartGateway([](busdev::NuvoGateway& g) {
        g.behaviour = busdev::Behaviour::Slow;
        g.slowMs = 200; // acknowledgement and texts late, but within the waits
    });
    ASSERT_TRUE(LoadZoneStatusObjects(Memo(), QStringLiteral("3")));
    EXPECT_TRUE(ReadZoneStatus(Memo()));
    EXPECT_EQ(Commands().size(), 1u);
}

// The gateway answers for zone 5, so no text for zone 2 comes; after three sends the read fails
// and Updated stays 0.
TEST_F(MusicStatusTest, TextOfAnotherZoneOrNoTextFailsAfterThreeSends) {
    StartGateway([](busdev::NuvoGateway& g) { g.zone = 5; });
    data::MusicRead().StatusWaitMs = 200; // no text of zone 2 comes
    ASSERT_TRUE(LoadZoneStatusObjects(Memo(), QStringLiteral("3")));
    EXPECT_FALSE(ReadZoneStatus(Memo()));
    EXPECT_EQ(MusicState.ZoneStatusRead.Updated, 0);
    EXPECT_EQ(Commands().size(), 3u);
}

TEST_F(MusicStatusTest, UnacknowledgedRowFailsAtOnce) {
    StartGateway([](busdev::NuvoGateway& g) { g.behaviour = busdev::Behaviour::Silent; });
    // The wait for an acknowledgement is cut to 150 so the three unanswered sends end quickly.
    bus::Timing() = {150, 3}; // no acknowledgement comes
    ASSERT_TRUE(LoadZoneStatusObjects(Memo(), QStringLiteral("3")));
    EXPECT_FALSE(ReadZoneStatus(Memo()));
    EXPECT_EQ(Commands().size(), 3u); // the request's own three sends, no second attempt
    // Power is set by hand so the source read actually sends; even with silence accepted (true), a
    // row that is never acknowledged makes it fail.
    ASSERT_TRUE(LoadSourceStatusObjects(QStringLiteral("1")));
    MusicState.ZoneStatusRead.Power = 1;
    EXPECT_FALSE(ReadSourceStatus(1, true));
}

// With the zone off, the source read sends nothing yet succeeds: PlayStatus goes from 7 back to
// 255 and SourceID is set to 1.
TEST_F(MusicStatusTest, ZoneThatIsOffReadsNoSource) {
    StartGateway([](busdev::NuvoGateway& g) { g.on = false; });
    ASSERT_TRUE(LoadZoneStatusObjects(Memo(), QStringLiteral("3")));
    ASSERT_TRUE(ReadZoneStatus(Memo()));
    EXPECT_EQ(MusicState.ZoneStatusRead.Power, 0);
    ASSERT_TRUE(LoadSourceStatusObjects(QStringLiteral("1")));
    EXPECT_EQ(MusicState.SourceStatusRead.Rows.size(), 2u);
    MusicState.SourceStatusRead.PlayStatus = 7;
    EXPECT_TRUE(ReadSourceStatus(1, false));
    EXPECT_EQ(MusicState.SourceStatusRead.PlayStatus, 255);
    EXPECT_EQ(MusicState.SourceStatusRead.SourceID, 1);
    EXPECT_EQ(Commands().size(), 1u); // only the zone read
}

// Power is set directly, so no zone read comes first. Loading resets PlayStatus to 255, the read
// sends both source rows in order, and the gateway's play status 2 replaces it. Source 9 has no
// rows, so the load fails and the read succeeds without sending.
TEST_F(MusicStatusTest, SourceStatusWaitsOnceThenSendsTheRest) {
    StartGateway([](busdev::NuvoGateway& g) { g.playStatus = 2; });
    MusicState.ZoneStatusRead.Power = 1;
    ASSERT_TRUE(LoadSourceStatusObjects(QStringLiteral("1")));
    EXPECT_EQ(MusicState.SourceStatusRead.PlayStatus, 255);
    EXPECT_TRUE(ReadSourceStatus(1, false));
    EXPECT_EQ(MusicState.SourceStatusRead.Updated, 1);
    EXPECT_EQ(MusicState.SourceStatusRead.PlayStatus, 2);
    const auto sent = Commands();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].op, 0xF116);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{5, 1}));
    EXPECT_EQ(sent[1].payload, (std::vector<uint8_t>{6, 1}));
    EXPECT_FALSE(LoadSourceStatusObjects(QStringLiteral("9"))); // no rows
    EXPECT_TRUE(ReadSourceStatus(9, false));                    // nothing to send
}

// Every command is acknowledged but never gets a text. Without acceptance the first row is sent
// three times and the read fails; with true, three more sends of that row are accepted, Updated
// becomes 1 and PlayStatus stays 255.
TEST_F(MusicStatusTest, SilentSourceIsAcceptedOnlyWhenAsked) {
    StartGateway<QuietAtFirst>({}, 100);
    data::MusicRead().StatusWaitMs = 200; // no text comes
    MusicState.ZoneStatusRead.Power = 1;
    ASSERT_TRUE(LoadSourceStatusObjects(QStringLiteral("1")));
    EXPECT_FALSE(ReadSourceStatus(1, false));
    EXPECT_EQ(MusicState.SourceStatusRead.Updated, 0);
    EXPECT_EQ(Commands().size(), 3u);
    EXPECT_TRUE(ReadSourceStatus(1, true));
    EXPECT_EQ(MusicState.SourceStatusRead.Updated, 1);
    EXPECT_EQ(MusicState.SourceStatusRead.PlayStatus, 255);
    EXPECT_EQ(Commands().size(), 6u); // the first row three times; the second is never reached
}

} // namespace
