/*
 * Runs the electricity meter page. The constructor builds the meter totals from a home environment
 * that copies the page context, then calls Build. Load reads the meter once, refills the year
 * lists and draws the charts before it starts the refresh timer. Each tick stops the timer, reads
 * the meter, redraws, and restarts the timer only while the page is not closing. The monthly chart
 * stores its consumptions in consumption_, and the cost chart prices them, so the monthly chart
 * must be drawn first.
 */
#include "electricity_meter.h"

#include "meter_chart.h"
#include "meter_log.h"

#include "core/bus/bus_state.h"
#include "core/home/background/meter_totals.h"
#include "core/ui/controls.h"
#include "core/ui/drawn_tabs.h"
#include "core/ui/modules.h"
#include "core/ui/widgets.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QScopeGuard>
#include <QTimer>

namespace {

const QColor kDailyColour(255, 0, 0);   // red
const QColor kMonthColour(0, 128, 0);   // green
const QColor kExpenseColour(255, 0, 0); // red

// Gives the inclusive range as text. Numbers(1, 12) gives "1" to "12", and from greater than to
// gives an empty list; it fills both the month list and the charts' categories.
QStringList Numbers(int from, int to) {
    QStringList list;
    for (int i = from; i <= to; ++i)
        list << QString::number(i);
    return list;
}

// The year or month a list shows, 0 without a choice.
int Chosen(const QComboBox* list) {
    // A list text that is not a number also gives 0, through toInt.
    return list->currentIndex() >= 0 ? list->currentText().toInt() : 0;
}

} // namespace

// ---- Creation and closing ---------------------------------------------------

TfrmElectricityMeter::TfrmElectricityMeter(const ::page::PageContext& context, QWidget* parent)
    : ::page::Page(context, QStringLiteral("frmElectricityMeter"),
                   ::page::Chrome::FullPageWithClose().WithTitle(), parent) {
    // Only the PageContext part of env is assigned from context; the rest of HomeEnv keeps its
    // defaults.
    home::HomeEnv env;
    static_cast<::page::PageContext&>(env) = context;
    totals_ = std::make_unique<home::MeterTotals>(env);
    Build();
}

TfrmElectricityMeter::~TfrmElectricityMeter() = default;

void TfrmElectricityMeter::CreateControls() {
    lblCurDegree = ui::MakeLabel(this, QStringLiteral("lblCurDegree"), {24, 76, 330, 36},
                                 ui::TextLook(22, false, Qt::AlignRight | Qt::AlignVCenter));
    lblCurDegreeValue =
        ui::MakeLabel(this, QStringLiteral("lblCurDegreeValue"), {364, 76, 260, 36}, ui::TextLook(24, true));

    // Inside the class the member named page hides the namespace page, which is why the class's
    // code writes ::page:: for the namespace.
    page = new ui::DrawnTabWidget(this);
    page->setObjectName(QStringLiteral("page"));
    page->setGeometry(12, 120, 1000, 520);
    TabSheet1 = page->AddSheet(QStringLiteral("TabSheet1"));
    TabSheet2 = page->AddSheet(QStringLiteral("TabSheet2"));

    const ui::LabelLook caption = ui::TextLook(16, true, Qt::AlignRight | Qt::AlignVCenter);
    lblSel_Year_Daily =
        ui::MakeLabel(TabSheet1, QStringLiteral("lblSel_Year_Daily"), {8, 10, 90, 30}, caption);
    cboYear_of_Daily = new QComboBox(TabSheet1);
    cboYear_of_Daily->setObjectName(QStringLiteral("cboYear_of_Daily"));
    cboYear_of_Daily->setGeometry(104, 10, 100, 30);
    lblSelectMonth = ui::MakeLabel(TabSheet1, QStringLiteral("lblSelectMonth"), {220, 10, 90, 30}, caption);
    cboMonth_of_Daily = new QComboBox(TabSheet1);
    cboMonth_of_Daily->setObjectName(QStringLiteral("cboMonth_of_Daily"));
    cboMonth_of_Daily->setGeometry(316, 10, 80, 30);
    chartDaily = meter::MakeBarChartView(TabSheet1, QStringLiteral("chartDaily"), {6, 48, 984, 434});

    lblSelYear = ui::MakeLabel(TabSheet2, QStringLiteral("lblSelYear"), {8, 10, 90, 30}, caption);
    cboYear = new QComboBox(TabSheet2);
    cboYear->setObjectName(QStringLiteral("cboYear"));
    cboYear->setGeometry(104, 10, 100, 30);
    chartMonth = meter::MakeBarChartView(TabSheet2, QStringLiteral("chartMonth"), {6, 48, 488, 434});
    chartExpense = meter::MakeBarChartView(TabSheet2, QStringLiteral("chartExpense"), {502, 48, 488, 434});

    timerRefresh = new QTimer(this);
    timerRefresh->setObjectName(QStringLiteral("timerRefresh"));
    // Load and the tick restart also pass kRefreshMs to start, so the interval stays 10 s either
    // way.
    timerRefresh->setInterval(kRefreshMs);
}

void TfrmElectricityMeter::ConnectHandlers() {
    connect(timerRefresh, &QTimer::timeout, this, &TfrmElectricityMeter::timerRefreshTimer);
    // A choice by the user (not one made by the page itself).
    connect(cboYear, &QComboBox::activated, this, &TfrmElectricityMeter::cboYearChange);
    // The daily tab's lists only redraw the charts without reading the meter, whereas cboYear runs
    // a whole refresh.
    connect(cboYear_of_Daily, &QComboBox::activated, this, &TfrmElectricityMeter::cboYear_of_DailyClick);
    connect(cboMonth_of_Daily, &QComboBox::activated, this, &TfrmElectricityMeter::cboMonth_of_DailyClick);
}

void TfrmElectricityMeter::FormCreate() {
    lblCurDegreeValue->clear();
    const QSqlDatabase db = Context().Database();
    // The lists are filled before the database check, so even without a database they hold the
    // current year and all twelve months.
    FillYearLists();
    if (!db.isOpen()) return; // the page's design alone
    // tariff_ and currencyName_ are read only here and only with an open database; without one the
    // cost chart uses whatever they were constructed with.
    currencyName_ = meter::ReadCurrencyName(db);
    tariff_ = meter::ReadTariff(db);
    page->setCurrentIndex(0);
}

void TfrmElectricityMeter::LoadTexts() {
    lblClose->setText(Context().Text("Public", "00002"));
    lblTitle->setText(Context().Text("ElectricityMeter", "00001"));
    lblCurDegree->setText(Context().Text("ElectricityMeter", "00002"));
    page->setTabText(0, Context().Text("ElectricityMeter", "00003"));
    page->setTabText(1, Context().Text("ElectricityMeter", "00004"));
    lblSel_Year_Daily->setText(Context().Text("ElectricityMeter", "00008"));
    lblSelYear->setText(Context().Text("ElectricityMeter", "00008"));
    lblSelectMonth->setText(Context().Text("20091020", "00006"));
}

void TfrmElectricityMeter::FillYearLists() {
    QStringList years;
    const QSqlDatabase db = Context().Database();
    if (db.isOpen())
        for (int year : meter::ReadMeterYears(db))
            years << QString::number(year);
    // With no year from the database, each year list holds the current year alone.
    if (years.isEmpty()) years << QString::number(Context().Now().date().year());
    cboYear->clear();
    cboYear->addItems(years);
    cboYear->setCurrentIndex(0);
    cboYear_of_Daily->clear();
    cboYear_of_Daily->addItems(years);
    cboYear_of_Daily->setCurrentIndex(0);
    cboMonth_of_Daily->clear();
    cboMonth_of_Daily->addItems(Numbers(1, 12));
    // The month list holds "1" to "12", so the current month n is index n - 1; in March index 2
    // shows "3".
    cboMonth_of_Daily->setCurrentIndex(Context().Now().date().month() - 1);
}

void TfrmElectricityMeter::Load(const ::page::PageArgs&) {
    // Without the chart module the charts' places stay empty; the page says why.
    if (ui::ModuleMissing(ui::kChartsModule)) SayModuleMissing(ui::kChartsModule);
    ReadMeter(/*first=*/true);
    // The page may count as closing once the first read returns; then no list is refilled, nothing
    // is drawn and the timer is not started.
    if (Closing()) return;
    // The read may have written the first reading of a new year.
    FillYearLists();
    DrawCharts();
    timerRefresh->start(kRefreshMs);
}

void TfrmElectricityMeter::imgCloseClick() {
    close();
}

void TfrmElectricityMeter::lblCloseClick() {
    close();
}

void TfrmElectricityMeter::imgProjectLogoClick() {
    close();
}

void TfrmElectricityMeter::FormCloseQuery() {
    timerRefresh->stop();
}

void TfrmElectricityMeter::done(int result) {
    // Every close that goes through done stops the timer before the base class closes the page.
    FormCloseQuery();
    ::page::Page::done(result);
}

// ---- Reading and refresh ----------------------------------------------------

bool TfrmElectricityMeter::ReadMeter(bool first) {
    if (Closing()) return false;
    // The guard is taken before the read; if it no longer holds afterwards, the label is left
    // untouched and the read counts as failed.
    const ::page::PageGuard guard = Guard();
    const bool read = totals_->UpdateElectricityMeterTotals();
    if (!guard.Holds()) return false;
    // A refresh whose reading got no reply keeps showing the last reading;
    // the first read shows one only when the meter answered it.
    const bool show = first ? totals_->ReadingReplied() : read;
    // Three decimals are shown, so an energy of 1234.5 reads "1234.500"; a reading not to be shown
    // clears the label.
    lblCurDegreeValue->setText(show ? QString::number(MeterState.MeterEnergy, 'f', 3) : QString());
    return read;
}

void TfrmElectricityMeter::timerRefreshTimer() {
    // Stopping first keeps a slow read from being overlapped by the next tick.
    timerRefresh->stop();
    // The guard restarts the timer on whatever way the function is left, but never once the page
    // is closing.
    const auto again = qScopeGuard([this] {
        if (!Closing()) timerRefresh->start(kRefreshMs);
    });
    ReadMeter();
    if (!Closing()) DrawCharts();
}

void TfrmElectricityMeter::cboYearChange() {
    // A year choice runs a full tick: a fresh read, all three charts, and a timer restarted for a
    // full 10 s from now.
    timerRefreshTimer();
}

void TfrmElectricityMeter::cboYear_of_DailyClick() {
    DrawCharts();
}

void TfrmElectricityMeter::cboMonth_of_DailyClick() {
    DrawCharts();
}

// ---- Charts --------------------------------------------------------------------

void TfrmElectricityMeter::DrawCharts() {
    if (Closing()) return;
    // Each chart is drawn only when its lists have a choice, so Chosen's 0 for no choice never
    // reaches a chart.
    if (cboYear_of_Daily->currentIndex() >= 0 && cboMonth_of_Daily->currentIndex() >= 0)
        DrawDailyChart(Chosen(cboYear_of_Daily), Chosen(cboMonth_of_Daily));
    if (cboYear->currentIndex() >= 0) {
        // The cost chart prices the monthly chart's consumptions.
        DrawMonthChart(Chosen(cboYear));
        DrawExpenseChart(Chosen(cboYear));
    }
}

void TfrmElectricityMeter::DrawDailyChart(int year, int month) {
    meter::BarChart chart;
    chart.values = meter::DailyConsumption(Context().Database(), year, month);
    // The categories follow the number of values returned; 30 values give "1" to "30".
    chart.categories = Numbers(1, int(chart.values.size()));
    chart.title = Context().Text("MSG_New", "00156");
    chart.seriesTitle = chart.title;
    chart.bottomTitle = Context().Text("20091020", "00001");
    chart.leftTitle = Context().Text("20091020", "00002");
    chart.colour = kDailyColour;
    chartDaily->Draw(chart);
}

void TfrmElectricityMeter::DrawMonthChart(int year) {
    // Kept for DrawExpenseChart; drawing the cost chart before this for a new year would price the
    // previous year's months.
    consumption_ = meter::MonthlyConsumption(Context().Database(), year);
    meter::BarChart chart;
    chart.values.assign(consumption_.begin(), consumption_.end());
    chart.categories = Numbers(1, 12);
    chart.title = Context().Text("MSG_New", "00157");
    chart.seriesTitle = chart.title;
    chart.bottomTitle = Context().Text("20091020", "00003");
    chart.leftTitle = Context().Text("20091020", "00002");
    chart.colour = kMonthColour;
    chartMonth->Draw(chart);
}

void TfrmElectricityMeter::DrawExpenseChart(int year) {
    // The costs are priced from the tariff read at creation and the month values this chart's twin
    // just stored, together with today's date.
    const meter::MonthValues costs = meter::MonthlyCosts(tariff_, consumption_, year, Context().Now().date());
    meter::BarChart chart;
    chart.values.assign(costs.begin(), costs.end());
    chart.categories = Numbers(1, 12);
    chart.title = Context().Text("20091020", "00004");
    chart.bottomTitle = Context().Text("20091020", "00003");
    chart.leftTitle = currencyName_;
    chart.colour = kExpenseColour;
    chartExpense->Draw(chart);
}
