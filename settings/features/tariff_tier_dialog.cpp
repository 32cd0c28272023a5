/*
 * Edits one tariff tier: start and end in kWh and a unit price. In modify mode, Load fills the
 * fields from the stored tier. CheckInput validates the text, and SaveRecord either updates the
 * tier or inserts a new one. SaveRecord leaves exists_ set when an insert met a duplicate, so
 * SaveFailedText shows the right message for the last attempt. In add mode, accept keeps the page
 * open and sets added_, which done later turns into an Accepted result.
 */
#include "tariff_tier_dialog.h"

#include "core/data/meter_tariff.h"
#include "core/ui/controls.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// Language-file section for this dialog's texts; Text looks up every dialog key under it, with the
// given English fallback.
const QString kTariffTierDialogSection = QStringLiteral("20091020");
constexpr int kFieldLength = 10;

// Every field shares x 420 and width 220, so only y differs; rows 160, 220 and 280 line up with
// their labels.
QLineEdit* Field(QWidget* parent, const char* name, int y) {
    return ui::MakeTextField(parent, QLatin1String(name), {420, y, 220, 40}, 20, kFieldLength);
}

// Parses the trimmed text. *value gets toInt's result, which is 0 on failure, and the return says
// whether it parsed. For example, " 12 " gives 12 and true, while "1.5" gives false.
bool TierWholeNumber(const QString& text, int* value) {
    bool ok = false;
    *value = text.trimmed().toInt(&ok);
    return ok;
}

} // namespace

Tfrmsettings_Setup_Formula_of_Electric_Charge::Tfrmsettings_Setup_Formula_of_Electric_Charge(
    const page::PageContext& context, QWidget* parent)
    : page::FormPage(context, QStringLiteral("frmsettings_Setup_Formula_of_Electric_Charge"),
                     page::Chrome::FullPageWithClose().WithTitle(), parent) {
    Build();
}

QString Tfrmsettings_Setup_Formula_of_Electric_Charge::Text(const char* key, const char* fallback) const {
    return Context().Text(kTariffTierDialogSection, QString::fromLatin1(key), QString::fromLatin1(fallback));
}

// Labels are right-aligned within x 150 to 410, so they end just before the fields at 420. The
// currency label sits right of the price field, at 650.
void Tfrmsettings_Setup_Formula_of_Electric_Charge::CreateControls() {
    const auto look = ui::TextLook(20, true, Qt::AlignRight | Qt::AlignVCenter);
    ui::MakeLabel(this, QStringLiteral("lblStartKWH"), {150, 160, 260, 40}, look,
                  QStringLiteral("Start (kWh):"));
    ui::MakeLabel(this, QStringLiteral("lblEndKWH"), {150, 220, 260, 40}, look, QStringLiteral("End (kWh):"));
    ui::MakeLabel(this, QStringLiteral("lblUnitPrice"), {150, 280, 260, 40}, look,
                  QStringLiteral("Unit price:"));
    editStartKWH = Field(this, "editStartKWH", 160);
    editEndKWH = Field(this, "editEndKWH", 220);
    editUnitPrice = Field(this, "editUnitPrice", 280);
    lblCurrency = ui::MakeLabel(this, QStringLiteral("lblCurrency"), {650, 280, 200, 40},
                                ui::TextLook(20, true), QString());
    // ConnectHandlers and FormCreate find the save button again by the name imgSave, so these
    // names must stay in step.
    ui::MakeTouchButton(this, QStringLiteral("imgSave"), QStringLiteral("lblSave"), {420, 360, 220, 70},
                        ui::TextLook(20, true, Qt::AlignCenter));
}

void Tfrmsettings_Setup_Formula_of_Electric_Charge::ConnectHandlers() {
    WireSave(ui::FindTouchButton(this, QStringLiteral("imgSave")));
}

void Tfrmsettings_Setup_Formula_of_Electric_Charge::FormCreate() {
    ui::LoadBlankButtonPicture(ui::FindTouchButton(this, QStringLiteral("imgSave"))->Picture());
}

void Tfrmsettings_Setup_Formula_of_Electric_Charge::Load(const page::PageArgs& args) {
    // Stored first because LoadTexts, SaveRecord and accept all read args_.mode.
    args_ = page::ArgsAs<features::TariffTierArgs>(args);
    lblCurrency->setText(args_.currency);
    if (args_.mode == features::TariffTierArgs::kModify) {
        // If the tier cannot be read, the fields keep what they held. In add mode they are never
        // touched here.
        if (const auto tier = data::ReadTariffTier(Context().Database(), args_.formulaID)) {
            editStartKWH->setText(QString::number(tier->StartKWH));
            editEndKWH->setText(QString::number(tier->EndKWH));
            editUnitPrice->setText(QString::number(tier->UnitPrice));
        }
    }
    LoadTexts();
}

void Tfrmsettings_Setup_Formula_of_Electric_Charge::LoadTexts() {
    // The title follows the mode: key 00017 for modify, 00016 otherwise.
    lblTitle->setText(args_.mode == features::TariffTierArgs::kModify ? Text("00017", "Modify a tier")
                                                                      : Text("00016", "Add a tier"));
    findChild<QLabel*>(QStringLiteral("lblStartKWH"))->setText(Text("00018", "Start (kWh):"));
    findChild<QLabel*>(QStringLiteral("lblEndKWH"))->setText(Text("00019", "End (kWh):"));
    findChild<QLabel*>(QStringLiteral("lblUnitPrice"))->setText(Text("00020", "Unit price:"));
    findChild<QLabel*>(QStringLiteral("lblSave"))
        ->setText(Context().Text(QStringLiteral("Public"), QStringLiteral("00032"), QStringLiteral("Save")));
}

// Returns an empty string when the input passes, else the first problem's message, checked in the
// order start, end, order, price. For example, start 100 and end 100 fails the order check, while
// 100 and 200 passes it. Negative values are not refused.
QString Tfrmsettings_Setup_Formula_of_Electric_Charge::CheckInput() const {
    int start = 0, end = 0;
    if (!TierWholeNumber(editStartKWH->text(), &start))
        return Text("00012", "The start must be a whole number.");
    if (!TierWholeNumber(editEndKWH->text(), &end)) return Text("00013", "The end must be a whole number.");
    if (start >= end) return Text("00028", "The start must be below the end.");
    bool ok = false;
    // Only the parse outcome is used; SaveRecord parses the price again.
    editUnitPrice->text().trimmed().toDouble(&ok);
    if (!ok) return Text("00014", "The unit price must be a number.");
    return {};
}

bool Tfrmsettings_Setup_Formula_of_Electric_Charge::SaveRecord() {
    // Cleared first so that a later modify save or plain failure never shows a duplicate message
    // left by an earlier attempt.
    exists_ = false;
    // Parsed without ok flags; text that does not parse becomes 0.
    const int start = editStartKWH->text().trimmed().toInt();
    const int end = editEndKWH->text().trimmed().toInt();
    const double price = editUnitPrice->text().trimmed().toDouble();
    if (args_.mode == features::TariffTierArgs::kModify)
        return data::UpdateTariffTier(Context().Database(), args_.formulaID, start, end, price);
    // An insert has three outcomes. Saved counts as success, Exists sets exists_ for
    // SaveFailedText, and any other outcome is a plain failure.
    const data::TierSave saved = data::InsertTariffTier(Context().Database(), start, end, price);
    exists_ = saved == data::TierSave::Exists;
    return saved == data::TierSave::Saved;
}

QString Tfrmsettings_Setup_Formula_of_Electric_Charge::SaveFailedText() const {
    // A duplicate gets its own message. Other failures get the shared text passed through
    // WithSaveFailureReason.
    if (exists_) return Text("00015", "This tier exists already.");
    return WithSaveFailureReason(
        Context().Text(QStringLiteral("Public"), QStringLiteral("00004"), QStringLiteral("Failed.")));
}

// In add mode the page stays open and only a memo line records the addition, so several tiers can
// be added in one visit. The fields keep their values.
void Tfrmsettings_Setup_Formula_of_Electric_Charge::accept() {
    if (args_.mode == features::TariffTierArgs::kModify) {
        page::FormPage::accept();
        return;
    }
    added_ = true;
    AddMemo(Context().Text(QStringLiteral("Public"), QStringLiteral("00003"), QStringLiteral("Added.")));
}

void Tfrmsettings_Setup_Formula_of_Electric_Charge::done(int result) {
    // After at least one addition, every close reports Accepted. Without an addition, the result
    // passes through unchanged.
    page::FormPage::done(added_ ? int(QDialog::Accepted) : result);
}
