/*
 * Dialog for adding or modifying one macro button, built on IconButtonDialog with the MacroButtons
 * icon table. Load reads the button by ID and fills order, name and icon, or falls back to adding
 * with the next free order. CheckInput refuses a blank name, a non-integer order or a missing
 * icon. SaveRecord writes the table row and the names-file entry in one SaveWithNames step and
 * calls OfferUploadedIcon first. ButtonID decides between adding and modifying throughout.
 */
#include "macro_button_dialog.h"

#include "macro_button_settings.h"
#include "macro_button_store.h"

#include "core/data/file_save.h"
#include "core/ui/input_checks.h"
#include "core/ui/language_files.h"
#include "core/ui/shared_pictures.h"

#include <QLabel>
#include <QLineEdit>

Tfrmsettings_Macro_buttons_setup::Tfrmsettings_Macro_buttons_setup(const page::PageContext& context,
                                                                   QWidget* parent)
    : settings::IconButtonDialog(context, QStringLiteral("frmsettings_Macro_buttons_setup"),
                                 {settings::IconTable::MacroButtons, QStringLiteral("ByMacro/MacroButtons"),
                                  QStringLiteral("Macro buttons"), &ui::GetMacroButtonIconFile},
                                 parent) {
    Build();
}

void Tfrmsettings_Macro_buttons_setup::LoadTexts() {
    settings::IconButtonDialog::LoadTexts();
    // The title follows ButtonID, so Load calls LoadTexts again once it has settled the ID.
    lblTitle->setText(ButtonID > 0 ? Context().Text(QStringLiteral("MSG_New"), QStringLiteral("00093"),
                                                    QStringLiteral("Modify macro button"))
                                   : Context().Text(QStringLiteral("MSG_New"), QStringLiteral("00092"),
                                                    QStringLiteral("New macro button")));
}

void Tfrmsettings_Macro_buttons_setup::Load(const page::PageArgs& args) {
    ButtonID = args.toInt();
    // An ID of 0 or below and an ID whose row is missing both leave button empty and take the add
    // branch.
    const auto button =
        ButtonID > 0 ? settings::ReadMacroButton(Context().Database(), ButtonID) : std::nullopt;
    if (!button) {
        // Reset so that a missing ID, for example 12, is saved as a new button.
        ButtonID = 0;
        // Suggests the highest stored OrderID + 1; for example, orders 1 to 3 give 4.
        editOrder->setText(QString::number(settings::NextMacroButtonOrder(Context().Database())));
    } else {
        editOrder->setText(QString::number(button->OrderID));
        editName->setText(settings::MacroButtonName(Context(), ButtonID));
        ShowCurrentIcon(button->PicName);
    }
    LoadTexts();
}

QString Tfrmsettings_Macro_buttons_setup::CheckInput() const {
    if (editName->text().trimmed().isEmpty()) return Text("00001", "Please enter the name.");
    if (!ui::CheckIntInput(editOrder->text(), false, 0, 0, false))
        return Context().Text(QStringLiteral("Settings_Room"), QStringLiteral("00006"),
                              QStringLiteral("Please enter a whole number as the order."));
    if (CurrentIcon.isEmpty()) return Text("00005", "Please choose an icon.");
    return UploadMissing();
}

bool Tfrmsettings_Macro_buttons_setup::SaveRecord() {
    data::FileSet files;
    // IconToStore may add files to files for the save. An empty PicName from it stops the save
    // before anything is written.
    settings::MacroButton button{ButtonID, editOrder->text().toInt(), IconToStore(files)};
    if (button.PicName.isEmpty()) return false;
    std::vector<page::NameWrite> name{{QStringLiteral("MacroButtonsName"), {}, editName->text()}};
    // Kept so that a failed save can undo an ID the insert assigned inside the step.
    const int before = ButtonID;
    const bool saved = Context().SaveWithNames(
        [&] {
            if (!OfferUploadedIcon(button.PicName)) return false;
            if (ButtonID > 0) {
                if (!settings::UpdateMacroButton(Context().Database(), button)) return false;
            } else {
                const auto id = settings::InsertMacroButton(Context().Database(), button);
                if (!id) return false;
                ButtonID = *id;
            }
            // The key is set inside the step because a new button's ID exists only after the
            // insert. For example, new button 7 gets key "7", the plain form that MacroButtonName
            // tries first.
            name.front().key = QString::number(ButtonID);
            return true;
        },
        name, &files);
    // A failed save restores the earlier ID, so a retry adds again rather than targeting the ID
    // from the failed attempt.
    if (!saved) ButtonID = before;
    return saved;
}
