/*
 * Security settings page built on the list-page kit, with three drawn tabs: the module address
 * fields, the modes grid with the chosen mode's command rows, and the PIN form with its keypad.
 * The kit fills the grid from ReadRows. Adding and modifying open the mode dialog page through
 * EditRow, and DeleteRow hands deletion to the store, which removes the mode's command rows with
 * it. Choosing a row, switching tabs, saving the address and FormCreate all call strgrdModeClick,
 * which reloads the chosen mode's name, icon and command-rows panel. Both saves write through
 * Write and report success with AddMemo.
 */
#include "security_settings.h"

#include "security_settings_store.h"

#include "core/data/password.h"
#include "core/page/page_ids.h"
#include "core/ui/controls.h"
#include "core/ui/drawn_tabs.h"
#include "core/ui/input_checks.h"
#include "core/ui/pin_keypad.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"
#include "settings/objects/command_rows_panel.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTableWidget>

namespace {

// Names-file section for this page's own texts; Text() looks keys up here and falls back to the
// English text it is given.
const QString kSection = QStringLiteral("frmSettings_Security_Show");
// Object kind under which the command-rows panel keeps a security mode's rows; strgrdModeClick
// pairs it with the mode ID as the panel's owner.
constexpr int kSecurityKind = 2;

// The validator stops typing at the first character that breaks the pattern. For example,
// "[0-9]{0,3}" accepts "254" and "999" but not "1000" or "a", so range checks still happen on
// save. Secret fields hide their text and stop at kPinLength characters.
QLineEdit* Field(QWidget* parent, const QString& name, const QRect& place, const QString& pattern,
                 bool secret) {
    auto* field = ui::MakeTextField(parent, name, place, 22, 0, true);
    field->setAlignment(Qt::AlignCenter);
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), field));
    if (secret) {
        field->setEchoMode(QLineEdit::Password);
        field->setMaxLength(TfrmSettings_Security_Show::kPinLength);
    }
    return field;
}

// Qt hides a widget whose parent changes, so show() is needed after moving a kit-made control onto
// a tab sheet.
void Move(QWidget* control, QWidget* sheet, const QRect& place) {
    control->setParent(sheet);
    control->setGeometry(place);
    control->show();
}

} // namespace

// Build() is called here rather than in the base so that its calls to the overridden build steps
// reach this class's versions.
TfrmSettings_Security_Show::TfrmSettings_Security_Show(const page::PageContext& context, QWidget* parent)
    : page::ListPage(context, QStringLiteral("frmSettings_Security_Show"), page::Chrome::FullPageWithClose(),
                     {{QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Confirm Type"),
                       QStringLiteral("Order")},
                      {0, 0.20, 0.50, 0.40, 0.30}},
                     parent) {
    Build();
}

// Defined here, where PinKeypad is a complete type, because destroying the unique_ptr needs it.
TfrmSettings_Security_Show::~TfrmSettings_Security_Show() = default;

QString TfrmSettings_Security_Show::Text(const char* key, const char* fallback) const {
    return Context().Text(kSection, QString::fromLatin1(key), QString::fromLatin1(fallback));
}

// The base controls come first because the kit's grid and buttons must exist before they are moved
// onto the modes tab. Sheets are added as address, modes, password, which makes them tab indexes
// 0, 1 and 2 as used by LoadTexts.
void TfrmSettings_Security_Show::CreateControls() {
    page::ListPage::CreateControls();
    pageModeAndAlarm = new ui::DrawnTabWidget(this);
    pageModeAndAlarm->setObjectName(QStringLiteral("pageModeAndAlarm"));
    pageModeAndAlarm->setGeometry(12, 72, 1000, 566);
    TabSheet3 = pageModeAndAlarm->AddSheet(QStringLiteral("TabSheet3"));
    TabSheet2 = pageModeAndAlarm->AddSheet(QStringLiteral("TabSheet2"));
    TabSheet4 = pageModeAndAlarm->AddSheet(QStringLiteral("TabSheet4"));

    const auto label = ui::TextLook(18, true, Qt::AlignRight | Qt::AlignVCenter);
    // Module address.
    ui::MakeLabel(TabSheet3, QStringLiteral("lblSubnetID"), {40, 60, 200, 40}, label,
                  QStringLiteral("Subnet ID:"));
    ui::MakeLabel(TabSheet3, QStringLiteral("lblDeviceID"), {40, 116, 200, 40}, label,
                  QStringLiteral("Device ID:"));
    seSubnetID = Field(TabSheet3, QStringLiteral("seSubnetID"), {260, 60, 140, 40},
                       QStringLiteral("[0-9]{0,3}"), false);
    seDeviceID = Field(TabSheet3, QStringLiteral("seDeviceID"), {260, 116, 140, 40},
                       QStringLiteral("[0-9]{0,3}"), false);
    ui::MakeLabel(TabSheet3, QStringLiteral("lblSync"), {40, 172, 600, 30}, ui::TextLook(14),
                  QStringLiteral("Synchronously modify module address"));
    // The image and its caption become one touch button; ConnectHandlers hooks its click to
    // imgSaveClick.
    saveAddress_ = ui::MakeTouchButton(TabSheet3, QStringLiteral("imgSave"), QStringLiteral("lblSave"),
                                       {260, 220, 140, 56}, ui::TextLook(18, true, Qt::AlignCenter));

    // Modes: the kit's grid and buttons go onto the modes tab.
    Move(strgrid, TabSheet2, {8, 8, 330, 376});
    // Each image and its label share one rectangle, so the label lies over its button picture.
    Move(imgAdd, TabSheet2, {8, 392, 104, 56});
    Move(lblAdd, TabSheet2, {8, 392, 104, 56});
    Move(imgModify, TabSheet2, {121, 392, 104, 56});
    Move(lblModify, TabSheet2, {121, 392, 104, 56});
    Move(imgDelete, TabSheet2, {234, 392, 104, 56});
    Move(lblDelete, TabSheet2, {234, 392, 104, 56});
    // The modes' grid is chosen from by touch alone: the kit's row arrows
    // have no place on this page.
    Image3->setParent(TabSheet2);
    Image4->setParent(TabSheet2);
    Image3->hide();
    Image4->hide();
    ui::MakeLabel(TabSheet2, QStringLiteral("lblTotalMode"), {8, 504, 150, 24}, ui::TextLook(13),
                  QStringLiteral("Total modes:"));
    // Kept so ReadRows can show the number of modes after every reload.
    lblTotalModeValue = ui::MakeLabel(TabSheet2, QStringLiteral("lblTotalModeValue"), {160, 504, 60, 24},
                                      ui::TextLook(13, true));
    imgCurPic_Mode = ui::MakeImage(TabSheet2, QStringLiteral("imgCurPic_Mode"), {350, 8, 64, 64});
    lblRemark_Alarm = ui::MakeLabel(TabSheet2, QStringLiteral("lblRemark_Alarm"), {424, 8, 400, 64},
                                    ui::TextLook(18, true));
    // Stays empty until strgrdModeClick gives it an owner.
    rows = page::AddPanel<settings::CommandRowsPanel>(this, TabSheet2, QStringLiteral("panObjects"),
                                                      QRect(350, 80, 640, 450));

    // Password.
    ui::MakeLabel(TabSheet4, QStringLiteral("lblCurPSW"), {40, 60, 260, 40}, label,
                  QStringLiteral("Current password:"));
    ui::MakeLabel(TabSheet4, QStringLiteral("lblNewPSW"), {40, 116, 260, 40}, label,
                  QStringLiteral("New password:"));
    ui::MakeLabel(TabSheet4, QStringLiteral("lblConfirmPSW"), {40, 172, 260, 40}, label,
                  QStringLiteral("Confirm password:"));
    // Up to four digits; with the field's maximum length this keeps each PIN field at kPinLength
    // digits or fewer.
    const QString digits = QStringLiteral("[0-9]{0,4}");
    editcurpsw = Field(TabSheet4, QStringLiteral("editcurpsw"), {320, 60, 180, 40}, digits, true);
    editNewpsw = Field(TabSheet4, QStringLiteral("editNewpsw"), {320, 116, 180, 40}, digits, true);
    editconfirmpsw = Field(TabSheet4, QStringLiteral("editconfirmpsw"), {320, 172, 180, 40}, digits, true);
    savePsw_ = ui::MakeTouchButton(TabSheet4, QStringLiteral("imgSavePSW"), QStringLiteral("lblSavePSW"),
                                   {320, 228, 180, 56}, ui::TextLook(18, true, Qt::AlignCenter));
    // Beside the fields on the password tab; ConnectHandlers points it at all three.
    keypad = std::make_unique<ui::PinKeypad>(TabSheet4, QRect(600, 20, 300, 380));
}

void TfrmSettings_Security_Show::ConnectHandlers() {
    page::ListPage::ConnectHandlers();
    saveAddress_->OnClick([this] { imgSaveClick(); });
    savePsw_->OnClick([this] { imgSavePSWClick(); });
    // The keypad types into whichever of the three fields is its target and stops at four digits.
    keypad->TypeInto({editcurpsw, editNewpsw, editconfirmpsw}, kPinLength);
    // Any tab switch reruns strgrdModeClick, so returning to the modes tab shows the selected
    // row's details freshly read.
    connect(pageModeAndAlarm, &QTabWidget::currentChanged, this, [this] { strgrdModeClick(); });
}

// Pictures are loaded before the address and the first tab are shown. The explicit strgrdModeClick
// is needed because setCurrentIndex emits currentChanged only when the index really changes, so
// opening on tab 0 would otherwise leave the mode details unset.
void TfrmSettings_Security_Show::FormCreate() {
    page::ListPage::FormCreate();
    rows->LoadPictures();
    ui::LoadBlankButtonPicture(saveAddress_->Picture());
    ui::LoadBlankButtonPicture(savePsw_->Picture());
    keypad->LoadPictures();
    LoadModuleAddress();
    pageModeAndAlarm->setCurrentIndex(0);
    strgrdModeClick();
}

// Each tab caption gets a leading space. The grid's ID header stays untranslated, while the other
// three headers and the Save and Back captions come from shared sections.
void TfrmSettings_Security_Show::LoadTexts() {
    page::ListPage::LoadTexts();
    lblTitle->setText(Text("lblTitle", "Security settings"));
    pageModeAndAlarm->setTabText(0, QStringLiteral(" ") + Text("TabSheet3", "Module address"));
    pageModeAndAlarm->setTabText(1, QStringLiteral(" ") + Text("TabSheet1", "Mode"));
    pageModeAndAlarm->setTabText(2, QStringLiteral(" ") + Text("TabSheet4", "Password"));
    keypad->lblClear->setText(Text("lblClear", "Clear"));
    ui::SetGridHeader(strgrid, {QStringLiteral("ID"), Text("00010", "Name"), Text("00011", "Confirm Type"),
                                Text("00008", "Order")});
    lblAdd->setText(Text("lblAdd_Mode", "Add..."));
    lblModify->setText(Text("lblModify_Mode", "Modify..."));
    lblDelete->setText(Text("lblDelete_Mode", "Delete"));
    const QString save =
        Context().Text(QStringLiteral("public"), QStringLiteral("00032"), QStringLiteral("Save"));
    saveAddress_->Caption()->setText(save);
    savePsw_->Caption()->setText(save);
    // lblClose exists only when the page's chrome made one.
    if (lblClose)
        lblClose->setText(
            Context().Text(QStringLiteral("public"), QStringLiteral("00002"), QStringLiteral("Back")));
}

// One grid row per stored mode, keyed by its ID and in button order. The name comes from the names
// file under the ID, and the confirm-type text comes from the "confirm_type" section. For example,
// mode 3 with ConfirmTypeID 1 and OrderID 2 gives cells "3", its name, the text for key "1"
// (fallback "Dialog") and "2"; ConfirmTypeID 0 falls back to "Password".
std::vector<ui::GridRow> TfrmSettings_Security_Show::ReadRows() {
    std::vector<ui::GridRow> result;
    for (const settings::SecurityMode& mode : settings::ReadSecurityModes(Context().Database())) {
        const QString id = QString::number(mode.ID);
        result.push_back(
            {mode.ID,
             {id, Context().Name(QStringLiteral("MacroSecurityButtonName"), id),
              Context().Text(QStringLiteral("confirm_type"), QString::number(mode.ConfirmTypeID),
                             mode.ConfirmTypeID == settings::kConfirmByPassword ? QStringLiteral("Password")
                                                                                : QStringLiteral("Dialog")),
              QString::number(mode.OrderID)}});
    }
    // Guarded because the label exists only once this page's CreateControls has made it.
    if (lblTotalModeValue) lblTotalModeValue->setText(QString::number(result.size()));
    return result;
}

// No key means adding and becomes 0, which the mode dialog reads as a new mode; the result is true
// only when the dialog ended Accepted.
bool TfrmSettings_Security_Show::EditRow(std::optional<int> key) {
    const bool saved =
        Context().OpenPage(page::id::kSettingsSecurityMode, this, key.value_or(0)) == QDialog::Accepted;
    return saved;
}

bool TfrmSettings_Security_Show::DeleteRow(int key) {
    return settings::DeleteSecurityMode(Context().Database(), key);
}

// Reuses the delete question from the "Schedule" section instead of one of this page's own keys.
QString TfrmSettings_Security_Show::DeleteQuestion() const {
    return Context().Text(QStringLiteral("Schedule"), QStringLiteral("00021"),
                          QStringLiteral("Do you really want to delete it?"));
}

int TfrmSettings_Security_Show::CurrentMode() const {
    return SelectedKey().value_or(0);
}

// With no selection (ID 0 or less), it clears the label and icon and detaches the panel. Otherwise
// the icon comes from the mode's stored picture name, and a mode that cannot be read or a picture
// that does not load both leave the icon empty. The panel then shows kind-2 rows owned by this
// mode ID, captioned with its name.
void TfrmSettings_Security_Show::strgrdModeClick() {
    const int id = CurrentMode();
    if (id <= 0) {
        lblRemark_Alarm->clear();
        imgCurPic_Mode->SetPicture({});
        rows->SetOwner(std::nullopt);
        return;
    }
    const QString name = Context().Name(QStringLiteral("MacroSecurityButtonName"), QString::number(id));
    lblRemark_Alarm->setText(name);
    const auto mode = settings::ReadSecurityMode(Context().Database(), id);
    if (!mode || !ui::LoadImagePicture(imgCurPic_Mode, ui::GetSecurityIconFile(mode->PicName)))
        imgCurPic_Mode->SetPicture({});
    rows->SetOwner(settings::CommandOwner{kSecurityKind, {id}}, {name});
}

// When no address row is stored, the fields keep whatever they already show.
void TfrmSettings_Security_Show::LoadModuleAddress() {
    if (const auto address = settings::ReadSecurityAddress(Context().Database())) {
        seSubnetID->setText(QString::number(address->subnet));
        seDeviceID->setText(QString::number(address->device));
    }
}

void TfrmSettings_Security_Show::imgSaveClick() {
    // Numbers outside 0-254 are refused without a message.
    if (!ui::CheckIntInput(seSubnetID->text(), true, 0, 254, false) ||
        !ui::CheckIntInput(seDeviceID->text(), true, 0, 254, false))
        return;
    // toInt is used only after both texts passed the range check above.
    const settings::SecurityAddress address{seSubnetID->text().toInt(), seDeviceID->text().toInt()};
    if (!Write([&] { return settings::SaveSecurityAddress(Context().Database(), address); })) return;
    AddMemo(Text("00001", "The module address was saved."));
    // SaveSecurityAddress rewrites the rows that addressed the old module, so the chosen mode's
    // rows are reloaded to show their new address.
    strgrdModeClick();
}

// With no stored password, the current field must be blank. Otherwise it must verify against the
// stored value and carry no surrounding spaces. Each failed check posts its own message and stops
// before anything is written.
void TfrmSettings_Security_Show::imgSavePSWClick() {
    const QString stored = data::ReadStoredPassword(Context().Database(), data::PasswordTable::Security);
    const QString current = editcurpsw->text();
    const bool currentRight = stored.isEmpty()
                                  ? current.trimmed().isEmpty()
                                  : data::VerifyPassword(current, stored) && current == current.trimmed();
    if (!currentRight) {
        AddMemo(Text("00002", "The current password is wrong."));
        return;
    }
    QString length = Text("00003", "The password must have % digits.");
    // With kPinLength 4, the fallback reads "The password must have 4 digits."
    length.replace(QLatin1Char('%'), QString::number(kPinLength));
    const QString fresh = editNewpsw->text().trimmed();
    const QString confirm = editconfirmpsw->text().trimmed();
    // Length is checked before equality, so "123" against "123" still gets the length message.
    if (fresh.size() != kPinLength || confirm.size() != kPinLength) {
        AddMemo(length);
        return;
    }
    if (fresh != confirm) {
        AddMemo(Text("00004", "The new password and its confirmation differ."));
        return;
    }
    if (!Write(
            [&] { return data::StorePassword(Context().Database(), data::PasswordTable::Security, fresh); }))
        return;
    AddMemo(Text("00005", "The password was saved."));
    // After a save, all three fields are emptied and the keypad goes back to the current-password
    // field, ready for the next change.
    for (QLineEdit* field : {editcurpsw, editNewpsw, editconfirmpsw})
        field->clear();
    keypad->SetTarget(editcurpsw);
}

void TfrmSettings_Security_Show::RowChosen() {
    strgrdModeClick();
}
