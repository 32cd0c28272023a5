// An alarm-log entry of the security module (read by 0x013A / 0x0176 into
// SecurityState.AlarmLogEntry) as the panel stores it: a real calendar date
// and time of day, and a remark fit for the database and the screen.
#pragma once

#include "bus_records.h"

#include <QDate>
#include <QString>
#include <optional>

namespace bus {

// The remark's bytes in a record.
inline constexpr int kAlarmRemarkLength = 20;

struct AlarmRecord {
    QDate date;
    int hour = 0, minute = 0, second = 0;
    int zone = 0, subnet = 0, device = 0, channel = 0, alarmType = 0;
    QString remark;
};

// The record of an entry; nothing when its date does not exist in the
// calendar (month 13, 30 February ...) or its time of day does not (hour 24,
// minute 60 ...). The year is 2000 + the entry's year byte.
std::optional<AlarmRecord> AlarmRecordOf(const TSecurityHistory& entry);

// A remark as the module sent it, fit to store and show: at most
// kAlarmRemarkLength characters, control characters (the padding NULs among
// them) removed and the trailing blanks of the padding cut. Quotes and every
// other printable character stay as sent.
QString CleanAlarmRemark(const QString& raw);

} // namespace bus
