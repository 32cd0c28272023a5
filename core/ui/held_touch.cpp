#include "held_touch.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace ui {

HeldTouch::HeldTouch(QWidget* control) : QObject(control), control_(control) {
    setObjectName(QStringLiteral("heldTouch"));
    timer_.setSingleShot(true);
    timer_.setInterval(kHoldMs);
    connect(&timer_, &QTimer::timeout, this, &HeldTouch::TimeUp);
    control->installEventFilter(this);
    // Another window taking the focus (a box, a program) ends the wait; the
    // focus moving inside the control's own window (the press gave it) does not.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (waiting_ && control_ && now && now->window() != control_->window()) EndWait();
    });
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* now) {
        if (waiting_ && control_ && now != control_->window()->windowHandle()) EndWait();
    });
}

HeldTouch::~HeldTouch() {
    EndWait();
}

void HeldTouch::StartWait(const QPoint& local, const QPoint& global) {
    local_ = local;
    global_ = global;
    held_ = false;
    waiting_ = true;
    origin_ = control_->mapToGlobal(QPoint(0, 0));
    QWidget* window = control_->window();
    onTop_ = window->childAt(control_->mapTo(window, local_));
    modal_ = QApplication::activeModalWidget();
    popup_ = QApplication::activePopupWidget();
    wasActive_ = QApplication::activeWindow() == window;
    // The release may come anywhere, and a box may open before it: the
    // whole program is watched until the wait ends.
    if (!watchingApp_) {
        qApp->installEventFilter(this);
        watchingApp_ = true;
    }
    timer_.start();
}

void HeldTouch::EndWait() {
    waiting_ = false;
    timer_.stop();
    if (watchingApp_ && qApp) {
        qApp->removeEventFilter(this);
        watchingApp_ = false;
    }
}

bool HeldTouch::StillUnderTheFinger() const {
    if (!control_ || !control_->isVisible() || !control_->isEnabled()) return false;
    // A box or popup open now that was not when the finger went down, or
    // another window active.
    if (QApplication::activeModalWidget() != modal_ || QApplication::activePopupWidget() != popup_)
        return false;
    QWidget* window = control_->window();
    if (wasActive_ && QApplication::activeWindow() != window) return false;
    // The control moved away from the finger, or something now lies over it.
    if (control_->mapToGlobal(QPoint(0, 0)) != origin_) return false;
    return window->childAt(control_->mapTo(window, local_)) == onTop_;
}

void HeldTouch::TimeUp() {
    if (!waiting_ || !control_) return;
    const bool still = StillUnderTheFinger();
    EndWait();
    if (!still) return; // an ordinary touch, whatever its release does
    held_ = true;
    const QPointer<HeldTouch> self(this);
    // For those who watch the presses the finger leaves the control: the
    // touch ends without a click. A list (an item view's viewport) is told
    // the touch ended where it began, by no button: a release elsewhere
    // would unchoose the entry held when it was chosen before the touch,
    // and a button's release there would click it.
    {
        cancelling_ = true;
        const auto* view = qobject_cast<const QAbstractItemView*>(control_->parentWidget());
        const bool list = view && view->viewport() == control_;
        const QPointF at = list ? QPointF(local_) : QPointF(-1, -1);
        QMouseEvent leave(QEvent::MouseButtonRelease, at, control_->mapToGlobal(at),
                          list ? Qt::NoButton : Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(control_, &leave);
        if (!self) return;
        cancelling_ = false;
    }
    if (!control_ || !control_->isVisible()) return;
    // The menu may run its own event loop (exec) and the control go meanwhile.
    QContextMenuEvent ask(QContextMenuEvent::Mouse, local_, global_);
    QCoreApplication::sendEvent(control_, &ask);
}

void HeldTouch::WatchElsewhere(QObject* watched, const QEvent* event) {
    QWidget* window = control_->window();
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        // The finger is up, wherever the release went (a box may have taken
        // the control's grab).
        if (!cancelling_ && static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton) EndWait();
        break;
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        EndWait();
        break;
    case QEvent::Show: {
        // A box, a popup or another window opened while the finger was down
        // (a question the press asked), even when it is gone again by now.
        const auto* w = qobject_cast<const QWidget*>(watched);
        if (w && w->isWindow() && w != window && w->windowType() != Qt::ToolTip) EndWait();
        break;
    }
    case QEvent::WindowBlocked:
    case QEvent::WindowDeactivate:
        if (watched == window) EndWait();
        break;
    default:
        break;
    }
}

bool HeldTouch::eventFilter(QObject* watched, QEvent* event) {
    if (watched != control_) {
        if (waiting_ && control_) WatchElsewhere(watched, event);
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() != Qt::LeftButton || !control_->isEnabled()) break;
        StartWait(press->position().toPoint(), press->globalPosition().toPoint());
        break;
    }
    case QEvent::MouseMove: {
        const auto* move = static_cast<QMouseEvent*>(event);
        if (held_ && (move->buttons() & Qt::LeftButton)) return true;
        held_ = false;
        if (waiting_ && (move->position().toPoint() - local_).manhattanLength() > kDrift) EndWait();
        break;
    }
    case QEvent::MouseButtonRelease: {
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton || cancelling_) break;
        EndWait();
        if (held_) {
            held_ = false;
            return true; // a held touch clicks nothing
        }
        break;
    }
    case QEvent::Hide:
    case QEvent::EnabledChange:
        EndWait();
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
    // The menu draws its frame round its rows, not over their edges, and a
    // row is at least a finger high whatever the font: its text's own height
    // grows it beyond that.
    constexpr int kRowPadding = 4;
    menu->setStyleSheet(QStringLiteral("QMenu { border: 1px solid palette(dark); padding: 1px 0px;"
                                       " background: palette(base); }"
                                       "QMenu::item { padding: %1px 28px %1px 20px; min-height: %2px; }"
                                       "QMenu::separator { height: 9px; }")
                            .arg(kRowPadding)
                            .arg(kTouchMenuRow - 2 * kRowPadding));
    return menu;
}

} // namespace ui
