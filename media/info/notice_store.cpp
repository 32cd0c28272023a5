/*
 * Reads and changes Community_Notice rows with bound values. The reads log a failure and give an
 * empty list or nothing; the two writes share WriteNotice, which runs one statement inside a
 * transaction.
 */
#include "notice_store.h"

#include "info_log.h"

#include "core/data/database.h"

#include <QSqlError>
#include <QSqlQuery>

namespace info {

namespace {

bool WriteNotice(const QSqlDatabase& db, const QString& sql, const QVariantList& values, const char* what) {
    data::Transaction transaction(db);
    QSqlQuery query(db);
    // Success needs the statement to run, at least one row to change and the commit to go through;
    // an unknown ID changes no row, so marking or deleting it returns false.
    if (!data::PrepareExec(query, sql, values) || query.numRowsAffected() < 1 || !transaction.commit()) {
        qCWarning(lcInfo) << what << "failed:" << query.lastError().text();
        return false;
    }
    return true;
}

} // namespace

std::vector<Notice> ReadNotices(const QSqlDatabase& db) {
    std::vector<Notice> notices;
    QSqlQuery query(db);
    if (!data::PrepareExec(query,
                           "select ID, Subject, CreatedDate, Status from Community_Notice order by ID")) {
        qCWarning(lcInfo) << "notices:" << query.lastError().text();
        return notices;
    }
    while (query.next())
        notices.push_back({query.value(0).toInt(), query.value(1).toString(), query.value(2).toString(),
                           query.value(3).toInt() == 1});
    return notices;
}

std::optional<QString> ReadNoticeContent(const QSqlDatabase& db, int id) {
    QSqlQuery query(db);
    // An unknown ID and a failed query both give nothing.
    if (!data::PrepareExec(query, "select Content from Community_Notice where ID=?", {id}) || !query.next())
        return std::nullopt;
    return query.value(0).toString();
}

bool MarkNotice(const QSqlDatabase& db, int id, bool read) {
    return WriteNotice(db, "update Community_Notice set Status=? where ID=?", {read ? 1 : 0, id},
                       "marking a notice");
}

bool DeleteNotice(const QSqlDatabase& db, int id) {
    return WriteNotice(db, "delete from Community_Notice where ID=?", {id}, "deleting a notice");
}

} // namespace info
