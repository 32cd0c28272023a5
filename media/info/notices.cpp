#include "notices.h"

#include "notice_store.h"

#include "core/ui/controls.h"
#include "core/ui/list_helpers.h"
#include "core/ui/notifier.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>

namespace {

constexpr int kMarkRole = Qt::UserRole + 1;
constexpr int kIdRole = Qt::UserRole + 2;

// The marks: a closed envelope for an unread notice, a tick for a read one.
QIcon MarkIcon(bool read) {
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (read) {
        p.setPen(QPen(QColor(120, 200, 120), 3));
        p.drawPolyline(QPolygon({QPoint(3, 10), QPoint(8, 15), QPoint(17, 4)}));
    } else {
        p.setPen(QPen(QColor(255, 200, 60), 2));
        p.setBrush(QColor(255, 200, 60, 90));
        p.drawRect(2, 4, 16, 12);
        p.drawPolyline(QPolygon({QPoint(2, 4), QPoint(10, 11), QPoint(18, 4)}));
    }
    return QIcon(pixmap);
}

} // namespace

TfrmNotice::TfrmNotice(const page::PageContext& context, QWidget* parent)
    : page::Page(context, QStringLiteral("frmNotice"), page::Chrome::FullPageWithClose().WithTitle(),
                 parent) {
    Build();
}

void TfrmNotice::CreateControls() {
    marks_[kUnread] = MarkIcon(false);
    marks_[kRead] = MarkIcon(true);
    lsv = ui::MakeReportList(this, "lsv", {12, 80, 430, 550});
    lsv->setColumnCount(3);
    lsv->setIconSize(QSize(20, 20));
    imgPRE_Subject = ui::MakeTileImage(this, "imgPRE_Subject", {456, 150, 70, 60});
    imgNext_Subject = ui::MakeTileImage(this, "imgNext_Subject", {456, 230, 70, 60});
    imgDelete = ui::MakeTileImage(this, "imgDelete", {456, 320, 70, 60});
    auto* unread = ui::MakeTouchButton(this, "imgMakeAsUnread", "lblMakeAsUnread", {446, 420, 90, 60},
                                       ui::TextLook(13, true, Qt::AlignCenter));
    imgMakeAsUnread = unread->Picture();
    lblMakeAsUnread = unread->Caption();
    lblMakeAsUnread->setWordWrap(true);
    unread->OnClick([this] { imgMakeAsUnreadClick(); });
    auto* title = ui::MakePanel(this, "panSubject", {548, 80, 464, 44});
    title->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 90);"));
    lblSubject = ui::MakeLabel(title, "lblSubject", {8, 0, 448, 44}, ui::TextLook(20, true));
    memoContent = new QPlainTextEdit(this);
    memoContent->setObjectName("memoContent");
    memoContent->setGeometry(548, 130, 464, 500);
    memoContent->setReadOnly(true);
    memoContent->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font("Arial");
    font.setPixelSize(18);
    memoContent->setFont(font);
    QPalette text = memoContent->palette();
    text.setColor(QPalette::Text, Qt::white);
    memoContent->setPalette(text);
}

void TfrmNotice::ConnectHandlers() {
    connect(lsv, &QTreeWidget::itemClicked, this, [this] { lsvClick(); });
    connect(imgPRE_Subject, &ui::TImage::clicked, this, &TfrmNotice::imgPRE_SubjectClick);
    connect(imgNext_Subject, &ui::TImage::clicked, this, &TfrmNotice::imgNext_SubjectClick);
    connect(imgDelete, &ui::TImage::clicked, this, &TfrmNotice::imgDeleteClick);
}

void TfrmNotice::FormCreate() {
    ClearNotice();
    ui::LoadSkinPicture(imgPRE_Subject, "PublicPic/Up.jpg");
    ui::LoadSkinPicture(imgNext_Subject, "PublicPic/Down.jpg");
    ui::LoadSkinPicture(imgDelete, "PublicPic/Delete.JPG");
    ui::LoadBlankButtonPicture(imgMakeAsUnread);
    LoadNotices();
}

void TfrmNotice::LoadTexts() {
    lblTitle->setText(QStringLiteral("Notice"));
    lblMakeAsUnread->setText(QStringLiteral("Make as Unread"));
    lsv->setHeaderLabels({QStringLiteral("Subject"), QStringLiteral("Issued Date"), QStringLiteral("ID")});
    // The ID fitted to its numbers; subject and date share the rest, so the
    // list needs no sideways scrolling.
    lsv->resizeColumnToContents(kID);
    const int width = lsv->viewport()->width() - lsv->columnWidth(kID);
    lsv->setColumnWidth(kSubject, width * 50 / 100);
    lsv->setColumnWidth(kIssued, width * 48 / 100);
    if (lblClose) lblClose->setText(QStringLiteral("Close"));
}

void TfrmNotice::ClearNotice() {
    lblSubject->clear();
    memoContent->clear();
}

int TfrmNotice::MarkOf(const QTreeWidgetItem* item) {
    return item ? item->data(kSubject, kMarkRole).toInt() : kUnread;
}

void TfrmNotice::SetMark(QTreeWidgetItem* item, int mark) {
    item->setData(kSubject, kMarkRole, mark);
    item->setIcon(kSubject, marks_[mark == kRead ? kRead : kUnread]);
}

void TfrmNotice::LoadNotices() {
    lsv->clear();
    for (const info::Notice& n : info::ReadNotices(Context().Database())) {
        auto* item = new QTreeWidgetItem(lsv);
        item->setText(kSubject, n.Subject);
        item->setText(kIssued, n.CreatedDate);
        item->setText(kID, QString::number(n.ID));
        item->setData(kSubject, kIdRole, n.ID);
        SetMark(item, n.Read ? kRead : kUnread);
    }
}

void TfrmNotice::lsvClick() {
    ClearNotice();
    QTreeWidgetItem* item = lsv->currentItem();
    if (!item || !item->isSelected()) return;
    lblSubject->setText(item->text(kSubject));
    const int id = item->data(kSubject, kIdRole).toInt();
    if (const std::optional<QString> content = info::ReadNoticeContent(Context().Database(), id))
        memoContent->setPlainText(*content);
    if (info::MarkNotice(Context().Database(), id, true)) SetMark(item, kRead);
}

void TfrmNotice::ForgetUnselectedCurrent() {
    // The list keeps a current row even when none is chosen; the arrows then
    // start from the end they lead away from.
    if (lsv->currentItem() && !lsv->currentItem()->isSelected()) lsv->setCurrentIndex(QModelIndex());
}

void TfrmNotice::imgPRE_SubjectClick() {
    if (lsv->topLevelItemCount() == 0) return;
    ForgetUnselectedCurrent();
    ui::CycleListViewItem(lsv, 1); // back
    lsvClick();
}

void TfrmNotice::imgNext_SubjectClick() {
    if (lsv->topLevelItemCount() == 0) return;
    ForgetUnselectedCurrent();
    ui::CycleListViewItem(lsv, 2); // forward
    lsvClick();
}

void TfrmNotice::imgMakeAsUnreadClick() {
    QTreeWidgetItem* item = lsv->currentItem();
    if (!item || !item->isSelected() || MarkOf(item) != kRead) return;
    if (info::MarkNotice(Context().Database(), item->data(kSubject, kIdRole).toInt(), false))
        SetMark(item, kUnread);
}

void TfrmNotice::imgDeleteClick() {
    QTreeWidgetItem* item = lsv->currentItem();
    if (!item || !item->isSelected()) return;
    const QString question =
        QStringLiteral("Are you sure you want to delete current notice?(%1)").arg(item->text(kSubject));
    if (Context().Notify().MsgDlg(question) != ui::kIdYes) return;
    if (info::DeleteNotice(Context().Database(), item->data(kSubject, kIdRole).toInt())) LoadNotices();
}
