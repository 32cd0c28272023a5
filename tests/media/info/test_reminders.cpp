// The reminders: the store's order, IDs and kept columns, the page's list
// texts, arrows and delete, and the editor's checks.
#include "info_test.h"

#include "media/info/reminder_editor.h"
#include "media/info/reminder_store.h"
#include "media/info/reminders.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

using namespace infotest;

namespace {

// Helpers for these tests: Add writes a reminder row straight into the table, so a test can choose
// its ID, sound (VOLFileID) and Status, which the store's own insert does not take.
class Reminders : public InfoTest {
  protected:
    // The defaults, sound 1 and status 0, are the values the store writes for a new reminder, so
    // rows added here look like rows the page added.
    void Add(int id, const QString& name, const QString& date, int hour, int minute,
             const QString& remark = {}, int vol = 1, int status = 0) {
        Sql("insert into Reminder(ID,ReminderName,DueDate,DueHour,DueMinute,Remark,VOLFileID,Status)"
            " values(?,?,?,?,?,?,?,?)",
            {id, name, date, hour, minute, remark, vol, status});
    }
    // Every column of every row, ordered by ID and joined by "|", so a whole row is compared at
    // once, such as "4|New|2024-06-01|9|15|x|3|7".
    QStringList Stored() const {
        return Rows(
            "Reminder",
            {"ID", "ReminderName", "DueDate", "DueHour", "DueMinute", "Remark", "VOLFileID", "Status"}, "ID");
    }
};

TEST_F(Reminders, StoreListsTheLatestFirstAndReusesTheHighestIDAfterItsDelete) {
    const QSqlDatabase db = PanelDb();
    EXPECT_TRUE(info::ReadReminders(db).empty());
    info::Reminder r{0, "Dentist", QDate(2024, 5, 10), 7, 5, "Bring 'card'"};
    // InsertReminder returns the ID it gave; in an empty table that is 1.
    ASSERT_EQ(info::InsertReminder(db, r), 1); // the first in an empty table
    r.ReminderName = "Call mum";
    r.DueHour = 18;
    ASSERT_EQ(info::InsertReminder(db, r), 2);
    r.ReminderName = "Earlier day";
    r.DueDate = QDate(2024, 5, 9);
    r.DueHour = 23;
    ASSERT_EQ(info::InsertReminder(db, r), 3);

    QStringList order;
    for (const info::Reminder& each : info::ReadReminders(db))
        order << each.ReminderName;
    // The latest comes first, and the date counts before the time: 2024-05-10 18:00 comes before
    // 2024-05-10 7:05, which comes before 2024-05-09 23:00.
    EXPECT_EQ(order, (QStringList{"Call mum", "Dentist", "Earlier day"}));
    // Stored as typed, quotes and all; new ones ring the first sound, status 0.
    EXPECT_EQ(Stored().at(0), "1|Dentist|2024-05-10|7|5|Bring 'card'|1|0");
    // Hour and minute are not padded, so 7 and 5 read "7:5" after four spaces.
    EXPECT_EQ(info::DueText(*info::ReadReminder(db, 1)), "2024-05-10    7:5");

    // With ID 3, the highest, deleted, only 1 and 2 are left, and the next insert gets 3 again.
    ASSERT_TRUE(info::DeleteReminder(db, 3));
    EXPECT_EQ(info::InsertReminder(db, r), 3);
}

TEST_F(Reminders, ChangingKeepsTheSoundAndTheStatus) {
    // The row is stored with sound 3 and status 7. The Reminder passed to UpdateReminder sets
    // neither, and both stay in the row.
    Add(4, "Old", "2024-05-10", 8, 0, "", 3, 7);
    info::Reminder r{4, "New", QDate(2024, 6, 1), 9, 15, "x"};
    ASSERT_TRUE(info::UpdateReminder(PanelDb(), r));
    EXPECT_EQ(Stored(), QStringList{"4|New|2024-06-01|9|15|x|3|7"});
}

TEST_F(Reminders, PageShowsTextsAndWrapsItsArrows) {
    Add(1, "Dentist", "2024-05-10", 7, 5, "card");
    Add(2, "Call mum", "2024-05-10", 18, 30);
    Add(3, "Earlier", "2024-05-09", 23, 0);
    auto& p = Open<TfrmReminder>();
    EXPECT_EQ(GridRowTexts(p.strgrid, 0, 4), (QStringList{"ID", "Subject", "Due time", "Remark"}));
    EXPECT_EQ(GridRowTexts(p.strgrid, 1, 4), (QStringList{"2", "Call mum", "2024-05-10    18:30", ""}));
    EXPECT_EQ(GridRowTexts(p.strgrid, 2, 4), (QStringList{"1", "Dentist", "2024-05-10    7:5", "card"}));
    // Row 1 holds the latest reminder (ID 2), and it is chosen as the page opens.
    EXPECT_EQ(p.SelectedKey(), 2);

    // Up from the first row goes to the last, down from the last to the first.
    Click(p.Image3);
    EXPECT_EQ(p.SelectedKey(), 3);
    Click(p.Image4);
    EXPECT_EQ(p.SelectedKey(), 2);
    Click(p.Image4);
    EXPECT_EQ(p.SelectedKey(), 1);
    // With no row chosen: up chooses the last, down the second.
    p.strgrid->setCurrentCell(-1, -1);
    Click(p.Image3);
    EXPECT_EQ(p.SelectedKey(), 3);
    p.strgrid->setCurrentCell(-1, -1);
    Click(p.Image4);
    EXPECT_EQ(p.SelectedKey(), 1);

    // Delete asks with the subject and deletes only on yes.
    notifier.answer = ui::kIdNo;
    // Dentist (ID 1) is chosen, and the question names it. After the "no" all three rows are still
    // there.
    Click(p.imgDelete);
    EXPECT_EQ(notifier.texts, QStringList{"Delete Dentist?"});
    EXPECT_EQ(Stored().size(), 3);
    notifier.answer = ui::kIdYes;
    Click(p.imgDelete);
    EXPECT_EQ(Stored().size(), 2);
    // Changed is set by the delete.
    EXPECT_TRUE(p.Changed);
}

// After a change the first row, the latest reminder, is chosen again.
TEST_F(Reminders, AfterAChangeTheFirstRowIsChosen) {
    Add(1, "Dentist", "2024-05-10", 7, 5);
    Add(2, "Call mum", "2024-05-10", 18, 30);
    Add(3, "Earlier", "2024-05-09", 23, 0);
    auto& p = Open<TfrmReminder>();
    TouchCell(p.strgrid, 3, 2);
    ASSERT_EQ(p.SelectedKey(), 3);
    // The editor's steps are set up before the click that opens it, because they run inside that
    // click, before it returns.
    WhenShown<Tfrmsettings_reminder_setup>([](Tfrmsettings_reminder_setup& e) {
        e.edtRemark->setText("now");
        Click(e.imgSave);
    });
    Click(p.imgModify);
    // Row 3 (ID 3) was the one changed, yet afterwards the first row (ID 2) is chosen.
    EXPECT_EQ(p.SelectedKey(), 2) << "after a modify";
    TouchCell(p.strgrid, 2, 2);
    ASSERT_EQ(p.SelectedKey(), 1);
    Click(p.imgDelete);
    EXPECT_EQ(Stored().size(), 2);
    // ID 1 was deleted, and the choice goes back to the first row, ID 2.
    EXPECT_EQ(p.SelectedKey(), 2) << "after a delete";
    TouchCell(p.strgrid, 2, 2);
    WhenShown<Tfrmsettings_reminder_setup>([](Tfrmsettings_reminder_setup& e) {
        e.edtSubject->setText("Later");
        Click(e.imgSave);
    });
    Click(p.imgAdd);
    // After the add, Call mum still heads the list.
    EXPECT_EQ(p.SelectedKey(), 2) << "after an add";
    EXPECT_EQ(ui::GridText(p.strgrid, 1, 2), "Call mum");
}

// A reminder deleted while its editor was open is not saved: the editor stays
// open with its message, and the list learns of no change.
TEST_F(Reminders, ModifyingADeletedReminderKeepsTheEditorOpen) {
    Add(1, "Dentist", "2024-05-10", 7, 5);
    auto& p = Open<TfrmReminder>();
    ASSERT_EQ(p.SelectedKey(), 1);
    bool stayed = false;
    WhenShown<Tfrmsettings_reminder_setup>([this, &stayed](Tfrmsettings_reminder_setup& e) {
        // The row is gone before the save, so the save finds nothing to update. The editor stays
        // open, and reject closes it so the click on imgModify can return.
        Sql("delete from Reminder where ID=1");
        e.edtRemark->setText("now");
        Click(e.imgSave);
        stayed = e.isVisible() && e.result() != QDialog::Accepted;
        EXPECT_TRUE(e.memo->toPlainText().contains("Failed."));
        e.reject();
    });
    Click(p.imgModify);
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(Stored().isEmpty());
    // Nothing was saved, so the list does not count a change.
    EXPECT_FALSE(p.Changed);
}

TEST_F(Reminders, EditorRefusesAnEmptySubjectAndSavesThroughTheList) {
    auto& p = Open<TfrmReminder>();
    WhenShown<Tfrmsettings_reminder_setup>([this](Tfrmsettings_reminder_setup& e) {
        EXPECT_EQ(e.lblTitle->text(), "Add reminder");
        EXPECT_EQ(e.dtpDate->date(), QDate(2024, 5, 10));
        EXPECT_EQ(e.lblClock->text(), "2024-05-10  9:30:00");
        // With the subject empty, the save is refused: the editor stays open with a message, and
        // nothing is stored.
        Click(e.imgSave);
        EXPECT_TRUE(e.isVisible());
        EXPECT_TRUE(e.memo->toPlainText().contains("Please enter the subject"));
        EXPECT_TRUE(Stored().isEmpty());
        e.edtSubject->setText("It's time");
        // Index 7 shows "7" and index 5 shows "5", as the modify check below reads them, so the
        // hour and minute lists start at 0.
        e.cboHour->setCurrentIndex(7);
        e.cboMinute->setCurrentIndex(5);
        Click(e.imgSave);
    });
    Click(p.imgAdd);
    // The remark is stored empty, with sound 1 and status 0.
    EXPECT_EQ(Stored(), QStringList{"1|It's time|2024-05-10|7|5||1|0"});
    EXPECT_EQ(GridRowTexts(p.strgrid, 1, 2), (QStringList{"1", "It's time"}));

    WhenShown<Tfrmsettings_reminder_setup>([](Tfrmsettings_reminder_setup& e) {
        EXPECT_EQ(e.lblTitle->text(), "Modify reminder");
        EXPECT_EQ(e.edtSubject->text(), "It's time");
        EXPECT_EQ(e.cboHour->currentText(), "7");
        EXPECT_EQ(e.cboMinute->currentText(), "5");
        e.edtRemark->setText("now");
        Click(e.imgSave);
    });
    Click(p.imgModify);
    EXPECT_EQ(Stored(), QStringList{"1|It's time|2024-05-10|7|5|now|1|0"});
    int result = -100;
    // The page's result is caught as it closes. After the add and the modify, it reports that the
    // data changed.
    QObject::connect(&p, &QDialog::finished, [&result](int r) { result = r; });
    Click(p.imgClose);
    EXPECT_EQ(result, page::result::kDataChanged);
}

} // namespace
