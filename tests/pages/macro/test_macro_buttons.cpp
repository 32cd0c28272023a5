// The macro buttons page against simulated dimmers: paging, captions, the
// confirmed batch of a touched button and a second touch during a batch.
#include "macro_test.h"

#include "pages/macro/macro_buttons.h"
#include "pages/macro/macro_pages.h"

#include "core/page/page_ids.h"

using namespace macrotest;

namespace {

// Each macro-button test builds on this fixture. AddButton writes a Macro_Buttons row and one
// Macro_Buttons_Objects row per command row. VisibleTiles counts the page's slots whose image and
// caption are both shown.
class MacroButtons : public MacroTest {
  protected:
    void AddButton(int id, int order, std::vector<Row> rows = {}) {
        Sql("insert into Macro_Buttons (ID, OrderID, PicName) values (?, ?, 'Party.jpg')", {id, order});
        int object = 0;
        for (const Row& r : rows) {
            // Objects are numbered from 1 and use the same number for ObjectID and OrderID. A
            // button with no rows therefore gets only its Macro_Buttons row.
            ++object;
            Sql("insert into Macro_Buttons_Objects (MacroButtonsID, ObjectID, OrderID, SubNetID, DeviceID,"
                " CommandTypeID, FirstParameter, SecondParameter, ThirdParameter, DelayMS)"
                " values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {id, object, object, kSubnet, r.device, r.type, r.p1, r.p2, r.p3, r.delay});
        }
    }
    TfrmMacroButtons& Open() { return Harness::Open<TfrmMacroButtons>(); }
    TfrmMacroButtons& Page() const { return *static_cast<TfrmMacroButtons*>(OpenedPage()); }
    int VisibleTiles() const {
        int n = 0;
        for (int k = 0; k < TfrmMacroButtons::kButtonsPerPage; ++k)
            n += !Page().Image[k]->isHidden() && !Page().Label[k]->isHidden();
        return n;
    }
    QString Hint() const { return Page().lblHint->text(); }
};

TEST_F(MacroButtons, NineteenButtonsGiveEighteenTilesAndTheArrowThenOne) {
    for (int i = 1; i <= 19; ++i)
        AddButton(100 + i, 20 - i); // inserted against their order
    auto& p = Open();
    EXPECT_EQ(VisibleTiles(), 18);
    EXPECT_FALSE(p.imgPageDown->isHidden());
    EXPECT_TRUE(p.imgPageUp->isHidden());
    // Tags count the buttons in order, not their IDs.
    EXPECT_EQ(ui::Tag(p.Image[0]), 1);
    EXPECT_EQ(ui::Tag(p.Label[17]), 18);

    // Page two holds only the 19th button, in slot 0.
    Click(p.imgPageDown);
    EXPECT_EQ(VisibleTiles(), 1);
    EXPECT_FALSE(p.Image[0]->isHidden());
    EXPECT_EQ(ui::Tag(p.Image[0]), 19);
    EXPECT_TRUE(p.imgPageDown->isHidden());
    EXPECT_FALSE(p.imgPageUp->isHidden());

    Click(p.imgPageUp);
    EXPECT_EQ(VisibleTiles(), 18);
    EXPECT_EQ(ui::Tag(p.imgPageUp), 1);
}

TEST_F(MacroButtons, EighteenButtonsAreOnePageAndNoneShowNothing) {
    auto& empty = Open();
    EXPECT_EQ(VisibleTiles(), 0);
    EXPECT_TRUE(empty.imgPageDown->isHidden());
    EXPECT_TRUE(empty.imgPageUp->isHidden());

    for (int i = 1; i <= 18; ++i)
        AddButton(i, i);
    auto& full = Open();
    EXPECT_EQ(VisibleTiles(), 18);
    EXPECT_TRUE(full.imgPageDown->isHidden());
    EXPECT_TRUE(full.imgPageUp->isHidden());
}

TEST_F(MacroButtons, CaptionsComeFromThePlainOrTheFiveDigitKey) {
    AddButton(3, 1);
    AddButton(7, 2);
    AddButton(9, 3);
    // Button 3 has both keys and takes the plain "3". Button 7 has only the five-digit key. Button
    // 9 has neither, so its caption is empty.
    OpenLanguageText({}, "[MacroButtonsName]\n3=Party\n00003=Not this one\n00007=Dinner\n");
    auto& p = Open();
    EXPECT_EQ(p.Label[0]->text(), "Party");
    EXPECT_EQ(p.Label[1]->text(), "Dinner");
    EXPECT_EQ(p.Label[2]->text(), "");
}

TEST_F(MacroButtons, TileAndCaptionRunTheButtonsRowsAsAConfirmedBatch) {
    AddButton(1, 1, {{.device = 12, .p1 = 1, .p2 = 100}, {.device = 12, .p1 = 3, .p2 = 40, .p3 = 2}});
    Dimmer(12);
    StartDevices();
    auto& p = Open();
    // Each row reads object-subnet-device-type-p1-p2-p3-delay and rows are joined by ';'. The
    // first row is object 1, subnet 1, device 12, type 4, p1 1, p2 100, p3 0 and delay 0.
    EXPECT_EQ(p.SlotCommandList(0), "1-1-12-4-1-100-0-0;2-1-12-4-3-40-2-0");
    EXPECT_TRUE(p.gauge->isHidden());

    Click(p.Image[0]);
    const auto sent = Sent(0x0031);
    ASSERT_EQ(sent.size(), 2u);
    // The payload is [p1, p2, 0, p3]. The second row's 3, 40 and 2 become {3, 40, 0, 2}.
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{1, 100, 0, 0}));
    EXPECT_EQ(sent[1].payload, (std::vector<uint8_t>{3, 40, 0, 2}));
    EXPECT_EQ(Hint(), "Done.");
    EXPECT_FALSE(p.gauge->isHidden());
    EXPECT_EQ(p.gauge->value(), 100);
    EXPECT_TRUE(p.Image[0]->isEnabled());
    EXPECT_TRUE(BusCloseFlags.BatchCancelMacro);

    // The caption runs the same list.
    sim->ClearJournal();
    Click(p.Label[0]);
    ASSERT_EQ(Sent(0x0031).size(), 2u);
    EXPECT_EQ(Sent(0x0031)[1].payload, sent[1].payload);
    EXPECT_EQ(Hint(), "Done.");
}

TEST_F(MacroButtons, AButtonWithoutRowsReportsFailure) {
    AddButton(1, 1);
    StartDevices();
    auto& p = Open();
    Click(p.Image[0]);
    EXPECT_EQ(Hint(), "Failed. Please try again.");
    Flush();
    EXPECT_TRUE(Sent(0x0031).empty());
}

TEST_F(MacroButtons, ASecondButtonDuringABatchRunsCompletelyAndTheFirstFails) {
    // The first button's dimmer never answers: its batch would make ten passes.
    AddButton(1, 1, {{.device = 12, .p1 = 1}, {.device = 12, .p1 = 2}});
    AddButton(2, 2, {{.device = 14, .p1 = 1, .p2 = 30}, {.device = 14, .p1 = 2, .p2 = 60}});
    Dimmer(12).behaviour = busdev::Behaviour::Silent;
    Dimmer(14);
    StartDevices();
    auto& p = Open();

    QString innerHint;
    bool firstDisabledMeanwhile = false;
    // Touched once the first button's batch has sent its rows.
    When([&] { return ChannelFrames(12).size() >= 2; },
         [&] {
             firstDisabledMeanwhile = !p.Image[0]->isEnabled();
             Click(p.Image[1]);
             innerHint = Hint();
         });
    Click(p.Image[0]); // returns once both batches ended

    EXPECT_TRUE(firstDisabledMeanwhile);
    EXPECT_EQ(innerHint, "Done.");
    EXPECT_EQ(ChannelFrames(14), (std::vector<std::vector<uint8_t>>{{1, 30}, {2, 60}}));
    // The first batch stopped at its next check, long before its ten passes.
    const size_t firstSends = ChannelFrames(12).size();
    // Ten passes of two rows would be 20 frames. Anything from 2 up to 19 shows the first batch
    // stopped early.
    EXPECT_GE(firstSends, 2u);
    EXPECT_LT(firstSends, 20u);
    EXPECT_EQ(Hint(), "Failed. Please try again.");
    EXPECT_TRUE(BusCloseFlags.BatchCancelMacro);
    EXPECT_TRUE(p.Image[0]->isEnabled());
    EXPECT_TRUE(p.Image[1]->isEnabled());
    // Nothing more goes to the first button's dimmer.
    Flush();
    // The count after Flush must match the count taken before it.
    EXPECT_EQ(ChannelFrames(12).size(), firstSends);
}

TEST_F(MacroButtons, ClosingByThePictureStopsTheBatch) {
    AddButton(1, 1, {{.device = 12, .p1 = 1}});
    Dimmer(12).behaviour = busdev::Behaviour::Silent;
    StartDevices();
    auto& p = Open();
    // The back picture is clicked once the silent dimmer has received its first frame.
    When([&] { return !ChannelFrames(12).empty(); }, [&] { Click(p.imgBack); });
    Click(p.Image[0]);
    EXPECT_TRUE(p.isHidden());
    EXPECT_EQ(Hint(), "Failed. Please try again.");
    // Fewer than five frames shows the batch did not keep retrying after the page closed.
    EXPECT_LT(ChannelFrames(12).size(), 5u);
}

TEST_F(MacroButtons, TheFamilyRegistersItsPages) {
    // Registering the macro family must make all three page ids known to the registry.
    RegisterMacroPages(registry);
    for (const char* id : {page::id::kMacroButtons, page::id::kLightingMacro, page::id::kAcPresets})
        EXPECT_TRUE(registry.Has(id)) << id;
}

} // namespace
