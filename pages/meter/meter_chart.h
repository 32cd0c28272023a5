// The bar charts of the electricity meter page (Qt Charts): one bar series,
// flat, on white, each bar's value written above it with at most two
// decimals, drawn at once (no animations).
#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

class QChartView;
class QWidget;

namespace meter {

struct BarChart {
    QString title;
    QString bottomTitle; // under the bottom axis
    QString leftTitle;   // beside the left axis
    QString seriesTitle;
    QStringList categories; // one per bar
    std::vector<double> values;
    QColor colour;
};

// An empty chart view under its design name.
QChartView* MakeBarChartView(QWidget* parent, const QString& name, const QRect& place);
// Replaces the chart's series and axes by one bar series of the values.
void DrawBars(QChartView* view, const BarChart& chart);
// The values of the drawn bars; empty before the first drawing.
std::vector<double> BarValues(const QChartView* view);

} // namespace meter
