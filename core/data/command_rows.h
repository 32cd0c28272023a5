// Command rows as the command-row tables store them.
#pragma once

#include "core/bus/bus_records.h"

#include <QSqlRecord>
#include <QString>

class QSqlQuery;

namespace data {

// One command row from a record with the command-row columns (ObjectID,
// OrderID, Remark, SubnetID, DeviceID, CommandTypeID, FirstParameter,
// SecondParameter, ThirdParameter, DelayMS). An empty DelayMS reads as 0.
TControlObject CommandRowFromRecord(const QSqlRecord& r);

// A row as a command list text holds it: ObjectID, SubNetID, DeviceID,
// CommandTypeID, FirstParameter, SecondParameter, ThirdParameter and DelayMS
// joined by '-' (the parameters as 16-bit unsigned numbers).
QString CommandRowText(const TControlObject& row);

// The rows of an executed query on a command-row table, in the query's order,
// as one command list text (rows joined by ';'); empty when it has no rows.
QString CommandListText(QSqlQuery& query);

}  // namespace data
