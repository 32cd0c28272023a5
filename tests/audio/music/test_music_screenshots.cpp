// Pictures of the general music page (a source playing, the status panel
// filled from the simulated NUVO gateway), the music system choice and the
// player's zone list with its editor, kept beside the test for looking at.
#include "audio/music/macro_music.h"
#include "audio/music/music_pages.h"
#include "audio/music/music_settings.h"
#include "tests/support/build_paths.h"

#include "core/bus/bus_state.h"
#include "core/ui/language_files.h"
#include "core/ui/ui_state.h"
#include "tests/support/harness.h"
#include "tools/busdev/models.h"
#include "tools/skingen/skin_pictures.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// Pictures are written to the folder the build names as MUSIC_ARTIFACT_DIR, resolved by
// support::BuildPath.
const QString kFolder = support::BuildPath(MUSIC_ARTIFACT_DIR);

class MusicScreenshots : public support::Harness {
  protected:
    void SetUp() override {
        Harness::SetUp();
        QString error;
        // Skins are generated into the harness folder before any page opens; a failed generation
        // stops the test and prints the generator's error text.
        ASSERT_TRUE(skingen::GenerateSkins(dir.path(), {0}, &error)) << error.toStdString();
        SkinState.BackgroundColor = 0x00B27021;
        OpenDatabases(Schema::Upgraded);
        // The first text holds the labels and messages; the second holds the zone and source
        // names, which is the file that ZoneName in test_music_settings reads as NamesIni.
        OpenLanguageText("[Public]\n00002=Close\n[MacroMusic]\n00000=Music\n00001=All on\n00002=All off\n"
                         "[Macro_muisc_20090615]\n00001=Now playing\n00002=Zone:\n00003=Zone status:\n"
                         "00004=Source:\n00005=Volume:\n00006=Album:\n00007=Singer:\n00008=Song:\n"
                         "00009=Time:\n00010=Play status:\n[NUVO]\n00014=Playing\n00022=On\n",
                         "[MacroMusic_ZoneName]\n00001=Living room\n00002=Kitchen\n00003=Bedroom\n"
                         "00004=Study\n00005=Terrace\n00006=Garage\n00007=Garden\n"
                         "[MusicButton1To6]\n00001=Radio\n00002=CD player\n00003=Media server\n00004=Aux\n");
        // TearDown empties AudioIni again, so the file opened here does not outlive the test.
        LanguageFiles.AudioIni = ui::IniFile(Path("Database/Audio.ini"));
        RegisterMusicPages(registry);
        // The choice page stores 1 when the other system is chosen and 2 for the player.
        MusicState.MusicSystem = 1;
        for (int z = 1; z <= 7; ++z)
            Sql("insert into Macro_Music_Zone_Define (ZoneID, Remark) values (?, ?)",
                {z, QString("Zone %1").arg(z)});
        // Only zones 1 and 2 get a player address, so in the zone list the other five rows show no
        // address.
        Sql("insert into Melvane_Address (ZoneID, SubNetID, DeviceID) values (1, 1, 90), (2, 1, 91)");
        Sql("insert into Define_Source_of_music (SourceID) values (1), (2), (3), (4)");
        // Both read rows point at device 1/75, which is where the gateway is added below, so the
        // page's status requests reach it.
        Sql("insert into Macro_Music_Read_Zone_Status (ZoneID, ObjectID, OrderID, SubNetID, DeviceID, "
            "CommandTypeID, FirstParameter, SecondParameter) values (1, 1, 1, 1, 75, 9, 150, 0)");
        Sql("insert into Macro_Music_Read_Source_Status (SourceID, ObjectID, OrderID, SubNetID, DeviceID, "
            "CommandTypeID, FirstParameter, SecondParameter) values (2, 1, 1, 1, 75, 9, 151, 2)");
        StartBus();
        // The gateway is added before StartDevices, and it reports source 2, the source that the
        // source read row asks about.
        auto& gateway = Devices().Add<busdev::NuvoGateway>(1, 75);
        gateway.source = 2;
        StartDevices();
        // A zone status text only updates the record when its zone matches this ID.
        MusicState.ZoneStatusRead.ZoneID = 1;
    }
    void TearDown() override {
        LanguageFiles.AudioIni = {};
        Harness::TearDown();
    }
};

TEST_F(MusicScreenshots, GeneralMusicPageAndTheMusicSettings) {
    auto& p = Open<music::TfrmMacroMusic>();
    // The page has heard from the gateway once it shows source 2.
    ASSERT_TRUE(Until([&] { return p.CurrentSourceID() == 2; }));
    // The timer handler is called directly rather than waiting for the timer, so the source status
    // is requested at once.
    p.timerReadSourceStatusTimer();
    // A filled total time shows that the source status answer has reached the page.
    ASSERT_TRUE(Until([&] { return !p.lblTotalTime->text().isEmpty(); }));
    p.ShowSongText(2, "Kind of Blue");
    p.ShowSongText(3, "Miles Davis");
    p.ShowSongText(4, "So What");
    SaveScreenshot(&p, kFolder, "music_page.png");

    auto& choice = Open<music::TfrmMusiceSettingSelect>();
    SaveScreenshot(&choice, kFolder, "music_system_choice.png", QSize());

    auto& zones = Open<music::TfrmMelvaneSetting>();
    // The grid has one header row, so seven zones give eight rows.
    EXPECT_EQ(zones.strgrid->rowCount(), 8);
    SaveScreenshot(&zones, kFolder, "player_zones.png");

    auto& edit = Open<music::TfrmMelvaneZoneEdit>();
    edit.Load(page::MakeArgs(music::MelvaneZoneEditArgs{1}));
    // A memo text is added so the picture also shows the editor's message area.
    edit.AddMemo("The SubNet ID must be a number from 0 to 254.");
    SaveScreenshot(&edit, kFolder, "player_zone_edit.png");
}

} // namespace
