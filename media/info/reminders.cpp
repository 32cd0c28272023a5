#include "reminders.h"

#include "reminder_editor.h"
#include "reminder_store.h"

#include "core/page/page_ids.h"
#include "core/ui/string_grid.h"
#include "core/ui/widgets.h"

#include <QLabel>
#include <QTableWidget>

namespace {

page::ListPage::Columns ReminderColumns(const page::PageContext& context) {
    // Beside the fixed column: 10 % for the ID, 30 % each for subject and
    // due time, the rest for the remark.
    return {{"ID", context.Text("frmReminder", "00001", "Subject"),
             context.Text("frmReminder", "00002", "Due time"),
             context.Text("frmReminder", "00003", "Remark")},
            {0, 0.10, 0.30, 0.30, 0.29}};
}

} // namespace

TfrmReminder::TfrmReminder(const page::PageContext& context, QWidget* parent)
    : page::ListPage(context, QStringLiteral("frmReminder"),
                     page::Chrome::FullPageWithClose().WithCloseArea(), ReminderColumns(context), parent) {
    // The arrows wrap round (with no row chosen they start from the first);
    // every refill chooses the first row, the latest reminder.
    SetRules({.wrapArrows = true, .firstRowAfterFill = true});
    Build();
}

void TfrmReminder::LoadTexts() {
    page::ListPage::LoadTexts();
    lblTitle->setText(Context().Text("frmReminder", "lblTitle", "Reminder"));
    lblAdd->setText(Context().Text("frmReminder", "lblAdd", "Add..."));
    lblModify->setText(Context().Text("frmReminder", "lblModify", "Modify..."));
    lblDelete->setText(Context().Text("frmReminder", "lblDelete", "Delete"));
    List()->SetNameColumn(2);
}

std::vector<ui::GridRow> TfrmReminder::ReadRows() {
    std::vector<ui::GridRow> rows;
    for (const info::Reminder& r : info::ReadReminders(Context().Database()))
        rows.push_back({r.ID, {QString::number(r.ID), r.ReminderName, info::DueText(r), r.Remark}});
    return rows;
}

bool TfrmReminder::EditRow(std::optional<int> key) {
    const info::ReminderEditorArgs args{
        key ? Tfrmsettings_reminder_setup::kModify : Tfrmsettings_reminder_setup::kAdd, key.value_or(0)};
    return Context().OpenPage(page::id::kReminderEditor, this, page::MakeArgs(args)) == QDialog::Accepted;
}

bool TfrmReminder::DeleteRow(int key) {
    return info::DeleteReminder(Context().Database(), key);
}

QString TfrmReminder::DeleteQuestion() const {
    // "%" is the chosen reminder's subject (the list's name column).
    return Context().Text("MSG_New", "00004", "Delete %?");
}
