/*
 * Shows the curtains of one room. A record list on the left holds each curtain's ID and name, and
 * to its right read-only labels show the chosen curtain's module address and its open, close and,
 * when enabled, stop commands. LoadCurtains sets the room and refills the list, and choosing a row
 * runs ShowCurtainDetails, which reads the row again from the database. Add and Modify open the
 * curtain dialog with a CurtainDialogArgs and reload the room when it reports changed data. Delete
 * asks a question, then removes the chosen curtain through the record list.
 */
#include "curtain_panel.h"

#include "curtain_dialog.h"
#include "curtain_store.h"
#include "device_dialog_controls.h"
#include "light_dialogs.h"

#include "core/page/page_ids.h"
#include "core/ui/definition_lists.h"
#include "core/ui/notifier.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/string_grid.h"
#include "core/ui/touch_button.h"
#include "core/ui/ui_state.h"

#include <QGroupBox>
#include <QLabel>
#include <QTableWidget>
#include <algorithm>

namespace settings {

using namespace device_ui;

namespace {
// Language section for the panel's list heading, button captions, group titles and delete
// question.
const char kCurtainPanelSection[] = "frmSettingsForZoneConfig";
// For each group: the ending of its labels' design names, the group's object name (also its
// language key) and its fallback title.
constexpr const char* kGroupNames[][3] = {{"Open", "grpForOpen", "For open"},
                                          {"Close", "grpForClose", "For close"},
                                          {"Stop", "grpForStop", "For stop"}};
} // namespace

CurtainPanel::CurtainPanel(page::Page* page, QWidget* parent, const QString& name, const QRect& place)
    : page::Panel(page, parent, name, place) {}

void CurtainPanel::CreateControls() {
    curtains = new page::RecordList(OwnerPage(), this, "strgrdCurtain", {0, 0, 260, 440}, 3, 14);
    // Rows are read from the database each time the list refills, for the room in roomID_. Each
    // row's key is the curtain ID, and its texts are the ID and the name from the names file.
    curtains->SetReader([this] {
        std::vector<ui::GridRow> rows;
        for (const Curtain& c : ReadCurtains(Context().Database(), roomID_))
            rows.push_back(
                {c.ID,
                 {QString::number(c.ID), Context().Name("CurtainName_Of_Room", RoomItemKey(roomID_, c.ID))}});
        return rows;
    });
    curtains->SetNameColumn(2);
    strgrdCurtain = curtains->Grid();
    const auto look = ui::TextLook(15, true, Qt::AlignCenter);
    btnAdd = ui::MakeTouchButton(this, "imgAddCurtain", "Label70", {0, 452, 80, 56}, look);
    btnModify = ui::MakeTouchButton(this, "imgModifyCurtain", "Label90", {90, 452, 80, 56}, look);
    btnDelete = ui::MakeTouchButton(this, "imgDeleteCurtain", "Label91", {180, 452, 80, 56}, look);
    // The details start right of the 260-wide list, and the three groups sit at x = 276 + a * 242,
    // each 234 wide.
    const int x = 276;
    Caption(this, "lblCurtainIDCaption", {x, 0, 120, 30}, "ID:", 16);
    lblIDValue = Value(this, "lblIDValue", {x + 126, 0, 100, 30}, 16);
    Caption(this, "lblCurtainNameCaption", {x + 230, 0, 120, 30}, "Name:", 16);
    lblDeviceNameValue = Value(this, "lblDeviceNameValue", {x + 356, 0, 360, 30}, 16);
    Caption(this, "lblCurtainSubnetCaption", {x, 36, 120, 30}, "Subnet ID:", 16);
    lblSubnetIDValue = Value(this, "lblSubnetIDValue", {x + 126, 36, 100, 30}, 16);
    Caption(this, "lblCurtainDeviceCaption", {x + 230, 36, 120, 30}, "Device ID:", 16);
    lblDeviceIDValue = Value(this, "lblDeviceIDValue", {x + 356, 36, 100, 30}, 16);
    for (int a = 0; a < 3; ++a) {
        const QString up = QLatin1String(kGroupNames[a][0]);
        CommandLabels& g = groups[size_t(a)];
        g.group = Group(this, QLatin1String(kGroupNames[a][1]), QRect(x + a * 242, 80, 234, 250),
                        QLatin1String(kGroupNames[a][2]));
        QWidget* p = g.group;
        Caption(p, "lblTypeCaption_" + up, {4, 26, 90, 30}, "Type:", 15);
        g.lblType = Value(p, "lblType_" + up, {100, 26, 130, 30}, 15);
        Caption(p, "lblFirstParaCaption_" + up, {4, 62, 90, 30}, "Param. 1:", 15);
        g.lblFirstPara = Value(p, "lblFirstPara_" + up, {100, 62, 50, 30}, 15);
        // The open group's hint keeps its lower-case design name.
        g.lblHintFirstPara =
            ui::MakeLabel(p, a == 0 ? QStringLiteral("lblHint_FirstPara_open") : "lblHint_FirstPara_" + up,
                          {150, 62, 82, 30}, ui::TextLook(13));
        Caption(p, "lblSecondParaCaption_" + up, {4, 98, 90, 30}, "Param. 2:", 15);
        g.lblSecondPara = Value(p, "lblSecondPara_" + up, {100, 98, 130, 30}, 15);
        g.lblHintSecondPara =
            ui::MakeLabel(p, "lblHint_SecondPara_" + up, {100, 130, 130, 26}, ui::TextLook(13));
        g.lblRunTime = Caption(p, "lblRunTime_" + up, {4, 166, 150, 30}, "Run time(mm:ss):", 14);
        g.lblThirdPara = Value(p, "lblThirdPara_" + up, {160, 166, 70, 30}, 15);
    }
}

void CurtainPanel::ConnectHandlers() {
    btnAdd->OnClick([this] { imgAddCurtainClick(); });
    btnModify->OnClick([this] { imgModifyCurtainClick(); });
    btnDelete->OnClick([this] { imgDeleteCurtainClick(); });
    // Choosing a row shows its details; activating a row opens it in the dialog, as Modify does.
    connect(curtains, &page::RecordList::rowChosen, this, [this] { ShowCurtainDetails(); });
    connect(curtains, &page::RecordList::rowActivated, this, [this] { imgModifyCurtainClick(); });
}

void CurtainPanel::LoadPictures() {
    for (ui::TouchButton* b : {btnAdd, btnModify, btnDelete})
        ui::LoadBlankButtonPicture(b->Picture());
}

void CurtainPanel::LoadTexts() {
    curtains->SetColumns({"ID", Context().Text(kCurtainPanelSection, "00026", "Curtain")}, {0, 0.30, 0.68},
                         true);
    const char* captions[][2] = {{"Label70", "Add..."}, {"Label90", "Modify..."}, {"Label91", "Delete"}};
    // Each button caption is found by its label's object name, which is also its language key; a
    // label that is not found keeps its text.
    for (const auto& [name, fallback] : captions)
        if (auto* label = findChild<QLabel*>(name))
            label->setText(Context().Text(kCurtainPanelSection, name, fallback));
    for (int a = 0; a < 3; ++a)
        groups[size_t(a)].group->setTitle(
            Context().Text(kCurtainPanelSection, kGroupNames[a][1], kGroupNames[a][2]));
}

int CurtainPanel::SelectedCurtain() const {
    // No chosen row gives 0, which every caller treats as no curtain.
    return curtains->ChosenKey().value_or(0);
}

void CurtainPanel::LoadCurtains(int roomID, const QString& roomName) {
    // Compared before roomID_ changes: only a new room moves the choice to the first row, so
    // reloading the same room after a dialog does not call ChooseFirst.
    const bool sameRoom = roomID == roomID_;
    roomID_ = roomID;
    roomName_ = roomName;
    show();
    curtains->Refill();
    if (!sameRoom) curtains->ChooseFirst();
}

void CurtainPanel::ClearCurtainDetails() {
    for (QLabel* l : {lblIDValue, lblDeviceNameValue, lblSubnetIDValue, lblDeviceIDValue})
        l->clear();
    for (CommandLabels& g : groups)
        for (QLabel* l : {g.lblType, g.lblFirstPara, g.lblHintFirstPara, g.lblSecondPara, g.lblHintSecondPara,
                          g.lblThirdPara})
            l->clear();
}

void CurtainPanel::ShowCurtainDetails() {
    // Cleared first, so no choice or a failed read leaves none of an earlier curtain's values on
    // screen.
    ClearCurtainDetails();
    const int id = SelectedCurtain();
    if (id <= 0) return;
    lblIDValue->setText(QString::number(id));
    // The name comes from the names file and shows even when the row cannot be read.
    lblDeviceNameValue->setText(Context().Name("CurtainName_Of_Room", RoomItemKey(roomID_, id)));
    const std::optional<Curtain> c = ReadCurtain(Context().Database(), roomID_, id);
    if (!c) return;
    lblSubnetIDValue->setText(QString::number(c->SubNetID));
    lblDeviceIDValue->setText(QString::number(c->DeviceID));
    const CurtainCommand* commands[] = {&c->open, &c->close, &c->stop};
    for (int a = 0; a < 3; ++a) {
        CommandLabels& g = groups[size_t(a)];
        // The stop group is last and shows only when the curtain has a stop command; otherwise the
        // loop ends before filling it.
        if (a == 2) g.group->setVisible(c->stopEnabled);
        if (a == 2 && !c->stopEnabled) break;
        const CurtainCommand& command = *commands[a];
        g.lblType->setText(GetControlTypeName(command.type));
        g.lblFirstPara->setText(QString::number(command.first));
        // Types 5 and 6 have a fixed first parameter: its value is not shown.
        g.lblFirstPara->setVisible(command.type != 5 && command.type != 6);
        // As in the dialog, type 2's second parameter is a universal switch status and type 7's a
        // curtain status, each shown by name; other types show the number.
        g.lblSecondPara->setText(command.type == 2   ? GetUniversalSwitchStatusName(command.second)
                                 : command.type == 7 ? GetCurtainStatusName(command.second)
                                                     : QString::number(command.second));
        // The run time text is set for every type but shown only for channel command types.
        g.lblThirdPara->setText(CurtainRunTimeText(command.third));
        const bool runTime = IsChannelCommandType(command.type);
        g.lblThirdPara->setVisible(runTime);
        g.lblRunTime->setVisible(runTime);
        g.lblHintFirstPara->setText(GetParameterCaption(command.type, 1));
        g.lblHintSecondPara->setText(GetParameterCaption(command.type, 2));
    }
}

void CurtainPanel::imgAddCurtainClick() {
    // Without a room, a new curtain would have nowhere to belong, so nothing opens.
    if (roomID_ <= 0) return;
    // Mode 1 adds, with curtain ID 0 and no name; the dialog's result says whether it saved.
    const int result = Context().OpenPage(page::id::kSettingsCurtainDialog, &OwnerPage(),
                                          page::MakeArgs(CurtainDialogArgs{1, roomID_, {}, 0, roomName_}));
    if (page::result::DataChanged(result)) LoadCurtains(roomID_, roomName_);
}

void CurtainPanel::imgModifyCurtainClick() {
    const int id = SelectedCurtain();
    if (id <= 0) return;
    lblIDValue->setText(QString::number(id));
    // Passes the name shown in the details, which ShowCurtainDetails took from the names file;
    // mode 2 makes the dialog load the stored row.
    const int result = Context().OpenPage(
        page::id::kSettingsCurtainDialog, &OwnerPage(),
        page::MakeArgs(CurtainDialogArgs{2, roomID_, lblDeviceNameValue->text(), id, roomName_}));
    if (page::result::DataChanged(result)) LoadCurtains(roomID_, roomName_);
}

void CurtainPanel::imgDeleteCurtainClick() {
    if (roomID_ <= 0) return;
    // The question names the chosen curtain; the names-file entry stays (a
    // curtain added later under the ID names itself).
    curtains->DeleteChosen(Context().Text(kCurtainPanelSection, "DeleteCurtain", "Delete this curtain?"),
                           [this](int id) { return DeleteCurtain(Context().Database(), roomID_, id); });
}

} // namespace settings
