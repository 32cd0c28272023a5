// The appliances page against a simulated switch module: paging, selection,
// the ON and OFF rows sent once each, and the result that tells the home page
// whether the schedules changed.
#include "appliance_test.h"

using namespace appliancetest;

namespace {

class Appliances : public ApplianceTest {
  protected:
    TfrmMacroAppliance& Page() const { return *static_cast<TfrmMacroAppliance*>(OpenedPage()); }
    int VisibleTiles() const {
        int n = 0;
        for (int k = 0; k < TfrmMacroAppliance::kAppliancesPerPage; ++k)
            n += !Page().img[k]->isHidden() && !Page().lbl[k]->isHidden();
        return n;
    }
};

TEST_F(Appliances, SevenAppliancesPageAndTheSeventhSwitchesOn) {
    for (int id = 1; id <= 7; ++id) {
        AddAppliance(id, id == 7 ? 99 : 7 - id); // shown by OrderID: 6, 5, ... 1, then the seventh
        AddRow(id, TfrmMacroAppliance::kOn, 1, id, 1);
    }
    // The seventh's ON rows: delays are not waited for, the order is OrderID's.
    AddRow(7, TfrmMacroAppliance::kOn, 3, 9, 1, 5000);
    AddRow(7, TfrmMacroAppliance::kOn, 2, 8, 1, 5000);
    AddRow(7, TfrmMacroAppliance::kOff, 1, 7, 0);
    sim->Add<busdev::UniversalSwitch>(kSubnet, kSwitches);
    StartDevices();
    auto& p = Open<TfrmMacroAppliance>();
    EXPECT_EQ(VisibleTiles(), 6);
    EXPECT_FALSE(p.imgNextPage->isHidden());
    EXPECT_TRUE(p.imgLastPage->isHidden());
    EXPECT_EQ(p.lbl[0]->text(), "Sixth");
    EXPECT_EQ(p.lbl[5]->text(), "Coffee maker");

    Click(p.imgNextPage);
    EXPECT_EQ(VisibleTiles(), 1);
    EXPECT_EQ(p.lbl[0]->text(), "Seventh");
    EXPECT_TRUE(p.imgNextPage->isHidden());
    EXPECT_FALSE(p.imgLastPage->isHidden());

    Click(p.img[0]);
    EXPECT_EQ(p.SelectedAppliance, 7);
    Click(p.imgON);
    Flush();
    EXPECT_EQ(SwitchFrames(), (std::vector<std::vector<uint8_t>>{{7, 1}, {8, 1}, {9, 1}}));
    EXPECT_TRUE(p.imgON->isEnabled());

    // Paging keeps the selection; OFF by its caption sends the OFF rows.
    sim->ClearJournal();
    Click(p.imgLastPage);
    EXPECT_EQ(VisibleTiles(), 6);
    Click(p.lblOff1);
    Flush();
    EXPECT_EQ(SwitchFrames(), (std::vector<std::vector<uint8_t>>{{7, 0}}));
}

TEST_F(Appliances, OnAndOffSendNothingWithoutASelectionOrWithoutRows) {
    AddAppliance(1, 1);
    AddRow(1, TfrmMacroAppliance::kOn, 1, 1, 1);
    sim->Add<busdev::UniversalSwitch>(kSubnet, kSwitches);
    StartDevices();
    auto& p = Open<TfrmMacroAppliance>();
    Click(p.imgON);
    Click(p.lblON1);
    Click(p.imgOff);
    Flush();
    EXPECT_TRUE(SwitchFrames().empty());

    // Selected, it has ON rows but no OFF rows.
    Click(p.lbl[0]);
    Click(p.imgOff);
    Flush();
    EXPECT_TRUE(SwitchFrames().empty());
    Click(p.imgON);
    Click(p.imgON); // each touch sends the rows once
    Flush();
    EXPECT_EQ(SwitchFrames(), (std::vector<std::vector<uint8_t>>{{1, 1}, {1, 1}}));
}

TEST_F(Appliances, AMissingPictureLeavesTheTileEmptyAndANameStaysInItsFolder) {
    AddAppliance(1, 1, "Coffee maker.jpg");
    AddAppliance(2, 2, "../../Logo/Logo.jpg");
    WritePicture("ScreenPic0/ByMacro/Appliance/Coffee maker.jpg", Qt::red);
    WritePicture("ScreenPic0/Logo/Logo.jpg", Qt::blue);
    auto& p = Open<TfrmMacroAppliance>();
    EXPECT_TRUE(p.img[0]->HasPicture());
    EXPECT_FALSE(p.img[1]->HasPicture());
    EXPECT_FALSE(p.img[1]->isHidden());
}

TEST_F(Appliances, TheListTellsTheHomePageWhenItClosesNotTheAppliancesPage) {
    AddAppliance(1, 1);
    AddSchedule(1, 1, {2024, 5, 11, 7, 0}, {2024, 5, 11, 8, 0});
    std::vector<bool> closings; // what the home page heard: changed or not
    page::PageContext context = Context();
    context.applianceSchedulesClosed = [&closings](bool changed) { closings.push_back(changed); };
    auto* p = new TfrmMacroAppliance(context);
    OpenPage(p);

    // Looked at and closed: nothing changed (the home page switches its
    // schedule timer on all the same).
    WhenShown<TfrmScheduleOfAppliance>([](TfrmScheduleOfAppliance& list) { list.close(); });
    Click(p->imgSchedule);
    EXPECT_EQ(closings, std::vector<bool>{false});

    // A schedule deleted: the home page hears of it as the list closes, while
    // the appliances page is still open.
    notifier.answer = ui::kIdYes;
    int listResult = -100;
    WhenShown<TfrmScheduleOfAppliance>([&listResult](TfrmScheduleOfAppliance& list) {
        QObject::connect(&list, &QDialog::finished, [&listResult](int r) { listResult = r; });
        Click(list.imgDelete);
        Click(list.imgBack); // imgClose
    });
    Click(p->lblSchedule);
    EXPECT_EQ(closings, (std::vector<bool>{false, true}));
    EXPECT_EQ(listResult, page::result::kSchedulesChanged);
    EXPECT_TRUE(Schedules().isEmpty());
    EXPECT_TRUE(p->isVisible());

    p->close();
    EXPECT_EQ(closings.size(), 2u) << "closing the appliances page reloads nothing more";
}

TEST_F(Appliances, TheFamilyRegistersItsPages) {
    for (const char* id : {page::id::kAppliances, page::id::kApplianceSchedules, page::id::kScheduleEditor})
        EXPECT_TRUE(registry.Has(id)) << id;
}

} // namespace
