// The light tiles of the zone page against simulated dimmers: switching,
// dimming, the status read and what the tiles show.
#include "zone_test.h"

#include "core/ui/controls.h"

#include <QPlainTextEdit>
#include <QTimer>

using namespace zonetest;

namespace {

class ZoneLights : public ZoneTest {
  protected:
    void SetUp() override {
        ZoneTest::SetUp();
        Room(1, 1);
        Systems(1, {1});
    }
    // Opens room 1 and waits for the first status read of its lights.
    void OpenAndRead(size_t reads = 1) {
        Open(1);
        ASSERT_TRUE(Until([&] { return Sent(0x0033).size() >= reads && Level(0) != "--"; }));
        sim->ClearJournal();
    }
};

TEST_F(ZoneLights, TouchSwitchesADimmableLightOnWithItsLevelAndRunTime) {
    AddLight({.channel = 3, .level = 60, .runOn = 5, .runOff = 7});
    Dimmer(12, 4);
    StartDevices();
    OpenAndRead();
    EXPECT_EQ(Level(0), "0%");
    EXPECT_TRUE(IconOff(0));
    EXPECT_FALSE(Lights().ud[0]->isHidden());

    Click(Lights().imgLight[0]);
    const auto sent = Sent(0x0031);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].targetSubnet, kSubnet);
    EXPECT_EQ(sent[0].targetDevice, 12);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{3, 60, 0, 5}));
    EXPECT_TRUE(IconOn(0));
    EXPECT_EQ(Level(0), "60%");
    EXPECT_EQ(Lights().ud[0]->Position(), 60);
    EXPECT_TRUE(Lights().imgLight[0]->isEnabled());

    // Touched again it switches off with the off time.
    sim->ClearJournal();
    Click(Lights().imgLight[0]);
    const auto off = Sent(0x0031);
    ASSERT_EQ(off.size(), 1u);
    EXPECT_EQ(off[0].payload, (std::vector<uint8_t>{3, 0, 0, 7}));
    EXPECT_TRUE(IconOff(0));
    EXPECT_EQ(Level(0), "0%");
}

struct SwitchCase {
    const char* name;
    Light light;
    std::vector<uint8_t> payload; // of the one 0x0031 sent
};

// The whole case in a failure message and in the test list.
void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << c.name << " level " << c.light.level << (c.light.dim ? " dimmable" : " not dimmable")
        << " run time " << c.light.runOn << " sends";
    for (uint8_t b : c.payload)
        *os << ' ' << int(b);
}

class ZoneLightSwitch : public ZoneLights, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(ZoneLightSwitch, SendsTheLevelAndRunTimeOfTheRow) {
    AddLight(GetParam().light);
    Dimmer(12, 4);
    StartDevices();
    OpenAndRead();
    EXPECT_EQ(Lights().ud[0]->isHidden(), !GetParam().light.dim);
    Click(Lights().imgLight[0]);
    const auto sent = Sent(0x0031);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload, GetParam().payload);
    EXPECT_TRUE(IconOn(0));
    EXPECT_EQ(Level(0), QString::number(GetParam().payload[1]) + "%");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZoneLightSwitch,
    ::testing::Values(SwitchCase{"NotDimmableAlwaysAt100", {.level = 40, .dim = false}, {1, 100, 0, 0}},
                      SwitchCase{"StoredLevelZeroSwitchesOnAt100", {.level = 0}, {1, 100, 0, 0}},
                      SwitchCase{"StoredLevelAbove100SentAs100", {.level = 180}, {1, 100, 0, 0}},
                      SwitchCase{
                          "RunTimeAbove3600SentAs3600", {.level = 70, .runOn = 5000}, {1, 70, 0x0E, 0x10}},
                      SwitchCase{"RunTimeOf3600Kept", {.level = 70, .runOn = 3600}, {1, 70, 0x0E, 0x10}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZoneLights, AFailedOrUnansweredSwitchLeavesTheTileAsItWas) {
    AddLight({.level = 60});
    auto& dimmer = Dimmer(12, 2);
    StartDevices();
    OpenAndRead();
    page->timUpdateStatus->stop(); // no periodic read inside the touches' waits

    // A failure reply ends the request at once, however long it may wait.
    bus::Timing().ReplyTimeoutMs = 5000;
    dimmer.behaviour = busdev::Behaviour::Fail;
    Click(Lights().imgLight[0]);
    Flush();
    EXPECT_EQ(Sent(0x0031).size(), 1u);
    EXPECT_TRUE(IconOff(0));
    EXPECT_EQ(Level(0), "0%");
    EXPECT_EQ(ui::Tag(Lights().lblLightRemark[0]), 0);

    sim->ClearJournal();
    bus::Timing().ReplyTimeoutMs = 80; // the silent device's three waits
    dimmer.behaviour = busdev::Behaviour::Silent;
    Click(Lights().imgLight[0]);
    Flush();
    const auto sent = Sent(0x0031);
    ASSERT_EQ(sent.size(), 3u); // three sends, then give up
    EXPECT_EQ(sent[0].payload, sent[2].payload);
    EXPECT_TRUE(IconOff(0));
    EXPECT_EQ(Level(0), "0%");
    EXPECT_TRUE(Lights().imgLight[0]->isEnabled());
}

TEST_F(ZoneLights, OneReadPerDeviceUpdatesAllItsLights) {
    AddLight({.id = 1, .device = 12, .channel = 1});
    AddLight({.id = 2, .device = 12, .channel = 2});
    AddLight({.id = 3, .device = 14, .channel = 1});
    auto& a = Dimmer(12, 4);
    auto& b = Dimmer(14, 2);
    {
        auto lock = sim->Lock();
        a.levels = {35, 0, 90, 0};
        b.levels = {150, 0};
    }
    StartDevices();
    Open(1);
    ASSERT_TRUE(Until([&] { return Level(2) != "--"; }));
    const auto reads = Sent(0x0033);
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0].targetDevice, 12);
    EXPECT_EQ(reads[1].targetDevice, 14);
    EXPECT_EQ(Lights().LightDeviceList.size(), 3u);
    EXPECT_FALSE(Lights().LightDeviceList[2].InUse);

    EXPECT_EQ(Level(0), "35%");
    EXPECT_TRUE(IconOn(0));
    EXPECT_EQ(ui::Tag(Lights().lblLightRemark[0]), 1);
    EXPECT_EQ(Level(1), "0%");
    EXPECT_TRUE(IconOff(1));
    EXPECT_EQ(Level(2), "100%"); // a level of 150 shows as 100
    EXPECT_EQ(Lights().ud[2]->Position(), 100);
    // A light the page believes on switches off at the next touch.
    sim->ClearJournal();
    Click(Lights().imgLight[0]);
    ASSERT_EQ(Sent(0x0031).size(), 1u);
    EXPECT_EQ(Sent(0x0031)[0].payload[1], 0);
}

TEST_F(ZoneLights, AChannelTheReplyHasNoLevelForShowsNothingNew) {
    AddLight({.id = 1, .channel = 0});
    AddLight({.id = 2, .channel = 5});
    AddLight({.id = 3, .channel = 2});
    auto& d = Dimmer(12, 2);
    {
        auto lock = sim->Lock();
        d.levels = {80, 45};
    }
    StartDevices();
    Open(1);
    ASSERT_TRUE(Until([&] { return Level(2) != "--"; }));
    EXPECT_EQ(Level(0), "--");
    EXPECT_EQ(Level(1), "--");
    EXPECT_EQ(Level(2), "45%");
}

TEST_F(ZoneLights, DimmerSendsItsPositionOnceWithoutWaitingAndStoresIt) {
    AddLight({.id = 1, .level = 50, .runOn = 9});
    auto& d = Dimmer(12, 2);
    {
        auto lock = sim->Lock();
        d.levels = {50, 0};
    }
    StartDevices();
    OpenAndRead();
    ASSERT_EQ(Lights().ud[0]->Position(), 50);
    // No periodic read comes between the touches and their answers.
    page->timUpdateStatus->stop();

    d.behaviour = busdev::Behaviour::Silent;                       // a waiting request would send again
    Click(Lights().ud[0], QPoint(Lights().ud[0]->width() / 2, 4)); // the up arrow
    EXPECT_EQ(Lights().ud[0]->Position(), 60);
    EXPECT_EQ(Level(0), "60%");
    EXPECT_EQ(StoredLevel(1, 1), 60);
    Flush();
    const auto sent = Sent(0x0031);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{1, 60, 0, 0}));
    // Dimming does not change what the tile believes (on, from the read).
    EXPECT_TRUE(IconOn(0));
    EXPECT_EQ(ui::Tag(Lights().lblLightRemark[0]), 1);

    d.behaviour = busdev::Behaviour::Normal;
    sim->ClearJournal();
    Click(Lights().ud[0], QPoint(Lights().ud[0]->width() / 2, Lights().ud[0]->height() - 4)); // the down arrow
    EXPECT_EQ(StoredLevel(1, 1), 50);
    // The dimmer's answer to that send comes in its own time: the touches
    // below wait for it first, so that each of them gets its own answer.
    ASSERT_TRUE(Until([] { return BusReplyState.LastReplyOp == 0x0032; }));
    Click(Lights().imgLight[0]); // off
    Click(Lights().imgLight[0]); // on again at the level the dimmer left
    Flush();
    const auto sent2 = Sent(0x0031);
    ASSERT_EQ(sent2.size(), 3u);
    EXPECT_EQ(sent2[0].payload, (std::vector<uint8_t>{1, 50, 0, 0}));
    EXPECT_EQ(sent2[1].payload[1], 0);
    EXPECT_EQ(sent2[2].payload, (std::vector<uint8_t>{1, 50, 0, 9}));
    EXPECT_TRUE(IconOn(0));
}

TEST_F(ZoneLights, DimmerAtItsLimitSendsNothing) {
    AddLight({.id = 1});
    auto& d = Dimmer(12, 1);
    {
        auto lock = sim->Lock();
        d.levels = {100};
    }
    StartDevices();
    OpenAndRead();
    ASSERT_EQ(Lights().ud[0]->Position(), 100);
    Click(Lights().ud[0], QPoint(Lights().ud[0]->width() / 2, 4));
    Flush();
    EXPECT_TRUE(Sent(0x0031).empty());
    EXPECT_EQ(StoredLevel(1, 1), 100);
}

TEST_F(ZoneLights, LightsPageFiveAtATime) {
    for (int i = 1; i <= 7; ++i)
        AddLight({.id = i, .device = uint8_t(20 + i), .channel = 1});
    StartDevices(); // nobody answers: reads fail quickly
    bus::Timing().ReplyTimeoutMs = 30;
    bus::Timing().MaxSends = 1;
    Open(1);
    EXPECT_EQ(Lights().LightTileCount, 5);
    EXPECT_FALSE(Lights().imgLightNext->isHidden());
    EXPECT_TRUE(Lights().imgLightPresious->isHidden());
    EXPECT_EQ(Lights().lblLightRemark[0]->text(), "Ceiling");
    EXPECT_EQ(Lights().lblLightRemark[1]->text(), "Wall lamp");

    Click(Lights().imgLightNext);
    EXPECT_EQ(Lights().LightTileCount, 2);
    EXPECT_FALSE(Lights().imgLight[1]->isHidden());
    EXPECT_TRUE(Lights().imgLight[2]->isHidden());
    EXPECT_TRUE(Lights().lblLevel[2]->isHidden());
    EXPECT_TRUE(Lights().imgLightNext->isHidden());
    EXPECT_FALSE(Lights().imgLightPresious->isHidden());
    EXPECT_EQ(ui::Tag(Lights().imgLightNext), 2);
    Click(Lights().imgLightPresious);
    EXPECT_EQ(Lights().LightTileCount, 5);
}

TEST_F(ZoneLights, ARoomWithoutLightsOpensOnTheSceneTab) {
    StartDevices();
    Open(1);
    EXPECT_FALSE(page->pageLighting->isHidden());
    EXPECT_EQ(page->pageLighting->currentWidget(), page->TabSheet2);
    EXPECT_TRUE(Lights().lblDimming->isHidden());
    EXPECT_EQ(Lights().LightTileCount, 0);
    Flush();
    EXPECT_TRUE(Sent(0x0033).empty());
    EXPECT_TRUE(Sent(0x0031).empty());
}

TEST_F(ZoneLights, TouchFeedbackFramesTheTouchedLight) {
    AddLight({});
    StartDevices();
    bus::Timing().ReplyTimeoutMs = 30;
    bus::Timing().MaxSends = 1;
    Open(1);
    QTest::mousePress(Lights().imgLight[0], Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(Find(page.get(), "shape_left_light")->isHidden());
    // Around the picture as drawn (a tile keeps its shape in its place).
    const QRect drawn = Lights().imgLight[0]->PictureRect().translated(Lights().imgLight[0]->pos());
    EXPECT_EQ(Find(page.get(), "shape_top_light")->geometry(),
              QRect(drawn.x() - 2, drawn.y() - 2, drawn.width() + 4, 2));
    QTest::mouseRelease(Lights().imgLight[0], Qt::LeftButton, {},
                        QPoint(-50, -50)); // released outside: no click
    EXPECT_TRUE(Find(page.get(), "shape_left_light")->isHidden());
}

} // namespace

namespace {

TEST_F(ZoneLights, ARoomChosenDuringTheReadEndsIt) {
    Room(2, 2);
    AddLight({.id = 1, .device = 12});
    AddLight({.id = 2, .device = 14});
    // The first dimmer answers when the test says: after the pick.
    Dimmer(12, 1).behaviour = busdev::Behaviour::Silent;
    Dimmer(14, 1);
    bus::Timing().ReplyTimeoutMs = kAnsweredReplyMs;
    StartDevices();
    // As soon as the first read is out, the user picks the kitchen; then the
    // dimmer's answer comes, inside the read's wait.
    QTimer watch;
    bool picked = false;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (picked || Sent(0x0033).empty()) return;
        picked = true;
        const busdev::Received read = Sent(0x0033).front();
        Click(page->imgRoom[1]);
        sim->SendFrom(kSubnet, 12, 0x0258, 0x0034, read.senderSubnet, read.senderDevice, {1, 0});
    });
    watch.start(5);
    Open(1);
    ASSERT_TRUE(Until([&] { return picked; }));
    EXPECT_EQ(page->CurrentRoomID, 2);
    // The read has ended by now (the pick ran inside its wait); it did not go on to the next device.
    Flush();
    const auto reads = Sent(0x0033);
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].targetDevice, 12);
    EXPECT_TRUE(page->pageLighting->isHidden()); // the kitchen lists no system
}

} // namespace

namespace {

TEST_F(ZoneLights, IconNamesThatLeaveTheirFolderLoadNothing) {
    // A copy of the on picture one folder up must not be reached through the name.
    QFile::copy(dir.filePath("ScreenPic0/ByZone/Lighting/Light/Light on.jpg"),
                dir.filePath("ScreenPic0/ByZone/Lighting/Light on.jpg"));
    Sql("insert into Light_Icon (ID, IconNameOn, IconNameOff) values (2, '../Light on.jpg', '../Light "
        "on.jpg')");
    AddLight({});
    Sql("update Address_Light_Of_Room set IconID=2");
    Dimmer(12, 1);
    StartDevices();
    OpenAndRead();
    EXPECT_FALSE(Lights().imgLight[0]->HasPicture());
    Click(Lights().imgLight[0]);
    EXPECT_EQ(Level(0), "100%");
    EXPECT_FALSE(Lights().imgLight[0]->HasPicture());
}

} // namespace
