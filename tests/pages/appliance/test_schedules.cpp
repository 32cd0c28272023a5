// The schedule list and the schedule editor: what the list shows, deleting,
// the editor's checks and the rows it writes.
#include "appliance_test.h"

#include <ostream>

using namespace appliancetest;

namespace {

class ScheduleList : public ApplianceTest {
  protected:
    TfrmScheduleOfAppliance& List() const { return *static_cast<TfrmScheduleOfAppliance*>(OpenedPage()); }
    QString Cell(int row, int column) const {
        const QTableWidgetItem* item = List().strgrid->item(row, column);
        return item ? item->text() : QString("<none>");
    }
    QStringList Row(int row) const {
        QStringList cells;
        for (int c = 1; c < TfrmScheduleOfAppliance::kColumns; ++c)
            cells << Cell(row, c);
        return cells;
    }
};

TEST_F(ScheduleList, ShowsTheLatestStartFirstAndOnlySchedulesOfExistingAppliances) {
    AddAppliance(1, 1);
    AddAppliance(2, 2);
    AddSchedule(1, 1, {2024, 5, 11, 7, 5}, {2024, 5, 11, 8, 0}, 1, 1, 0);
    AddSchedule(2, 2, {2024, 6, 1, 18, 30}, {2024, 6, 2, 6, 0}, 0, 0, 1);
    // Schedule 3 points at appliance 9, which was never added, so the grid holds the header row
    // and two schedules: 3 rows.
    AddSchedule(3, 9, {2025, 1, 1, 0, 0}, {2025, 1, 1, 1, 0}); // appliance 9 no longer exists
    // With y, m, d and "-", a start shows as "2024-6-1 18:30"; hours and minutes are not
    // zero-padded, so an end at six o'clock reads "6:0".
    DefinitionLists.DatePart1 = "y";
    DefinitionLists.DatePart2 = "m";
    DefinitionLists.DatePart3 = "d";
    DefinitionLists.DateSeparator = "-";
    auto& list = Open<TfrmScheduleOfAppliance>();
    EXPECT_EQ(list.strgrid->rowCount(), 3);
    EXPECT_EQ(Row(0),
              (QStringList{"ID", "Appliance", "Enabled", "Start", "End", "Start status", "End status"}));
    // Row 1 is schedule 2, whose June start is the latest. Enabled 0 reads "No", start status 0
    // reads "Waiting" and end status 1 reads "Switched off"; for schedule 1, status 1 reads
    // "Switched on" and end status 0 reads "Not yet".
    EXPECT_EQ(Row(1), (QStringList{"2", "Washing machine", "No", "2024-6-1 18:30", "2024-6-2 6:0", "Waiting",
                                   "Switched off"}));
    EXPECT_EQ(Row(2), (QStringList{"1", "Coffee maker", "Yes", "2024-5-11 7:5", "2024-5-11 8:0",
                                   "Switched on", "Not yet"}));
    EXPECT_EQ(list.SelectedKey(), 2);
    // Beside the fixed column 0 the columns share the grid's width: 5 % for
    // the ID, 20 % for the appliance, 15 % each for the rest.
    const auto width = [&list](int c) { return list.strgrid->columnWidth(c); };
    // The sum covers all columns, column 0 included, and is compared with the grid's inner width.
    // The tolerances allow for pixel rounding of the 5/20/15 percent split.
    int sum = 0;
    for (int c = 0; c < TfrmScheduleOfAppliance::kColumns; ++c)
        sum += width(c);
    EXPECT_NEAR(sum, list.strgrid->width() - 2 * list.strgrid->frameWidth(), 20);
    EXPECT_NEAR(width(2), 4 * width(1), 4);
    for (int c = 3; c < TfrmScheduleOfAppliance::kColumns; ++c)
        EXPECT_NEAR(width(c), 3 * width(1), 3) << c;

    // The row arrows stop at the first and the last schedule.
    Click(list.Image4);
    EXPECT_EQ(list.SelectedKey(), 1);
    Click(list.Image4);
    EXPECT_EQ(list.SelectedKey(), 1);
    Click(list.Image3);
    Click(list.Image3);
    EXPECT_EQ(list.SelectedKey(), 2);
}

TEST_F(ScheduleList, DeletesTheSelectedScheduleOnlyWhenConfirmed) {
    AddAppliance(1, 1);
    AddSchedule(1, 1, {2024, 5, 11, 7, 0}, {2024, 5, 11, 8, 0});
    AddSchedule(2, 1, {2024, 5, 12, 7, 0}, {2024, 5, 12, 8, 0});
    auto& list = Open<TfrmScheduleOfAppliance>();
    // Answering No shows the "Delete?" text (Schedule 00021) but leaves both rows and Changed as
    // they were.
    notifier.answer = ui::kIdNo;
    Click(list.lblDelete);
    EXPECT_EQ(notifier.texts, QStringList{"Delete?"});
    EXPECT_EQ(Schedules().size(), 2);
    EXPECT_FALSE(list.Changed);

    notifier.answer = ui::kIdYes;
    Click(list.imgDelete);
    // The selected schedule 2 goes, leaving schedule 1; the grid then holds the header row and one
    // row.
    ASSERT_EQ(Schedules().size(), 1);
    EXPECT_TRUE(Schedules()[0].startsWith("1|"));
    EXPECT_TRUE(list.Changed);
    EXPECT_EQ(list.strgrid->rowCount(), 2);

    // The last one gone: one empty row stays, and deleting it asks nothing.
    Click(list.imgDelete);
    EXPECT_TRUE(Schedules().isEmpty());
    EXPECT_EQ(list.strgrid->rowCount(), 2);
    EXPECT_EQ(Cell(1, 1), "");
    notifier.texts.clear();
    Click(list.imgDelete);
    Click(list.imgModify);
    EXPECT_TRUE(notifier.texts.isEmpty());

    // -100 is a sentinel. The finished result is kSchedulesChanged because a delete happened
    // during this visit.
    int result = -100;
    QObject::connect(&list, &QDialog::finished, [&result](int r) { result = r; });
    Click(list.imgBack);
    EXPECT_EQ(result, page::result::kSchedulesChanged);
}

TEST_F(ScheduleList, AddingListsTheNewScheduleOnTop) {
    AddAppliance(1, 1);
    AddAppliance(2, 2);
    AddSchedule(1, 1, {2024, 5, 11, 7, 0}, {2024, 5, 11, 8, 0});
    auto& list = Open<TfrmScheduleOfAppliance>();
    // Combo index 1 is appliance 2 (OrderID 2, "Washing machine"). Saved as ID 2 with the latest
    // start, it becomes row 1 and the selection.
    WhenShown<TfrmSetupSchedule>([](TfrmSetupSchedule& editor) {
        EXPECT_EQ(editor.Mode, TfrmSetupSchedule::kAdd);
        Fill(editor, 1, QDate(2024, 7, 1), 6, 15, QDate(2024, 7, 1), 6, 45);
        Click(editor.imgSave);
    });
    Click(list.imgAdd);
    EXPECT_TRUE(list.Changed);
    EXPECT_EQ(Row(1)[0], "2");
    EXPECT_EQ(Row(1)[1], "Washing machine");
    EXPECT_EQ(list.SelectedKey(), 2);

    // Closing the editor without saving changes nothing.
    list.Changed = false;
    WhenShown<TfrmSetupSchedule>([](TfrmSetupSchedule& editor) {
        EXPECT_EQ(editor.Mode, TfrmSetupSchedule::kModify);
        editor.close();
    });
    Click(list.imgModify);
    EXPECT_FALSE(list.Changed);
}

// ---- The editor ------------------------------------------------------------------

class ScheduleEditor : public ApplianceTest {
  protected:
    void SetUp() override {
        ApplianceTest::SetUp();
        // The OrderIDs are reversed against the IDs: index 0 is appliance 2 (Washing machine) and
        // index 1 is appliance 1 (Coffee maker), so an index never equals an ID.
        AddAppliance(1, 2);
        AddAppliance(2, 1);
    }
    TfrmSetupSchedule& Editor(int mode = TfrmSetupSchedule::kAdd, int id = 0) {
        auto& e = Open<TfrmSetupSchedule>();
        e.SetMode(mode, id);
        return e;
    }
    // The memo is where the editor writes failed checks.
    QString Memo() const { return static_cast<TfrmSetupSchedule*>(OpenedPage())->memo->toPlainText(); }
};

struct InputCase {
    const char* name;
    // -1 leaves a combo with no current item. The message is a text key from the language file,
    // E14 to E22.
    int appliance;                                  // combo index, -1 none
    int hourStart, minuteStart, hourEnd, minuteEnd; // -1 none
    QDate start, end;
    QString message; // empty: saved
};

// gtest picks up PrintTo to show the case in failure output.
void PrintTo(const InputCase& c, std::ostream* os) {
    *os << c.name << ": appliance " << c.appliance << ", " << c.start.toString(Qt::ISODate).toStdString()
        << " " << c.hourStart << ":" << c.minuteStart << " to " << c.end.toString(Qt::ISODate).toStdString()
        << " " << c.hourEnd << ":" << c.minuteEnd << " -> "
        << (c.message.isEmpty() ? "saved" : c.message.toStdString());
}

class ScheduleInput : public ScheduleEditor, public ::testing::WithParamInterface<InputCase> {};

TEST_P(ScheduleInput, TheFirstFailedCheckIsWrittenAndNothingSaved) {
    const InputCase& c = GetParam();
    auto& e = Editor();
    e.cboAppliance->setCurrentIndex(c.appliance);
    // A value below 0 clears the combo with index -1; ChooseNumber cannot do that.
    auto choose = [](QComboBox* combo, int value) {
        combo->setCurrentIndex(value < 0 ? -1 : combo->findText(QString::number(value)));
    };
    choose(e.cboHourStart, c.hourStart);
    choose(e.cboMinuteStart, c.minuteStart);
    choose(e.cboHourEnd, c.hourEnd);
    choose(e.cboMinuteEnd, c.minuteEnd);
    e.dateStart->setDate(c.start);
    e.dateEnd->setDate(c.end);
    Click(e.imgSave);
    if (c.message.isEmpty()) {
        EXPECT_EQ(Schedules().size(), 1);
        EXPECT_TRUE(e.isHidden());
        EXPECT_EQ(e.result(), QDialog::Accepted);
    } else {
        // Only the first failed check is written, numbered "1.": for NoAppliance the memo reads
        // "1.E14".
        EXPECT_EQ(Memo(), "1." + c.message);
        EXPECT_TRUE(Schedules().isEmpty());
        EXPECT_FALSE(e.isHidden());
    }
}

// kDay is the harness clock's date, 2024-05-10; the clock reads 9:30.
const QDate kDay(2024, 5, 10);

// End must be strictly after start: equal moments give E22, one minute more saves. An end hour
// earlier than the start hour is refused only on the same day: 22:00 to 06:00 on the next day
// saves.
INSTANTIATE_TEST_SUITE_P(
    Checks, ScheduleInput,
    ::testing::Values(InputCase{"NoAppliance", -1, 8, 0, 9, 0, kDay, kDay, "E14"},
                      InputCase{"NoStartHour", 0, -1, 0, 9, 0, kDay, kDay, "E15"},
                      InputCase{"NoStartMinute", 0, 8, -1, 9, 0, kDay, kDay, "E16"},
                      InputCase{"NoEndHour", 0, 8, 0, -1, 0, kDay, kDay, "E17"},
                      InputCase{"NoEndMinute", 0, 8, 0, 9, -1, kDay, kDay, "E18"},
                      InputCase{"StartDateAfterEndDate", 0, 8, 0, 9, 0, kDay.addDays(1), kDay, "E19"},
                      InputCase{"EndHourBeforeStartHourOnOneDay", 0, 10, 0, 9, 0, kDay, kDay, "E22"},
                      InputCase{"EndEqualsStart", 0, 9, 30, 9, 30, kDay, kDay, "E22"},
                      InputCase{"EndAMinuteAfterStart", 0, 9, 30, 9, 31, kDay, kDay, ""},
                      InputCase{"EndHourBeforeStartHourNextDay", 0, 22, 0, 6, 0, kDay, kDay.addDays(1), ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScheduleEditor, AValidAddWritesTheWholeRowWithBothStatusesClear) {
    // The new schedule gets ID 5, the one after the existing 4.
    AddSchedule(4, 1, {2023, 1, 1, 1, 0}, {2023, 1, 1, 2, 0}); // the next ID follows it
    auto& e = Editor();
    EXPECT_EQ(e.lblTitle->text(), "Add a schedule");
    EXPECT_TRUE(e.chkEnabled->isChecked());
    EXPECT_EQ(e.dateStart->date(), kDay); // today, by the page's clock
    // Date parts d, m and y with "/" give the display format "dd/MM/yyyy".
    EXPECT_EQ(e.dateStart->displayFormat(), "dd/MM/yyyy");
    // The appliances in OrderID order, each with its ID.
    ASSERT_EQ(e.cboAppliance->count(), 2);
    EXPECT_EQ(e.cboAppliance->itemText(0), "Washing machine");
    EXPECT_EQ(e.cboAppliance->itemData(1).toInt(), 1);
    EXPECT_EQ(e.cboHourStart->currentIndex(), -1);
    // The hour combos start with no choice, and each minute combo holds 60 entries.
    EXPECT_EQ(e.cboMinuteEnd->count(), 60);

    // A start already past: a new schedule still has run nothing.
    Fill(e, 1, QDate(2024, 5, 9), 7, 5, QDate(2024, 5, 12), 23, 59);
    e.chkEnabled->setChecked(false);
    Click(e.lblSave);
    EXPECT_EQ(Schedules(),
              (QStringList{"4|1|2023|1|1|1|0|2023|1|1|2|0|1|0|0", "5|1|2024|5|9|7|5|2024|5|12|23|59|0|0|0"}));
    EXPECT_EQ(e.result(), QDialog::Accepted);
}

TEST_F(ScheduleEditor, ModifyShowsTheScheduleAndMarksMomentsAlreadyPast) {
    AddSchedule(3, 1, {2024, 5, 10, 8, 0}, {2024, 5, 10, 18, 30}, 0);
    DefinitionLists.DatePart1 = "m";
    DefinitionLists.DatePart2 = "d";
    auto& e = Editor(TfrmSetupSchedule::kModify, 3);
    EXPECT_EQ(e.lblTitle->text(), "Modify the schedule");
    EXPECT_EQ(e.cboAppliance->currentData().toInt(), 1);
    EXPECT_EQ(e.dateStart->date(), QDate(2024, 5, 10));
    // Only parts 1 and 2 change; part 3 stays y from SetUp, which gives "MM/dd/yyyy".
    EXPECT_EQ(e.dateStart->displayFormat(), "MM/dd/yyyy");
    EXPECT_EQ(e.cboHourEnd->currentText(), "18");
    EXPECT_EQ(e.cboMinuteEnd->currentText(), "30");
    EXPECT_FALSE(e.chkEnabled->isChecked());

    // Now is 9:30: the start lies before it, the end after it.
    e.chkEnabled->setChecked(true);
    // The start moves to 9:00, before the 9:30 clock, so StartStatus is written as 1; the end at
    // 18:30 is still ahead, so EndStatus stays 0.
    ChooseNumber(e.cboHourStart, 9);
    Click(e.imgSave);
    EXPECT_EQ(Schedules(), QStringList{"3|1|2024|5|10|9|0|2024|5|10|18|30|1|1|0"});
}

TEST_F(ScheduleEditor, TheApplianceIsKeptByItsIDWhenNamesRepeat) {
    AddAppliance(3, 3);
    AddAppliance(4, 4); // both named "Pump"
    AddSchedule(1, 4, {2024, 6, 1, 8, 0}, {2024, 6, 1, 9, 0});
    auto& e = Editor(TfrmSetupSchedule::kModify, 1);
    // By OrderID the combo reads 2, 1, 3, 4, so appliance 4 sits at index 3. Saving unchanged must
    // keep ID 4, not the first "Pump" at index 2.
    EXPECT_EQ(e.cboAppliance->currentIndex(), 3);
    Click(e.imgSave);
    EXPECT_EQ(Schedules(), QStringList{"1|4|2024|6|1|8|0|2024|6|1|9|0|1|0|0"});
}

} // namespace
