#include "widgets.h"

#include <QMouseEvent>
#include <QPainter>

namespace ui {

TImage::TImage(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TImage::SetPicture(const QImage& picture) {
    m_picture = picture;
    Refresh();
}

void TImage::SetStretch(bool on) {
    m_stretch = on;
    Refresh();
}

void TImage::SetAutoSize(bool on) {
    m_autoSize = on;
    Refresh();
}

void TImage::SetProportional(bool on) {
    m_proportional = on;
    Refresh();
}

QRect TImage::PictureRect() const {
    if (!m_stretch || !m_proportional || m_picture.isNull()) return rect();
    const QSize fitted = m_picture.size().scaled(size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

void TImage::paintEvent(QPaintEvent* event) {
    if (!m_stretch || !m_proportional || m_picture.isNull()) return QLabel::paintEvent(event);
    const QRect target = PictureRect();
    if (m_scaled.size() != target.size())
        m_scaled = QPixmap::fromImage(
            m_picture.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    QPainter(this).drawPixmap(target.topLeft(), m_scaled);
}

void TImage::Refresh() {
    m_scaled = QPixmap();
    setScaledContents(m_stretch);
    setPixmap(m_picture.isNull() ? QPixmap() : QPixmap::fromImage(m_picture));
    if (m_autoSize && !m_picture.isNull()) resize(m_picture.size());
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
}

ClickRelay::ClickRelay(QWidget* watched) : QObject(watched) {
    watched->installEventFilter(this);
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

} // namespace ui
