/*
 * Holds two pages for community links. The list page shows the links of the category chosen in
 * cboType: categories come from Community_define with names from the language file, and the chosen
 * category's ID maps to a link table through CommunityLinkTable. Add and Modify open the link page
 * with that table and the link's ID, 0 for a new one; that page fills its fields from the table,
 * checks them and inserts or updates the link. A category with no table gives an empty list and no
 * editor.
 */
#include "community_settings.h"

#include "features_log.h"

#include "core/data/community_links.h"
#include "core/data/database.h"
#include "core/data/failure_note.h"
#include "core/page/page_ids.h"
#include "core/ui/controls.h"
#include "core/ui/form_layout.h"
#include "core/ui/language_files.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>

namespace {

// Language section of the category names, keyed by category ID; kMessages holds this page's
// messages.
const QString kNames = QStringLiteral("settings_of_community");
const QString kMessages = QStringLiteral("MSG_New");

QLineEdit* CommunityField(QWidget* parent, const char* name, const QRect& place, int maxLength) {
    return ui::MakeTextField(parent, QLatin1String(name), place, 20, maxLength);
}

} // namespace

// ---- The list ----------------------------------------------------------------------

TfrmSettings_Community::TfrmSettings_Community(const page::PageContext& context, QWidget* parent)
    : page::ListPage(context, QStringLiteral("frmSettings_Community"), page::Chrome::FullPageWithClose(),
                     {{QStringLiteral("Display order"), QStringLiteral("Name"), QStringLiteral("URL"),
                       QStringLiteral("ID")},
                      {0, 0.18, 0.25, 0.47, 0.08},
                      15},
                     parent) {
    // An added link is chosen, so that its fields can be changed at once.
    SetRules({.chooseAdded = true});
    Build();
}

void TfrmSettings_Community::CreateControls() {
    page::ListPage::CreateControls();
    cboType = new QComboBox(this);
    cboType->setObjectName(QStringLiteral("cboType"));
    cboType->setGeometry(12, 72, 400, 40);
    ui::SetDesignFont(cboType, ui::DesignFont(20, true));
    strgrid->setGeometry(12, 122, 812, 510);
    List()->SetNameColumn(2);
}

void TfrmSettings_Community::ConnectHandlers() {
    page::ListPage::ConnectHandlers();
    // activated fires only on a user's choice, not when code sets the index, so FormCreate calls
    // cboTypeClick itself.
    connect(cboType, &QComboBox::activated, this, &TfrmSettings_Community::cboTypeClick);
}

void TfrmSettings_Community::FormCreate() {
    // Categories are loaded and the first one chosen, which sets category_ and fills the grid,
    // before the base FormCreate runs.
    LoadCommunityCategories();
    if (cboType->count() > 0) cboType->setCurrentIndex(0);
    cboTypeClick();
    page::ListPage::FormCreate();
}

void TfrmSettings_Community::LoadTexts() {
    page::ListPage::LoadTexts();
    // The Name header is shared with the camera page's section; the URL and ID headers stay
    // untranslated.
    ui::SetGridHeader(strgrid, {Context().Text(QStringLiteral("frmSettings_Community"),
                                               QStringLiteral("00001"), QStringLiteral("Display order")),
                                Context().Text(QStringLiteral("frmsettings_camera"), QStringLiteral("00001"),
                                               QStringLiteral("Name")),
                                QStringLiteral("URL"), QStringLiteral("ID")});
    lblTitle->setText(Context().Text(QStringLiteral("frmSettings_Community"), QStringLiteral("lblTitle"),
                                     QStringLiteral("Community")));
    lblAdd->setText(
        Context().Text(QStringLiteral("Public"), QStringLiteral("00012"), QStringLiteral("Add...")));
    lblModify->setText(
        Context().Text(QStringLiteral("Public"), QStringLiteral("00013"), QStringLiteral("Modify...")));
    lblDelete->setText(
        Context().Text(QStringLiteral("Public"), QStringLiteral("00014"), QStringLiteral("Delete")));
    if (lblClose)
        lblClose->setText(
            Context().Text(QStringLiteral("Public"), QStringLiteral("00002"), QStringLiteral("Back")));
}

void TfrmSettings_Community::LoadCommunityCategories() {
    // The combo and categories_ are cleared and filled together, so item n of the combo is
    // categories_[n].
    cboType->clear();
    categories_.clear();
    QSqlQuery query(Context().Database());
    // Ordered by Remark as stored, which may differ from the order of the names shown when the
    // language file has them.
    if (!data::PrepareExec(query,
                           QStringLiteral("select ID, Remark from Community_define order by Remark"))) {
        qCWarning(lcFeatures) << "the community categories could not be read:" << query.lastError().text();
        return;
    }
    // Once the section exists every name is read from it; otherwise each Remark is shown and
    // written in, so the next load reads the file.
    const bool named = LanguageFiles.TextIni.SectionExists(kNames);
    while (query.next()) {
        const int id = query.value(0).toInt();
        QString name;
        if (named) {
            name = LanguageFiles.TextIni.ReadString(kNames, QString::number(id));
        } else {
            name = query.value(1).toString();
            // Seeded on the way: a name that cannot be written is shown
            // from the database all the same.
            const data::UnwatchedStep onTheWay;
            // Example: category 3 with Remark News is shown as News and written under key 3.
            ui::WriteLanguageText(kNames, QString::number(id), name);
        }
        cboType->addItem(name);
        categories_.emplace_back(id, name);
    }
}

void TfrmSettings_Community::cboTypeClick() {
    const QString chosen = cboType->currentText();
    // The category is found by its text, so of two categories with the same name the first always
    // wins; text with no match keeps the current list.
    const auto found = std::find_if(categories_.begin(), categories_.end(),
                                    [&chosen](const auto& c) { return c.second == chosen; });
    if (found == categories_.end()) return;
    category_ = found->first;
    // Another category's list starts at its first link.
    FillGrid();
    List()->ChooseFirst();
}

QString TfrmSettings_Community::CurrentTable() const {
    return data::CommunityLinkTable(category_);
}

std::vector<ui::GridRow> TfrmSettings_Community::ReadRows() {
    std::vector<ui::GridRow> rows;
    const QString table = CurrentTable();
    // A category with no link table shows an empty list.
    if (table.isEmpty()) return rows;
    // The key is the link ID; the cells are display order, name, URL and ID.
    for (const data::Link& link : data::ReadLinks(Context().Database(), table))
        rows.push_back(
            {link.ID, {QString::number(link.OrderID), link.Remark, link.URL, QString::number(link.ID)}});
    return rows;
}

bool TfrmSettings_Community::EditRow(std::optional<int> key) {
    if (CurrentTable().isEmpty()) return false;
    // A linkID of 0 tells the link page to add a new link.
    const features::CommunityLinkArgs args{CurrentTable(), key.value_or(0)};
    // True only when the link page was accepted.
    return Context().OpenPage(page::id::kSettingsCommunityLink, this, page::MakeArgs(args)) ==
           QDialog::Accepted;
}

bool TfrmSettings_Community::DeleteRow(int key) {
    return data::DeleteLink(Context().Database(), CurrentTable(), key);
}

QString TfrmSettings_Community::DeleteQuestion() const {
    // The list names the chosen link after it.
    return Context().Text(kMessages, QStringLiteral("00081"), QStringLiteral("Delete this link?"));
}

QString TfrmSettings_Community::NothingChosenText() const {
    return Context().Text(kMessages, QStringLiteral("00080"), QStringLiteral("Please choose a link first."));
}

// ---- The editor ---------------------------------------------------------------------

TfrmSettings_Community_Link::TfrmSettings_Community_Link(const page::PageContext& context, QWidget* parent)
    : page::FormPage(context, QStringLiteral("frmSettings_Community_Link"),
                     page::Chrome::FullPageWithClose().WithTitle(), parent) {
    Build();
}

void TfrmSettings_Community_Link::CreateControls() {
    const auto look = ui::TextLook(20, true, Qt::AlignRight | Qt::AlignVCenter);
    ui::MakeLabel(this, QStringLiteral("lblName"), {60, 150, 220, 40}, look, QStringLiteral("Name:"));
    ui::MakeLabel(this, QStringLiteral("lblURL"), {60, 210, 220, 40}, look, QStringLiteral("URL:"));
    ui::MakeLabel(this, QStringLiteral("lblDisplayOrderID"), {60, 270, 220, 40}, look,
                  QStringLiteral("Display order:"));
    // The name is limited to kLinkRemarkLength and the order to 9 characters, which keeps any
    // 9-digit number, at most 999999999, inside int.
    editName = CommunityField(this, "editName", {290, 150, 300, 40}, data::kLinkRemarkLength);
    editURL = CommunityField(this, "editURL", {290, 210, 680, 40}, 0);
    editDisplayOrderID = CommunityField(this, "editDisplayOrderID", {290, 270, 140, 40}, 9);
    // The save button is found again by its object name imgSave in ConnectHandlers and FormCreate,
    // so the name must stay.
    ui::MakeTouchButton(this, QStringLiteral("imgSave"), QStringLiteral("lblSave"), {290, 350, 220, 70},
                        ui::TextLook(20, true, Qt::AlignCenter));
}

void TfrmSettings_Community_Link::ConnectHandlers() {
    WireSave(ui::FindTouchButton(this, QStringLiteral("imgSave")));
}

void TfrmSettings_Community_Link::FormCreate() {
    ui::LoadBlankButtonPicture(ui::FindTouchButton(this, QStringLiteral("imgSave"))->Picture());
}

// The URL label keeps the text it was made with.
void TfrmSettings_Community_Link::LoadTexts() {
    lblTitle->setText(Context().Text(QStringLiteral("frmSettings_Community"), QStringLiteral("lblTitle"),
                                     QStringLiteral("Community")));
    findChild<QLabel*>(QStringLiteral("lblName"))
        ->setText(Context().Text(QStringLiteral("frmsettings_camera"), QStringLiteral("00001"),
                                 QStringLiteral("Name")) +
                  QStringLiteral(":"));
    findChild<QLabel*>(QStringLiteral("lblDisplayOrderID"))
        ->setText(Context().Text(QStringLiteral("frmSettings_Community"), QStringLiteral("00001"),
                                 QStringLiteral("Display order")) +
                  QStringLiteral(":"));
    findChild<QLabel*>(QStringLiteral("lblSave"))
        ->setText(Context().Text(QStringLiteral("Public"), QStringLiteral("00032"), QStringLiteral("Save")));
}

void TfrmSettings_Community_Link::Load(const page::PageArgs& args) {
    args_ = page::ArgsAs<features::CommunityLinkArgs>(args);
    // A new link leaves all fields empty.
    if (args_.linkID == 0) return;
    // The link is found by scanning the table's links; an ID not among them leaves the fields
    // empty.
    for (const data::Link& link : data::ReadLinks(Context().Database(), args_.table))
        if (link.ID == args_.linkID) {
            editName->setText(link.Remark);
            editURL->setText(link.URL);
            editDisplayOrderID->setText(QString::number(link.OrderID));
        }
}

QString TfrmSettings_Community_Link::CheckInput() const {
    // The checks run in order and the first failing one's message is returned; empty text means
    // the input passed.
    const QString name = editName->text();
    if (name.isEmpty())
        return Context().Text(kMessages, QStringLiteral("00076"), QStringLiteral("Please enter the name."));
    if (editURL->text().isEmpty())
        return Context().Text(kMessages, QStringLiteral("00077"),
                              QStringLiteral("Please enter the address."));
    // Letter case counts: "News" and "news" are two names.
    for (const data::Link& link : data::ReadLinks(Context().Database(), args_.table))
        if (link.ID != args_.linkID && link.Remark == name)
            return Context().Text(kMessages, QStringLiteral("00078"),
                                  QStringLiteral("This name is used already."));
    bool ok = false;
    // Surrounding spaces are dropped, so " 7 " is 7; empty or non-numeric text fails, and -1 is
    // refused while other negatives such as -2 pass.
    const int order = editDisplayOrderID->text().trimmed().toInt(&ok);
    if (!ok || order == -1)
        return Context().Text(kMessages, QStringLiteral("00079"),
                              QStringLiteral("Please enter a whole number."));
    return {};
}

bool TfrmSettings_Community_Link::SaveRecord() {
    // The order is parsed the same way CheckInput did, so it is the number that passed the check.
    const data::Link link{args_.linkID, editName->text(), editURL->text(),
                          editDisplayOrderID->text().trimmed().toInt()};
    // A known link is updated; a new one counts as saved when the insert returns an ID.
    if (args_.linkID != 0) return data::UpdateLink(Context().Database(), args_.table, link);
    return data::InsertLink(Context().Database(), args_.table, link).has_value();
}

QString TfrmSettings_Community_Link::SaveFailedText() const {
    // The public Failed. text, passed through WithSaveFailureReason.
    return WithSaveFailureReason(
        Context().Text(QStringLiteral("Public"), QStringLiteral("00004"), QStringLiteral("Failed.")));
}
