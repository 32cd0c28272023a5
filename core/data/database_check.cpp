#include "database_check.h"

#include "data_root.h"
#include "database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <sqlite3.h>
#include <unistd.h>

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

int ResultCodeOf(const QSqlError& error) {
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric);
    return numeric ? code : 0;
}

// A file SQLite cannot read: what is wrong in plain words, its reason after.
void NoteUnreadable(DatabaseCheck::Verdict& verdict, const QString& path, const QSqlError& error) {
    verdict.problem =
        NeedsRollback(error) ? DatabaseCheck::Verdict::JournalPending : DatabaseCheck::Verdict::Unreadable;
    verdict.reason = ErrorReason(error);
    verdict.code = ResultCodeOf(error);
    verdict.text = DatabaseFileMessage(
        path, UnusableFileWords(ResultCodeOf(error)) + QStringLiteral(" and was left as it is"),
        verdict.reason);
}

// Whose tables a database of kind holds, for a message.
QString TablesOf(SchemaKind kind) {
    switch (kind) {
    case SchemaKind::Panel:
        return QStringLiteral("the panel's tables");
    case SchemaKind::Media:
        return QStringLiteral("the media library's tables");
    case SchemaKind::VideoClient:
        break;
    }
    return QStringLiteral("the video client's tables");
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
            NoteUnreadable(verdict, path, db.lastError());
        } else {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            // Reading the schema proves the file is a database at all.
            if (!q.exec(QStringLiteral("select name from sqlite_master where type in ('table','view')"))) {
                NoteUnreadable(verdict, path, q.lastError());
            } else {
                while (q.next())
                    tables.insert(q.value(0).toString().toLower());
                q.finish();
                if (const QString damage = QuickCheckProblems(db); !damage.isEmpty()) {
                    verdict.problem = Verdict::Damaged;
                    verdict.reason = damage;
                    verdict.text = DamagedMessage(path, damage);
                }
            }
        }
        if (verdict.problem == Verdict::None) {
            for (const QString& table : base)
                if (!tables.contains(table.toLower())) verdict.missing << table;
            if (verdict.missing.size() == base.size()) {
                verdict.problem = Verdict::MissingTables;
                verdict.text = DatabaseFileMessage(
                    path, QStringLiteral("holds none of %1 (it is empty or another program's database) and "
                                         "was left as it is")
                              .arg(TablesOf(kind)));
            } else if (!verdict.missing.isEmpty()) {
                verdict.problem = Verdict::MissingTables;
                verdict.text = DatabaseFileMessage(
                    path, QStringLiteral("lacks %1 %2 and was left as it is")
                              .arg(verdict.missing.size() == 1 ? QStringLiteral("the table")
                                                               : QStringLiteral("the tables"),
                                   verdict.missing.join(QStringLiteral(", "))));
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return verdict;
}

namespace {

// Why the data root cannot be written (the system's words); empty when it can.
QString RootNotWritableReason() {
    if (::access(QFile::encodeName(DataRoot()).constData(), W_OK) == 0) return {};
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A file SQLite reads as no database, or as a damaged one, is made anew; a
// file it could not read for another reason (locked, not permitted, the
// memory or the disk short) is sound as far as anyone knows.
Remedy RemedyOfCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Remedy::Replace : Remedy::None;
}

Remedy RemedyOf(const DatabaseCheck::Verdict& verdict) {
    switch (verdict.problem) {
    case DatabaseCheck::Verdict::Damaged:
    case DatabaseCheck::Verdict::MissingTables:
        return Remedy::Replace;
    case DatabaseCheck::Verdict::Unreadable:
        return RemedyOfCode(verdict.code);
    case DatabaseCheck::Verdict::None:
    case DatabaseCheck::Verdict::JournalPending:
        break;
    }
    return Remedy::None;
}

// What has the database file's name when it is no file: a folder, a link to
// nothing, a device or a pipe.
QString NotAFileMessage(const QFileInfo& info, const QString& path) {
    const QString shown = ShownPath(path);
    if (info.isDir())
        return QStringLiteral("%1 is a folder, not a database file, and was left as it is.").arg(shown);
    if (info.isSymLink() && !info.exists())
        return QStringLiteral("%1 is a link to %2, which does not exist, and was left as it is.")
            .arg(shown, info.symLinkTarget());
    return QStringLiteral("%1 is no file (a device or a pipe), not a database file, and was left as it is.")
        .arg(shown);
}

} // namespace

QString ShellQuoted(const QString& text) {
    static const QString kPlain = QStringLiteral("_@%+=:,./-");
    const bool plain = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() < 128 && (c.isLetterOrNumber() || kPlain.contains(c));
    });
    if (plain) return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString MkdbCommand(const QString& programFolder, const QString& searchPath) {
    static const QString kName = QStringLiteral("tessaro-mkdb");
    const auto runnable = [](const QString& file) {
        const QFileInfo info(file);
        return info.isFile() && info.isExecutable();
    };
    if (!programFolder.isEmpty()) {
        const QString beside = QDir::cleanPath(QDir(programFolder).absoluteFilePath(kName));
        if (runnable(beside)) {
            // The shell takes the first one along the PATH: the name says
            // this one only when that is this very file.
            const QStringList folders = searchPath.split(QLatin1Char(':'), Qt::SkipEmptyParts);
            // (Given no folders, findExecutable would look along this
            // process's own PATH.)
            const QString found =
                folders.isEmpty() ? QString() : QStandardPaths::findExecutable(kName, folders);
            if (!found.isEmpty() &&
                QFileInfo(found).canonicalFilePath() == QFileInfo(beside).canonicalFilePath())
                return kName;
            return ShellQuoted(beside);
        }
        const QString built = QDir::cleanPath(
            QDir(programFolder).absoluteFilePath(QStringLiteral("../../tools/mkdb/") + kName));
        if (runnable(built)) return ShellQuoted(built);
    }
    return kName;
}

QString MkdbCommand() {
    if (!QCoreApplication::instance()) return QStringLiteral("tessaro-mkdb");
    return MkdbCommand(QCoreApplication::applicationDirPath(), qEnvironmentVariable("PATH"));
}

QString RemedyLine(Remedy remedy, const QString& path, bool nameFile) {
    const QString command = MkdbCommand() + QStringLiteral(" --root ") + ShellQuoted(DataRoot());
    const QString file = ShellQuoted(ShownPath(path));
    switch (remedy) {
    case Remedy::Make:
        return QStringLiteral("Make one with: ") + command + (nameFile ? QLatin1Char(' ') + file : QString());
    case Remedy::Replace:
        return QStringLiteral("Make a new one (the old one is kept aside under a new name) with: ") +
               command + QStringLiteral(" --replace ") + file;
    case Remedy::None:
        break;
    }
    return {};
}

QString WithRemedy(const QString& text, Remedy remedy, const QString& path, bool nameFile) {
    const QString line = RemedyLine(remedy, path, nameFile);
    return line.isEmpty() ? text : text + QLatin1Char('\n') + line;
}

StartupOpen OpenAtStart(const QString& path, SchemaKind kind, const std::function<bool(OpenFailure*)>& open,
                        const std::function<void()>& close, std::unique_ptr<DatabaseCheck> started,
                        const std::function<void()>& meanwhile) {
    StartupOpen result;
    if (const QFileInfo info(path); !info.isFile()) {
        if (!info.exists() && !info.isSymLink()) {
            result.outcome = StartupOpen::Missing;
            result.message = DatabaseFileMessage(path, QStringLiteral("does not exist"));
            result.remedy = Remedy::Make;
        } else {
            result.outcome = StartupOpen::Refused;
            result.message = NotAFileMessage(info, path);
            result.remedy = Remedy::Replace;
        }
        return result;
    }
    // The checks read the file on a thread of their own while this one opens
    // it; nothing is written before their verdict (opening it, SQLite rolls
    // back a write that was cut off, as any connection that may write does).
    std::unique_ptr<DatabaseCheck> check = std::move(started);
    if (!check || check->Path() != path) check = std::make_unique<DatabaseCheck>(path, kind);
    OpenFailure failure;
    if (!open(&failure)) {
        result.outcome = StartupOpen::Refused;
        result.message = failure.message;
        result.remedy = RemedyOfCode(failure.code);
        // The journal of a cut-off write cannot be rolled back where nothing
        // may be written: the data root is what is wrong then.
        if ((failure.code & 0xff) == SQLITE_READONLY) {
            if (const QString why = RootNotWritableReason(); !why.isEmpty()) {
                result.outcome = StartupOpen::RootNotWritable;
                result.remedy = Remedy::None;
                result.message = QStringLiteral("The data root %1 is not writable: %2 holds a write that was "
                                                "cut off, which cannot be rolled back (%3: %4).")
                                     .arg(DataRoot(), ShownPath(path), failure.reason, why);
            }
        }
        return result;
    }
    if (meanwhile) meanwhile();
    result.verdict = check->Wait();
    // A file left with the journal of a write that was cut off could not be
    // read by the check's read-only connection; the program's read-write one
    // has rolled the journal back, so the file is checked again as it is now.
    if (result.verdict.problem == DatabaseCheck::Verdict::JournalPending)
        result.verdict = DatabaseCheck::Run(path, kind);
    if (result.verdict.problem == DatabaseCheck::Verdict::None) return result;
    close();
    result.outcome = StartupOpen::Refused;
    result.message = result.verdict.text;
    result.remedy = RemedyOf(result.verdict);
    return result;
}

} // namespace data
