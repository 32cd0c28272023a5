/*
 * Builds the power meter page on top of a list page, with a tab bar that switches between three
 * sets of controls: the General panel, the tariff controls (the currency panel plus the base
 * page's grid and its Add/Modify/Delete buttons) and the delete panel. FormCreate fills General
 * from MeterState and the tariff fields from the database, then ShowTab shows one set. The General
 * save checks the address and the alarm current, writes them, and only then copies them into
 * MeterState. The tariff tiers flow through ReadRows, EditRow and DeleteRow, which the list page
 * calls.
 */
#include "power_meter_settings.h"

#include "tariff_tier_dialog.h"

#include "core/bus/bus_state.h"
#include "core/data/meter_tariff.h"
#include "core/page/page_ids.h"
#include "core/ui/controls.h"
#include "core/ui/form_layout.h"
#include "core/ui/notifier.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/touch_check.h"
#include "core/ui/touch_tabs.h"
#include "core/ui/ui_state.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTableWidget>

namespace {

const QString kPowerMeterSection = QStringLiteral("frmsettings_power_meter");
// These are tab indices in the order CreateControls adds the three tabs; ShowTab and LoadTexts
// rely on that order.
constexpr int kGeneral = 0, kTariff = 1, kDelete = 2;
// This is the highest subnet and device ID the General save accepts; the lowest is 0.
constexpr int kMaxAddress = 254;

QLineEdit* MeterField(QWidget* parent, const char* name, const QRect& place, int maxLength) {
    return ui::MakeTextField(parent, QLatin1String(name), place, 20, maxLength);
}

// The text is trimmed before parsing, so " 12 " gives 12. "1.5" or "" fail, and QString::toInt
// then leaves 0 in value.
bool WholeNumber(const QString& text, int* value) {
    bool ok = false;
    *value = text.trimmed().toInt(&ok);
    return ok;
}

} // namespace

Tfrmsettings_power_meter::Tfrmsettings_power_meter(const page::PageContext& context, QWidget* parent)
    : page::ListPage(context, QStringLiteral("frmsettings_power_meter"), page::Chrome::FullPageWithClose(),
                     {{QStringLiteral("ID"), QStringLiteral("Start kWh"), QStringLiteral("End kWh"),
                       QStringLiteral("Unit price")},
                      {0, 0.2, 0.2, 0.2, 0.3},
                      15},
                     parent) {
    // Build runs in this constructor after ListPage is complete, so any virtual hook it calls
    // resolves to this class's overrides.
    Build();
}

QString Tfrmsettings_power_meter::Text(const char* section, const char* key, const char* fallback) const {
    return Context().Text(QString::fromLatin1(section), QString::fromLatin1(key),
                          QString::fromLatin1(fallback));
}

void Tfrmsettings_power_meter::CreateControls() {
    // The base creates strgrid, the Add/Modify/Delete buttons and Image3/Image4. The tariff layout
    // below moves them, so this call must come first.
    page::ListPage::CreateControls();
    page = new ui::TouchTabBar(this);
    page->setObjectName(QStringLiteral("page"));
    page->setGeometry(12, 72, 1000, 46);
    ui::SetDesignFont(page, ui::DesignFont(18, true));
    // The three tabs start with empty captions; LoadTexts names them by the indices of the
    // k-constants.
    for (int i = 0; i < 3; ++i)
        page->addTab(QString());

    const auto caption = ui::TextLook(20, true, Qt::AlignRight | Qt::AlignVCenter);
    const auto buttonLook = ui::TextLook(20, true, Qt::AlignCenter);

    // General.
    panGeneral = new QWidget(this);
    panGeneral->setObjectName(QStringLiteral("panGeneral"));
    panGeneral->setGeometry(12, 120, 1000, 510);
    chkEnabled = new ui::TouchCheckBox(panGeneral);
    chkEnabled->setObjectName(QStringLiteral("chkEnabled"));
    chkEnabled->setGeometry(200, 30, 500, 40);
    ui::SetDesignFont(chkEnabled, ui::DesignFont(20, true));
    ui::MakeLabel(panGeneral, QStringLiteral("lblSubnetID"), {40, 100, 300, 40}, caption,
                  QStringLiteral("Subnet ID:"));
    ui::MakeLabel(panGeneral, QStringLiteral("lblDeviceID"), {40, 160, 300, 40}, caption,
                  QStringLiteral("Device ID:"));
    ui::MakeLabel(panGeneral, QStringLiteral("lblAlarmCurrent"), {40, 220, 300, 40}, caption,
                  QStringLiteral("Alarm current:"));
    seSubnetID = MeterField(panGeneral, "seSubnetID", {360, 100, 140, 40}, 3);
    seDeviceID = MeterField(panGeneral, "seDeviceID", {360, 160, 140, 40}, 3);
    seAlarmCurrent = MeterField(panGeneral, "seAlarmCurrent", {360, 220, 140, 40}, 9);
    ui::MakeLabel(panGeneral, QStringLiteral("lblAMP"), {510, 220, 100, 40}, ui::TextLook(20, true),
                  QStringLiteral("AMP"));
    ui::MakeTouchButton(panGeneral, QStringLiteral("imgSave"), QStringLiteral("lblSave"), {360, 300, 200, 64},
                        buttonLook);

    // The tariff: currency and base charge above the tiers' grid.
    panCurrency = new QWidget(this);
    panCurrency->setObjectName(QStringLiteral("panCurrency"));
    panCurrency->setGeometry(12, 116, 1000, 64);
    ui::MakeLabel(panCurrency, QStringLiteral("lblCurrency"), {0, 12, 140, 40}, caption,
                  QStringLiteral("Currency:"));
    editCurrency = MeterField(panCurrency, "editCurrency", {150, 12, 160, 40}, 50); // the column's size
    ui::MakeLabel(panCurrency, QStringLiteral("lblBaseCharge"), {320, 12, 200, 40}, caption,
                  QStringLiteral("Base charge:"));
    editBaseCharge = MeterField(panCurrency, "editBaseCharge", {530, 12, 160, 40}, 12);
    ui::MakeTouchButton(panCurrency, QStringLiteral("imgSaveCurrencyAndBaseCharge"),
                        QStringLiteral("lblSaveCurrencyAndBaseCharge"), {834, 0, 166, 60}, buttonLook);
    // The currency panel ends at y 180 (116 + 64), so the base page's grid and its buttons are
    // moved below it, to 190 and lower.
    strgrid->setGeometry(12, 190, 812, 440);
    const std::pair<QWidget*, int> moved[] = {{imgAdd, 200},    {lblAdd, 200},    {imgModify, 280},
                                              {lblModify, 280}, {imgDelete, 360}, {lblDelete, 360}};
    // Only the y coordinate changes; each control keeps the x that the base gave it.
    for (const auto& [control, y] : moved)
        control->move(control->x(), y);
    Image3->move(Image3->x(), 460);
    Image4->move(Image4->x(), 530);

    // Deleting the consumption.
    panDelete = new QWidget(this);
    panDelete->setObjectName(QStringLiteral("panDelete"));
    panDelete->setGeometry(12, 120, 1000, 510);
    auto* hint = ui::MakeLabel(panDelete, QStringLiteral("lblDeleteHint"), {100, 40, 800, 120},
                               ui::TextLook(20, true, Qt::AlignCenter), QString());
    // The hint comes from LoadTexts and can be long, so it wraps inside its 800 by 120 box.
    hint->setWordWrap(true);
    ui::MakeTouchButton(panDelete, QStringLiteral("imgDeleteData"), QStringLiteral("lblDeleteData"),
                        {330, 200, 340, 64}, buttonLook);
}

void Tfrmsettings_power_meter::ConnectHandlers() {
    page::ListPage::ConnectHandlers();
    // currentChanged is not emitted when the index stays the same, which is why FormCreate also
    // calls ShowTab directly.
    connect(page, &QTabBar::currentChanged, this, &Tfrmsettings_power_meter::ShowTab);
    connect(chkEnabled, &QCheckBox::toggled, this, &Tfrmsettings_power_meter::chkEnabledClick);
    // The buttons are found by the picture names given in CreateControls, so renaming a picture
    // there means renaming it here too.
    ui::FindTouchButton(this, QStringLiteral("imgSave"))->OnClick([this] { imgSaveClick(); });
    ui::FindTouchButton(this, QStringLiteral("imgSaveCurrencyAndBaseCharge"))->OnClick([this] {
        imgSaveCurrencyAndBaseChargeClick();
    });
    ui::FindTouchButton(this, QStringLiteral("imgDeleteData"))->OnClick([this] { imgDeleteDataClick(); });
}

void Tfrmsettings_power_meter::FormCreate() {
    ui::LoadBlankButtonPicture(ui::FindTouchButton(this, QStringLiteral("imgSave"))->Picture());
    ui::LoadBlankButtonPicture(
        ui::FindTouchButton(this, QStringLiteral("imgSaveCurrencyAndBaseCharge"))->Picture());
    ui::LoadBlankButtonPicture(ui::FindTouchButton(this, QStringLiteral("imgDeleteData"))->Picture());
    // The fields get MeterState's values even when no meter is present, so they already hold them
    // if the box is checked later.
    chkEnabled->setChecked(MeterState.MeterPresent);
    seSubnetID->setText(QString::number(MeterState.MeterSubnet));
    seDeviceID->setText(QString::number(MeterState.MeterDevice));
    seAlarmCurrent->setText(QString::number(MeterState.MeterAlarmCurrent));
    // toggled fires only when the check state changes. Without this call, an unchanged state would
    // leave the fields' visibility unset.
    chkEnabledClick();
    LoadCurrencyAndBaseCharge();
    page::ListPage::FormCreate();
    // setCurrentIndex emits nothing when the bar is already on General, so ShowTab is called
    // directly to hide the other tabs' controls.
    page->setCurrentIndex(kGeneral);
    ShowTab(kGeneral);
}

void Tfrmsettings_power_meter::LoadTexts() {
    page::ListPage::LoadTexts();
    // The first header stays "ID" in every language; the other three come from the texts, with
    // English fallbacks.
    ui::SetGridHeader(strgrid,
                      {QStringLiteral("ID"), Text("20091020", "00007", "Start kWh"),
                       Text("20091020", "00008", "End kWh"), Text("20091020", "00009", "Unit price")});
    lblTitle->setText(Text("frmsettings_power_meter", "00001", "Power meter"));
    page->setTabText(kGeneral, QStringLiteral(" ") + Text("20091020", "00022", "General"));
    page->setTabText(kTariff, QStringLiteral(" ") + Text("20091020", "00023", "Formula of electric charge"));
    page->setTabText(kDelete, QStringLiteral(" ") + Text("20091020", "00024", "Delete all consumption data"));
    chkEnabled->setText(Text("frmsettings_power_meter", "00002", "Enabled"));
    findChild<QLabel*>(QStringLiteral("lblSubnetID"))
        ->setText(Text("frmsettings_power_meter", "00003", "Subnet ID:"));
    findChild<QLabel*>(QStringLiteral("lblDeviceID"))
        ->setText(Text("frmsettings_power_meter", "00004", "Device ID:"));
    findChild<QLabel*>(QStringLiteral("lblAlarmCurrent"))
        ->setText(Text("frmsettings_power_meter", "00005", "Alarm current:"));
    findChild<QLabel*>(QStringLiteral("lblCurrency"))->setText(Text("20091020", "00029", "Currency:"));
    findChild<QLabel*>(QStringLiteral("lblBaseCharge"))->setText(Text("20091020", "00030", "Base charge:"));
    findChild<QLabel*>(QStringLiteral("lblDeleteHint"))
        ->setText(Text("20091020", "00025", "Deletes every recorded reading of the power meter."));
    findChild<QLabel*>(QStringLiteral("lblDeleteData"))
        ->setText(Text("20091020", "00026", "Delete all consumption data"));
    const QString save = Text("Public", "00032", "Save");
    findChild<QLabel*>(QStringLiteral("lblSave"))->setText(save);
    findChild<QLabel*>(QStringLiteral("lblSaveCurrencyAndBaseCharge"))->setText(save);
    lblAdd->setText(Text("Public", "00012", "Add..."));
    lblModify->setText(Text("Public", "00013", "Modify..."));
    lblDelete->setText(Text("Public", "00014", "Delete"));
    // lblClose is checked for null, so a chrome without a close label is allowed.
    if (lblClose) lblClose->setText(Text("frmSettingsZone", "lblClose", "Back"));
}

void Tfrmsettings_power_meter::ShowTab(int index) {
    panGeneral->setVisible(index == kGeneral);
    panDelete->setVisible(index == kDelete);
    // The tariff tab has no panel of its own: its controls are the currency panel plus the base
    // page's grid, buttons and images, so each one is toggled separately. For example, index 1
    // hides both panels and shows all ten controls.
    for (QWidget* control : std::initializer_list<QWidget*>{panCurrency, strgrid, imgAdd, lblAdd, imgModify,
                                                            lblModify, imgDelete, lblDelete, Image3, Image4})
        control->setVisible(index == kTariff);
}

void Tfrmsettings_power_meter::chkEnabledClick() {
    const bool shown = chkEnabled->isChecked();
    // Only visibility changes; the values stay in the fields while they are hidden.
    for (const char* name : {"lblSubnetID", "lblDeviceID", "lblAlarmCurrent", "lblAMP"})
        findChild<QLabel*>(QLatin1String(name))->setVisible(shown);
    for (QLineEdit* field : {seSubnetID, seDeviceID, seAlarmCurrent})
        field->setVisible(shown);
}

void Tfrmsettings_power_meter::imgSaveClick() {
    // The hidden fields are saved too, so they are checked too.
    data::MeterAddress meter;
    meter.Present = chkEnabled->isChecked();
    // Once X and Y are replaced, the message reads "from 0 to 254", in any language whose text
    // keeps both placeholders.
    QString range = Text("MSG_New", "00001", "Please enter a whole number from X to Y.");
    range.replace(QLatin1Char('X'), QStringLiteral("0"))
        .replace(QLatin1Char('Y'), QString::number(kMaxAddress));
    for (auto [field, value] :
         {std::pair{seSubnetID, &meter.SubnetID}, std::pair{seDeviceID, &meter.DeviceID}}) {
        // The subnet is checked before the device ID, and the first bad value stops the save with
        // the range message; for example 255, -1 or "abc" all fail.
        if (!WholeNumber(field->text(), value) || *value < 0 || *value > kMaxAddress) {
            AddMemo(range);
            return;
        }
    }
    // The alarm current has no range check: any whole number passes, negative ones included.
    if (!WholeNumber(seAlarmCurrent->text(), &meter.AlarmCurrent)) {
        AddMemo(Text("frmSettings_Channel_Setup", "00008", "Please enter a whole number."));
        return;
    }
    // Write returns false when the save fails, and returning here leaves MeterState and the
    // changed mark untouched.
    if (!Write([&] { return data::SaveMeterAddress(Context().Database(), meter); }, FailedLine())) return;
    MarkDataChanged();
    // Both values passed the 0-254 check above, so the uint8_t conversion keeps them unchanged.
    MeterState.MeterSubnet = uint8_t(meter.SubnetID);
    MeterState.MeterDevice = uint8_t(meter.DeviceID);
    MeterState.MeterAlarmCurrent = meter.AlarmCurrent;
    MeterState.MeterPresent = meter.Present;
    AddMemo(Text("Public", "00011", "Saved."));
}

void Tfrmsettings_power_meter::LoadCurrencyAndBaseCharge() {
    editCurrency->setText(data::ReadCurrencyName(Context().Database()));
    editBaseCharge->setText(data::ReadBasicChargeText(Context().Database()));
}

void Tfrmsettings_power_meter::imgSaveCurrencyAndBaseChargeClick() {
    // An empty currency is refused before the base charge is parsed, so only the first problem is
    // reported.
    if (editCurrency->text().isEmpty()) {
        AddMemo(Text("20091020", "00010", "Please enter the currency."));
        return;
    }
    bool ok = false;
    const double charge = editBaseCharge->text().trimmed().toDouble(&ok);
    if (!ok) {
        AddMemo(Text("20091020", "00011", "The base charge must be a number."));
        return;
    }
    if (!Write(
            [&] {
                // The currency text as typed and the parsed charge are saved together in one call.
                return data::SaveCurrencyAndBasicCharge(Context().Database(), editCurrency->text(), charge);
            },
            FailedLine()))
        return;
    AddMemo(Text("Public", "00011", "Saved."));
}

std::vector<ui::GridRow> Tfrmsettings_power_meter::ReadRows() {
    std::vector<ui::GridRow> rows;
    // Each tier becomes a row keyed by its FormulaID, and its cells hold the ID, start, end and
    // unit price turned into text.
    for (const data::TFormula_of_power_meter& tier : data::ReadTariffTiers(Context().Database()))
        rows.push_back({tier.FormulaID,
                        {QString::number(tier.FormulaID), QString::number(tier.StartKWH),
                         QString::number(tier.EndKWH), QString::number(tier.UnitPrice)}});
    return rows;
}

bool Tfrmsettings_power_meter::EditRow(std::optional<int> key) {
    features::TariffTierArgs args;
    // A key means the chosen tier is modified; no key means a new one, which is sent with
    // formulaID 0.
    args.mode = key ? features::TariffTierArgs::kModify : features::TariffTierArgs::kAdd;
    // The currency goes to the dialog as it stands in the field, whether or not it has been saved.
    args.currency = editCurrency->text();
    args.formulaID = key.value_or(0);
    // OpenPage's result decides the outcome: anything but Accepted, such as a cancel, returns
    // false and marks nothing.
    const bool saved =
        Context().OpenPage(page::id::kSettingsTariffTier, this, page::MakeArgs(args)) == QDialog::Accepted;
    // A changed tariff changes the home page's bills as well; an earlier
    // saved address is never forgotten by a later visit to the dialog.
    if (saved) MarkDataChanged();
    return saved;
}

bool Tfrmsettings_power_meter::DeleteRow(int key) {
    // The tier is deleted by its FormulaID key, and the result tells the list page whether the
    // delete succeeded.
    return data::DeleteTariffTier(Context().Database(), key);
}

QString Tfrmsettings_power_meter::DeleteQuestion() const {
    return Text("20091020", "00021", "Delete this tier?");
}

void Tfrmsettings_power_meter::imgDeleteDataClick() {
    // Any answer but Yes leaves the recorded data as it is.
    if (Context().Notify().MsgDlg(Text("20091020", "00027", "Delete all consumption data?")) != ui::kIdYes)
        return;
    // "Deleted." is added only when the write succeeds; otherwise Write has FailedLine as its
    // failure text.
    if (Write([this] { return data::DeleteAllConsumption(Context().Database()); }, FailedLine()))
        AddMemo(Text("Public", "00003", "Deleted."));
}
