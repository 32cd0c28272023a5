/*
 * Turns command-row records into TControlObject values and those values into command list text:
 * CommandListText steps through an executed query, converts each record with CommandRowFromRecord
 * and joins the rows that CommandRowText formats.
 */
#include "command_rows.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace data {

TControlObject CommandRowFromRecord(const QSqlRecord& r) {
    TControlObject o;
    o.ObjectID = r.value(QStringLiteral("ObjectID")).toInt();
    o.OrderID = r.value(QStringLiteral("OrderID")).toInt();
    o.Remark = r.value(QStringLiteral("Remark")).toString();
    // The casts cut each value to the field's width, so a SubnetID of 300 becomes 44.
    o.SubNetID = uint8_t(r.value(QStringLiteral("SubnetID")).toUInt());
    o.DeviceID = uint8_t(r.value(QStringLiteral("DeviceID")).toUInt());
    o.CommandTypeID = uint8_t(r.value(QStringLiteral("CommandTypeID")).toUInt());
    o.FirstParameter = uint16_t(r.value(QStringLiteral("FirstParameter")).toUInt());
    o.SecondParameter = uint16_t(r.value(QStringLiteral("SecondParameter")).toUInt());
    o.ThirdParameter = uint16_t(r.value(QStringLiteral("ThirdParameter")).toUInt());
    o.DelayMS = r.value(QStringLiteral("DelayMS")).toInt();
    return o;
}

QString CommandRowText(const TControlObject& row) {
    // OrderID and Remark are left out of the text; ObjectID 5 to 1/12, type 3, parameters 1, 2, 0,
    // delay 100 gives "5-1-12-3-1-2-0-100".
    return QStringLiteral("%1-%2-%3-%4-%5-%6-%7-%8")
        .arg(row.ObjectID)
        .arg(row.SubNetID)
        .arg(row.DeviceID)
        .arg(row.CommandTypeID)
        .arg(row.FirstParameter)
        .arg(row.SecondParameter)
        .arg(row.ThirdParameter)
        .arg(row.DelayMS);
}

QString CommandListText(QSqlQuery& query) {
    QStringList rows;
    while (query.next())
        rows << CommandRowText(CommandRowFromRecord(query.record()));
    return rows.join(QLatin1Char(';'));
}

}  // namespace data
