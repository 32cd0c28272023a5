/*
 * Lists the picture names offered as icons for security-mode and macro buttons, and adds uploaded
 * names to those two tables; the appliances list comes from the appliance rows, and AddIcon leaves
 * it unchanged.
 */
#include "icon_store.h"

#include "features_log.h"

#include "core/data/database.h"

#include <QSqlError>
#include <QSqlQuery>

namespace settings {

namespace {

QString TableName(IconTable table) {
    // Anything but Security maps to the macro buttons table; Appliances never reaches here.
    return table == IconTable::Security ? QStringLiteral("Macro_Security_ICON")
                                        : QStringLiteral("Macro_Buttons_Icon");
}

} // namespace

QStringList ReadIcons(const QSqlDatabase& db, IconTable table) {
    QStringList icons;
    QSqlQuery query(db);
    const QString sql =
        table == IconTable::Appliances
            ? QStringLiteral("select ifnull(PicName, '') from Macro_Appliance order by ApplianceID")
            : QStringLiteral("select PicName from %1 order by ID").arg(TableName(table));
    if (!data::PrepareExec(query, sql)) {
        Fail(query, "the offered icons could not be read:");
        return icons;
    }
    while (query.next())
        icons << query.value(0).toString();
    return icons;
}

bool AddIcon(const QSqlDatabase& db, IconTable table, const QString& picName) {
    if (table == IconTable::Appliances) return true;
    data::Transaction transaction(db);
    QSqlQuery query(db);
    if (!data::PrepareExec(query,
                           QStringLiteral("select count(*) from %1 where PicName=?").arg(TableName(table)),
                           {picName}) ||
        !query.next())
        return Fail(query, "the offered icons could not be read:");
    // An existing name returns true without an insert, so a repeated upload adds no second row.
    if (query.value(0).toInt() > 0) return true;
    if (!data::PrepareExec(query, QStringLiteral("insert into %1(PicName) values(?)").arg(TableName(table)),
                           {picName}))
        return Fail(query, "the icon could not be added:");
    return transaction.commit();
}

} // namespace settings
