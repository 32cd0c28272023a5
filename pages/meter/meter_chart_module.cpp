// The meter's chart module: the bar charts on Qt Charts, built as a shared
// library of its own and loaded when the first chart is made (meter_chart.h).
#include "meter_chart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFont>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace meter {

namespace {

// "#0.##": at most two decimals.
double TwoDecimals(double value) {
    // Rounds to hundredths with std::round, so halves go away from zero: 12.3456 becomes 1234.56,
    // then 1235, then 12.35.
    return std::round(value * 100.0) / 100.0;
}

// The chart of one view; a child of the view, so it goes with it.
class QtBarChart : public QObject, public BarChartView {
  public:
    // Builds one chart with no animation, a white square-cornered background, no legend and a bold
    // title font. The chart goes into a view that takes the design name and place under the given
    // parent.
    QtBarChart(QWidget* parent, const QString& name, const QRect& place) {
        auto* chart = new QChart;
        chart->setAnimationOptions(QChart::NoAnimation);
        chart->setBackgroundBrush(Qt::white);
        chart->setBackgroundRoundness(0);
        chart->legend()->hide();
        chart->setTitleFont(QFont(QStringLiteral("Arial"), 12, QFont::Bold));
        view_ = new QChartView(chart, parent);
        view_->setObjectName(name);
        view_->setGeometry(place);
        view_->setRenderHint(QPainter::Antialiasing);
        // Parenting this object to the view deletes it with the view. The view itself belongs to
        // the parent widget.
        setParent(view_);
    }

    QWidget* View() const override { return view_; }
    void Draw(const BarChart& bars) override;
    std::vector<double> Values() const override;

  private:
    QChartView* view_;
};

// Each draw first removes the old series and axes, so repeated draws never stack. removeAxis only
// detaches an axis, which is why each one is deleted here.
void QtBarChart::Draw(const BarChart& bars) {
    QChart* chart = view_->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    chart->setTitle(bars.title);

    // Narrow bars (a month of days, a smaller screen) take smaller numbers,
    // so they stay apart.
    const int perBar = view_->width() / std::max<int>(1, int(bars.values.size()));
    const QFont small(QStringLiteral("Arial"), perBar < 36 ? 7 : 9);
    auto* set = new QBarSet(bars.seriesTitle);
    set->setColor(bars.colour);
    set->setBorderColor(bars.colour.darker(130));
    set->setLabelColor(Qt::black);
    set->setLabelFont(small);
    // top starts at 0, so negative values never raise the axis above 0.
    double top = 0;
    for (double value : bars.values) {
        const double shown = TwoDecimals(value);
        set->append(shown);
        top = std::max(top, shown);
    }
    auto* series = new QBarSeries;
    series->append(set);
    series->setBarWidth(0.7);
    series->setLabelsVisible(true);
    series->setLabelsFormat(QStringLiteral("@value"));
    // A precision of 12 significant digits shows the already rounded values as they are, with no
    // further rounding in the label.
    series->setLabelsPrecision(12);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    chart->addSeries(series);

    auto* bottom = new QBarCategoryAxis;
    bottom->append(bars.categories);
    bottom->setLabelsFont(small);
    bottom->setTitleText(bars.bottomTitle);
    chart->addAxis(bottom, Qt::AlignBottom);
    series->attachAxis(bottom);

    auto* left = new QValueAxis;
    // Leaves 15% headroom above the tallest bar for the labels outside its end: a top of 40 gives
    // 46 before applyNiceNumbers widens it to round ticks. When no value is above 0 the range is
    // 0..1, so the axis stays valid.
    left->setRange(0, top > 0 ? top * 1.15 : 1);
    left->applyNiceNumbers();
    left->setLabelFormat(QStringLiteral("%.4g"));
    left->setTitleText(bars.leftTitle);
    chart->addAxis(left, Qt::AlignLeft);
    series->attachAxis(left);
}

// Reads back the first set of the first series. The constructor adds no series, so this is empty
// until Draw runs.
std::vector<double> QtBarChart::Values() const {
    std::vector<double> values;
    const QList<QAbstractSeries*> series = view_->chart()->series();
    if (series.isEmpty()) return values;
    const auto* bars = qobject_cast<const QBarSeries*>(series.first());
    if (!bars || bars->barSets().isEmpty()) return values;
    const QBarSet* set = bars->barSets().first();
    for (int i = 0; i < set->count(); ++i)
        values.push_back(set->at(i));
    return values;
}

} // namespace

} // namespace meter

// The exported C entry that MakeBarChartView looks up by kChartEntry. The new object belongs to
// the view it creates.
extern "C" Q_DECL_EXPORT meter::BarChartView* TessaroMakeBarChartView(QWidget* parent, const QString& name,
                                                                      const QRect& place) {
    return new meter::QtBarChart(parent, name, place);
}
