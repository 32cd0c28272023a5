#include "notices.h"

#include "notice_store.h"

#include "core/data/failure_note.h"
#include "core/page/record_list.h"
#include "core/ui/controls.h"
#include "core/ui/notifier.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTableWidget>

namespace {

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
    // No notice is chosen until one is read: reading marks it read. The
    // arrows then start at the end they lead away from.
    notices = new page::RecordList(
        *this, this, "lsv", {12, 80, 430, 550}, 4, 15,
        {.wrapArrows = true, .noneAfterFill = true, .arrowEntry = page::ListRules::ArrowEntry::AtEnds});
    notices->SetReader([this] {
        std::vector<ui::GridRow> rows;
        for (const info::Notice& n : info::ReadNotices(Context().Database()))
            rows.push_back(
                {n.ID, {n.Subject, n.CreatedDate, QString::number(n.ID)}, n.Read ? kRead : kUnread});
        return rows;
    });
    notices->SetNameColumn(kSubject);
    notices->SetMarks(kSubject, {MarkIcon(false), MarkIcon(true)});
    lsv = notices->Grid();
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
    // Every touch on a notice reads it, the chosen one again too. The list
    // read again (after a delete) has no notice chosen: the one shown goes.
    connect(notices, &page::RecordList::rowTouched, this, [this] { lsvClick(); });
    connect(notices, &page::RecordList::rowChosen, this, [this] {
        if (!notices->ChosenKey()) ClearNotice();
    });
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
    notices->SetColumns({QStringLiteral("Subject"), QStringLiteral("Issued Date"), QStringLiteral("ID")},
                        {0, 0.5, 0.48, 0.02}, true);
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

void TfrmNotice::LoadNotices() {
    notices->Refill();
}

void TfrmNotice::lsvClick() {
    ClearNotice();
    const std::optional<int> id = notices->ChosenKey();
    if (!id) return;
    lblSubject->setText(notices->ChosenText(kSubject));
    if (const std::optional<QString> content = info::ReadNoticeContent(Context().Database(), *id))
        memoContent->setPlainText(*content);
    // The read mark is a side effect of reading, not a write the user asked
    // for: one that cannot be stored is logged (by the store) and leaves the
    // unread mark, and the page says nothing.
    bool marked = false;
    {
        const data::UnwatchedStep onTheWay;
        marked = info::MarkNotice(Context().Database(), *id, true);
    }
    if (marked) notices->SetMark(*id, kRead);
}

void TfrmNotice::imgPRE_SubjectClick() {
    if (notices->Count() == 0) return;
    notices->MoveUp();
    lsvClick();
}

void TfrmNotice::imgNext_SubjectClick() {
    if (notices->Count() == 0) return;
    notices->MoveDown();
    lsvClick();
}

void TfrmNotice::imgMakeAsUnreadClick() {
    const std::optional<int> id = notices->ChosenKey();
    if (!id || notices->Mark(*id) != kRead) return;
    if (Write([&] { return info::MarkNotice(Context().Database(), *id, false); },
              Context().Text("Notices", "UnreadFailed",
                             QStringLiteral("The notice could not be marked unread."))))
        notices->SetMark(*id, kUnread);
}

void TfrmNotice::imgDeleteClick() {
    // No notice is chosen after the list was read again, and none is shown.
    notices->DeleteChosen(QStringLiteral("Are you sure you want to delete current notice?"),
                          [this](int id) { return info::DeleteNotice(Context().Database(), id); });
}
