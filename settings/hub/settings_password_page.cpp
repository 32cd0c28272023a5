/*
 * Changes the settings PIN using three masked fields, an on-screen keypad and a save button.
 * CheckInput compares the current entry with the stored password, then checks the length and match
 * of the new entries. SaveRecord stores the trimmed new PIN. After a save, accept keeps the page
 * open: it adds a memo line, clears all three fields and points the keypad back at the current
 * field.
 */
#include "settings_password_page.h"

#include "core/data/password.h"
#include "core/ui/controls.h"
#include "core/ui/form_layout.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {

const QString kSection = QStringLiteral("frmsettings_change_psw_of_settings");

// All three fields share x 330. Their maximum length follows kSettingsPinLength, while the
// validator pattern below allows up to 4 digits.
QLineEdit* PinField(QWidget* parent, const QString& name, int y) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setGeometry(330, y, 220, 44);
    field->setMaxLength(settings::kSettingsPinLength);
    field->setEchoMode(QLineEdit::Password);
    field->setAlignment(Qt::AlignCenter);
    // Digits only from a keyboard; backspace, tab and enter still work.
    field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), field));
    field->setStyleSheet(
        QStringLiteral("QLineEdit { background: white; color: red; lineedit-password-character: 42; }"));
    ui::SetDesignFont(field, ui::DesignFont(26, true));
    return field;
}

} // namespace

Tfrmsettings_change_psw_of_settings::Tfrmsettings_change_psw_of_settings(const page::PageContext& context,
                                                                         QWidget* parent)
    : page::FormPage(context, QStringLiteral("frmsettings_change_psw_of_settings"),
                     page::Chrome::FullPageWithClose().WithTitle(), parent) {
    Build();
}

Tfrmsettings_change_psw_of_settings::~Tfrmsettings_change_psw_of_settings() = default;

QString Tfrmsettings_change_psw_of_settings::Text(const char* key, const char* fallback) const {
    return Context().Text(kSection, QString::fromLatin1(key), QString::fromLatin1(fallback));
}

void Tfrmsettings_change_psw_of_settings::CreateControls() {
    const auto look = ui::TextLook(20, true, Qt::AlignRight | Qt::AlignVCenter);
    ui::MakeLabel(this, QStringLiteral("lblCurPSW"), {60, 130, 260, 44}, look,
                  QStringLiteral("Current password:"));
    ui::MakeLabel(this, QStringLiteral("lblNewPSW"), {60, 186, 260, 44}, look,
                  QStringLiteral("New password:"));
    ui::MakeLabel(this, QStringLiteral("lblConfirmPSW"), {60, 242, 260, 44}, look,
                  QStringLiteral("Confirm password:"));
    editcurpsw = PinField(this, QStringLiteral("editcurpsw"), 130);
    editNewpsw = PinField(this, QStringLiteral("editNewpsw"), 186);
    editconfirmpsw = PinField(this, QStringLiteral("editconfirmpsw"), 242);
    // Placed right of the fields in a 300 by 380 area. The page owns the keypad through
    // unique_ptr, so it is freed with the page.
    keypad = std::make_unique<settings::PinKeypad>(this, QRect(600, 130, 300, 380));
    ui::MakeTouchButton(this, QStringLiteral("imgSavePSW"), QStringLiteral("lblSavePSW"), {330, 320, 220, 70},
                        ui::TextLook(20, true, Qt::AlignCenter));
}

void Tfrmsettings_change_psw_of_settings::ConnectHandlers() {
    // The keypad types into the field touched last.
    keypad->TypeInto({editcurpsw, editNewpsw, editconfirmpsw}, settings::kSettingsPinLength);
    ui::FindTouchButton(this, QStringLiteral("imgSavePSW"))->OnClick([this] { imgSavePSWClick(); });
}

void Tfrmsettings_change_psw_of_settings::FormCreate() {
    keypad->LoadPictures();
    ui::LoadBlankButtonPicture(ui::FindTouchButton(this, QStringLiteral("imgSavePSW"))->Picture());
}

void Tfrmsettings_change_psw_of_settings::LoadTexts() {
    lblTitle->setText(Text("lblTitle", "Change the password of settings"));
    findChild<QLabel*>(QStringLiteral("lblCurPSW"))->setText(Text("lblCurPSW", "Current password:"));
    findChild<QLabel*>(QStringLiteral("lblNewPSW"))->setText(Text("lblNewPSW", "New password:"));
    findChild<QLabel*>(QStringLiteral("lblConfirmPSW"))->setText(Text("lblConfirmPSW", "Confirm password:"));
    findChild<QLabel*>(QStringLiteral("lblSavePSW"))
        ->setText(Context().Text(QStringLiteral("public"), QStringLiteral("00032"), QStringLiteral("Save")));
    // The Clear key caption is set through the keypad's public label.
    keypad->lblClear->setText(Text("lblClear", "Clear"));
}

void Tfrmsettings_change_psw_of_settings::image1Click(int digit) {
    // The keypad decides which field receives the digit.
    keypad->Type(digit);
}

void Tfrmsettings_change_psw_of_settings::imgClearClick() {
    keypad->Clear();
}

void Tfrmsettings_change_psw_of_settings::imgSavePSWClick() {
    Save();
}

// Reads the stored password on every check, so a PIN saved earlier in the same visit is the one
// compared. Example: with 1234 stored, current 1234 and new and confirm 5678 give an empty result,
// while confirm 567 gives the length message.
QString Tfrmsettings_change_psw_of_settings::CheckInput() const {
    const QString stored = data::ReadStoredPassword(Context().Database(), data::PasswordTable::Settings);
    const QString current = editcurpsw->text();
    // Without a stored PIN the current field must be left empty.
    const bool currentRight = stored.isEmpty()
                                  ? current.isEmpty()
                                  : data::VerifyPassword(current, stored) && current == current.trimmed();
    if (!currentRight) return Text("00001", "The current password is wrong.");
    QString length = Text("00002", "The password must have % digits.");
    // The % in the message becomes the PIN length, so it reads 4 digits.
    length.replace(QLatin1Char('%'), QString::number(settings::kSettingsPinLength));
    // Both new entries are length-checked on trimmed text before being compared.
    if (editNewpsw->text().trimmed().size() != settings::kSettingsPinLength) return length;
    if (editconfirmpsw->text().trimmed().size() != settings::kSettingsPinLength) return length;
    if (editNewpsw->text().trimmed() != editconfirmpsw->text().trimmed())
        return Text("00003", "The new password and its confirmation differ.");
    return {};
}

bool Tfrmsettings_change_psw_of_settings::SaveRecord() {
    // Stores the same trimmed text that CheckInput measured and compared.
    return data::StorePassword(Context().Database(), data::PasswordTable::Settings,
                               editNewpsw->text().trimmed());
}

void Tfrmsettings_change_psw_of_settings::accept() {
    // Runs in place of closing. The cleared fields let another change start at once, and the
    // keypad target returns to the current field.
    AddMemo(Text("00004", "The password was saved."));
    for (QLineEdit* field : {editcurpsw, editNewpsw, editconfirmpsw})
        field->clear();
    keypad->SetTarget(editcurpsw);
}
