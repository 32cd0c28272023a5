// The lighting macro page against simulated dimmers: each level's rows run
// as a confirmed batch from its tile or its caption; closing stops a batch.
#include "macro_test.h"

#include "pages/macro/macro_lighting.h"

using namespace macrotest;

namespace {

class MacroLighting : public MacroTest {
  protected:
    void AddRows(int level, std::vector<Row> rows) {
        int object = 0;
        for (const Row& r : rows) {
            ++object;
            // Stored out of order: the list follows OrderID.
            Sql("insert into Macro_Lighting_Object (LightLevelID, ObjectID, OrderID, SubNetID, DeviceID,"
                " CommandTypeID, FirstParameter, SecondParameter, ThirdParameter, DelayMS)"
                " values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {level, 10 - object, object, kSubnet, r.device, r.type, r.p1, r.p2, r.p3, r.delay});
        }
    }
    TfrmMacroLighting& Open() { return Harness::Open<TfrmMacroLighting>(); }
    QString Hint() const { return static_cast<TfrmMacroLighting*>(OpenedPage())->lblHint->text(); }
};

TEST_F(MacroLighting, TheSeventyFivePercentCaptionRunsItsLevelsRows) {
    AddRows(1, {{.device = 12, .p1 = 1, .p2 = 100}});
    AddRows(2, {{.device = 12, .p1 = 1, .p2 = 75},
                {.device = 13, .p1 = 2, .p2 = 75},
                {.device = 12, .p1 = 3, .p2 = 75}});
    Dimmer(12);
    Dimmer(13);
    StartDevices();
    auto& p = Open();
    ASSERT_EQ(p.lblLevel[1]->objectName(), "lbl75");
    EXPECT_EQ(p.lblLevel[1]->text(), "75%");
    EXPECT_EQ(p.LevelCommandList(2), "9-1-12-4-1-75-0-0;8-1-13-4-2-75-0-0;7-1-12-4-3-75-0-0");

    bool bothDisabled = false;
    // Seen while the batch runs: at each step of the gauge.
    QObject::connect(p.gauge, &QProgressBar::valueChanged,
                     [&] { bothDisabled = !p.imgLevel[1]->isEnabled() && !p.lblLevel[1]->isEnabled(); });
    Click(p.lblLevel[1]);
    EXPECT_TRUE(bothDisabled);
    EXPECT_EQ(ChannelFrames(12), (std::vector<std::vector<uint8_t>>{{1, 75}, {3, 75}}));
    EXPECT_EQ(ChannelFrames(13), (std::vector<std::vector<uint8_t>>{{2, 75}}));
    EXPECT_EQ(Hint(), "Done.");
    EXPECT_EQ(p.gauge->value(), 100);
    EXPECT_TRUE(p.imgLevel[1]->isEnabled());
    EXPECT_TRUE(p.lblLevel[1]->isEnabled());
    EXPECT_TRUE(BusCloseFlags.BatchCancelLighting);

    // The tile runs the same list.
    sim->ClearJournal();
    Click(p.imgLevel[1]);
    EXPECT_EQ(ChannelFrames(12), (std::vector<std::vector<uint8_t>>{{1, 75}, {3, 75}}));
}

TEST_F(MacroLighting, ALevelWithoutRowsReportsFailure) {
    AddRows(1, {{.device = 12, .p1 = 1, .p2 = 100}});
    StartDevices();
    auto& p = Open();
    EXPECT_EQ(p.lblLevel[0]->text(), "All on");
    EXPECT_EQ(p.lblLevel[4]->text(), "All off");
    Click(p.imgLevel[4]);
    EXPECT_EQ(Hint(), "Failed. Please try again.");
}

TEST_F(MacroLighting, ALevelIDOutsideOneToFiveEndsTheLoading) {
    Sql("insert into Macro_Lighting (ID, Remark) values (0, 'odd')");
    AddRows(2, {{.device = 12, .p2 = 75}});
    auto& p = Open();
    EXPECT_TRUE(p.LevelCommandList(2).isEmpty());
}

TEST_F(MacroLighting, ClosingDuringABatchStopsItAtItsNextRow) {
    AddRows(3, {{.device = 12, .p1 = 1, .p2 = 50}, {.device = 12, .p1 = 2, .p2 = 50, .delay = 400}});
    Dimmer(12).behaviour = busdev::Behaviour::Silent;
    StartDevices();
    auto& p = Open();
    // Closed as a window (not by its picture) once the second row went out:
    // every way of closing stops it.
    When([&] { return ChannelFrames(12).size() >= 2; }, [&] { p.close(); });
    Click(p.imgLevel[2]);
    EXPECT_TRUE(p.isHidden());
    EXPECT_EQ(Hint(), "Failed. Please try again.");
    // The first pass was cut short in the second row's delay.
    EXPECT_LE(ChannelFrames(12).size(), 2u);
    EXPECT_TRUE(BusCloseFlags.BatchCancelLighting);
}

} // namespace
