/*
 * Builds and runs the centralized AC settings page: a RecordList of panel addresses filled from
 * climate::ReadAcAddresses, add and modify rows of subnet and device fields, and the four preset
 * temperature fields with their unit. Each list row is keyed by AddressKey, so choosing, refilling
 * and deleting all work on that one integer, and AddressOf turns it back into a pair for the
 * store. Input passes Checked before any store call, and the store's AcListResult then goes
 * through ShowListResult, which refills the list or writes the "exists" line. FormCreate fills the
 * controls that CreateControls made, so it depends on them existing.
 */
#include "ac_settings_page.h"

#include "ac_settings_store.h"

#include "core/ui/controls.h"
#include "core/ui/input_checks.h"
#include "core/ui/notifier.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/string_grid.h"
#include "core/ui/touch_button.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include <algorithm>

namespace {

// An address list outcome that is a failed write.
bool AcListWriteFailed(climate::AcListResult result) {
    // Only Failed counts as a failed write; Exists and Invalid are answers, handled by
    // ShowListResult or already refused by Checked.
    return result == climate::AcListResult::Failed;
}

// The text section of this page; Text looks up every caption key here.
const QString kSection = QStringLiteral("frmSettings_AC");

QLineEdit* Field(QWidget* parent, const QString& name, const QRect& place) {
    return ui::MakeTextField(parent, name, place, 18, 3);
}

// A panel's row is keyed by its address (no two rows have the same pair).
int AddressKey(const climate::AcAddress& a) {
    // Both parts are at most 254, so the device part stays below 256 and no two pairs share a key:
    // subnet 1, device 12 gives 1*256+12 = 268.
    return a.SubNetID * 256 + a.DeviceID;
}
climate::AcAddress AddressOf(int key) {
    // The inverse of AddressKey: 268 / 256 = 1 and 268 % 256 = 12 give back {1, 12}.
    return {key / 256, key % 256};
}

} // namespace

TfrmSettings_AC::TfrmSettings_AC(const page::PageContext& context, QWidget* parent)
    : page::Page(context, QStringLiteral("frmSettings_AC"), page::Chrome::FullPageWithClose().WithTitle(),
                 parent) {
    Build();
}

QString TfrmSettings_AC::Text(const char* key, const char* fallback) const {
    // Every page-specific text goes through kSection, so the keys passed here are keys of this
    // page's section.
    return Context().Text(kSection, QString::fromLatin1(key), QString::fromLatin1(fallback));
}

void TfrmSettings_AC::CreateControls() {
    // Group headings are left aligned, field captions are right aligned against their field, and
    // button captions are centered.
    const auto group = ui::TextLook(18, true, Qt::AlignLeft | Qt::AlignVCenter);
    const auto label = ui::TextLook(16, true, Qt::AlignRight | Qt::AlignVCenter);
    const auto caption = ui::TextLook(16, true, Qt::AlignCenter);
    // The list of panels.
    auto* hint = ui::MakeLabel(this, "lblHint_Address", {12, 72, 480, 44}, ui::TextLook(15, true),
                               "Please add all the address of Varnip that you want to control");
    hint->setWordWrap(true);
    addresses = new page::RecordList(*this, this, "lsvAddress", {12, 120, 480, 436}, 3, 16);
    // The reader runs on every refill. It reads the whole list, already ordered by subnet then
    // device, and turns each pair into a row keyed by AddressKey with the two numbers as its
    // texts.
    addresses->SetReader([this] {
        std::vector<ui::GridRow> rows;
        for (const climate::AcAddress& a : climate::ReadAcAddresses(Context().Database()))
            rows.push_back({AddressKey(a), {QString::number(a.SubNetID), QString::number(a.DeviceID)}});
        return rows;
    });
    // The delete question names the chosen pair.
    addresses->SetEntryName(
        [this](int key) { return addresses->Text(key, 1) + QLatin1Char('/') + addresses->Text(key, 2); });
    // Kept as the page's grid member so the table itself can be reached directly.
    lsvAddress = addresses->Grid();
    btnDelete =
        ui::MakeTouchButton(this, "imgDelete_Address", "lblDelete_Address", {12, 566, 130, 50}, caption);
    // Add and change.
    const auto addressRow = [&](int y, const char* suffix, QLineEdit*& subnet, QLineEdit*& device,
                                const char* picture, const char* text, ui::TouchButton*& button) {
        ui::MakeLabel(this, QStringLiteral("lblSubnetID_%1").arg(suffix), {520, y, 110, 40}, label,
                      "Subnet ID:");
        subnet = Field(this, QStringLiteral("seSubnetID_%1").arg(suffix), {636, y, 70, 40});
        ui::MakeLabel(this, QStringLiteral("lblDeviceID_%1").arg(suffix), {710, y, 110, 40}, label,
                      "Device ID:");
        device = Field(this, QStringLiteral("seDeviceID_%1").arg(suffix), {826, y, 70, 40});
        button = ui::MakeTouchButton(this, picture, text, {904, y - 4, 106, 48}, caption);
    };
    ui::MakeLabel(this, "gbAdd", {520, 72, 490, 28}, group, "Add address");
    addressRow(106, "Add", seSubnetID_Add, seDeviceID_Add, "imgAddAddress", "lblAddAddress", btnAdd);
    ui::MakeLabel(this, "gbModify", {520, 166, 490, 28}, group, "Modify address");
    addressRow(200, "Modify", seSubnetID_Modify, seDeviceID_Modify, "imgSave_address", "lblSave_address",
               btnSaveAddress);
    // The presets.
    ui::MakeLabel(this, "gbTemperature", {520, 262, 490, 28}, group, "Preset temperatures");
    ui::MakeLabel(this, "lblDegree", {520, 298, 110, 40}, label, "Unit:");
    cboDegree = ui::MakeComboBox(this, "cboDegree", {636, 298, 100, 40});
    // Each preset is a caption with its field 116 pixels to the right; the four are laid out two
    // by two at x 520 and 710.
    const auto temperature = [&](const char* labelName, const char* text, const char* name, int x, int y) {
        ui::MakeLabel(this, labelName, {x, y, 110, 40}, label, text);
        return Field(this, name, {x + 116, y, 70, 40});
    };
    seCool = temperature("lblCool", "Cool:", "seCool", 520, 350);
    seCold = temperature("lblCold", "Cold:", "seCold", 710, 350);
    seWarm = temperature("lblWarm", "Warm:", "seWarm", 520, 398);
    seHot = temperature("lblHot", "Hot:", "seHot", 710, 398);
    btnSaveTemp = ui::MakeTouchButton(this, "imgSaveTemp", "lblSaveTemp", {880, 446, 130, 50}, caption);
    auto* rangeHint = ui::MakeLabel(this, "lblHint_Temperature", {520, 504, 490, 52}, ui::TextLook(15, true),
                                    "(The temperature range depend on your A/C settings of Varnip)");
    rangeHint->setWordWrap(true);
}

void TfrmSettings_AC::ConnectHandlers() {
    btnAdd->OnClick([this] { imgAddAddressClick(); });
    btnSaveAddress->OnClick([this] { imgSave_addressClick(); });
    btnDelete->OnClick([this] { imgDelete_AddressClick(); });
    btnSaveTemp->OnClick([this] { imgSaveTempClick(); });
    // Choosing a row copies its pair into the modify fields.
    connect(addresses, &page::RecordList::rowChosen, this, [this] { lsvAddressClick(); });
}

void TfrmSettings_AC::FormCreate() {
    // All four buttons get the shared blank picture, and their caption label carries the text.
    for (ui::TouchButton* b : {btnAdd, btnSaveAddress, btnDelete, btnSaveTemp})
        ui::LoadBlankButtonPicture(b->Picture());
    // The items must exist before setCurrentIndex below. Index 0 is C and index 1 is F, the order
    // imgSaveTempClick relies on when it maps index 1 to Fahrenheit.
    cboDegree->addItems({QStringLiteral("C"), QStringLiteral("F")});
    const QSqlDatabase& db = Context().Database();
    // With no preset row, the four fields stay empty.
    if (const auto t = climate::ReadAcTemperatures(db)) {
        seCool->setText(QString::number(t->Cool));
        seCold->setText(QString::number(t->Cold));
        seWarm->setText(QString::number(t->Warm));
        seHot->setText(QString::number(t->Hot));
    }
    // A unit that cannot be read comes back as Celsius, so the combo then shows C.
    cboDegree->setCurrentIndex(climate::ReadAcUnit(db) == climate::AcUnit::Fahrenheit ? 1 : 0);
    LoadAddressList();
}

void TfrmSettings_AC::LoadTexts() {
    lblTitle->setText(Text("lblTitle", "AC settings (centralized control)"));
    // Column widths: the first column gets none, and the subnet and device columns share the rest.
    addresses->SetColumns({Text("00001", "Subnet ID"), Text("00002", "Device ID")}, {0, 0.49, 0.50}, true);
    const auto set = [this](const char* name, const QString& text) {
        // A name with no matching label is skipped rather than dereferenced.
        if (auto* l = findChild<QLabel*>(QLatin1String(name))) l->setText(text);
    };
    set("lblHint_Address",
        Context().Text("MSG_New", "00098", "Please add all the address of Varnip that you want to control"));
    set("lblHint_Temperature",
        Context().Text("MSG_New", "00101", "(The temperature range depend on your A/C settings of Varnip)"));
    // Each control's object name doubles as its text key in this page's section; the second entry
    // of each pair is the fallback.
    const char* const captions[][2] = {{"gbAdd", "Add address"},
                                       {"gbModify", "Modify address"},
                                       {"gbTemperature", "Preset temperatures"},
                                       {"lblSubnetID_Add", "Subnet ID:"},
                                       {"lblDeviceID_Add", "Device ID:"},
                                       {"lblSubnetID_Modify", "Subnet ID:"},
                                       {"lblDeviceID_Modify", "Device ID:"},
                                       {"lblDegree", "Unit:"},
                                       {"lblCool", "Cool:"},
                                       {"lblCold", "Cold:"},
                                       {"lblWarm", "Warm:"},
                                       {"lblHot", "Hot:"},
                                       {"lblAddAddress", "Add"},
                                       {"lblSave_address", "Save"},
                                       {"lblDelete_Address", "Delete"},
                                       {"lblSaveTemp", "Save"}};
    for (const auto& [name, fallback] : captions)
        set(name, Text(name, fallback));
    // Set only when the chrome made a close label.
    if (lblClose) lblClose->setText(Context().Text("Public", "00002", "Back"));
}

std::optional<int> TfrmSettings_AC::Checked(const QLineEdit* field, bool rangeMessage) const {
    // Accepts whole numbers from 0 to kMaxValue (254): "12" gives 12, and "300" or "abc" give
    // nothing.
    if (const std::optional<int> value = ui::IntInput(field->text(), 0, climate::kMaxValue)) return value;
    if (rangeMessage) AddMemo(ui::RangeMessage(0, climate::kMaxValue));
    return std::nullopt;
}

std::optional<climate::AcAddress> TfrmSettings_AC::ChosenAddress() const {
    const std::optional<int> key = addresses->ChosenKey();
    if (!key) return std::nullopt;
    return AddressOf(*key);
}

void TfrmSettings_AC::LoadAddressList() {
    // The chosen pair stays chosen (the list is ordered by address).
    addresses->Refill();
}

void TfrmSettings_AC::lsvAddressClick() {
    // A rowChosen signal with nothing chosen leaves the modify fields as they are.
    if (!addresses->ChosenKey()) return;
    seSubnetID_Modify->setText(addresses->ChosenText(1));
    seDeviceID_Modify->setText(addresses->ChosenText(2));
}

void TfrmSettings_AC::imgAddAddressClick() {
    // The subnet is checked first. A bad subnet stops here with one range message, and the device
    // field is not checked.
    const auto subnet = Checked(seSubnetID_Add, true);
    if (!subnet) return;
    const auto device = Checked(seDeviceID_Add, true);
    if (!device) return;
    // Invalid cannot come back from this call, because both values already passed the same 0-254
    // range that the store checks.
    ShowListResult(WriteOutcome(
        [&] {
            return climate::AddAcAddress(Context().Database(), {*subnet, *device});
        },
        climate::AcListResult::Failed, AcListWriteFailed));
}

void TfrmSettings_AC::imgSave_addressClick() {
    const auto subnet = Checked(seSubnetID_Modify, true);
    if (!subnet) return;
    const auto device = Checked(seDeviceID_Modify, true);
    if (!device) return;
    // With nothing chosen there is nothing to change, so once the range checks pass the click
    // simply ends.
    const std::optional<climate::AcAddress> old = ChosenAddress();
    if (!old) return;
    // The changed pair stays chosen under its new address.
    const climate::AcAddress changed{*subnet, *device};
    // Changing a pair to itself skips the store's duplicate check and still reports Saved. Passing
    // changed makes the refill choose the new key, for example 268 for {1, 12}.
    ShowListResult(WriteOutcome([&] { return climate::UpdateAcAddress(Context().Database(), *old, changed); },
                                climate::AcListResult::Failed, AcListWriteFailed),
                   changed);
}

void TfrmSettings_AC::ShowListResult(climate::AcListResult result, std::optional<climate::AcAddress> chosen) {
    // A refused or failed write has said so already (range message, the
    // failure line of the write).
    if (result == climate::AcListResult::Exists)
        AddMemo(Text("00003", "This address exists already."));
    else if (result == climate::AcListResult::Saved && chosen)
        addresses->RefillChoosing(AddressKey(*chosen));
    else if (result == climate::AcListResult::Saved)
        LoadAddressList();
}

void TfrmSettings_AC::imgDelete_AddressClick() {
    // DeleteChosen asks the question and calls the lambda with the chosen row's key, which
    // AddressOf turns back into the pair to delete.
    addresses->DeleteChosen(
        Context().Text(QStringLiteral("Schedule"), QStringLiteral("00021"),
                       QStringLiteral("Do you really want to delete it?")),
        [this](int key) { return climate::DeleteAcAddress(Context().Database(), AddressOf(key)); });
}

void TfrmSettings_AC::imgSaveTempClick() {
    // The presets are temperatures, not addresses: out of range they are
    // refused without a message, as the panel always did.
    climate::AcTemperatures t;
    // Fields are read in the order Cool, Cold, Warm, Hot. The first bad one ends the click and
    // nothing is written, including the fields read before it.
    for (auto [field, value] : {std::pair{seCool, &t.Cool}, std::pair{seCold, &t.Cold},
                                std::pair{seWarm, &t.Warm}, std::pair{seHot, &t.Hot}}) {
        const auto v = Checked(field, false);
        if (!v) return;
        *value = *v;
    }
    // Index 1 is F, as filled in by FormCreate.
    const auto unit = cboDegree->currentIndex() == 1 ? climate::AcUnit::Fahrenheit : climate::AcUnit::Celsius;
    // The unit and all four temperatures are written in one call, and "Saved." follows only a
    // successful write.
    if (Write([&] { return climate::SaveAcPresets(Context().Database(), unit, t); }, FailedLine()))
        AddMemo(Text("00004", "Saved."));
}
