/*
 * Reads and changes the community request tables named by a RequestTables pair: table names are
 * checked by Plain and spliced into the statement text with arg, while IDs and statuses are bound
 * as values. The two readers log the error and return an empty list when a name is refused or the
 * query fails. The two writers run inside a data::Transaction and report failure as nullopt or
 * false. The kind check in InsertRequest and the status test in CancelRequest run in the same
 * transaction as the change they guard.
 */
#include "request_store.h"

#include "info_log.h"

#include "core/data/database.h"

#include <QSqlError>
#include <QSqlQuery>

namespace info {

namespace {

// Table names enter the statements only from the fixed list above; checked
// all the same.
bool Plain(const RequestTables& t) {
    return data::IsPlainName(QString::fromLatin1(t.kinds)) && data::IsPlainName(QString::fromLatin1(t.log));
}

} // namespace

std::vector<RequestKind> ReadRequestKinds(const QSqlDatabase& db, const RequestTables& t) {
    std::vector<RequestKind> kinds;
    QSqlQuery query(db);
    if (!Plain(t) ||
        !data::PrepareExec(query, QStringLiteral("select ID, Remark from %1 order by Remark").arg(t.kinds))) {
        qCWarning(lcInfo) << "request kinds:" << query.lastError().text();
        // An empty result does not tell a failed query from an empty kind table.
        return kinds;
    }
    while (query.next())
        kinds.push_back({query.value(0).toInt(), query.value(1).toString()});
    return kinds;
}

// The inner join leaves out requests whose ServiceID matches no kind, and equal RequestTime values
// list the higher ID first.
std::vector<Request> ReadRequests(const QSqlDatabase& db, const RequestTables& t) {
    std::vector<Request> requests;
    QSqlQuery query(db);
    if (!Plain(t) ||
        !data::PrepareExec(query, QStringLiteral("select L.ID, K.Remark, L.RequestTime, L.StatusID,"
                                                 " L.Remark from %1 L inner join %2 K on K.ID=L.ServiceID"
                                                 " order by L.RequestTime desc, L.ID desc")
                                      .arg(t.log, t.kinds))) {
        qCWarning(lcInfo) << "requests:" << query.lastError().text();
        return requests;
    }
    while (query.next())
        requests.push_back({query.value(0).toInt(), query.value(1).toString(), query.value(2).toString(),
                            query.value(3).toInt(), query.value(4).toString()});
    return requests;
}

std::optional<int> InsertRequest(const QSqlDatabase& db, const RequestTables& t, int kindID) {
    if (!Plain(t)) return std::nullopt;
    data::Transaction transaction(db);
    QSqlQuery query(db);
    // A request without an existing kind would never be listed.
    if (!data::PrepareExec(query, QStringLiteral("select 1 from %1 where ID=?").arg(t.kinds), {kindID}) ||
        !query.next())
        return std::nullopt;
    if (!data::PrepareExec(query, QStringLiteral("insert into %1(ServiceID,StatusID) values(?,?)").arg(t.log),
                           {kindID, kRequestWaiting}) ||
        !transaction.commit()) {
        qCWarning(lcInfo) << "storing a request failed:" << query.lastError().text();
        return std::nullopt;
    }
    return query.lastInsertId().toInt();
}

bool CancelRequest(const QSqlDatabase& db, const RequestTables& t, int requestID) {
    if (!Plain(t)) return false;
    data::Transaction transaction(db);
    QSqlQuery query(db);
    // Leaving out rows already cancelled makes a second cancel of the same ID affect 0 rows and
    // return false, as an unknown ID does.
    if (!data::PrepareExec(query,
                           QStringLiteral("update %1 set StatusID=? where ID=? and StatusID<>?").arg(t.log),
                           {kRequestCancelled, requestID, kRequestCancelled}) ||
        query.numRowsAffected() != 1 || !transaction.commit()) {
        qCWarning(lcInfo) << "cancelling request" << requestID << "failed:" << query.lastError().text();
        return false;
    }
    return true;
}

} // namespace info
