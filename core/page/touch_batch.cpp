/*
 * Drives a progress gauge and a one-line outcome label for one batch of rows. Start resets and
 * shows both, Progress gives the bus a callback that moves the gauge, Finish writes done or
 * failed, and Hide clears both. Texts come from a function pointer applied to the page context
 * each time they are shown. The widgets are held by QPointer, so one that was deleted reads as
 * null and is skipped. RunConfirmed chains these behind a ConfirmedBatch take-over and a PageGuard
 * check.
 */
#include "touch_batch.h"

#include "command_lists.h"
#include "page.h"
#include "page_context.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

namespace page {

BatchTexts BatchTexts::Standard(const PageContext& context) {
    return {context.Text(QStringLiteral("20091010"), QStringLiteral("00001")),
            context.Text(QStringLiteral("Public"), QStringLiteral("00003")),
            context.Text(QStringLiteral("20091010"), QStringLiteral("00002"))};
}

BatchTexts BatchTexts::WithoutRunning(const PageContext& context) {
    BatchTexts texts = Standard(context);
    texts.running.clear();
    return texts;
}

QProgressBar* MakeBatchGauge(QWidget* parent, const QString& name, const QRect& place) {
    auto* gauge = new QProgressBar(parent);
    gauge->setObjectName(name);
    gauge->setGeometry(place);
    gauge->setRange(0, 100);
    gauge->hide();
    return gauge;
}

TouchBatch::TouchBatch(const PageContext& context, QProgressBar* gauge, QLabel* line, Texts texts)
    : gauge_(gauge), line_(line), context_(&context), texts_(texts) {}

void TouchBatch::Start() {
    if (gauge_) {
        gauge_->setValue(0);
        gauge_->show();
    }
    if (line_) {
        line_->setText(texts_(*context_).running);
        line_->show();
    }
    QCoreApplication::processEvents();
}

bus::Progress TouchBatch::Progress(std::function<bool()> current) const {
    // The lambda copies the QPointer, so a gauge destroyed mid-batch reads as null and that step
    // is dropped.
    return [gauge = gauge_, current = std::move(current)](int percent) {
        if (!gauge || (current && !current())) return;
        gauge->show();
        gauge->setValue(percent);
    };
}

void TouchBatch::Finish(bool ok, const std::function<bool()>& current) {
    if (!line_ || (current && !current())) return;
    const BatchTexts texts = texts_(*context_);
    line_->setText(ok ? texts.done : texts.failed);
}

void TouchBatch::Hide() {
    if (gauge_) gauge_->hide();
    if (line_) line_->hide();
}

bool TouchBatch::RunConfirmed(int cancelKind, const QString& list, const PageGuard& guard, Follow follow) {
    const ConfirmedBatch batch(cancelKind);
    // The take-over ran events: the page may show another room or tile now.
    if (!guard.Holds()) return false;
    std::function<bool()> current;
    // With ToTheEnd, current stays empty, so Progress and Finish keep updating the widgets even
    // after the guard lapses.
    if (follow == Follow::WhileGuardHolds) current = [&guard] { return guard.Holds(); };
    Start();
    const bool ok = batch.Run(list, Progress(current));
    Finish(ok, current);
    return ok;
}

} // namespace page
