/*
 * Converts between a stored command row (TControlObject) and its ten display cells, and keeps the
 * parameter cells consistent with a command type. RowCells builds the cells and appends hint texts
 * from the language file after the values. ValueOf strips a hint off again by cutting at the first
 * "(". NormalizeParameters rewrites the first, second and run-time cells after a type change,
 * replacing values that do not fit the new type with defaults. RowFromCells parses the cells back
 * and reports the first failing check through CellError, returning nullopt.
 */
#include "command_row_cells.h"

#include "core/ui/definition_lists.h"
#include "core/ui/input_checks.h"
#include "core/ui/language_files.h"

#include <algorithm>

namespace settings {

namespace {

// Run-time cell text for every type other than 4 and 6.
const QString kNA = QStringLiteral("N/A");

// The parentheses are what let ValueOf later cut the hint back off the value.
QString HintText(const char* key) {
    return QLatin1Char('(') +
           ui::LangText(QStringLiteral("ParameterOfControlType"), QString::fromLatin1(key)) +
           QLatin1Char(')');
}

// Types 5 and 6 show a fixed language text in place of a first parameter number, and RowFromCells
// stores 255 for them whatever the cell says.
QString FixedFirst(int type) {
    return ui::LangText(QStringLiteral("ParameterOfControlType"),
                        type == 5 ? QStringLiteral("00009") : QStringLiteral("00010"));
}

// "m:s" of a run-time cell, each part 0 when it is no whole number in range.
QString RunTimeValue(const QString& cell) {
    // A missing part reads as empty and becomes 0, and the hint is stripped first. For example
    // "3:75(hint)" gives "3:0", because minutes allow 0..60 but seconds only 0..59.
    const QStringList parts = ValueOf(cell).split(QLatin1Char(':'));
    const QString m = parts.value(0).trimmed(), s = parts.value(1).trimmed();
    return QStringLiteral("%1:%2")
        .arg(IsWholeNumber(m, 0, 60) ? m.toInt() : 0)
        .arg(IsWholeNumber(s, 0, 59) ? s.toInt() : 0);
}

// Passes no range to check and does not trim, unlike IsWholeNumber below.
bool IsAnyWholeNumber(const QString& text) {
    return ui::CheckIntInput(text, false, 0, 0, false);
}

} // namespace

// "12(Channel)" gives "12". A cell without "(" is returned whole, trimmed.
QString ValueOf(const QString& cell) {
    const qsizetype open = cell.indexOf(QLatin1Char('('));
    return (open < 0 ? cell : cell.left(open)).trimmed();
}

bool IsWholeNumber(const QString& text, int lowest, int highest) {
    return ui::CheckIntInput(text.trimmed(), true, lowest, highest, false);
}

// Parameter 3 is the run-time cell. Pairs without a hint give an empty string, so callers can
// append the result unconditionally.
QString ParameterHint(int type, int parameter) {
    switch (parameter) {
    case 1:
        if (type == 0 || type == 1 || type == 11 || type == 12) return HintText("00001");
        if (type == 2 || type == 7) return HintText("00004");
        if (type == 4) return HintText("00006");
        return {};
    case 2:
        if (type == 0 || type == 5) return HintText("00002");
        if (type == 1) return HintText("00003");
        if (type == 2 || type == 7) return HintText("00005");
        if (type == 4 || type == 6) return HintText("00007");
        if (type == 11) return HintText("00012");
        if (type == 12) return HintText("00011");
        return {};
    case 3:
        return type == 4 || type == 6 ? HintText("00008") : QString();
    default:
        return {};
    }
}

// The list order is object, order, remark, subnet, device, type, first, second, run time, delay. A
// type with no name is shown as its number.
QStringList RowCells(const TControlObject& row) {
    const int type = row.CommandTypeID;
    QString typeName = GetControlTypeName(type);
    if (typeName.isEmpty()) typeName = QString::number(type);
    const QString p1 = QString::number(row.FirstParameter);
    QString p2 = QString::number(row.SecondParameter);
    switch (type) {
    case 2:
        p2 = GetUniversalSwitchStatusName(row.SecondParameter);
        break;
    case 7:
        p2 = GetCurtainStatusName(row.SecondParameter);
        break;
    case 11:
        p2 = GetSecurityModeName(row.SecondParameter);
        break;
    case 12:
        p2 = GetAlarmTypeName(row.SecondParameter);
        break;
    default:
        break;
    }
    const QString first = type == 5 || type == 6 ? FixedFirst(type) : p1 + ParameterHint(type, 1);
    const QString runTime =
        type == 4 || type == 6
            ? QStringLiteral("%1:%2").arg(row.ThirdParameter / 60).arg(row.ThirdParameter % 60) +
                  ParameterHint(type, 3)
            : kNA;
    return {QString::number(row.ObjectID),
            QString::number(row.OrderID),
            row.Remark,
            QString::number(row.SubNetID),
            QString::number(row.DeviceID),
            typeName,
            first,
            p2 + ParameterHint(type, 2),
            runTime,
            QString::number(row.DelayMS)};
}

// Lists shorter than kCommandCells are left unchanged. Each value is checked against the new
// type's range and replaced if it fails. For example, switching to type 2 with a first value of
// "300" gives "0".
void NormalizeParameters(QStringList& cells, int type) {
    if (cells.size() < kCommandCells) return;
    QString p1 = ValueOf(cells[kCellFirst]);
    QString p2 = ValueOf(cells[kCellSecond]);
    const auto orElse = [](const QString& v, bool ok, const char* fallback) {
        return ok ? v : QString::fromLatin1(fallback);
    };
    QString runTime = kNA;
    switch (type) {
    case 0:
    case 1:
    case 4:
        p1 = orElse(p1, IsWholeNumber(p1, 1, 255), "1");
        p2 = orElse(p2, IsAnyWholeNumber(p2), "0");
        break;
    case 2:
        p1 = orElse(p1, IsWholeNumber(p1, 0, 255), "0");
        // The switch-status cell is always replaced by GetUniversalSwitchStatusNote's result for
        // the current text.
        p2 = GetUniversalSwitchStatusNote(p2);
        break;
    case 5:
    case 6:
        p1 = FixedFirst(type);
        p2 = orElse(p2, IsAnyWholeNumber(p2), "0");
        break;
    case 7:
        p1 = orElse(p1, IsWholeNumber(p1, 0, 255), "0");
        // An empty or numeric second value cannot be a curtain status name, so it becomes the
        // first curtain status name.
        if (p2.isEmpty() || IsAnyWholeNumber(p2)) p2 = GetCurtainStatusName(0);
        break;
    case 11:
    // Types 11 and 12 keep their second text as it is; only the hint is re-added.
    case 12:
        p1 = orElse(p1, IsWholeNumber(p1, 0, 255), "1");
        break;
    default: // 3 and the types without hints
        p1 = orElse(p1, IsWholeNumber(p1, 0, 255), type == 3 ? "0" : "1");
        p2 = orElse(p2, IsWholeNumber(p2, 0, 255), "0");
        break;
    }
    if (type == 4 || type == 6) runTime = RunTimeValue(cells[kCellRunTime]) + ParameterHint(type, 3);
    cells[kCellFirst] = type == 5 || type == 6 ? p1 : p1 + ParameterHint(type, 1);
    cells[kCellSecond] = p2 + ParameterHint(type, 2);
    cells[kCellRunTime] = runTime;
}

// The error is reset to None up front, and each fail overwrites it before returning, so a caller
// may pass null.
std::optional<TControlObject> RowFromCells(const QStringList& cells, CellError* error) {
    const auto fail = [error](CellError e) -> std::optional<TControlObject> {
        if (error) *error = e;
        return std::nullopt;
    };
    if (error) *error = CellError::None;
    if (cells.size() < kCommandCells) return fail(CellError::Type);
    TControlObject row;
    row.ObjectID = cells[kCellObjectID].trimmed().toInt();
    const QString order = cells[kCellOrderID].trimmed();
    // Any whole number is accepted as the order, with no range check.
    if (!IsAnyWholeNumber(order)) return fail(CellError::OrderID);
    row.OrderID = order.toInt();
    row.Remark = cells[kCellRemark].trimmed();
    const QString subnet = cells[kCellSubNetID].trimmed(), device = cells[kCellDeviceID].trimmed();
    if (!IsWholeNumber(subnet, 0, 254) || !IsWholeNumber(device, 0, 254)) return fail(CellError::Address);
    row.SubNetID = uint8_t(subnet.toInt());
    row.DeviceID = uint8_t(device.toInt());
    const int type = GetControlTypeID(cells[kCellType].trimmed());
    // Any id outside a byte is refused as a Type error before it is narrowed.
    if (type < 0 || type > 255) return fail(CellError::Type);
    row.CommandTypeID = uint8_t(type);

    const QString p1 = ValueOf(cells[kCellFirst]), p2 = ValueOf(cells[kCellSecond]);
    int first = 0, second = 0;
    if (type == 5 || type == 6) {
        first = 255;
    } else {
        if (!IsWholeNumber(p1, 0, 65535)) return fail(CellError::Parameter);
        first = p1.toInt();
    }
    switch (type) {
    case 2:
        second = GetUniversalSwitchStatusID(p2);
        break;
    case 7:
        second = GetCurtainStatusID(p2);
        break;
    case 11:
        second = GetSecurityModeID(p2);
        break;
    case 12:
        second = GetAlarmTypeValue(p2);
        break;
    default:
        if (!IsWholeNumber(p2, 0, 65535)) return fail(CellError::Parameter);
        second = p2.toInt();
        break;
    }
    // Status lookups can yield ids outside 0..65535, and those are reported as Status rather than
    // Parameter.
    if (second < 0 || second > 65535) return fail(CellError::Status);
    row.FirstParameter = uint16_t(first);
    row.SecondParameter = uint16_t(second);

    // Only channel commands carry a run time; every other type stores 0.
    if (type == 4 || type == 6) {
        const QStringList runTime = ValueOf(cells[kCellRunTime]).split(QLatin1Char(':'));
        const auto part = [](const QString& t) {
            return IsWholeNumber(t, 0, 65535) ? t.trimmed().toInt() : 0;
        };
        // "2:5" gives 125 seconds. Anything other than exactly two parts gives 0, and the total is
        // capped at 65535.
        const int seconds = runTime.size() == 2 ? part(runTime[0]) * 60 + part(runTime[1]) : 0;
        row.ThirdParameter = uint16_t(std::min(seconds, 65535));
    }

    const QString delay = cells[kCellDelay].trimmed();
    // An empty delay is allowed and is stored as 0 by toInt.
    if (!delay.isEmpty() && !IsWholeNumber(delay, 0, 60000)) return fail(CellError::Delay);
    row.DelayMS = delay.toInt();
    return row;
}

} // namespace settings
