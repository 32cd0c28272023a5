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
#include <sys/stat.h>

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

// Whether folder lies in the data root and is reached from it through real
// folders only: no part of the way (the folder itself included) is a link
// (each is looked at with lstat) or missing.
bool RealFolderInRoot(const QString& folder) {
    const QString root = QDir::cleanPath(DataRoot());
    const QString cleaned = QDir::cleanPath(folder);
    if (cleaned != root && !cleaned.startsWith(root + QLatin1Char('/'))) return false;
    QString at = root;
    for (const QString& part : cleaned.mid(root.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        at += QLatin1Char('/') + part;
        struct stat found {};
        if (::lstat(QFile::encodeName(at).constData(), &found) != 0 || !S_ISDIR(found.st_mode)) return false;
    }
    return true;
}

// A database's own files and the data root's lock: no save of the program
// replaces or removes them through a record.
bool IsDatabaseOrLock(const QString& target) {
    const QString name = QFileInfo(target).fileName().toLower();
    for (const char* end : {".db", "-journal", "-wal", "-shm"})
        if (name.endsWith(QLatin1String(end))) return true;
    return name == QLatin1String("tessaro.lock") || IsOpenDatabaseFile(target);
}

// Why a record may not be acted on (empty when it may): its file must be
// one a save of the program writes, in one of the folders (real folders of
// the data root) and no database or lock file.
QString RefusedTarget(const QString& stored, const QString& target, const QSet<QString>& folders) {
    if (target.isEmpty()) return QStringLiteral("%1 lies outside the data root").arg(stored);
    const QString folder = QDir::cleanPath(QFileInfo(target).absolutePath());
    if (!folders.contains(folder) || IsDatabaseOrLock(target))
        return QStringLiteral("%1 is no file that saves write").arg(ShownPath(target));
    if (!RealFolderInRoot(folder))
        return QStringLiteral("%1 is reached through a link or a missing folder").arg(ShownPath(target));
    return {};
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

void KeepForNextStart(const std::vector<FileSet::Prepared>& files, const QString& why) {
    for (const FileSet::Prepared& f : files) {
        const bool left =
            f.temporary.isEmpty() ? QFileInfo::exists(f.target) : QFileInfo::exists(f.temporary);
        if (!left) continue;
        qCWarning(lcData).noquote() << "The rows were saved;" << ShownPath(f.target)
                                    << "is put in place at the next start:" << why;
        NoteLeftForStart(ShownPath(f.target), why);
    }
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
    // The rows are kept: the files follow them. What cannot be put in place
    // now (a rename refused) stays with its record, as after a cut here, and
    // the next start puts it in place.
    if (files.Commit(Unplaced::KeptForStart))
        ForgetPreparedFiles(db, prepared);
    else
        KeepForNextStart(prepared, files.ErrorString());
    return true;
}

namespace {

// Finishes the records of db (see FinishCutOffFiles) into found.
void FinishRecords(QSqlDatabase db, const QSet<QString>& folders, CutOffFiles& found) {
    if (!TableExists(db, QLatin1String(kPreparedTable))) return;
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
        found.problems
            << QStringLiteral("the record of saved files cannot be read: %1").arg(ErrorReason(q.lastError()));
    }
    q.finish();
    for (const Record& r : records) {
        const QString target = RecordedPath(r.path);
        QString problem = RefusedTarget(r.path, target, folders);
        if (!problem.isEmpty()) {
            // Not a record of the program's saves: nothing is touched.
        } else if (r.temporary.isEmpty()) {
            if (QFileInfo(target).isSymLink() || QFileInfo::exists(target)) {
                if (RemoveFile(target, &problem)) found.placed << ShownPath(target);
            }
        } else if (!IsTemporaryNameOf(r.temporary, target)) {
            problem = QStringLiteral("%1 is no prepared file of %2").arg(r.temporary, ShownPath(target));
        } else {
            const QString temporary = QFileInfo(target).absolutePath() + QLatin1Char('/') + r.temporary;
            struct stat prepared {};
            // Gone when it was put in place before the cut.
            if (::lstat(QFile::encodeName(temporary).constData(), &prepared) != 0) {
            } else if (!S_ISREG(prepared.st_mode) || prepared.st_nlink != 1) {
                problem =
                    QStringLiteral("the prepared %1 is no plain file of its own").arg(ShownPath(target));
            } else if (FileDigest(temporary) != r.digest) {
                problem = QStringLiteral("the prepared %1 is not what was saved").arg(ShownPath(target));
            } else if (PutInPlace(temporary, target, &problem)) {
                found.placed << ShownPath(target);
            }
        }
        if (!problem.isEmpty()) found.problems << problem;
        QSqlQuery drop(db);
        if (!PrepareExec(drop, QStringLiteral("delete from %1 where ID=?").arg(QLatin1String(kPreparedTable)),
                         {r.id}))
            found.problems << QStringLiteral("the record of %1 cannot be cleared: %2")
                                  .arg(target.isEmpty() ? r.path : ShownPath(target),
                                       ErrorReason(drop.lastError()));
    }
}

} // namespace

CutOffFiles FinishCutOffFiles(const std::vector<QSqlDatabase>& dbs, const QStringList& folders) {
    CutOffFiles found;
    QSet<QString> allowed;
    for (const QString& folder : folders)
        allowed.insert(QDir::cleanPath(folder));
    for (const QSqlDatabase& db : dbs)
        if (db.isOpen()) FinishRecords(db, allowed, found);
    // What no record names was prepared by a save that did not commit; a
    // folder reached through a link is no folder of the program's.
    for (const QString& folder : std::as_const(allowed))
        if (RealFolderInRoot(folder)) RemoveLeftoverTemporaries(folder);
    for (const QString& problem : std::as_const(found.problems))
        qCWarning(lcData).noquote() << "A save cut off before its files were put in place cannot be finished:"
                                    << problem;
    for (const QString& placed : std::as_const(found.placed))
        qCInfo(lcData).noquote() << "A save cut off before its files were put in place is finished:"
                                 << placed;
    return found;
}

CutOffFiles FinishCutOffFiles(QSqlDatabase db, const QStringList& folders) {
    return FinishCutOffFiles(std::vector<QSqlDatabase>{db}, folders);
}

QString CutOffSavesMessage(const QStringList& problems) {
    return QStringLiteral("Saves cut off by a stop could not be finished; their files were left as they "
                          "were:\n") +
           problems.join(QLatin1Char('\n'));
}

} // namespace data
