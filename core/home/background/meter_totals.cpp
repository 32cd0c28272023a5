/*
 * Keeps the electricity meter's settings in the shared MeterState and writes its cumulative
 * reading into daily and monthly tables. LoadElectricityMeterAddress reads the first settings row
 * and starts or stops the timer. Each tick runs UpdateElectricityMeterTotals: a factor request
 * while none is known, a reading request, then both upserts in one transaction. It then requests
 * the current value, adds a memo line when that value reaches the alarm threshold, and restarts
 * while a meter is present. Bus requests wait for their reply, and pending events run between the
 * steps.
 */
#include "meter_totals.h"

#include "core/bus/bus_state.h"
#include "core/bus/requests.h"
#include "core/data/database.h"
#include "core/data/failure_note.h"

#include <QSqlError>
#include <QSqlQuery>
#include <charconv>
#include <limits>

namespace home {

namespace {

// The largest interval in seconds whose millisecond count still fits an int: 2147483647 / 1000 =
// 2147483.
constexpr int kMaxIntervalSecond = std::numeric_limits<int>::max() / 1000;

// Updates the row a key selects, or inserts it. Table and column names come
// from the fixed texts of the caller.
bool Upsert(QSqlDatabase db, const QString& table, const QStringList& keyColumns, const QVariantList& keys,
            double total) {
    QStringList where;
    for (const QString& column : keyColumns)
        where << column + QStringLiteral("=?");
    // Keys YearNo and MonthNo give "YearNo=? and MonthNo=?", bound in the same order as keys.
    const QString condition = where.join(QStringLiteral(" and "));

    QSqlQuery find(db);
    find.prepare(QStringLiteral("select count(*) from %1 where %2").arg(table, condition));
    for (const QVariant& key : keys)
        find.addBindValue(key);
    if (!find.exec() || !find.next()) {
        qCWarning(lcHomeWork) << table << "not read:" << find.lastError().text();
        return false;
    }
    // Any count above zero means the row exists; the update's where clause then covers every
    // matching row.
    const bool exists = find.value(0).toInt() > 0;
    // Releases the select's result before the write on the same connection.
    find.finish();

    QSqlQuery write(db);
    if (exists) {
        // The stored total replaces the old value rather than adding to it.
        write.prepare(QStringLiteral("update %1 set ToalActiveDegree=? where %2").arg(table, condition));
        write.addBindValue(total);
        for (const QVariant& key : keys)
            write.addBindValue(key);
    } else {
        // One mark per key plus one for the total: three day keys give "?,?,?,?".
        QStringList marks(keyColumns.size() + 1, QStringLiteral("?"));
        write.prepare(QStringLiteral("insert into %1(%2,ToalActiveDegree) values(%3)")
                          .arg(table, keyColumns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
        for (const QVariant& key : keys)
            write.addBindValue(key);
        write.addBindValue(total);
    }
    if (write.exec()) return true;
    qCWarning(lcHomeWork) << table << "not written:" << write.lastError().text();
    return false;
}

} // namespace

double MeterTotal(float reading) {
    // The shortest decimal text that reads back as the same single-precision
    // value, written and read in the C locale whatever the process's locale.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, reading);
    double total = reading;
    // If parsing fails, total keeps the float widened directly.
    std::from_chars(text, written.ptr, total);
    return total;
}

double MeterTotal(double reading) {
    return reading;
}

MeterTotals::MeterTotals(HomeEnv env, QObject* parent)
    : QObject(parent), env_(std::move(env)), timerUpdateElectricityMeter_(new QTimer(this)) {
    timerUpdateElectricityMeter_->setObjectName(QStringLiteral("timerUpdateElectricityMeter"));
    // 600 s, that is 600000 ms, until the settings are loaded.
    timerUpdateElectricityMeter_->setInterval(kDefaultIntervalSecond * 1000);
    connect(timerUpdateElectricityMeter_, &QTimer::timeout, this,
            &MeterTotals::timerUpdateElectricityMeterTimer);
}

void MeterTotals::LoadElectricityMeterAddress() {
    QSqlQuery q(env_.Database());
    q.setForwardOnly(true);
    // Only the first row by rowid is used; no row or a failed query stops the timer.
    if (!q.exec(QStringLiteral("select SubnetID, DeviceID, IntervalSecond, IsExist, AlarmCurrent"
                               " from Electricity_Meter_Address order by rowid limit 1")) ||
        !q.next()) {
        // An empty table leaves no error, so only a real query failure is logged.
        if (q.lastError().isValid())
            qCWarning(lcHomeWork) << "meter settings not read:" << q.lastError().text();
        timerUpdateElectricityMeter_->stop();
        return;
    }
    const auto subnet = static_cast<uint8_t>(q.value(0).toInt());
    const auto device = static_cast<uint8_t>(q.value(1).toInt());
    // The factor belongs to the meter: another meter's factor is read anew.
    if (subnet != MeterState.MeterSubnet || device != MeterState.MeterDevice) MeterState.MeterFactor = 0;
    MeterState.MeterSubnet = subnet;
    MeterState.MeterDevice = device;
    // Only IsExist exactly 1 marks the meter present; any other value stops the timer below.
    MeterState.MeterPresent = q.value(3).toInt() == 1;
    MeterState.MeterAlarmCurrent = q.value(4).toInt();
    int interval = q.value(2).toInt();
    if (!MeterState.MeterPresent) {
        timerUpdateElectricityMeter_->stop();
        return;
    }
    // A zero or negative interval would read the meter without pause.
    if (interval < 1) interval = kDefaultIntervalSecond;
    // An IntervalSecond of 3000000 is cut to 2147483, so interval * 1000 stays within int.
    interval = std::min(interval, kMaxIntervalSecond);
    timerUpdateElectricityMeter_->start(interval * 1000);
}

bool MeterTotals::UpdateElectricityMeterTotals() {
    // Cleared first, so every early return reports no reply.
    readingReplied_ = false;
    if (BusCloseFlags.AppClosing) return false;
    const uint8_t subnet = MeterState.MeterSubnet, device = MeterState.MeterDevice;
    // The factor is requested only while unknown; the check below then sees whether the reply set
    // it. A failed request ends the run with false.
    if (MeterState.MeterFactor == 0 && !SendWaitOpD920(subnet, device, /*wait=*/true, /*retry=*/false))
        return false;
    // A meter without a factor has no reading to convert: nothing to write.
    if (MeterState.MeterFactor == 0) return true;
    // Lets queued events run between the two requests; a close arriving meanwhile ends the run.
    ProcessPendingEvents();
    if (BusCloseFlags.AppClosing) return false;
    // No reply to the reading: the last reading stays, nothing is written.
    if (!SendWaitOpD91A(subnet, device, /*wait=*/true, /*retry=*/false)) return true;
    readingReplied_ = true;
    // The rows are dated by the clock's day at write time, and hold MeterEnergy as just replied.
    return WriteTotals(env_.Now().date(), MeterTotal(MeterState.MeterEnergy));
}

bool MeterTotals::WriteTotals(const QDate& day, double total) {
    if (BusCloseFlags.AppClosing) return false;
    const data::BackgroundWork background; // a failure is logged
    QSqlDatabase db = env_.Database();
    // Both upserts share one transaction; a failed upsert returns before commit.
    data::Transaction transaction(db);
    if (!transaction.active()) {
        qCWarning(lcHomeWork) << "meter totals: no transaction:" << db.lastError().text();
        return false;
    }
    static const QStringList dayKeys{QStringLiteral("YearNo"), QStringLiteral("MonthNo"),
                                     QStringLiteral("DayNo")};
    static const QStringList monthKeys{QStringLiteral("YearNo"), QStringLiteral("MonthNo")};
    if (!Upsert(db, QStringLiteral("Electricity_Meter_Daily"), dayKeys, {day.year(), day.month(), day.day()},
                total))
        return false;
    if (!Upsert(db, QStringLiteral("Electricity_Meter_Month"), monthKeys, {day.year(), day.month()}, total))
        return false;
    // The result is the commit's own success.
    return transaction.commit();
}

void MeterTotals::timerUpdateElectricityMeterTimer() {
    // Stopped for the whole run, since the bus requests wait for replies and events run in
    // between.
    timerUpdateElectricityMeter_->stop();
    UpdateElectricityMeterTotals();
    ProcessPendingEvents();
    if (!BusCloseFlags.AppClosing &&
        SendWaitOpD908(MeterState.MeterSubnet, MeterState.MeterDevice, /*wait=*/true, /*retry=*/false) &&
        double(MeterState.MeterAlarmCurrent) <= double(MeterState.MeterValue)) {
        QString line = env_.Text(QStringLiteral("Msg"), QStringLiteral("00001"));
        // Only the first '%' in the Msg text is replaced by the threshold; a text without one is
        // shown unchanged.
        const qsizetype mark = line.indexOf(QLatin1Char('%'));
        if (mark >= 0) line.replace(mark, 1, QString::number(MeterState.MeterAlarmCurrent));
        env_.Memo(line);
    }
    // On again, unless the settings were reloaded meanwhile without a meter.
    if (MeterState.MeterPresent) timerUpdateElectricityMeter_->start();
}

} // namespace home
