/*
 * Edits the water heater relay address of one room. Three fields come from MakeAddressFields,
 * LoadRoom fills them from the database, and the save button writes them back. LoadRoom must run
 * before a save because it sets roomID_; while roomID_ is still 0, a save does nothing. Texts come
 * from several language sections, with the title taken from the zone configuration section.
 */
#include "water_heater_panel.h"

#include "address_fields.h"
#include "room_climate_store.h"

#include "core/ui/controls.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"

#include <QLabel>
#include <QLineEdit>

namespace settings {

namespace {
const QString kSection = QStringLiteral("frmSettingsForZoneConfig");
}

WaterHeaterPanel::WaterHeaterPanel(page::Page* page, QWidget* parent, const QString& name, const QRect& place)
    : page::Panel(page, parent, name, place) {}

void WaterHeaterPanel::CreateControls() {
    // The field pointers come back in the order of the label and field pairs, and the three
    // assignments below depend on that order.
    const auto fields = MakeAddressFields(this, "lblWaterHeater_Title",
                                          {{"lblSubnetID_WaterHeater", "seSubnetID_WaterHeater"},
                                           {"lblDeviceID_WaterHeater", "seDeviceID_WaterHeater"},
                                           {"lblCH_WaterHeater", "seCH_WaterHeater"}},
                                          "imgSave_WaterHeater", "lblSave_WaterHeater", &btnSave);
    seSubnetID_WaterHeater = fields[0];
    seDeviceID_WaterHeater = fields[1];
    seCH_WaterHeater = fields[2];
}

void WaterHeaterPanel::ConnectHandlers() {
    btnSave->OnClick([this] { imgSave_WaterHeaterClick(); });
}

void WaterHeaterPanel::LoadPictures() {
    ui::LoadBlankButtonPicture(btnSave->Picture());
}

void WaterHeaterPanel::LoadTexts() {
    findChild<QLabel*>("lblWaterHeater_Title")
        ->setText(Context().Text(kSection, "lblWaterHeater_Title", "Water heater settings"));
    findChild<QLabel*>("lblSubnetID_WaterHeater")
        ->setText(Context().Text("Public", "00026", "Subnet ID") + ":");
    findChild<QLabel*>("lblDeviceID_WaterHeater")
        ->setText(Context().Text("Public", "00027", "Device ID") + ":");
    findChild<QLabel*>("lblCH_WaterHeater")
        ->setText(Context().Text("ParameterOfControlType", "00006", "Channel") + ":");
    btnSave->Caption()->setText(Context().Text("Public", "00032", "Save"));
}

void WaterHeaterPanel::LoadRoom(int roomID) {
    roomID_ = roomID;
    // A room with no stored address shows a default-constructed address.
    const WaterHeaterAddress a =
        ReadWaterHeaterAddress(Context().Database(), roomID).value_or(WaterHeaterAddress{});
    seSubnetID_WaterHeater->setText(QString::number(a.SubNetID));
    seDeviceID_WaterHeater->setText(QString::number(a.DeviceID));
    seCH_WaterHeater->setText(QString::number(a.Channel));
}

void WaterHeaterPanel::imgSave_WaterHeaterClick() {
    // No room loaded yet, so there is nothing to write to.
    if (roomID_ <= 0) return;
    const auto values =
        CheckedAddress(OwnerPage(), {seSubnetID_WaterHeater, seDeviceID_WaterHeater, seCH_WaterHeater});
    // An empty result means a field failed its check, and nothing is written.
    if (!values) return;
    // The Saved memo line appears only when Write reports success.
    if (OwnerPage().Write([&] {
            return SaveWaterHeaterAddress(Context().Database(), roomID_,
                                          {(*values)[0], (*values)[1], (*values)[2]});
        }))
        OwnerPage().AddMemo(Context().Text("Schedule", "00020", "Saved."));
}

} // namespace settings
