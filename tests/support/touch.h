// Touches as a finger gives them: a press and a release at a point of a
// window, delivered to the control under that point (whatever lies on top
// there), and typing on the panel's own on-screen keyboard key by key.
#pragma once

#include "core/ui/keyboard.h"

#include <algorithm>

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QString>
#include <QStyle>
#include <QTest>
#include <QWidget>

namespace support {

// The control a finger at pos (window coordinates) lands on.
inline QWidget* WidgetAt(QWidget* window, const QPoint& pos) {
    QWidget* w = window->childAt(pos);
    return w ? w : window;
}

// A finger put down at pos of window, on the control there; returns that
// control.
inline QWidget* PressAt(QWidget* window, const QPoint& pos) {
    QWidget* target = WidgetAt(window, pos);
    QTest::mousePress(target, Qt::LeftButton, {}, target->mapFrom(window, pos));
    return target;
}

// The finger lifted at pos of window: the control pressed takes the release
// (it holds the mouse) wherever it is.
inline void ReleaseAt(QWidget* pressed, QWidget* window, const QPoint& pos) {
    QTest::mouseRelease(pressed, Qt::LeftButton, {}, pressed->mapFrom(window, pos));
}

// A press and a release at pos of window, through the control there.
inline void TouchAt(QWidget* window, const QPoint& pos) {
    ReleaseAt(PressAt(window, pos), window, pos);
}

// The centre of w in its window's coordinates.
inline QPoint CentreInWindow(const QWidget* w) {
    return w->mapTo(w->window(), w->rect().center());
}

// A touch at the centre of w, as a finger: whatever lies on top there takes it.
inline void TouchCentre(QWidget* w) {
    TouchAt(w->window(), CentreInWindow(w));
}

// Types text on the shown on-screen keyboard by touching its keys (Shift for
// capitals, the signs layer for signs). False when a character has no key or
// no keyboard is shown.
inline bool TypeOnKeyboard(const QString& text) {
    QWidget* keyboard = ui::ShownTouchKeyboard();
    if (!keyboard) return false;
    const auto touchKey = [keyboard](const QString& name) {
        auto* key = keyboard->findChild<QPushButton*>(name);
        if (!key || !key->isVisible()) return false;
        TouchCentre(key);
        return true;
    };
    const auto visibleKey = [keyboard](const QString& caption) -> QPushButton* {
        for (QPushButton* key : keyboard->findChildren<QPushButton*>())
            if (key->isVisible() && key->objectName().startsWith(QLatin1String("key_")) &&
                key->text().replace(QLatin1String("&&"), QLatin1String("&")) == caption)
                return key;
        return nullptr;
    };
    for (const QChar ch : text) {
        if (ch == QLatin1Char(' ')) {
            if (!touchKey(QStringLiteral("keySpace"))) return false;
            continue;
        }
        QPushButton* key = visibleKey(QString(ch));
        if (!key && ch.isUpper()) {
            // Shift first (its captions turn to capitals).
            if (visibleKey(QString(ch.toLower())) && touchKey(QStringLiteral("keyShift")))
                key = visibleKey(QString(ch));
        }
        if (!key) {
            // The other layer.
            if (!touchKey(QStringLiteral("keySymbols"))) return false;
            key = visibleKey(QString(ch));
            if (!key && ch.isUpper() && visibleKey(QString(ch.toLower())) &&
                touchKey(QStringLiteral("keyShift")))
                key = visibleKey(QString(ch));
        }
        if (!key) return false;
        TouchCentre(key);
    }
    return true;
}

// The height of the lowest row of a shown menu a finger can choose (its
// shown entries, separators left out), as much of it as shows inside the
// menu's frame: the style draws the frame on the menu's edge (a line of a
// pixel at the least, even where it reports none) over whatever lies there.
// 0 when it has none.
inline int LowestMenuRow(QMenu* menu) {
    const int frame = std::max(1, menu->style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, menu));
    const QRect inside = menu->rect().adjusted(frame, frame, -frame, -frame);
    int lowest = 0;
    for (QAction* action : menu->actions()) {
        if (!action->isVisible() || action->isSeparator()) continue;
        const int h = menu->actionGeometry(action).intersected(inside).height();
        lowest = lowest ? std::min(lowest, h) : h;
    }
    return lowest;
}

} // namespace support
