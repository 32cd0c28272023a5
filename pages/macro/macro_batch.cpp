/*
 * Makes a hidden 0-to-100 gauge, and runs a command list through page::ConfirmedBatch while
 * showing its progress and then a result text.
 */
#include "macro_batch.h"

#include "core/page/command_lists.h"
#include "core/page/page_context.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

namespace macro {

QProgressBar* MakeGauge(QWidget* parent, const QRect& place) {
    auto* gauge = new QProgressBar(parent);
    gauge->setObjectName(QStringLiteral("gauge"));
    gauge->setGeometry(place);
    gauge->setRange(0, 100);
    gauge->setTextVisible(true);
    gauge->hide();
    return gauge;
}

bool RunTouchBatch(const page::PageContext& context, int cancelKind, const QString& list, QProgressBar* gauge,
                   QLabel* hint) {
    const page::ConfirmedBatch batch(cancelKind);
    // The gauge and hint are held through QPointer, so a widget deleted during the batch is
    // skipped instead of used.
    const QPointer<QProgressBar> shownGauge(gauge);
    const QPointer<QLabel> shownHint(hint);
    gauge->setValue(0);
    gauge->show();
    hint->show();
    hint->setText(context.Text(QStringLiteral("20091010"), QStringLiteral("00001")));
    // Lets the gauge and the starting hint paint before the batch begins.
    QCoreApplication::processEvents();
    const bool ok = batch.Run(list, [shownGauge](int percent) {
        if (!shownGauge) return;
        shownGauge->show();
        shownGauge->setValue(percent);
    });
    // The hint ends with either the success text or the failure text, chosen by the batch's
    // result.
    if (shownHint)
        shownHint->setText(ok ? context.Text(QStringLiteral("Public"), QStringLiteral("00003"))
                              : context.Text(QStringLiteral("20091010"), QStringLiteral("00002")));
    return ok;
}

} // namespace macro
