// The TV and DVD panels against simulated devices: buttons send their rows
// once each with the rows' delays, the power status read and its texts.
#include "zone_commands_test.h"

#include <QElapsedTimer>

using namespace zonetest;

namespace {

// Device IDs on kSubnet: the two power sensors the status reads go to and the emitter that takes
// the button codes; kDvdSensor + 1 is used in room 2 without a simulated device behind it.
constexpr uint8_t kTvSensor = 60, kDvdSensor = 61, kEmitter = 70;

// Room 1 lists systems 2 and 3 and room 2 only system 3; clicking imgSystem[1] in room 1 selects
// system 3 and shows the DVD panel, so 2 opens on the TV panel.
class ZoneTvDvd : public ZoneCommandsTest {
  protected:
    void SetUp() override {
        ZoneCommandsTest::SetUp();
        Room(1, 1);
        Room(2, 2);
        Systems(1, {2, 3});
        Systems(2, {3});
    }
    // TV rows are owned by RoomID and TVButtonsID and DVD rows by RoomID and ButtonsID; objectID
    // leads each entry of the button's hint.
    void AddTvRow(int room, int button, int objectID, const CommandRow& r) {
        AddRow("Address_TV_Of_Room", {"RoomID", "TVButtonsID"}, {room, button}, objectID, r);
    }
    void AddDvdRow(int room, int button, int objectID, const CommandRow& r) {
        AddRow("Address_DVD_Of_Room", {"RoomID", "ButtonsID"}, {room, button}, objectID, r);
    }
    // A room's row in a power-status table turns the status read on for that panel; enabled
    // defaults to 1.
    void EnableStatus(const QString& table, int room, int enabled = 1) {
        Sql(QString("insert into %1 (RoomID, Enabled) values (?, ?)").arg(table), {room, enabled});
    }
    // A generic command (0xE3D4) row to a device.
    static CommandRow Code(uint8_t device, int code, int delay = 0) {
        // Type 9 goes out as 0xE3D4 with payload {code, 1}; for example Code(kEmitter, 2, 80)
        // sends {2, 1} and the next row waits 80 ms.
        return {.device = device, .type = 9, .p1 = code, .p2 = 1, .delay = delay};
    }
    // A sensor whose state is above the threshold reads Off and one at or below it reads On; the
    // reference lets a test change the state later under sim->Lock().
    busdev::PowerSensor& Sensor(uint8_t device, uint8_t state, uint8_t threshold) {
        auto& sensor = sim->Add<busdev::PowerSensor>(kSubnet, device);
        sensor.state = state;
        sensor.threshold = threshold;
        return sensor;
    }
    QString TvStatus() const { return TV().lblStatusValue->text(); }
    QString DvdStatus() const { return DVD().lblStatusValue->text(); }
    void Refresh() { page->RefreshDeviceStatus(page->CurrentRoomID); }
    // The operation codes of the whole journal in arrival order, so a test can check the order of
    // a read's requests.
    std::vector<uint16_t> Ops() const {
        std::vector<uint16_t> ops;
        for (const auto& f : sim->Journal())
            ops.push_back(f.op);
        return ops;
    }
};

TEST_F(ZoneTvDvd, PressingAButtonOrItsCaptionFramesTheButtonUntilReleased) {
    StartDevices();
    Open(1);
    ASSERT_FALSE(TV().isHidden());
    // Each pair is the control pressed and the image that must be framed; a caption frames its
    // button's image.
    const std::pair<const char*, const char*> tv[] = {
        {"imgTVMute", "imgTVMute"}, {"lblONTV", "imgTVON"}, {"lblTV5", "imgTV5"}, {"lblTVOK", "imgTVOK"}};
    for (const auto& [pressed, framed] : tv)
        ExpectFeedback(pressed, framed, "shape_L_TV");
    Click(page->imgSystem[1]);
    ASSERT_EQ(page->CurrentSystemID, 3);
    const std::pair<const char*, const char*> dvd[] = {
        {"imgDVDPlay", "imgDVDPlay"}, {"lblOnDVD", "imgDVDOn"},     {"lblOffDVD", "imgDVDOff"},
        {"lblMuteDVD", "imgDVDMute"}, {"lblMenuDVD", "imgDVDMenu"}, {"lblOKDVD", "imgDVDOK"}};
    for (const auto& [pressed, framed] : dvd)
        ExpectFeedback(pressed, framed, "shape_L_DVD");
}

TEST_F(ZoneTvDvd, AButtonSendsItsRowsInOrderWithTheirDelaysAndNeverResends) {
    // Button 1 of room 1 gets three rows, two generic codes with delays of 120 and 80 ms and then
    // a type 8 row.
    AddTvRow(1, 1, 1, Code(kEmitter, 1, 120));
    AddTvRow(1, 1, 2, Code(kEmitter, 2, 80));
    AddTvRow(1, 1, 3, {.device = kEmitter, .type = 8, .p1 = 3, .p2 = 4});
    // The emitter stays silent: a waiting list would send every row again.
    sim->Add<busdev::CommandModule>(kSubnet, kEmitter).behaviour = busdev::Behaviour::Silent;
    StartDevices();
    Open(1);
    ASSERT_FALSE(TV().isHidden());
    // Each hint entry is objectID-subnet-device-type-p1-p2-p3-delay, so the first row reads
    // 1-1-70-9-1-1-0-120.
    EXPECT_EQ(TV().ButtonHint(1), "1-1-70-9-1-1-0-120;2-1-70-9-2-1-0-80;3-1-70-8-3-4-0-0");
    EXPECT_EQ(TV().ButtonHint(2), "");

    QElapsedTimer clock;
    clock.start();
    Click(TV().Button(1));
    // Read before Flush so it covers only the time the click blocked.
    const qint64 sending = clock.elapsed();
    Flush();
    const auto codes = Sent(0xE3D4);
    // Exactly two frames although the emitter never answers, so nothing was sent again.
    ASSERT_EQ(codes.size(), 2u);
    EXPECT_EQ(codes[0].payload, (std::vector<uint8_t>{1, 1}));
    EXPECT_EQ(codes[1].payload, (std::vector<uint8_t>{2, 1}));
    const auto last = Sent(0xF116);
    ASSERT_EQ(last.size(), 1u);
    // The type 8 row goes out as 0xF116 with its p1 and p2 as the payload.
    EXPECT_EQ(last[0].payload, (std::vector<uint8_t>{3, 4}));
    // Each row waits its delay before the next goes out: the touch returns
    // only after both delays. (The simulator's receive times are not used: a
    // busy machine can deliver a row late and shorten the gap after it.)
    EXPECT_GE(sending, 120 + 80);
    EXPECT_TRUE(TV().Button(1)->isEnabled());

    // The caption runs the same list; a button without rows sends nothing.
    sim->ClearJournal();
    Click(TV().Caption(1));
    Click(TV().Button(2));
    Flush();
    EXPECT_EQ(Sent(0xE3D4).size(), 2u);
    EXPECT_EQ(Sent(0xF116).size(), 1u);
}

TEST_F(ZoneTvDvd, TheStatusReadSendsD970ThenD974AndShowsOnOrOff) {
    EnableStatus("Address_TV_Enable_of_Reading_Power_Status", 1);
    // The ON row goes to the sensor itself, and the read is addressed to that same device.
    AddTvRow(1, 1, 1, Code(kTvSensor, 1));
    auto& sensor = Sensor(kTvSensor, 20, 10);
    StartDevices();
    Open(1);
    EXPECT_FALSE(TV().lblStatus->isHidden());
    EXPECT_FALSE(TV().lblStatusValue->isHidden());
    EXPECT_EQ(TvStatus(), "--");
    // Cleared after opening so Ops holds only the read's frames and the flush marker.
    sim->ClearJournal();

    Refresh();
    EXPECT_EQ(TvStatus(), "Off"); // a state above the threshold
    Flush();
    auto ops = Ops();
    // Flush sends its marker last, so it is the final entry.
    ops.pop_back(); // the flush marker
    EXPECT_EQ(ops, (std::vector<uint16_t>{0xD970, 0xD974}));
    EXPECT_EQ(SentTo(0xD970, kTvSensor).size(), 1u);
    EXPECT_EQ(SentTo(0xD974, kTvSensor).size(), 1u);

    // Equal values read as on; the ON button switches the sensor's appliance.
    {
        auto lock = sim->Lock();
        // Equal to the threshold of 10.
        sensor.state = 10;
    }
    Refresh();
    EXPECT_EQ(TvStatus(), "On");
    {
        auto lock = sim->Lock();
        // The sensor now reports its off state; the next read still shows On after the button's
        // code reaches the sensor.
        sensor.state = sensor.offState;
    }
    Click(TV().Button(1));
    Refresh();
    EXPECT_EQ(TvStatus(), "On");
}

TEST_F(ZoneTvDvd, NothingFollowsASilentD970AndTheStatusShowsNotRead) {
    EnableStatus("Address_TV_Enable_of_Reading_Power_Status", 1);
    AddTvRow(1, 1, 1, Code(kTvSensor, 1));
    // State 0 is at or below the threshold of 10, so the first read shows On.
    auto& sensor = Sensor(kTvSensor, 0, 10);
    StartDevices();
    Open(1);
    Refresh();
    ASSERT_EQ(TvStatus(), "On");
    sim->ClearJournal();

    sensor.behaviour = busdev::Behaviour::Silent;
    // Shortens the reply waits so the unanswered read ends quickly.
    SilentWaits();
    Refresh();
    Flush();
    EXPECT_EQ(Sent(0xD970).size(), 3u); // with retries
    EXPECT_TRUE(Sent(0xD974).empty());
    // A failed read clears the earlier On back to "--".
    EXPECT_EQ(TvStatus(), "--");
}

TEST_F(ZoneTvDvd, NoStatusIsReadWithoutItsEnableRowOrWithoutOnRows) {
    // The TV's ON button has a row but no enable row exists for the TV, so its status labels stay
    // hidden.
    AddTvRow(1, 1, 1, Code(kTvSensor, 1));
    EnableStatus("Address_DVD_Enable_of_Reading_Power_Status", 1); // the DVD's ON button has no rows
    Sensor(kTvSensor, 0, 10);
    StartDevices();
    Open(1);
    EXPECT_TRUE(TV().lblStatus->isHidden());
    EXPECT_TRUE(TV().lblStatusValue->isHidden());
    Refresh();
    Click(page->imgSystem[1]); // DVD
    ASSERT_FALSE(DVD().isHidden());
    EXPECT_FALSE(DVD().lblStatusValue->isHidden());
    Refresh();
    Flush();
    // Neither panel sends a read, one lacking its enable row and the other lacking ON rows.
    EXPECT_TRUE(Sent(0xD970).empty());
    EXPECT_EQ(DvdStatus(), "--");
}

TEST_F(ZoneTvDvd, DvdButtonsTakeTheirRowsAndTheStatusStartsNotReadInEveryRoom) {
    EnableStatus("Address_DVD_Enable_of_Reading_Power_Status", 1);
    EnableStatus("Address_DVD_Enable_of_Reading_Power_Status", 2);
    AddDvdRow(1, 1, 1, Code(kDvdSensor, 1));
    AddDvdRow(1, 9, 2, Code(kEmitter, 9));
    AddDvdRow(1, 9, 3, Code(kEmitter, 10));
    AddDvdRow(1, 16, 4, Code(kEmitter, 16));
    // Button 19 is not on the DVD panel, so its row appears in no hint.
    AddDvdRow(1, 19, 5, Code(kEmitter, 19)); // no such button
    // Room 2's ON row goes to device 62, which has no simulated device, so its read never gets an
    // answer.
    AddDvdRow(2, 1, 1, Code(kDvdSensor + 1, 1));
    Sensor(kDvdSensor, 0, 10);
    sim->Add<busdev::CommandModule>(kSubnet, kEmitter);
    StartDevices();
    Open(1);
    Click(page->imgSystem[1]);
    ASSERT_FALSE(DVD().isHidden());
    EXPECT_TRUE(TV().isHidden());
    EXPECT_EQ(DVD().ButtonHint(9), "2-1-70-9-9-1-0-0;3-1-70-9-10-1-0-0");
    EXPECT_EQ(DVD().ButtonHint(16), "4-1-70-9-16-1-0-0");
    EXPECT_EQ(DVD().ButtonHint(19), "");
    EXPECT_EQ(Find<QLabel>(page.get(), "lblOKDVD")->text(), "OK");

    // imgDVDPlay sends button 9's two rows and the OK caption sends button 16's row, in that
    // order.
    Click(Find<ui::TImage>(page.get(), "imgDVDPlay"));
    Click(Find<QLabel>(page.get(), "lblOKDVD"));
    Flush();
    const auto codes = Sent(0xE3D4);
    ASSERT_EQ(codes.size(), 3u);
    EXPECT_EQ(codes[0].payload[0], 9);
    EXPECT_EQ(codes[1].payload[0], 10);
    EXPECT_EQ(codes[2].payload[0], 16);

    Refresh();
    // Sensor 61 is at state 0 with a threshold of 10, so the read shows On.
    EXPECT_EQ(DvdStatus(), "On");
    // Another room: its device has not been read (its sensor does not answer).
    Click(page->imgRoom[1]);
    ASSERT_FALSE(DVD().isHidden());
    EXPECT_EQ(DvdStatus(), "--");
}

} // namespace
