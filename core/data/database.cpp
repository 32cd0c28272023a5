#include "database.h"
#include "data_log.h"
#include "data_root.h"
#include "failure_note.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QStringList>
#include <QUrl>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <sqlite3.h>

namespace data {

TSharedDatabase SharedDatabase;

namespace {

ErrorNotifier& Notifier() {
    static ErrorNotifier notifier;
    return notifier;
}

// A statement SQLite starts on a connection whose writes are checked: one
// that changes the database is a write (a pragma that sets something too;
// beginning and ending a transaction is none).
int TracedStatement(unsigned, void*, void* statement, void*) {
    auto* stmt = static_cast<sqlite3_stmt*>(statement);
    if (::sqlite3_stmt_readonly(stmt)) return 0;
    const QString sql = QString::fromUtf8(::sqlite3_sql(stmt)).simplified();
    CheckWriteAccounted(QStringLiteral("the statement \"%1\"").arg(sql));
    return 0;
}

QString ErrorText(const QSqlError& error) {
    QString text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("Unknown database error") : text;
}

} // namespace

QString ErrorReason(const QSqlError& error) {
    QString reason = error.databaseText().trimmed();
    if (reason.isEmpty()) reason = error.driverText().trimmed();
    return reason.isEmpty() ? QStringLiteral("unknown database error") : reason;
}

namespace {

void BindAll(QSqlQuery& query, const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
}

// SQLite's result code of an error (extended); 0 when it gave none.
int ResultCode(const QSqlError& error) {
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric);
    return numeric ? code : 0;
}

// A failure of an open: SQLite's reason and code, and the message for the user.
OpenFailure Unusable(const QString& path, const QSqlError& error) {
    OpenFailure failure;
    failure.code = ResultCode(error);
    failure.reason = ErrorReason(error);
    failure.message = DatabaseFileMessage(
        path, UnusableFileWords(failure.code) + QStringLiteral(" and was left as it is"), failure.reason);
    return failure;
}

// Opens connectionName on path without ever creating the file: the file must
// exist, and SQLite is asked for read-write mode without create.
bool OpenExisting(const QString& connectionName, const QString& path, OpenCheck check, OpenFailure* failure) {
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        failure->message = DatabaseFileMessage(path, QStringLiteral("does not exist"));
        return false;
    }
    QSqlDatabase db = QSqlDatabase::contains(connectionName)
                          ? QSqlDatabase::database(connectionName, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    const QString url = QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded) +
                        QStringLiteral("?mode=rw");
    if (db.isOpen() && db.databaseName() == url) return true;
    if (db.isOpen()) db.close();
    db.setDatabaseName(url);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=2000"));
    if (!db.open()) {
        *failure = Unusable(path, db.lastError());
        return false;
    }
    // SQLite reads the file lazily; a file that is no database fails here
    // rather than at the first page's query.
    {
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("select count(*) from sqlite_master"))) {
            *failure = Unusable(path, probe.lastError());
            probe.finish();
            db.close();
            return false;
        }
        probe.finish();
        // A damaged file is refused before any page reads or writes it.
        if (check == OpenCheck::Full) {
            if (const QString damage = QuickCheckProblems(db); !damage.isEmpty()) {
                failure->message = DamagedMessage(path, damage);
                failure->reason = damage;
                failure->code = SQLITE_CORRUPT;
                db.close();
                return false;
            }
        }
    }
    return true;
}

} // namespace

QString QuickCheckProblems(const QSqlDatabase& db) {
    // The quick check only reads.
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("pragma quick_check"))) return ErrorText(probe.lastError());
    QStringList report;
    while (probe.next())
        report << probe.value(0).toString();
    return report == QStringList{QStringLiteral("ok")} ? QString()
                                                       : ProblemsSummary(report.join(QLatin1Char('\n')));
}

QString ProblemsSummary(const QString& report) {
    // SQLite heads its report with the database's name ("*** in database
    // main ***"), then gives a problem a line.
    static constexpr int kShown = 3, kLongest = 160;
    QStringList problems;
    for (const QString& line : report.split(QLatin1Char('\n'))) {
        const QString problem = line.simplified();
        if (problem.isEmpty() ||
            (problem.startsWith(QLatin1String("***")) && problem.endsWith(QLatin1String("***"))))
            continue;
        problems << problem;
    }
    if (problems.isEmpty()) return QStringLiteral("the check gave no reason");
    QStringList shown = problems.mid(0, kShown);
    for (QString& problem : shown)
        if (problem.size() > kLongest) problem = problem.left(kLongest - 1) + QChar(0x2026);
    QString text = shown.join(QStringLiteral("; "));
    if (const qsizetype more = problems.size() - shown.size(); more > 0)
        text += QStringLiteral(" %1 and %2 more %3")
                    .arg(QChar(0x2026))
                    .arg(more)
                    .arg(more == 1 ? QStringLiteral("problem") : QStringLiteral("problems"));
    return text;
}

QString UnusableFileWords(int code) {
    switch (code & 0xff) {
    case SQLITE_NOTADB:
        return QStringLiteral("is not a database file");
    case SQLITE_CORRUPT:
        return QStringLiteral("is damaged");
    case SQLITE_CANTOPEN:
        return QStringLiteral("cannot be opened");
    case SQLITE_IOERR:
        return QStringLiteral("cannot be read from the disk");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("is locked by another program");
    case SQLITE_READONLY:
        // Reading it needs a write first: the rollback of the journal that a
        // write cut off (a power cut, a kill) left beside it.
        return QStringLiteral("cannot be written to roll back a write that was cut off");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("may not be read");
    case SQLITE_FULL:
        return QStringLiteral("cannot be put right because the disk is full");
    case SQLITE_NOMEM:
        return QStringLiteral("cannot be read because the memory is short");
    default:
        return QStringLiteral("cannot be read");
    }
}

QString DatabaseFileMessage(const QString& path, const QString& wrong, const QString& reason) {
    QString text = QStringLiteral("The database file %1 %2").arg(ShownPath(path), wrong);
    if (!reason.isEmpty()) text += QStringLiteral(" (%1)").arg(reason);
    return text + QLatin1Char('.');
}

QString DamagedMessage(const QString& path, const QString& problems) {
    return DatabaseFileMessage(path, QStringLiteral("is damaged and was left as it is"), problems);
}

// ---- Shared group ----------------------------------------------------------

QSqlDatabase TSharedDatabase::PanelConnection() const {
    return QSqlDatabase::database(kPanelConnection, false);
}
QSqlDatabase TSharedDatabase::MediaConnection() const {
    return QSqlDatabase::database(kMediaConnection, false);
}

QSqlQuery& TSharedDatabase::PanelQuery(int n) {
    Q_ASSERT(n >= 1 && n <= 6);
    auto& slot = panelQueries[n - 1];
    if (!slot) slot = std::make_unique<QSqlQuery>(PanelConnection());
    return *slot;
}

QSqlQuery& TSharedDatabase::MediaQuery(int n) {
    Q_ASSERT(n >= 1 && n <= 5);
    auto& slot = mediaQueries[n - 1];
    if (!slot) slot = std::make_unique<QSqlQuery>(MediaConnection());
    return *slot;
}

// ---- Error boxes -------------------------------------------------------------

void SetErrorNotifier(ErrorNotifier notifier) {
    Notifier() = std::move(notifier);
}

void NotifyError(const QString& text) {
    if (Notifier()) {
        Notifier()(text);
        return;
    }
    qCWarning(lcData).noquote() << text;
}

// ---- Open and close ------------------------------------------------------------

bool OpenConnection(const QString& connectionName, const QString& path, OpenCheck check,
                    OpenFailure* failure) {
    OpenFailure why;
    if (!OpenExisting(connectionName, path, check, &why)) {
        if (failure)
            *failure = why;
        else
            NotifyError(why.message);
        return false;
    }
    // Whether the program may use a connection's SQLite handle is learnt
    // once, here: learning it takes the dynamic loader's lock, which a
    // library loading on another thread may hold for long (the video
    // client's receive path rolls a transaction back while libmpv loads).
    sqlite3* native = NativeHandle(QSqlDatabase::database(connectionName, false));
    // Where writes are checked (the tests), each change is seen as it starts.
    if (native && WritesChecked()) ::sqlite3_trace_v2(native, SQLITE_TRACE_STMT, &TracedStatement, nullptr);
    return true;
}

bool OpenDatabase(const QString& path, OpenCheck check, OpenFailure* failure) {
    for (auto& q : SharedDatabase.panelQueries)
        q.reset();
    if (!OpenConnection(kPanelConnection, path, check, failure)) return false;
    const QSqlDatabase db = SharedDatabase.PanelConnection();
    for (auto& q : SharedDatabase.panelQueries)
        q = std::make_unique<QSqlQuery>(db);
    return true;
}

bool OpenMediaDatabase(const QString& path, OpenCheck check, OpenFailure* failure) {
    for (auto& q : SharedDatabase.mediaQueries)
        q.reset();
    if (!OpenConnection(kMediaConnection, path, check, failure)) return false;
    const QSqlDatabase db = SharedDatabase.MediaConnection();
    for (auto& q : SharedDatabase.mediaQueries)
        q = std::make_unique<QSqlQuery>(db);
    return true;
}

void CloseDatabase() {
    for (auto& q : SharedDatabase.panelQueries)
        q.reset();
    if (QSqlDatabase::contains(kPanelConnection)) QSqlDatabase::database(kPanelConnection, false).close();
    CloseMediaDatabase();
}

void CloseMediaDatabase() {
    for (auto& q : SharedDatabase.mediaQueries)
        q.reset();
    if (QSqlDatabase::contains(kMediaConnection)) QSqlDatabase::database(kMediaConnection, false).close();
}

// ---- Statements ------------------------------------------------------------------

bool PrepareExec(QSqlQuery& query, const QString& sql, const QVariantList& values) {
    return Prepare(query, sql) && ExecPrepared(query, values);
}

bool Prepare(QSqlQuery& query, const QString& sql) {
    query.finish();
    const bool ok = query.prepare(sql);
    if (!ok && FailureWatched()) NoteFailure(ErrorReason(query.lastError()));
    return ok;
}

bool ExecPrepared(QSqlQuery& query, const QVariantList& values) {
    BindAll(query, values);
    const bool ok = query.exec();
    if (!ok && FailureWatched()) NoteFailure(ErrorReason(query.lastError()));
    return ok;
}

bool PrepareExecChanges(QSqlQuery& query, const QString& sql, const QVariantList& values) {
    if (!PrepareExec(query, sql, values)) return false;
    if (query.numRowsAffected() > 0) return true;
    qCDebug(lcData).noquote() << "no row changed:" << sql;
    return false;
}

bool ExecSQLText(QSqlQuery& query, const QString& sql, const QVariantList& values) {
    const bool ok = PrepareExec(query, sql, values);
    if (!ok) qCDebug(lcData).noquote() << "ExecSQLText failed:" << ErrorText(query.lastError()) << sql;
    query.finish();
    return ok;
}

namespace {

// The first row's value(s); nullopt when the statement fails (the error box
// has been shown with the routine's name).
std::optional<QString> ReadFirstRow(QSqlQuery& query, const QString& sql, const QString& field1,
                                    const QString& field2, const QVariantList& values, const char* routine) {
    if (!PrepareExec(query, sql, values)) {
        NotifyError(ErrorText(query.lastError()) + QStringLiteral("(%1)").arg(QLatin1String(routine)));
        query.finish();
        return std::nullopt;
    }
    QString result;
    if (query.next()) {
        const QSqlRecord rec = query.record();
        auto fieldText = [&](const QString& name) -> std::optional<QString> {
            const int idx = rec.indexOf(name); // QSqlRecord matches names without letter case
            if (idx < 0) return std::nullopt;
            return query.value(idx).toString().trimmed();
        };
        std::optional<QString> a, b;
        if (!field1.isEmpty()) a = fieldText(field1);
        if (!field2.isEmpty()) b = fieldText(field2);
        if ((!field1.isEmpty() && !a) || (!field2.isEmpty() && !b)) {
            NotifyError(QStringLiteral("Field not found: %1(%2)")
                            .arg(!a && !field1.isEmpty() ? field1 : field2, QLatin1String(routine)));
            query.finish();
            return std::nullopt;
        }
        if (a && b)
            result = *a + QLatin1Char('-') + *b;
        else if (a)
            result = *a;
        else if (b)
            result = *b;
    }
    query.finish();
    return result;
}

} // namespace

QString GetSearchResultFrmDB(QSqlQuery& query, const QString& sql, const QString& field1,
                             const QString& field2, const QVariantList& values) {
    return ReadFirstRow(query, sql, field1, field2, values, "GetSearchResultFrmDB").value_or(QString());
}

QString GetNextID(QSqlQuery& query, const QString& table, const QString& field, const QString& clause,
                  const QVariantList& values) {
    if (!IsPlainName(table) || !IsPlainName(field)) {
        NotifyError(QStringLiteral("Invalid table or column name: %1.%2(GetNextID)").arg(table, field));
        return {};
    }
    QString sql = QStringLiteral("select Max(%1) as MaxIndex  from %2").arg(field, table);
    if (!clause.isEmpty()) sql += QLatin1Char(' ') + clause;
    const auto value =
        ReadFirstRow(query, sql, QStringLiteral("MaxIndex"), {}, values, "GetSearchResultFrmDB");
    if (!value) return {};
    if (value->isEmpty()) return QStringLiteral("1");
    bool ok = false;
    const qlonglong max = value->toLongLong(&ok);
    if (!ok) return {};
    return QString::number(max + 1);
}

int GetSqlInt(const QString& sql, const QVariantList& values) {
    QSqlQuery& query = SharedDatabase.PanelQuery(3);
    const QString message = QStringLiteral("GetSqlInt Error.\nSqlCode: ") + sql;
    if (!PrepareExec(query, sql, values) || !query.next()) throw DbError(message);
    bool ok = false;
    const int v = query.value(0).toInt(&ok);
    if (!ok && !query.value(0).isNull()) throw DbError(message);
    return v;
}

QString QuotedSQL(const QString& text) {
    QString inner = text;
    inner.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

QString DateLiteral(const QDate& date) {
    return QLatin1Char('\'') + date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
}

QString LikeClause(const QString& text, bool leading, bool trailing) {
    QString inner = text;
    inner.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QStringLiteral(" like '") + (leading ? QStringLiteral("%") : QString()) + inner +
           (trailing ? QStringLiteral("%") : QString()) + QLatin1Char('\'');
}

int GetIDFrmNote(QSqlQuery& query, const QString& table, const QString& remark) {
    if (!IsPlainName(table)) {
        NotifyError(QStringLiteral("Invalid table name: %1(GetIDFrmNote)").arg(table));
        return 0;
    }
    const QString sql = QStringLiteral("select ID from %1 where Remark=?").arg(table);
    if (!PrepareExec(query, sql, {remark})) {
        NotifyError(ErrorText(query.lastError()) + QStringLiteral("(GetIDFrmNote)"));
        query.finish();
        return 0;
    }
    int id = 0;
    if (query.next()) id = query.value(0).toInt();
    query.finish();
    return id;
}

namespace {

// FindTable: the same names as SchemaProbe::HasTable reads.
const QString& FindTableSql() {
    static const QString sql =
        QStringLiteral("select 1 from sqlite_master where type in ('table','view') and "
                       "name=? collate nocase and name not like 'sqlite\\_%' escape '\\'");
    return sql;
}

const QString& TableColumnsSql() {
    static const QString sql = QStringLiteral("select name from pragma_table_info(?)");
    return sql;
}

// The answer of a prepared FindTable statement for one table; nullopt, with
// why, when it cannot be run.
std::optional<bool> RunFindTable(QSqlQuery& q, const QString& table, QString* why) {
    q.bindValue(0, table);
    if (!q.exec()) {
        if (why) *why = ErrorReason(q.lastError());
        q.finish();
        return std::nullopt;
    }
    const bool exists = q.next();
    // A row that cannot be stepped to is an error too, not the end of rows.
    if (!exists && q.lastError().isValid()) {
        if (why) *why = ErrorReason(q.lastError());
        q.finish();
        return std::nullopt;
    }
    q.finish();
    return exists;
}

// The answer of a prepared column statement (QueryHasField) for one table and
// column; the statement has been executed with the table bound.
bool ReadHasField(QSqlQuery& query, bool ok, const QString& table, const QString& field) {
    if (!ok) {
        const QString message = ErrorText(query.lastError());
        query.finish();
        throw DbError(message);
    }
    bool any = false, found = false;
    while (query.next()) {
        any = true;
        if (query.value(0).toString().compare(field, Qt::CaseInsensitive) == 0) found = true;
    }
    query.finish();
    if (!any) throw DbError(QStringLiteral("no such table: %1").arg(table));
    return found;
}

} // namespace

std::optional<bool> FindTable(const QSqlDatabase& db, const QString& table, QString* why) {
    if (!db.isOpen()) {
        if (why) *why = QStringLiteral("the database is not open");
        return std::nullopt;
    }
    if (table.isEmpty()) return false;
    QSqlQuery q(db);
    if (!q.prepare(FindTableSql())) {
        if (why) *why = ErrorReason(q.lastError());
        return std::nullopt;
    }
    return RunFindTable(q, table, why);
}

bool QueryHasField(QSqlQuery& query, const QString& table, const QString& field) {
    if (!IsPlainName(table)) throw DbError(QStringLiteral("Invalid table name: %1").arg(table));
    // The table's columns; an empty list means the table does not exist.
    const bool ok = PrepareExec(query, TableColumnsSql(), {table});
    return ReadHasField(query, ok, table, field);
}

SchemaProbe::SchemaProbe(QSqlDatabase db) : db_(std::move(db)) {}

SchemaProbe::~SchemaProbe() = default;

namespace {

// SQLite's NOCASE: ASCII letters only.
QString AsciiFolded(QString text) {
    for (QChar& c : text)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + 32);
    return text;
}

} // namespace

bool SchemaProbe::HasTable(const QString& table) {
    if (table.isEmpty()) return false;
    const auto cannotRead = [this](const QSqlError& error) {
        tables_.reset();
        throw DbError(QStringLiteral("the tables of %1 cannot be read: %2")
                          .arg(db_.connectionName(),
                               db_.isOpen() ? ErrorReason(error) : QStringLiteral("it is not open")));
    };
    if (!db_.isOpen()) cannotRead({});
    // The names are read again whenever the schema has changed since (its
    // version counts every change, also one not yet committed).
    if (!version_) {
        version_.emplace(db_);
        version_->setForwardOnly(true);
        if (!version_->prepare(QStringLiteral("pragma schema_version"))) {
            const QSqlError error = version_->lastError();
            version_.reset();
            cannotRead(error);
        }
    }
    if (!version_->exec() || !version_->next()) {
        const QSqlError error = version_->lastError();
        version_->finish();
        cannotRead(error);
    }
    const qint64 version = version_->value(0).toLongLong();
    version_->finish();
    if (!tables_ || version != tablesVersion_) {
        tables_.reset();
        QSqlQuery q(db_);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("select name from sqlite_master where type in ('table','view') and "
                                   "name not like 'sqlite\\_%' escape '\\'")))
            cannotRead(q.lastError());
        QSet<QString> names;
        while (q.next())
            names.insert(AsciiFolded(q.value(0).toString()));
        if (q.lastError().isValid()) cannotRead(q.lastError()); // cut off while stepping: not all names
        tables_.emplace(std::move(names));
        tablesVersion_ = version;
    }
    return tables_->contains(AsciiFolded(table));
}

bool SchemaProbe::HasField(const QString& table, const QString& field) {
    if (!IsPlainName(table)) throw DbError(QStringLiteral("Invalid table name: %1").arg(table));
    if (!columns_) {
        columns_.emplace(db_);
        columns_->setForwardOnly(true);
        columnsPrepared_ = columns_->prepare(TableColumnsSql());
    }
    bool ok = columnsPrepared_;
    if (ok) {
        columns_->bindValue(0, table);
        ok = columns_->exec();
    }
    return ReadHasField(*columns_, ok, table, field);
}

bool QueryHasRecords(QSqlQuery& query, const QString& sql, const QVariantList& values) {
    if (!PrepareExec(query, sql, values)) {
        NotifyError(ErrorText(query.lastError()));
        query.finish();
        return false;
    }
    const bool has = query.next();
    query.finish();
    return has;
}

sqlite3* NativeHandle(const QSqlDatabase& db) {
    if (!db.driver()) return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
    static const bool shared = [] {
        QByteArray plugin;
        ::dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* found) {
                if (info->dlpi_name && std::strstr(info->dlpi_name, "libqsqlite"))
                    *static_cast<QByteArray*>(found) = info->dlpi_name;
                return 0;
            },
            &plugin);
        if (plugin.isEmpty()) return false;
        void* library = ::dlopen(plugin.constData(), RTLD_LAZY | RTLD_NOLOAD);
        if (!library) return false;
        const bool same = ::dlsym(library, "sqlite3_step") == ::dlsym(RTLD_DEFAULT, "sqlite3_step") &&
                          ::dlsym(RTLD_DEFAULT, "sqlite3_step") != nullptr;
        ::dlclose(library);
        return same;
    }();
    return shared ? *static_cast<sqlite3* const*>(handle.constData()) : nullptr;
}

QString DatabaseFileOf(const QSqlDatabase& db) {
    if (sqlite3* native = NativeHandle(db)) {
        const char* file = ::sqlite3_db_filename(native, "main");
        return file ? QFile::decodeName(file) : QString();
    }
    QString name = db.databaseName();
    if (name.startsWith(QLatin1String("file:"))) name = QUrl(name).toLocalFile();
    return name.isEmpty() || name == QLatin1String(":memory:") ? QString()
                                                               : QFileInfo(name).canonicalFilePath();
}

bool IsPlainName(const QString& name) {
    // Checked by hand: a program's first regular-expression match on a thread
    // sets up a per-thread stack with the dynamic loader's lock, which a
    // library loading on another thread may hold for a long time (the video
    // client's receive path names its tables here while libmpv loads).
    if (name.isEmpty()) return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        if (!letter && !(i > 0 && c >= u'0' && c <= u'9')) return false;
    }
    return true;
}

// ---- Transaction ---------------------------------------------------------------

namespace {

// The open transactions of each connection (main thread only).
QHash<QString, int>& TransactionDepths() {
    static QHash<QString, int> depths;
    return depths;
}

// False once SQLite itself ended the connection's transaction: after a full
// disk or an I/O error it rolls the whole transaction back, savepoints and
// all, and what is left to undo is nothing.
bool TransactionOpen(const QSqlDatabase& db) {
    sqlite3* native = NativeHandle(db);
    return !native || ::sqlite3_get_autocommit(native) == 0;
}

// Runs a savepoint statement; false (with the database's reason, when asked
// for) when it failed.
bool ExecSavepoint(const QSqlDatabase& db, const QString& statement, QString* reason = nullptr) {
    QSqlQuery q(db);
    if (q.exec(statement)) return true;
    qCWarning(lcData).noquote() << statement << "failed:" << ErrorText(q.lastError());
    if (reason) *reason = ErrorReason(q.lastError());
    return false;
}

} // namespace

Transaction::Transaction(QSqlDatabase db) : db_(std::move(db)) {
    if (!db_.isOpen()) {
        Fail(QStringLiteral("the database is not open"));
        return;
    }
    int& depth = TransactionDepths()[db_.connectionName()];
    QString reason;
    if (depth == 0) {
        active_ = db_.transaction();
        if (!active_) reason = ErrorReason(db_.lastError());
    } else {
        savepoint_ = QStringLiteral("nested_%1").arg(depth);
        active_ = ExecSavepoint(db_, QStringLiteral("savepoint ") + savepoint_, &reason);
    }
    if (active_)
        ++depth;
    else
        Fail(reason);
}

Transaction::~Transaction() {
    rollback();
}

void Transaction::Fail(const QString& reason) {
    error_ = reason;
    NoteFailure(reason);
}

void Transaction::End() {
    active_ = false;
    int& depth = TransactionDepths()[db_.connectionName()];
    if (depth > 0) --depth;
}

bool Transaction::commit() {
    if (!active_) return false;
    End();
    if (!TransactionOpen(db_)) {
        // SQLite ended it after a write that failed: nothing is kept.
        Fail(QStringLiteral("the database rolled the changes back"));
        return false;
    }
    if (!savepoint_.isEmpty()) {
        QString reason;
        if (ExecSavepoint(db_, QStringLiteral("release ") + savepoint_, &reason)) return true;
        Fail(reason);
        Undo();
        return false;
    }
    if (db_.commit()) return true;
    qCWarning(lcData).noquote() << "Commit failed:" << ErrorText(db_.lastError());
    Fail(ErrorReason(db_.lastError()));
    if (TransactionOpen(db_)) db_.rollback();
    return false;
}

void Transaction::rollback() {
    if (!active_) return;
    End();
    Undo();
}

void Transaction::Undo() {
    // SQLite rolls a transaction back itself after a full disk or an I/O
    // error; then there is nothing left to undo.
    if (!TransactionOpen(db_)) return;
    if (savepoint_.isEmpty()) {
        db_.rollback();
        return;
    }
    // Undone, and no longer open: the outer transaction goes on.
    ExecSavepoint(db_, QStringLiteral("rollback to ") + savepoint_);
    ExecSavepoint(db_, QStringLiteral("release ") + savepoint_);
}

} // namespace data
