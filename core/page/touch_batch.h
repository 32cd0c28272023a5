// One touch's batch as the pages show it: a progress gauge and a one-line
// outcome under the tiles, the line's texts given once.
//
//   page::TouchBatch batch(Context(), gauge, lblHint);
//   const bool ok = batch.RunConfirmed(kCancelKind, list, guard); // take-over, gauge, line
//
// or, for a page that runs its rows some other way:
//
//   batch.Start();
//   ok = SendObjectList(list, true, true, batch.Progress(current));
//   batch.Finish(ok, current);
#pragma once

#include "core/bus/commands.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>

class QLabel;
class QProgressBar;
class QWidget;

namespace page {

struct PageContext;
class PageGuard;

// The line's texts: when the batch starts (empty clears the line), when every
// row was confirmed, when it failed or was cancelled.
struct BatchTexts {
    QString running;
    QString done;
    QString failed;

    // [20091010] 00001, [Public] 00003, [20091010] 00002.
    static BatchTexts Standard(const PageContext& context);
    // The same without a running text: the line is cleared when a batch starts.
    static BatchTexts WithoutRunning(const PageContext& context);
};

// A batch's gauge, 0-100, hidden until a batch runs.
QProgressBar* MakeBatchGauge(QWidget* parent, const QString& name, const QRect& place);

class TouchBatch {
  public:
    // Whether gauge and line follow the batch only while the guard holds, or
    // to its end (a page that closed meanwhile still says the batch failed).
    enum class Follow { WhileGuardHolds, ToTheEnd };

    using Texts = BatchTexts (*)(const PageContext&);

    // The texts are read from the context each time they are shown (the
    // language may change while the page lives); the context is the page's.
    TouchBatch(const PageContext& context, QProgressBar* gauge, QLabel* line,
               Texts texts = &BatchTexts::Standard);

    // The gauge at 0, gauge and line shown, the line says the running text;
    // pending events run once so that both are drawn before the first row.
    void Start();
    // The gauge advancing with the batch (shown again at every step); only
    // while current() holds when it is given.
    bus::Progress Progress(std::function<bool()> current = {}) const;
    // The line says done or failed; only when current() holds, if given.
    void Finish(bool ok, const std::function<bool()>& current = {});
    // Gauge and line hidden (the tiles were loaded again).
    void Hide();

    // One touch's confirmed batch of a cancel kind (ConfirmedBatch): takes a
    // running batch of the kind over; when the guard no longer holds after
    // that, nothing runs and the result is false. Otherwise Start, the rows,
    // Finish. The guard is taken by the handler before anything waits.
    bool RunConfirmed(int cancelKind, const QString& list, const PageGuard& guard,
                      Follow follow = Follow::WhileGuardHolds);

    QProgressBar* Gauge() const { return gauge_; }
    QLabel* Line() const { return line_; }

  private:
    QPointer<QProgressBar> gauge_;
    QPointer<QLabel> line_;
    const PageContext* context_;
    Texts texts_;
};

} // namespace page
