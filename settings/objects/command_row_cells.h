// The texts of a command row as the command-row editor's grid shows them, and
// back: ten cells (ObjectID, OrderID, remark, subnet, device, command type
// name, first and second parameter, run time, delay). Parameter cells carry
// their meaning in parentheses after the value ("75(Level)"); statuses, modes
// and alarm types are shown by name; the run time of channel commands as
// minutes:seconds; "N/A" where a type has none. No widgets here.
#pragma once

#include "core/bus/bus_records.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace settings {

// Cell indexes (the grid's column = index + 1).
enum CommandCell {
    kCellObjectID,
    kCellOrderID,
    kCellRemark,
    kCellSubNetID,
    kCellDeviceID,
    kCellType,
    kCellFirst,
    kCellSecond,
    kCellRunTime,
    kCellDelay,
    kCommandCells
};

// The remark the editor takes (the column holds 50).
inline constexpr int kRemarkLength = 20;

// The text of a cell before its first "(", trimmed.
QString ValueOf(const QString& cell);
// A whole number in the range (the panel's input check: "-1" counts as none).
bool IsWholeNumber(const QString& text, int lowest, int highest);

// "(" + the meaning + ")" of a parameter (1 first, 2 second, 3 run time) of a
// command type; empty for a type without one.
QString ParameterHint(int type, int parameter);

// The cells of a stored row.
QStringList RowCells(const TControlObject& row);

// Makes the parameter cells of a row fit a command type: values out of the
// type's range fall back to its default, the hints and the names follow the
// type, and only channel commands (4, 6) keep a run time.
void NormalizeParameters(QStringList& cells, int type);

// Why a row cannot be saved.
enum class CellError { None, OrderID, Address, Type, Status, Parameter, Delay };

// The row the cells stand for: the type by its name, the second parameter of
// types 2, 7, 11 and 12 by its name, the first parameter of types 5 and 6
// always 255, the run time in seconds. Nothing (and *error) when the order
// number, an address, a parameter or the delay is no whole number in range, or
// the type or a name is not in its list: the database would store such a
// value silently.
std::optional<TControlObject> RowFromCells(const QStringList& cells, CellError* error = nullptr);

} // namespace settings
