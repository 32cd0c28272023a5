#include "touch_check.h"

#include "form_layout.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// The mark's side on w's page, never higher than the control.
int MarkSize(const QWidget* w) {
    const int scaled = int(std::lround(kTouchMarkSize * FontScaleOf(w)));
    return std::max(8, std::min(scaled, w->height() - 2));
}

QSize HintOf(const QAbstractButton* b) {
    const int mark = int(std::lround(kTouchMarkSize * FontScaleOf(b)));
    const QFontMetrics metrics(b->font());
    return QSize(mark + mark / 3 + metrics.horizontalAdvance(b->text()) + 4,
                 std::max(mark + 4, metrics.height() + 4));
}

// The mark's place: at the left, in the middle of the height.
QRect MarkRect(const QWidget* w) {
    const int side = MarkSize(w);
    return QRect(1, (w->height() - side) / 2, side, side);
}

// The caption beside the mark, in the control's text colour.
void DrawCaption(QPainter& painter, const QAbstractButton* b, const QRect& mark) {
    const QRect text = b->rect().adjusted(mark.right() + 1 + mark.width() / 3, 0, 0, 0);
    painter.setFont(b->font());
    painter.setPen(
        b->palette().color(b->isEnabled() ? QPalette::Active : QPalette::Disabled, b->foregroundRole()));
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, b->text());
}

QColor Face(const QAbstractButton* b) {
    return b->isEnabled() ? (b->isDown() ? QColor(0xd8, 0xd8, 0xd8) : Qt::white) : QColor(0xb0, 0xb0, 0xb0);
}

// Draws rows as the view's own delegate does, but leaves the tick to the
// touch on the row: a touch on the mark would otherwise tick it twice.
class TickRowDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return false;
        default:
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        }
    }
};

} // namespace

void TickRowsOnTouch(QAbstractItemView* view) {
    if (!view) return;
    view->setItemDelegate(new TickRowDelegate(view));
    const int mark = int(std::lround(kTouchMarkSize * FontScaleOf(view)));
    view->setStyleSheet(
        view->styleSheet() +
        QStringLiteral(" QAbstractItemView::indicator { width: %1px; height: %1px; }").arg(mark));
    QObject::connect(view, &QAbstractItemView::clicked, view, [view](const QModelIndex& index) {
        const QModelIndex first = index.siblingAtColumn(0);
        const QVariant state = first.data(Qt::CheckStateRole);
        if (!state.isValid() || !(first.flags() & Qt::ItemIsUserCheckable) ||
            !(first.flags() & Qt::ItemIsEnabled))
            return;
        const bool ticked = state.value<Qt::CheckState>() == Qt::Checked;
        view->model()->setData(first, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    });
}

TouchCheckBox::TouchCheckBox(QWidget* parent) : QCheckBox(parent) {}

TouchCheckBox::TouchCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {}

QSize TouchCheckBox::sizeHint() const {
    return HintOf(this);
}

bool TouchCheckBox::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}

void TouchCheckBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect mark = MarkRect(this);
    const qreal line = std::max(1.5, mark.width() / 12.0);
    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), line));
    painter.setBrush(Face(this));
    painter.drawRoundedRect(QRectF(mark).adjusted(line / 2, line / 2, -line / 2, -line / 2), line, line);
    if (checkState() == Qt::Checked) {
        QPainterPath tick;
        tick.moveTo(mark.left() + mark.width() * 0.22, mark.top() + mark.height() * 0.52);
        tick.lineTo(mark.left() + mark.width() * 0.42, mark.top() + mark.height() * 0.74);
        tick.lineTo(mark.left() + mark.width() * 0.80, mark.top() + mark.height() * 0.28);
        painter.setPen(QPen(isEnabled() ? QColor(0x10, 0x60, 0x10) : QColor(0x60, 0x60, 0x60), line * 2,
                            Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    } else if (checkState() == Qt::PartiallyChecked) {
        painter.fillRect(QRectF(mark).adjusted(mark.width() * 0.28, mark.height() * 0.28,
                                               -mark.width() * 0.28, -mark.height() * 0.28),
                         QColor(0x60, 0x60, 0x60));
    }
    DrawCaption(painter, this, mark);
}

TouchRadioButton::TouchRadioButton(QWidget* parent) : QRadioButton(parent) {}

TouchRadioButton::TouchRadioButton(const QString& text, QWidget* parent) : QRadioButton(text, parent) {}

QSize TouchRadioButton::sizeHint() const {
    return HintOf(this);
}

bool TouchRadioButton::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}

void TouchRadioButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect mark = MarkRect(this);
    const qreal line = std::max(1.5, mark.width() / 12.0);
    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), line));
    painter.setBrush(Face(this));
    painter.drawEllipse(QRectF(mark).adjusted(line / 2, line / 2, -line / 2, -line / 2));
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(isEnabled() ? QColor(0x10, 0x60, 0x10) : QColor(0x60, 0x60, 0x60));
        painter.drawEllipse(QRectF(mark).adjusted(mark.width() * 0.27, mark.height() * 0.27,
                                                  -mark.width() * 0.27, -mark.height() * 0.27));
    }
    DrawCaption(painter, this, mark);
}

} // namespace ui
