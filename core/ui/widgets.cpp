#include "widgets.h"

#include "chosen_row.h"
#include "form_layout.h"
#include "up_down.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <climits>
#include <cmath>

namespace ui {

namespace {
constexpr char kTouchTarget[] = "tessaroTouchTarget";
constexpr char kTouchAreas[] = "tessaroTouchAreas";
} // namespace

TImage::TImage(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TImage::SetPicture(const QImage& picture) {
    picture_ = picture;
    Refresh();
}

void TImage::SetStretch(bool on) {
    stretch_ = on;
    Refresh();
}

void TImage::SetAutoSize(bool on) {
    autoSize_ = on;
    Refresh();
}

void TImage::SetProportional(bool on) {
    proportional_ = on;
    Refresh();
}

QRect TImage::PictureRect() const {
    if (!stretch_ || !proportional_ || picture_.isNull()) return rect();
    const QSize fitted = picture_.size().scaled(size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

void TImage::paintEvent(QPaintEvent* event) {
    if (!stretch_ || picture_.isNull()) return QLabel::paintEvent(event);
    const QRect target = PictureRect();
    // A picture loaded at the size it is shown at is drawn as it is (the
    // label would convert and scale it first); a disabled one is greyed by
    // the label.
    if (picture_.size() == target.size() && (proportional_ || isEnabled())) {
        QPainter(this).drawImage(target.topLeft(), picture_);
        return;
    }
    if (!proportional_) return QLabel::paintEvent(event);
    if (scaled_.size() != target.size())
        scaled_ = QPixmap::fromImage(
            picture_.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    QPainter(this).drawPixmap(target.topLeft(), scaled_);
}

void TImage::Refresh() {
    scaled_ = QPixmap();
    setScaledContents(stretch_);
    setPixmap(picture_.isNull() ? QPixmap() : QPixmap::fromImage(picture_));
    if (autoSize_ && !picture_.isNull()) resize(picture_.size());
}

bool TImage::TakesTouch() const {
    static const QMetaMethod pressedSignal = QMetaMethod::fromSignal(&TImage::pressed);
    static const QMetaMethod releasedSignal = QMetaMethod::fromSignal(&TImage::released);
    static const QMetaMethod clickedSignal = QMetaMethod::fromSignal(&TImage::clicked);
    return property(kTouchTarget).toBool() || isSignalConnected(pressedSignal) ||
           isSignalConnected(releasedSignal) || isSignalConnected(clickedSignal);
}

void TImage::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit pressed();
    QLabel::mousePressEvent(event);
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit released();
        if (rect().contains(event->position().toPoint())) emit clicked();
    }
    QLabel::mouseReleaseEvent(event);
}

TShape::TShape(QWidget* parent, const QColor& color) : QFrame(parent) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
    setFrameShape(QFrame::NoFrame);
}

TListView::TListView(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    TouchList(this);
}

ClickRelay::ClickRelay(QWidget* watched) : QObject(watched) {
    watched->installEventFilter(this);
    SetTouchTarget(watched);
}

bool ClickRelay::eventFilter(QObject* watched, QEvent* event) {
    // A disabled caption (its command is running) takes no touch, as a
    // disabled picture does not.
    if (!static_cast<QWidget*>(watched)->isEnabled()) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) emit pressed();
    } else if (event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        auto* w = static_cast<QWidget*>(watched);
        if (me->button() == Qt::LeftButton) {
            emit released();
            if (w->rect().contains(me->position().toPoint())) emit clicked();
        }
    }
    return QObject::eventFilter(watched, event);
}

// ---- Touch areas ----------------------------------------------------------------

void SetTouchTarget(QWidget* w, bool on) {
    if (w) w->setProperty(kTouchTarget, on);
}

bool IsTouchTarget(const QWidget* w) {
    if (!w || !w->isVisible() || !w->isEnabled() || w->testAttribute(Qt::WA_TransparentForMouseEvents))
        return false;
    if (const auto* image = qobject_cast<const TImage*>(w)) return image->TakesTouch();
    return w->property(kTouchTarget).toBool() || qobject_cast<const TUpDown*>(w);
}

QRect TouchArea(const QWidget* w) {
    if (!w) return {};
    const QSizeF scale = DesignScaleOf(w);
    const int minWidth = int(std::lround(kMinTouchSize * scale.width()));
    const int minHeight = int(std::lround(kMinTouchSize * scale.height()));
    // Half the missing size on each side, the odd pixel on both.
    const int dx = std::max(0, (minWidth - w->width() + 1) / 2);
    const int dy = std::max(0, (minHeight - w->height() + 1) / 2);
    return w->rect().adjusted(-dx, -dy, dx, dy);
}

namespace {

// The nearest point of r to p.
QPoint Clamped(const QPoint& p, const QRect& r) {
    return QPoint(std::clamp(p.x(), r.left(), r.right()), std::clamp(p.y(), r.top(), r.bottom()));
}

// The square of the distance from p to r (0 inside).
long long DistanceSquared(const QPoint& p, const QRect& r) {
    const QPoint near = Clamped(p, r);
    const long long dx = p.x() - near.x(), dy = p.y() - near.y();
    return dx * dx + dy * dy;
}

// True when t is drawn in front of w (a child of w, or in a branch stacked
// above w's).
bool InFrontOf(const QWidget* t, const QWidget* w) {
    if (w->isAncestorOf(t)) return true;
    if (t->isAncestorOf(w)) return false;
    const QWidget* branchT = t;
    while (branchT->parentWidget() && !branchT->parentWidget()->isAncestorOf(w))
        branchT = branchT->parentWidget();
    const QWidget* common = branchT->parentWidget();
    if (!common) return false;
    const QWidget* branchW = w;
    while (branchW->parentWidget() && branchW->parentWidget() != common)
        branchW = branchW->parentWidget();
    const QObjectList& stack = common->children(); // bottom to top
    return stack.indexOf(const_cast<QWidget*>(branchT)) > stack.indexOf(const_cast<QWidget*>(branchW));
}

// Watches the presses of one form (as an application filter: a press goes to
// the control under the finger, never through its page) and sends those
// that land near a small touch control on to it.
class TouchAreaFilter : public QObject {
  public:
    explicit TouchAreaFilter(QWidget* form) : QObject(form), form_(form) {
        setObjectName(QString::fromLatin1(kTouchAreas));
        QCoreApplication::instance()->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
            type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || (w != form_ && !form_->isAncestorOf(w))) return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The event sent on below, or Qt's copies of it for the controls
        // behind when the touch control leaves it to them.
        if (sending_ && type == sentType_ && (mouse->globalPosition() - sentAt_).manhattanLength() < 1.0)
            return false;
        const QPoint at = w->mapTo(form_, mouse->position().toPoint());

        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            if (mouse->button() != Qt::LeftButton) return false;
            // A press reaches the control in front under the finger first:
            // one on a control with another in front of that point, or
            // outside the control's own rectangle (a page smaller than its
            // controls' places), is what a control in front left to it.
            const QPoint local = mouse->position().toPoint();
            if (!w->rect().contains(local) || w->childAt(local)) return false;
            pressed_ = nullptr;
            origin_ = nullptr;
            if (IsTouchTarget(w)) {
                pressed_ = w; // its own press: a release in its area counts
                return false;
            }
            if (!IsPassive(w)) return false;
            QWidget* target = NearestTarget(w, at);
            if (!target) return false;
            pressed_ = target;
            origin_ = w;
            SendOn(target, *mouse, at, true);
            mouse->accept();
            return true;
        }

        // The rest of a press: it comes to the control the press landed on.
        if (!pressed_) return false;
        if (origin_ && w == pressed_) {
            // The touch control has the finger itself now: nothing to send on.
            origin_ = nullptr;
            if (type == QEvent::MouseButtonRelease && mouse->buttons() == Qt::NoButton) pressed_ = nullptr;
            return false;
        }
        if (w != (origin_ ? origin_.data() : pressed_.data())) return false;
        QPointer<QWidget> target = pressed_;
        const bool inArea = TouchArea(target).contains(target->mapFrom(form_, at));
        if (!origin_ &&
            (type == QEvent::MouseMove || !inArea || target->rect().contains(target->mapFrom(form_, at)))) {
            if (type == QEvent::MouseButtonRelease && mouse->buttons() == Qt::NoButton) pressed_ = nullptr;
            return false; // as it is
        }
        if (type == QEvent::MouseButtonRelease && mouse->buttons() == Qt::NoButton) {
            pressed_ = nullptr;
            origin_ = nullptr;
        }
        SendOn(target, *mouse, at, inArea);
        mouse->accept();
        return true;
    }

  private:
    // Controls that do nothing with a press themselves: the form, a picture
    // without a handler (the background), a shape, a plain panel. Captions
    // are never taken for such: a page may watch one with its own filter.
    bool IsPassive(const QWidget* w) const {
        if (w == form_) return true;
        if (w->property(kTouchTarget).toBool()) return false;
        if (const auto* image = qobject_cast<const TImage*>(w)) return !image->TakesTouch();
        if (qobject_cast<const TShape*>(w)) return true;
        // Qt's own inner widgets (the viewport of a list, the pages' stack
        // of a page control) belong to controls that take presses.
        if (w->objectName().startsWith(QLatin1String("qt_"))) return false;
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget()))
            if (area->viewport() == w) return false;
        const QMetaObject* meta = w->metaObject();
        return meta == &QFrame::staticMetaObject || meta == &QWidget::staticMetaObject ||
               w->inherits("page::Panel");
    }

    // The touch control in front of the control pressed whose touch area
    // holds the point (form coordinates) and which lies nearest to it.
    QWidget* NearestTarget(const QWidget* landed, const QPoint& at) const {
        QWidget* best = nullptr;
        long long bestDistance = LLONG_MAX;
        const auto controls = form_->findChildren<QWidget*>();
        for (QWidget* t : controls) {
            if (t == landed || t->window() != form_->window() || !IsTouchTarget(t)) continue;
            const QPoint origin = t->mapTo(form_, QPoint(0, 0));
            if (!TouchArea(t).translated(origin).contains(at) || !InFrontOf(t, landed)) continue;
            const long long distance = DistanceSquared(at, QRect(origin, t->size()));
            if (distance < bestDistance) {
                best = t;
                bestDistance = distance;
            }
        }
        return best;
    }

    // Sends a copy of the event to target, at its nearest point to at (form
    // coordinates) when inside, else where the finger really is.
    void SendOn(QWidget* target, const QMouseEvent& mouse, const QPoint& at, bool inside) {
        QPoint local = target->mapFrom(form_, at);
        if (inside) local = Clamped(local, target->rect());
        const QPointF global = target->mapToGlobal(QPointF(local));
        QMouseEvent copy(mouse.type(), QPointF(local), target->mapTo(target->window(), QPointF(local)),
                         global, mouse.button(), mouse.buttons(), mouse.modifiers(), mouse.pointingDevice());
        copy.setTimestamp(mouse.timestamp());
        const bool wasSending = sending_;
        const QEvent::Type wasType = sentType_;
        const QPointF wasAt = sentAt_;
        sending_ = true;
        sentType_ = copy.type();
        sentAt_ = global;
        // The click may close the page, and this filter go with it.
        const QPointer<TouchAreaFilter> self(this);
        QCoreApplication::sendEvent(target, &copy);
        if (!self) return;
        sending_ = wasSending;
        sentType_ = wasType;
        sentAt_ = wasAt;
    }

    QWidget* form_;
    QPointer<QWidget> pressed_; // the touch control the finger is on
    QPointer<QWidget> origin_;  // where its press landed when it was sent on
    bool sending_ = false;
    QEvent::Type sentType_ = QEvent::None;
    QPointF sentAt_;
};

} // namespace

void GrowTouchAreas(QWidget* form) {
    if (!form || form->findChild<QObject*>(QString::fromLatin1(kTouchAreas), Qt::FindDirectChildrenOnly))
        return;
    new TouchAreaFilter(form);
}

} // namespace ui
