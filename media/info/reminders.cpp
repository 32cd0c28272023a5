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
    Build();
}

void TfrmReminder::ConnectHandlers() {
    page::ListPage::ConnectHandlers();
    // The arrows of this list wrap around (the kit's stop at the ends).
    disconnect(Image3, &ui::TImage::clicked, this, nullptr);
    disconnect(Image4, &ui::TImage::clicked, this, nullptr);
    connect(Image3, &ui::TImage::clicked, this, [this] { imgUpClick(1); });
    connect(Image4, &ui::TImage::clicked, this, [this] { imgUpClick(2); });
}

void TfrmReminder::LoadTexts() {
    page::ListPage::LoadTexts();
    lblTitle->setText(Context().Text("frmReminder", "lblTitle", "Reminder"));
    lblAdd->setText(Context().Text("frmReminder", "lblAdd", "Add..."));
    lblModify->setText(Context().Text("frmReminder", "lblModify", "Modify..."));
    lblDelete->setText(Context().Text("frmReminder", "lblDelete", "Delete"));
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
    QString question = Context().Text("MSG_New", "00004", "Delete %?");
    return question.replace('%', ui::GridText(strgrid, strgrid->currentRow(), 2));
}

void TfrmReminder::imgUpClick(int tag) {
    const int rows = ui::GridFilledRows(strgrid);
    if (rows == 0) return;
    int row = strgrid->currentRow();
    if (row < 1 || row > rows) {
        row = 1;
        ui::ChooseGridRow(strgrid, row);
    }
    if (tag == 1)
        row = row == 1 ? rows : row - 1;
    else
        row = row == rows ? 1 : row + 1;
    ui::ChooseGridRow(strgrid, row);
}
