// The zone page frame: room and system selectors with their paging, the
// choice of panel, the status timer and closing.
#include "zone_test.h"

#include "core/page/page_ids.h"

#include "core/ui/controls.h"
#include "pages/zone/zone_pages.h"

#include <QScopeGuard>
#include <QSqlDatabase>
#include <QTabWidget>
#include <QTimer>

using namespace zonetest;

namespace {

class ZoneFrame : public ZoneTest {
  protected:
    void SetUp() override {
        ZoneTest::SetUp();
        // Nobody answers in these tests: reads give up quickly.
        bus::Timing().ReplyTimeoutMs = 30;
        // One send per read keeps each unanswered read to a single 30 ms wait.
        bus::Timing().MaxSends = 1;
    }
    // The IDs the visible tiles of a selector carry, in order.
    template <size_t N> static std::vector<int> Tiles(const std::array<ui::TImage*, N>& tiles) {
        std::vector<int> ids;
        for (auto* t : tiles)
            if (!t->isHidden()) ids.push_back(ui::Tag(t));
        return ids;
    }
    // The left shape is a 2-pixel strip beside the tile, 2 pixels taller at each end. For example,
    // a tile at (100, 50) with height 80 gives the strip (98, 48, 2, 84).
    static bool Framed(QWidget* tile, QWidget* left) {
        return !left->isHidden() &&
               left->geometry() == QRect(tile->x() - 2, tile->y() - 2, 2, tile->height() + 4);
    }
};

// The context's text and name functions add "T:" and "N:" prefixes, so each caption shows which
// function and key it came from.
TEST_F(ZoneFrame, ThePageAndItsLightsReadTheDatabaseAndTextsOfTheirContext) {
    Room(1, 1);
    Systems(1, {1});
    // The context's own database: the room and its lighting, but no light.
    const QString own = Path("own.db");
    // Copies the current database before AddLight, so the copy has the room and its systems but no
    // light.
    Sql("vacuum into ?", {own});
    QSqlDatabase ownDb = QSqlDatabase::addDatabase("QSQLITE", "zone-own");
    ownDb.setDatabaseName(own);
    ASSERT_TRUE(ownDb.open());
    // The connection is closed and its handle emptied before removeDatabase, so no copy of it is
    // still held when the name is removed.
    const auto closeOwn = qScopeGuard([&ownDb] {
        ownDb.close();
        ownDb = QSqlDatabase();
        QSqlDatabase::removeDatabase("zone-own");
    });
    AddLight({});
    StartDevices();
    page::PageContext context = Context();
    context.text = [](const QString& section, const QString& key) { return "T:" + section + "/" + key; };
    context.name = [](const QString& section, const QString& key) { return "N:" + section + "/" + key; };
    // The page is built directly from the context and shown with ShowRoom instead of the Open
    // helper.
    page = std::make_unique<TfrmZoneControl>(context);
    page->ShowRoom(1);
    ShowActive(page.get());
    // Room names come from the name function under DBRoom, with the room ID as five digits.
    EXPECT_EQ(page->lblRoomName->text(), "N:DBRoom/00001");
    EXPECT_EQ(page->lblZone[0]->text(), "N:DBRoom/00001");
    EXPECT_EQ(page->pageLighting->tabText(0), "T:LightingTitle/00001");
    EXPECT_EQ(page->pageLighting->tabText(1), "T:LightingTitle/00002");
    ASSERT_FALSE(Lights().imgLight[0]->isHidden());
    EXPECT_EQ(Lights().lblLightRemark[0]->text(), "N:LightRemark/1-1");

    // With the context's own database the light of the program's database
    // is not shown.
    context.database = [&ownDb] { return ownDb; };
    // The room tile still comes from the copy, which holds room 1, while the light rows exist only
    // in the program's database.
    page = std::make_unique<TfrmZoneControl>(context);
    page->ShowRoom(1);
    ShowActive(page.get());
    EXPECT_EQ(Tiles(page->imgRoom), (std::vector<int>{1}));
    EXPECT_TRUE(Lights().imgLight[0]->isHidden());
    EXPECT_TRUE(Lights().lblLightRemark[0]->isHidden());
    page.reset();
}

// OrderID is 10 - id, so the rooms list as 6, 5, 4, 3 on page 1 and 2, 1 on page 2. Opening room 2
// therefore shows page 2 with room 2 first.
TEST_F(ZoneFrame, OpeningForTheFifthRoomShowsRoomPageTwoWithItFramed) {
    for (int id = 1; id <= 6; ++id)
        Room(id, 10 - id); // listed by OrderID: 6, 5, 4, 3, 2, 1
    StartDevices();
    Open(2);
    EXPECT_EQ(page->RoomPageIndex, 2);
    EXPECT_EQ(Tiles(page->imgRoom), (std::vector<int>{2, 1}));
    EXPECT_EQ(page->CurrentRoomID, 2);
    EXPECT_EQ(page->lblRoomName->text(), "Kitchen");
    EXPECT_EQ(page->lblZone[0]->text(), "Kitchen");
    EXPECT_EQ(ui::Tag(page->lblZone[0]), 2);
    EXPECT_TRUE(Framed(page->imgRoom[0], Find(page.get(), "RoomshapeLeft")));
    EXPECT_FALSE(page->imgPreviousRoom->isHidden());
    EXPECT_TRUE(page->imgNextRoom->isHidden());
    // RoomLoading, set by the constructor, is false once the room has opened.
    EXPECT_FALSE(page->RoomLoading);

    // The room arrows make the first room of the new page current.
    Click(page->imgPreviousRoom);
    EXPECT_EQ(page->RoomPageIndex, 1);
    EXPECT_EQ(Tiles(page->imgRoom), (std::vector<int>{6, 5, 4, 3}));
    EXPECT_EQ(page->CurrentRoomID, 6);
    EXPECT_TRUE(Framed(page->imgRoom[0], Find(page.get(), "RoomshapeLeft")));
    EXPECT_TRUE(page->imgPreviousRoom->isHidden());
    EXPECT_FALSE(page->imgNextRoom->isHidden());

    // A room tile selects its room; so does its caption.
    Click(page->imgRoom[2]);
    EXPECT_EQ(page->CurrentRoomID, 4);
    EXPECT_TRUE(Framed(page->imgRoom[2], Find(page.get(), "RoomshapeLeft")));
    EXPECT_TRUE(page->imgRoom[2]->isEnabled());
    // lblZone[3] is the caption of the fourth tile on page 1, room 3.
    Click(page->lblZone[3]);
    EXPECT_EQ(page->CurrentRoomID, 3);
    // Changing rooms leaves the status timer running.
    EXPECT_TRUE(page->timUpdateStatus->isActive());
}

// One system-paging case. In every case the tiles come out in ascending system ID, whatever order
// the rows are listed in.
struct SystemPaging {
    const char* name;
    std::vector<int> listed; // System_Of_Room rows of the room
    std::vector<int> page1;  // tiles of page 1
    std::vector<int> page2;  // tiles after the next arrow (empty: no arrow)
};

// The whole case in a failure message and in the test list.
void PrintTo(const SystemPaging& c, std::ostream* os) {
    *os << c.name << " listed " << ::testing::PrintToString(c.listed) << " page 1 "
        << ::testing::PrintToString(c.page1) << " page 2 " << ::testing::PrintToString(c.page2);
}

// Runs ZoneFrame's setup once per SystemPaging value.
class ZoneSystemPaging : public ZoneFrame, public ::testing::WithParamInterface<SystemPaging> {};

TEST_P(ZoneSystemPaging, FiveAPageWithoutTheMiddleColumnKinds) {
    const SystemPaging& c = GetParam();
    Room(1, 1);
    for (int s : c.listed)
        Systems(1, {s});
    StartDevices();
    Open(1);
    EXPECT_EQ(Tiles(page->imgSystem), c.page1);
    EXPECT_TRUE(page->imgPreviousSystem->isHidden());
    ASSERT_EQ(page->imgNextSystem->isHidden(), c.page2.empty());
    if (!c.page1.empty()) {
        EXPECT_EQ(page->CurrentSystemID, c.page1[0]);
        EXPECT_TRUE(Framed(page->imgSystem[0], Find(page.get(), "SysShapeLeft")));
        // The system caption is the DBSystem text under the system ID as five digits, e.g. "00003"
        // for system 3.
        EXPECT_EQ(page->lblSys[0]->text(), ui::LangText("DBSystem", QString::asprintf("%.5d", c.page1[0])));
    } else {
        EXPECT_TRUE(Find(page.get(), "SysShapeLeft")->isHidden());
        // With no tile listed, the frame is hidden and no system is current (-1).
        EXPECT_EQ(page->CurrentSystemID, -1);
    }
    if (c.page2.empty()) return;
    Click(page->imgNextSystem);
    EXPECT_EQ(Tiles(page->imgSystem), c.page2);
    EXPECT_EQ(page->CurrentSystemID, c.page2[0]); // the first system of the page is chosen
    EXPECT_FALSE(page->imgPreviousSystem->isHidden());
    EXPECT_TRUE(page->imgNextSystem->isHidden());
    Click(page->imgPreviousSystem);
    EXPECT_EQ(Tiles(page->imgSystem), c.page1);
    EXPECT_EQ(page->CurrentSystemID, c.page1[0]);
}

// Systems 19, 20 and 21 are never listed, and exactly five systems fit on one page without arrows.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZoneSystemPaging,
    ::testing::Values(SystemPaging{"ExactlyFiveNoArrows", {1, 2, 3, 4, 7}, {1, 2, 3, 4, 7}, {}},
                      SystemPaging{"SixMakeTwoPages", {7, 6, 5, 4, 3, 2}, {2, 3, 4, 5, 6}, {7}},
                      SystemPaging{"MiddleColumnKindsNeverListed",
                                   {19, 1, 20, 2, 21, 3, 4, 5, 6, 7},
                                   {1, 2, 3, 4, 5},
                                   {6, 7}},
                      SystemPaging{"OnlyMiddleColumnKinds", {19, 20, 21}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// System 29 is inserted by hand, listed for the room, and still left off the tiles.
TEST_F(ZoneFrame, FourInputSensorsAreNotListedEither) {
    // The four-input sensor kind is no seeded system row: the installer adds it.
    Sql("insert into System (ID, PicName) values (29, 'Sensor.jpg')");
    Room(1, 1);
    Systems(1, {29, 2});
    StartDevices();
    Open(1);
    EXPECT_EQ(Tiles(page->imgSystem), (std::vector<int>{2}));
}

// Sorted, the tiles are 1, 2, 3, 4, 5 on page 1 and 7 on page 2. Tiles 1 to 3 open the TV, DVD and
// curtain panels, each alone.
TEST_F(ZoneFrame, ASystemShowsItsPanelAloneBesideTheMiddleColumn) {
    Room(1, 1);
    Systems(1, {1, 2, 3, 4, 7, 5});
    AddLight({});
    StartDevices();
    Open(1);
    const std::vector<QWidget*> panels{page->pageLighting, page->panTV,    page->panDVD,
                                       page->panCurtain,   page->panMusic, page->panOnOffDevice};
    const auto shown = [&] {
        std::vector<QWidget*> out;
        for (QWidget* p : panels)
            if (!p->isHidden()) out.push_back(p);
        return out;
    };
    // On opening, only the lighting pages show, on TabSheet1.
    EXPECT_EQ(shown(), (std::vector<QWidget*>{page->pageLighting}));
    EXPECT_EQ(page->pageLighting->currentWidget(), page->TabSheet1);
    const std::pair<int, QWidget*> expected[] = {{1, page->panTV}, {2, page->panDVD}, {3, page->panCurtain}};
    for (const auto& [tile, panel] : expected) {
        Click(page->imgSystem[size_t(tile)]);
        EXPECT_EQ(shown(), (std::vector<QWidget*>{panel})) << panel->objectName().toStdString();
        EXPECT_TRUE(Framed(page->imgSystem[size_t(tile)], Find(page.get(), "SysShapeLeft")));
    }
    Click(page->imgSystem[4]); // the fan: an on/off kind, no devices yet
    EXPECT_EQ(page->CurrentSystemID, 5);
    EXPECT_TRUE(shown().empty());
    // The next arrow makes system 7 current, which shows the music panel and both group-change
    // panels and leaves BatchCancelZone set.
    Click(page->imgNextSystem);
    EXPECT_EQ(page->CurrentSystemID, 7);
    EXPECT_EQ(shown(), (std::vector<QWidget*>{page->panMusic}));
    EXPECT_FALSE(page->panGroupChangeRight->isHidden());
    EXPECT_FALSE(page->panGroupChangeLeft->isHidden());
    EXPECT_TRUE(BusCloseFlags.BatchCancelZone);
}

// The timer is inactive at 2000 ms after construction. ShowRoom starts it at 3000 ms even though
// the first system is TV.
TEST_F(ZoneFrame, StatusTimerRunsFromShowRoomWhateverTheFirstSystem) {
    Room(1, 1);
    Systems(1, {2}); // TV first: no light page switches the timer on
    StartDevices();
    page = std::make_unique<TfrmZoneControl>(Context());
    EXPECT_FALSE(page->timUpdateStatus->isActive());
    EXPECT_EQ(page->timUpdateStatus->interval(), 2000);
    page->ShowRoom(1);
    EXPECT_TRUE(page->timUpdateStatus->isActive());
    EXPECT_EQ(page->timUpdateStatus->interval(), 3000);
}

// 0x0033 is the light's level read: 70 at first, then 20 once the page is active again.
TEST_F(ZoneFrame, TimerReadsNothingWhileAnotherWindowIsActive) {
    Room(1, 1);
    Systems(1, {1});
    AddLight({});
    auto& d = Dimmer(12, 1);
    {
        auto lock = sim->Lock();
        d.levels = {70};
    }
    bus::Timing().ReplyTimeoutMs = 500;
    StartDevices();
    Open(1);
    ASSERT_TRUE(Until([&] { return Level(0) == "70%"; }));
    sim->ClearJournal();

    // While the window named frmMoodName is active, a timer tick sends no level read, but the
    // timer keeps running.
    other = std::make_unique<QWidget>();
    other->setObjectName("frmMoodName");
    other->show();
    other->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(other.get()));
    page->timUpdateStatusTimer();
    Flush();
    EXPECT_TRUE(Sent(0x0033).empty());
    EXPECT_TRUE(page->timUpdateStatus->isActive());

    other->close();
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    {
        auto lock = sim->Lock();
        d.levels = {20};
    }
    // Back on the page, one tick sends one read and the label shows the new 20%.
    page->timUpdateStatusTimer();
    EXPECT_EQ(Sent(0x0033).size(), 1u);
    EXPECT_EQ(Level(0), "20%");
    EXPECT_TRUE(page->timUpdateStatus->isActive());
}

// The back picture sets all three stop flags, stops the timer and hides the page.
TEST_F(ZoneFrame, BackStopsReadsAndTimerAndCloses) {
    Room(1, 1);
    Systems(1, {1});
    StartDevices();
    Open(1);
    BusCloseFlags.BatchCancelZone = false;
    BusCloseFlags.MoodMusicStop = false;
    Click(page->imgBack);
    EXPECT_TRUE(BusCloseFlags.ZoneReadStop);
    EXPECT_TRUE(BusCloseFlags.BatchCancelZone);
    EXPECT_TRUE(BusCloseFlags.MoodMusicStop);
    EXPECT_FALSE(page->timUpdateStatus->isActive());
    EXPECT_TRUE(page->isHidden());
}

// The back caption hides the page and stops the timer but leaves ZoneReadStop false.
TEST_F(ZoneFrame, BackLabelClosesWithoutStoppingTheReads) {
    Room(1, 1);
    StartDevices();
    Open(1);
    BusCloseFlags.BatchCancelZone = false;
    Click(page->lblBack);
    EXPECT_FALSE(BusCloseFlags.ZoneReadStop);
    EXPECT_TRUE(BusCloseFlags.BatchCancelZone);
    EXPECT_FALSE(page->timUpdateStatus->isActive());
    EXPECT_TRUE(page->isHidden());
}

// With no room rows, the given room 7 still becomes current, and there are no tiles, no arrows and
// no frame.
TEST_F(ZoneFrame, EmptyRoomTableStillSelectsTheGivenRoom) {
    StartDevices();
    Open(7);
    EXPECT_TRUE(Tiles(page->imgRoom).empty());
    EXPECT_TRUE(page->imgPreviousRoom->isHidden());
    EXPECT_TRUE(page->imgNextRoom->isHidden());
    EXPECT_EQ(page->CurrentRoomID, 7);
    EXPECT_TRUE(Find(page.get(), "RoomshapeLeft")->isHidden());
}

// The constructor clears ZoneReadStop, sets MoodMusicStop and sets the global pointer, which
// destruction resets to null. It turns the override cursor into an arrow: one restore leaves no
// override, so it changes the top cursor instead of pushing another.
TEST_F(ZoneFrame, CreationSetsTheFlagsAndTheGlobalPointer) {
    BusCloseFlags.ZoneReadStop = true;
    BusCloseFlags.MoodMusicStop = false;
    QApplication::setOverrideCursor(Qt::WaitCursor); // the home page's hourglass
    page = std::make_unique<TfrmZoneControl>(Context());
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(frmZoneControl, page.get());
    EXPECT_FALSE(BusCloseFlags.ZoneReadStop);
    EXPECT_TRUE(BusCloseFlags.MoodMusicStop);
    EXPECT_TRUE(page->RoomLoading);
    EXPECT_EQ(page->objectName(), "frmZoneControl");
    // Object names count from 1 while the arrays count from 0, so imgLight3 is imgLight[2] and
    // ud5, tagged 5, is ud[4]. Each ud ranges from 30 to 100 in steps of 10.
    EXPECT_EQ(page->findChild<QWidget*>("imgLight3"), Lights().imgLight[2]);
    EXPECT_EQ(page->findChild<QWidget*>("ud5"), Lights().ud[4]);
    EXPECT_EQ(ui::Tag(Lights().ud[4]), 5);
    EXPECT_EQ(Lights().ud[0]->Min(), 30);
    EXPECT_EQ(Lights().ud[0]->Max(), 100);
    EXPECT_EQ(Lights().ud[0]->Increment(), 10);
    page.reset();
    EXPECT_EQ(frmZoneControl, nullptr);
}

} // namespace

namespace {

// OpenPage returns only after the page closes, so a 5 ms poll timer runs inside the modal loop.
// Once the page is visible and a level read has gone out, the poll records the room and modality
// and touches back. After the call, the global pointer is null because the page has been freed.
TEST_F(ZoneFrame, OpenZoneControlRunsThePageModallyAndFreesIt) {
    Room(1, 1);
    Room(2, 2);
    Systems(2, {1});
    AddLight({.room = 2, .id = 1});
    Dimmer(12, 1);
    bus::Timing().ReplyTimeoutMs = 500;
    StartDevices();
    int seenRoom = 0;
    bool seenModal = false;
    // Once the page runs, look at it and leave through the back button.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!frmZoneControl || !frmZoneControl->isVisible() || Sent(0x0033).empty()) return;
        poll.stop();
        seenRoom = frmZoneControl->CurrentRoomID;
        seenModal = frmZoneControl->isModal();
        Click(frmZoneControl->imgBack);
    });
    poll.start(5);
    RegisterZonePages(registry);
    Context().OpenPage(page::id::kZone, nullptr, 2);
    EXPECT_EQ(seenRoom, 2);
    EXPECT_TRUE(seenModal);
    EXPECT_EQ(frmZoneControl, nullptr);
    EXPECT_FALSE(BusCloseFlags.ZoneReadStop); // set by the back button, cleared when the page has returned
}

} // namespace
