/*
 * Shows the rows of Macro_Buttons as picture tiles with captions, a page at a time, and runs a
 * touched tile's command list through the page's TouchBatch. ShowMacroPage reads every row, uses
 * kPager to place the rows of the requested page into slots, and stores each slot's command list
 * text in hints_. RunButton later hands that text to the batch. The page number is kept in the
 * tags of the two paging pictures.
 */
#include "macro_buttons.h"

#include "macro_log.h"

#include "core/bus/bus_state.h"
#include "core/data/database.h"
#include "core/page/command_lists.h"
#include "core/page/touch_batch.h"
#include "core/ui/controls.h"
#include "core/ui/selection_frame.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QLabel>
#include <QProgressBar>
#include <QSqlError>
#include <QSqlQuery>
#include <exception>

namespace {

// Maps a 1-based row index and a page number to one of the eighteen slots; ShowMacroPage and the
// paging arrows both rely on it.
constexpr ui::TilePager kPager{TfrmMacroButtons::kButtonsPerPage};

// One row of Macro_Buttons: the ID selects its caption text and its command rows, and PicName
// selects its icon file.
struct ButtonRow {
    int ID = 0;
    QString PicName;
};

page::Chrome MacroButtonsChrome() {
    page::Chrome c = page::Chrome::FullPageWithClose().WithTitle();
    c.memo.reset();
    c.backCaptionName = QStringLiteral("lblBack"); // this page's caption keeps the back button's name
    return c;
}

} // namespace

TfrmMacroButtons::TfrmMacroButtons(const page::PageContext& context, QWidget* parent)
    : page::Page(context, QStringLiteral("frmMacroButtons"), MacroButtonsChrome(), parent) {
    Build();
}

TfrmMacroButtons::~TfrmMacroButtons() = default;

void TfrmMacroButtons::CreateControls() {
    // Three rows of six, filled left to right, top to bottom.
    for (int k = 0; k < kButtonsPerPage; ++k) {
        // Column k % 6, row k / 6: slot 7 sits at x = 52 + 146 = 198, y = 84 + 182 = 266, with its
        // caption 20 pixels further left and 104 pixels lower.
        const int x = 52 + (k % 6) * 146, y = 84 + (k / 6) * 182;
        Image[k] = ui::MakeTileImage(this, QString("Image%1").arg(k + 1), {x, y, 100, 100});
        Label[k] = ui::MakeLabel(this, QString("Label%1").arg(k + 1), {x - 20, y + 104, 140, 40},
                                 ui::CaptionLook(Qt::AlignHCenter | Qt::AlignTop));
        Label[k]->setWordWrap(true);
        Image[k]->hide();
        Label[k]->hide();
    }
    imgPageUp = ui::MakeTileImage(this, "imgPageUp", {930, 200, 70, 44});
    imgPageDown = ui::MakeTileImage(this, "imgPageDown", {930, 420, 70, 44});
    gauge = page::MakeBatchGauge(this, "gauge", {262, 612, 500, 20});
    lblHint = ui::MakeLabel(this, "lblHint", {162, 636, 700, 30}, ui::TextLook(18, true, Qt::AlignCenter));
    lblHint->hide();
    // The batch is given the gauge and hint label made just above, so it must be created after
    // them.
    batch_ = std::make_unique<page::TouchBatch>(Context(), gauge, lblHint);
    frame = std::make_unique<ui::SelectionFrame>(this, "shapeLeft", "shapeRight", "shapeTop", "shapeBottom");
    for (int k = 0; k < kButtonsPerPage; ++k)
        button[k] = new ui::TouchButton(Image[k], Label[k]);
}

void TfrmMacroButtons::ConnectHandlers() {
    for (int k = 0; k < kButtonsPerPage; ++k) {
        button[k]->OnClick([this, k] { RunButton(k); });
        // Only the tile's press frames it; the frame stays after the release.
        connect(Image[k], &ui::TImage::pressed, this, [this, k] { Image1MouseDown(k); });
    }
    connect(imgPageUp, &ui::TImage::clicked, this, &TfrmMacroButtons::imgPageUpClick);
    connect(imgPageDown, &ui::TImage::clicked, this, &TfrmMacroButtons::imgPageDownClick);
}

void TfrmMacroButtons::FormCreate() {
    BusCloseFlags.BatchCancelMacro = true;
    ui::LoadImagePicture(imgPageDown, ui::SkinPicture("PublicPic/NextPage.jpg"));
    ui::LoadImagePicture(imgPageUp, ui::SkinPicture("PublicPic/LastPage.jpg"));
    batch_->Hide();
    ShowMacroPage(1);
}

void TfrmMacroButtons::LoadTexts() {
    lblTitle->setText(Context().Text("MacroButton", "00000"));
}

void TfrmMacroButtons::ShowMacroPage(int page) {
    for (int k = 0; k < kButtonsPerPage; ++k) {
        Image[k]->hide();
        Label[k]->hide();
        // Emptying hints_ as well means a slot that stays hidden on the new page gives an empty
        // SlotCommandList, not the previous page's list.
        hints_[k].clear();
    }
    batch_->Hide();
    frame->Hide();

    std::vector<ButtonRow> rows;
    QSqlQuery query(Context().Database());
    // A failed query is only logged: with no rows, n is 0, so both paging pictures and every tile
    // stay hidden.
    if (!::data::PrepareExec(query, "select ID, PicName from Macro_Buttons order by OrderID, ID")) {
        qCWarning(lcMacro) << "macro buttons:" << query.lastError().text();
    } else {
        while (query.next())
            rows.push_back({query.value(0).toInt(), query.value(1).toString()});
    }
    const int n = int(rows.size());
    // The arrows remember the page shown, so their clicks step one page from it.
    ui::SetTag(imgPageUp, page);
    ui::SetTag(imgPageDown, page);
    imgPageDown->setVisible(n >= 1 && page < kPager.PageCount(n));
    imgPageUp->setVisible(n >= 1 && page > 1);

    for (int i = 1; i <= n; ++i) {
        if (!kPager.OnPage(i, page)) continue;
        const int k = kPager.Slot(i, page);
        const ButtonRow& row = rows[size_t(i - 1)];
        QString name = Context().Name("MacroButtonsName", QString::number(row.ID));
        // Captions may be stored under the plain ID or the five-digit one: ID 7 tries "7" first,
        // then "00007".
        if (name.isEmpty()) name = Context().Name("MacroButtonsName", QString::asprintf("%.5d", row.ID));
        Image[k]->SetAutoSize(false);
        Image[k]->SetStretch(true);
        ui::LoadImagePicture(Image[k], ui::GetMacroButtonIconFile(row.PicName));
        // The tag holds the row's index across all pages, not the slot number.
        ui::SetTag(Image[k], i);
        Image[k]->show();
        Label[k]->setText(name);
        ui::SetTag(Label[k], i);
        Label[k]->show();
        hints_[k] = page::ReadCommandListText(
            Context().Database(),
            "select ObjectID, SubNetID, DeviceID, CommandTypeID, FirstParameter, SecondParameter,"
            " ThirdParameter, DelayMS from Macro_Buttons_Objects where MacroButtonsID=? order by OrderID, "
            "ObjectID",
            {row.ID});
    }
}

void TfrmMacroButtons::Image1Click(int slot) {
    // Both handlers go through the touch button, so calling them takes the same path as a touch on
    // the slot.
    button[size_t(slot)]->Click();
}

void TfrmMacroButtons::Label1Click(int slot) {
    button[size_t(slot)]->Click();
}

void TfrmMacroButtons::RunButton(int slot) {
    // Tile and caption take no touch while their batch runs. A closing page
    // starts nothing; a page that closes meanwhile still shows the outcome.
    if (Image[size_t(slot)]->isHidden() || Closing()) return;
    // The hourglass lasts for the whole RunConfirmed call and goes when this scope ends, also on
    // an exception.
    const ui::BusyCursor hourglass;
    try {
        batch_->RunConfirmed(kCancelKind, hints_[size_t(slot)], Guard(), page::TouchBatch::Follow::ToTheEnd);
    } catch (const std::exception& e) {
        // An exception from the batch is logged here and goes no further than the click handler.
        qCWarning(lcMacro) << "macro button failed:" << e.what();
    }
}

void TfrmMacroButtons::Image1MouseDown(int slot) {
    frame->Show(Image[size_t(slot)]);
}

void TfrmMacroButtons::imgPageUpClick() {
    ShowMacroPage(ui::Tag(imgPageUp) - 1);
}

void TfrmMacroButtons::imgPageDownClick() {
    ShowMacroPage(ui::Tag(imgPageDown) + 1);
}

void TfrmMacroButtons::BackClick() {
    BusCloseFlags.BatchCancelMacro = true;
    close();
}

void TfrmMacroButtons::BackCaptionClick() {
    close();
}

void TfrmMacroButtons::ProjectLogoClick() {
    close();
}
