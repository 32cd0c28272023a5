/*
 * Turns a database into text for comparison: DumpDatabase reads the user tables from sqlite_master
 * and stores, under each lower-case name, the CREATE text followed by DumpTable's rows. DumpTable
 * puts table, column and order names straight into the SQL text, so each is first checked with
 * IsPlainName.
 */
#include "db_dump.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "database.h"

namespace data {

QStringList DumpTable(const QSqlDatabase& db, const QString& table, const QStringList& columns,
                      const QString& orderBy) {
    if (!IsPlainName(table)) return {};
    for (const QString& c : columns)
        if (!IsPlainName(c)) return {};
    QString sql = QStringLiteral("select %1 from %2")
                      .arg(columns.isEmpty() ? QStringLiteral("*") : columns.join(','), table);
    // orderBy may name several columns separated by commas, and only for the check are the commas
    // taken out, e.g. "a,b" is checked as "ab"; anything else falls back to rowid, the storage
    // order.
    if (!orderBy.isEmpty() && IsPlainName(QString(orderBy).remove(',')))
        sql += QStringLiteral(" order by ") + orderBy;
    else
        sql += QStringLiteral(" order by rowid");
    QSqlQuery q(db);
    if (!q.exec(sql)) return {};
    QStringList lines;
    // The column count is read once from the result's record, so every line holds the same number
    // of values, all columns when none were named.
    const int n = q.record().count();
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < n; ++i) {
            const QVariant v = q.value(i);
            values << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        }
        lines << values.join('|');
    }
    return lines;
}

DatabaseDump DumpDatabase(const QSqlDatabase& db) {
    DatabaseDump dump;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral(
            "select name, sql from sqlite_master where type='table' and name not like 'sqlite%'")))
        return dump;
    // The std::map keeps the tables sorted by name, so the dump is built in name order whatever
    // order sqlite_master gives.
    std::map<QString, QString> tables;
    while (q.next())
        tables[q.value(0).toString()] = q.value(1).toString();
    q.finish();
    for (const auto& [name, sql] : tables) {
        QStringList lines{sql};
        lines << DumpTable(db, name);
        dump[name.toLower()] = lines;
    }
    return dump;
}

} // namespace data
