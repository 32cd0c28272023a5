/*
 * Lists the macro buttons in page order on a ListPage with add, modify and delete, and shows the
 * chosen button's command rows in a CommandRowsPanel to the right. ReadRows fills the grid from
 * the store and updates the total label. EditRow opens the setup dialog and counts the edit as
 * saved only when the dialog is accepted. DeleteRow removes the button through the store. Choosing
 * a row calls RowChosen, which shows that button's rows under owner kind 3. MacroButtonName
 * resolves a button's name from the names file.
 */
#include "macro_button_settings.h"

#include "macro_button_store.h"

#include "core/page/page_ids.h"
#include "core/ui/controls.h"
#include "core/ui/widgets.h"
#include "settings/objects/command_rows_panel.h"

#include <QLabel>
#include <QTableWidget>

namespace {
const QString kMacroButtonSection = QStringLiteral("frmSettings_Macro_buttons");
// The object kind for a macro button's command rows; lighting levels use 8.
constexpr int kMacroButtonKind = 3;

void Move(QWidget* control, const QRect& place) {
    control->setGeometry(place);
}
} // namespace

QString settings::MacroButtonName(const page::PageContext& context, int id) {
    // Tries the plain key first: id 7 looks up "7", and only when that is empty does it look up
    // "00007".
    const QString plain = context.Name(QStringLiteral("MacroButtonsName"), QString::number(id));
    if (!plain.isEmpty()) return plain;
    // Zero-padded to a minimum width of five in base 10; an id with more digits, such as 123456,
    // is written in full.
    return context.Name(QStringLiteral("MacroButtonsName"),
                        QStringLiteral("%1").arg(id, 5, 10, QLatin1Char('0')));
}

TfrmSettings_Macro_buttons::TfrmSettings_Macro_buttons(const page::PageContext& context, QWidget* parent)
    : page::ListPage(
          context, QStringLiteral("frmSettings_Macro_buttons"), page::Chrome::FullPageWithClose(),
          {{QStringLiteral("ID"), QStringLiteral("Order ID"), QStringLiteral("Name")}, {0, 0.20, 0.20, 0.58}},
          parent) {
    Build();
}

void TfrmSettings_Macro_buttons::CreateControls() {
    page::ListPage::CreateControls();
    // Column 3 holds the name, after the hidden key column 0 and the ID and Order ID columns.
    List()->SetNameColumn(3);
    // Places the ListPage's grid and buttons. Each picture and its caption share one rectangle, so
    // the caption lies over the picture.
    Move(strgrid, {12, 72, 330, 440});
    Move(imgAdd, {12, 524, 104, 56});
    Move(lblAdd, {12, 524, 104, 56});
    Move(imgModify, {125, 524, 104, 56});
    Move(lblModify, {125, 524, 104, 56});
    Move(imgDelete, {238, 524, 104, 56});
    Move(lblDelete, {238, 524, 104, 56});
    Move(Image3, {270, 590, 32, 44});
    Move(Image4, {306, 590, 32, 44});
    ui::MakeLabel(this, QStringLiteral("lblTotal"), {12, 600, 150, 24}, ui::TextLook(13),
                  QStringLiteral("Total:"));
    lblTotalMacro =
        ui::MakeLabel(this, QStringLiteral("lblTotalMacro"), {160, 600, 60, 24}, ui::TextLook(13, true));
    rows = page::AddPanel<settings::CommandRowsPanel>(this, this, QStringLiteral("panObjects"),
                                                      QRect(356, 72, 656, 568));
}

void TfrmSettings_Macro_buttons::ConnectHandlers() {
    page::ListPage::ConnectHandlers();
}

void TfrmSettings_Macro_buttons::FormCreate() {
    page::ListPage::FormCreate();
    rows->LoadPictures();
    // After ListPage's FormCreate, shows the rows of the chosen button, or clears the panel when
    // none is chosen.
    strgrdClick();
}

void TfrmSettings_Macro_buttons::LoadTexts() {
    page::ListPage::LoadTexts();
    lblTitle->setText(
        Context().Text(kMacroButtonSection, QStringLiteral("00001"), QStringLiteral("Macro buttons")));
    ui::SetGridHeader(
        strgrid, {QStringLiteral("ID"),
                  Context().Text(kMacroButtonSection, QStringLiteral("00006"), QStringLiteral("Order ID")),
                  Context().Text(kMacroButtonSection, QStringLiteral("00007"), QStringLiteral("Name"))});
    // lblTotal is found by object name because CreateControls keeps no pointer to it.
    findChild<QLabel*>(QStringLiteral("lblTotal"))
        ->setText(
            Context().Text(QStringLiteral("MSG_New"), QStringLiteral("00167"), QStringLiteral("Total:")));
    const auto pub = [this](const char* key, const char* fallback) {
        return Context().Text(QStringLiteral("public"), QString::fromLatin1(key),
                              QString::fromLatin1(fallback));
    };
    lblAdd->setText(pub("00012", "Add..."));
    lblModify->setText(pub("00013", "Modify..."));
    lblDelete->setText(pub("00014", "Delete"));
    if (lblClose)
        lblClose->setText(
            Context().Text(QStringLiteral("public"), QStringLiteral("00002"), QStringLiteral("Back")));
}

std::vector<ui::GridRow> TfrmSettings_Macro_buttons::ReadRows() {
    std::vector<ui::GridRow> result;
    for (const settings::MacroButton& button : settings::ReadMacroButtons(Context().Database()))
        result.push_back({button.ID,
                          {QString::number(button.ID), QString::number(button.OrderID),
                           settings::MacroButtonName(Context(), button.ID)}});
    // The total counts the rows read. It shows 0 after a failed read, because ReadMacroButtons
    // then returns an empty list.
    if (lblTotalMacro) lblTotalMacro->setText(QString::number(result.size()));
    return result;
}

bool TfrmSettings_Macro_buttons::EditRow(std::optional<int> key) {
    // A new button is opened with 0, which the dialog's Load treats as adding. Only Accepted
    // counts as saved.
    const bool saved =
        Context().OpenPage(page::id::kSettingsMacroButtonSetup, this, key.value_or(0)) == QDialog::Accepted;
    return saved;
}

bool TfrmSettings_Macro_buttons::DeleteRow(int key) {
    // The store deletes the button's command rows together with it in one transaction.
    const bool deleted = settings::DeleteMacroButton(Context().Database(), key);
    return deleted;
}

QString TfrmSettings_Macro_buttons::DeleteQuestion() const {
    // The list names the chosen button after it.
    return Context().Text(QStringLiteral("MSG_New"), QStringLiteral("00096"),
                          QStringLiteral("Do you want to delete this macro button?"));
}

int TfrmSettings_Macro_buttons::CurrentButton() const {
    // Returns 0 when nothing is chosen; stored button IDs start at 1.
    return SelectedKey().value_or(0);
}

void TfrmSettings_Macro_buttons::strgrdClick() {
    const int id = CurrentButton();
    // With no button chosen, the panel gets no owner and shows no button's rows.
    if (id <= 0) {
        rows->SetOwner(std::nullopt);
        return;
    }
    // Owner kind 3 keyed by the button ID, for example {3, {7}}, with the button's name as the
    // panel's text.
    rows->SetOwner(settings::CommandOwner{kMacroButtonKind, {id}},
                   {settings::MacroButtonName(Context(), id)});
}

void TfrmSettings_Macro_buttons::RowChosen() {
    strgrdClick();
}
