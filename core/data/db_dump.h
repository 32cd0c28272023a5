// The whole content of a database as text, for comparing a database before and
// after an operation in tests and tools.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <map>

namespace data {

// Table (lower-case name) -> lines: first the table's CREATE text, then one
// line per row in storage order, values joined by '|' (NULL written as
// "<null>"). Tables of SQLite itself are left out.
using DatabaseDump = std::map<QString, QStringList>;
DatabaseDump DumpDatabase(const QSqlDatabase& db);

// The rows of one table as above (without the CREATE line), optionally only
// the given columns. Empty when the table cannot be read.
QStringList DumpTable(const QSqlDatabase& db, const QString& table, const QStringList& columns = {},
                      const QString& orderBy = {});

} // namespace data
