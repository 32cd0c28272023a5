#include "command_rows.h"

#include <QVariant>

namespace data {

TControlObject CommandRowFromRecord(const QSqlRecord& r) {
    TControlObject o;
    o.ObjectID = r.value(QStringLiteral("ObjectID")).toInt();
    o.OrderID = r.value(QStringLiteral("OrderID")).toInt();
    o.Remark = r.value(QStringLiteral("Remark")).toString();
    o.SubNetID = uint8_t(r.value(QStringLiteral("SubnetID")).toUInt());
    o.DeviceID = uint8_t(r.value(QStringLiteral("DeviceID")).toUInt());
    o.CommandTypeID = uint8_t(r.value(QStringLiteral("CommandTypeID")).toUInt());
    o.FirstParameter = uint16_t(r.value(QStringLiteral("FirstParameter")).toUInt());
    o.SecondParameter = uint16_t(r.value(QStringLiteral("SecondParameter")).toUInt());
    o.ThirdParameter = uint16_t(r.value(QStringLiteral("ThirdParameter")).toUInt());
    o.DelayMS = r.value(QStringLiteral("DelayMS")).toInt();
    return o;
}

}  // namespace data
