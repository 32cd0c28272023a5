// How schedules show their moments: the panel's date format (the order of
// day, month and year and the separator, chosen by the installer).
#pragma once

#include <QString>

namespace appliance {

// The date pickers' display format: the three date parts in the panel's
// order as "dd", "MM" and "yyyy", joined by '/'.
QString DatePickerFormat();

// A moment as the schedule list shows it: day, month and year in the panel's
// order with its separator after the first and the second, a blank, then
// hour ':' minute; plain numbers without leading zeros.
QString MomentText(int year, int month, int day, int hour, int minute);

} // namespace appliance
