// The meters menu and the electricity meter page against a simulated meter:
// the reading on opening, the rows it writes, the labels and the charts.
#include "meter_test.h"

#include "core/page/page_ids.h"
#include "pages/meter/electricity_meter.h"
#include "pages/meter/meter_chart.h"
#include "pages/meter/meter_pages.h"
#include "pages/meter/meters_menu.h"

#include "core/ui/drawn_tabs.h"
#include "core/ui/widgets.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>
#include <QValueAxis>
#include <memory>

namespace {

using metertest::MeterTest;
using V = std::vector<double>;

// The Qt Charts chart of a chart view (the test links the chart module).
QChart* ChartOf(const meter::BarChartView* view) {
    // qobject_cast gives null when View() is not a QChartView, so ChartOf returns nullptr instead
    // of a chart; FrameLabelsAndYearLists asserts a chart for each view before reading titles.
    auto* chartView = qobject_cast<QChartView*>(view->View());
    return chartView ? chartView->chart() : nullptr;
}

QString AxisTitle(const meter::BarChartView* view, Qt::Alignment side) {
    // AlignBottom picks the horizontal axes and any other side the vertical ones; ChartOf(view)
    // must be non-null here because it is dereferenced unchecked.
    const auto axes = ChartOf(view)->axes(side == Qt::AlignBottom ? Qt::Horizontal : Qt::Vertical);
    // Only the first axis on that orientation is read, and a chart without one gives an empty
    // title.
    return axes.isEmpty() ? QString() : axes.first()->titleText();
}

class ElectricityMeterTest : public MeterTest {
  protected:
    void TearDown() override {
        // The page is destroyed first, while the harness state it was built from is still up.
        page.reset();
        MeterTest::TearDown();
    }
    void Open() {
        page = std::make_unique<TfrmElectricityMeter>(Context());
        // Loading with empty arguments is the opening: it reads the meter, writes today's rows and
        // fills the charts and year lists.
        page->Load({});
    }
    QStringList Rows() {
        // Daily rows come first, then monthly rows, each ordered by date and joined with '|', as
        // in "2012|1|31|1200".
        return SelectRows("Electricity_Meter_Daily", "YearNo, MonthNo, DayNo, ToalActiveDegree",
                          "YearNo, MonthNo, DayNo") +
               SelectRows("Electricity_Meter_Month", "YearNo, MonthNo, ToalActiveDegree", "YearNo, MonthNo");
    }
    std::unique_ptr<TfrmElectricityMeter> page;
};

TEST_F(ElectricityMeterTest, OpeningReadsTheMeterWritesTodayAndDrawsTheCharts) {
    Daily(2012, 1, 31, 1200);
    Monthly(2011, 12, 1000);
    Monthly(2012, 1, 1200);
    // At factor 1 the pulses divide by 3200: 3950400 / 3200 = 1234.5.
    StartMeter(3950400); // 1234.5 kWh
    Open();
    EXPECT_EQ(page->lblCurDegreeValue->text(), "1234.500");
    // The clock stands at 2012-02-29, so the reading becomes both the daily row for the 29th and
    // the monthly row for February.
    EXPECT_EQ(Rows(), (QStringList{"2012|1|31|1200", "2012|2|29|1234.5", "2011|12|1000", "2012|1|1200",
                                   "2012|2|1234.5"}));
    // Opening sends one request of each kind; 0xD920 is the one the refresh below does not repeat.
    EXPECT_EQ(Sent(0xD920).size(), 1u);
    EXPECT_EQ(Sent(0xD91A).size(), 1u);

    // The daily chart of this month: 29 days, today 34.5 above January's last.
    const V daily = meter::BarValues(page->chartDaily);
    ASSERT_EQ(daily.size(), 29u);
    // Today's bar is the reading less January's last daily reading: 1234.5 - 1200 = 34.5.
    EXPECT_EQ(daily[28], 34.5);
    // February 1 to 28 have no readings, so each keeps the day before's value and its bar is 0.
    EXPECT_EQ(V(daily.begin(), daily.begin() + 28), V(28, 0.0));
    // January is 1200 - 1000 = 200 and February 1234.5 - 1200 = 34.5.
    EXPECT_EQ(meter::BarValues(page->chartMonth), (V{200, 34.5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    const V costs = meter::BarValues(page->chartExpense);
    ASSERT_EQ(costs.size(), 12u);
    EXPECT_DOUBLE_EQ(costs[0], 35 + 200 * 0.2);
    // February costs the basic charge plus 34.5 x 0.2 = 6.9.
    EXPECT_DOUBLE_EQ(costs[1], 35 + 6.9);
    EXPECT_EQ(V(costs.begin() + 2, costs.end()), V(10, 0.0)) << "March to December are still to come";

    // The refresh: the new reading shown and written.
    SetPulses(3952000); // 1235 kWh
    // Calling the timer's slot directly runs one refresh without waiting kRefreshMs.
    page->timerRefreshTimer();
    EXPECT_EQ(page->lblCurDegreeValue->text(), "1235.000");
    // The new bar is 1235 - 1200 = 35.
    EXPECT_EQ(meter::BarValues(page->chartDaily)[28], 35);
    EXPECT_EQ(Sent(0xD920).size(), 1u) << "the factor is read once per run";
    // The refresh leaves the timer running at its fixed interval.
    EXPECT_TRUE(page->timerRefresh->isActive());
    EXPECT_EQ(page->timerRefresh->interval(), TfrmElectricityMeter::kRefreshMs);
}

TEST_F(ElectricityMeterTest, ChartsComeFromTheDatabaseWhenTheMeterIsSilent) {
    Daily(2012, 2, 1, 100);
    Daily(2012, 2, 2, 104);
    Monthly(2011, 12, 50);
    Monthly(2012, 2, 104);
    StartMeter();
    meter->behaviour = busdev::Behaviour::Silent;
    // A short timeout makes each unanswered request fail quickly.
    bus::Timing().ReplyTimeoutMs = 150; // silent from here on: the timeout path
    Open();
    EXPECT_TRUE(page->lblCurDegreeValue->text().isEmpty());
    // Only the four seeded rows remain: a reading that is not answered writes no row.
    EXPECT_EQ(Rows().size(), 4) << "nothing written";
    const V daily = meter::BarValues(page->chartDaily);
    ASSERT_EQ(daily.size(), 29u);
    EXPECT_EQ(daily[0], 100) << "no readings before February";
    // The second day is 104 - 100 = 4.
    EXPECT_EQ(daily[1], 4);
    // January has no monthly reading, so February's base is December's: 104 - 50 = 54.
    EXPECT_EQ(meter::BarValues(page->chartMonth)[1], 54);

    // The meter answers again: the reading shows at the next refresh.
    meter->behaviour = busdev::Behaviour::Normal;
    bus::Timing().ReplyTimeoutMs = support::kAnsweredReplyMs;
    // With the meter answering, the refresh reads the pulses StartMeter set by default and shows
    // 1234.500.
    page->timerRefreshTimer();
    EXPECT_EQ(page->lblCurDegreeValue->text(), "1234.500");
}

TEST_F(ElectricityMeterTest, FrameLabelsAndYearLists) {
    Monthly(2010, 6, 10);
    Monthly(2011, 6, 20);
    StartMeter();
    Open();
    const auto text = [](const char* section, const char* key) {
        // The expected caption is read from the open language file, so this check holds whatever
        // text that file gives the key.
        return ui::LangText(QString::fromLatin1(section), QString::fromLatin1(key));
    };
    EXPECT_EQ(page->objectName(), "frmElectricityMeter");
    EXPECT_EQ(page->lblTitle->text(), "Electricity meter");
    EXPECT_EQ(page->lblCurDegree->text(), text("ElectricityMeter", "00002"));
    EXPECT_EQ(page->lblClose->text(), "Close");
    EXPECT_EQ(page->page->tabText(0), "Daily");
    EXPECT_EQ(page->page->tabText(1), "Monthly");
    EXPECT_EQ(page->page->currentIndex(), 0);
    EXPECT_EQ(page->lblSel_Year_Daily->text(), "Year:");
    EXPECT_EQ(page->lblSelYear->text(), "Year:");
    EXPECT_EQ(page->lblSelectMonth->text(), "Month:");
    // Each child is looked up by its design object name.
    for (const char* name : {"imgClose", "lblClose", "imgLogo", "imgProjectLogo", "imgBG", "memo",
                             "TabSheet1", "TabSheet2", "cboYear", "cboYear_of_Daily", "cboMonth_of_Daily",
                             "chartDaily", "chartMonth", "chartExpense", "timerRefresh"})
        EXPECT_TRUE(page->findChild<QObject*>(name)) << name;

    // The charts' titles and axes.
    for (const meter::BarChartView* chart : {page->chartDaily, page->chartMonth, page->chartExpense})
        ASSERT_TRUE(ChartOf(chart)) << "a Qt Charts view";
    EXPECT_EQ(ChartOf(page->chartDaily)->title(), "Daily consumption");
    EXPECT_EQ(AxisTitle(page->chartDaily, Qt::AlignBottom), "Day");
    EXPECT_EQ(AxisTitle(page->chartDaily, Qt::AlignLeft), "kWh");
    EXPECT_EQ(ChartOf(page->chartMonth)->title(), "Monthly consumption");
    EXPECT_EQ(AxisTitle(page->chartMonth, Qt::AlignBottom), "Month");
    EXPECT_EQ(ChartOf(page->chartExpense)->title(), "Cost per month");
    EXPECT_EQ(AxisTitle(page->chartExpense, Qt::AlignLeft), "AED") << "the currency";
    EXPECT_EQ(ChartOf(page->chartDaily)->animationOptions(), QChart::NoAnimation);

    // Years with monthly readings, newest first; the current month chosen.
    const auto items = [](QComboBox* list) {
        QStringList all;
        for (int i = 0; i < list->count(); ++i)
            all << list->itemText(i);
        return all;
    };
    // 2012 has no seeded monthly reading; it comes from the February row the opening writes.
    EXPECT_EQ(items(page->cboYear), (QStringList{"2012", "2011", "2010"}));
    EXPECT_EQ(items(page->cboYear_of_Daily), items(page->cboYear));
    EXPECT_EQ(page->cboMonth_of_Daily->count(), 12);
    // The clock's month, February, is the current choice.
    EXPECT_EQ(page->cboMonth_of_Daily->currentText(), "2");

    // Another year: the monthly and cost charts follow.
    page->cboYear->setCurrentIndex(1);
    // The handler is called after the index changes, so the charts follow the year at index 1,
    // 2011.
    page->cboYearChange();
    // June 2011 is 20 less the last earlier monthly reading, June 2010's 10, giving 10.
    EXPECT_EQ(meter::BarValues(page->chartMonth), (V{0, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0}));
    EXPECT_DOUBLE_EQ(meter::BarValues(page->chartExpense)[5], 37) << "35 + 10 x 0.2";
}

TEST_F(ElectricityMeterTest, NoMonthlyReadingsListTheCurrentYear) {
    StartMeter();
    Open();
    ASSERT_EQ(page->cboYear->count(), 1);
    // The only year listed is the clock's.
    EXPECT_EQ(page->cboYear->currentText(), "2012");
}
TEST_F(ElectricityMeterTest, AReadingWithoutReplyKeepsTheLastReadingShown) {
    StartMeter(3950400); // 1234.5 kWh
    Open();
    ASSERT_EQ(page->lblCurDegreeValue->text(), "1234.500");

    // The factor is known: only the reading is asked for, and not answered.
    meter->behaviour = busdev::Behaviour::Silent;
    bus::Timing().ReplyTimeoutMs = 150; // silent from here on: the timeout path
    page->timerRefreshTimer();
    // The first reading request was sent at opening; the known factor is not asked for again.
    EXPECT_EQ(Sent(0xD91A).size(), 2u);
    EXPECT_EQ(page->lblCurDegreeValue->text(), "1234.500");
    // The unanswered refresh adds no row, so only the opening's rows remain.
    EXPECT_EQ(Rows(), (QStringList{"2012|2|29|1234.5", "2012|2|1234.5"}));

    // A refresh whose factor request fails shows an empty reading.
    MeterState.MeterFactor = 0;
    page->timerRefreshTimer();
    EXPECT_TRUE(page->lblCurDegreeValue->text().isEmpty());
}

TEST_F(ElectricityMeterTest, OpeningShowsAReadingOnlyWhenTheMeterAnswersIt) {
    StartMeter();
    MeterState.MeterFactor = 1; // read earlier in this run
    MeterState.MeterEnergy = 1000;
    meter->behaviour = busdev::Behaviour::Silent;
    bus::Timing().ReplyTimeoutMs = 150; // silent from here on: the timeout path
    Open();
    // A factor already held in MeterState means opening skips the factor request.
    EXPECT_EQ(Sent(0xD920).size(), 0u);
    EXPECT_EQ(Sent(0xD91A).size(), 1u);
    // The energy held in MeterState from earlier is not shown when this opening's reading is
    // unanswered.
    EXPECT_TRUE(page->lblCurDegreeValue->text().isEmpty());
}

// ---- The meters menu -------------------------------------------------------------

class MetersMenuTest : public MeterTest {};

TEST_F(MetersMenuTest, ElectricityOpensItsPageTheOthersAddAMemoLine) {
    TfrmMeters menu(Context());
    EXPECT_EQ(menu.lblTitle->text(), "Meters");
    EXPECT_EQ(menu.lblElectricityMeter->text(), "Electricity meter");
    EXPECT_EQ(menu.lblWaterMeter->text(), "Water meter");
    EXPECT_EQ(menu.lblGasMeter->text(), "Gas meter");
    EXPECT_FALSE(menu.Image21->HasPicture()); // the close area draws nothing
    ShowActive(&menu);

    int opened = 0;
    bool disabledWhileOpen = false;
    // The stub stands in for the page: it counts openings and records whether the button was
    // disabled while the page was being opened.
    registry.Add(page::id::kElectricityMeter, [&](const page::PageContext&, QWidget*, const page::PageArgs&) {
        ++opened;
        disabledWhileOpen = !menu.imgElectricityMeter->isEnabled();
        return 0;
    });
    Click(menu.imgElectricityMeter);
    Click(menu.lblElectricityMeter);
    // Both the picture and its caption open the page, once each.
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(disabledWhileOpen);
    // The button is enabled again once the opening returns.
    EXPECT_TRUE(menu.imgElectricityMeter->isEnabled());

    Click(menu.imgWaterMeter);
    Click(menu.imgGasMeter);
    Click(menu.lblWaterMeter); // the captions of these two do nothing
    // The newest line is on top and numbered: the gas click's 2 above the water click's 1, and the
    // water caption added none.
    EXPECT_EQ(menu.memo->toPlainText(), "2.This function is not active.\n1.This function is not active.")
        << "the water and gas meters have no page";
}

TEST_F(MetersMenuTest, CloseItsCaptionTheProjectLogoAndTheCloseAreaEachClose) {
    TfrmMeters menu(Context());
    for (QWidget* closer :
         std::initializer_list<QWidget*>{menu.imgClose, menu.lblClose, menu.imgProjectLogo, menu.Image21}) {
        SCOPED_TRACE(closer->objectName().toStdString());
        // Each earlier closer hid the menu, so it is shown again before every touch.
        ShowActive(&menu);
        // Where a finger lands on it: the close area lies over the project logo.
        TouchAt(&menu, closer->geometry().center());
        EXPECT_FALSE(menu.isVisible());
    }
}

TEST_F(MetersMenuTest, RegisteredPagesOpenByID) {
    // Registering the meter pages adds both the menu and the electricity meter page IDs.
    RegisterMeterPages(registry);
    EXPECT_TRUE(registry.Has(page::id::kMeters));
    EXPECT_TRUE(registry.Has(page::id::kElectricityMeter));
}

} // namespace
