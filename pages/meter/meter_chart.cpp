#include "meter_chart.h"

#include "core/ui/modules.h"

#include <QObject>
#include <QWidget>

namespace meter {

namespace {

using Factory = BarChartView* (*)(QWidget* parent, const QString& name, const QRect& place);

// Stands in for a chart when the chart module is missing: the page keeps its
// layout and its figures; the charts stay empty.
class NoChart : public QObject, public BarChartView {
  public:
    NoChart(QWidget* parent, const QString& name, const QRect& place) : view_(new QWidget(parent)) {
        view_->setObjectName(name);
        view_->setGeometry(place);
        setParent(view_);
    }
    QWidget* View() const override { return view_; }
    void Draw(const BarChart&) override {}
    std::vector<double> Values() const override { return {}; }

  private:
    QWidget* view_;
};

} // namespace

BarChartView* MakeBarChartView(QWidget* parent, const QString& name, const QRect& place) {
    if (const auto make = reinterpret_cast<Factory>(ui::ModuleEntry(ui::kChartsModule, kChartEntry)))
        return make(parent, name, place);
    return new NoChart(parent, name, place);
}

std::vector<double> BarValues(const BarChartView* view) {
    return view ? view->Values() : std::vector<double>{};
}

} // namespace meter
