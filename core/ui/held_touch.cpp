#include "held_touch.h"

#include <algorithm>

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QWidget>

namespace ui {

HeldTouch::HeldTouch(QWidget* control) : QObject(control), control_(control) {
    setObjectName(QStringLiteral("heldTouch"));
    timer_.setSingleShot(true);
    timer_.setInterval(kHoldMs);
    connect(&timer_, &QTimer::timeout, this, &HeldTouch::TimeUp);
    control->installEventFilter(this);
}

void HeldTouch::TimeUp() {
    if (!waiting_ || !control_) return;
    waiting_ = false;
    timer_.stop();
    held_ = true;
    const QPointer<HeldTouch> self(this);
    // For those who watch the presses the finger leaves the control: the
    // touch ends without a click.
    {
        cancelling_ = true;
        QMouseEvent leave(QEvent::MouseButtonRelease, QPointF(-1, -1), control_->mapToGlobal(QPointF(-1, -1)),
                          Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(control_, &leave);
        if (!self) return;
        cancelling_ = false;
    }
    if (!control_ || !control_->isVisible()) return;
    // The menu may run its own event loop (exec) and the control go meanwhile.
    QContextMenuEvent ask(QContextMenuEvent::Mouse, local_, global_);
    QCoreApplication::sendEvent(control_, &ask);
}

bool HeldTouch::eventFilter(QObject* watched, QEvent* event) {
    if (watched != control_) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() != Qt::LeftButton || !control_->isEnabled()) break;
        local_ = press->position().toPoint();
        global_ = press->globalPosition().toPoint();
        held_ = false;
        waiting_ = true;
        timer_.start();
        break;
    }
    case QEvent::MouseMove: {
        const auto* move = static_cast<QMouseEvent*>(event);
        if (held_ && (move->buttons() & Qt::LeftButton)) return true;
        held_ = false;
        if (waiting_ && (move->position().toPoint() - local_).manhattanLength() > kDrift) {
            waiting_ = false;
            timer_.stop();
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton || cancelling_) break;
        waiting_ = false;
        timer_.stop();
        if (held_) {
            held_ = false;
            return true; // a held touch clicks nothing
        }
        break;
    }
    case QEvent::Hide:
    case QEvent::EnabledChange:
        waiting_ = false;
        timer_.stop();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

HeldTouch* MenuOnHeldTouch(QWidget* control) {
    if (HeldTouch* watch = HeldTouchOf(control)) return watch;
    return new HeldTouch(control);
}

HeldTouch* HeldTouchOf(const QWidget* control) {
    return control ? control->findChild<HeldTouch*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QMenu* MakeTouchMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    // The padding tops up the text's own height to a row a finger hits.
    const int text = menu->fontMetrics().height();
    const int pad = std::max(4, (kTouchMenuRow - text + 1) / 2);
    menu->setStyleSheet(QStringLiteral("QMenu::item { padding: %1px 28px %1px 20px; }"
                                       "QMenu::separator { height: 9px; }")
                            .arg(pad));
    return menu;
}

} // namespace ui
