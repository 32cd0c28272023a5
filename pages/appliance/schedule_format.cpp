/*
 * Reads the configured order of the date parts and the date separator from DefinitionLists. It
 * builds from them the display format of the date pickers and the text of a moment.
 */
#include "schedule_format.h"

#include "core/data/records.h"

#include <QStringList>
#include <array>

namespace appliance {

namespace {

// The three parts, each "d", "m" or "y"; day, month, year when the format
// was never read.
std::array<QString, 3> DateParts() {
    // Each part is trimmed and lowercased, so " Y" counts as "y"; one unknown part resets the
    // whole order to day, month, year.
    std::array<QString, 3> parts{DefinitionLists.DatePart1.trimmed().toLower(),
                                 DefinitionLists.DatePart2.trimmed().toLower(),
                                 DefinitionLists.DatePart3.trimmed().toLower()};
    for (const QString& part : parts)
        if (part != "d" && part != "m" && part != "y") return {"d", "m", "y"};
    return parts;
}

} // namespace

QString DatePickerFormat() {
    QStringList format;
    for (const QString& part : DateParts())
        format << (part == "d" ? "dd" : part == "m" ? "MM" : "yyyy");
    return format.join('/');
}

QString MomentText(int year, int month, int day, int hour, int minute) {
    const QString separator =
        DefinitionLists.DateSeparator.isEmpty() ? QStringLiteral("/") : DefinitionLists.DateSeparator;
    QStringList date;
    for (const QString& part : DateParts())
        date << QString::number(part == "d" ? day : part == "m" ? month : year);
    // The numbers are not zero-padded: hour 9 and minute 5 give "9:5".
    return date.join(separator) + " " + QString::number(hour) + ":" + QString::number(minute);
}

} // namespace appliance
