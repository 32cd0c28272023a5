// The music panel against a simulated module: source, volume and play-control
// rows go out once each (volume up and down three times), without waiting.
#include "zone_commands_test.h"

using namespace zonetest;

namespace {

// Device ID of the simulated command module added in SetUp. It is also the target of every music
// row, so every frame the panel sends lands on that module.
constexpr uint8_t kAudio = 70;

class ZoneMusic : public ZoneCommandsTest {
  protected:
    void SetUp() override {
        ZoneCommandsTest::SetUp();
        // Room 1 uses the default Room helper. Open(1) in each test below shows this room.
        Room(1, 1);
        Systems(1, {7});
        // Seven sources are one more than a page holds, so the source test pages six, then one.
        for (int s = 1; s <= 7; ++s)
            Sql("insert into Define_Source_of_music (SourceID) values (?)", {s});
        // Silent: a waiting row would be sent again.
        sim->Add<busdev::CommandModule>(kSubnet, kAudio).behaviour = busdev::Behaviour::Silent;
    }
    // The code goes into p1, and Codes() reads p1 back as the first payload byte. For example,
    // AddMusicRow(table, 1, 2, 12) yields a frame starting with 12. The type is copied into p2,
    // and each row carries a delay of 500 that the tests expect the panel not to wait for.
    void AddMusicRow(const char* table, int type, int objectID, int code) {
        AddRow(table, {"RoomID", "TypeID"}, {1, type}, objectID,
               {.device = kAudio, .type = 9, .p1 = code, .p2 = type, .delay = 500});
    }
    // The codes of the generic commands that went out, in order.
    std::vector<int> Codes() {
        // Frames still queued must reach the journal before they are read.
        Flush();
        std::vector<int> codes;
        // at(0) throws on an empty payload, which fails the test instead of reading past the end.
        for (const auto& f : Sent(0xE3D4))
            codes.push_back(f.payload.at(0));
        // Without clearing, the next call would also return the codes of earlier clicks.
        sim->ClearJournal();
        return codes;
    }
};

TEST_F(ZoneMusic, VolumeRowsGoOutOnceOrThreeTimesForUpAndDown) {
    // TypeID 1 has two rows (codes 11, 12). TypeIDs 2, 3 and 7 have one row each.
    AddMusicRow("Address_Music_VOL_Of_Room", 1, 1, 11);
    AddMusicRow("Address_Music_VOL_Of_Room", 1, 2, 12);
    AddMusicRow("Address_Music_VOL_Of_Room", 2, 1, 21);
    AddMusicRow("Address_Music_VOL_Of_Room", 3, 1, 31);
    AddMusicRow("Address_Music_VOL_Of_Room", 7, 1, 71);
    StartDevices();
    Open(1);
    ASSERT_FALSE(Music().isHidden());
    EXPECT_EQ(Music().lblMax->text(), "Max");
    EXPECT_EQ(Music().lbl75->text(), "45%");
    EXPECT_EQ(Music().lblVOLOff->text(), "Off");
    EXPECT_TRUE(Music().img50->isHidden());
    EXPECT_TRUE(Music().img25->isHidden());
    // The up-down rests at 5000. A press on its right half moves it to 5001.
    EXPECT_EQ(Music().udVolume->Position(), 5000);
    ui::TUpDown* ud = Music().udVolume;
    // The two points are the centres of the up-down's right and left halves, at three quarters and
    // one quarter of its width.
    const QPoint right(ud->width() * 3 / 4, ud->height() / 2), left(ud->width() / 4, ud->height() / 2);

    Click(ud, right); // up: each row three times in a row, delays unused
    // Each row's three sends finish before the next row starts, so both rows in object order give
    // 11,11,11 then 12,12,12.
    EXPECT_EQ(Codes(), (std::vector<int>{11, 11, 11, 12, 12, 12}));
    EXPECT_EQ(ud->Position(), 5001);
    Click(ud, left);
    EXPECT_EQ(Codes(), (std::vector<int>{21, 21, 21}));
    // imgMax runs TypeID 3 and lblVOLOff runs TypeID 7, each sending its single row once.
    Click(Music().imgMax);
    EXPECT_EQ(Codes(), (std::vector<int>{31}));
    Click(Music().lblVOLOff);
    EXPECT_EQ(Codes(), (std::vector<int>{71}));
    Click(Music().lbl75); // a TypeID without rows
    EXPECT_TRUE(Codes().empty());
    EXPECT_TRUE(Music().imgMax->isEnabled());

    // At an end the up-down goes back to the middle and still sends.
    ud->SetPosition(9999);
    Click(ud, right);
    // Starting from 9999, one step up reaches the end, so the position returns to 5000.
    EXPECT_EQ(ud->Position(), 5000);
    EXPECT_EQ(Codes(), (std::vector<int>{11, 11, 11, 12, 12, 12}));
}

TEST_F(ZoneMusic, PressingATileAButtonOrACaptionFramesItsImageUntilReleased) {
    StartDevices();
    Open(1);
    ASSERT_FALSE(Music().isHidden());
    // Each pair is a pressed widget and the image that must be framed. A caption frames its tile's
    // image.
    const std::pair<const char*, const char*> cases[] = {
        {"imgMusic2", "imgMusic2"}, {"lblMusic2", "imgMusic2"},
        {"lblMusic6", "imgMusic6"}, {"img75", "img75"},
        {"lblMax", "imgMax"},       {"lbl75", "img75"},
        {"lblVOLOff", "imgVOLOff"}, {"imgPlayPause", "imgPlayPause"}};
    for (const auto& [pressed, framed] : cases)
        ExpectFeedback(pressed, framed, "shape_l_music");
}

TEST_F(ZoneMusic, SevenSourcesPageSixAndOneAndATileSendsItsSourceRows) {
    AddMusicRow("Address_Music_source_of_room", 2, 1, 40);
    AddMusicRow("Address_Music_source_of_room", 7, 1, 41);
    AddMusicRow("Address_Music_source_of_room", 7, 2, 42);
    StartDevices();
    Open(1);
    for (int c = 0; c < 6; ++c)
        EXPECT_FALSE(Music().imgMusic[size_t(c)]->isHidden()) << c;
    EXPECT_EQ(Music().lblMusic[0]->text(), "Radio");
    EXPECT_EQ(Music().lblMusic[2]->text(), ""); // no name
    EXPECT_FALSE(Music().imgNextsource->isHidden());
    EXPECT_TRUE(Music().imgPrevioussource->isHidden());

    // The caption of the second tile runs source 2, whose only row (TypeID 2) has code 40.
    Click(Music().lblMusic[1]);
    EXPECT_EQ(Codes(), (std::vector<int>{40}));

    Click(Music().imgNextsource);
    // The second page holds only source 7, in tile 0, with its other tiles and the next arrow
    // hidden.
    EXPECT_EQ(Music().SourceAt(0), 7);
    EXPECT_EQ(Music().lblMusic[0]->text(), "Garden");
    for (int c = 1; c < 6; ++c)
        EXPECT_TRUE(Music().imgMusic[size_t(c)]->isHidden()) << c;
    EXPECT_TRUE(Music().imgNextsource->isHidden());
    EXPECT_FALSE(Music().imgPrevioussource->isHidden());
    Click(Music().imgMusic[0]);
    // Source 7's two rows go out in object order.
    EXPECT_EQ(Codes(), (std::vector<int>{41, 42}));
    EXPECT_TRUE(Music().imgMusic[0]->isEnabled());
    Click(Music().imgPrevioussource);
    // Going back, the first page's sixth tile again holds source 6.
    EXPECT_EQ(Music().SourceAt(5), 6);
}

TEST_F(ZoneMusic, PlayButtonsSendTheirPlayControlRows) {
    AddMusicRow("Address_Music_PlayControl_of_Room", 1, 1, 51);
    AddMusicRow("Address_Music_PlayControl_of_Room", 2, 1, 52);
    AddMusicRow("Address_Music_PlayControl_of_Room", 3, 1, 53);
    StartDevices();
    Open(1);
    Click(Music().imgPrevious);
    Click(Music().imgPlayPause);
    Click(Music().imgNextSong);
    // TypeIDs 1, 2 and 3 belong to previous, next song and play/pause. The codes follow the click
    // order, so the sequence reads 51, 53, 52.
    EXPECT_EQ(Codes(), (std::vector<int>{51, 53, 52}));
}

} // namespace
