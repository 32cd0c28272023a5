/*
 * Reads a link table's rows, ordered by OrderID then ID, into Link values. The table name goes
 * into the query text, so it must pass IsPlainName first; on that or a failed query it logs and
 * returns an empty list.
 */
#include "link_store.h"

#include "info_log.h"

#include "core/data/database.h"

#include <QSqlError>
#include <QSqlQuery>

namespace info {

std::vector<Link> ReadLinks(const QSqlDatabase& db, const QString& table) {
    std::vector<Link> links;
    QSqlQuery query(db);
    if (!data::IsPlainName(table) ||
        !data::PrepareExec(
            query,
            QStringLiteral("select ID, Remark, URL, OrderID from %1 order by OrderID, ID").arg(table))) {
        qCWarning(lcInfo) << "links of" << table << ":" << query.lastError().text();
        return links;
    }
    while (query.next())
        links.push_back({query.value(0).toInt(), query.value(1).toString(), query.value(2).toString(),
                         query.value(3).toInt()});
    return links;
}

} // namespace info
