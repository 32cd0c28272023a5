#include "status_bar_panel.h"

#include <QResizeEvent>
#include <QShowEvent>
#include <algorithm>
#include <cmath>

namespace videoclient {

StatusBarPanel::StatusBarPanel(int designWidth, bool keepWhole, Qt::TextElideMode elide, QWidget* parent)
    : QLabel(parent), designWidth_(designWidth), keepWhole_(keepWhole), elide_(elide) {
    setTextFormat(Qt::PlainText); // names from the network stay text
}

void StatusBarPanel::SetWholeText(const QString& text) {
    whole_ = text;
    Elide();
    updateGeometry();
}

int StatusBarPanel::Advance(const QString& text) const {
    // Whole pixels, rounded up: a text measured a fraction wider than its
    // panel would be cut short.
    return int(std::ceil(QFontMetricsF(font()).horizontalAdvance(text)));
}

int StatusBarPanel::Frame() const {
    const QMargins m = contentsMargins();
    return m.left() + m.right() + 2 * margin();
}

QSize StatusBarPanel::sizeHint() const {
    const int whole = Advance(whole_) + Frame();
    return {std::max(designWidth_, whole), QLabel::sizeHint().height()};
}

QSize StatusBarPanel::minimumSizeHint() const {
    // Down to its design width (or its text, when that is shorter); a panel
    // that keeps its text, down to the whole text.
    const int whole = Advance(whole_) + Frame();
    return {keepWhole_ ? whole : std::min(designWidth_, whole), QLabel::minimumSizeHint().height()};
}

void StatusBarPanel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    if (event->size().width() != event->oldSize().width()) Elide();
}

void StatusBarPanel::showEvent(QShowEvent* event) {
    QLabel::showEvent(event);
    Elide();
}

void StatusBarPanel::Elide() {
    // Not shown, the panel has no width of its own yet: it holds the whole text.
    if (!isVisible()) {
        if (text() != whole_) setText(whole_);
        setToolTip({});
        return;
    }
    const int room = std::max(0, contentsRect().width() - 2 * margin());
    const QString shown = fontMetrics().elidedText(whole_, elide_, room);
    if (shown != text()) setText(shown);
    setToolTip(shown == whole_ ? QString() : whole_);
}

} // namespace videoclient
