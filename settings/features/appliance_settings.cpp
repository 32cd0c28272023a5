/*
 * Shows the appliances in a list page with add, modify and delete, and beside the list the picture
 * and name of the chosen row and a command-rows panel. The panel's owner is the pair picked in two
 * combos: the appliance combo, refilled by the same read that fills the grid, and the on/off
 * action combo, filled once in FormCreate. Both combos reload the panel on any index change, so
 * every refill made in code blocks their signals and then calls LoadRows by hand where needed.
 */
#include "appliance_settings.h"

#include "appliance_dialog.h"
#include "appliance_store.h"

#include "core/page/page_ids.h"
#include "core/ui/controls.h"
#include "core/ui/form_layout.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/widgets.h"
#include "settings/objects/command_rows_panel.h"

#include <QComboBox>
#include <QLabel>
#include <QTableWidget>

namespace {
const QString kApplianceSection = QStringLiteral("frmsettings_appliance");
// Object kind handed to the command-rows panel with every owner; the owner's two values are the
// appliance ID and the on/off action ID.
constexpr int kApplianceKind = 14;

// Both combos share this look: a white background and design font 16.
QComboBox* Combo(QWidget* parent, const QString& name, const QRect& place) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setGeometry(place);
    combo->setStyleSheet(QStringLiteral("QComboBox { background: white; }"));
    ui::SetDesignFont(combo, ui::DesignFont(16));
    return combo;
}
} // namespace

Tfrmsettings_appliance::Tfrmsettings_appliance(const page::PageContext& context, QWidget* parent)
    : page::ListPage(
          context, QStringLiteral("frmsettings_appliance"), page::Chrome::FullPageWithClose(),
          {{QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Order"), QStringLiteral("Picture")},
           {0, 0.20, 0.30, 0.20, 0.29}},
          parent) {
    // The arrows wrap round (with no row chosen they start from the first).
    SetRules({.wrapArrows = true});
    Build();
}

// Appliance names are not in the table: they are looked up by ID in the DBMacroAppliance names, so
// the grid, the combo and the label show the same text.
QString Tfrmsettings_appliance::Name(int id) const {
    return Context().Name(QStringLiteral("DBMacroAppliance"), QString::number(id));
}

// The base class makes the grid and the Add, Modify and Delete controls, which are only placed
// here, so the base call has to come first.
void Tfrmsettings_appliance::CreateControls() {
    page::ListPage::CreateControls();
    List()->SetNameColumn(2);
    strgrid->setGeometry(12, 72, 330, 360);
    imgAdd->setGeometry(12, 444, 104, 56);
    lblAdd->setGeometry(12, 444, 104, 56);
    imgModify->setGeometry(125, 444, 104, 56);
    lblModify->setGeometry(125, 444, 104, 56);
    imgDelete->setGeometry(238, 444, 104, 56);
    lblDelete->setGeometry(238, 444, 104, 56);
    Image3->setGeometry(270, 512, 32, 44);
    Image4->setGeometry(306, 512, 32, 44);
    imgCurPic = ui::MakeImage(this, QStringLiteral("imgCurPic"), {12, 512, 90, 90});
    lblCurName =
        ui::MakeLabel(this, QStringLiteral("lblCurName"), {110, 540, 150, 30}, ui::TextLook(16, true));
    cboAppliance = Combo(this, QStringLiteral("cboAppliance"), {356, 72, 320, 36});
    cboControlType = Combo(this, QStringLiteral("cboControlType"), {690, 72, 200, 36});
    rows = page::AddPanel<settings::CommandRowsPanel>(this, this, QStringLiteral("panObjects"),
                                                      QRect(356, 116, 656, 524));
}

void Tfrmsettings_appliance::ConnectHandlers() {
    page::ListPage::ConnectHandlers();
    for (QComboBox* combo : {cboAppliance, cboControlType})
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { LoadRows(); });
}

void Tfrmsettings_appliance::FormCreate() {
    // Blocked so that adding the first item, which makes it current, does not call LoadRows before
    // the appliance combo is filled; each item keeps its action ID as data, and the fallback text
    // is On for ID 1 and Off for any other.
    cboControlType->blockSignals(true);
    for (int id : settings::ReadOnOffTypes(Context().Database()))
        cboControlType->addItem(Context().Text(QStringLiteral("on_off_define"), QString::number(id),
                                               id == 1 ? QStringLiteral("On") : QStringLiteral("Off")),
                                id);
    cboControlType->blockSignals(false);
    page::ListPage::FormCreate();
    rows->LoadPictures();
    // Called by hand because the blocked action combo sent no change signal.
    LoadRows();
}

void Tfrmsettings_appliance::LoadTexts() {
    page::ListPage::LoadTexts();
    lblTitle->setText(
        Context().Text(kApplianceSection, QStringLiteral("lblTitle"), QStringLiteral("Appliance settings")));
    ui::SetGridHeader(
        strgrid, {QStringLiteral("ID"),
                  Context().Text(kApplianceSection, QStringLiteral("00001"), QStringLiteral("Name")),
                  Context().Text(kApplianceSection, QStringLiteral("00002"), QStringLiteral("Order")),
                  Context().Text(kApplianceSection, QStringLiteral("00003"), QStringLiteral("Picture"))});
    const auto pub = [this](const char* key, const char* fallback) {
        return Context().Text(QStringLiteral("public"), QString::fromLatin1(key),
                              QString::fromLatin1(fallback));
    };
    lblAdd->setText(pub("00012", "Add..."));
    lblModify->setText(pub("00013", "Modify..."));
    lblDelete->setText(pub("00014", "Delete"));
    if (lblClose) lblClose->setText(pub("00002", "Back"));
}

std::vector<ui::GridRow> Tfrmsettings_appliance::ReadRows() {
    std::vector<ui::GridRow> result;
    // The appliance chosen before the refill, by ID, so that it stays chosen while it is still in
    // use.
    const QVariant chosen = cboAppliance->currentData();
    cboAppliance->blockSignals(true);
    cboAppliance->clear();
    for (const settings::Appliance& a : settings::ReadAppliances(Context().Database())) {
        // Example: Appliance{5, 2, "tv.png"} gives key 5 and cells "5", the name of 5, "2" and
        // "tv.png".
        result.push_back({a.ID, {QString::number(a.ID), Name(a.ID), QString::number(a.OrderID), a.PicName}});
        cboAppliance->addItem(Name(a.ID), a.ID);
    }
    const int index = cboAppliance->findData(chosen);
    // When the old appliance is gone (deleted, or none was chosen) the first one is taken; with
    // signals still blocked the panel is not reloaded here.
    cboAppliance->setCurrentIndex(index >= 0 ? index : 0);
    cboAppliance->blockSignals(false);
    return result;
}

void Tfrmsettings_appliance::RowChosen() {
    // The panel is reloaded for the combos' pair, not for the chosen grid row.
    lsvApplianceClick();
    LoadRows();
}

bool Tfrmsettings_appliance::EditRow(std::optional<int> key) {
    // A new appliance opens the setup page with key 0; the result is true only when that page was
    // accepted.
    return Context().OpenPage(page::id::kSettingsApplianceSetup, this, key.value_or(0)) == QDialog::Accepted;
}

bool Tfrmsettings_appliance::DeleteRow(int key) {
    return settings::DeleteAppliance(Context().Database(), key);
}

QString Tfrmsettings_appliance::DeleteQuestion() const {
    // The list names the chosen appliance after it.
    return Context().Text(QStringLiteral("Schedule"), QStringLiteral("00021"),
                          QStringLiteral("Do you really want to delete it?"));
}

void Tfrmsettings_appliance::lsvApplianceClick() {
    const std::optional<int> id = SelectedKey();
    // No chosen row, or no such appliance in the table, clears the label and the picture.
    const auto appliance = id ? settings::ReadAppliance(Context().Database(), *id) : std::nullopt;
    if (!appliance) {
        lblCurName->clear();
        imgCurPic->SetPicture({});
        return;
    }
    lblCurName->setText(Name(appliance->ID));
    // A picture that cannot be loaded is cleared while the name stays.
    if (!ui::LoadImagePicture(imgCurPic, settings::ApplianceIconFile(appliance->PicName)))
        imgCurPic->SetPicture({});
}

void Tfrmsettings_appliance::LoadRows() {
    // An empty combo, for example with no appliances in use, leaves the panel with no owner.
    if (cboAppliance->currentIndex() < 0 || cboControlType->currentIndex() < 0) {
        rows->SetOwner(std::nullopt);
        return;
    }
    // Example: appliance 3 with action 1 gives the owner {14, {3, 1}}, shown with the two combo
    // texts.
    rows->SetOwner(
        settings::CommandOwner{kApplianceKind,
                               {cboAppliance->currentData().toInt(), cboControlType->currentData().toInt()}},
        {cboAppliance->currentText(), cboControlType->currentText()});
}
