/*
 * Draws the finger-sized marks of check boxes, radio buttons and ticked list cells, and lets a
 * touch anywhere on a control or row change its state. Mark sizes come from kTouchMarkSize times
 * the page's font scale: TickMarkSide and TickCellHeight size list rows, MarkSize and HintOf size
 * the standalone controls. TickMarkDelegate paints a checkable cell as background, then content
 * after the mark, then the mark, and keeps the base delegate from toggling on mouse events;
 * TickRowsOnTouch installs it and does the ticking itself from the view's pressed and clicked
 * signals, so press and click must land on the same row.
 */
#include "touch_check.h"

#include "form_layout.h"
#include "skin_colours.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace ui {

namespace {

// The mark's side on w's page, never higher than the control.
int MarkSize(const QWidget* w) {
    // At least 8 pixels, and otherwise no more than the height less 2; e.g. a 20-pixel mark on a
    // 16-high control becomes 14.
    const int scaled = int(std::lround(kTouchMarkSize * FontScaleOf(w)));
    return std::max(8, std::min(scaled, w->height() - 2));
}

QSize HintOf(const QAbstractButton* b) {
    const int mark = int(std::lround(kTouchMarkSize * FontScaleOf(b)));
    const QFontMetrics metrics(b->font());
    // Width: the mark, a third of a mark as gap, the text and 4 pixels; height: the taller of mark
    // and text line, plus 4.
    return QSize(mark + mark / 3 + metrics.horizontalAdvance(b->text()) + 4,
                 std::max(mark + 4, metrics.height() + 4));
}

// The mark's place: at the left, in the middle of the height.
QRect MarkRect(const QWidget* w) {
    const int side = MarkSize(w);
    // One pixel in from the left, centred vertically; an odd leftover pixel goes below.
    return QRect(1, (w->height() - side) / 2, side, side);
}

// The caption beside the mark, in the control's text colour.
void DrawCaption(QPainter& painter, const QAbstractButton* b, const QRect& mark) {
    // The text starts a third of the mark's width after the mark, the gap HintOf leaves room for.
    const QRect text = b->rect().adjusted(mark.right() + 1 + mark.width() / 3, 0, 0, 0);
    painter.setFont(b->font());
    painter.setPen(
        b->palette().color(b->isEnabled() ? QPalette::Active : QPalette::Disabled, b->foregroundRole()));
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, b->text());
}

QColor Face(const QAbstractButton* b) {
    return b->isEnabled() ? (b->isDown() ? QColor(0xd8, 0xd8, 0xd8) : Qt::white) : QColor(0xb0, 0xb0, 0xb0);
}

// What lies behind a cell: a chosen row's highlight, the cell's own
// background, or the view's colour.
QColor BehindCell(const QStyleOptionViewItem& option) {
    // The palette group the view would paint with: disabled, else active or inactive window.
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Active
                                                                               : QPalette::Inactive;
    if (option.state & QStyle::State_Selected) return option.palette.color(group, QPalette::Highlight);
    if (option.backgroundBrush.style() != Qt::NoBrush) return option.backgroundBrush.color();
    return option.palette.color(group, QPalette::Base);
}

} // namespace

int TickMarkSide(float fontScale) {
    return std::max(8, int(std::lround(kTouchMarkSize * fontScale)));
}

int TickCellHeight(float fontScale) {
    // Leaves 2 pixels above and below a centred mark.
    return TickMarkSide(fontScale) + 4;
}

QRect TickMarkRect(const QRect& cell, float fontScale) {
    // Shrinks to fit the cell with 2 pixels to spare above and below, but never under 8.
    const int side = std::max(8, std::min(TickMarkSide(fontScale), cell.height() - 4));
    // The left margin grows with the mark: side 28 gives 4, any side under 21 gives 2.
    const int margin = std::max(2, side / 7);
    return QRect(cell.left() + margin, cell.top() + (cell.height() - side) / 2, side, side);
}

QColor TickMarkOutline(const QColor& behind) {
    const QColor white(Qt::white), black(0x10, 0x10, 0x10);
    // Whichever of white or the dark colour contrasts more with what lies behind; a tie goes to
    // white.
    return ContrastRatio(white, behind) >= ContrastRatio(black, behind) ? white : black;
}

void DrawTickMark(QPainter& painter, const QRect& mark, Qt::CheckState state, bool enabled,
                  const QColor& behind) {
    painter.save();
    // Whole pixels: the outline is a ring of its colour, nothing blended.
    const int line = std::max(2, mark.width() / 10);
    // The outline fills the whole mark and the inside is painted over it, leaving a ring line
    // pixels wide; e.g. a 30-pixel mark gets a 3-pixel ring.
    painter.fillRect(mark, TickMarkOutline(behind));
    const QRect inside = mark.adjusted(line, line, -line, -line);
    // An unchecked mark is hollow, showing what lies behind; checked and partial marks get a white
    // inside.
    painter.fillRect(inside, state == Qt::Unchecked ? behind : QColor(Qt::white));
    const QColor ink = enabled ? QColor(0x10, 0x60, 0x10) : QColor(0x60, 0x60, 0x60);
    if (state == Qt::Checked) {
        QPainterPath tick;
        tick.moveTo(mark.left() + mark.width() * 0.24, mark.top() + mark.height() * 0.52);
        tick.lineTo(mark.left() + mark.width() * 0.43, mark.top() + mark.height() * 0.72);
        tick.lineTo(mark.left() + mark.width() * 0.78, mark.top() + mark.height() * 0.30);
        // Only the tick is antialiased, after the rectangles are filled, so the ring stays sharp;
        // save and restore keep the hint from reaching the caller's painter.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(ink, line * 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    } else if (state == Qt::PartiallyChecked) {
        // Partial: a solid square inset one more line width inside.
        painter.fillRect(inside.adjusted(line, line, -line, -line), ink);
    }
    painter.restore();
}

void TickMarkDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const QVariant state = index.data(Qt::CheckStateRole);
    // Cells without a check state are drawn as usual.
    if (!state.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // The style's own indicator is dropped so that only the tick mark shows.
    cell.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    const QWidget* view = cell.widget;
    const QStyle* style = view ? view->style() : QApplication::style();
    const QRect mark = TickMarkRect(cell.rect, view ? FontScaleOf(view) : 1.0f);
    // The cell's background, then its text (and picture) after the mark.
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &cell, painter, view);
    QStyleOptionViewItem content = cell;
    // Content starts after the mark with the same gap as the mark's left margin; e.g. a cell at x
    // 100 with a 28-pixel mark at 104 has its text from 136.
    content.rect.setLeft(mark.right() + 1 + mark.left() - cell.rect.left());
    style->drawControl(QStyle::CE_ItemViewItem, &content, painter, view);
    // The mark comes last, over background and content, its outline chosen against the cell's
    // highlight or background.
    DrawTickMark(*painter, mark, state.value<Qt::CheckState>(), cell.state & QStyle::State_Enabled,
                 BehindCell(cell));
}

QSize TickMarkDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (!index.data(Qt::CheckStateRole).isValid()) return size;
    const float scale = option.widget ? FontScaleOf(option.widget) : 1.0f;
    // Room for the mark beside the content, and at least a tick cell's height.
    return QSize(size.width() + TickMarkSide(scale), std::max(size.height(), TickCellHeight(scale)));
}

bool TickMarkDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                   const QStyleOptionViewItem& option, const QModelIndex& index) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // Returning false leaves the mouse to the view, whose pressed and clicked signals
        // TickRowsOnTouch answers.
        return false; // a touch on the mark would otherwise tick it twice
    default:
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }
}

void TickRowsOnTouch(QAbstractItemView* view) {
    if (!view) return;
    view->setItemDelegate(new TickMarkDelegate(view));
    // The row the finger pressed, followed through the list's changes: when
    // the page's own answer to the touch (which comes first) filled the list
    // again or removed the row, the touch ticks nothing, never the row now
    // at that place.
    auto pressed = std::make_shared<QPersistentModelIndex>();
    QObject::connect(view, &QAbstractItemView::pressed, view,
                     [pressed](const QModelIndex& index) { *pressed = index.siblingAtColumn(0); });
    QObject::connect(view, &QAbstractItemView::clicked, view, [view, pressed](const QModelIndex& index) {
        // Taking the pressed row out makes a click count once, and a click without its own press
        // ticks nothing.
        const QPersistentModelIndex touched = std::exchange(*pressed, QPersistentModelIndex());
        // A click on another row than the press, or on a row removed since, is ignored.
        if (!touched.isValid() || touched.row() != index.row() || touched.parent() != index.parent()) return;
        const QModelIndex first = touched;
        const QVariant state = first.data(Qt::CheckStateRole);
        // The state is read from column 0 of the row, whatever column was touched; only a cell
        // there that has a state and is user-checkable and enabled toggles.
        if (!state.isValid() || !(first.flags() & Qt::ItemIsUserCheckable) ||
            !(first.flags() & Qt::ItemIsEnabled))
            return;
        const bool ticked = state.value<Qt::CheckState>() == Qt::Checked;
        // A partial state counts as unticked and turns Checked.
        view->model()->setData(first, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    });
}

TouchCheckBox::TouchCheckBox(QWidget* parent) : QCheckBox(parent) {}

TouchCheckBox::TouchCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {}

QSize TouchCheckBox::sizeHint() const {
    return HintOf(this);
}

bool TouchCheckBox::hitButton(const QPoint& pos) const {
    // The whole control, caption included, takes the touch, not only the mark.
    return rect().contains(pos);
}

void TouchCheckBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect mark = MarkRect(this);
    // The pen scales with the mark, never thinner than 1.5 pixels; e.g. a 24-pixel mark gets 2.
    const qreal line = std::max(1.5, mark.width() / 12.0);
    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), line));
    painter.setBrush(Face(this));
    // Inset by half a pen so that the stroke stays inside the mark.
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
        // Partial: a square inset by 28% of the mark on each side.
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
        // The dot fills the ring less 27% of the mark on each side.
        painter.drawEllipse(QRectF(mark).adjusted(mark.width() * 0.27, mark.height() * 0.27,
                                                  -mark.width() * 0.27, -mark.height() * 0.27));
    }
    DrawCaption(painter, this, mark);
}

} // namespace ui
