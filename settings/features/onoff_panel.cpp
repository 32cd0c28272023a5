/*
 * Panel for one room's on/off devices of one kind. It holds a device list with add, rename and
 * delete, and two tabs of command rows: one for the chosen device's on action and one for its off
 * action. LoadOnOffDevices sets the room and kind and refills the list. Choosing a device calls
 * LoadDeviceObjects, which gives both row panels owners keyed by room, kind and device. Add and
 * modify open the on/off dialog and reload the list when it reports changed data, and delete asks
 * and then removes through the store. roomID_ and systemID_ are shared by all these steps; add and
 * delete do nothing while either is 0 or below.
 */
#include "onoff_panel.h"

#include "onoff_dialog.h"
#include "onoff_store.h"

#include "core/page/page_ids.h"
#include "core/ui/controls.h"
#include "core/ui/form_layout.h"
#include "core/ui/notifier.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/string_grid.h"
#include "core/ui/touch_button.h"
#include "core/ui/touch_tabs.h"
#include "core/ui/ui_state.h"
#include "settings/objects/command_rows_panel.h"

#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <algorithm>
#include <array>

namespace settings {

namespace {

const char kSection[] = "frmSettingsForZoneConfig";

// The two lists' controls get names of their own: the page's design
// positions are looked up by name, and the page holds other command lists.
void NameRowControls(CommandRowsPanel* rows, const std::array<const char*, 17>& names) {
    // The order here must match the names array position by position. For example, names[0] goes
    // to the list view and names[16] to the paste caption, giving 17 controls for 17 names.
    QWidget* controls[] = {rows->lsvObject,
                           rows->lblTotalObjects,
                           rows->lblTotalObjectsValue,
                           rows->btnAdd->Picture(),
                           rows->btnAdd->Caption(),
                           rows->btnModify->Picture(),
                           rows->btnModify->Caption(),
                           rows->btnDelete->Picture(),
                           rows->btnDelete->Caption(),
                           rows->btnSelAll->Picture(),
                           rows->btnSelAll->Caption(),
                           rows->btnDeselectAll->Picture(),
                           rows->btnDeselectAll->Caption(),
                           rows->btnCopy->Picture(),
                           rows->btnCopy->Caption(),
                           rows->btnPaste->Picture(),
                           rows->btnPaste->Caption()};
    for (size_t i = 0; i < names.size(); ++i)
        controls[i]->setObjectName(QString::fromLatin1(names[i]));
}

} // namespace

OnOffPanel::OnOffPanel(page::Page* page, QWidget* parent, const QString& name, const QRect& place)
    : page::Panel(page, parent, name, place) {}

void OnOffPanel::CreateControls() {
    devices = new page::RecordList(OwnerPage(), this, "strgrdOthers", {0, 0, 860, 150}, 5, 14);
    devices->SetReader([this] {
        std::vector<ui::GridRow> rows;
        // Each device ID becomes a row. Its three texts come from the names file under a key built
        // from room, kind, device and text.
        for (const int id : ReadOnOffDevices(Context().Database(), roomID_, systemID_)) {
            const auto name = [&](OnOffText t) {
                return Context().Name(kOnOffNamesSection, OnOffNameKey(roomID_, systemID_, id, t));
            };
            rows.push_back(
                {id,
                 {QString::number(id), name(OnOffText::Name), name(OnOffText::On), name(OnOffText::Off)}});
        }
        return rows;
    });
    // The device name is in column 2, after the hidden key column 0 and the ID column 1.
    // LoadDeviceObjects and the rename dialog read it back with ChosenText(2).
    devices->SetNameColumn(2);
    strgrdOthers = devices->Grid();
    const auto look = ui::TextLook(15, true, Qt::AlignCenter);
    btnAdd = ui::MakeTouchButton(this, "imgAdd_Others", "lblAdd_Others", {870, 0, 130, 46}, look);
    btnModify = ui::MakeTouchButton(this, "imgModify_Others", "lblModify_Others", {870, 52, 130, 46}, look);
    btnDelete = ui::MakeTouchButton(this, "imgDelete_Others", "lblDelete_Others", {870, 104, 130, 46}, look);
    pageObject_onoffdevice = new ui::TouchTabWidget(this);
    pageObject_onoffdevice->setObjectName("pageObject_onoffdevice");
    pageObject_onoffdevice->setGeometry(0, 158, 1000, 360);
    pageObject_onoffdevice->setStyleSheet(
        QStringLiteral("QTabWidget::pane { border: 1px solid #3C97BF; background: transparent; }"
                       "QWidget#TabSheet3, QWidget#TabSheet4 { background: transparent; }"
                       "QTabBar::tab { padding: 4px 20px; background: #1E5A82; color: white; }"
                       "QTabBar::tab:selected { background: #F0D040; color: #B01010; }"));
    ui::SetDesignFont(pageObject_onoffdevice->tabBar(), ui::DesignFont(16, true));
    auto* on = new QWidget;
    on->setObjectName("TabSheet3");
    // Both row panels are given the owner page rather than this panel, but they sit inside their
    // tab sheets.
    onRows = page::AddPanel<CommandRowsPanel>(&OwnerPage(), on, "panOnObjects", QRect(2, 2, 994, 320));
    pageObject_onoffdevice->addTab(on, "On");
    auto* off = new QWidget;
    off->setObjectName("TabSheet4");
    offRows = page::AddPanel<CommandRowsPanel>(&OwnerPage(), off, "panOffObjects", QRect(2, 2, 994, 320));
    pageObject_onoffdevice->addTab(off, "Off");
    // Renamed after creation so that the two panels' controls each carry a distinct name.
    NameRowControls(onRows, {"lsvObject_Others_on", "lblTotal_Others_on", "lblTotalObject_Onoffdevice_on",
                             "imgAddObject_Others_on", "lblAddObject_others", "imgModifyObject_Others_ON",
                             "lblModifyObject_Others", "imgDeleteObject_Other_on", "Label40",
                             "imgSelAll_Others_ON", "Label36", "imgDeselAll_Others_On", "Label37",
                             "imgCopy_Others_on", "Label34", "imgPaste_Others_on", "Label35"});
    NameRowControls(offRows, {"lsvObject_others_off", "lblTotal_Others_off", "lblTotalObject_Onoffdevice_off",
                              "imgAddObject_Others_off", "Label42", "imgModifyObject_Others_Off", "Label30",
                              "imgDeleteObject_Other_off", "Label43", "imgSelAll_Others_Off", "Label23",
                              "imgDeselAll_Others_Off", "Label29", "imgCopy_Others_off", "Label39",
                              "imgPaste_Others_off", "Label41"});
}

void OnOffPanel::ConnectHandlers() {
    btnAdd->OnClick([this] { imgAddOthersClick(); });
    btnModify->OnClick([this] { imgModifyOthersClick(); });
    btnDelete->OnClick([this] { imgDeleteOthersClick(); });
    connect(devices, &page::RecordList::rowChosen, this, [this] { LoadDeviceObjects(); });
    // Activating a device opens the rename dialog, the same as the Modify button.
    connect(devices, &page::RecordList::rowActivated, this, [this] { imgModifyOthersClick(); });
}

void OnOffPanel::LoadPictures() {
    for (ui::TouchButton* b : {btnAdd, btnModify, btnDelete})
        ui::LoadBlankButtonPicture(b->Picture());
    onRows->LoadPictures();
    offRows->LoadPictures();
}

void OnOffPanel::LoadTexts() {
    const auto text = [this](const char* key, const char* fallback) {
        return Context().Text(kSection, key, fallback);
    };
    devices->SetColumns({"ID", text("00029", "Device"), text("00030", "On text"), text("00031", "Off text")},
                        {0, 0.10, 0.30, 0.29, 0.29}, true);
    const char* captions[][2] = {
        {"lblAdd_Others", "Add..."}, {"lblModify_Others", "Rename..."}, {"lblDelete_Others", "Delete"}};
    for (const auto& [name, fallback] : captions)
        if (auto* label = findChild<QLabel*>(name)) label->setText(text(name, fallback));
    pageObject_onoffdevice->setTabText(0, " " + text("TabSheet3", "On"));
    pageObject_onoffdevice->setTabText(1, " " + text("TabSheet4", "Off"));
}

int OnOffPanel::SelectedDevice() const {
    return devices->ChosenKey().value_or(0);
}

void OnOffPanel::LoadOnOffDevices(int roomID, const QString& roomName, int systemID,
                                  const QString& kindName) {
    // Computed before the fields are overwritten; it decides whether the tab and the chosen device
    // are reset.
    const bool sameList = roomID == roomID_ && systemID == systemID_;
    roomID_ = roomID;
    roomName_ = roomName;
    systemID_ = systemID;
    kindName_ = kindName;
    show();
    // A different room or kind goes back to the On tab.
    if (!sameList) pageObject_onoffdevice->setCurrentIndex(0);
    // The chosen device stays chosen; another room or kind starts at its first.
    devices->Refill();
    if (!sameList) devices->ChooseFirst();
}

void OnOffPanel::LoadDeviceObjects() {
    const int device = SelectedDevice();
    // With no device chosen, both tabs lose their owner, so neither shows a device's rows.
    if (device <= 0) {
        onRows->SetOwner(std::nullopt);
        offRows->SetOwner(std::nullopt);
        return;
    }
    // The room name, kind name and device name form the text list that both panels receive.
    const QStringList keys{roomName_, kindName_, devices->ChosenText(2)};
    // Both owners share the key {room, kind, device}, for example {4, 2, 9}, and differ only in
    // kind: kOnRowsKind or kOffRowsKind.
    onRows->SetOwner(CommandOwner{kOnRowsKind, {roomID_, systemID_, device}}, keys);
    offRows->SetOwner(CommandOwner{kOffRowsKind, {roomID_, systemID_, device}}, keys);
}

void OnOffPanel::imgAddOthersClick() {
    // Adding needs both a room and a kind, because the device is stored under them.
    if (roomID_ <= 0 || systemID_ <= 0) return;
    OnOffDialogArgs args;
    args.mode = 1;
    args.roomID = roomID_;
    args.roomName = roomName_;
    args.kindName = kindName_;
    args.systemID = systemID_;
    const int result = Context().OpenPage(page::id::kSettingsOnOffDialog, &OwnerPage(), page::MakeArgs(args));
    // Reloads only after a save. The same room and kind keep the chosen device and the tab.
    if (page::result::DataChanged(result)) LoadOnOffDevices(roomID_, roomName_, systemID_, kindName_);
}

void OnOffPanel::imgModifyOthersClick() {
    const int device = SelectedDevice();
    // With no device chosen, no dialog opens.
    if (device <= 0) return;
    OnOffDialogArgs args;
    args.mode = 2;
    args.roomID = roomID_;
    args.roomName = roomName_;
    // Grid columns 2 to 4 fill the dialog's fields, so it opens with the texts the list shows.
    args.deviceRemark = devices->ChosenText(2);
    args.onRemark = devices->ChosenText(3);
    args.offRemark = devices->ChosenText(4);
    args.deviceID = device;
    args.kindName = kindName_;
    args.systemID = systemID_;
    const int result = Context().OpenPage(page::id::kSettingsOnOffDialog, &OwnerPage(), page::MakeArgs(args));
    if (page::result::DataChanged(result)) LoadOnOffDevices(roomID_, roomName_, systemID_, kindName_);
}

void OnOffPanel::imgDeleteOthersClick() {
    if (roomID_ <= 0 || systemID_ <= 0) return;
    // The question names the chosen device.
    devices->DeleteChosen(
        Context().Text(kSection, "DeleteOnOffDevice", "Delete this device and its on and off rows?"),
        [this](int device) { return DeleteOnOffDevice(Context().Database(), roomID_, systemID_, device); });
}

} // namespace settings
