/*
 * Turns an alarm-log entry from the security module into a stored record. Entries whose date or
 * time of day cannot exist are rejected. The remark keeps only printable characters and loses its
 * trailing blanks.
 */
#include "alarm_record.h"

namespace bus {

std::optional<AlarmRecord> AlarmRecordOf(const TSecurityHistory& entry) {
    // Year byte 24 gives 2024. A month of 0 or 13, or a day such as 30 February, leaves the QDate
    // invalid.
    const QDate date(2000 + entry.Year, entry.Month, entry.Day);
    if (!date.isValid() || entry.Hour > 23 || entry.Minute > 59 || entry.Second > 59) return std::nullopt;
    AlarmRecord r;
    r.date = date;
    r.hour = entry.Hour;
    r.minute = entry.Minute;
    r.second = entry.Second;
    r.zone = entry.Zone;
    r.subnet = entry.SubnetID;
    r.device = entry.DeviceID;
    r.channel = entry.Channel;
    r.alarmType = entry.AlarmType;
    r.remark = CleanAlarmRemark(entry.Remark);
    return r;
}

QString CleanAlarmRemark(const QString& raw) {
    QString text;
    text.reserve(kAlarmRemarkLength);
    // Only the first 20 characters are examined, so anything past the remark field is dropped
    // before filtering.
    for (const QChar c : QStringView(raw).left(kAlarmRemarkLength))
        if (c.category() != QChar::Other_Control && c.category() != QChar::Other_Format && !c.isSurrogate() &&
            !c.isNonCharacter())
            text += c;
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

} // namespace bus
