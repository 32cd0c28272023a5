// The water heater and the on/off devices against simulated devices: the
// heater's switch and status picture, the on/off lists and their paging.
#include "zone_commands_test.h"

using namespace zonetest;

namespace {

// These colours fill the pictures written in SetUp; Looks matches a picture's centre pixel to a
// colour within 40 on each channel.
const QColor kUnknownColour(90, 90, 200), kRunColour(220, 60, 40), kStoppedColour(40, 160, 60);
const QColor kFanOnColour(240, 240, 60), kFanOffColour(30, 30, 120), kBlankColour(200, 200, 200);
// System 5 is the Fan kind in the language texts; kind 11 gets its own System row in the paging
// test.
constexpr int kFan = 5, kBlankKind = 11;

class ZoneDevices : public ZoneCommandsTest {
  protected:
    void SetUp() override {
        ZoneCommandsTest::SetUp();
        WritePicture("ScreenPic0/ByZone/WaterHeater/Unknow.jpg", kUnknownColour);
        WritePicture("ScreenPic0/ByZone/WaterHeater/Run.jpg", kRunColour);
        WritePicture("ScreenPic0/ByZone/WaterHeater/OFF.jpg", kStoppedColour);
        WritePicture("ScreenPic0/System/ONOFF/Fan on.jpg", kFanOnColour);
        WritePicture("ScreenPic0/System/ONOFF/Fan off.jpg", kFanOffColour);
        WritePicture("ScreenPic0/System/ONOFF/Blank button.jpg", kBlankColour);
        Room(1, 1);
        Room(2, 2);
    }
    // One heater row for a room, on kSubnet, switched through the given relay channel.
    void AddWaterHeater(int room, int device, int channel) {
        Sql("insert into Address_WaterHeater_Of_Room (RoomID, SubNetID, DeviceID, Channel) values (?, ?, ?, "
            "?)",
            {room, kSubnet, device, channel});
    }
    // The names file's keys are room-system-id followed by R for the name, O for the ON caption
    // and F for the OFF caption, so 1-5-1-R names device 1 of the fan kind in room 1 Ceiling fan.
    void AddDevice(int room, int system, int id, int order) {
        Sql("insert into Address_OtherOnOffDevices_Of_Room (RoomID, SystemID, ID, OrderID) values (?, ?, ?, "
            "?)",
            {room, system, id, order});
    }
    // ON and OFF rows live in separate tables, both owned by RoomID, SystemID and ID.
    void AddOnRow(int room, int system, int id, int objectID, const CommandRow& r) {
        AddRow("OnOffDevice_Object_ON", {"RoomID", "SystemID", "ID"}, {room, system, id}, objectID, r);
    }
    void AddOffRow(int room, int system, int id, int objectID, const CommandRow& r) {
        AddRow("OnOffDevice_Object_Off", {"RoomID", "SystemID", "ID"}, {room, system, id}, objectID, r);
    }
    // Type 4 goes out as 0x0031 with payload {channel, level, 0, 0}; for example Channel(12, 1, 0)
    // sends {1, 0, 0, 0}.
    static CommandRow Channel(uint8_t device, int channel, int level) {
        return {.device = device, .type = 4, .p1 = channel, .p2 = level};
    }
    bool HeaterShows(const QColor& colour) const {
        return Looks(WaterHeater().imgStatusOfWaterHeater->Picture(), colour);
    }
    // The status image's tag holds one of the panel's state constants.
    int HeaterTag() const { return ui::Tag(WaterHeater().imgStatusOfWaterHeater); }
    QString HeaterText() const { return WaterHeater().lblStatusOfWaterHeater->text(); }
    void Refresh() { page->RefreshDeviceStatus(page->CurrentRoomID); }
};

TEST_F(ZoneDevices, TheWaterHeaterSwitchesWith0031AndShowsItsState) {
    Systems(1, {1, 20});
    AddWaterHeater(1, 14, 2);
    // Device 14 is a simulated four-channel dimmer standing as the heater's relay.
    auto& relay = Dimmer(14, 4);
    StartDevices();
    Open(1);
    ASSERT_FALSE(WaterHeater().isHidden());
    EXPECT_EQ(WaterHeater().lblWaterHeaterTitle->text(), "Water heater");
    EXPECT_EQ(HeaterTag(), zone::WaterHeaterPanel::kNotRead);
    EXPECT_TRUE(HeaterShows(kUnknownColour));
    EXPECT_EQ(HeaterText(), "--");
    // Set because room 1 has a heater row; in room 2 it is false.
    EXPECT_TRUE(DeviceReadState.WaterHeaterPresent);

    Click(WaterHeater().imgWaterHeaterON);
    auto sent = Sent(0x0031);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].targetDevice, 14);
    // The heater's channel 2 at level 100.
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{2, 100, 0, 0}));
    EXPECT_EQ(HeaterTag(), zone::WaterHeaterPanel::kRunning);
    EXPECT_TRUE(HeaterShows(kRunColour));
    EXPECT_EQ(HeaterText(), "Running");
    EXPECT_TRUE(WaterHeater().imgWaterHeaterON->isEnabled());

    // The caption switches as its button does.
    sim->ClearJournal();
    Click(WaterHeater().lblWaterHeaterOFF);
    sent = Sent(0x0031);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{2, 0, 0, 0}));
    EXPECT_EQ(HeaterTag(), zone::WaterHeaterPanel::kOff);
    EXPECT_TRUE(HeaterShows(kStoppedColour));
    EXPECT_EQ(HeaterText(), "Stopped");

    // The status read: any level on its channel reads as running.
    {
        auto lock = sim->Lock();
        // levels[1] is channel 2, so 37 reads as running.
        relay.levels = {0, 37, 0, 0};
    }
    sim->ClearJournal();
    Refresh();
    EXPECT_EQ(HeaterTag(), zone::WaterHeaterPanel::kRunning);
    EXPECT_TRUE(HeaterShows(kRunColour));
    Flush();
    // The read is a single 0x0033 to the relay.
    EXPECT_EQ(SentTo(0x0033, 14).size(), 1u);

    // Unanswered: one send, and the state stays as shown; a failed switch too.
    relay.behaviour = busdev::Behaviour::Silent;
    SilentWaits();
    sim->ClearJournal();
    Refresh();
    Click(WaterHeater().imgWaterHeaterOFF);
    Flush();
    // The read is sent only once, while the unanswered switch goes out three times.
    EXPECT_EQ(SentTo(0x0033, 14).size(), 1u);
    EXPECT_EQ(Sent(0x0031).size(), 3u);
    // Neither the failed read nor the failed OFF changes the Running shown.
    EXPECT_EQ(HeaterTag(), zone::WaterHeaterPanel::kRunning);
    EXPECT_EQ(HeaterText(), "Running");
}

TEST_F(ZoneDevices, AChannelTheReplyHasNoLevelForLeavesTheStateAndARoomWithoutHeaterSendsNothing) {
    Systems(1, {1, 20});
    // Channel 9 lies beyond the relay's four levels, so the reply has no level for it and the
    // state stays not read.
    AddWaterHeater(1, 14, 9); // the relay has four channels
    Dimmer(14, 4);
    StartDevices();
    Open(1);
    Refresh();
    EXPECT_EQ(HeaterTag(), zone::WaterHeaterPanel::kNotRead);
    EXPECT_TRUE(HeaterShows(kUnknownColour));

    Click(page->imgRoom[1]); // room 2 has none
    EXPECT_TRUE(WaterHeater().isHidden());
    EXPECT_FALSE(DeviceReadState.WaterHeaterPresent);
    sim->ClearJournal();
    // Called directly because Click refuses a hidden widget; with no heater in room 2 nothing is
    // sent.
    WaterHeater().imgWaterHeaterONClick();
    Refresh();
    Flush();
    EXPECT_TRUE(Sent(0x0031).empty());
    EXPECT_TRUE(Sent(0x0033).empty());
}

TEST_F(ZoneDevices, AnOnOffListStopsAtItsFirstSilentDevice) {
    Systems(1, {kFan});
    AddDevice(1, kFan, 1, 1);
    // Three ON rows to devices 12, 14 and 15, of which 14 stays silent.
    AddOnRow(1, kFan, 1, 1, Channel(12, 1, 100));
    AddOnRow(1, kFan, 1, 2, Channel(14, 1, 100));
    AddOnRow(1, kFan, 1, 3, Channel(15, 1, 100));
    AddOffRow(1, kFan, 1, 1, Channel(12, 1, 0));
    Dimmer(12, 2);
    Dimmer(14, 2).behaviour = busdev::Behaviour::Silent;
    Dimmer(15, 2);
    StartDevices();
    Open(1);
    ASSERT_FALSE(OnOff().isHidden());
    EXPECT_EQ(OnOff().OnHint(0), "1-1-12-4-1-100-0-0;2-1-14-4-1-100-0-0;3-1-15-4-1-100-0-0");
    // One wait for both devices: a second for the first one's answer, three
    // for the silent one's sends.
    bus::Timing().ReplyTimeoutMs = 1000;

    Click(OnOff().imgRelayOn[0]);
    Flush();
    EXPECT_EQ(SentTo(0x0031, 12).size(), 1u);
    EXPECT_EQ(SentTo(0x0031, 14).size(), 3u); // waited for, three sends
    // Device 15 never gets its row: the list stops at the silent device 14.
    EXPECT_TRUE(SentTo(0x0031, 15).empty());
    // The button is enabled again once the list has stopped.
    EXPECT_TRUE(OnOff().imgRelayOn[0]->isEnabled());

    sim->ClearJournal();
    // The OFF caption sends the single OFF row, channel 1 at level 0.
    Click(OnOff().lblRelayOff[0]);
    Flush();
    ASSERT_EQ(Sent(0x0031).size(), 1u);
    EXPECT_EQ(Sent(0x0031)[0].payload, (std::vector<uint8_t>{1, 0, 0, 0}));
}

TEST_F(ZoneDevices, PressingAButtonOrItsCaptionFramesTheButtonUntilReleased) {
    Systems(1, {kFan});
    AddWaterHeater(1, 14, 2);
    AddDevice(1, kFan, 1, 1);
    AddDevice(1, kFan, 2, 2);
    // No simulated devices are added, so every wait ends unanswered.
    SilentWaits(); // nobody answers
    StartDevices();
    Open(1);
    ASSERT_FALSE(WaterHeater().isHidden());
    ASSERT_FALSE(OnOff().isHidden());
    const std::pair<const char*, const char*> heater[] = {{"imgWaterHeaterOFF", "imgWaterHeaterOFF"},
                                                          {"lblWaterHeaterON", "imgWaterHeaterON"},
                                                          {"lblWaterHeaterOFF", "imgWaterHeaterOFF"}};
    for (const auto& [pressed, framed] : heater)
        ExpectFeedback(pressed, framed, "shape_l_wh");
    // The relay controls of both device slots frame beside the shape_L_others shape.
    const std::pair<const char*, const char*> relays[] = {{"imgRelayOff2", "imgRelayOff2"},
                                                          {"lblRelayOn1", "imgRelayOn1"},
                                                          {"lblRelayOff1", "imgRelayOff1"},
                                                          {"lblRelayOn2", "imgRelayOn2"},
                                                          {"lblRelayOff2", "imgRelayOff2"}};
    for (const auto& [pressed, framed] : relays)
        ExpectFeedback(pressed, framed, "shape_L_others");
}

TEST_F(ZoneDevices, ThreeDevicesShowTwoAPageWithTheirNamesAndTheKindsPictures) {
    Systems(1, {kFan, kBlankKind});
    // Kind 11 is named Pump and has empty ON and OFF picture names.
    Sql("insert into System (ID, RemarkLanguage1, PicName, PicNameForON, PicNameForOFF) values (?, ?, ?, ?, "
        "?)",
        {kBlankKind, "Pump", "Pump.jpg", "", ""});
    // Three fan devices with orders 1 to 3; a page holds two of them.
    AddDevice(1, kFan, 1, 1);
    AddDevice(1, kFan, 2, 2);
    AddDevice(1, kFan, 3, 3);
    AddDevice(1, kBlankKind, 1, 1);
    StartDevices();
    Open(1);
    ASSERT_EQ(page->CurrentSystemID, kFan);
    ASSERT_FALSE(OnOff().isHidden());
    EXPECT_EQ(OnOff().lblRelayName[0]->text(), "Ceiling fan");
    EXPECT_EQ(OnOff().lblRelayOn[0]->text(), "Fan on");
    EXPECT_EQ(OnOff().lblRelayOff[0]->text(), "Fan off");
    EXPECT_EQ(OnOff().lblRelayName[1]->text(), "Desk fan");
    EXPECT_TRUE(Looks(OnOff().imgRelayOn[0]->Picture(), kFanOnColour));
    EXPECT_TRUE(Looks(OnOff().imgRelayOff[1]->Picture(), kFanOffColour));
    // More devices follow, so the next-page arrow shows and the previous-page arrow is hidden.
    EXPECT_FALSE(OnOff().imgNextPageOfRelay->isHidden());
    EXPECT_TRUE(OnOff().imgLastPageOfRelay->isHidden());

    // The second page holds only Window fan, so slot 1 is hidden.
    Click(OnOff().imgNextPageOfRelay);
    EXPECT_EQ(OnOff().lblRelayName[0]->text(), "Window fan");
    EXPECT_TRUE(OnOff().lblRelayName[1]->isHidden());
    EXPECT_TRUE(OnOff().imgRelayOn[1]->isHidden());
    EXPECT_TRUE(OnOff().imgNextPageOfRelay->isHidden());
    EXPECT_FALSE(OnOff().imgLastPageOfRelay->isHidden());
    // Going back restores the first page's two devices.
    Click(OnOff().imgLastPageOfRelay);
    EXPECT_EQ(OnOff().lblRelayName[1]->text(), "Desk fan");

    // A kind without pictures shows the folder's blank button; a device
    // without rows does nothing.
    Click(page->imgSystem[1]);
    ASSERT_EQ(page->CurrentSystemID, kBlankKind);
    ASSERT_FALSE(OnOff().isHidden());
    // With no ON picture named, the folder's Blank button.jpg is shown.
    EXPECT_TRUE(Looks(OnOff().imgRelayOn[0]->Picture(), kBlankColour));
    EXPECT_TRUE(OnOff().imgNextPageOfRelay->isHidden());
    // The Pump device has no ON rows, so nothing is sent.
    Click(OnOff().imgRelayOn[0]);
    Flush();
    EXPECT_TRUE(Sent(0x0031).empty());

    // A kind the room has no devices of shows no panel.
    page->SelectSystem(1, 6);
    EXPECT_TRUE(OnOff().isHidden());
}

} // namespace
