// The few widget classes of the designed forms that Qt has no direct class
// for: a picture (image), a filled shape, a static text and a report-style
// list view. The layout and language services recognise them by class.
#pragma once

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QTreeWidget>

namespace ui {

// A picture control: shows one picture, stretched to its bounds or at its own
// size (stretched and proportional: as large as fits, centred, never
// distorted); reports presses, releases and clicks.
class TImage : public QLabel {
    Q_OBJECT
  public:
    explicit TImage(QWidget* parent = nullptr);
    void SetPicture(const QImage& picture);
    QImage Picture() const { return picture_; }
    bool HasPicture() const { return !picture_.isNull(); }
    void SetStretch(bool on);
    bool Stretch() const { return stretch_; }
    // With auto-size on the control takes the picture's size.
    void SetAutoSize(bool on);
    bool AutoSize() const { return autoSize_; }
    // With stretch on: keep the picture's proportions.
    void SetProportional(bool on);
    bool Proportional() const { return proportional_; }
    // Where the picture is drawn, in the control's coordinates.
    QRect PictureRect() const;

    // True when something reacts to its touches (a handler on pressed,
    // released or clicked, or a touch button or page marking it).
    bool TakesTouch() const;

  signals:
    void pressed();
    void released();
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void Refresh();
    QImage picture_;
    QPixmap scaled_; // the picture at PictureRect's size (proportional)
    bool stretch_ = false;
    bool autoSize_ = false;
    bool proportional_ = false;
};

// A filled rectangle (selection frames).
class TShape : public QFrame {
    Q_OBJECT
  public:
    explicit TShape(QWidget* parent = nullptr, const QColor& color = QColor(0, 255, 0));
};

// A caption with a fixed size.
class TStaticText : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;
};

// A report-style list with columns, check marks and items.
class TListView : public QTreeWidget {
    Q_OBJECT
  public:
    explicit TListView(QWidget* parent = nullptr);
};

// ---- Touch areas ----------------------------------------------------------------
// A finger needs about 9 mm: 44 pixels of the 1024x768 design on a 10-inch
// panel. A smaller touch control takes the presses around it up to that size
// (scaled with its form), without being moved or drawn any larger.
constexpr int kMinTouchSize = 44;

// Marks a control that reacts to touches by its own means (a caption watched
// by a page's event filter); pictures with handlers, captions with a
// ClickRelay or a TouchButton and up-down controls are found without it.
void SetTouchTarget(QWidget* w, bool on = true);
// True when w is shown, enabled and reacts to touches.
bool IsTouchTarget(const QWidget* w);
// Where a press reaches w, in w's coordinates: its rectangle, grown evenly on
// each side where it is smaller than the minimum touch size.
QRect TouchArea(const QWidget* w);
// Lets the small touch controls of form take the presses around them (once
// per form; the layout calls it). A press on a control that does not react
// to touches (the background, a panel, a picture without a handler) within
// the touch area of one or more touch controls in front of it goes to the
// nearest of them, as if it had landed on its nearest edge; a press on any
// other control stays there. A release within the touch area of the control
// pressed counts as inside it, so it clicks; a release farther away does not.
void GrowTouchAreas(QWidget* form);

// Makes a control react to clicks as a whole: the kit's own captions (the
// message box) and panels that click as one. A page's picture with its
// caption, or a caption alone, is a TouchButton (touch_button.h) instead.
class ClickRelay : public QObject {
    Q_OBJECT
  public:
    explicit ClickRelay(QWidget* watched);
  signals:
    void pressed();
    void released();
    void clicked();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace ui
