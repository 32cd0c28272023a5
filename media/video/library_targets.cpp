// The media library page's video clients (target machines).
#include "library_page.h"

#include "library_page_parts.h"

#include "core/ui/notifier.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

using namespace media::parts;

// Builds the machine list, its up and down arrows, the Add and Modify group boxes and the Delete
// button on the sheet. The RecordList does the reading, choosing, moving and deleting; the click
// handlers below only check the typed values and write them.
void TfrmSettings_Video_new::CreateTargets(QWidget* sheet) {
    targets =
        new page::RecordList(*this, sheet, "lsvTargetMachine", {6, 8, 560, 400}, 5, 14, {.wrapArrows = true});
    // The reader reads the machines anew each time it is called. Each row is keyed by the machine
    // ID and holds remark, subnet, device and ID as text; this cell order has to match the columns
    // the select handler copies (1 name, 2 subnet, 3 device) and the name column set below.
    targets->SetReader([] {
        std::vector<ui::GridRow> rows;
        for (const media::TargetMachine& m : media::ReadTargetMachines(Media()))
            rows.push_back({m.ID,
                            {m.Remark, QString::number(m.subnetID), QString::number(m.deviceID),
                             QString::number(m.ID)}});
        return rows;
    });
    targets->SetNameColumn(1);
    // The grid is also kept in lsvTargetMachine, so code that uses that member reaches the same
    // widget.
    lsvTargetMachine = targets->Grid();
    btnPrevious_Target_machine = TextButton(sheet, "imgPrevious_Target_machine", "lblPrevious",
                                            {576, 8, 48, 48}, QStringLiteral("\u25B2"), 18);
    btnNext_Target_machine = TextButton(sheet, "imgNext_Target_machine", "lblNext", {576, 360, 48, 48},
                                        QStringLiteral("\u25BC"), 18);
    // Builds one 352 by 170 group box at x 636 with three captioned fields and hands the edits
    // back through the pointer arguments. The suffix keeps the object names apart: "add" gives
    // editTargetMachine_add, editSubnetID_add and editDeviceID_add. The Add box at y 8 ends at
    // 178, and the Modify box starts at 190.
    auto box = [&](const char* name, const char* title, int y, QLineEdit** n, QLineEdit** s, QLineEdit** d,
                   const char* suffix) {
        auto* g = new QGroupBox(QString::fromLatin1(title), sheet);
        g->setObjectName(name);
        g->setGeometry(636, y, 352, 170);
        FieldCaption(g, (QByteArray("lblName_") + suffix).constData(), {4, 26, 110, 28}, "Name:");
        *n = Field(g, (QByteArray("editTargetMachine_") + suffix).constData(), {118, 26, 224, 28});
        FieldCaption(g, (QByteArray("lblSubnet_") + suffix).constData(), {4, 60, 110, 28}, "Subnet ID:");
        *s = Field(g, (QByteArray("editSubnetID_") + suffix).constData(), {118, 60, 80, 28});
        FieldCaption(g, (QByteArray("lblDevice_") + suffix).constData(), {4, 94, 110, 28}, "Device ID:");
        *d = Field(g, (QByteArray("editDeviceID_") + suffix).constData(), {118, 94, 80, 28});
        return g;
    };
    QGroupBox* add =
        box("grpAdd", "Add", 8, &editTargetMachine_add, &editSubnetID_add, &editDeviceID_add, "add");
    // Add and Save share the spot (232, 126) inside their own boxes, just below the last field,
    // which ends at y 122.
    btnAdd_Target_Machine =
        TextButton(add, "imgAdd_Target_Machine", "lblAdd_Zone", {232, 126, 110, 36}, "Add");
    QGroupBox* modify = box("grpModify", "Modify", 190, &editTargetMachine_modify, &editSubnetID_modify,
                            &editDeviceID_modify, "modify");
    btnSave_target_machine =
        TextButton(modify, "imgSave_target_machine", "Label18", {232, 126, 110, 36}, "Save");
    // Delete sits on the sheet, not in the Modify box, at y 372, below that box's bottom edge at
    // 360.
    btnDelete_target_machine =
        TextButton(sheet, "imgDelete_target_machine", "Label24", {878, 372, 110, 36}, "Delete");
}

// ---- Video clients ----------------------------------------------------------------------------

void TfrmSettings_Video_new::LoadTargetMachines() {
    // The chosen machine stays chosen and shows in the modify boxes.
    targets->Refill();
}

// Copies the chosen row's cells into the Modify boxes, so Save starts from what the list shows.
void TfrmSettings_Video_new::lsvTargetMachineSelectItem() {
    editTargetMachine_modify->setText(targets->ChosenText(1));
    editSubnetID_modify->setText(targets->ChosenText(2));
    editDeviceID_modify->setText(targets->ChosenText(3));
}

// The arrows only move the choice within the RecordList; nothing is written.
void TfrmSettings_Video_new::imgPrevious_Target_machineClick() {
    targets->MoveUp();
}

void TfrmSettings_Video_new::imgNext_Target_machineClick() {
    targets->MoveDown();
}

namespace {

// Each failed check is looked up as a text under MSG_New by its number. Ok falls through to an
// empty string, which the handlers never ask for, since they call this only when the check failed.
QString TargetMessage(const page::PageContext& c, media::TargetCheck check) {
    switch (check) {
    case media::TargetCheck::EmptyName:
        return c.Text("MSG_New", "00064", "Please type the machine's name.");
    case media::TargetCheck::BadSubnet:
        return c.Text("MSG_New", "00065", "The subnet ID must be a number from 0 to 254.");
    case media::TargetCheck::BadDevice:
        return c.Text("MSG_New", "00066", "The device ID must be a number from 0 to 254.");
    case media::TargetCheck::Ok:
        break;
    }
    return {};
}

} // namespace

// The typed values are checked before the library is, so a bad entry is reported even when the
// library cannot be written. MarkChanged and the reload run only when the insert returned an ID.
void TfrmSettings_Video_new::imgAdd_Target_MachineClick() {
    media::TargetMachine m;
    // m gets its values through the out pointer, and the insert then uses it as it stands.
    const media::TargetCheck check = media::CheckTargetMachine(
        editTargetMachine_add->text(), editSubnetID_add->text(), editDeviceID_add->text(), &m);
    if (check != media::TargetCheck::Ok) return AddMemo(TargetMessage(Context(), check));
    if (!LibraryWritable()) return;
    if (!Write([&] { return media::InsertTargetMachine(Media(), m).has_value(); })) return;
    MarkChanged();
    LoadTargetMachines();
}

void TfrmSettings_Video_new::imgSave_target_machineClick() {
    // Without the library the list is empty: that it is not open is what
    // the user can act on, not that no machine is chosen.
    if (!LibraryWritable()) return;
    // The chosen key is the row key the reader set, which is the machine ID; it is empty when no
    // row is chosen.
    const std::optional<int> chosen = targets->ChosenKey();
    if (!chosen) return AddMemo(T("00067", "Please select a machine first."));
    media::TargetMachine m;
    const media::TargetCheck check = media::CheckTargetMachine(
        editTargetMachine_modify->text(), editSubnetID_modify->text(), editDeviceID_modify->text(), &m);
    if (check != media::TargetCheck::Ok) return AddMemo(TargetMessage(Context(), check));
    // The ID comes from the chosen row, not from the boxes, so the update goes to the listed
    // machine even after the boxes were edited.
    m.ID = *chosen;
    if (!Write([&] { return media::UpdateTargetMachine(Media(), m); })) return;
    MarkChanged();
    LoadTargetMachines();
}

void TfrmSettings_Video_new::imgDelete_target_machineClick() {
    // The question names the chosen machine (as listed, whatever the modify
    // box holds); with none chosen the memo box says so. Without the library
    // only that it is not open is said, as by Save.
    if (!LibraryWritable()) return;
    // The delete lambda gets the chosen row's key, which is the machine ID. MarkChanged runs only
    // when DeleteChosen returns true.
    if (targets->DeleteChosen(
            T("00068", "Delete the machine?"), [](int id) { return media::DeleteTargetMachine(Media(), id); },
            T("00067", "Please select a machine first.")))
        MarkChanged();
}
