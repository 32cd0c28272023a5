#include "schedule_list.h"

#include "appliance_log.h"
#include "schedule_format.h"

#include "core/data/database.h"
#include "core/page/page_ids.h"
#include "core/ui/controls.h"
#include "core/ui/form_layout.h"
#include "core/ui/notifier.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/widgets.h"

#include <QHeaderView>
#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <cmath>
#include <exception>

namespace {

constexpr int kRowHeight = 30;
constexpr int kFixedColumnWidth = 16;
// The share of each column of the width left of column 0.
constexpr double kColumnShare[TfrmScheduleOfAppliance::kColumns] = {0,    0.05, 0.2,  0.15,
                                                                    0.15, 0.15, 0.15, 0.15};

QLabel* ButtonCaption(QWidget* parent, const char* name, const QRect& place) {
    return ui::MakeLabel(parent, name, place, ui::TextLook(18, true, Qt::AlignCenter));
}

QString TextOr(const page::PageContext& context, const char* section, const char* key,
               const QString& fallback) {
    const QString text = context.Text(section, key);
    return text.isEmpty() ? fallback : text;
}

// A cell the user can only read.
QTableWidgetItem* Cell(const QString& text, bool fixed = false) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(fixed ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

TfrmScheduleOfAppliance::TfrmScheduleOfAppliance(const page::PageContext& context, QWidget* parent)
    : page::Page(context, QStringLiteral("frmScheduleOfAppliance"), page::Chrome::FullPageWithClose(),
                 parent) {
    Build();
}

TfrmScheduleOfAppliance::~TfrmScheduleOfAppliance() = default;

void TfrmScheduleOfAppliance::CreateControls() {
    lblTitle = ui::MakeLabel(this, "lblTitle", {232, 16, 560, 40}, ui::CaptionLook());
    lblTitle->setFont(QFont("Arial", 20, QFont::Bold));
    strgrid = new QTableWidget(this);
    strgrid->setObjectName("strgrid");
    strgrid->setGeometry(12, 72, 812, 560);
    const QRect add(846, 90, 166, 64), modify(846, 170, 166, 64), remove(846, 250, 166, 64);
    imgAdd = ui::MakeImage(this, "imgAdd", add);
    lblAdd = ButtonCaption(this, "lblAdd", add);
    imgModify = ui::MakeImage(this, "imgModify", modify);
    lblModify = ButtonCaption(this, "lblModify", modify);
    imgDelete = ui::MakeImage(this, "imgDelete", remove);
    lblDelete = ButtonCaption(this, "lblDelete", remove);
    Image3 = ui::MakeTileImage(this, "Image3", {894, 360, 70, 44});
    Image4 = ui::MakeTileImage(this, "Image4", {894, 430, 70, 44});
}

void TfrmScheduleOfAppliance::ConnectHandlers() {
    connect(imgAdd, &ui::TImage::clicked, this, &TfrmScheduleOfAppliance::imgAddClick);
    connect(new ui::ClickRelay(lblAdd), &ui::ClickRelay::clicked, this,
            &TfrmScheduleOfAppliance::imgAddClick);
    connect(imgModify, &ui::TImage::clicked, this, &TfrmScheduleOfAppliance::imgModifyClick);
    connect(new ui::ClickRelay(lblModify), &ui::ClickRelay::clicked, this,
            &TfrmScheduleOfAppliance::imgModifyClick);
    connect(imgDelete, &ui::TImage::clicked, this, &TfrmScheduleOfAppliance::imgDeleteClick);
    connect(new ui::ClickRelay(lblDelete), &ui::ClickRelay::clicked, this,
            &TfrmScheduleOfAppliance::imgDeleteClick);
    connect(Image3, &ui::TImage::clicked, this, &TfrmScheduleOfAppliance::Image3Click);
    connect(Image4, &ui::TImage::clicked, this, &TfrmScheduleOfAppliance::Image4Click);
    connect(strgrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { strgridDblClick(row); });
}

void TfrmScheduleOfAppliance::FormCreate() {
    ui::LoadImagePicture(Image3, ui::SkinPicture("PublicPic/up.jpg"));
    ui::LoadImagePicture(Image4, ui::SkinPicture("PublicPic/down.jpg"));
    for (ui::TImage* button : {imgAdd, imgModify, imgDelete})
        ui::LoadBlankButtonPicture(button);
    SetupGrid();
    FillGrid();
    Changed = false;
}

void TfrmScheduleOfAppliance::SetupGrid() {
    strgrid->setColumnCount(kColumns);
    strgrid->horizontalHeader()->hide();
    strgrid->verticalHeader()->hide();
    strgrid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    strgrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    strgrid->setSelectionMode(QAbstractItemView::SingleSelection);
    strgrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    strgrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette p = strgrid->palette();
    p.setColor(QPalette::Base, ui::SkinBackgroundColor());
    p.setColor(QPalette::Text, Qt::white);
    strgrid->setPalette(p);
    QFont font("Arial");
    font.setPixelSize(13);
    strgrid->setFont(font);
}

void TfrmScheduleOfAppliance::LoadTexts() {
    lblTitle->setText(TextOr(Context(), "Schedule20090325", "00001", "Schedule"));
    lblAdd->setText(TextOr(Context(), "Schedule20090325", "00002", "Add..."));
    lblModify->setText(TextOr(Context(), "Schedule20090325", "00003", "Modify..."));
    lblDelete->setText(TextOr(Context(), "Schedule20090325", "00004", "Delete"));
    if (lblBack) lblBack->setText(Context().Text("Public", "00000"));
    // The header row and the column widths, after the design positions.
    const char* header[kColumns] = {nullptr, nullptr, "00000", "00007", "00001", "00002", "00003", "00004"};
    if (strgrid->rowCount() < 1) strgrid->setRowCount(1);
    strgrid->setItem(0, 0, Cell({}, true));
    strgrid->setItem(0, 1, Cell("ID", true));
    for (int c = 2; c < kColumns; ++c)
        strgrid->setItem(0, c, Cell(Context().Text("Schedule", header[c]), true));
    for (int c = 0; c < kColumns; ++c)
        strgrid->item(0, c)->setBackground(QColor(0x40, 0x40, 0x40));
    strgrid->setColumnWidth(0, kFixedColumnWidth);
    const int w = strgrid->width() - 2 * strgrid->frameWidth() - kFixedColumnWidth;
    for (int c = 1; c < kColumns; ++c)
        strgrid->setColumnWidth(c, int(std::lround(w * kColumnShare[c])));
}

void TfrmScheduleOfAppliance::FillGrid() {
    QSqlQuery query(Context().Database());
    const bool read = ::data::PrepareExec(
        query,
        "select S.ID, S.ApplianceID, S.Enabled, S.YearOfStart, S.MonthOfStart, S.DayOfStart, S.HourOfStart,"
        " S.MinuteOfStart, S.YearOfEnd, S.MonthOfEnd, S.DayOfEnd, S.HourOfEnd, S.MinuteOfEnd, S.StartStatus,"
        " S.EndStatus from Macro_Appliance_Schedule S"
        " inner join Macro_Appliance A on A.ApplianceID=S.ApplianceID"
        " order by S.YearOfStart desc, S.MonthOfStart desc, S.DayOfStart desc, S.HourOfStart desc,"
        " S.MinuteOfStart desc, S.ID desc");
    if (!read) qCWarning(lcAppliance) << "schedules:" << query.lastError().text();
    std::vector<QStringList> rows;
    while (read && query.next()) {
        auto v = [&query](int column) { return query.value(column).toInt(); };
        rows.push_back({QString(), QString::number(v(0)),
                        Context().Name("DBMacroAppliance", QString::number(v(1))),
                        Context().Text("Schedule", v(2) == 1 ? "00008" : "00009"),
                        appliance::MomentText(v(3), v(4), v(5), v(6), v(7)),
                        appliance::MomentText(v(8), v(9), v(10), v(11), v(12)),
                        Context().Text("Schedule", v(13) == 1 ? "00005" : "00010"),
                        Context().Text("Schedule", v(14) == 1 ? "00006" : "00011")});
    }
    // No schedule: the header and one empty row.
    strgrid->setRowCount(1 + std::max<int>(1, int(rows.size())));
    for (int r = 1; r < strgrid->rowCount(); ++r) {
        strgrid->setItem(r, 0, Cell({}, true));
        for (int c = 1; c < kColumns; ++c)
            strgrid->setItem(r, c, Cell(size_t(r - 1) < rows.size() ? rows[size_t(r - 1)][c] : QString()));
    }
    strgrid->setCurrentCell(1, 1);
}

QString TfrmScheduleOfAppliance::SelectedID() const {
    const int row = strgrid->currentRow();
    if (row < 1) return {};
    const QTableWidgetItem* item = strgrid->item(row, 1);
    return item ? item->text().trimmed() : QString();
}

bool TfrmScheduleOfAppliance::Edit(int mode, int scheduleID) {
    return Context().OpenPage(page::id::kScheduleEditor, this, QVariantList{mode, scheduleID}) ==
           QDialog::Accepted;
}

void TfrmScheduleOfAppliance::imgAddClick() {
    if (!Edit(1, 0)) return;
    Changed = true;
    FillGrid();
}

void TfrmScheduleOfAppliance::imgModifyClick() {
    bool isNumber = false;
    const int id = SelectedID().toInt(&isNumber);
    if (!isNumber) return;
    if (!Edit(2, id)) return;
    Changed = true;
    FillGrid();
}

void TfrmScheduleOfAppliance::strgridDblClick(int row) {
    if (row >= 1) imgModifyClick();
}

void TfrmScheduleOfAppliance::imgDeleteClick() {
    bool isNumber = false;
    const int id = SelectedID().toInt(&isNumber);
    if (!isNumber) return;
    if (Context().Notify().MsgDlg(Context().Text("Schedule", "00021")) != ui::kIdYes) return;
    QSqlQuery query(Context().Database());
    if (!::data::ExecSQLText(query, "delete from Macro_Appliance_Schedule where ID=?", {id})) {
        qCWarning(lcAppliance) << "deleting schedule" << id << "failed:" << query.lastError().text();
        return;
    }
    Changed = true;
    FillGrid();
}

void TfrmScheduleOfAppliance::Image3Click() {
    const int row = strgrid->currentRow();
    if (row > 1) strgrid->setCurrentCell(row - 1, 1);
}

void TfrmScheduleOfAppliance::Image4Click() {
    const int row = strgrid->currentRow();
    if (row >= 1 && row < strgrid->rowCount() - 1) strgrid->setCurrentCell(row + 1, 1);
}

void TfrmScheduleOfAppliance::imgCloseClick() {
    close();
}

void TfrmScheduleOfAppliance::lblCloseClick() {
    close();
}

void TfrmScheduleOfAppliance::FormCloseQuery() {
    // The home page runs the schedules from memory: a deleted or changed
    // schedule must not switch its appliance any more once the list is left.
    if (Context().applianceSchedulesClosed) Context().applianceSchedulesClosed(Changed);
}

void TfrmScheduleOfAppliance::done(int result) {
    FormCloseQuery();
    page::Page::done(Changed ? page::result::kSchedulesChanged : result);
}
