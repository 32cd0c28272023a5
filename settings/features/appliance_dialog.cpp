/*
 * Runs the add or modify dialog for one appliance on top of IconButtonDialog, which supplies the
 * order and name fields, the icon choice and upload handling. Load picks the mode from its
 * argument, CheckInput checks the fields in a fixed order and returns the first message, and
 * SaveRecord writes the appliance row and its name together through SaveWithNames. ApplianceID is
 * shared by all three: 0 means adding, and SaveRecord sets it to the new row's ID once an insert
 * succeeds.
 */
#include "appliance_dialog.h"

#include "appliance_store.h"

#include "core/data/data_root.h"
#include "core/data/file_save.h"
#include "core/ui/input_checks.h"
#include "core/ui/language_files.h"
#include "core/ui/shared_pictures.h"

#include <QLabel>
#include <QLineEdit>

QString settings::ApplianceIconFile(const QString& name) {
    // A name that would leave the folder finds no file.
    return data::SafeJoin(ui::SkinPicture(QStringLiteral("ByMacro/Appliance")), name).value_or(QString());
}

Tfrmsettings_appliance_setup::Tfrmsettings_appliance_setup(const page::PageContext& context, QWidget* parent)
    : settings::IconButtonDialog(context, QStringLiteral("frmsettings_appliance_setup"),
                                 {settings::IconTable::Appliances,
                                  QStringLiteral("ByMacro/Appliance"),
                                  {},
                                  &settings::ApplianceIconFile},
                                 parent) {
    Build();
}

void Tfrmsettings_appliance_setup::CreateControls() {
    // The base creates editName, so the length limit can only be set after it runs.
    settings::IconButtonDialog::CreateControls();
    editName->setMaxLength(kNameLength);
}

void Tfrmsettings_appliance_setup::LoadTexts() {
    settings::IconButtonDialog::LoadTexts();
    lblTitle->setText(Text("00001", "Appliance"));
}

void Tfrmsettings_appliance_setup::Load(const page::PageArgs& args) {
    // A missing or non-numeric argument converts to 0, which means adding.
    ApplianceID = args.toInt();
    const auto appliance =
        ApplianceID > 0 ? settings::ReadAppliance(Context().Database(), ApplianceID) : std::nullopt;
    // An ID with no matching row falls back to adding: the ID is reset to 0 and the order field
    // gets the order NextApplianceOrder proposes.
    if (!appliance) {
        ApplianceID = 0;
        editOrder->setText(QString::number(settings::NextApplianceOrder(Context().Database())));
    } else {
        editOrder->setText(QString::number(appliance->OrderID));
        editName->setText(Context().Name(QStringLiteral("DBMacroAppliance"), QString::number(ApplianceID)));
        ShowCurrentIcon(appliance->PicName);
    }
    // Texts are loaded again once the fields are filled.
    LoadTexts();
}

QString Tfrmsettings_appliance_setup::CheckInput() const {
    const auto room = [this](const char* key, const char* fallback) {
        return Context().Text(QStringLiteral("Settings_Room"), QString::fromLatin1(key),
                              QString::fromLatin1(fallback));
    };
    if (!ui::CheckIntInput(editOrder->text(), false, 0, 0, false))
        return room("00006", "Please enter a whole number as the order.");
    // Zero passes the whole-number check above, so it is refused separately.
    if (editOrder->text().toInt() == 0) return room("00003", "The order must not be 0.");
    if (editName->text().isEmpty()) return room("00004", "Please enter a name.");
    if (CurrentIcon.isEmpty()) return room("00005", "Please choose a picture.");
    // Order, name and picture have all passed, so what UploadMissing returns is the answer.
    return UploadMissing();
}

bool Tfrmsettings_appliance_setup::SaveRecord() {
    data::FileSet files;
    settings::Appliance appliance{ApplianceID, editOrder->text().toInt(), IconToStore(files)};
    // With no picture to store, nothing is written.
    if (appliance.PicName.isEmpty()) return false;
    std::vector<page::NameWrite> name{{QStringLiteral("DBMacroAppliance"), {}, editName->text()}};
    const int before = ApplianceID;
    const bool saved = Context().SaveWithNames(
        [&] {
            if (!OfferUploadedIcon(appliance.PicName)) return false;
            if (ApplianceID > 0) {
                if (!settings::UpdateAppliance(Context().Database(), appliance)) return false;
            } else {
                const auto id = settings::InsertAppliance(Context().Database(), appliance);
                if (!id) return false;
                ApplianceID = *id;
            }
            // The name's key is the ID, which for a new appliance is known only after the insert,
            // so it is filled in here inside the write.
            name.front().key = QString::number(ApplianceID);
            return true;
        },
        name, &files);
    // A failed save restores the ID the dialog started with. A dialog that was adding stays in add
    // mode even if the insert itself succeeded.
    if (!saved) ApplianceID = before;
    return saved;
}
