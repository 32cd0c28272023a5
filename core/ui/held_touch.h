// A finger held still on a control for about a second is the touch screen's
// right button: the control is asked for its context menu as a right-click
// asks (a QContextMenuEvent, so customContextMenuRequested and
// contextMenuEvent serve both), and the touch clicks nothing. Those who
// watch the control's presses (a TouchButton, a list) see the finger leave
// the control once the touch is held, and the release that follows, with
// the moves before it, is dropped.
//
// The menu opens only for a finger that is still down on the control when
// the time runs out, with nothing come between: a release anywhere, a box,
// popup or other window shown or activated meanwhile (a question the press
// itself opened, answered or not), the control hidden, disabled, moved or
// covered end the wait, and the touch is an ordinary one.
//
//   ui::MenuOnHeldTouch(imgMood1); // after the control's TouchButton
//
// A list takes the watch on its viewport, where the touches land.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>

class QMenu;
class QWidget;

namespace ui {

class HeldTouch : public QObject {
    Q_OBJECT
  public:
    // How long a finger stays down before the touch is held.
    static constexpr int kHoldMs = 1000;
    // How far (pixels) the finger may drift meanwhile and still hold.
    static constexpr int kDrift = 24;

    // Watches control; a child of it. Watchers installed on the control
    // before it see the release of a held touch no more.
    explicit HeldTouch(QWidget* control);
    ~HeldTouch() override;

    // True while a finger is down and the touch not yet held.
    bool Waiting() const { return waiting_; }
    // The hold's time has come (the timer's end; a test calls it in place of
    // waiting): the control is asked for its menu at the finger's place when
    // the finger is still down there and nothing came between. Nothing while
    // no finger waits.
    void TimeUp();
    // Another hold time (tests: 0, the next turn of the event loop).
    void SetHoldTime(int ms) { timer_.setInterval(ms); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void StartWait(const QPoint& local, const QPoint& global);
    // The wait is over: the timer stops and the program is watched no more.
    void EndWait();
    // What the program does elsewhere while the finger waits.
    void WatchElsewhere(QObject* watched, const QEvent* event);
    // The control is still where the finger went down, shown, enabled, on
    // top there, and no box or popup came.
    bool StillUnderTheFinger() const;

    QPointer<QWidget> control_;
    QTimer timer_;
    QPoint local_, global_; // where the finger went down
    bool waiting_ = false;
    bool held_ = false;       // until the finger is up again
    bool cancelling_ = false; // the release that ends the touch for the others
    bool watchingApp_ = false;
    // The screen as the finger found it.
    QPoint origin_; // the control's top left corner on the screen
    QPointer<QWidget> onTop_, modal_, popup_;
    bool wasActive_ = false; // the control's window was the active one
};

// Makes a held touch on control ask for its context menu; returns the watch
// (owned by the control).
HeldTouch* MenuOnHeldTouch(QWidget* control);
// The watch of a control; null when it has none.
HeldTouch* HeldTouchOf(const QWidget* control);

// A menu for a finger, as a held touch opens: each entry a row about as
// high as a fingertip is wide (kTouchMenuRow pixels at the least, clear of
// the menu's frame), where a desktop menu's rows are a third of that.
constexpr int kTouchMenuRow = 44;
QMenu* MakeTouchMenu(QWidget* parent);

} // namespace ui
