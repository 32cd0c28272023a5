#include "schedule_list.h"

#include "schedule_editor.h"
#include "schedule_format.h"
#include "schedule_store.h"

#include "core/page/page_ids.h"

#include <QLabel>

namespace {

page::ListPage::Columns ScheduleColumns(const page::PageContext& context) {
    const auto text = [&context](const char* key) { return context.Text("Schedule", key); };
    // Beside the fixed column: 5 % for the ID, 20 % for the appliance, 15 % each for the rest.
    return {{"ID", text("00000"), text("00007"), text("00001"), text("00002"), text("00003"), text("00004")},
            {0, 0.05, 0.2, 0.15, 0.15, 0.15, 0.15, 0.15}};
}

QString MomentText(const QDateTime& moment) {
    return appliance::MomentText(moment.date().year(), moment.date().month(), moment.date().day(),
                                 moment.time().hour(), moment.time().minute());
}

} // namespace

TfrmScheduleOfAppliance::TfrmScheduleOfAppliance(const page::PageContext& context, QWidget* parent)
    : page::ListPage(context, QStringLiteral("frmScheduleOfAppliance"), page::Chrome::FullPageWithClose(),
                     ScheduleColumns(context), parent) {
    // An added schedule is chosen, wherever its start puts it.
    SetRules({.chooseAdded = true});
    Build();
}

void TfrmScheduleOfAppliance::LoadTexts() {
    page::ListPage::LoadTexts();
    lblTitle->setText(Context().Text("Schedule20090325", "00001", "Schedule"));
    lblAdd->setText(Context().Text("Schedule20090325", "00002", "Add..."));
    lblModify->setText(Context().Text("Schedule20090325", "00003", "Modify..."));
    lblDelete->setText(Context().Text("Schedule20090325", "00004", "Delete"));
}

std::vector<ui::GridRow> TfrmScheduleOfAppliance::ReadRows() {
    std::vector<ui::GridRow> rows;
    for (const appliance::Schedule& s : appliance::ReadSchedules(Context().Database())) {
        const auto text = [this](const char* key) { return Context().Text("Schedule", key); };
        rows.push_back(
            {s.ID,
             {QString::number(s.ID), Context().Name("DBMacroAppliance", QString::number(s.ApplianceID)),
              text(s.Enabled ? "00008" : "00009"), MomentText(s.Start), MomentText(s.End),
              text(s.StartDone ? "00005" : "00010"), text(s.EndDone ? "00006" : "00011")}});
    }
    return rows;
}

bool TfrmScheduleOfAppliance::EditRow(std::optional<int> key) {
    const appliance::ScheduleEditorArgs args{key ? TfrmSetupSchedule::kModify : TfrmSetupSchedule::kAdd,
                                             key.value_or(0)};
    return Context().OpenPage(page::id::kScheduleEditor, this, page::MakeArgs(args)) == QDialog::Accepted;
}

bool TfrmScheduleOfAppliance::DeleteRow(int key) {
    return appliance::DeleteSchedule(Context().Database(), key);
}

QString TfrmScheduleOfAppliance::DeleteQuestion() const {
    return Context().Text("Schedule", "00021");
}

void TfrmScheduleOfAppliance::strgridDblClick(int row) {
    if (row >= 1) imgModifyClick();
}

void TfrmScheduleOfAppliance::imgCloseClick() {
    close();
}

void TfrmScheduleOfAppliance::lblCloseClick() {
    close();
}

void TfrmScheduleOfAppliance::FormCloseQuery() {
    // The home page runs the schedules from memory: a deleted or changed
    // schedule must not switch its appliance any more once the list is left.
    if (Context().applianceSchedulesClosed) Context().applianceSchedulesClosed(Changed);
}

void TfrmScheduleOfAppliance::done(int result) {
    FormCloseQuery();
    page::ListPage::done(result);
}
