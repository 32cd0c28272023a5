// The home page reloads its appliance schedules once when the appliances
// page returns after the schedule list changed them, and not otherwise: the
// whole way from the macro tile through the list and the editor.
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
        home = std::make_unique<home::TfrmMain_Pexo>(Context());
        ASSERT_EQ(home->FormCreate(), home::StartupOutcome::Started);
        home->show();
    }
    void TearDown() override {
        home.reset();
        Harness::TearDown();
    }
    home::ApplianceScheduler& Schedules() const { return home->Background()->Schedules(); }

    std::unique_ptr<home::TfrmMain_Pexo> home;
};

TEST_F(ScheduleReload, TwoAddsInOneVisitReloadOnceAndSwitchTheTimerOn) {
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
            EXPECT_EQ(loads.count(), 0); // nothing reloads before the pages close
            list.close();
        });
        Click(appliances.imgSchedule);
        appliances.close();
    });
    home->OpenMacroPage(5);

    EXPECT_EQ(loads.count(), 1);
    EXPECT_EQ(Schedules().ApplianceSchedules().size(), 2u);
    EXPECT_TRUE(Schedules().timerApplianceSchedule()->isActive());
}

TEST_F(ScheduleReload, AVisitWithoutChangesReloadsNothing) {
    QSignalSpy loads(&Schedules(), &home::ApplianceScheduler::schedulesLoaded);
    // A schedule written behind the pages' back stays unknown to the home page.
    Sql("insert into Macro_Appliance_Schedule (ID, ApplianceID, YearOfStart, MonthOfStart, DayOfStart, "
        "HourOfStart,"
        " MinuteOfStart, YearOfEnd, MonthOfEnd, DayOfEnd, HourOfEnd, MinuteOfEnd)"
        " values (1, 1, 2099, 1, 1, 8, 0, 2099, 1, 1, 9, 0)");
    WhenShown<TfrmMacroAppliance>([](TfrmMacroAppliance& appliances) {
        WhenShown<TfrmScheduleOfAppliance>([](TfrmScheduleOfAppliance& list) { list.close(); });
        Click(appliances.imgSchedule);
        appliances.close();
    });
    home->OpenMacroPage(5);
    EXPECT_EQ(loads.count(), 0);
    EXPECT_TRUE(Schedules().ApplianceSchedules().empty());
}

} // namespace
