// The schedule store without widgets: what it reads, and that each write is
// whole or nothing.
#include "pages/appliance/schedule_store.h"
#include "tests/support/harness.h"

namespace {

using appliance::Schedule;

// The store functions are called directly against PanelDb(), with no page; appliances 1 and 2
// exist so that schedules can point at them, and later tests remove or unload one of them.
class ScheduleStore : public support::Harness {
  protected:
    void SetUp() override {
        Harness::SetUp();
        OpenCommandDatabases();
        Sql("insert into Macro_Appliance(ApplianceID, OrderID) values(1, 1)");
        Sql("insert into Macro_Appliance(ApplianceID, OrderID) values(2, 2)");
    }
    // ID is left as Schedule's default, because the store hands out IDs on insert.
    static Schedule Make(int appliance, QDateTime start, QDateTime end, bool enabled = true) {
        Schedule s;
        s.ApplianceID = appliance;
        s.Start = start;
        s.End = end;
        s.Enabled = enabled;
        return s;
    }
    const QDateTime t0{QDate(2024, 5, 11), QTime(7, 5)};
};

TEST_F(ScheduleStore, InsertsReadsUpdatesAndDeletesWholeSchedules) {
    // On an empty table InsertSchedule returns IDs 1 and 2 in turn, wrapped in optional, so the
    // ASSERT_EQs compare against plain ints.
    const std::optional<int> first = appliance::InsertSchedule(PanelDb(), Make(1, t0, t0.addSecs(3600)));
    const std::optional<int> second =
        appliance::InsertSchedule(PanelDb(), Make(2, t0.addDays(1), t0.addDays(2), false));
    ASSERT_EQ(first, 1);
    ASSERT_EQ(second, 2);
    // The latest start first; a new schedule has run neither end.
    std::vector<Schedule> all = appliance::ReadSchedules(PanelDb());
    ASSERT_EQ(all.size(), 2u);
    // Schedule 2 starts a day after schedule 1, so it is listed first; the equality holds only if
    // a fresh row's statuses match Make's defaults.
    Schedule expected = Make(2, t0.addDays(1), t0.addDays(2), false);
    expected.ID = 2;
    EXPECT_EQ(all[0], expected);
    EXPECT_EQ(appliance::ReadSchedule(PanelDb(), 1)->ApplianceID, 1);

    // An update marks a moment already past as carried out.
    Schedule changed = *appliance::ReadSchedule(PanelDb(), 1);
    changed.End = t0.addDays(5);
    // The "now" passed in is t0 + 60 s (07:06): the start at 07:05 lies before it, so StartDone is
    // set, and the end five days on stays not done.
    ASSERT_TRUE(appliance::UpdateSchedule(PanelDb(), changed, t0.addSecs(60)));
    const Schedule read = *appliance::ReadSchedule(PanelDb(), 1);
    EXPECT_TRUE(read.StartDone);
    EXPECT_FALSE(read.EndDone);
    EXPECT_EQ(read.End, t0.addDays(5));

    ASSERT_TRUE(appliance::DeleteSchedule(PanelDb(), 1));
    EXPECT_EQ(appliance::ReadSchedule(PanelDb(), 1), std::nullopt);
    EXPECT_EQ(appliance::ReadSchedules(PanelDb()).size(), 1u);
}

TEST_F(ScheduleStore, SchedulesOfAnApplianceThatIsGoneAreNotListed) {
    // Schedule 1 belongs to appliance 2; once that appliance row is gone, neither the list nor a
    // read by ID returns it, and only appliance 1 is offered.
    ASSERT_TRUE(appliance::InsertSchedule(PanelDb(), Make(2, t0, t0.addSecs(60))));
    Sql("delete from Macro_Appliance where ApplianceID=2");
    EXPECT_TRUE(appliance::ReadSchedules(PanelDb()).empty());
    EXPECT_EQ(appliance::ReadSchedule(PanelDb(), 1), std::nullopt);
    EXPECT_EQ(appliance::ReadApplianceIDs(PanelDb()), std::vector<int>{1});
}

TEST_F(ScheduleStore, ADeletedApplianceIsNoLongerOffered) {
    const std::vector<int> before = appliance::ReadApplianceIDs(PanelDb());
    ASSERT_GE(before.size(), 2u);
    // Setting IsLoad=0 on the last offered ID must drop just that ID and keep the order of the
    // rest.
    Sql("update Macro_Appliance set IsLoad=0 where ApplianceID=?", {before.back()});
    std::vector<int> after = before;
    after.pop_back();
    EXPECT_EQ(appliance::ReadApplianceIDs(PanelDb()), after);
}

TEST_F(ScheduleStore, AFailedWriteLeavesTheTableAsItWas) {
    ASSERT_TRUE(appliance::InsertSchedule(PanelDb(), Make(1, t0, t0.addSecs(60))));
    const QStringList before = Rows("Macro_Appliance_Schedule", {"ID", "ApplianceID", "HourOfEnd"});
    // A trigger makes every change of the table fail.
    Sql("create trigger refuse before update on Macro_Appliance_Schedule begin select raise(abort, 'no'); "
        "end");
    // The trigger aborts every update, so UpdateSchedule must return false and the snapshot taken
    // before must still match.
    Schedule s = *appliance::ReadSchedule(PanelDb(), 1);
    s.End = t0.addDays(1);
    EXPECT_FALSE(appliance::UpdateSchedule(PanelDb(), s, t0));
    EXPECT_EQ(Rows("Macro_Appliance_Schedule", {"ID", "ApplianceID", "HourOfEnd"}), before);
}

} // namespace
