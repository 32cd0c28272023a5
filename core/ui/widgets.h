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
    QImage Picture() const { return m_picture; }
    bool HasPicture() const { return !m_picture.isNull(); }
    void SetStretch(bool on);
    bool Stretch() const { return m_stretch; }
    // With auto-size on the control takes the picture's size.
    void SetAutoSize(bool on);
    bool AutoSize() const { return m_autoSize; }
    // With stretch on: keep the picture's proportions.
    void SetProportional(bool on);
    bool Proportional() const { return m_proportional; }
    // Where the picture is drawn, in the control's coordinates.
    QRect PictureRect() const;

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
    QImage m_picture;
    QPixmap m_scaled; // the picture at PictureRect's size (proportional)
    bool m_stretch = false;
    bool m_autoSize = false;
    bool m_proportional = false;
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

// Makes a label react to clicks (button captions over a picture); pressed and
// released frame the picture while the finger is down.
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
