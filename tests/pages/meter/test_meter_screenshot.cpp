// Renders the electricity meter page with the generated skin and a year of
// readings, both tabs, and keeps the pictures beside the test
// (meter_daily.png, meter_monthly.png) for looking at them.
#include "meter_test.h"
#include "tests/support/build_paths.h"

#include "core/ui/drawn_tabs.h"
#include "core/ui/form_layout.h"
#include "core/ui/ui_state.h"
#include "pages/meter/electricity_meter.h"
#include "pages/meter/meter_chart.h"
#include "tools/skingen/skin_pictures.h"

#include <QLabel>
#include <QTabWidget>
#include <cmath>

namespace {

using metertest::MeterTest;

// Pixels of about the given colour.
int CountColour(const QImage& image, const QColor& colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) < 30 && std::abs(c.green() - colour.green()) < 30 &&
                std::abs(c.blue() - colour.blue()) < 30)
                ++n;
        }
    return n;
}

class MeterScreenshot : public MeterTest {};

TEST_F(MeterScreenshot, DailyAndMonthlyCharts) {
    QString error;
    ASSERT_TRUE(skingen::GenerateSkins(root, {0}, &error)) << error.toStdString();
    SkinState.BackgroundColor = 0x00B27021;
    clock.Set(QDateTime(QDate(2012, 10, 20), QTime(18, 0)));
    // A year of readings: about 300 kWh a month, 10 a day in October.
    double reading = 5000;
    Monthly(2011, 12, reading);
    for (int month = 1; month <= 9; ++month)
        Monthly(2012, month, reading += 250 + 15 * month);
    Daily(2012, 9, 30, reading);
    for (int day = 1; day < 20; ++day)
        Daily(2012, 10, day, reading += 8 + (day * 7) % 5);
    StartMeter(uint32_t(std::lround((reading + 9.5) * 3200)));

    WriteDesignPositionsOf<TfrmElectricityMeter>();
    TfrmElectricityMeter page(Context());
    page.Load({});
    ui::SetScreenSizeOverride(QSize());
    ShowActive(&page);
    ASSERT_FALSE(page.lblCurDegreeValue->text().isEmpty());

    const QString folder = support::BuildPath(METER_ARTIFACT_DIR);
    const QImage daily = SaveScreenshot(&page, folder, "meter_daily.png");
    page.page->setCurrentIndex(1);
    const QImage monthly = SaveScreenshot(&page, folder, "meter_monthly.png");

    EXPECT_EQ(daily.size(), QSize(1024, 768));
    // The bars are drawn at once (no animation): red days, green months.
    EXPECT_GT(CountColour(page.chartDaily->View()->grab().toImage(), QColor(255, 0, 0)), 2000);
    EXPECT_GT(CountColour(page.chartMonth->View()->grab().toImage(), QColor(0, 128, 0)), 2000);
    EXPECT_GT(CountColour(page.chartExpense->View()->grab().toImage(), QColor(255, 0, 0)), 2000);
}

} // namespace
