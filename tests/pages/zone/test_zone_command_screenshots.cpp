// Renders the zone page's command panels with the generated skin and the
// program's English texts, after a touch on each, and keeps the pictures
// beside the test for looking at them: zone_scenes.png, zone_tv.png,
// zone_dvd.png, zone_on_off.png, zone_music.png (the water heater shows in
// the middle column of each).
#include "tests/support/build_paths.h"
#include "zone_commands_test.h"

#include "core/ui/form_layout.h"
#include "tools/skingen/skin_pictures.h"

#include <QFile>

using namespace zonetest;

namespace {

// Bus device numbers on the test's subnet. kAudio takes the third TV and DVD button and the music
// volume row, and kSceneModule takes scene 3's row.
constexpr uint8_t kTvSensor = 60, kDvdSensor = 61, kHeater = 14, kAudio = 70, kSceneModule = 20;

// Builds room 1 with lights, three scenes, TV, DVD, a water heater, two on/off devices and four
// music sources, then starts the simulated devices and opens the page. It also touches the
// heater's ON picture, so every shot taken afterwards shows the heater running in the middle
// column.
class ZoneCommandScreenshots : public ZoneCommandsTest {
  protected:
    void SetUp() override {
        ZoneCommandsTest::SetUp();
        QString error;
        // Skins are generated into the test's temporary directory for skin 0 only; on failure the
        // tool's error text is printed.
        ASSERT_TRUE(skingen::GenerateSkins(dir.path(), {0}, &error)) << error.toStdString();
        QFile texts(support::BuildPath(TESSARO_SOURCE_DIR) + "/assets/language/English.ini");
        ASSERT_TRUE(texts.open(QIODevice::ReadOnly));
        // The installed English texts, with the names this room needs added: rooms, light remarks,
        // scene names, the two on/off devices with their captions, and the music sources.
        OpenLanguageText(texts.readAll(),
                         "[DBRoom]\n00001=Living room\n00002=Kitchen\n00003=Bedroom\n00004=Study\n"
                         "[LightRemark]\n1-1=Ceiling\n1-2=Wall lights\n1-3=Reading lamp\n"
                         "[SceneNameOfLighting]\n1-1=All on\n1-2=Evening\n1-3=Cinema\n"
                         "[Address_OtherOnOffDevices_Of_Room]\n1-5-1-R=Ceiling fan\n1-5-1-O=Fan on\n"
                         "1-5-1-F=Fan off\n1-5-2-R=Desk fan\n1-5-2-O=On\n1-5-2-F=Off\n"
                         "[MusicButton1To6]\n00001=Radio\n00002=CD player\n00003=Media server\n00004=Aux\n");
        // OrderID equals the room ID, so room 1 is listed first.
        for (int id = 1; id <= 4; ++id)
            Room(id, id);
        Systems(1, {1, 2, 3, 5, 7, 20});
        AddLight({.id = 1, .channel = 1, .level = 100});
        AddLight({.id = 2, .channel = 2, .level = 80});
        AddLight({.id = 3, .channel = 3, .level = 100, .dim = false});
        for (int scene = 1; scene <= 3; ++scene)
            AddScene(1, scene);
        // Scene 1 sends two rows to dimmer 12, on channels 1 and 2; scene 3 sends one row to the
        // scene module.
        AddSceneRow(1, 1, 1, {.device = 12, .type = 4, .p1 = 1, .p2 = 100});
        AddSceneRow(1, 1, 2, {.device = 12, .type = 4, .p1 = 2, .p2 = 100});
        AddSceneRow(1, 3, 1, {.device = kSceneModule, .type = 0, .p1 = 1, .p2 = 2});
        // TV and DVD: ON and OFF through their power sensors, the rest to an emitter.
        for (const auto& [table, column, sensor] :
             {std::tuple{"Address_TV_Of_Room", "TVButtonsID", kTvSensor},
              std::tuple{"Address_DVD_Of_Room", "ButtonsID", kDvdSensor}}) {
            // Rows keyed by RoomID and button: buttons 1 and 2 go to the power sensor, and button
            // 3 goes to kAudio.
            AddRow(table, {"RoomID", column}, {1, 1}, 1, {.device = sensor, .type = 9, .p1 = 1, .p2 = 1});
            AddRow(table, {"RoomID", column}, {1, 2}, 1, {.device = sensor, .type = 9, .p1 = 2, .p2 = 1});
            AddRow(table, {"RoomID", column}, {1, 3}, 1, {.device = kAudio, .type = 9, .p1 = 3, .p2 = 1});
        }
        // Power-status reads are enabled for room 1's TV and DVD, so RefreshDeviceStatus fills
        // their status labels from the sensors.
        Sql("insert into Address_TV_Enable_of_Reading_Power_Status (RoomID, Enabled) values (1, 1)");
        Sql("insert into Address_DVD_Enable_of_Reading_Power_Status (RoomID, Enabled) values (1, 1)");
        Sql("insert into Address_WaterHeater_Of_Room (RoomID, SubNetID, DeviceID, Channel) values (1, ?, ?, "
            "1)",
            {int(kSubnet), int(kHeater)});
        // Two on/off devices of system 5, each with one ON row to the heater's dimmer, on channel
        // 1 + id: channels 2 and 3.
        for (int id = 1; id <= 2; ++id) {
            Sql("insert into Address_OtherOnOffDevices_Of_Room (RoomID, SystemID, ID, OrderID) values (1, 5, "
                "?, ?)",
                {id, id});
            AddRow("OnOffDevice_Object_ON", {"RoomID", "SystemID", "ID"}, {1, 5, id}, 1,
                   {.device = kHeater, .type = 4, .p1 = 1 + id, .p2 = 100});
        }
        for (int s = 1; s <= 4; ++s)
            Sql("insert into Define_Source_of_music (SourceID) values (?)", {s});
        AddRow("Address_Music_VOL_Of_Room", {"RoomID", "TypeID"}, {1, 3}, 1,
               {.device = kAudio, .type = 9, .p1 = 9});

        // Dimmer 12 with four channels holds lights 1 to 3; the heater gets its own four-channel
        // dimmer.
        auto& lights = Dimmer(12, 4);
        Dimmer(kHeater, 4);
        sim->Add<busdev::SceneModule>(kSubnet, kSceneModule);
        // The TV sensor starts at state 20 and the DVD sensor at its default; the test expects
        // them to show Off and On.
        sim->Add<busdev::PowerSensor>(kSubnet, kTvSensor).state = 20;
        sim->Add<busdev::PowerSensor>(kSubnet, kDvdSensor);
        sim->Add<busdev::CommandModule>(kSubnet, kAudio);
        {
            // The levels are set under the simulator's lock: channel 1 at 100 and the others at 0.
            auto lock = sim->Lock();
            lights.levels = {100, 0, 0, 0};
        }
        StartDevices();

        // The skin's colour and the page's design-position file, as an installation ships them.
        SkinState.BackgroundColor = 0x00B27021;
        WriteDesignPositionsOf<TfrmZoneControl>();
        Open(1);
        ui::SetScreenSizeOverride(QSize());
        // Waits until the first light's level no longer shows the ZoneControl/00000 text, that is,
        // until the first level read has answered.
        ASSERT_TRUE(Until([&] { return Level(0) != ui::LangText("ZoneControl", "00000"); }));
        // Touching heater ON is what makes lblStatusOfWaterHeater read "Running" in the test.
        Click(WaterHeater().imgWaterHeaterON);
    }

    void Save(const QString& name) {
        SaveScreenshot(page.get(), support::BuildPath(ZONE_ARTIFACT_DIR), name);
    }
    // The system tile of a system ID.
    ui::TImage* SystemTile(int systemID) const {
        for (ui::TImage* tile : page->imgSystem)
            if (ui::Tag(tile) == systemID && !tile->isHidden()) return tile;
        return nullptr;
    }
    void Choose(int systemID) {
        // Turns to the next system page at most once, so only systems on the first two pages can
        // be chosen.
        if (!SystemTile(systemID)) Click(page->imgNextSystem);
        ASSERT_TRUE(SystemTile(systemID)) << systemID;
        Click(SystemTile(systemID));
    }
};

// Each panel is checked after one touch and then saved; the order matters because Choose starts
// from whichever system page the previous step left.
TEST_F(ZoneCommandScreenshots, EveryCommandPanelAfterATouch) {
    EXPECT_EQ(WaterHeater().lblStatusOfWaterHeater->text(), "Running");

    // TabSheet2 holds the scenes. Touching scene 1 sends its two dimmer rows, and the hint reads
    // "Done.".
    page->pageLighting->setCurrentWidget(page->TabSheet2);
    Click(Scenes().imgScene[0]);
    EXPECT_EQ(Scenes().lblHint->text(), "Done.");
    Save("zone_scenes.png");

    Choose(TfrmZoneControl::kTV);
    // Room 1's status refresh reads the TV power sensor into the TV status label.
    page->RefreshDeviceStatus(1);
    EXPECT_EQ(TV().lblStatusValue->text(), "Off");
    Save("zone_tv.png");

    Choose(TfrmZoneControl::kDVD);
    page->RefreshDeviceStatus(1);
    EXPECT_EQ(DVD().lblStatusValue->text(), "On");
    Save("zone_dvd.png");

    // System 5, the on/off kind, lies on the page's second system page for these systems, so
    // Choose turns the page first.
    Choose(5);
    Click(OnOff().imgRelayOn[0]);
    EXPECT_FALSE(OnOff().isHidden());
    Save("zone_on_off.png");

    Choose(TfrmZoneControl::kMusic);
    Click(Music().imgMax);
    EXPECT_FALSE(Music().isHidden());
    Save("zone_music.png");
}

} // namespace
