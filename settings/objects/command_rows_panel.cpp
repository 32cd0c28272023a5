/*
 * Shows one owner's command rows in a RecordList, with a total label and seven touch buttons in
 * one row. The list's reader pulls the owner's rows from the store and turns each into grid cells
 * keyed by ObjectID, so ticks and keys are ObjectIDs. SetOwner stores the owner, key texts and
 * picture, then refills. Add and Modify open pages with those arguments and refill when the result
 * reports changed data. Delete and Paste write through OwnerPage().Write and refill on success,
 * and Copy fills CommandClipboard, which Paste reads.
 */
#include "command_rows_panel.h"

#include "command_row_cells.h"

#include "core/page/page_ids.h"
#include "core/ui/controls.h"
#include "core/ui/form_layout.h"
#include "core/ui/notifier.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/ui_state.h"

#include <QLabel>
#include <QTableWidget>

namespace settings {

namespace {
// The text section that ZoneText reads memos and the delete question from.
const QString kZoneConfig = QStringLiteral("frmSettingsForZoneConfig");
}

CommandRowsPanel::CommandRowsPanel(page::Page* page, QWidget* parent, const QString& name, const QRect& place)
    : page::Panel(page, parent, name, place) {}

void CommandRowsPanel::CreateControls() {
    // The list takes all but the bottom 120 pixels. It has kCommandCells + 1 columns, one per
    // share that LoadTexts passes to SetColumns.
    const QSize size = geometry().size();
    // A list of one row comes ticked, so that Modify and Delete act on it.
    objects = new page::RecordList(OwnerPage(), this, QStringLiteral("lsvObject"),
                                   {0, 0, size.width(), size.height() - 120}, kCommandCells + 1, 14,
                                   {.ticks = true, .tickSingleRow = true});
    objects->SetReader([this] {
        // Without an owner the reader yields no rows, so the list and its count show empty.
        std::vector<ui::GridRow> rows;
        if (owner_)
            for (const TControlObject& row : ReadCommandRows(Context().Database(), *owner_))
                rows.push_back({row.ObjectID, RowCells(row)});
        return rows;
    });
    lsvObject = objects->Grid();
    // The ten columns are wider than the list: it scrolls sideways.
    lsvObject->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    const int y = size.height() - 112;
    lblTotalObjects =
        ui::MakeLabel(this, QStringLiteral("Label5"), {0, y, 120, 24},
                      ui::TextLook(15, false, Qt::AlignLeft | Qt::AlignVCenter), QStringLiteral("Total:"));
    lblTotalObjectsValue =
        ui::MakeLabel(this, QStringLiteral("lblTotalObjectsValue"), {120, y, 80, 24},
                      ui::TextLook(15, true, Qt::AlignLeft | Qt::AlignVCenter), QStringLiteral("0"));
    const auto look = ui::TextLook(14, true, Qt::AlignCenter);
    // Seven buttons with 10-pixel gaps. A width of 800 gives w = 105, buttons at x 0, 115, ...,
    // 690, and the last ends at 795.
    const int w = (size.width() - 60) / 7;
    const auto button = [&](int k, const char* picture, const char* caption) {
        return ui::MakeTouchButton(this, QString::fromLatin1(picture), QString::fromLatin1(caption),
                                   {k * (w + 10), y + 32, w, 56}, look);
    };
    btnAdd = button(0, "imgAddInObject", "Label14");
    btnModify = button(1, "imgModifyInObject", "Label15");
    btnDelete = button(2, "imgDeleteInObject", "Label16");
    btnSelAll = button(3, "imgSelAllObject", "Label18");
    btnDeselectAll = button(4, "imgDeselectAllObject", "Label19");
    btnCopy = button(5, "imgCopy", "lblCopy");
    btnPaste = button(6, "imgPaste", "lblPaste");
}

void CommandRowsPanel::ConnectHandlers() {
    btnAdd->OnClick([this] { imgAddInObjectClick(); });
    btnModify->OnClick([this] { imgModifyInObjectClick(); });
    btnDelete->OnClick([this] { imgDeleteInObjectClick(); });
    btnSelAll->OnClick([this] { imgSelAllObjectClick(); });
    btnDeselectAll->OnClick([this] { imgDeselectAllObjectClick(); });
    btnCopy->OnClick([this] { imgCopyClick(); });
    btnPaste->OnClick([this] { imgPasteClick(); });
    // A double touch has ticked its row already.
    connect(objects, &page::RecordList::rowActivated, this, [this] { imgModifyInObjectClick(); });
}

void CommandRowsPanel::LoadPictures() {
    // Each of the seven buttons gets the blank picture.
    for (ui::TouchButton* b : {btnAdd, btnModify, btnDelete, btnSelAll, btnDeselectAll, btnCopy, btnPaste})
        ui::LoadBlankButtonPicture(b->Picture());
}

void CommandRowsPanel::LoadTexts() {
    const auto pub = [this](const char* key, const char* fallback) {
        return Context().Text(QStringLiteral("public"), QString::fromLatin1(key),
                              QString::fromLatin1(fallback));
    };
    btnCopy->Caption()->setText(pub("00016", "Copy"));
    btnPaste->Caption()->setText(pub("00017", "Paste"));
    btnSelAll->Caption()->setText(pub("00018", "Select all"));
    btnDeselectAll->Caption()->setText(pub("00019", "Select none"));
    btnAdd->Caption()->setText(pub("00020", "Add"));
    btnModify->Caption()->setText(pub("00021", "Modify"));
    btnDelete->Caption()->setText(pub("00022", "Delete"));
    lblTotalObjects->setText(pub("00033", "Total:"));
    // The ten columns of a command list (object ID, order, remark, subnet,
    // device, command type, three parameters, delay) and their shares of a
    // tenth of the width; together they are wider than the list.
    QStringList captions;
    // k is zero-padded to five digits, so 23 becomes "00023". Keys 00023 to 00031 give nine
    // captions, and the tenth comes from the MSG_New section.
    for (int k = 23; k <= 31; ++k)
        captions << Context().Text(QStringLiteral("public"),
                                   QStringLiteral("%1").arg(k, 5, 10, QLatin1Char('0')));
    captions << Context().Text(QStringLiteral("MSG_New"), QStringLiteral("00097"));
    // The shares after the leading 0 add up to 1.47 of the width.
    objects->SetColumns(captions, {0, 0.10, 0.12, 0.12, 0.09, 0.09, 0.23, 0.15, 0.15, 0.22, 0.20}, true);
    // Fills the list only after its columns are set, so CreateControls must already have run.
    Reload();
}

QString CommandRowsPanel::ZoneText(const char* key, const char* fallback) const {
    return Context().Text(kZoneConfig, QString::fromLatin1(key), QString::fromLatin1(fallback));
}

void CommandRowsPanel::SetOwner(std::optional<CommandOwner> owner, const QStringList& keyTexts,
                                const QString& keyPicture) {
    // An empty optional empties the list on the refill below.
    owner_ = std::move(owner);
    keyTexts_ = keyTexts;
    keyPicture_ = keyPicture;
    Reload();
}

void CommandRowsPanel::Reload() {
    objects->Refill();
    // The count is read after Refill, so it matches the rows just read.
    lblTotalObjectsValue->setText(QString::number(objects->Count()));
}

std::vector<int> CommandRowsPanel::ListedIDs() const {
    return objects->Keys();
}

std::vector<int> CommandRowsPanel::CheckedIDs() const {
    return objects->TickedKeys();
}

void CommandRowsPanel::imgAddInObjectClick() {
    // Without an owner the add page is never opened.
    if (!owner_) return;
    const int result = Context().OpenPage(page::id::kSettingsAddRows, &OwnerPage(),
                                          page::MakeArgs(AddRowsArgs{*owner_, keyTexts_, keyPicture_}));
    if (page::result::DataChanged(result)) Reload();
}

void CommandRowsPanel::imgModifyInObjectClick() {
    // With no owner the list is empty, so this memo is shown rather than the silent owner check
    // below.
    if (objects->Count() == 0) {
        OwnerPage().AddMemo(ZoneText("00004", "There are no command rows to modify."));
        return;
    }
    const std::vector<int> checked = CheckedIDs();
    if (checked.empty()) {
        OwnerPage().AddMemo(ZoneText("00005", "Please tick the rows to modify first."));
        return;
    }
    if (!owner_) return;
    const int result =
        Context().OpenPage(page::id::kSettingsCommandEditor, &OwnerPage(),
                           page::MakeArgs(CommandEditorArgs{*owner_, keyTexts_, checked, keyPicture_}));
    if (page::result::DataChanged(result)) Reload();
}

void CommandRowsPanel::imgDeleteInObjectClick() {
    if (!owner_ || objects->Count() == 0) return;
    const std::vector<int> checked = CheckedIDs();
    if (checked.empty()) {
        OwnerPage().AddMemo(ZoneText("00001", "Please tick the rows to delete first."));
        return;
    }
    // Every '%' becomes the tick count, so 3 ticked rows give "Delete the 3 ticked rows?".
    QString question = ZoneText("00002", "Delete the % ticked rows?");
    question.replace(QLatin1Char('%'), QString::number(checked.size()));
    // Only a Yes answer goes on to delete.
    if (Context().Notify().MsgDlg(question) != ui::kIdYes) return;
    if (OwnerPage().Write([&] { return DeleteCommandRows(Context().Database(), *owner_, checked); },
                          OwnerPage().DeleteFailedLine()))
        Reload();
}

void CommandRowsPanel::imgSelAllObjectClick() {
    objects->SetAllTicked(true);
}

void CommandRowsPanel::imgDeselectAllObjectClick() {
    objects->SetAllTicked(false);
}

void CommandRowsPanel::imgCopyClick() {
    if (!owner_ || objects->Count() == 0) return;
    const std::vector<int> checked = CheckedIDs();
    // Nothing ticked: the clipboard keeps what it held.
    if (checked.empty()) return;
    // The rows come from the store, not from the grid, in the kind's copiedBy order, and they
    // replace what the clipboard held.
    CommandClipboard = CopyCommandRows(Context().Database(), *owner_, checked);
}

void CommandRowsPanel::imgPasteClick() {
    // The clipboard is left as it is after a paste, so each further paste appends the same rows
    // again with fresh ObjectIDs.
    if (!owner_ || CommandClipboard.empty()) return;
    if (OwnerPage().Write([&] { return PasteCommandRows(Context().Database(), *owner_, CommandClipboard); }))
        Reload();
}

} // namespace settings
