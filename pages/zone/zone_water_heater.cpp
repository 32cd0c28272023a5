// The water heater panel: switching with 0x0031 and the status read with
// 0x0033.
#include "zone_water_heater.h"

#include "zone_log.h"

#include "core/bus/bus_state.h"
#include "core/bus/requests.h"
#include "core/data/database.h"
#include "core/ui/controls.h"
#include "core/ui/selection_frame.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QCoreApplication>
#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>

namespace zone {

namespace {

void LoadWaterHeaterPicture(ui::TImage* image, const char* file) {
    // The file name is taken as Latin-1 and placed under "ByZone/WaterHeater/" in the skin.
    const QString relative = QStringLiteral("ByZone/WaterHeater/") + QString::fromLatin1(file);
    ui::LoadSkinPicture(image, relative);
}

} // namespace

WaterHeaterPanel::WaterHeaterPanel(page::Page* page, QWidget* parent, const QString& name, const QRect& place)
    : ZonePanel(page, parent, name, place) {}

WaterHeaterPanel::~WaterHeaterPanel() = default;

void WaterHeaterPanel::CreateControls() {
    // The title; the state on the left, the two buttons with their captions under them.
    lblWaterHeaterTitle = ui::MakeLabel(this, "lblWaterHeaterTitle", {0, 0, 194, 18}, ui::CaptionLook());
    imgStatusOfWaterHeater = ui::MakeTileImage(this, "imgStatusOfWaterHeater", {4, 20, 50, 48});
    lblStatusOfWaterHeater =
        ui::MakeLabel(this, "lblStatusOfWaterHeater", {0, 70, 60, 18}, ui::CaptionLook());
    imgWaterHeaterON = ui::MakeTileImage(this, "imgWaterHeaterON", {64, 20, 60, 48});
    imgWaterHeaterOFF = ui::MakeTileImage(this, "imgWaterHeaterOFF", {130, 20, 60, 48});
    lblWaterHeaterON = ui::MakeLabel(this, "lblWaterHeaterON", {64, 70, 60, 18}, ui::CaptionLook());
    lblWaterHeaterOFF = ui::MakeLabel(this, "lblWaterHeaterOFF", {130, 70, 60, 18}, ui::CaptionLook());
    waterHeaterFrame =
        std::make_unique<ui::SelectionFrame>(this, "shape_l_wh", "shape_r_wh", "shape_t_wh", "shape_b_wh");
    LoadWaterHeaterPicture(imgWaterHeaterON, "WaterHeater.jpg");
    LoadWaterHeaterPicture(imgWaterHeaterOFF, "WaterHeater.jpg");
    // Starts at kNotRead (2), which is neither kOff (0) nor kRunning (100), so the first
    // successful read always differs from the Tag and redraws.
    ui::SetTag(imgStatusOfWaterHeater, kNotRead);
}

void WaterHeaterPanel::ConnectHandlers() {
    onButton = new ui::TouchButton(imgWaterHeaterON, lblWaterHeaterON, waterHeaterFrame.get());
    offButton = new ui::TouchButton(imgWaterHeaterOFF, lblWaterHeaterOFF, waterHeaterFrame.get());
    // The state constants double as the level sent: ON sends 100, OFF sends 0.
    onButton->OnClick([this] { Switch(kRunning); });
    offButton->OnClick([this] { Switch(kOff); });
}

void WaterHeaterPanel::LoadTexts() {
    lblWaterHeaterON->setText(Context().Text("ZoneControl", "00001"));
    lblWaterHeaterOFF->setText(Context().Text("ZoneControl", "00002"));
    lblWaterHeaterON->show();
    lblWaterHeaterOFF->show();
    lblWaterHeaterTitle->setText(Context().Text("WaterHeater", "00001"));
}

void WaterHeaterPanel::LoadRoom(int roomID) {
    LoadWaterHeater(roomID);
}

void WaterHeaterPanel::RefreshStatus(int roomID) {
    ReadWaterHeaterStatus(roomID);
}

void WaterHeaterPanel::ShowState(int state) {
    switch (state) {
    case kRunning:
        LoadWaterHeaterPicture(imgStatusOfWaterHeater, "Run.jpg");
        lblStatusOfWaterHeater->setText(Context().Text("WaterHeater", "00002"));
        break;
    case kOff:
        LoadWaterHeaterPicture(imgStatusOfWaterHeater, "OFF.jpg");
        lblStatusOfWaterHeater->setText(Context().Text("WaterHeater", "00000"));
        break;
    default:
        LoadWaterHeaterPicture(imgStatusOfWaterHeater, "Unknow.jpg");
        lblStatusOfWaterHeater->setText(Context().Text("ZoneControl", "00000"));
        break;
    }
    ui::SetTag(imgStatusOfWaterHeater, state);
}

void WaterHeaterPanel::LoadWaterHeater(int roomID) {
    TDeviceReadState& state = DeviceReadState;
    // Cleared first, so a room without a water heater leaves no earlier room's address or presence
    // for Switch and ReadWaterHeaterStatus to use.
    state.WaterHeaterSubnet = state.WaterHeaterDevice = state.WaterHeaterChannel = 0;
    state.WaterHeaterPresent = false;
    lblWaterHeaterTitle->setText(Context().Text("WaterHeater", "00001"));

    QSqlQuery query(Context().Database());
    if (!data::PrepareExec(
            query, "select SubNetID, DeviceID, Channel from Address_WaterHeater_Of_Room where RoomID=?",
            {roomID}))
        qCWarning(lcZone) << "water heater:" << query.lastError().text();
    // A failed query is logged and then handled like a room with no row: the panel is hidden. Only
    // the first row is used.
    if (!query.isActive() || !query.next()) {
        hide();
        return;
    }
    show();
    state.WaterHeaterPresent = true;
    // Bytes, as the bus carries them.
    state.WaterHeaterSubnet = uint8_t(query.value(0).toInt());
    state.WaterHeaterDevice = uint8_t(query.value(1).toInt());
    state.WaterHeaterChannel = uint8_t(query.value(2).toInt());
    // kNotRead matches no case in ShowState, so it shows the unknown picture and text.
    ShowState(kNotRead);
}

void WaterHeaterPanel::ReadWaterHeaterStatus(int roomID) {
    if (!Zone().IsActiveForm() || !DeviceReadState.WaterHeaterPresent || BusCloseFlags.ZoneReadStop) return;
    // Pending events run here and may change the room or clear the heater, hence the checks are
    // repeated afterwards.
    QCoreApplication::processEvents();
    if (Zone().RoomID() != roomID || !DeviceReadState.WaterHeaterPresent) return;
    const page::PageGuard guard = OwnerPage().Guard();
    // The address is copied before the request so the values sent are not taken from
    // DeviceReadState after the wait.
    const uint8_t subnet = DeviceReadState.WaterHeaterSubnet, device = DeviceReadState.WaterHeaterDevice;
    const uint8_t channel = DeviceReadState.WaterHeaterChannel;
    if (!SendWaitOp0033(subnet, device, /*wait=*/true, /*retry=*/false)) return;
    if (!guard.Holds() || !DeviceReadState.WaterHeaterPresent) return;
    const std::vector<uint8_t>& levels = DeviceReadState.ChannelLevels;
    // A channel the reply holds no level for leaves the state as shown.
    if (channel == 0 || channel > levels.size()) return;
    // Any nonzero level counts as running: a level of 40 shows kRunning, just as 100 does.
    const int state = levels[channel - 1] != 0 ? kRunning : kOff;
    // Redraws only when the state read differs from the one in the Tag.
    if (state != ui::Tag(imgStatusOfWaterHeater)) ShowState(state);
}

void WaterHeaterPanel::imgWaterHeaterONClick() {
    // Goes through the touch button's Click, so it reaches the same Switch call as a touch of the
    // button.
    onButton->Click();
}

void WaterHeaterPanel::imgWaterHeaterOFFClick() {
    offButton->Click();
}

// Sends the level to the stored channel and shows it only when the send succeeds and the page
// guard still holds; the state is not read back here.
void WaterHeaterPanel::Switch(int level) {
    if (!DeviceReadState.WaterHeaterPresent) return;
    const ui::BusyCursor hourglass;
    const page::PageGuard guard = OwnerPage().Guard();
    const bool ok = SendWaitOp0031(DeviceReadState.WaterHeaterSubnet, DeviceReadState.WaterHeaterDevice,
                                   DeviceReadState.WaterHeaterChannel, uint8_t(level), 0, /*wait=*/true,
                                   /*retry=*/true);
    // The Tag comparison skips a redraw when the picture already shows that level.
    if (ok && guard.Holds() && ui::Tag(imgStatusOfWaterHeater) != level) ShowState(level);
}

} // namespace zone
