/*
 * Dialog for creating or modifying a security mode, built on settings::IconButtonDialog with the
 * order, name and icon inputs and an added pair of "confirm by" radios. Load takes the mode ID
 * from its arguments and fills the inputs from the stored mode, or prepares a new one. CheckInput
 * checks the inputs, and SaveRecord writes the mode and its name together through
 * Context().SaveWithNames. ModeID decides the title and whether the save updates or inserts.
 */
#include "security_mode_dialog.h"

#include "security_settings_store.h"

#include "core/data/file_save.h"
#include "core/ui/controls.h"
#include "core/ui/input_checks.h"
#include "core/ui/language_files.h"
#include "core/ui/shared_pictures.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

TfrmSettings_Security_Setup_Mode::TfrmSettings_Security_Setup_Mode(const page::PageContext& context,
                                                                   QWidget* parent)
    : settings::IconButtonDialog(context, QStringLiteral("frmSettings_Security_Setup_Mode"),
                                 {settings::IconTable::Security, QStringLiteral("ByMacro/Security"),
                                  QStringLiteral("Security Alarm"), &ui::GetSecurityIconFile},
                                 parent) {
    Build();
}

void TfrmSettings_Security_Setup_Mode::CreateControls() {
    settings::IconButtonDialog::CreateControls();
    ui::MakeLabel(this, QStringLiteral("lblConfirm"), {40, 190, 180, 40},
                  ui::TextLook(18, true, Qt::AlignRight | Qt::AlignVCenter), QStringLiteral("Confirm by:"));
    auto* confirm = new QWidget(this); // a group of its own: the icon radios are another
    confirm->setObjectName(QStringLiteral("panConfirm"));
    confirm->setGeometry(230, 190, 320, 40);
    rdobtnPassword = settings::MakeRadio(confirm, QStringLiteral("rdobtnPassword"), {0, 0, 150, 40},
                                         QStringLiteral("Password"));
    rdobtnDialog = settings::MakeRadio(confirm, QStringLiteral("rdobtnDialog"), {160, 0, 150, 40},
                                       QStringLiteral("Dialog"));
    // Neither is ticked for a new mode.
    rdobtnPassword->setAutoExclusive(false);
    rdobtnDialog->setAutoExclusive(false);
}

void TfrmSettings_Security_Setup_Mode::ConnectHandlers() {
    settings::IconButtonDialog::ConnectHandlers();
    // With auto-exclusion off, these handlers keep at most one radio ticked. Unticking the other
    // sends toggled(false), which does nothing, so the two handlers do not loop.
    connect(rdobtnPassword, &QRadioButton::toggled, this, [this](bool on) {
        if (on) rdobtnDialog->setChecked(false);
    });
    connect(rdobtnDialog, &QRadioButton::toggled, this, [this](bool on) {
        if (on) rdobtnPassword->setChecked(false);
    });
}

void TfrmSettings_Security_Setup_Mode::LoadTexts() {
    settings::IconButtonDialog::LoadTexts();
    // LoadTexts runs again at the end of Load, so the title follows the ModeID that Load settled
    // on.
    lblTitle->setText(ModeID > 0 ? Context().Text(QStringLiteral("MSG_New"), QStringLiteral("00090"),
                                                  QStringLiteral("Modify mode"))
                                 : Context().Text(QStringLiteral("MSG_New"), QStringLiteral("00086"),
                                                  QStringLiteral("New mode")));
    // lblName is found by name among the children the base dialog creates.
    findChild<QLabel*>(QStringLiteral("lblName"))
        ->setText(
            Context().Text(QStringLiteral("MSG_New"), QStringLiteral("00087"), QStringLiteral("Mode name:")));
}

void TfrmSettings_Security_Setup_Mode::Load(const page::PageArgs& args) {
    // A non-positive ID, or one with no stored mode, resets ModeID to 0. For example, arguments of
    // 7 with no mode 7 open the dialog as a new mode with the next free order.
    ModeID = args.toInt();
    const auto mode = ModeID > 0 ? settings::ReadSecurityMode(Context().Database(), ModeID) : std::nullopt;
    if (!mode) {
        ModeID = 0;
        editOrder->setText(QString::number(settings::NextSecurityOrder(Context().Database())));
    } else {
        editOrder->setText(QString::number(mode->OrderID));
        editName->setText(Context().Name(QStringLiteral("MacroSecurityButtonName"), QString::number(ModeID)));
        (mode->ConfirmTypeID == settings::kConfirmByPassword ? rdobtnPassword : rdobtnDialog)
            ->setChecked(true);
        ShowCurrentIcon(mode->PicName);
    }
    LoadTexts();
}

// The checks run in order and the first failing one's message is returned. Otherwise the result is
// whatever UploadMissing gives.
QString TfrmSettings_Security_Setup_Mode::CheckInput() const {
    if (!ui::CheckIntInput(editOrder->text(), false, 0, 0, false))
        return Context().Text(QStringLiteral("Settings_Room"), QStringLiteral("00006"),
                              QStringLiteral("Please enter a whole number as the order."));
    if (editName->text().trimmed().isEmpty())
        return Context().Text(QStringLiteral("MSG_New"), QStringLiteral("00039"),
                              QStringLiteral("Please enter a name."));
    if (CurrentIcon.isEmpty())
        return Context().Text(QStringLiteral("Settings_Room"), QStringLiteral("00005"),
                              QStringLiteral("Please choose an icon."));
    return UploadMissing();
}

bool TfrmSettings_Security_Setup_Mode::SaveRecord() {
    settings::SecurityMode mode;
    mode.ID = ModeID;
    mode.OrderID = editOrder->text().toInt();
    // A new mode saved with neither radio ticked is stored as kConfirmByDialog.
    mode.ConfirmTypeID =
        rdobtnPassword->isChecked() ? settings::kConfirmByPassword : settings::kConfirmByDialog;
    data::FileSet files;
    mode.PicName = IconToStore(files);
    // An empty icon name stops the save before anything is written.
    if (mode.PicName.isEmpty()) return false;
    // The name's key is left empty here and filled inside the callback once the mode ID is known.
    std::vector<page::NameWrite> name{{QStringLiteral("MacroSecurityButtonName"), {}, editName->text()}};
    // ModeID is put back if the save fails. Otherwise an insert that succeeded before a later step
    // failed would leave the new ID behind, and the next attempt would update instead of insert.
    const int before = ModeID;
    const bool saved = Context().SaveWithNames(
        [&] {
            if (!OfferUploadedIcon(mode.PicName)) return false;
            if (ModeID > 0) {
                if (!settings::UpdateSecurityMode(Context().Database(), mode)) return false;
            } else {
                const auto id = settings::InsertSecurityMode(Context().Database(), mode);
                if (!id) return false;
                ModeID = *id;
            }
            // After an insert that gives ID 12, for example, the name is stored under key "12".
            name.front().key = QString::number(ModeID);
            return true;
        },
        name, &files);
    if (!saved) ModeID = before;
    return saved;
}
