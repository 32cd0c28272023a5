// The bar charts of the electricity meter page: one bar series, flat, on
// white, each bar's value written above it with at most two decimals, drawn
// at once (no animations). They are drawn by Qt Charts in the meter's chart
// module (libtessaro_meter_charts.so beside the program), loaded when the
// first chart is made, so that the panel starts without Qt Charts.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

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

// One chart on a page. It lives as long as its view, which its parent widget
// owns.
class BarChartView {
  public:
    virtual ~BarChartView() = default;
    // The view under its design name (a QChartView).
    virtual QWidget* View() const = 0;
    // Replaces the chart's series and axes by one bar series of the values.
    virtual void Draw(const BarChart& chart) = 0;
    // The values of the drawn bars; empty before the first drawing.
    virtual std::vector<double> Values() const = 0;
};

// The chart module's entry (the module is ui::kChartsModule):
//   extern "C" meter::BarChartView* TessaroMakeBarChartView(QWidget* parent,
//                                                           const QString& name,
//                                                           const QRect& place);
inline constexpr char kChartEntry[] = "TessaroMakeBarChartView";

// An empty chart view under its design name. Without the chart module (logged
// once; ui::ModuleMissing tells it) an empty panel of that name and place,
// which draws nothing.
BarChartView* MakeBarChartView(QWidget* parent, const QString& name, const QRect& place);
// The values of the drawn bars; empty before the first drawing.
std::vector<double> BarValues(const BarChartView* view);

} // namespace meter
