// One touch button: a picture with its caption (over it or under it). A press
// on either frames the picture (when the page has a selection frame), a
// release inside the control pressed clicks it, a release outside does
// nothing; a double touch on either reports a double click (after the click
// of its first touch). While its handler runs (a bus request, a command list) the button
// and the controls it names are disabled, so a second touch cannot start the
// same work twice; they are enabled again afterwards unless the page closed
// meanwhile.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>
#include <initializer_list>
#include <vector>

#include "controls.h"
#include "widgets.h"

#include <QLabel>

class QWidget;

namespace ui {

class SelectionFrame;

class TouchButton : public QObject {
    Q_OBJECT
  public:
    // Watches picture and caption (either may be null); owned by the picture,
    // or by the caption when there is no picture.
    TouchButton(TImage* picture, QLabel* caption, SelectionFrame* frame = nullptr);

    TImage* Picture() const { return picture_; }
    QLabel* Caption() const { return caption_; }

    // Runs on every click; the button is disabled while it runs.
    void OnClick(std::function<void()> handler) { handler_ = std::move(handler); }
    // Controls disabled with the button while its handler runs.
    void DisableWhileRunning(std::initializer_list<QWidget*> controls);
    // True while the handler runs.
    bool Running() const { return running_; }
    // Enables or disables picture and caption together.
    void SetEnabled(bool enabled);
    // Shows or hides picture and caption together.
    void SetVisible(bool visible);
    // With false the caption only frames the picture while pressed and a
    // release on it clicks nothing (pages where only the pictures react);
    // where the caption lies over its picture, a release there is a release
    // on the picture and clicks (the finger cannot reach the picture under
    // it).
    void SetCaptionClicks(bool clicks) { captionClicks_ = clicks; }
    bool CaptionClicks() const { return captionClicks_; }
    // The frame drawn around the picture while pressed (none: null).
    void SetFrame(SelectionFrame* frame) { frame_ = frame; }
    // With true the frame also stays around the picture while the handler
    // runs (a dialog it opens is answered), however the click came.
    void SetFramedWhileRunning(bool framed) { framedWhileRunning_ = framed; }

    // A click as if touched (tests, keyboard).
    void Click();
    // The control, picture or caption, the finger of the touch being
    // answered is on (its click and double click handlers): for a page whose
    // picture and caption each say something of their own. Null outside a
    // touch and for a Click() from code.
    QWidget* TouchedControl() const { return touched_; }

  signals:
    // A finger down on picture or caption (the second touch of a double
    // touch too).
    void pressed();
    // The finger up again, inside or not.
    void released();
    void clicked();
    // A double touch on picture or caption.
    void doubleClicked();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // True when a point of the caption lies over the shown picture.
    bool OverPicture(const QPoint& captionPoint) const;

    QPointer<TImage> picture_;
    QPointer<QLabel> caption_;
    QPointer<QWidget> touched_;
    SelectionFrame* frame_ = nullptr;
    std::function<void()> handler_;
    std::vector<QPointer<QWidget>> alsoDisabled_;
    bool running_ = false;
    bool captionClicks_ = true;
    bool framedWhileRunning_ = false;
};

// A picture and its caption on the same place (the blank-button look of list
// and form pages: "Add...", "Save"), made and wired as one button.
TouchButton* MakeTouchButton(QWidget* parent, const QString& pictureName, const QString& captionName,
                             const QRect& place, const LabelLook& look);

// Finds the button whose picture or caption has that design name (tests).
TouchButton* FindTouchButton(const QWidget* page, const QString& name);

} // namespace ui
