// The player page against simulated players: what it sends when it opens,
// the category and song pages, the zone and source choice, the commands,
// the volume and the failure panel.
#include "player_page_fixture.h"

#include "audio/player/pages/melvane_mode_select.h"
#include "audio/player/pages/melvane_source_select.h"
#include "audio/player/pages/melvane_zone_select.h"
#include "core/ui/selection_frame.h"
#include "tests/support/when_true.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTest>

#include <functional>
#include <utility>

using namespace playertest;
using player::TfrmMelvaneMain;

namespace {

// Runs an action each time a widget is shown, at that moment.
class OnShow : public QObject {
  public:
    // The filter is installed on the widget at construction, so the spy has to be created before
    // the widget is shown.
    OnShow(QWidget* widget, std::function<void()> action) : action_(std::move(action)) {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) action_();
        // Returning false lets the Show event go on to the widget as usual.
        return false;
    }

  private:
    std::function<void()> action_;
};

void Touch(TfrmMelvaneMain& page, const char* name) {
    // Buttons are found by object name on the page.
    ui::TouchButton* button = ui::FindTouchButton(&page, QString::fromLatin1(name));
    // An ASSERT inside a helper only leaves the helper, so a missing button fails the test and
    // skips the click while the calling test keeps running.
    ASSERT_TRUE(button) << name;
    button->Click();
}

} // namespace

TEST_F(PlayerPageTest, OpensOnTheDefaultZoneWithItsFirstCategoryAndItsSongs) {
    TfrmMelvaneMain& p = OpenPage();
    EXPECT_EQ(p.ZoneBar->lblZoneName_Melvane->text(), "Living room");
    EXPECT_EQ(p.GetZoneID(), 1);
    // The first two texts the page sends on opening ask for the zone's status and then its play
    // mode.
    const QStringList texts = Texts(kLiving, true);
    ASSERT_GE(texts.size(), 2);
    EXPECT_EQ(texts.mid(0, 2), (QStringList{"*Z1STATUS?", "*Z1PLAYMODE?"}));
    // The SD card's lists were read from the player (kind 1) into the cache.
    ASSERT_FALSE(Sent(0x02E0).empty());
    // The first byte of the first cache read is the list kind, and the read goes to the default
    // zone's player.
    EXPECT_EQ(Sent(0x02E0).front().payload.at(0), 1);
    EXPECT_EQ(Sent(0x02E0).front().targetDevice, kLiving);
    EXPECT_EQ(ShownCategories(), (QStringList{"Rock", "Jazz"}));
    EXPECT_EQ(ShownSongs(), (QStringList{"1 Thunder", "2 Stone"}));
    // Marked counts labels from 1, so 1 is the first category and the first song.
    EXPECT_EQ(Marked(Lists().lblCategory), 1);
    EXPECT_EQ(Marked(Lists().lblSong), 1);
    EXPECT_EQ(p.SongListCategory(), 1);
    EXPECT_EQ(p.SelectedSong(), 1);
    EXPECT_EQ(Lists().lblCategoryPageOfTotal_Melvane->text(), "Page: 1 of 1");
    EXPECT_EQ(Info().lblPlayMode->text(), "Continued");
    // The other zone's player hears nothing.
    EXPECT_TRUE(Texts(kBedroom).isEmpty());
    // The status poll asks the zone's player every round.
    const auto polls = [&] { return Texts(kLiving, true).count("*Z1STATUS?"); };
    // Waiting for two more status queries than now shows the poll repeats, not just one answer to
    // the page opening.
    const auto before = polls();
    ASSERT_TRUE(Until([&] { return polls() >= before + 2; }));
}

TEST_F(PlayerPageTest, AnyNonZeroDefaultZoneOpensTheZone) {
    // Zone 2 gets DefaultZone 5 and every other zone 0, showing that the page does not test for
    // the value 1.
    Sql("UPDATE Macro_Music_Zone_Define SET DefaultZone = CASE ZoneID WHEN 2 THEN 5 ELSE 0 END");
    TfrmMelvaneMain& p = OpenPage();
    EXPECT_EQ(p.GetZoneID(), 2);
    EXPECT_EQ(p.ZoneBar->lblZoneName_Melvane->text(), "Bedroom");
    EXPECT_TRUE(Texts(kLiving).isEmpty());
    EXPECT_FALSE(Texts(kBedroom).isEmpty());
}

TEST_F(PlayerPageTest, WithoutADefaultZoneNothingIsListedAndTheUpdateIsNotSent) {
    Sql("UPDATE Macro_Music_Zone_Define SET DefaultZone = 0");
    TfrmMelvaneMain& p = OpenPage();
    // With no default zone the page holds zone ID −1.
    EXPECT_EQ(p.GetZoneID(), -1);
    EXPECT_TRUE(ShownCategories().isEmpty());
    Touch(p, "imgUpdateMelvane");
    Flush();
    for (const busdev::Received& r : Sent(player::opPlayerTextCommand))
        EXPECT_FALSE(QByteArray(reinterpret_cast<const char*>(r.payload.data()), qsizetype(r.payload.size()))
                         .contains("UPDATELIST"));
    // No wait was started for the skipped update.
    EXPECT_FALSE(player::MelvaneState.WaitingFlag);
}

TEST_F(PlayerPageTest, ThirteenSparselyNumberedCategoriesGiveThreePages) {
    // Thirteen categories, six to a page, make three pages: 1–9, then 10–20, then 30 alone.
    const std::vector<int> numbers{1, 2, 3, 5, 8, 9, 10, 11, 12, 14, 15, 20, 30};
    Model([&] {
        // The counts give each category its number of songs; the twelfth entry gives category 20
        // twenty songs.
        living->sources['1'].categories = Library(numbers, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 20, 1});
    });
    TfrmMelvaneMain& p = OpenPage();
    EXPECT_EQ(ShownCategories().size(), 6);
    EXPECT_EQ(Lists().lblCategoryPageOfTotal_Melvane->text(), "Page: 1 of 3");

    p.imgNextPlayList_MelvaneClick();
    EXPECT_EQ(p.CategoryPage(), 2);
    EXPECT_EQ(ShownCategories().front(), "List 10");
    // Turning the category page selects the new page's first category, here category 10.
    EXPECT_EQ(p.SongListCategory(), 10); // the first category of the page, by its number
    EXPECT_EQ(Marked(Lists().lblCategory), 1);

    // Label 6 of page 2 is category 20: its songs, and its label marked.
    Click(Lists().lblCategory[5]);
    EXPECT_EQ(p.SongListCategory(), 20);
    EXPECT_EQ(Marked(Lists().lblCategory), 6);
    // Twenty songs at eight a page make three pages: 1–8, 9–16 and 17–20.
    EXPECT_EQ(Lists().lblSongPageOfTotal_Melvane->text(), "Page: 1 of 3");
    // On song page 1 there is a next page but no previous one.
    EXPECT_TRUE(p.HasSongPage(true));
    EXPECT_FALSE(p.HasSongPage(false));
    p.imgNextSongPage_MelvaneClick();
    EXPECT_EQ(ShownSongs().front(), "9 Song 20-9");
    p.imgNextSongPage_MelvaneClick();
    // The last page holds songs 17 to 20.
    EXPECT_EQ(ShownSongs().size(), 4);
    EXPECT_EQ(ShownSongs().back(), "20 Song 20-20");
    p.imgNextSongPage_MelvaneClick(); // beyond the end: nothing changes
    EXPECT_EQ(p.SongPage(), 3);

    p.imgNextPlayList_MelvaneClick();
    EXPECT_EQ(p.CategoryPage(), 3);
    EXPECT_EQ(ShownCategories(), QStringList{"List 30"});
    EXPECT_EQ(Lists().lblCategoryPageOfTotal_Melvane->text(), "Page: 3 of 3");
    p.imgNextPlayList_MelvaneClick(); // the last page: nothing
    EXPECT_EQ(p.CategoryPage(), 3);
    p.imgPrePlayList_MelvaneClick();
    EXPECT_EQ(p.CategoryPage(), 2);
    // Going back a page selects the first category of that page again, not the category chosen
    // before.
    EXPECT_EQ(p.SongListCategory(), 10);
}

TEST_F(PlayerPageTest, TheSongPageFollowsThePlayingSong) {
    // Category 4 gets two songs and category 7 twelve songs.
    Model([&] { living->sources['1'].categories = Library({4, 7}, {2, 12}); });
    TfrmMelvaneMain& p = OpenPage();
    Click(Lists().lblCategory[1]); // category 7, 12 songs
    // Song 8 is the last song on the first song page.
    Click(Lists().lblSong[7]);     // song 8
    EXPECT_EQ(p.SelectedSong(), 8);
    Touch(p, "imgPlay_Melvane");
    // Category and song numbers are sent as three zero-padded digits.
    EXPECT_EQ(Texts(kLiving).last(), "*S1LIST007,SONG008");
    // The playing song is known only once the status poll reports it.
    ASSERT_TRUE(Until([&] { return player::MelvaneState.Info.PlayingSong == 8; }));
    EXPECT_EQ(Marked(Lists().lblSong), 8);
    Touch(p, "imgNextSong_Melvane");
    // Moving on to song 9 takes the song list to page 2, where song 9 is the first label.
    ASSERT_TRUE(Until([&] { return p.SongPage() == 2; }));
    EXPECT_EQ(Marked(Lists().lblSong), 1);
    EXPECT_EQ(ShownSongs().front(), "9 Song 7-9");
}

TEST_F(PlayerPageTest, ADoubleTouchOnASongPlaysItAndTheVolumeButtonsFrameWhilePressed) {
    Model([&] { living->sources['1'].categories = Library({4, 7}, {2, 12}); });
    TfrmMelvaneMain& p = OpenPage();
    Click(Lists().lblCategory[1]); // category 7
    // Sends from opening the page and picking the category are cleared, so a single touch can be
    // shown to send nothing.
    ClearSent();
    QLabel* song = Lists().lblSong[2];
    const QPoint at = song->rect().center();
    QTest::mouseClick(song, Qt::LeftButton, {}, at);
    EXPECT_TRUE(Texts(kLiving).isEmpty()); // one touch only selects
    QTest::mouseDClick(song, Qt::LeftButton, {}, at);
    QTest::mouseRelease(song, Qt::LeftButton, {}, at);
    // Label index 2 is song 3.
    EXPECT_EQ(p.SelectedSong(), 3);
    EXPECT_EQ(Texts(kLiving).filter("SONG"), QStringList{"*S1LIST007,SONG003"});

    // Picture or caption: framed while pressed, one step on release.
    const int before = Info().tkBar1->value();
    // The frame shows while the button is held and goes when it is let go; the volume steps once,
    // on release.
    QTest::mousePress(Info().lblIncrease, Qt::LeftButton, {}, Info().lblIncrease->rect().center());
    EXPECT_TRUE(Info().Frame->IsShown());
    QTest::mouseRelease(Info().lblIncrease, Qt::LeftButton, {}, Info().lblIncrease->rect().center());
    EXPECT_FALSE(Info().Frame->IsShown());
    EXPECT_EQ(Info().tkBar1->value(), before + 1);
    Click(Info().imgVolumeDecrease);
    Click(Info().lblDecrease);
    // Picture and caption each step once: from before + 1, two steps down end at before − 1.
    EXPECT_EQ(Info().tkBar1->value(), before - 1);

    // The mode button stays framed while its dialog is open.
    bool framed = false;
    Harness::WhenShown<player::TfrmMelvaneModeSelect>([&](player::TfrmMelvaneModeSelect& d) {
        // Read inside the callback, while the mode dialog is still open.
        framed = Info().Frame->IsShown();
        d.lblCancelClick();
    });
    Click(Info().SelectMode->Caption());
    EXPECT_TRUE(framed);
    EXPECT_FALSE(Info().Frame->IsShown());
}

// Each command reaches the player exactly once, and the wait for its reply is over by the time the
// touch returns.
TEST_F(PlayerPageTest, CommandsSendTheirFramesOnceAcknowledged) {
    TfrmMelvaneMain& p = OpenPage();
    struct Case {
        const char* button;
        const char* text;
    };
    // Play right after opening sends the first category and song, which the page selects when it
    // opens.
    const Case cases[] = {{"imgPlay_Melvane", "*S1LIST001,SONG001"},
                          {"imgStop_Melvane", "*S1STOP"},
                          {"imgNextSong_Melvane", "*S1NEXT"},
                          {"imgPreSong_Melvane", "*S1PREV"}};
    for (const Case& c : cases) {
        ClearSent();
        Touch(p, c.button);
        const QStringList texts = Texts(kLiving);
        EXPECT_EQ(texts.count(QString::fromLatin1(c.text)), 1)
            << c.button << " " << texts.join('|').toStdString();
        EXPECT_FALSE(player::MelvaneState.WaitingFlag);
    }
    EXPECT_FALSE(p.pnlMsgTips->isVisible());
}

TEST_F(PlayerPageTest, PlayWithoutASongPlaysTheSource) {
    // Category 1 has no songs, so opening leaves no song selected.
    Model([&] { living->sources['1'].categories = Library({1, 2}, {0, 3}); });
    TfrmMelvaneMain& p = OpenPage();
    EXPECT_TRUE(ShownSongs().isEmpty());
    EXPECT_EQ(p.SelectedSong(), -1);
    Touch(p, "imgPlay_Melvane");
    // With no song selected, Play sends the bare play command for the source.
    EXPECT_EQ(Texts(kLiving).last(), "*S1PLAY");
}

TEST_F(PlayerPageTest, ThePlayModeStepsFromTheCurrentModeToTheChosenOne) {
    TfrmMelvaneMain& p = OpenPage();
    // The fixture's player starts in mode 3.
    ASSERT_EQ(p.GetPlayMode(), 3);
    ClearSent();
    Harness::WhenShown<player::TfrmMelvaneModeSelect>([](player::TfrmMelvaneModeSelect& d) {
        d.SelectMode(1);
        d.lblOkClick();
    });
    Touch(p, "imgSelectMode");
    // From mode 3 to mode 1 is two backward steps, sent as two separate commands.
    EXPECT_EQ(Texts(kLiving), (QStringList{"*S1MODE-", "*S1MODE-"}));
    // A status the poll asked for before the second step may still show mode 2
    // for a moment; the next one shows where the player is.
    EXPECT_TRUE(Until([&] { return p.GetPlayMode() == 1; }));
    // The chosen mode's caption is remembered: Play one for mode 1.
    EXPECT_EQ(LanguageFiles.AudioIni.ReadString("MusicSystem", "ZoneMode_Default"), "Play one");

    // OK with no mode touched changes nothing; nor does Cancel.
    ClearSent();
    Harness::WhenShown<player::TfrmMelvaneModeSelect>(
        [](player::TfrmMelvaneModeSelect& d) { d.lblOkClick(); });
    Touch(p, "imgSelectMode");
    Harness::WhenShown<player::TfrmMelvaneModeSelect>([](player::TfrmMelvaneModeSelect& d) {
        d.SelectMode(4);
        d.lblCancelClick();
    });
    Touch(p, "imgSelectMode");
    // Neither dialog sent anything: the texts cleared before both were opened are still empty.
    EXPECT_TRUE(Texts(kLiving).isEmpty());
    EXPECT_EQ(LanguageFiles.AudioIni.ReadString("MusicSystem", "ZoneMode_Default"), "Play one");
}

TEST_F(PlayerPageTest, WithTheModeUnknownThePageAsksThePlayerFirst) {
    // The model reports mode 0, which the page treats as unknown.
    Model([&] { living->sources['1'].mode = 0; }); // a mode the page does not know
    TfrmMelvaneMain& p = OpenPage();
    ASSERT_EQ(p.GetPlayMode(), 0);
    ClearSent();
    bool shown = false;
    // A mode dialog must not open here; if one does, the timer records it and rejects it so the
    // touch still returns.
    QTimer watch; // no dialog may open
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<player::TfrmMelvaneModeSelect*>(QApplication::activeModalWidget())) {
            shown = true;
            d->reject();
        }
    });
    watch.start();
    Touch(p, "imgSelectMode");
    watch.stop();
    EXPECT_EQ(Texts(kLiving).filter("MODE"), QStringList{"*Z1PLAYMODE?"}); // asked, still unknown: no step
    EXPECT_FALSE(shown);
    // The page writes a message to the memo when the mode stays unknown.
    EXPECT_FALSE(p.memo->toPlainText().isEmpty());

    Model([&] { living->sources['1'].mode = 2; });
    ClearSent();
    Harness::WhenShown<player::TfrmMelvaneModeSelect>([&](player::TfrmMelvaneModeSelect& d) {
        EXPECT_EQ(d.CurrentMode, 2);
        d.SelectMode(4);
        d.lblOkClick();
    });
    Touch(p, "imgSelectMode");
    // Each touch asks the player for its mode first; from mode 2 to mode 4 is then two forward
    // steps.
    EXPECT_EQ(Texts(kLiving).filter("MODE"), (QStringList{"*Z1PLAYMODE?", "*S1MODE+", "*S1MODE+"}));
}

TEST_F(PlayerPageTest, TheVolumeBarSendsThePlayersVolume) {
    TfrmMelvaneMain& p = OpenPage();
    // Entering the bar makes it the user's, which is when it sends the volume rather than
    // following the player.
    p.tkBar1Enter();
    const std::pair<int, const char*> cases[] = {
        {50, "*Z1VOL40"}, {100, "*Z1VOL00"}, {0, "*Z1VOL79"}, {1, "*Z1VOL78"}};
    for (const auto& [position, text] : cases) {
        ClearSent();
        Info().tkBar1->setValue(position);
        EXPECT_EQ(Texts(kLiving), QStringList{QString::fromLatin1(text)}) << position;
    }
    // Mute remembers the position and sends the quietest volume; unmute sends
    // the position again.
    Info().tkBar1->setValue(50);
    ClearSent();
    Click(Info().chkMute);
    EXPECT_TRUE(p.Muted());
    EXPECT_EQ(Info().tkBar1->value(), 0);
    Click(Info().chkMute);
    EXPECT_FALSE(p.Muted());
    EXPECT_EQ(Info().tkBar1->value(), 50);
    // Mute sends the quietest volume, 79; unmute sends position 50 again, 40.
    EXPECT_EQ(Texts(kLiving), (QStringList{"*Z1VOL79", "*Z1VOL40"}));
    // A move while muted ends the mute.
    Click(Info().chkMute);
    ASSERT_TRUE(p.Muted());
    Info().tkBar1->setValue(30);
    EXPECT_FALSE(p.Muted());
    EXPECT_FALSE(Info().chkMute->isChecked());
    // Worked: 79 × 70 / 100 = 55.3, so position 30 sends 55.
    EXPECT_EQ(Texts(kLiving).last(), "*Z1VOL55");
    // The buttons step it by one.
    ClearSent();
    p.lblIncreaseClick();
    p.lblDecreaseClick();
    p.lblDecreaseClick();
    EXPECT_EQ(Info().tkBar1->value(), 29);
    // Worked: 30 → 31 sends 55 (54.51), back to 30 sends 55, then 29 sends 56 (56.09).
    EXPECT_EQ(Texts(kLiving), (QStringList{"*Z1VOL55", "*Z1VOL55", "*Z1VOL56"}));
}

TEST_F(PlayerPageTest, TheVolumeFollowsThePlayerUntilTheUserTakesIt) {
    // The player's volume 0 is its loudest, so the bar follows it to 100.
    Model([&] { living->volume = 0; });
    TfrmMelvaneMain& p = OpenPage();
    ASSERT_TRUE(Until([&] { return Info().tkBar1->value() == 100; }));
    EXPECT_EQ(Info().gVolume_Melvane->value(), 100);
    EXPECT_FALSE(Texts(kLiving).join('|').contains("VOL0")); // following sends nothing
    p.tkBar1Enter();
    Model([&] { living->volume = 79; });
    // While the user holds the bar, the gauge still follows the player but the bar keeps its
    // place.
    ASSERT_TRUE(Until([&] { return Info().gVolume_Melvane->value() == 0; }));
    EXPECT_EQ(Info().tkBar1->value(), 100);
    p.tkBar1Exit();
    // Leaving the bar lets it follow the player's volume again.
    ASSERT_TRUE(Until([&] { return Info().tkBar1->value() == 0; }));
}

TEST_F(PlayerPageTest, TheLastSliderPositionIsSentAfterAWait) {
    // The player keeps still until both later moves are made, so they fall
    // inside the first volume's wait however late this process gets the CPU;
    // it answers the next send of that volume.
    player::MelvanePageTiming timing = Fast();
    // The long reply time keeps the wait for the first volume open while the later moves are made.
    timing.ReplyMs = 400;
    TfrmMelvaneMain& p = OpenPage(timing);
    p.tkBar1Enter();
    Silence({living});
    ClearSent();
    int moves = 0;
    QTimer mover;
    mover.setInterval(5);
    QObject::connect(&mover, &QTimer::timeout, [&] {
        // Moves are made only once the first volume is being waited on, so they land inside that
        // wait.
        if (!player::MelvaneState.WaitingFlag) return;
        mover.stop();
        Info().tkBar1->setValue(60);
        Info().tkBar1->setValue(70);
        moves = 2;
        // The player answers again only after both moves are made.
        Model([&] { living->behaviour = busdev::Behaviour::Normal; });
    });
    mover.start();
    Info().tkBar1->setValue(50);
    // The check waits for both moves to be made and for the page's wait to end.
    ASSERT_TRUE(Until([&] { return moves == 2 && !p.WaitRunning(); }));
    ASSERT_TRUE(Until([&] { return Texts(kLiving).contains("*Z1VOL24"); }));
    const QStringList volumes = Texts(kLiving).filter("VOL");
    EXPECT_EQ(volumes.first(), "*Z1VOL40");
    EXPECT_EQ(volumes.last(), "*Z1VOL24");      // 70
    // Position 60 would send 32 (79 × 40 / 100 = 31.6); a later move made during the same wait
    // replaces it.
    EXPECT_FALSE(volumes.contains("*Z1VOL32")); // 60: replaced by the later move
    EXPECT_FALSE(player::MelvaneState.WaitingFlag);
}

TEST_F(PlayerPageTest, ASilentPlayerGetsFourSendsThenTheFailurePanelCountsDown) {
    // The test ticks the countdown itself: the panel's own timer would not
    // tick for a minute, and a busy machine cannot make ticks late.
    player::MelvanePageTiming timing = Fast();
    // A one-minute tick keeps the panel's own timer from ever firing during the test.
    timing.MessageTickMs = 60000;
    TfrmMelvaneMain& p = OpenPage(timing);
    Silence({living});
    ClearSent();
    QStringList countdown;
    // Collects the countdown text after each tick, which the countdown checks below compare
    // against.
    QObject::connect(&p.tmrMsgBox, &QTimer::timeout, [&] { countdown << p.pnlMsgTips->lblTips->text(); });
    bool panelShown = false;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        // Until the panel appears, the page is still sending to the silent player.
        if (!p.pnlMsgTips->isVisible()) return;
        if (!panelShown) {
            panelShown = true;
            EXPECT_FALSE(p.panMelvane->isEnabled());
            EXPECT_EQ(p.pnlMsgTips->lblMsgTips->text(), "The player did not answer. Please try again.");
            EXPECT_EQ(p.pnlMsgTips->lblTips->text(), "Automatic close at 5 second(s)");
            EXPECT_TRUE(p.tmrMsgBox.isActive());
            EXPECT_EQ(p.tmrMsgBox.interval(), timing.MessageTickMs);
        }
        // Invoking the timeout by hand counts one second down every 5 ms.
        QMetaObject::invokeMethod(&p.tmrMsgBox, "timeout");
    });
    tick.start();
    Touch(p, "imgStop_Melvane");
    EXPECT_TRUE(panelShown);
    // Four sends of the command get no reply before the panel is shown.
    EXPECT_EQ(Texts(kLiving).count("*S1STOP"), 4);
    // The panel opens at 5; six ticks later it reads −1 and closes itself, so six texts are
    // collected.
    EXPECT_EQ(countdown, (QStringList{"Automatic close at 4 second(s)", "Automatic close at 3 second(s)",
                                      "Automatic close at 2 second(s)", "Automatic close at 1 second(s)",
                                      "Automatic close at 0 second(s)", "Automatic close at -1 second(s)"}));
    EXPECT_FALSE(p.pnlMsgTips->isVisible());
    EXPECT_FALSE(p.tmrMsgBox.isActive());
    EXPECT_TRUE(p.panMelvane->isEnabled());
    EXPECT_FALSE(player::MelvaneState.WaitingFlag);
}

TEST_F(PlayerPageTest, TheFailurePanelsOkClosesItAtOnce) {
    TfrmMelvaneMain& p = OpenPage(Fast());
    Silence({living});
    QTimer ok;
    ok.setInterval(5);
    QObject::connect(&ok, &QTimer::timeout, [&] {
        if (!p.pnlMsgTips->isVisible()) return;
        ok.stop();
        // The OK button is clicked on its picture.
        Click(p.pnlMsgTips->MsgOK->Picture());
    });
    ok.start();
    Touch(p, "imgPlay_Melvane");
    EXPECT_FALSE(p.pnlMsgTips->isVisible());
    // OK at once ends the countdown as well as hiding the panel.
    EXPECT_EQ(p.MessageCountdown(), -1);
}

TEST_F(PlayerPageTest, TheUpdateWaitsForItsEndThenRebuildsTheCache) {
    TfrmMelvaneMain& p = OpenPage();
    Model([&] {
        // The end of the update comes only when the test reports it.
        living->updateMs = 600000; // the player reports the end when the test says
        living->sources['1'].categories = Library({1, 2, 3}, {1, 1, 1});
    });
    // Counts the cache reads so far, so a new read after the update shows up as a larger count.
    const size_t reads = Sent(0x02E0).size();
    // The panel comes up while the page waits for the end; then the player
    // reports it, as it would after a few minutes.
    bool updating = false;
    // Records whether the page marks itself as updating at the moment the panel is shown.
    OnShow spy(p.pnlUpdating, [&] { updating |= player::MelvaneState.UpdatingFlag; });
    support::WhenTrue end([&] { return p.pnlUpdating->isVisible(); },
                          [&] {
                              EXPECT_FALSE(p.panMelvane->isEnabled());
                              // The panel is up, so the page is waiting for the end; reporting it
                              // here lets the touch return.
                              ReportUpdate(*living, 2);
                          });
    Touch(p, "imgUpdateMelvane");
    EXPECT_TRUE(end.Done());
    EXPECT_TRUE(updating);
    EXPECT_TRUE(Texts(kLiving).contains("*S1UPDATELIST"));
    EXPECT_GT(Sent(0x02E0).size(), reads);
    EXPECT_EQ(ShownCategories(), (QStringList{"List 1", "List 2", "List 3"}));
    EXPECT_FALSE(p.pnlUpdating->isVisible());
    EXPECT_TRUE(p.panMelvane->isEnabled());
    // No message was raised by the time the update ended.
    EXPECT_TRUE(notifier.texts.isEmpty());
}

TEST_F(PlayerPageTest, AnUpdateEndReadWithItsStartStillCounts) {
    TfrmMelvaneMain& p = OpenPage();
    Model([&] { living->sources['1'].categories = Library({1, 2, 3}, {1, 1, 1}); });
    // Silencing the player makes the page wait, which is when the start and end reports are sent.
    Silence({living});
    // A quick player reports the start and the end of its update back to
    // back, and the page reads both in one turn.
    support::WhenTrue quick([&] { return player::MelvaneState.WaitingFlag; },
                            [&] {
                                Model([&] { living->behaviour = busdev::Behaviour::Normal; });
                                ReportUpdate(*living, 1);
                                ReportUpdate(*living, 2);
                                // Both reports are queued before the page gets a turn, so it reads
                                // them together.
                                QCoreApplication::processEvents();
                            });
    Touch(p, "imgUpdateMelvane");
    EXPECT_TRUE(quick.Done());
    EXPECT_TRUE(notifier.texts.isEmpty()) << notifier.texts.join('|').toStdString(); // no "Connect time out."
    EXPECT_EQ(ShownCategories(), (QStringList{"List 1", "List 2", "List 3"}));
    EXPECT_FALSE(p.pnlUpdating->isVisible());
    EXPECT_FALSE(player::MelvaneState.UpdatingFlag);
}

TEST_F(PlayerPageTest, ChoosingAZoneMovesThePageToItsPlayer) {
    TfrmMelvaneMain& p = OpenPage();
    ClearSent();
    Harness::WhenShown<player::TfrmMelvaneZoneSelect>([](player::TfrmMelvaneZoneSelect& d) {
        // The dialog allows only one zone while the SD card is the source.
        EXPECT_FALSE(d.SeveralAllowed); // the SD card plays in one zone at a time
        ASSERT_EQ(d.Buttons().size(), 2u);
        d.TouchZone(1);
        d.lblOkClick();
    });
    Touch(p, "imgZoneSelect_Melvane");
    EXPECT_EQ(p.GetZoneID(), 2);
    EXPECT_EQ(p.ZoneBar->lblZoneName_Melvane->text(), "Bedroom");
    EXPECT_FALSE(p.MultiZoneMode());
    // The chosen zone's name is remembered.
    EXPECT_EQ(LanguageFiles.AudioIni.ReadString("MusicSystem", "ZoneName_Default"), "Bedroom");
    EXPECT_TRUE(Texts(kBedroom).contains("*Z1PLAYMODE?"));
    EXPECT_TRUE(Texts(kLiving).isEmpty());
    ASSERT_FALSE(Sent(0x02E0).empty());
    // The cache is read again, this time from the chosen zone's player.
    EXPECT_EQ(Sent(0x02E0).back().targetDevice, kBedroom);
    EXPECT_EQ(ShownCategories(), (QStringList{"Rock", "Jazz"}));
    ClearSent();
    Touch(p, "imgStop_Melvane");
    EXPECT_EQ(Texts(kBedroom), QStringList{"*S1STOP"});
}

TEST_F(PlayerPageTest, SeveralZonesOnTheFtpSourceGoToTheWorkersAndCancelKeepsThem) {
    TfrmMelvaneMain& p = OpenPage();
    Harness::WhenShown<player::TfrmMelvaneSourceSelect>([](player::TfrmMelvaneSourceSelect& d) {
        // Index 1 picked by caption is FTP.
        d.SelectSource(1, false);
        d.lblOkClick();
    });
    Touch(p, "imgSourceSelect_Melvane");
    EXPECT_EQ(p.SourceCode(), player::kSourceFTP);
    EXPECT_EQ(p.ZoneBar->lblSourceName_Melvane->text(), "FTP");
    // The FTP source has its own lists, so the categories change with the source.
    EXPECT_EQ(ShownCategories(), (QStringList{"Morning", "Evening"}));

    Harness::WhenShown<player::TfrmMelvaneZoneSelect>([](player::TfrmMelvaneZoneSelect& d) {
        EXPECT_TRUE(d.SeveralAllowed);
        d.TouchZone(0);
        d.TouchZone(1);
        d.lblOkClick();
    });
    Touch(p, "imgZoneSelect_Melvane");
    ASSERT_TRUE(p.MultiZoneMode());
    EXPECT_EQ(p.Zones().size(), 2u);
    // With several zones chosen, the bar shows their names joined by commas.
    EXPECT_EQ(p.ZoneBar->lblZoneName_Melvane->text(), "Living room, Bedroom");

    // Cancel, and OK with nothing chosen, leave the choice as it was.
    Harness::WhenShown<player::TfrmMelvaneZoneSelect>([](player::TfrmMelvaneZoneSelect& d) {
        d.TouchZone(0);
        d.lblCancelClick();
    });
    Touch(p, "imgZoneSelect_Melvane");
    Harness::WhenShown<player::TfrmMelvaneZoneSelect>(
        [](player::TfrmMelvaneZoneSelect& d) { d.lblOkClick(); });
    Touch(p, "imgZoneSelect_Melvane");
    EXPECT_TRUE(p.MultiZoneMode());
    EXPECT_EQ(p.Zones().size(), 2u);

    // Play goes to both players through the workers.
    ClearSent();
    Touch(p, "imgPlay_Melvane");
    ASSERT_TRUE(Until([&] {
        // On the FTP source the commands carry S2 where the SD card's carry S1, and both zones'
        // players receive the same play command.
        return Texts(kLiving).contains("*S2LIST001,SONG001") &&
               Texts(kBedroom).contains("*S2LIST001,SONG001");
    }));
    // Waiting until every worker is idle keeps the workers' sends from running into the source
    // change below.
    ASSERT_TRUE(Until([&] { return p.Pool()->BusyCount() == 0; }));

    // Another source ends the multi-zone mode; the first zone stays.
    Harness::WhenShown<player::TfrmMelvaneSourceSelect>([](player::TfrmMelvaneSourceSelect& d) {
        d.SelectSource(0, true);
        d.lblOkClick();
    });
    Touch(p, "imgSourceSelect_Melvane");
    EXPECT_FALSE(p.MultiZoneMode());
    // Leaving multi-zone mode keeps the first zone chosen.
    EXPECT_EQ(p.GetZoneID(), 1);
    EXPECT_EQ(p.ZoneBar->lblSourceName_Melvane->text(), "SD Card");
}

TEST_F(PlayerPageTest, TheAudioInputShowsItsPanelOverTheLists) {
    TfrmMelvaneMain& p = OpenPage();
    Harness::WhenShown<player::TfrmMelvaneSourceSelect>([](player::TfrmMelvaneSourceSelect& d) {
        d.SelectSource(2, false);
        d.lblOkClick();
    });
    Touch(p, "imgSourceSelect_Melvane");
    EXPECT_EQ(p.SourceCode(), player::kSourceAudioIn);
    EXPECT_TRUE(p.pnlAudioIn_Melvane->isVisible());
    // The audio input panel takes exactly the place of the SD card and FTP lists.
    EXPECT_EQ(p.pnlAudioIn_Melvane->geometry(), p.pnlSDAndFTP->geometry());
}

// Names the player sends (a category, a song) are shown as they are: a name
// that looks like markup neither draws a picture nor grows its caption.
TEST_F(PlayerPageTest, NamesFromThePlayerShowAsText) {
    const QString picture = QStringLiteral("<img src=x width=500>");
    std::vector<busdev::MelvanePlayer::Category> library = Library({1, 2}, {2, 2});
    // The list file's name is shown without its extension, so this category shows as <b>Jazz</b>.
    library[0].fileName = QStringLiteral("<b>Jazz</b>.PLS");
    library[0].songs[0] = picture;
    Model([&] { living->sources['1'].categories = library; });
    TfrmMelvaneMain& p = OpenPage();
    QLabel* category = Lists().lblCategory[0];
    QLabel* song = Lists().lblSong[0];
    QLabel* playing = Info().lblSongName_Melvane;
    // Sizes are taken before Play so that a name shown as markup would show up as a label that
    // changed size.
    const QSize sizes[] = {category->size(), song->size(), playing->size()};
    EXPECT_EQ(category->text(), "<b>Jazz</b>");
    // Each song is shown with its number in front.
    EXPECT_EQ(song->text(), "1 " + picture);
    Touch(p, "imgPlay_Melvane");
    ASSERT_TRUE(Until([&] { return playing->text() == picture; }));
    const QLabel* labels[] = {category, song, playing};
    for (size_t i = 0; i < std::size(labels); ++i) {
        EXPECT_EQ(labels[i]->textFormat(), Qt::PlainText) << labels[i]->objectName().toStdString();
        EXPECT_EQ(labels[i]->size(), sizes[i]) << labels[i]->objectName().toStdString();
        // A size hint of at most three lines means the picture's width did not make the caption
        // wrap and grow.
        EXPECT_LE(labels[i]->sizeHint().height(), 3 * labels[i]->fontMetrics().height())
            << labels[i]->objectName().toStdString();
    }
}
