// Alarm-log entries into the records the alarm history stores: only real
// dates and times of day, and remarks fit to store and show.
#include "core/bus/alarm_record.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

struct DateCase {
    const char* name;
    uint8_t year, month, day, hour, minute, second;
    bool stored;
};

// Lets gtest print a failing row as, for example, "Ordinary 2026-12-14 9:5:7 stored". The int()
// casts make the uint8_t fields print as numbers rather than as characters.
void PrintTo(const DateCase& c, std::ostream* os) {
    *os << c.name << ' ' << 2000 + c.year << '-' << int(c.month) << '-' << int(c.day) << ' ' << int(c.hour)
        << ':' << int(c.minute) << ':' << int(c.second) << (c.stored ? " stored" : " skipped");
}

class AlarmRecordDate : public ::testing::TestWithParam<DateCase> {};

TEST_P(AlarmRecordDate, OnlyRealDatesAndTimesBecomeRecords) {
    const DateCase& c = GetParam();
    TSecurityHistory e;
    // Zone, subnet, device, alarm type and channel each get a distinct fixed value, so the checks
    // below also catch two fields being swapped.
    e.Zone = 3, e.Year = c.year, e.Month = c.month, e.Day = c.day;
    e.Hour = c.hour, e.Minute = c.minute, e.Second = c.second;
    e.SubnetID = 1, e.DeviceID = 60, e.AlarmType = 2, e.Channel = 4;
    const auto r = bus::AlarmRecordOf(e);
    // ASSERT stops a case whose stored/skipped outcome is wrong before anything dereferences r.
    // Skipped rows then end at the next line.
    ASSERT_EQ(r.has_value(), c.stored);
    if (!r) return;
    // Traced: LeapDay has year byte 24, which gives QDate(2024, 2, 29), a real date. NoLeapDay
    // asks for 2026-02-29 and gets no record. LastYearOfTheByte, 255, is still stored as
    // 2255-12-31.
    EXPECT_EQ(r->date, QDate(2000 + c.year, c.month, c.day));
    EXPECT_EQ(r->hour, c.hour);
    EXPECT_EQ(r->minute, c.minute);
    EXPECT_EQ(r->second, c.second);
    EXPECT_EQ(r->zone, 3);
    EXPECT_EQ(r->subnet, 1);
    EXPECT_EQ(r->device, 60);
    EXPECT_EQ(r->alarmType, 2);
    EXPECT_EQ(r->channel, 4);
}

// Rows cover each bound of month, day, hour, minute and second on both sides. The name generator
// turns each row's name into its test name.
INSTANTIATE_TEST_SUITE_P(Cases, AlarmRecordDate,
                         ::testing::Values(DateCase{"Ordinary", 26, 12, 14, 9, 5, 7, true},
                                           DateCase{"LastSecondOfTheDay", 26, 12, 31, 23, 59, 59, true},
                                           DateCase{"LeapDay", 24, 2, 29, 0, 0, 0, true},
                                           DateCase{"NoLeapDay", 26, 2, 29, 10, 0, 0, false},
                                           DateCase{"ThirtiethOfFebruary", 26, 2, 30, 10, 0, 0, false},
                                           DateCase{"ThirtyFirstOfApril", 26, 4, 31, 10, 0, 0, false},
                                           DateCase{"MonthZero", 26, 0, 1, 10, 0, 0, false},
                                           DateCase{"Month13", 26, 13, 1, 10, 0, 0, false},
                                           DateCase{"DayZero", 26, 1, 0, 10, 0, 0, false},
                                           DateCase{"Day32", 26, 1, 32, 10, 0, 0, false},
                                           DateCase{"Hour24", 26, 1, 1, 24, 0, 0, false},
                                           DateCase{"Minute60", 26, 1, 1, 10, 60, 0, false},
                                           DateCase{"Second60", 26, 1, 1, 10, 0, 60, false},
                                           DateCase{"LastYearOfTheByte", 255, 12, 31, 10, 0, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Traced from the expected strings: trailing blanks and NUL padding are dropped. Control
// characters such as BEL, CR, LF, TAB, ESC, DEL and 0x9B are removed one by one, so the "[2J"
// after ESC stays. Quotes and semicolons are kept. The result is at most 20 characters, and
// leading blanks count toward them: "  leading blanks stay" has 21 characters and loses its last
// "y".
TEST(AlarmRemark, ControlCharactersAndPaddingGoQuotesStay) {
    const struct {
        QString raw, clean;
    } cases[] = {
        {QStringLiteral("Door 'A' open       "), QStringLiteral("Door 'A' open")},
        {QString::fromLatin1("Back door\0\0\0\0\0\0\0\0\0\0\0", 20), QStringLiteral("Back door")},
        {QString::fromLatin1("Bell\x07\x01ok\r\n\t\x1b[2J\x7f\x9b!"), QStringLiteral("Bellok[2J!")},
        {QStringLiteral("\"; drop table x; --"), QStringLiteral("\"; drop table x; --")},
        {QStringLiteral("  leading blanks stay"), QStringLiteral("  leading blanks sta")},
        {QString(40, QLatin1Char('x')), QString(20, QLatin1Char('x'))},
        {QString(), QString()},
    };
    // The raw text is printed with a failure, since the cleaned one alone would hide which control
    // characters went in.
    for (const auto& c : cases)
        EXPECT_EQ(bus::CleanAlarmRemark(c.raw), c.clean) << c.raw.toStdString();
}

} // namespace
