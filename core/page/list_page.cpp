/*
 * Implements the list page on top of a RecordList. CreateControls builds the list with the rules
 * set before Build, feeds it from the subclass's ReadRows, and makes the add, modify and delete
 * buttons and the two arrow pictures. Handlers call the subclass's EditRow and DeleteRow and set
 * Changed only when these report success. done then turns Changed into ChangedResult, so the
 * opener learns of any change made during the visit.
 */
#include "list_page.h"

#include "page_ids.h"

#include "core/ui/controls.h"
#include "core/ui/notifier.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QLabel>
#include <QTableWidget>
#include <algorithm>

namespace page {

ListPage::ListPage(const PageContext& context, const QString& formName, const Chrome& chrome, Columns columns,
                   QWidget* parent)
    : Page(context, formName, Chrome(chrome).WithTitle(), parent), columns_(std::move(columns)) {}

ListPage::~ListPage() = default;

void ListPage::CreateControls() {
    // One column more than the headers, for the fixed column 0: three headers give four columns.
    // rules_ is read here, which is why SetRules must come before Build.
    list_ = new RecordList(*this, this, "strgrid", {12, 72, 812, 560}, int(columns_.headers.size()) + 1,
                           columns_.pixelSize, rules_);
    list_->SetReader([this] { return ReadRows(); });
    strgrid = list_->Grid();
    const ui::LabelLook look = ui::TextLook(18, true, Qt::AlignCenter);
    // Makes one button, stores its picture and caption in the page's fields, and calls the given
    // member handler on a click.
    auto button = [this, &look](const char* picture, const char* caption, const QRect& place,
                                ui::TImage** image, QLabel** label, void (ListPage::*handler)()) {
        ui::TouchButton* b = ui::MakeTouchButton(this, picture, caption, place, look);
        *image = b->Picture();
        *label = b->Caption();
        b->OnClick([this, handler] { (this->*handler)(); });
    };
    button("imgAdd", "lblAdd", {846, 90, 166, 64}, &imgAdd, &lblAdd, &ListPage::imgAddClick);
    button("imgModify", "lblModify", {846, 170, 166, 64}, &imgModify, &lblModify, &ListPage::imgModifyClick);
    button("imgDelete", "lblDelete", {846, 250, 166, 64}, &imgDelete, &lblDelete, &ListPage::imgDeleteClick);
    Image3 = ui::MakeTileImage(this, "Image3", {894, 360, 70, 44});
    Image4 = ui::MakeTileImage(this, "Image4", {894, 430, 70, 44});
}

void ListPage::ConnectHandlers() {
    connect(Image3, &ui::TImage::clicked, this, &ListPage::Image3Click);
    connect(Image4, &ui::TImage::clicked, this, &ListPage::Image4Click);
    connect(list_, &RecordList::rowActivated, this, [this] { imgModifyClick(); });
    connect(list_, &RecordList::rowChosen, this, [this] { RowChosen(); });
}

void ListPage::FormCreate() {
    ui::LoadImagePicture(Image3, ui::SkinPicture("PublicPic/up.jpg"));
    ui::LoadImagePicture(Image4, ui::SkinPicture("PublicPic/down.jpg"));
    for (ui::TImage* button : {imgAdd, imgModify, imgDelete})
        ui::LoadBlankButtonPicture(button);
    FillGrid();
    // Reset after the first fill, so the initial read does not count as a change.
    Changed = false;
}

void ListPage::LoadTexts() {
    ui::SetGridHeader(strgrid, columns_.headers);
    ui::SizeGridColumns(strgrid, columns_.shares);
    if (lblBack) lblBack->setText(Context().Text("Public", "00000"));
}

void ListPage::FillGrid() {
    list_->Refill();
}

std::optional<int> ListPage::SelectedKey() const {
    return list_->ChosenKey();
}

void ListPage::imgAddClick() {
    // A null key asks the editor for a new row; nothing is refilled when it did not save.
    if (!EditRow(std::nullopt)) return;
    Changed = true;
    list_->RefillAfterAdd();
}

void ListPage::imgModifyClick() {
    const std::optional<int> key = SelectedKey();
    // Without a chosen row, or when the editor did not save, the grid and Changed stay as they
    // were.
    if (!key || !EditRow(*key)) return;
    Changed = true;
    FillGrid();
}

void ListPage::imgDeleteClick() {
    // Changed is set only when DeleteChosen answers true.
    if (list_->DeleteChosen(
            DeleteQuestion(), [this](int key) { return DeleteRow(key); }, NothingChosenText()))
        Changed = true;
}

void ListPage::Image3Click() {
    list_->MoveUp();
}
void ListPage::Image4Click() {
    list_->MoveDown();
}

int ListPage::ChangedResult() const {
    return result::kDataChanged;
}

void ListPage::done(int result) {
    // Page::done may replace the result again with kDataChanged when its own dataChanged_ is set.
    Page::done(Changed ? ChangedResult() : result);
}

} // namespace page
