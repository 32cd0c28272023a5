// The electricity meter page where the chart module (Qt Charts) is missing:
// this test program neither links it nor has it beside it. The page opens
// with its reading and lists; the charts' places stay empty panels of their
// design names, and the memo box says why.
#include "meter_test.h"

#include "core/ui/modules.h"
#include "pages/meter/electricity_meter.h"
#include "pages/meter/meter_chart.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>

namespace {

class MeterWithoutCharts : public metertest::MeterTest {};

TEST_F(MeterWithoutCharts, ThePageOpensWithEmptyChartPlaces) {
    Monthly(2012, 1, 1200);
    StartMeter(3950400); // 1234.5 kWh
    TfrmElectricityMeter page(Context());
    page.Load({});
    EXPECT_EQ(page.lblCurDegreeValue->text(), "1234.500");
    EXPECT_EQ(page.cboYear->currentText(), "2012");
    for (const meter::BarChartView* chart : {page.chartDaily, page.chartMonth, page.chartExpense}) {
        ASSERT_TRUE(chart);
        EXPECT_FALSE(chart->View()->inherits("QChartView"));
        EXPECT_TRUE(meter::BarValues(chart).empty());
    }
    EXPECT_EQ(page.chartDaily->View()->objectName(), "chartDaily");
    // Its design place, scaled into the sheet under the finger-high tab row.
    EXPECT_EQ(page.chartMonth->View()->geometry(), QRect(6, 47, 488, 427));
    EXPECT_EQ(page.memo->toPlainText(),
              QStringLiteral("1.This part of the panel is not installed: %1 was not found.")
                  .arg(ui::ModulePath(ui::kChartsModule)));
}

} // namespace
