/*
 * Splits the base schema SQL texts compiled into the program into statements, which feed both the
 * table list and ApplySchema. BaseTables picks table names out of the create statements, caching
 * them per kind, and MissingBaseTables compares them with a database's schema. CreateDatabaseFile
 * opens its own uniquely named connection, applies the schema in one transaction and deletes the
 * file when that fails.
 */
#include "schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include "database.h"

namespace data {

namespace schema_text {
extern const char kPanel[];
extern const char kMedia[];
extern const char kVideoClient[];
} // namespace schema_text

QStringList SchemaStatements(SchemaKind kind) {
    // Any kind other than Panel or Media gets the VideoClient text.
    const char* text = kind == SchemaKind::Panel   ? schema_text::kPanel
                       : kind == SchemaKind::Media ? schema_text::kMedia
                                                   : schema_text::kVideoClient;
    return SplitSqlStatements(QString::fromUtf8(text));
}

QStringList SplitSqlStatements(const QString& text) {
    QString body;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // Only whole comment lines are dropped; a "--" after code on the same line stays.
        if (line.trimmed().startsWith(QLatin1String("--"))) continue;
        body += line + QLatin1Char('\n');
    }
    // A statement ends with ';' at the end of a line; no value holds one there.
    static const QRegularExpression end(QStringLiteral(";[ \\t]*\\n"));
    QStringList statements;
    // "a;\nb;  \n" splits into "a", "b" and an empty tail, which is dropped; a ';' in the middle
    // of a line does not split.
    for (const QString& part : body.split(end)) {
        const QString statement = part.trimmed();
        if (!statement.isEmpty()) statements << statement;
    }
    return statements;
}

namespace {

QStringList ParseBaseTables(SchemaKind kind) {
    // Matches only at the start of a statement: "create table if not exists Room (" yields Room; a
    // quoted name is not captured.
    static const QRegularExpression create(
        QStringLiteral("^create\\s+table\\s+(?:if\\s+not\\s+exists\\s+)?(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList tables;
    for (const QString& statement : SchemaStatements(kind)) {
        const QRegularExpressionMatch m = create.match(statement);
        if (m.hasMatch()) tables << m.captured(1);
    }
    return tables;
}

} // namespace

// Each kind has its own function-local static, which C++ initializes exactly once, even under
// concurrent calls.
QStringList BaseTables(SchemaKind kind) {
    // The schema is fixed in the program: parsed once per kind (on any thread).
    switch (kind) {
    case SchemaKind::Panel: {
        static const QStringList tables = ParseBaseTables(kind);
        return tables;
    }
    case SchemaKind::Media: {
        static const QStringList tables = ParseBaseTables(kind);
        return tables;
    }
    // VideoClient breaks out of the switch to the static below, as does any value not listed in
    // the switch.
    case SchemaKind::VideoClient:
        break;
    }
    static const QStringList tables = ParseBaseTables(SchemaKind::VideoClient);
    return tables;
}

QStringList MissingBaseTables(const QSqlDatabase& db, SchemaKind kind) {
    // One read of the schema, names without letter case.
    QSet<QString> present;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // A closed database or a failed query leaves present empty, so every base table is reported
    // missing; views count as present.
    if (db.isOpen() &&
        q.exec(QStringLiteral("select name from sqlite_master where type in ('table','view')")))
        while (q.next())
            present.insert(q.value(0).toString().toLower());
    QStringList missing;
    // Both sides are lowercased, so a table stored as ROOM satisfies Room.
    for (const QString& table : BaseTables(kind))
        if (!present.contains(table.toLower())) missing << table;
    return missing;
}

bool ApplySchema(QSqlDatabase db, SchemaKind kind, QString* error) {
    Transaction tx(db);
    if (!tx.active()) {
        if (error) *error = db.lastError().text();
        return false;
    }
    QSqlQuery q(db);
    for (const QString& statement : SchemaStatements(kind)) {
        if (!q.exec(statement)) {
            // The error carries the first 120 characters of the failing statement; the early
            // return leaves the transaction uncommitted.
            if (error) *error = q.lastError().text() + QStringLiteral(": ") + statement.left(120);
            return false;
        }
    }
    // Finished so that no statement is still active when the commit runs.
    q.finish();
    if (!tx.commit()) {
        if (error) *error = db.lastError().text();
        return false;
    }
    return true;
}

bool CreateDatabaseFile(const QString& path, SchemaKind kind, QString* error) {
    const QFileInfo info(path);
    // Refuses any existing entry at path, including a directory.
    if (info.exists()) {
        if (error) *error = QStringLiteral("Database file already exists: %1").arg(path);
        return false;
    }
    if (!QDir().mkpath(info.absolutePath())) {
        if (error) *error = QStringLiteral("Cannot create the folder of %1").arg(path);
        return false;
    }
    // A fresh UUID name keeps this connection apart from any other, including concurrent calls.
    const QString name = QStringLiteral("create-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        // Scoped so this handle is gone before removeDatabase, which Qt requires for a connection
        // still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(info.absoluteFilePath());
        if (!db.open()) {
            if (error) *error = db.lastError().text();
        } else {
            ok = ApplySchema(db, kind, error);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    // Also removes a file that was created but could not be opened.
    if (!ok) QFile::remove(info.absoluteFilePath());
    return ok;
}

} // namespace data
