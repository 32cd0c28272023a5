#include "msg_dialog.h"

#include "core/ui/controls.h"
#include "core/ui/form_layout.h"
#include "core/ui/language_files.h"
#include "core/ui/notifier.h"
#include "core/ui/quit_signals.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/ui_state.h"
#include "core/ui/widgets.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace ui {

namespace {
QLabel* ButtonCaption(QWidget* parent, const char* name, int left) {
    // White: the blank button is a deep face, as the pages' gold captions
    // on it need; black would not read on it.
    const LabelLook look = TextLook(20, /*bold=*/true, Qt::AlignCenter);
    return MakeLabel(parent, QString::fromLatin1(name), QRect(left, 196, 120, 23), look);
}

TImage* ButtonImage(QWidget* parent, const char* name, int left) {
    return MakeImage(parent, QString::fromLatin1(name), QRect(left, 181, 120, 50), /*stretch=*/false);
}
} // namespace

TfrmMsgDlg::TfrmMsgDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("frmMsgDlg");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    resize(374, 243);

    panMain = new QFrame(this);
    panMain->setObjectName("panMain");
    panMain->setGeometry(0, 0, 374, 243);
    panMain->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    imgBG = MakeImage(panMain, "imgBG", QRect(0, 0, 374, 243));
    LabelLook message = TextLook(kMessagePixelSize, /*bold=*/false, Qt::AlignCenter);
    message.colour = Qt::yellow;
    message.wrap = true;
    lblMsg = MakeLabel(panMain, "lblMsg", QRect(5, 40, 364, 121), message);
    lblTitle =
        MakeLabel(panMain, "lblTitle", QRect(5, 6, 364, 30), TextLook(16, /*bold=*/true, Qt::AlignCenter));
    lblTitle->hide();

    imgYES = ButtonImage(panMain, "imgYES", 6);
    imgNO = ButtonImage(panMain, "imgNO", 126);
    imgCancel = ButtonImage(panMain, "imgCancel", 246);
    lblYes = ButtonCaption(panMain, "lblYes", 6);
    lblNo = ButtonCaption(panMain, "lblNo", 126);
    lblCancel = ButtonCaption(panMain, "lblCancel", 246);

    connect(imgYES, &TImage::clicked, this, &TfrmMsgDlg::imgYESClick);
    connect(imgNO, &TImage::clicked, this, &TfrmMsgDlg::imgNOClick);
    connect(imgCancel, &TImage::clicked, this, &TfrmMsgDlg::imgCancelClick);
    connect(new ClickRelay(lblYes), &ClickRelay::clicked, this, &TfrmMsgDlg::imgYESClick);
    connect(new ClickRelay(lblNo), &ClickRelay::clicked, this, &TfrmMsgDlg::imgNOClick);
    connect(new ClickRelay(lblCancel), &ClickRelay::clicked, this, &TfrmMsgDlg::imgCancelClick);

    LoadImagePicture(imgBG, SkinPicture("PublicPic/Background/background.jpg"));
    LoadBlankButtonPicture(imgYES);
    LoadBlankButtonPicture(imgNO);
    LoadBlankButtonPicture(imgCancel);
    lblYes->setText(LangText("frmMsgDlg", "00001"));
    lblNo->setText(LangText("frmMsgDlg", "00002"));
    lblCancel->setText(LangText("frmMsgDlg", "00003"));
    ApplyFormDesignPosition(this);
    // The message keeps the panel's message size on a screen smaller than
    // the design: a message that no longer fits makes the box larger, then
    // scrolls (SetMessage).
    lblMsg->setFont(AtLeastMessageSize(lblMsg->font()));
}

namespace {
// A scrolled text follows the finger that drags it (a touch screen's
// presses come as the left button's), as its scroll bars move it.
class DragScroll : public QObject {
  public:
    explicit DragScroll(QAbstractScrollArea* area) : QObject(area), area_(area) {
        area->viewport()->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* press = static_cast<QMouseEvent*>(event);
            if (press->button() != Qt::LeftButton) return false;
            from_ = press->globalPosition().toPoint();
            start_ = {area_->horizontalScrollBar()->value(), area_->verticalScrollBar()->value()};
            dragging_ = true;
            return true;
        }
        case QEvent::MouseMove: {
            if (!dragging_) return false;
            const QPoint moved = static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - from_;
            area_->horizontalScrollBar()->setValue(start_.x() - moved.x());
            area_->verticalScrollBar()->setValue(start_.y() - moved.y());
            return true;
        }
        case QEvent::MouseButtonRelease:
            if (!dragging_ || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
            dragging_ = false;
            return true;
        default:
            return false;
        }
    }

  private:
    QAbstractScrollArea* area_;
    QPoint from_, start_;
    bool dragging_ = false;
};

// How wide a line is drawn: its advance, or its ink where a glyph reaches
// past it.
int DrawnWidth(const QFontMetrics& metrics, const QString& line) {
    return std::max(metrics.horizontalAdvance(line), metrics.boundingRect(line).width());
}
} // namespace

QString BreakAtSpaces(const QString& text, const QFontMetrics& metrics, int width) {
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        bool empty = true;
        for (const QString& word : paragraph.split(QLatin1Char(' '))) {
            if (empty) {
                line = word;
                empty = false;
                continue;
            }
            const QString longer = line + QLatin1Char(' ') + word;
            if (DrawnWidth(metrics, longer) <= width) {
                line = longer;
            } else {
                lines << line;
                line = word;
            }
        }
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

int WidestWord(const QString& text, const QFontMetrics& metrics) {
    int widest = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n')))
        for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            widest = std::max(widest, DrawnWidth(metrics, word));
    return widest;
}

void TfrmMsgDlg::SetMessage(const QString& text) {
    // Qt's own wrapping breaks a line after a hyphen or a slash, inside a
    // command or a path ("tessaro-" | "mkdb", "Database/" | "Video.db"),
    // and inside any word wider than the line: the lines are broken here,
    // at spaces only, and the label wraps nothing itself.
    const QFontMetrics metrics(lblMsg->font());
    const QSize screen = ScreenSize();
    lblMsg->setWordWrap(false);
    // The message's room in a box as large as the screen.
    const int room = screen.width() - (width() - lblMsg->width());
    const int roomHeight = screen.height() - (height() - lblMsg->height());
    // The widest word sets the least width, as far as the screen allows.
    if (const int wider = std::min(WidestWord(text, metrics), room) - lblMsg->width(); wider > 0)
        Widen(wider);
    lblMsg->setText(BreakAtSpaces(text, metrics, lblMsg->width()));
    // A message whose lines would be taller than the screen (a long refusal
    // on a small screen) takes up to the screen's width, as its longest
    // paragraph needs: as much of it as the screen holds reads at once.
    if (lblMsg->sizeHint().height() > roomHeight) {
        int longest = 0;
        for (const QString& paragraph : text.split(QLatin1Char('\n')))
            longest = std::max(longest, DrawnWidth(metrics, paragraph));
        if (const int wider = std::min(longest, room) - lblMsg->width(); wider > 0) {
            Widen(wider);
            lblMsg->setText(BreakAtSpaces(text, metrics, lblMsg->width()));
        }
    }
    // The label draws a pixel or two around its lines.
    const QSize needed = lblMsg->sizeHint();
    if (const int more = std::min(needed.width(), room) - lblMsg->width(); more > 0) Widen(more);
    // A message longer than its place (a start-up refusal with its reason
    // and the command that helps) makes the box taller, as far as the
    // screen allows, so that it reads whole; the buttons keep to its foot.
    const int taller = std::min(needed.height() - lblMsg->height(), std::max(0, screen.height() - height()));
    if (taller > 0) Heighten(taller);
    if (needed.width() <= lblMsg->width() && needed.height() <= lblMsg->height()) return;
    // Larger than the screen: the message scrolls in its place, every line
    // whole, by a finger dragging it as by its scroll bars.
    auto* scroller = new QScrollArea(panMain);
    scroller->setObjectName(QStringLiteral("scrMsg"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setGeometry(lblMsg->geometry());
    scroller->setAlignment(Qt::AlignCenter);
    scroller->setAutoFillBackground(false);
    scroller->viewport()->setAutoFillBackground(false);
    const QSize place = lblMsg->size();
    QSize lines = needed;
    int shownWidth = place.width();
    if (needed.height() > place.height()) {
        // Taller than its place: the lines leave room for the scroll bar
        // beside them, so that only a word wider than that scrolls sideways.
        shownWidth -= scroller->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroller);
        lblMsg->setText(BreakAtSpaces(text, metrics, shownWidth));
        lines = lblMsg->sizeHint();
    }
    lblMsg->resize(std::max(lines.width(), shownWidth), std::max(lines.height(), place.height()));
    scroller->setWidget(lblMsg);
    lblMsg->setAutoFillBackground(false); // the scroll area's wish; the box's picture shows through
    new DragScroll(scroller);
    scroller->stackUnder(imgYES);
}

void TfrmMsgDlg::Widen(int by) {
    for (QWidget* w : std::initializer_list<QWidget*>{lblMsg, lblTitle, imgBG, panMain, this})
        w->resize(w->width() + by, w->height());
    // The buttons stay in the middle.
    for (QWidget* w : std::initializer_list<QWidget*>{imgYES, imgNO, imgCancel, lblYes, lblNo, lblCancel})
        w->move(w->x() + by / 2, w->y());
}

void TfrmMsgDlg::Heighten(int by) {
    lblMsg->resize(lblMsg->width(), lblMsg->height() + by);
    for (QWidget* w : std::initializer_list<QWidget*>{imgYES, imgNO, imgCancel, lblYes, lblNo, lblCancel})
        w->move(w->x(), w->y() + by);
    for (QWidget* w : std::initializer_list<QWidget*>{imgBG, panMain, this})
        w->resize(w->width(), w->height() + by);
}

void TfrmMsgDlg::SetTitle(const QString& text) {
    lblTitle->setText(text);
    lblTitle->setVisible(!text.isEmpty());
}

void TfrmMsgDlg::ShowOkOnly() {
    // Yes in the middle, named OK.
    for (QWidget* w : std::initializer_list<QWidget*>{imgNO, lblNo, imgCancel, lblCancel})
        w->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{imgYES, lblYes})
        w->move(imgNO->x(), w->y());
    lblYes->setText(LangText("frmMsgDlg", "00004", QStringLiteral("OK")));
}

void TfrmMsgDlg::Answer(int code) {
    SettingsFlags.MsgDlgResult = code;
    done(code);
}

void TfrmMsgDlg::imgYESClick() {
    Answer(kIdYes);
}
void TfrmMsgDlg::imgNOClick() {
    Answer(kIdNo);
}
void TfrmMsgDlg::imgCancelClick() {
    Answer(kIdCancel);
}

namespace {
// Centred on the window it answers for, else on the screen.
void Centre(QDialog& dialog, const QWidget* owner) {
    const QWidget* window = owner ? owner->window() : nullptr;
    if (window && window->isVisible())
        dialog.move(window->geometry().center() - dialog.rect().center());
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        dialog.move(screen->geometry().center() - dialog.rect().center());
}
} // namespace

int RunMsgDlg(const QString& text) {
    SettingsFlags.MsgDlgResult = kIdNone;
    TfrmMsgDlg dialog;
    dialog.SetMessage(text);
    Centre(dialog, nullptr);
    RunModal(dialog);
    return SettingsFlags.MsgDlgResult;
}

int RunQuestion(QWidget* owner, const QString& question, const QString& caption) {
    TfrmMsgDlg dialog(owner ? owner->window() : nullptr);
    dialog.SetTitle(caption);
    dialog.SetMessage(question);
    Centre(dialog, owner);
    const int answer = RunModal(dialog);
    return answer == kIdYes || answer == kIdNo ? answer : kIdCancel;
}

PlainErrorBox::PlainErrorBox(const QString& text, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPlainError"));
    auto* icon = new QLabel(this);
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this).pixmap(side, side));
    icon->setAlignment(Qt::AlignTop);
    lblMsg = new QLabel(this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setTextFormat(Qt::PlainText);
    lblMsg->setWordWrap(false);
    lblMsg->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    // As wide as the desktop's boxes are (half the screen, at most 500
    // pixels), or as the widest word; never wider than the screen leaves.
    const QSize screen = ScreenSize();
    const int besides = side + 80; // the icon, the margins and the spacing
    const QFontMetrics metrics(lblMsg->font());
    const int room = std::max(1, screen.width() - besides);
    const int lines =
        std::min(room, std::max(std::min(screen.width() / 2, 500) - besides, WidestWord(text, metrics)));
    lblMsg->setText(BreakAtSpaces(text, metrics, lines));

    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    const QSize needed = lblMsg->sizeHint();
    const int tallest = std::max(1, screen.height() - 120); // the buttons, the margins
    if (needed.width() <= room && needed.height() <= tallest) {
        row->addWidget(lblMsg, 1);
    } else {
        scrMsg = new QScrollArea(this);
        scrMsg->setObjectName(QStringLiteral("scrMsg"));
        scrMsg->setFrameShape(QFrame::NoFrame);
        scrMsg->setWidget(lblMsg);
        scrMsg->setFixedSize(std::min(needed.width(), room), std::min(needed.height(), tallest));
        row->addWidget(scrMsg, 1);
    }
    auto* column = new QVBoxLayout(this);
    column->addLayout(row);
    column->addWidget(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);
}

void RunPlainError(const QString& text) {
    PlainErrorBox box(text, QApplication::activeWindow());
    RunModal(box);
}

void RunMessage(const QString& text, const QString& title) {
    QWidget* owner = QApplication::activeWindow();
    TfrmMsgDlg dialog(owner);
    dialog.SetTitle(title);
    dialog.SetMessage(text);
    dialog.ShowOkOnly();
    Centre(dialog, owner);
    RunModal(dialog);
}

} // namespace ui
