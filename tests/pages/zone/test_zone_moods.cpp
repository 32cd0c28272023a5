// The mood tab: its pages of ten, a recall (the rows one by one, each waited
// for, then the music through the NUVO status readers), and
// deleting and renaming a mood through its tile's menu.
#include "zone_moods_test.h"

#include "core/ui/held_touch.h"
#include "pages/zone/zone_mood_args.h"
#include "pages/zone/zone_mood_name.h"
#include "tests/support/touch.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace zonetest;

namespace {

// ---- Paging -----------------------------------------------------------------------------

struct PagingCase {
    const char* name;
    int moods;
    int asked;
    int shown;
    QStringList tiles; // first and last name shown
    bool previous, next;
};

void PrintTo(const PagingCase& c, std::ostream* os) {
    *os << c.name;
}

class ZoneMoodPaging : public ZoneMoodsTest, public ::testing::WithParamInterface<PagingCase> {};

TEST_P(ZoneMoodPaging, ShowsTheAskedPageOrTheLast) {
    const PagingCase& c = GetParam();
    // Stored out of order: the tab follows OrderID.
    for (int i = c.moods; i >= 1; --i)
        AddMood(1, i, QString("Mood %1").arg(i), i);
    OpenMoods();
    Moods().LoadMoodPage(1, c.asked);
    EXPECT_EQ(Moods().ShownPage(), c.shown);
    EXPECT_EQ(Moods().PageCount(), (c.moods + 9) / 10);
    const QStringList names = VisibleMoods();
    if (c.tiles.isEmpty()) {
        EXPECT_TRUE(names.isEmpty());
    } else {
        ASSERT_FALSE(names.isEmpty());
        EXPECT_EQ(names.first(), c.tiles.first());
        EXPECT_EQ(names.last(), c.tiles.last());
        EXPECT_EQ(names.size(), std::min(10, c.moods - (c.shown - 1) * 10));
    }
    EXPECT_EQ(!Moods().imgPgUp_of_mood->isHidden(), c.previous);
    EXPECT_EQ(!Moods().imgPgDn_of_mood->isHidden(), c.next);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ZoneMoodPaging,
    ::testing::Values(PagingCase{"NoMood", 0, 1, 0, {}, false, false},
                      PagingCase{"FirstOfThree", 25, 1, 1, {"Mood 1", "Mood 10"}, false, true},
                      PagingCase{"Middle", 25, 2, 2, {"Mood 11", "Mood 20"}, true, true},
                      PagingCase{"LastHasFive", 25, 3, 3, {"Mood 21", "Mood 25"}, true, false},
                      PagingCase{"BeyondTheLastShowsTheLast", 25, 4, 3, {"Mood 21", "Mood 25"}, true, false},
                      PagingCase{"ExactlyTen", 10, 2, 1, {"Mood 1", "Mood 10"}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZoneMoodsTest, PageButtonsTurnThePagesAndTilesCarryTheirRows) {
    for (int i = 1; i <= 12; ++i)
        AddMood(1, i, QString("Mood %1").arg(i));
    AddMoodRow(1, 11, 2, {.device = 12, .type = 4, .p1 = 2, .p2 = 40});
    AddMoodRow(1, 11, 1, {.device = 12, .type = 4, .p1 = 1, .p2 = 100, .p3 = 65535, .delay = 50});
    AddMood(2, 13, "Other room");
    OpenMoods();
    EXPECT_EQ(VisibleMoods().size(), 10);
    Click(Moods().imgPgDn_of_mood);
    EXPECT_EQ(VisibleMoods(), (QStringList{"Mood 11", "Mood 12"}));
    // The rows in OrderID order, the third parameter unsigned.
    EXPECT_EQ(Moods().MoodHint(1), "1-1-12-4-1-100-65535-50;2-1-12-4-2-40-0-0");
    EXPECT_EQ(Moods().MoodHint(2), "");
    Click(Moods().imgPgUp_of_mood);
    EXPECT_EQ(Moods().ShownPage(), 1);
    EXPECT_EQ(VisibleMoods().first(), "Mood 1");
}

TEST_F(ZoneMoodsTest, PressingFramesTheButtonAndATileStaysFramedWhenReleased) {
    AddMood(1, 1, "Relax");
    AddMood(1, 2, "Party");
    OpenMoods();
    // A press and a release make a touch: the dialogs it opens return at once.
    for (const char* dialog : {zone::id::kMoodRecord, zone::id::kMoodEdit})
        registry.Add(dialog, [](const page::PageContext&, QWidget*, const page::PageArgs&) { return 0; });
    const std::pair<const char*, const char*> buttons[] = {{"imgRecordToNewMood", "imgRecordToNewMood"},
                                                           {"lblRecordToNewMood", "imgRecordToNewMood"},
                                                           {"imgEditMood", "imgEditMood"},
                                                           {"lblEditMood", "imgEditMood"}};
    for (const auto& [pressed, framed] : buttons)
        ExpectFeedback(pressed, framed, "shape_left_of_mood");
    // The frame marks the last touched mood until the next load.
    ExpectFeedback("imgMood1", "imgMood1", "shape_left_of_mood", /*staysOnRelease=*/true);
    ExpectFeedback("lblMood2", "imgMood2", "shape_left_of_mood", /*staysOnRelease=*/true);
}

// ---- Recall ---------------------------------------------------------------------------

// A recall waits for each row's answer (the fixture's long wait): a device
// that answers slowly under load must not be sent its row twice.
class ZoneMoodRecall : public ZoneMoodsTest {
  protected:
    // The frames of an operation one device received, in order.
    std::vector<busdev::Received> SentTo(uint16_t op, uint8_t device) const {
        std::vector<busdev::Received> to;
        for (const auto& f : Sent(op))
            if (f.targetDevice == device) to.push_back(f);
        return to;
    }
};

TEST_F(ZoneMoodRecall, RecallWithoutMusicSendsTheRowsInOrderAndNothingToTheMusic) {
    NuvoTables();
    AddMood(1, 1, "Evening");
    AddMoodRow(1, 1, 1, {.device = 12, .type = 4, .p1 = 1, .p2 = 60});
    AddMoodRow(1, 1, 2, {.device = 12, .type = 4, .p1 = 2, .p2 = 0});
    auto& dimmer = Dimmer(12, 4);
    auto& gateway = Gateway();
    StartDevices();
    OpenMoods();
    QSignalSpy recalled(&Moods(), &zone::MoodPanel::moodRecalled);
    Click(Moods().imgMood[0]);
    ASSERT_EQ(recalled.size(), 1);
    EXPECT_EQ(recalled[0], (QVariantList{1, true}));
    EXPECT_EQ(MoodOutcome(), "Done.");
    EXPECT_EQ(Moods().GaugeMood->value(), 100);
    Flush();
    const auto sent = Sent(0x0031);
    ASSERT_EQ(sent.size(), 2u) << "each row once: its answer was waited for";
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{1, 60, 0, 0}));
    EXPECT_EQ(sent[1].payload, (std::vector<uint8_t>{2, 0, 0, 0}));
    EXPECT_TRUE(Codes(gateway).empty());
    {
        auto lock = sim->Lock();
        EXPECT_EQ(dimmer.levels[0], 60);
    }
    EXPECT_TRUE(BusCloseFlags.BatchCancelZone);
    EXPECT_TRUE(Moods().imgMood[0]->isEnabled());
}

// On a touch screen a touch held about a second is the right-click: on a
// mood's tile or its caption it opens that tile's menu and recalls nothing.
// The finger lifted where it was chooses no item; a touch on an item does.
// A shorter touch recalls.
TEST_F(ZoneMoodRecall, AHeldTouchOpensTheTilesMenuAndRecallsNothing) {
    AddMood(1, 1, "Evening");
    AddMood(1, 2, "Party");
    AddMoodRow(1, 1, 1, {.device = 12, .type = 4, .p1 = 1, .p2 = 60});
    AddMoodRow(1, 2, 1, {.device = 12, .type = 4, .p1 = 2, .p2 = 30});
    Dimmer(12, 4);
    StartDevices();
    OpenMoods();
    std::vector<int> renamed; // the moods whose name dialog opened
    registry.Add(zone::id::kMoodName, [&](const page::PageContext&, QWidget*, const page::PageArgs& args) {
        renamed.push_back(page::ArgsAs<zone::MoodNameArgs>(args).moodID);
        return 0;
    });
    QSignalSpy recalled(&Moods(), &zone::MoodPanel::moodRecalled);
    struct Case {
        const char* name;
        QWidget* control;
        int tile;
    };
    const Case cases[] = {
        {"the first tile's picture", Moods().imgMood[0], 1},
        {"the second tile's caption", Moods().lblMood[1], 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint at = c.control->rect().center();
        QTest::mousePress(c.control, Qt::LeftButton, {}, at);
        ui::HeldTouch* hold = ui::HeldTouchOf(c.control);
        ASSERT_TRUE(hold);
        ASSERT_TRUE(hold->Waiting());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no menu before the touch is held";
        hold->TimeUp(); // the second has passed, the finger still down
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu, Moods().pomenuMood[size_t(c.tile - 1)]);
        EXPECT_GE(support::LowestMenuRow(menu), ui::kTouchMenuRow) << "each entry a finger high";
        QTest::mouseRelease(c.control, Qt::LeftButton, {}, at);
        EXPECT_TRUE(menu->isVisible()) << "the finger lifted chooses no item";
        EXPECT_TRUE(renamed.empty());
        EXPECT_TRUE(recalled.isEmpty());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().first()).center());
        EXPECT_EQ(renamed, std::vector<int>{c.tile});
        EXPECT_FALSE(menu->isVisible());
        renamed.clear();
    }
    Flush();
    EXPECT_TRUE(Sent(0x0031).empty()) << "no mood was recalled";
    EXPECT_TRUE(MoodOutcome().isEmpty());

    // A touch that ends before the second recalls, and opens no menu.
    QTest::mousePress(Moods().imgMood[1], Qt::LeftButton, {}, Moods().imgMood[1]->rect().center());
    QTest::mouseRelease(Moods().imgMood[1], Qt::LeftButton, {}, Moods().imgMood[1]->rect().center());
    ASSERT_EQ(recalled.size(), 1);
    EXPECT_EQ(recalled[0], (QVariantList{2, true}));
    EXPECT_FALSE(ui::HeldTouchOf(Moods().imgMood[1])->Waiting());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// The list stops at its first row whose device does not answer after three
// sends: the rows after it are not sent, and the music is not attempted.
TEST_F(ZoneMoodRecall, RecallStopsAtTheFirstUnansweredRowAndSkipsTheRestAndTheMusic) {
    NuvoTables();
    AddMood(1, 1, "Evening");
    AddMoodRow(1, 1, 1, {.device = 12, .type = 4, .p1 = 1, .p2 = 60});
    AddMoodRow(1, 1, 2, {.device = 77, .type = 4, .p1 = 1, .p2 = 60}); // nobody answers
    AddMoodRow(1, 1, 3, {.device = 12, .type = 4, .p1 = 2, .p2 = 40});
    AddMoodMusic(1, 1, 1, 1, 2, 20, 255);
    Dimmer(12, 4);
    auto& gateway = Gateway();
    StartDevices();
    OpenMoods();
    // The first row waits for its answer as long as it takes; once it is done
    // the silent device's three waits are short.
    QObject::connect(Moods().GaugeMood, &QProgressBar::valueChanged, [](int value) {
        if (value == 33) SilentWaits(100);
    });
    QSignalSpy recalled(&Moods(), &zone::MoodPanel::moodRecalled);
    Click(Moods().lblMood[0]);
    ASSERT_EQ(recalled.size(), 1);
    EXPECT_EQ(recalled[0], (QVariantList{1, false}));
    EXPECT_EQ(MoodOutcome(), "Failed.");
    EXPECT_EQ(Moods().GaugeMood->value(), 33) << "one row of three done";
    Flush();
    EXPECT_EQ(SentTo(0x0031, 77).size(), 3u) << "the silent row, sent three times";
    const auto dimmerRows = SentTo(0x0031, 12);
    ASSERT_EQ(dimmerRows.size(), 1u) << "the row after it is not sent";
    EXPECT_EQ(dimmerRows[0].payload[0], 1);
    EXPECT_TRUE(Codes(gateway).empty());
}

// Touching a light (which stops a running scene) does not stop a mood: its
// rows go on and its music is restored.
TEST_F(ZoneMoodRecall, TouchingALightDuringARecallLeavesTheMoodRunning) {
    NuvoTables();
    AddLight({.channel = 4});
    AddMood(1, 1, "Evening");
    AddMoodRow(1, 1, 1, {.device = 12, .type = 4, .p1 = 1, .p2 = 60});
    AddMoodRow(1, 1, 2, {.device = 12, .type = 4, .p1 = 2, .p2 = 40});
    AddMoodMusic(1, 1, 1, 1, 2, 20, 255);
    auto& dimmer = Dimmer(12, 4);
    auto& gateway = Gateway();
    StartDevices();
    OpenMoods();
    // The light's first status read is over before the recall starts.
    ASSERT_TRUE(Until([&] { return !Sent(0x0033).empty() && Lights().lblLevel[0]->text() != "--"; }));
    sim->ClearJournal();
    // The light is touched once the first row is done.
    bool touched = false;
    QObject::connect(Moods().GaugeMood, &QProgressBar::valueChanged, [&](int value) {
        if (touched || value != 50) return;
        touched = true;
        page->pageLighting->setCurrentWidget(page->TabSheet1);
        Click(Lights().imgLight[0]);
        EXPECT_TRUE(BusCloseFlags.BatchCancelZone) << "the light set the page's cancel flag";
        page->pageLighting->setCurrentWidget(page->TabSheet3);
    });
    QSignalSpy recalled(&Moods(), &zone::MoodPanel::moodRecalled);
    Click(Moods().imgMood[0]);
    ASSERT_TRUE(touched);
    ASSERT_EQ(recalled.size(), 1);
    EXPECT_EQ(recalled[0], (QVariantList{1, true}));
    EXPECT_EQ(MoodOutcome(), "Done.");
    Flush();
    const auto sent = Sent(0x0031);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].payload[0], 1);
    EXPECT_EQ(sent[1].payload[0], 4) << "the light";
    EXPECT_EQ(sent[2].payload, (std::vector<uint8_t>{2, 40, 0, 0})) << "the mood's second row";
    EXPECT_EQ(Codes(gateway),
              (std::vector<uint8_t>{Nuvo::kZoneStatus, Nuvo::kSelectSource + 2, Nuvo::kZoneStatus}));
    auto lock = sim->Lock();
    EXPECT_EQ(dimmer.levels[1], 40);
    EXPECT_EQ(gateway.source, 2);
}

// One recall of a mood with music against the gateway.
struct MusicCase {
    const char* name;
    bool on;
    int source, playStatus, volume;           // the gateway before
    int power, mSource, mVolume, mPlayStatus; // the mood's record
    bool volumeRows;
    bool ok;
    std::vector<uint8_t> codes; // what the gateway was sent
    int finalSource, finalPlayStatus, finalVolume;
};

void PrintTo(const MusicCase& c, std::ostream* os) {
    *os << c.name;
}

class ZoneMoodMusic : public ZoneMoodRecall, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(ZoneMoodMusic, BringsTheZoneBack) {
    const MusicCase& c = GetParam();
    NuvoTables(c.volumeRows);
    AddMood(1, 1, "Relax");
    AddMoodRow(1, 1, 1, {.device = 12, .type = 4, .p1 = 1, .p2 = 30});
    AddMoodMusic(1, 1, 1, c.power, c.mSource, c.mVolume, c.mPlayStatus);
    Dimmer(12, 4);
    auto& gateway = Gateway();
    gateway.on = c.on;
    gateway.source = c.source;
    gateway.playStatus = c.playStatus;
    gateway.volume = c.volume;
    StartDevices();
    OpenMoods();
    Click(Moods().imgMood[0]);
    EXPECT_EQ(MoodOutcome(), c.ok ? "Done." : "Failed.");
    Flush();
    EXPECT_EQ(Codes(gateway), c.codes);
    auto lock = sim->Lock();
    EXPECT_EQ(gateway.source, c.finalSource);
    EXPECT_EQ(gateway.playStatus, c.finalPlayStatus);
    EXPECT_EQ(gateway.volume, c.finalVolume);
}

constexpr uint8_t Z = Nuvo::kZoneStatus, S = Nuvo::kSourceStatus, P = Nuvo::kPlayPause, Up = Nuvo::kVolumeUp,
                  Down = Nuvo::kVolumeDown, Src = Nuvo::kSelectSource;
constexpr int kPlaying = Nuvo::kPlaying, kPaused = Nuvo::kPaused;

INSTANTIATE_TEST_SUITE_P(
    Music, ZoneMoodMusic,
    ::testing::Values(
        // Source 3, paused, ten steps louder (30 -> 20), then a read that finds 20.
        MusicCase{"SourcePlayAndVolume",
                  true,
                  1,
                  kPlaying,
                  30,
                  1,
                  3,
                  20,
                  kPaused,
                  true,
                  true,
                  {Z, Src + 3, S, P, Z, Up, Up, Up, Up, Up, Up, Up, Up, Up, Up, Z},
                  3,
                  kPaused,
                  20},
        MusicCase{"QuieterAndAlreadyPlaying",
                  true,
                  2,
                  kPlaying,
                  10,
                  1,
                  2,
                  13,
                  kPlaying,
                  true,
                  true,
                  {Z, Src + 2, S, Z, Down, Down, Down, Z},
                  2,
                  kPlaying,
                  13},
        // Recorded off, off now: the status read alone.
        MusicCase{"OffAndOff", false, 1, kPlaying, 30, 0, 1, 20, 255, true, true, {Z}, 1, kPlaying, 30},
        // No play status recorded: the play stage is skipped.
        MusicCase{"PlayStatusNotRecorded",
                  true,
                  1,
                  kPaused,
                  20,
                  1,
                  2,
                  20,
                  255,
                  true,
                  true,
                  {Z, Src + 2, Z},
                  2,
                  kPaused,
                  20},
        // Without volume rows the volume cannot be restored.
        MusicCase{"NoVolumeRows",
                  true,
                  1,
                  kPlaying,
                  30,
                  1,
                  1,
                  20,
                  255,
                  false,
                  false,
                  {Z, Src + 1},
                  1,
                  kPlaying,
                  30}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZoneMoodRecall, RecallWithMusicButNoZoneFailsAfterItsRows) {
    AddMood(1, 1, "Relax");
    AddMoodRow(1, 1, 1, {.device = 12, .type = 4, .p1 = 1, .p2 = 30});
    AddMoodMusic(1, 1, 1, 1, 2, 20, 2);
    Dimmer(12, 4);
    StartDevices();
    OpenMoods();
    Click(Moods().imgMood[0]);
    EXPECT_EQ(MoodOutcome(), "Failed.");
    EXPECT_TRUE(page->memo->toPlainText().contains("You did not set zone ID for the music of current room!"));
    Flush();
    EXPECT_EQ(Sent(0x0031).size(), 1u);
}

TEST_F(ZoneMoodRecall, BackDuringTheVolumeStepsEndsTheRecall) {
    NuvoTables();
    AddMood(1, 1, "Relax");
    AddMoodMusic(1, 1, 1, 1, 1, 0, 255);
    auto& gateway = Gateway();
    gateway.volume = 79;
    StartDevices();
    OpenMoods();
    Moods().VolumeTiming = {6, 20, 4};
    // The back button's flag, once the steps have begun.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto lock = sim->Lock();
        if (gateway.volume < 70) BusCloseFlags.MoodMusicStop = true;
    });
    watch.start(2);
    Click(Moods().imgMood[0]);
    EXPECT_EQ(MoodOutcome(), "Failed.");
    auto lock = sim->Lock();
    EXPECT_GT(gateway.volume, 0);
    EXPECT_LT(gateway.volume, 79);
}

TEST_F(ZoneMoodRecall, RecallOfAMoodRenamedMeanwhileFailsAfterItsRows) {
    NuvoTables();
    AddMood(1, 1, "Relax");
    AddMoodRow(1, 1, 1, {.device = 12, .type = 4, .p1 = 1, .p2 = 30});
    Dimmer(12, 4);
    StartDevices();
    OpenMoods();
    Sql("update Mood set MoodName='Calm' where MoodID=1");
    Click(Moods().imgMood[0]);
    EXPECT_EQ(MoodOutcome(), "Failed.");
    Flush();
    EXPECT_EQ(Sent(0x0031).size(), 1u);
}

// ---- Delete and rename -------------------------------------------------------------

TEST_F(ZoneMoodsTest, DeleteRemovesTheMoodWithItsRowsAndMusicAndReloadsItsPage) {
    for (int i = 1; i <= 21; ++i)
        AddMood(1, i, QString("Mood %1").arg(i));
    AddMoodRow(1, 21, 1, {.device = 12, .type = 4, .p1 = 1, .p2 = 30});
    AddMoodMusic(1, 21, 1, 1, 2, 20, 2);
    // Room 2's mood 21 is another mood.
    AddMood(2, 21, "Mood 21");
    AddMoodRow(2, 21, 1, {.device = 12, .type = 4, .p1 = 1, .p2 = 30});
    AddMoodMusic(2, 21, 1, 1, 2, 20, 2);
    OpenMoods();
    Moods().LoadMoodPage(1, 3);
    ASSERT_EQ(VisibleMoods(), QStringList{"Mood 21"});

    notifier.answer = ui::kIdNo;
    Moods().DeleteMood(1);
    EXPECT_EQ(SqlValue("select count(*) from Mood where RoomID=1").toInt(), 21);

    notifier.answer = ui::kIdYes;
    Moods().DeleteMood(1);
    EXPECT_EQ(notifier.texts.last(), "Are you sure you want to delete current mood? (Mood 21)");
    EXPECT_EQ(SqlValue("select count(*) from Mood where RoomID=1").toInt(), 20);
    EXPECT_FALSE(MoodKeys().contains("Mood_Commands:1|21"));
    EXPECT_FALSE(MoodKeys().contains("Mood_Music_Record:1|21"));
    for (const char* key : {"Mood:2|21", "Mood_Commands:2|21", "Mood_Music_Record:2|21"})
        EXPECT_TRUE(MoodKeys().contains(key)) << key;
    // Page 3 is gone: page 2 shows.
    EXPECT_EQ(Moods().ShownPage(), 2);
    EXPECT_EQ(VisibleMoods().last(), "Mood 20");
}

// A mood the database will not delete says why, and its tile stays.
TEST_F(ZoneMoodsTest, AMoodThatCannotBeDeletedSaysWhyAndStays) {
    AddMood(1, 1, "Relax");
    AddMoodRow(1, 1, 1, {.device = 12, .type = 4, .p1 = 1, .p2 = 30});
    OpenMoods();
    Sql("create trigger refuse before delete on Mood_Commands begin select raise(abort, 'disk full'); end");
    notifier.answer = ui::kIdYes;
    Moods().DeleteMood(1);
    EXPECT_EQ(page->memo->toPlainText(), "1.The delete failed: disk full");
    EXPECT_EQ(VisibleMoods(), QStringList{"Relax"});
    EXPECT_TRUE(MoodKeys().contains("Mood_Commands:1|1"));
}

TEST_F(ZoneMoodsTest, DeleteAndRenameOfAMoodNoLongerThereStopAfterTheirLine) {
    AddMood(1, 1, "Relax");
    AddMood(1, 2, "Party");
    OpenMoods();
    Sql("delete from Mood where MoodID=1");
    bool opened = false;
    registry.Add(zone::id::kMoodName, [&](const page::PageContext&, QWidget*, const page::PageArgs&) {
        opened = true;
        return 0;
    });
    Moods().DeleteMood(1);
    Moods().RenameMood(1);
    EXPECT_EQ(page->memo->toPlainText().count("Can not Find current mood ID!"), 2);
    EXPECT_FALSE(opened);
    EXPECT_EQ(MoodKeys(), QStringList{"Mood:1|2"});
    // Numbers outside the tiles do nothing.
    Moods().DeleteMood(0);
    Moods().RenameMood(11);
    EXPECT_EQ(Moods().GetMoodTileName(11), "");
}

TEST_F(ZoneMoodsTest, RenameThroughTheDialogChangesTheCaption) {
    AddMood(1, 1, "Relax");
    AddMood(1, 2, "Party");
    OpenMoods();
    zone::MoodNameArgs given;
    // The dialog as the user would use it: a new name with blanks, Save, Close.
    registry.Add(zone::id::kMoodName,
                 [&](const page::PageContext& context, QWidget* parent, const page::PageArgs& args) {
                     given = page::ArgsAs<zone::MoodNameArgs>(args);
                     TfrmChangeMoodName dialog(context, parent);
                     dialog.Load(args);
                     dialog.editMoodName->setText("  Cosy evening ");
                     dialog.imgSaveClick();
                     return 0;
                 });
    Moods().RenameMood(2);
    EXPECT_EQ(given, (zone::MoodNameArgs{1, page->lblRoomName->text(), 2, "Party"}));
    EXPECT_EQ(Moods().GetMoodTileName(2), "Cosy evening");
    EXPECT_EQ(SqlValue("select MoodName from Mood where RoomID=1 and MoodID=2").toString(), "Cosy evening");
}

} // namespace
