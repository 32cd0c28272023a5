// Command rows as the command-row tables store them.
#pragma once

#include "core/bus/bus_records.h"

#include <QSqlRecord>

namespace data {

// One command row from a record with the command-row columns (ObjectID,
// OrderID, Remark, SubnetID, DeviceID, CommandTypeID, FirstParameter,
// SecondParameter, ThirdParameter, DelayMS). An empty DelayMS reads as 0.
TControlObject CommandRowFromRecord(const QSqlRecord& r);

}  // namespace data
