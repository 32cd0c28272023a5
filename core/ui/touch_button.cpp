/*
 * Turns a picture and its caption into one button by filtering their mouse events: a left press
 * frames the picture and signals pressed, and a left release inside the control clicks. Click runs
 * the handler with the button and its named controls disabled. Any signal or the handler may
 * delete the button, so each step after one checks a guarded pointer to itself before touching its
 * members; touched_ names the control only while those signals and the handler run.
 */
#include "touch_button.h"

#include "selection_frame.h"
#include "widgets.h"

#include <QLabel>
#include <QMouseEvent>

namespace ui {

TouchButton::TouchButton(TImage* picture, QLabel* caption, SelectionFrame* frame)
    : QObject(picture ? static_cast<QObject*>(picture) : static_cast<QObject*>(caption)), picture_(picture),
      caption_(caption), frame_(frame) {
    for (QWidget* w : {static_cast<QWidget*>(picture), static_cast<QWidget*>(caption)})
        if (w) {
            w->installEventFilter(this);
            SetTouchTarget(w);
        }
}

void TouchButton::DisableWhileRunning(std::initializer_list<QWidget*> controls) {
    // Null controls are skipped; each is held by a guarded pointer, so a control deleted later is
    // passed over.
    for (QWidget* w : controls)
        if (w) alsoDisabled_.emplace_back(w);
}

void TouchButton::SetEnabled(bool enabled) {
    if (picture_) picture_->setEnabled(enabled);
    if (caption_) caption_->setEnabled(enabled);
}

void TouchButton::SetVisible(bool visible) {
    if (picture_) picture_->setVisible(visible);
    if (caption_) caption_->setVisible(visible);
}

void TouchButton::Click() {
    if (running_) return;
    QPointer<TouchButton> self(this);
    emit clicked();
    // A button without a handler only signals; a slot of clicked that deleted the button ends the
    // click here.
    if (!self || !handler_) return;
    running_ = true;
    if (framedWhileRunning_ && frame_ && picture_) frame_->Show(picture_);
    SetEnabled(false);
    std::vector<QPointer<QWidget>> disabled;
    // Only controls enabled now are disabled and later re-enabled, so one disabled for another
    // reason stays disabled.
    for (const QPointer<QWidget>& w : alsoDisabled_)
        if (w && w->isEnabled()) {
            w->setEnabled(false);
            disabled.push_back(w);
        }
    // The handler may wait in a nested event loop, and the page may close
    // (and this button go) meanwhile.
    const std::function<void()> handler = handler_;
    handler();
    if (!self) return;
    running_ = false;
    if (framedWhileRunning_ && frame_) frame_->Hide();
    SetEnabled(true);
    for (const QPointer<QWidget>& w : disabled)
        if (w) w->setEnabled(true);
}

bool TouchButton::OverPicture(const QPoint& captionPoint) const {
    // A hidden picture cannot be under the finger, so a caption touch then never counts as on it.
    if (!picture_ || !caption_ || !picture_->isVisible()) return false;
    const QPoint global = caption_->mapToGlobal(captionPoint);
    return picture_->rect().contains(picture_->mapFromGlobal(global));
}

bool TouchButton::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    // Disabled widgets pass their events on unanswered, so a button whose handler runs ignores
    // touches.
    if (!w || !w->isEnabled()) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // The second touch of a double touch comes as a double click in
            // place of its press.
            if (frame_ && picture_) frame_->Show(picture_);
            QPointer<TouchButton> self(this);
            touched_ = w;
            emit pressed();
            // doubleClicked follows pressed, and only if the slots of pressed left the button
            // alive.
            if (self && event->type() == QEvent::MouseButtonDblClick) emit doubleClicked();
            if (!self) return true;
            touched_ = nullptr;
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton) {
            if (frame_) frame_->Hide();
            QPointer<TouchButton> self(this);
            emit released();
            if (!self) return true;
            const QPoint at = me->position().toPoint();
            // A release on the caption clicks only when captions click or the point lies over the
            // shown picture; the picture always clicks.
            const bool clicks = w != caption_.data() || captionClicks_ || OverPicture(at);
            // A finger that slid off the control before lifting clicks nothing.
            if (clicks && w->rect().contains(at)) {
                touched_ = w;
                Click();
                if (!self) return true; // the page closed: the event is done
                touched_ = nullptr;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

TouchButton* MakeTouchButton(QWidget* parent, const QString& pictureName, const QString& captionName,
                             const QRect& place, const LabelLook& look) {
    TImage* picture = MakeImage(parent, pictureName, place);
    QLabel* caption = MakeLabel(parent, captionName, place, look);
    auto* button = new TouchButton(picture, caption);
    button->setObjectName(pictureName + QStringLiteral("Button"));
    return button;
}

TouchButton* FindTouchButton(const QWidget* page, const QString& name) {
    const auto* w = page->findChild<QWidget*>(name);
    if (!w) return nullptr;
    // A button is a child of its picture, or of its caption when there is no picture, so a search
    // of the named widget's direct children finds it first.
    for (QObject* o : w->children())
        if (auto* b = qobject_cast<TouchButton*>(o)) return b;
    // A caption's button lives on its picture.
    for (TouchButton* b : page->findChildren<TouchButton*>())
        if (b->Caption() == w || b->Picture() == w) return b;
    return nullptr;
}

} // namespace ui
