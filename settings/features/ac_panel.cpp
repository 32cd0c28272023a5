/*
 * Shows and saves the bus address of one room's AC wall panel as a panel of a larger page.
 * CreateControls builds the title, the two fields and the save button through MakeAddressFields.
 * LoadRoom records the room and fills the fields, and the save click checks both fields and writes
 * through the owner page. A save before LoadRoom has set a positive room does nothing.
 */
#include "ac_panel.h"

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

AcPanel::AcPanel(page::Page* page, QWidget* parent, const QString& name, const QRect& place)
    : page::Panel(page, parent, name, place) {}

void AcPanel::CreateControls() {
    const auto fields = MakeAddressFields(
        this, "lblAC_Title", {{"lblSubnetID_AC", "seSubnetID_AC"}, {"lblDeviceID_AC", "seDeviceID_AC"}},
        "imgSave_AC", "lblAC_Save", &btnSave);
    seSubnetID_AC = fields[0];
    seDeviceID_AC = fields[1];
}

void AcPanel::ConnectHandlers() {
    btnSave->OnClick([this] { imgSave_ACClick(); });
}

void AcPanel::LoadPictures() {
    ui::LoadBlankButtonPicture(btnSave->Picture());
}

void AcPanel::LoadTexts() {
    const auto text = [this](const char* key, const char* fallback) {
        return Context().Text(kSection, QString::fromLatin1(key), QString::fromLatin1(fallback));
    };
    findChild<QLabel*>("lblAC_Title")->setText(text("lblAC_Title", "Air condition settings"));
    findChild<QLabel*>("lblSubnetID_AC")->setText(Context().Text("Public", "00026", "Subnet ID") + ":");
    findChild<QLabel*>("lblDeviceID_AC")->setText(Context().Text("Public", "00027", "Device ID") + ":");
    btnSave->Caption()->setText(Context().Text("Public", "00032", "Save"));
}

void AcPanel::LoadRoom(int roomID) {
    roomID_ = roomID;
    const AcPanelAddress address =
        ReadAcPanelAddress(Context().Database(), roomID).value_or(AcPanelAddress{});
    seSubnetID_AC->setText(QString::number(address.SubNetID));
    seDeviceID_AC->setText(QString::number(address.DeviceID));
}

void AcPanel::imgSave_ACClick() {
    // Room 0 or below means no room is loaded yet, so there is nothing to save to.
    if (roomID_ <= 0) return;
    // On a bad value CheckedAddress has already written the range message.
    const auto values = CheckedAddress(OwnerPage(), {seSubnetID_AC, seDeviceID_AC});
    if (!values) return;
    // "Saved." is added only when the owner page's Write reports success.
    if (OwnerPage().Write([&] {
            return SaveAcPanelAddress(Context().Database(), roomID_, {(*values)[0], (*values)[1]});
        }))
        OwnerPage().AddMemo(Context().Text("Schedule", "00020", "Saved."));
}

} // namespace settings
