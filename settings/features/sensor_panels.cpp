/*
 * Fills and drives one sensor panel, which shows the multi-sensor list or the four-input list
 * depending on its type. It builds a record list whose reader turns the room's sensors of that
 * type, plus their names-file texts, into rows. Three touch buttons add, modify or delete, and
 * activating a row also modifies. LoadSensors must run first: it stores the room, system and kind
 * that both the reader and the dialogs use, and until room and system IDs are positive every
 * button does nothing. A dialog that reports changed data makes the panel reload its list.
 */
#include "sensor_panels.h"

#include "light_dialogs.h"
#include "sensor_dialogs.h"
#include "sensor_store.h"

#include "core/page/page_ids.h"
#include "core/ui/controls.h"
#include "core/ui/notifier.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/string_grid.h"
#include "core/ui/touch_button.h"
#include "core/ui/ui_state.h"

#include <QLabel>
#include <QTableWidget>
#include <algorithm>

namespace settings {

namespace {
// The names-file section for the column headers, the button captions and the delete question of
// both panel types.
const char kSensorPanelsSection[] = "frmSettingsForZoneConfig";
}

SensorPanel::SensorPanel(page::Page* page, QWidget* parent, const QString& name, const QRect& place,
                         int sensorType)
    : page::Panel(page, parent, name, place),
      type_(sensorType == kFourInputType ? kFourInputType : kMultiSensorType) {}

void SensorPanel::CreateControls() {
    const bool four = type_ == kFourInputType;
    sensors = new page::RecordList(OwnerPage(), this, four ? "strgrid_4_input_sensor" : "strgridForSensor",
                                   {0, 0, 1000, 450}, four ? 13 : 14, 14);
    // The reader runs on each Refill, so the rows are read again from the database and the names
    // file every time.
    sensors->SetReader([this] { return SensorRows(); });
    sensors->SetNameColumn(3);
    grid = sensors->Grid();
    const auto look = ui::TextLook(15, true, Qt::AlignCenter);
    // Picks the object name of the panel's type, so each panel keeps its own control names;
    // LoadTexts finds the labels again by these names.
    const auto name = [four](const char* multi, const char* fourInput) {
        return QString::fromLatin1(four ? fourInput : multi);
    };
    btnAdd = ui::MakeTouchButton(this, name("imgAdd", "imgAdd_4_input_sensor"), name("lblAdd", "Label53"),
                                 {0, 460, 120, 56}, look);
    btnModify = ui::MakeTouchButton(this, name("imgModify", "imgModify_4_input_sensor"),
                                    name("lblModify", "Label54"), {130, 460, 120, 56}, look);
    btnDelete = ui::MakeTouchButton(this, name("imgDelete", "imgDelete_4_input_sensor"),
                                    name("Label3", "Label71"), {260, 460, 120, 56}, look);
}

void SensorPanel::ConnectHandlers() {
    btnAdd->OnClick([this] { imgAddClick(); });
    btnModify->OnClick([this] { imgModifyClick(); });
    btnDelete->OnClick([this] { imgDeleteClick(); });
    // Activating a row goes through the same checks as the Modify button.
    connect(sensors, &page::RecordList::rowActivated, this, [this] { imgModifyClick(); });
}

void SensorPanel::LoadPictures() {
    // The three buttons get the shared blank picture; their captions are separate labels, set in
    // LoadTexts.
    for (ui::TouchButton* b : {btnAdd, btnModify, btnDelete})
        ui::LoadBlankButtonPicture(b->Picture());
}

void SensorPanel::LoadTexts() {
    const auto text = [this](const char* key, const char* fallback) {
        return Context().Text(kSensorPanelsSection, key, fallback);
    };
    QStringList headers{"ID",
                        text("00008", "Order"),
                        text("00009", "Name"),
                        text("00010", "Normal text"),
                        text("00011", "Alarm text"),
                        text("00012", "Subnet ID"),
                        text("00013", "Device ID"),
                        text("00014", "Contact")};
    // Every column in view (the log column hidden): the names and the sound
    // file take the most room.
    std::vector<double> shares;
    if (type_ == kFourInputType) {
        shares = {0, 0.04, 0.06, 0.15, 0.11, 0.11, 0.08, 0.08, 0.07};
    } else {
        // Only multi-sensor contacts have an NC column, placed right after Contact to match the
        // cell order built in SensorRows.
        headers << "NC";
        shares = {0, 0.04, 0.05, 0.13, 0.10, 0.10, 0.08, 0.08, 0.07, 0.05};
    }
    headers << text("00015", "Message") << text("00016", "Log") << text("00017", "Sound")
            << text("00018", "Sound file");
    shares.insert(shares.end(), {0.08, 0, 0.07, type_ == kFourInputType ? 0.14 : 0.13});
    sensors->SetColumns(headers, shares, true);
    // The four-input panel's captions are those of the sensor panel.
    const char* captions[][3] = {{"lblAdd", "Label53", "Add..."},
                                 {"lblModify", "Label54", "Modify..."},
                                 {"Label3", "Label71", "Delete"}};
    // The label is found by the name of this panel's type, but its text is always looked up under
    // the multi-sensor key, so both panels show the same captions; a label that cannot be found is
    // skipped.
    for (const auto& [key, name, fallback] : captions)
        if (auto* label = findChild<QLabel*>(type_ == kFourInputType ? name : key))
            label->setText(text(key, fallback));
}

int SensorPanel::SelectedSensor() const {
    // The chosen row's key is the sensor ID set in SensorRows; with no row chosen the result is 0,
    // which the modify check refuses.
    return sensors->ChosenKey().value_or(0);
}

void SensorPanel::LoadSensors(int roomID, const QString& roomName, int systemID, const QString& kindName) {
    // Compared before roomID_ is overwritten. Reloading the same room, as OpenDialog does after a
    // save, keeps the current choice.
    const bool sameList = roomID == roomID_;
    roomID_ = roomID;
    roomName_ = roomName;
    systemID_ = systemID;
    kindName_ = kindName;
    // The chosen sensor stays chosen; another room starts at its first.
    sensors->Refill();
    if (!sameList) sensors->ChooseFirst();
    show();
}

std::vector<ui::GridRow> SensorPanel::SensorRows() const {
    const int roomID = roomID_;
    const auto yesNo = [this](bool on) {
        return Context().Text("SettingsForPIRSensor", on ? "00001" : "00002", on ? "Yes" : "No");
    };
    std::vector<ui::GridRow> rows;
    for (const Sensor& s : ReadSensors(Context().Database(), roomID, type_)) {
        const QString key = RoomItemKey(roomID, s.ID);
        QStringList cells{QString::number(s.ID),
                          QString::number(s.OrderID),
                          Context().Name(kSensorNameSection, key),
                          Context().Name(kSensorOKSection, key),
                          Context().Name(kSensorNotOKSection, key),
                          QString::number(s.SubNetID),
                          QString::number(s.DeviceID),
                          QString::number(s.ContactNo)};
        // Only NC 1 shows Yes; 0 and -1 (none chosen) both show No.
        if (type_ == kMultiSensorType) cells << yesNo(s.NC == 1);
        cells << yesNo(s.EnabledMsgAlarm) << yesNo(s.EnabledSaveAlarmLogToDB) << yesNo(s.EnabledVOLAlarm)
              << Context().Name(kSensorSoundSection, key);
        // The row key is the sensor ID, which SelectedSensor and DeleteChosen hand back.
        rows.push_back({s.ID, cells});
    }
    return rows;
}

void SensorPanel::OpenDialog(int mode, int sensorID) {
    const int result = Context().OpenPage(
        type_ == kFourInputType ? page::id::kSettingsFourInputSensorDialog : page::id::kSettingsSensorDialog,
        &OwnerPage(),
        page::MakeArgs(SensorDialogArgs{mode, roomID_, sensorID, kindName_, roomName_, systemID_}));
    // Reloads with the same room, so the edited or chosen sensor stays chosen; without changed
    // data the list is left as it was.
    if (page::result::DataChanged(result)) LoadSensors(roomID_, roomName_, systemID_, kindName_);
}

void SensorPanel::imgAddClick() {
    // Without a room and system loaded, the dialog would have nowhere to write the sensor.
    if (roomID_ <= 0 || systemID_ <= 0) return;
    // Mode 1 is add; sensor ID 0 because the new sensor gets its ID only when it is inserted.
    OpenDialog(1, 0);
}

void SensorPanel::imgModifyClick() {
    const int id = SelectedSensor();
    // Modify also needs a chosen sensor; an empty list or no choice gives 0 and stops here.
    if (roomID_ <= 0 || systemID_ <= 0 || id <= 0) return;
    OpenDialog(2, id);
}

void SensorPanel::imgDeleteClick() {
    if (roomID_ <= 0 || systemID_ <= 0) return;
    // The question names the chosen sensor; the names-file texts stay (sensor
    // IDs are unique within the room).
    sensors->DeleteChosen(Context().Text(kSensorPanelsSection, "DeleteSensor", "Delete this sensor?"),
                          [this](int id) { return DeleteSensor(Context().Database(), roomID_, id); });
}

} // namespace settings
