#include "database_check.h"

#include "database.h"

#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <atomic>
#include <sqlite3.h>

namespace data {

namespace {

// A read that a read-only connection cannot make: SQLite found a journal left
// by a write that was cut off (SQLITE_READONLY_ROLLBACK), or a write-ahead log
// to recover, and only a connection that may write can put the file right.
bool NeedsRollback(const QSqlError& error) {
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric);
    return numeric && (code & 0xff) == SQLITE_READONLY;
}

} // namespace

DatabaseCheck::DatabaseCheck(const QString& path, SchemaKind kind)
    : path_(path), running_(std::async(std::launch::async, &DatabaseCheck::Run, path, kind)) {}

DatabaseCheck::~DatabaseCheck() {
    if (running_.valid()) running_.wait();
}

const DatabaseCheck::Verdict& DatabaseCheck::Wait() {
    if (!done_) {
        verdict_ = running_.get();
        done_ = true;
    }
    return verdict_;
}

DatabaseCheck::Verdict DatabaseCheck::Run(const QString& path, SchemaKind kind) {
    static std::atomic<int> serial{0};
    const QString name = QStringLiteral("check-%1").arg(++serial);
    Verdict verdict;
    const QStringList base = BaseTables(kind);
    verdict.baseTables = int(base.size());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        // Read-only: whatever the file holds, the checks change nothing.
        db.setDatabaseName(
            QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) +
            QStringLiteral("?mode=ro"));
        db.setConnectOptions(
            QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000"));
        QSet<QString> tables;
        if (!db.open()) {
            verdict.problem = Verdict::Unreadable;
            verdict.text = db.lastError().text().trimmed() + QStringLiteral(": ") + path;
        } else {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            // Reading the schema proves the file is a database at all.
            if (!q.exec(QStringLiteral("select name from sqlite_master where type in ('table','view')"))) {
                verdict.problem =
                    NeedsRollback(q.lastError()) ? Verdict::JournalPending : Verdict::Unreadable;
                verdict.text = q.lastError().text().trimmed() + QStringLiteral(": ") + path;
            } else {
                while (q.next())
                    tables.insert(q.value(0).toString().toLower());
                q.finish();
                if (const QString damage = QuickCheckProblems(db); !damage.isEmpty()) {
                    verdict.problem = Verdict::Damaged;
                    verdict.text = DamagedMessage(path, damage);
                }
            }
        }
        if (verdict.problem == Verdict::None) {
            for (const QString& table : base)
                if (!tables.contains(table.toLower())) verdict.missing << table;
            if (!verdict.missing.isEmpty()) verdict.problem = Verdict::MissingTables;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return verdict;
}

} // namespace data
