/*
 * Lists the appliances from Macro_Appliance as picture tiles, six a page, and sends the chosen
 * one's ON or OFF rows from Macro_Appliance_Object. FormCreate loads the fixed pictures, hides
 * both frames and shows page 1. ShowAppliancePage reads the list again on every call and records
 * in SlotAppliance which appliance each shown slot holds. img1Click turns a slot into
 * SelectedAppliance, which imgONClick needs before it sends anything. The page number rides as the
 * tag of both arrow pictures, so the arrow handlers step from it.
 */
#include "appliance_page.h"

#include "appliance_log.h"

#include "core/bus/commands.h"
#include "core/data/data_root.h"
#include "core/data/database.h"
#include "core/page/page_ids.h"
#include "core/ui/controls.h"
#include "core/ui/selection_frame.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>
#include <exception>
#include <functional>

namespace {

// Six tiles a page; ShowAppliancePage uses it to map each 1-based row number to a page and to a
// slot on that page.
constexpr ui::TilePager kPager{TfrmMacroAppliance::kAppliancesPerPage};

// One row of the appliance query: the ID that selection and sending use, and the picture file name
// inside the appliance picture folder.
struct ApplianceRow {
    int ApplianceID = 0;
    QString PicName;
};

// The chrome has a close button and a title, and its memo is cleared.
page::Chrome ApplianceChrome() {
    page::Chrome c = page::Chrome::FullPageWithClose().WithTitle();
    c.memo.reset();
    return c;
}

// A caption lying on its button picture.
QLabel* ButtonCaption(QWidget* parent, const char* name, const QRect& place) {
    return ui::MakeLabel(parent, name, place, ui::TextLook(20, true, Qt::AlignCenter));
}

} // namespace

// Build runs in this constructor's body, after the base is complete, so the overrides of this
// class are the ones called.
TfrmMacroAppliance::TfrmMacroAppliance(const page::PageContext& context, QWidget* parent)
    : page::Page(context, QStringLiteral("frmMacroAppliance"), ApplianceChrome(), parent) {
    Build();
}

TfrmMacroAppliance::~TfrmMacroAppliance() = default;

void TfrmMacroAppliance::CreateControls() {
    // Two rows of three, filled left to right, top to bottom.
    for (int k = 0; k < kAppliancesPerPage; ++k) {
        // For example, slot k=4 is column 1, row 1: x = 70 + 210 = 280 and y = 90 + 232 = 322; the
        // 200-wide label starts 25 px further left, so it is centred under the 150-wide tile.
        const int x = 70 + (k % 3) * 210, y = 90 + (k / 3) * 232;
        img[k] = ui::MakeTileImage(this, QString("img%1").arg(k + 1), {x, y, 150, 150});
        lbl[k] = ui::MakeLabel(this, QString("lbl%1").arg(k + 1), {x - 25, y + 156, 200, 32},
                               ui::CaptionLook(Qt::AlignHCenter | Qt::AlignTop));
        lbl[k]->setWordWrap(true);
        // Tags run 1..6, one above the slot index.
        ui::SetTag(img[k], k + 1);
        ui::SetTag(lbl[k], k + 1);
        // Hidden until ShowAppliancePage gives the slot an appliance.
        img[k]->hide();
        lbl[k]->hide();
    }
    imgLastPage = ui::MakeTileImage(this, "imgLastPage", {215, 572, 70, 44});
    imgNextPage = ui::MakeTileImage(this, "imgNextPage", {425, 572, 70, 44});

    const QRect on(756, 110, 190, 80), off(756, 220, 190, 80);
    imgON = ui::MakeImage(this, "imgON", on);
    lblON1 = ButtonCaption(this, "lblON1", on);
    imgOff = ui::MakeImage(this, "imgOff", off);
    lblOff1 = ButtonCaption(this, "lblOff1", off);
    // The tags are the TypeID values of the command rows, so the picture and its caption carry the
    // same type.
    ui::SetTag(imgON, kOn);
    ui::SetTag(lblON1, kOn);
    ui::SetTag(imgOff, kOff);
    ui::SetTag(lblOff1, kOff);
    imgSchedule = ui::MakeTileImage(this, "imgSchedule", {791, 350, 120, 120});
    lblSchedule = ui::MakeLabel(this, "lblSchedule", {731, 476, 240, 28},
                                ui::CaptionLook(Qt::AlignHCenter | Qt::AlignTop));

    // tileFrame marks the chosen tile; buttonFrame is shared by the On, Off and Schedule touch
    // buttons.
    tileFrame =
        std::make_unique<ui::SelectionFrame>(this, "shapeLeft", "shapeRight", "shapeTop", "shapeBottom");
    buttonFrame = std::make_unique<ui::SelectionFrame>(this, "shape_left_onoff", "shape_right_onoff",
                                                       "shape_top_onoff", "shape_bottom_off");
}

void TfrmMacroAppliance::ConnectHandlers() {
    // A tile and its name choose the appliance (the name's handler does what
    // the tile's does).
    for (int k = 0; k < kAppliancesPerPage; ++k)
        (new ui::TouchButton(img[k], lbl[k]))->OnClick([this, k] { img1Click(k); });
    // On, Off and Schedule are framed while pressed, on the picture or on its
    // caption; On and Off take no touch while their rows are sent.
    const auto button = [this](ui::TImage* picture, QLabel* caption, std::function<void()> handler) {
        (new ui::TouchButton(picture, caption, buttonFrame.get()))->OnClick(std::move(handler));
    };
    button(imgON, lblON1, [this] { imgONClick(kOn); });
    button(imgOff, lblOff1, [this] { imgONClick(kOff); });
    button(imgSchedule, lblSchedule, [this] { imgScheduleClick(); });
    connect(imgLastPage, &ui::TImage::clicked, this, &TfrmMacroAppliance::imgLastPageClick);
    connect(imgNextPage, &ui::TImage::clicked, this, &TfrmMacroAppliance::imgNextPageClick);
}

void TfrmMacroAppliance::FormCreate() {
    LoadPictures();
    tileFrame->Hide();
    buttonFrame->Hide();
    // SelectedAppliance is still empty here, so no tile is framed.
    ShowAppliancePage(1);
}

void TfrmMacroAppliance::LoadPictures() {
    ui::LoadBlankButtonPicture(imgON);
    ui::LoadBlankButtonPicture(imgOff);
    ui::LoadImagePicture(imgSchedule, ui::SkinPicture("ByMacro/Appliance/appliance schedule.jpg"));
    ui::LoadImagePicture(imgLastPage, ui::SkinPicture("PublicPic/LastPage.jpg"));
    ui::LoadImagePicture(imgNextPage, ui::SkinPicture("PublicPic/NextPage.jpg"));
}

void TfrmMacroAppliance::LoadTexts() {
    lblTitle->setText(Context().Text("New20090211", "00002"));
    lblON1->setText(Context().Text("New20090211", "00004"));
    lblOff1->setText(Context().Text("New20090211", "00005"));
    const QString schedule = Context().Text("MacroAppliance", "00001");
    // The English text is used when the language file has no entry.
    lblSchedule->setText(schedule.isEmpty() ? QStringLiteral("Schedule...") : schedule);
}

// Every slot is emptied first, so slots past the last row stay hidden with no appliance, which
// img1Click checks.
void TfrmMacroAppliance::ShowAppliancePage(int page) {
    for (int k = 0; k < kAppliancesPerPage; ++k) {
        img[k]->hide();
        lbl[k]->hide();
        SlotAppliance[k].reset();
    }
    tileFrame->Hide();
    std::vector<ApplianceRow> rows;
    QSqlQuery query(Context().Database());
    // A NULL IsLoad counts as loaded. OrderID ties are broken by ApplianceID, so the order is the
    // same on every read.
    if (!::data::PrepareExec(query,
                             "select ApplianceID, PicName from Macro_Appliance where ifnull(IsLoad, 1) <> 0"
                             " order by OrderID, ApplianceID")) {
        // On a failed query there are no rows: every tile stays hidden and only the back arrow can
        // show.
        qCWarning(lcAppliance) << "appliances:" << query.lastError().text();
    } else {
        while (query.next())
            rows.push_back({query.value(0).toInt(), query.value(1).toString()});
    }
    const int n = int(rows.size());
    // The arrow handlers step from this tag, and each arrow is shown only when that step exists.
    ui::SetTag(imgLastPage, page);
    ui::SetTag(imgNextPage, page);
    imgLastPage->setVisible(page > 1);
    imgNextPage->setVisible(page < kPager.PageCount(n));
    // i is the 1-based position in the whole list; rows on other pages are skipped.
    for (int i = 1; i <= n; ++i) {
        if (!kPager.OnPage(i, page)) continue;
        const int k = kPager.Slot(i, page);
        const ApplianceRow& row = rows[size_t(i - 1)];
        // The picture's name comes from the database: it stays in its folder.
        const auto file = ::data::SafeJoin(ui::SkinPicture("ByMacro/Appliance"), row.PicName);
        // If SafeJoin refuses the name or the load fails, the picture is cleared so nothing from
        // the page before stays; the tile is still shown and can be chosen.
        if (!file || !ui::LoadImagePicture(img[k], *file)) {
            img[k]->SetPicture({});
            qCDebug(lcAppliance) << "appliance picture missing:" << row.PicName;
        }
        img[k]->show();
        SlotAppliance[k] = row.ApplianceID;
        // The caption is the translated name for the appliance's ID, not a database column.
        lbl[k]->setText(Context().Name("DBMacroAppliance", QString::number(row.ApplianceID)));
        lbl[k]->show();
        // The selection is kept by ID across pages and is framed again only when its tile is on
        // this page.
        if (SelectedAppliance == row.ApplianceID) tileFrame->Show(img[k]);
    }
}

void TfrmMacroAppliance::img1Click(int slot) {
    const auto& appliance = SlotAppliance[size_t(slot)];
    if (!appliance || img[size_t(slot)]->isHidden()) return;
    SelectedAppliance = *appliance;
    tileFrame->Show(img[size_t(slot)]);
}

void TfrmMacroAppliance::lbl1Click(int slot) {
    img1Click(slot);
}

void TfrmMacroAppliance::SwitchAppliance(int applianceID, int typeID) {
    QSqlQuery query(Context().Database());
    // The rows are read once, front to back.
    query.setForwardOnly(true);
    if (!::data::PrepareExec(query,
                             "select SubNetID, DeviceID, CommandTypeID, FirstParameter, SecondParameter,"
                             " ThirdParameter from Macro_Appliance_Object where ApplianceID=? and TypeID=?"
                             " order by OrderID, ObjectID",
                             {applianceID, typeID})) {
        qCWarning(lcAppliance) << "appliance rows:" << query.lastError().text();
        return;
    }
    // Each row once, back to back: no replies awaited, no row delays.
    while (query.next())
        SendControlCommand(uint8_t(query.value(0).toUInt()), uint8_t(query.value(1).toUInt()),
                           uint8_t(query.value(2).toUInt()), uint16_t(query.value(3).toUInt()),
                           uint16_t(query.value(4).toUInt()), uint16_t(query.value(5).toUInt()),
                           /*wait=*/false, /*retry=*/false);
}

void TfrmMacroAppliance::imgONClick(int typeID) {
    // Nothing is chosen before the first touch of a tile: nothing is sent.
    if (!SelectedAppliance) return;
    // The hourglass lasts for the whole send and is undone when the scope ends, including when an
    // exception is thrown.
    const ui::BusyCursor hourglass;
    try {
        // An exception from sending is logged here and does not leave the click handler.
        SwitchAppliance(*SelectedAppliance, typeID);
    } catch (const std::exception& e) {
        qCWarning(lcAppliance) << "switching failed:" << e.what();
    }
}

void TfrmMacroAppliance::lblON1Click(int typeID) {
    imgONClick(typeID);
}

void TfrmMacroAppliance::imgScheduleClick() {
    Context().OpenPage(page::id::kApplianceSchedules, this);
}

void TfrmMacroAppliance::imgLastPageClick() {
    // The back arrow is shown only above page 1, so the step stays at 1 or above.
    ShowAppliancePage(ui::Tag(imgLastPage) - 1);
}

void TfrmMacroAppliance::imgNextPageClick() {
    ShowAppliancePage(ui::Tag(imgNextPage) + 1);
}

void TfrmMacroAppliance::imgCloseClick() {
    close();
}

void TfrmMacroAppliance::imgProjectLogoClick() {
    close();
}
