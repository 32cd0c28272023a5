// The electricity meter page TfrmElectricityMeter: the meter's reading, and
// three bar charts drawn from the daily and monthly readings the meter totals
// keep: consumption per day of a month, per month of a year, and the cost of
// each month by the tiered tariff. The page reads the meter when it opens and
// every 10 s while open, writing today's and this month's reading as the
// home page's meter timer does; the charts are drawn from the database
// whether the meter answers or not.
#pragma once

#include "meter_consumption.h"

#include "core/page/page.h"

#include <memory>

class QComboBox;
class QLabel;
class QTimer;

namespace meter {
class BarChartView;
}
namespace home {
class MeterTotals;
}
namespace ui {
class DrawnTabWidget;
}

class TfrmElectricityMeter : public ::page::Page {
    Q_OBJECT
  public:
    static constexpr int kRefreshMs = 10000;

    explicit TfrmElectricityMeter(const ::page::PageContext& context, QWidget* parent = nullptr);
    ~TfrmElectricityMeter() override;

    // Opening: the first read of the meter, the charts, the refresh timer on.
    void Load(const ::page::PageArgs& args) override;

    // One read of the meter (factor once, then the reading, then today's and
    // this month's rows). A refresh shows MeterEnergy unless the read failed
    // (no factor reply, a failed write): when only the reading got no reply
    // that is the last reading, which stays shown. The first read, when the
    // page opens, shows a reading only when the meter answered it. False when
    // the read failed or the page is closing.
    bool ReadMeter(bool first = false);
    // The daily chart of the chosen year and month, the monthly chart and
    // the cost chart of the chosen year.
    void DrawCharts();
    void DrawDailyChart(int year, int month);
    void DrawMonthChart(int year);
    void DrawExpenseChart(int year);

    void timerRefreshTimer();
    void cboYearChange();          // the whole refresh at once
    void cboYear_of_DailyClick();  // the charts again
    void cboMonth_of_DailyClick(); // the charts again
    // These three close the page.
    void imgCloseClick();
    void lblCloseClick();
    void imgProjectLogoClick();
    // Closing: the refresh stops (the page counts as closing from now on).
    void FormCloseQuery();

    const meter::Tariff& CurrentTariff() const { return tariff_; }
    const meter::MonthValues& MonthConsumption() const { return consumption_; }

    // ---- Controls (named as in the form design) ----------------------------
    // imgBG, imgLogo, imgProjectLogo and memo are the page's chrome; the
    // chrome's close button is imgClose / lblClose, its title lblTitle.
    QLabel* lblCurDegree = nullptr;
    QLabel* lblCurDegreeValue = nullptr;
    ui::DrawnTabWidget* page = nullptr;
    QWidget* TabSheet1 = nullptr; // daily
    QLabel* lblSel_Year_Daily = nullptr;
    QComboBox* cboYear_of_Daily = nullptr;
    QLabel* lblSelectMonth = nullptr;
    QComboBox* cboMonth_of_Daily = nullptr;
    meter::BarChartView* chartDaily = nullptr;
    QWidget* TabSheet2 = nullptr; // monthly
    QLabel* lblSelYear = nullptr;
    QComboBox* cboYear = nullptr;
    meter::BarChartView* chartMonth = nullptr;
    meter::BarChartView* chartExpense = nullptr;
    QTimer* timerRefresh = nullptr;

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;
    void BackClick() override { imgCloseClick(); }
    void BackCaptionClick() override { lblCloseClick(); }
    void ProjectLogoClick() override { imgProjectLogoClick(); }
    // Runs FormCloseQuery.
    void done(int result) override;

  private:
    void FillYearLists();

    std::unique_ptr<home::MeterTotals> totals_;
    meter::Tariff tariff_;
    meter::MonthValues consumption_{}; // of the monthly chart, for the cost chart
    QString currencyName_;
};
