// The electricity meter: its settings, the home page's meter timer and the
// daily and monthly totals (the meter's cumulative reading at the last
// successful read of that day and month).
#pragma once

#include "home_env.h"

#include <QObject>
#include <QTimer>

namespace home {

// A total as stored: the reading as a double, through its shortest decimal
// text when the shared state keeps it in single precision (1234.56f is
// stored as 1234.56, not 1234.56005859375).
double MeterTotal(float reading);
double MeterTotal(double reading);

class MeterTotals : public QObject {
    Q_OBJECT
  public:
    static constexpr int kDefaultIntervalSecond = 600;

    explicit MeterTotals(HomeEnv env, QObject* parent = nullptr);

    // Loads MeterState from Electricity_Meter_Address; the timer runs every
    // IntervalSecond (600 s when not positive) when a meter is installed,
    // else it is off. A changed meter address drops the factor read from the
    // old meter. Start-up and the settings hub (after the meter settings
    // changed) call it.
    void LoadElectricityMeterAddress();
    // One read of the factor (once per run) and of the reading, then today's
    // and this month's rows, in one transaction. False only when closing,
    // when the factor got no reply and when the write failed. A factor of 0
    // and a reading without reply give true without writing anything: the
    // tables and MeterEnergy keep the last reading, which the meter page
    // goes on showing.
    bool UpdateElectricityMeterTotals();
    // Whether the last UpdateElectricityMeterTotals got a reply to its
    // reading request (MeterEnergy is then the meter's reading of now).
    bool ReadingReplied() const { return readingReplied_; }
    // The timer: totals, then the current value against the alarm threshold.
    void timerUpdateElectricityMeterTimer();

    QTimer* timerUpdateElectricityMeter() const { return timerUpdateElectricityMeter_; }

  private:
    bool WriteTotals(const QDate& day, double total);

    HomeEnv env_;
    QTimer* timerUpdateElectricityMeter_;
    bool readingReplied_ = false;
};

} // namespace home
