// Closing the player page while it waits: for the player's lists, for a
// command's acknowledgement, on the failure panel, in a dialog, for the end
// of a play-list update and for the playing song. The close is carried out
// once the wait has unwound; afterwards the page sends nothing more.
#include "player_page_fixture.h"

#include "audio/player/pages/melvane_mode_select.h"
#include "audio/player/pages/melvane_source_select.h"
#include "audio/player/pages/melvane_zone_select.h"
#include "audio/player/pages/player_pages.h"
#include "core/page/page_ids.h"

#include <QSlider>

using namespace playertest;
using player::TfrmMelvaneMain;

namespace {

// Looks the button up by object name and clicks it. The ASSERT_TRUE only returns from this helper,
// so a missing button is recorded as a failure and the calling test goes on.
void Touch(TfrmMelvaneMain& page, const char* name) {
    ui::TouchButton* button = ui::FindTouchButton(&page, QString::fromLatin1(name));
    ASSERT_TRUE(button) << name;
    button->Click();
}

} // namespace

TEST_F(PlayerPageTest, ClosingWhileTheListsAreReadWhenOpening) {
    // A 150 ms answer time keeps the opening read inside its wait long enough for the close
    // condition to be seen true during OpenPage.
    living->slowMs = 150;
    living->behaviour = busdev::Behaviour::Slow;
    CloseWhen([&] { return page->WaitRunning(); });
    OpenPage();
    ExpectClosedCleanly();
}

TEST_F(PlayerPageTest, ClosingWhileACommandWaitsForItsAnswer) {
    TfrmMelvaneMain& p = OpenPage();
    // With the living-room player silent, the stop gets no acknowledgement, so WaitingFlag rises
    // and the close is made inside that wait.
    Silence({living});
    CloseWhen([] { return player::MelvaneState.WaitingFlag; });
    Touch(p, "imgStop_Melvane");
    ExpectClosedCleanly();
    // No failure panel shows after the close, even though the command was never answered.
    EXPECT_FALSE(p.pnlMsgTips->isVisible());
    // Fewer than four stop texts reach the player: the close ends the repeats of the unanswered
    // command.
    EXPECT_LT(Texts(kLiving).count("*S1STOP"), 4);
}

TEST_F(PlayerPageTest, ClosingOnTheFailurePanel) {
    // Fast timing lets the silent player's failure reach the panel quickly; the close waits for
    // that panel to become visible.
    TfrmMelvaneMain& p = OpenPage(Fast());
    Silence({living});
    CloseWhen([&] { return p.pnlMsgTips->isVisible(); });
    Touch(p, "imgNextSong_Melvane");
    ExpectClosedCleanly();
}

TEST_F(PlayerPageTest, ClosingWhileTheVolumeWaits) {
    TfrmMelvaneMain& p = OpenPage();
    Silence({living});
    // Entering the bar first makes the value change below send a volume command, which then waits
    // on the silent player.
    p.tkBar1Enter();
    CloseWhen([] { return player::MelvaneState.WaitingFlag; });
    Info().tkBar1->setValue(40);
    ExpectClosedCleanly();
}

TEST_F(PlayerPageTest, ClosingWhileTheZoneDialogIsOpen) {
    TfrmMelvaneMain& p = OpenPage();
    Harness::WhenShown<player::TfrmMelvaneZoneSelect>([&](player::TfrmMelvaneZoneSelect& d) {
        d.TouchZone(1);
        closedWhile = true;
        p.close(); // the dialog ends as Cancel, then the page closes
    });
    Touch(p, "imgZoneSelect_Melvane");
    ExpectClosedCleanly();
    // The dialog ends as Cancel, so the zone touched in it is not taken and the page keeps zone 1.
    EXPECT_EQ(p.GetZoneID(), 1);
    // Nothing from the cut-short dialog is saved as the default zone name.
    EXPECT_TRUE(LanguageFiles.AudioIni.ReadString("MusicSystem", "ZoneName_Default").isEmpty());
}

TEST_F(PlayerPageTest, ClosingWhileTheModeDialogIsOpen) {
    TfrmMelvaneMain& p = OpenPage();
    // Clearing what was sent at opening leaves only texts from the dialog onwards for the check
    // below.
    ClearSent();
    Harness::WhenShown<player::TfrmMelvaneModeSelect>([&](player::TfrmMelvaneModeSelect& d) {
        d.SelectMode(1);
        closedWhile = true;
        p.close();
    });
    Touch(p, "imgSelectMode");
    ExpectClosedCleanly();
    // A mode picked in a dialog that the close cuts short is never sent to the player.
    EXPECT_FALSE(Texts(kLiving).join('|').contains("MODE"));
}

TEST_F(PlayerPageTest, ClosingWhileAPlayListUpdateRuns) {
    TfrmMelvaneMain& p = OpenPage();
    // The update is set under the simulator's lock to last 5000 ms, far longer than the test needs
    // to see it running.
    Model([&] { living->updateMs = 5000; });
    CloseWhen([&] { return p.pnlUpdating->isVisible() && player::MelvaneState.UpdatingFlag; });
    Touch(p, "imgUpdateMelvane");
    ExpectClosedCleanly();
    // The close also clears the update flag, so no update is left marked as running.
    EXPECT_FALSE(player::MelvaneState.UpdatingFlag);
}

TEST_F(PlayerPageTest, ClosingWhileThePageLooksForThePlayingSong) {
    // The 5000 ms locate time keeps the page searching for the playing song long after the source
    // change.
    auto timing = Patient();
    timing.LocateMs = 5000;
    TfrmMelvaneMain& p = OpenPage(timing);
    Harness::WhenShown<player::TfrmMelvaneSourceSelect>([](player::TfrmMelvaneSourceSelect& d) {
        d.SelectSource(1, false);
        d.lblOkClick();
    });
    // The FTP lists are in the cache once the song is looked for.
    CloseWhen([&] {
        return p.SourceCode() == player::kSourceFTP && p.Categories().size() == 2 && p.WaitRunning();
    });
    Touch(p, "imgSourceSelect_Melvane");
    ExpectClosedCleanly();
}

TEST_F(PlayerPageTest, ClosingWhileTheWorkersRunStopsThem) {
    // Choosing the FTP source and then two zones puts the page in multi-zone mode. With both
    // players silent, the stop leaves workers busy in the pool.
    TfrmMelvaneMain& p = OpenPage();
    Harness::WhenShown<player::TfrmMelvaneSourceSelect>([](player::TfrmMelvaneSourceSelect& d) {
        d.SelectSource(1, false);
        d.lblOkClick();
    });
    Touch(p, "imgSourceSelect_Melvane");
    Harness::WhenShown<player::TfrmMelvaneZoneSelect>([](player::TfrmMelvaneZoneSelect& d) {
        d.TouchZone(0);
        d.TouchZone(1);
        d.lblOkClick();
    });
    Touch(p, "imgZoneSelect_Melvane");
    ASSERT_TRUE(p.MultiZoneMode());
    Silence({living, bedroom});
    Touch(p, "imgStop_Melvane");
    ASSERT_GT(p.Pool()->BusyCount(), 0);
    // Here the close is made directly while the workers run, and the pool must have no busy worker
    // afterwards.
    closedWhile = true;
    p.close();
    ExpectClosedCleanly();
    EXPECT_EQ(p.Pool()->BusyCount(), 0);
}

TEST_F(PlayerPageTest, OpenedFromTheRegistryThePageStopsItselfWhenClosed) {
    RegisterPlayerPages(registry);
    for (const char* id : {page::id::kMultiZoneMusic, page::id::kMelvaneZoneSelect,
                           page::id::kMelvaneSourceSelect, page::id::kMelvaneModeSelect})
        EXPECT_TRUE(registry.Has(QString::fromLatin1(id))) << id;
    // Opens the page through the registry; a 5 ms timer closes it once it is shown, after checking
    // that the shared state points at it and its poll runs.
    StartDevices();
    QTimer closing;
    closing.setInterval(5);
    Harness::WhenShown<TfrmMelvaneMain>([&](TfrmMelvaneMain& p) {
        QObject::connect(&closing, &QTimer::timeout, &p, [&closing, &p] {
            if (!p.Shown()) return;
            EXPECT_EQ(player::MelvaneState.Page, &p);
            EXPECT_TRUE(p.Poll()->Running());
            closing.stop();
            p.close();
        });
        closing.start();
    });
    Context().OpenPage(QString::fromLatin1(page::id::kMultiZoneMusic), nullptr);
    // By the time OpenPage returns, the shared state no longer points at the closed page.
    EXPECT_EQ(player::MelvaneState.Page, nullptr);
    EXPECT_FALSE(Texts(kLiving).isEmpty()); // it opened on the living room
    const size_t before = PlayerFrames();
    bus::WaitFor(1500); // longer than the page's own poll round
    // No new player frames arrive during a wait longer than a poll round, so the poll stopped with
    // the page.
    EXPECT_EQ(PlayerFrames(), before);
}
