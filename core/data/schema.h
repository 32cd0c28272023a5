// The base schema: the databases as an installation ships them, before the
// start-up upgrade has run. The SQL lives in core/data/schema/*.sql.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace data {

enum class SchemaKind { Panel, Media, VideoClient };

// The statements of one base schema, in order, comments removed.
QStringList SchemaStatements(SchemaKind kind);

// The statements of an SQL text in the schema files' form, in order: "--"
// comment lines removed, a statement ending with ';' at the end of a line.
QStringList SplitSqlStatements(const QString& text);

// Runs the statements of kind on an open database in one transaction. On
// failure nothing is kept and error (when given) tells which statement failed.
bool ApplySchema(QSqlDatabase db, SchemaKind kind, QString* error = nullptr);

// The tables of the base schema of kind, in schema order.
QStringList BaseTables(SchemaKind kind);
// The base tables of kind that db lacks (names compare without letter case);
// all of them for an empty file or one without tables.
QStringList MissingBaseTables(const QSqlDatabase& db, SchemaKind kind);

// Creates a new database file at path (its folder is created) holding the base
// schema of kind. Refuses an existing file. The file is removed again when
// the schema cannot be applied.
bool CreateDatabaseFile(const QString& path, SchemaKind kind, QString* error = nullptr);

} // namespace data
