/*
 * Builds the settings PIN gate from a read-only password field and a PinKeypad, and checks the
 * entry each time its text changes. Keypad digits and Clear only edit editPSW; the textChanged
 * connection then runs editPSWChange, which acts only once the trimmed entry has
 * kSettingsPinLength characters. The stored hash is read into storedPin_ in FormCreate, and each
 * complete entry is verified against it.
 */
#include "settings_pin_page.h"

#include "core/data/password.h"
#include "core/ui/controls.h"
#include "core/ui/form_layout.h"
#include "core/ui/ui_state.h"

#include <QLabel>
#include <QLineEdit>

TfrmPassword_for_settings::TfrmPassword_for_settings(const page::PageContext& context, QWidget* parent)
    : page::Page(context, QStringLiteral("frmPassword_for_settings"),
                 page::Chrome::FullPageWithClose().WithTitle(), parent) {
    Build();
}

TfrmPassword_for_settings::~TfrmPassword_for_settings() = default;

void TfrmPassword_for_settings::CreateControls() {
    editPSW = new QLineEdit(this);
    editPSW->setObjectName(QStringLiteral("editPSW"));
    editPSW->setGeometry(362, 130, 300, 56);
    // QLineEdit truncates text set beyond this length, so the field never holds more than
    // kSettingsPinLength characters.
    editPSW->setMaxLength(settings::kSettingsPinLength);
    editPSW->setEchoMode(QLineEdit::Password);
    editPSW->setAlignment(Qt::AlignCenter);
    editPSW->setReadOnly(true);
    editPSW->setEnabled(false); // digits come from the keys only
    editPSW->setStyleSheet(
        QStringLiteral("QLineEdit { background: white; color: red; lineedit-password-character: 42; }"));
    ui::SetDesignFont(editPSW, ui::DesignFont(30, true));
    keypad = std::make_unique<settings::PinKeypad>(this, QRect(362, 210, 300, 400));
}

void TfrmPassword_for_settings::ConnectHandlers() {
    keypad->Connect([this](int digit) { image1Click(digit); }, [this] { imgClearClick(); });
    // Every keypad edit goes through setText or clear, so this one signal is where the entry is
    // checked. clear emits it too, with an empty text that editPSWChange drops at its length
    // check.
    connect(editPSW, &QLineEdit::textChanged, this, &TfrmPassword_for_settings::editPSWChange);
}

void TfrmPassword_for_settings::FormCreate() {
    keypad->LoadPictures();
    storedPin_ = data::ReadStoredPassword(Context().Database(), data::PasswordTable::Settings);
}

void TfrmPassword_for_settings::LoadTexts() {
    const QString section = QStringLiteral("frmPassword_for_settings");
    // The question is longer than a page title: a smaller size that fits it.
    ui::SetDesignFont(lblTitle, QFont(QStringLiteral("Arial"), 15, QFont::Bold));
    lblTitle->setText(Context().Text(section, QStringLiteral("lblTitle"),
                                     QStringLiteral("Please input the password of settings:")));
    keypad->lblClear->setText(Context().Text(section, QStringLiteral("lblClear"), QStringLiteral("Clear")));
    if (lblClose)
        lblClose->setText(Context().Text(section, QStringLiteral("lblClose"), QStringLiteral("Back")));
}

void TfrmPassword_for_settings::image1Click(int digit) {
    // Appends the digit's decimal text: "12" and digit 3 give "123", which fires textChanged and
    // so editPSWChange.
    editPSW->setText(editPSW->text() + QString::number(digit));
}

void TfrmPassword_for_settings::imgClearClick() {
    editPSW->clear();
}

void TfrmPassword_for_settings::editPSWChange() {
    const QString entry = editPSW->text().trimmed();
    if (entry.size() != settings::kSettingsPinLength) return; // more digits to come
    if (!data::VerifyPassword(entry, storedPin_)) {
        // A wrong entry is emptied so the next key starts a fresh attempt; the clear re-enters
        // editPSWChange with an empty text, which returns at once.
        editPSW->clear();
        return;
    }
    // Emptied before closing, so the entered PIN does not stay in the field after the gate is
    // accepted.
    editPSW->clear();
    // The flag is set before accept, so any code that runs on acceptance already sees settings
    // unlocked.
    SettingsFlags.SettingsUnlocked = true;
    accept();
}
