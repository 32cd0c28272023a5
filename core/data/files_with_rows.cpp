#include "files_with_rows.h"

#include "data_log.h"
#include "data_root.h"
#include "database.h"
#include "failure_note.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QUrl>
#include <sqlite3.h>

namespace data {

namespace {

constexpr char kPreparedTable[] = "Prepared_File";

// A file as recorded: relative to the data root (a root moved or copied
// keeps its records).
QString StoredPath(const QString& path) {
    const QString relative = QDir(DataRoot()).relativeFilePath(path);
    return relative.startsWith(QLatin1String("../")) ? path : relative;
}

// The recorded file back under the data root; empty for one that would lie
// outside it (a record the program did not write: it is dropped).
QString RecordedPath(const QString& stored) {
    if (stored.isEmpty() || QDir::isAbsolutePath(stored)) return {};
    const QString cleaned = QDir::cleanPath(stored);
    if (cleaned == QLatin1String("..") || cleaned.startsWith(QLatin1String("../"))) return {};
    return DataRoot() + QLatin1Char('/') + cleaned;
}

// The temporary file's name as recorded: empty (not null) for a file to go.
QString TemporaryName(const FileSet::Prepared& file) {
    return file.temporary.isEmpty() ? QStringLiteral("") : QFileInfo(file.temporary).fileName();
}

// The digest as recorded: empty (not null) for a file to go, which has none.
QString RecordedDigest(const FileSet::Prepared& file) {
    return file.digest.isEmpty() ? QStringLiteral("") : QString::fromLatin1(file.digest);
}

// Whether name is what the file writer names a temporary file of target.
bool IsTemporaryOf(const QString& name, const QString& target) {
    const QString file = QFileInfo(target).fileName();
    const QString prefix = QLatin1Char('.') + file.left(200) + QLatin1String(".tessaro-save-");
    static const QRegularExpression suffix(QStringLiteral("^[A-Za-z0-9]{6}$"));
    return name.startsWith(prefix) && suffix.match(name.mid(prefix.size())).hasMatch();
}

// The database file db writes, as SQLite names it (links followed, its
// journal beside it); empty for a database in memory.
QString DatabaseFile(const QSqlDatabase& db) {
    if (sqlite3* native = NativeHandle(db)) {
        const char* file = ::sqlite3_db_filename(native, "main");
        return file ? QFile::decodeName(file) : QString();
    }
    QString name = db.databaseName();
    if (name.startsWith(QLatin1String("file:"))) name = QUrl(name).toLocalFile();
    return name.isEmpty() || name == QLatin1String(":memory:") ? QString()
                                                               : QFileInfo(name).canonicalFilePath();
}

QByteArray FileDigest(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) return {};
    return hash.result().toHex();
}

} // namespace

bool RecordPreparedFiles(QSqlDatabase db, const std::vector<FileSet::Prepared>& files) {
    if (files.empty()) return true;
    QSqlQuery q(db);
    if (!PrepareExec(q,
                     QStringLiteral("create table if not exists %1(ID integer primary key, FilePath text not "
                                    "null, TempName text not null, Digest text not null)")
                         .arg(QLatin1String(kPreparedTable))))
        return false;
    if (!Prepare(q, QStringLiteral("insert into %1(FilePath, TempName, Digest) values(?, ?, ?)")
                        .arg(QLatin1String(kPreparedTable))))
        return false;
    for (const FileSet::Prepared& f : files) {
        if (!ExecPrepared(q, {StoredPath(f.target), TemporaryName(f), RecordedDigest(f)})) return false;
    }
    return true;
}

bool CommitBeforeFiles(Transaction& transaction, const QSqlDatabase& db) {
    if (!transaction.commit()) return false;
    if (const QString file = DatabaseFile(db); !file.isEmpty()) SyncFolderOf(file);
    return true;
}

void ForgetPreparedFiles(QSqlDatabase db, const std::vector<FileSet::Prepared>& files) {
    if (files.empty()) return;
    const UnwatchedStep onTheWay;
    Transaction transaction(db);
    QSqlQuery q(db);
    bool ok =
        transaction.active() && Prepare(q, QStringLiteral("delete from %1 where FilePath=? and TempName=?")
                                               .arg(QLatin1String(kPreparedTable)));
    for (const FileSet::Prepared& f : files) {
        if (!ok) break;
        ok = ExecPrepared(q, {StoredPath(f.target), TemporaryName(f)});
    }
    if (!ok || !transaction.commit())
        qCWarning(lcData).noquote() << "The record of files put in place stays until the next start:"
                                    << (q.lastError().isValid() ? ErrorReason(q.lastError())
                                                                : transaction.error());
}

bool CommitWithFiles(QSqlDatabase db, const std::function<bool()>& write, FileSet& files) {
    Transaction transaction(db);
    if (!transaction.active() || !write()) return false;
    if (!files.Prepare()) return false; // the file set dropped what it wrote
    const std::vector<FileSet::Prepared> prepared = files.PreparedFiles();
    if (!RecordPreparedFiles(db, prepared) || !CommitBeforeFiles(transaction, db)) {
        files.Cancel();
        return false;
    }
    // The rows are kept: the files follow them (a start after a cut here
    // puts them in place from the record).
    const bool placed = files.Commit();
    if (placed)
        ForgetPreparedFiles(db, prepared);
    else
        qCWarning(lcData).noquote() << "The rows were saved, but a file could not be put in place:"
                                    << files.ErrorString();
    return placed;
}

CutOffFiles FinishCutOffFiles(QSqlDatabase db, const QStringList& folders) {
    CutOffFiles found;
    QSet<QString> cleaned;
    for (const QString& folder : folders)
        cleaned.insert(QDir::cleanPath(folder));
    if (TableExists(db, QLatin1String(kPreparedTable))) {
        QSqlQuery q(db);
        struct Record {
            qint64 id;
            QString path, temporary;
            QByteArray digest;
        };
        std::vector<Record> records;
        if (PrepareExec(q, QStringLiteral("select ID, FilePath, TempName, Digest from %1 order by ID")
                               .arg(QLatin1String(kPreparedTable)))) {
            while (q.next())
                records.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                                   q.value(3).toString().toLatin1()});
        } else {
            found.problems << QStringLiteral("the record of saved files cannot be read: %1")
                                  .arg(ErrorReason(q.lastError()));
        }
        q.finish();
        for (const Record& r : records) {
            const QString target = RecordedPath(r.path);
            QString problem;
            if (target.isEmpty()) {
                problem = QStringLiteral("%1 lies outside the data root").arg(r.path);
            } else if (r.temporary.isEmpty()) {
                if (QFileInfo::exists(target) && RemoveFile(target, &problem))
                    found.placed << ShownPath(target);
            } else if (!IsTemporaryOf(r.temporary, target)) {
                problem = QStringLiteral("%1 is no prepared file of %2").arg(r.temporary, ShownPath(target));
            } else {
                cleaned.insert(QFileInfo(target).absolutePath());
                const QString temporary = QFileInfo(target).absolutePath() + QLatin1Char('/') + r.temporary;
                // Gone when it was put in place before the cut.
                if (QFileInfo(temporary).isFile()) {
                    if (FileDigest(temporary) != r.digest)
                        problem =
                            QStringLiteral("the prepared %1 is not what was saved").arg(ShownPath(target));
                    else if (PutInPlace(temporary, target, &problem))
                        found.placed << ShownPath(target);
                }
            }
            if (!problem.isEmpty()) found.problems << problem;
            QSqlQuery drop(db);
            if (!PrepareExec(drop,
                             QStringLiteral("delete from %1 where ID=?").arg(QLatin1String(kPreparedTable)),
                             {r.id}))
                found.problems << QStringLiteral("the record of %1 cannot be cleared: %2")
                                      .arg(ShownPath(target.isEmpty() ? r.path : target),
                                           ErrorReason(drop.lastError()));
        }
    }
    // What no record names was prepared by a save that did not commit.
    for (const QString& folder : std::as_const(cleaned))
        RemoveLeftoverTemporaries(folder);
    for (const QString& problem : std::as_const(found.problems))
        qCWarning(lcData).noquote() << "A save cut off before its files were put in place:" << problem;
    for (const QString& placed : std::as_const(found.placed))
        qCInfo(lcData).noquote() << "A save cut off before its files were put in place is finished:"
                                 << placed;
    return found;
}

} // namespace data
