// What the macro buttons and the lighting macro share: the progress gauge
// and the run of one touched button's command list as a confirmed batch.
#pragma once

#include <QRect>
#include <QString>

class QLabel;
class QProgressBar;
class QWidget;

namespace page {
struct PageContext;
}

namespace macro {

// The progress gauge (0-100), hidden.
QProgressBar* MakeGauge(QWidget* parent, const QRect& place);

// One touch: takes the batch of the cancel kind over (page::ConfirmedBatch),
// shows the gauge and the running text in hint, runs the list and shows
// [Public] 00003 when every row was confirmed, else [20091010] 00002. The
// gauge and the text stay visible.
bool RunTouchBatch(const page::PageContext& context, int cancelKind, const QString& list, QProgressBar* gauge,
                   QLabel* hint);

} // namespace macro
