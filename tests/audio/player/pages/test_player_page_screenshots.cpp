// Pictures of the player page with the generated skin, kept beside the test
// for looking at them: the page with categories and songs while a song
// plays, the zone, source and mode dialogs, and the failure panel.
#include "player_page_fixture.h"
#include "tests/support/build_paths.h"

#include "audio/player/pages/melvane_mode_select.h"
#include "audio/player/pages/melvane_source_select.h"
#include "audio/player/pages/melvane_zone_select.h"
#include "core/ui/ui_state.h"
#include "tools/skingen/skin_pictures.h"

using namespace playertest;

namespace {

// Every picture this test takes is saved in this build folder.
const QString kFolder = support::BuildPath(PLAYER_ARTIFACT_DIR);

void SaveDialog(QWidget* dialog, const QString& name) {
    // The widget is rendered off screen and saved; QImage picks the format from the file's
    // extension, and a failed save is reported with the file name.
    EXPECT_TRUE(dialog->grab().toImage().save(kFolder + "/" + name)) << name.toStdString();
}

} // namespace

class PlayerPageScreenshots : public PlayerPageTest {
  protected:
    void SetUp() override {
        // Generates the skin into the harness folder, adds three zones with their names in the
        // zone table and the language text, and gives the living room eight named lists.
        PlayerPageTest::SetUp();
        QString error;
        ASSERT_TRUE(skingen::GenerateSkins(dir.path(), {0}, &error)) << error.toStdString();
        SkinState.BackgroundColor = 0x00B27021;
        Sql("INSERT INTO Macro_Music_Zone_Define (ZoneID, Remark, DefaultZone) VALUES (3, 'Kitchen', 0), "
            "(4, 'Study', 0), (5, 'Terrace', 0)");
        OpenLanguageText("[Public]\n00002=Close\n",
                         "[MacroMusic_ZoneName]\n00001=Living room\n00002=Bedroom\n"
                         "00003=Kitchen\n00004=Study\n00005=Terrace\n");
        const char* lists[] = {"Jazz classics", "Morning coffee", "Rock anthems", "Film scores",
                               "Chill evening", "Party mix",      "Piano",        "Summer 2026"};
        std::vector<busdev::MelvanePlayer::Category> library;
        for (int i = 0; i < 8; ++i) {
            busdev::MelvanePlayer::Category c;
            c.number = i + 1;
            c.fileName = QString::fromLatin1(lists[i]) + ".PLS";
            // Category i has 11+i songs, named after the first word of its list. For example,
            // "Jazz classics" gives "Jazz - track 1", and the eighth list has 18 songs.
            for (int s = 1; s <= 11 + i; ++s)
                c.songs << QStringLiteral("%1 - track %2")
                               .arg(QString::fromLatin1(lists[i]).section(' ', 0, 0))
                               .arg(s);
            library.push_back(c);
        }
        // Renames the third song of the first list so that the song the test plays can be
        // recognised by its name.
        library[0].songs[2] = QStringLiteral("Take Five");
        Model([&] { living->sources['1'].categories = library; });
    }
};

TEST_F(PlayerPageScreenshots, PageDialogsAndFailurePanel) {
    player::TfrmMelvaneMain& p = OpenPage(Fast()); // its player falls silent for the failure panel
    Click(Lists().lblSong[2]);
    ui::FindTouchButton(&p, "imgPlay_Melvane")->Click();
    // Waits until the info panel shows both the song's name and the play mode before taking the
    // picture.
    ASSERT_TRUE(Until([&] { return Info().lblSongName_Melvane->text() == "Take Five"; }));
    ASSERT_TRUE(Until([&] { return Info().lblPlayMode->text() == "Continued"; }));
    SaveScreenshot(&p, kFolder, "player_page.png");

    {
        player::TfrmMelvaneZoneSelect d(Context(), &p);
        // Allowing several zones lets two zones, 0 and 2, be shown touched at once.
        d.SeveralAllowed = true;
        ShowActive(&d);
        d.TouchZone(0);
        d.TouchZone(2);
        SaveDialog(&d, "player_zone_dialog.png");
    }
    {
        player::TfrmMelvaneSourceSelect d(Context(), &p);
        ShowActive(&d);
        d.SelectSource(1, false);
        SaveDialog(&d, "player_source_dialog.png");
    }
    {
        {
            const support::TestsOwnWrite own;
            // The default mode is written to the ini before the mode dialog is built; the write is
            // made inside a TestsOwnWrite scope.
            ASSERT_TRUE(LanguageFiles.AudioIni.WriteString("MusicSystem", "ZoneMode_Default", "Repeat all"));
        }
        player::TfrmMelvaneModeSelect d(Context(), &p);
        ShowActive(&d);
        d.SelectMode(3);
        SaveDialog(&d, "player_mode_dialog.png");
    }

    Silence({living});
    bool saved = false;
    QTimer watch;
    watch.setInterval(5);
    // Polls every 5 ms while the unanswered stop waits and takes the picture as soon as the
    // failure panel appears.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!p.pnlMsgTips->isVisible()) return;
        watch.stop();
        SaveScreenshot(&p, kFolder, "player_failure_panel.png");
        saved = true;
    });
    watch.start();
    ui::FindTouchButton(&p, "imgStop_Melvane")->Click();
    // The picture must have been saved before the stop's click returned.
    EXPECT_TRUE(saved);
}
