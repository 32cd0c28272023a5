// The home page reloads its appliance schedules as soon as the schedule list
// closes after a change, not only when the appliances page closes, and not
// otherwise: the whole way from the macro tile through the list and the
// editor.
#include "appliance_test.h"

#include "core/home/background/home_background.h"
#include "core/home/main_pexo.h"

#include <QSignalSpy>

using namespace appliancetest;

namespace {

class ScheduleReload : public support::Harness {
  protected:
    void SetUp() override {
        Harness::SetUp();
        PrepareStartup();
        CreateDatabaseFiles();
        CreateLanguageFiles("[DBMacroAppliance]\n1=Coffee maker\n");
        Sql("insert into Macro_Appliance (ApplianceID, PicName, OrderID) values (1, 'Coffee maker.jpg', 1)");
        RegisterAppliancePages(registry);
    }
    void StartHome() {
        home = std::make_unique<home::TfrmMain_Pexo>(Context());
        ASSERT_EQ(home->FormCreate(), home::StartupOutcome::Started);
        home->show();
    }
    void TearDown() override {
        home.reset();
        Harness::TearDown();
    }
    home::ApplianceScheduler& Schedules() const { return home->Background()->Schedules(); }
    std::vector<int> LoadedIDs() const {
        std::vector<int> ids;
        for (const auto& s : Schedules().ApplianceSchedules())
            ids.push_back(s.ID);
        return ids;
    }

    std::unique_ptr<home::TfrmMain_Pexo> home;
};

TEST_F(ScheduleReload, ADeletedScheduleStopsAsTheListClosesWhileTheAppliancesPageIsOpen) {
    // Appliance 1 switches channel 1 of the switch module on; schedules 1
    // and 2 both start it today at 10:30.
    Sql("insert into Macro_Appliance_Object (ApplianceID, TypeID, ObjectID, OrderID, SubNetID, DeviceID,"
        " CommandTypeID, FirstParameter, SecondParameter, ThirdParameter)"
        " values (1, 1, 1, 1, ?, ?, 2, 1, 1, 0)",
        {kSubnet, kSwitches});
    for (int id : {1, 2})
        Sql("insert into Macro_Appliance_Schedule (ID, ApplianceID, YearOfStart, MonthOfStart, DayOfStart,"
            " HourOfStart, MinuteOfStart, YearOfEnd, MonthOfEnd, DayOfEnd, HourOfEnd, MinuteOfEnd, Enabled,"
            " StartStatus, EndStatus) values (?, 1, 2024, 5, 10, 10, 30, 2024, 5, 10, 23, 0, 1, 0, 0)",
            {id});
    Devices().Add<busdev::UniversalSwitch>(kSubnet, kSwitches);
    StartDevices();
    clock.Set(QDateTime(QDate(2024, 5, 10), QTime(9, 30)));
    StartHome();
    ASSERT_EQ(LoadedIDs(), (std::vector<int>{1, 2}));
    auto switchedOn = [this] {
        Flush();
        size_t n = 0;
        for (const auto& f : Sent(0xE01C))
            n += f.targetDevice == kSwitches;
        return n;
    };

    notifier.answer = ui::kIdYes;
    WhenShown<TfrmMacroAppliance>([&](TfrmMacroAppliance& appliances) {
        WhenShown<TfrmScheduleOfAppliance>([&](TfrmScheduleOfAppliance& list) {
            // The latest start first; equal starts by ID, highest first: row 1 is schedule 2.
            ASSERT_EQ(list.SelectedKey(), 2);
            Click(list.imgDelete);
            Click(list.imgBack); // imgClose
        });
        Click(appliances.imgSchedule);
        // Back on the appliances page: the home page runs schedule 1 alone.
        EXPECT_EQ(LoadedIDs(), std::vector<int>{1});
        EXPECT_TRUE(Schedules().timerApplianceSchedule()->isActive());
        clock.Set(QDateTime(QDate(2024, 5, 10), QTime(10, 30, 15)));
        Schedules().timerApplianceScheduleTimer();
        EXPECT_EQ(switchedOn(), 1u) << "schedule 1 only; the deleted schedule 2 switches nothing";
        EXPECT_TRUE(appliances.isVisible());
        appliances.close();
    });
    home->OpenMacroPage(5);
    EXPECT_EQ(LoadedIDs(), std::vector<int>{1});
}

TEST_F(ScheduleReload, TwoAddsInOneVisitReloadOnceAndSwitchTheTimerOn) {
    StartHome();
    // No schedules at start-up: the timer is off.
    EXPECT_FALSE(Schedules().timerApplianceSchedule()->isActive());
    QSignalSpy loads(&Schedules(), &home::ApplianceScheduler::schedulesLoaded);
    clock.Set(QDateTime(QDate(2024, 5, 10), QTime(9, 30)));

    auto add = [](TfrmScheduleOfAppliance& list, int hour) {
        WhenShown<TfrmSetupSchedule>([hour](TfrmSetupSchedule& editor) {
            Fill(editor, 0, QDate(2024, 5, 10), hour, 0, QDate(2024, 5, 10), hour, 30);
            Click(editor.imgSave);
        });
        Click(list.imgAdd);
    };
    WhenShown<TfrmMacroAppliance>([&](TfrmMacroAppliance& appliances) {
        WhenShown<TfrmScheduleOfAppliance>([&](TfrmScheduleOfAppliance& list) {
            add(list, 10);
            add(list, 11);
            EXPECT_EQ(loads.count(), 0); // nothing reloads before the list closes
            list.close();
        });
        Click(appliances.imgSchedule);
        EXPECT_EQ(loads.count(), 1);
        appliances.close();
    });
    home->OpenMacroPage(5);

    EXPECT_EQ(loads.count(), 1);
    EXPECT_EQ(Schedules().ApplianceSchedules().size(), 2u);
    EXPECT_TRUE(Schedules().timerApplianceSchedule()->isActive());
}

TEST_F(ScheduleReload, AVisitWithoutChangesReloadsNothingButSwitchesTheTimerOn) {
    const QString insert =
        "insert into Macro_Appliance_Schedule (ID, ApplianceID, YearOfStart, MonthOfStart, DayOfStart,"
        " HourOfStart, MinuteOfStart, YearOfEnd, MonthOfEnd, DayOfEnd, HourOfEnd, MinuteOfEnd)"
        " values (?, 1, 2099, 1, 1, 8, 0, 2099, 1, 1, 9, 0)";
    Sql(insert, {1});
    StartHome();
    ASSERT_EQ(LoadedIDs(), std::vector<int>{1});
    Schedules().SwitchTimerOff();
    QSignalSpy loads(&Schedules(), &home::ApplianceScheduler::schedulesLoaded);
    // A schedule written behind the pages' back stays unknown to the home page.
    Sql(insert, {2});
    WhenShown<TfrmMacroAppliance>([](TfrmMacroAppliance& appliances) {
        WhenShown<TfrmScheduleOfAppliance>([](TfrmScheduleOfAppliance& list) { list.close(); });
        Click(appliances.imgSchedule);
        appliances.close();
    });
    home->OpenMacroPage(5);
    EXPECT_EQ(loads.count(), 0);
    EXPECT_EQ(LoadedIDs(), std::vector<int>{1});
    EXPECT_TRUE(Schedules().timerApplianceSchedule()->isActive());
}

} // namespace
