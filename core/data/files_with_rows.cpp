#include "files_with_rows.h"

#include "data_log.h"
#include "data_root.h"
#include "database.h"
#include "failure_note.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSqlQuery>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace data {

namespace {

constexpr char kPreparedTable[] = "Prepared_File";
// How many lines of one kind the start's message shows.
constexpr int kShownProblems = 5;

std::atomic<StartActHook> startActHook{nullptr};
std::atomic<StartReadHook> startReadHook{nullptr};

// A file as recorded: relative to the data root (a root moved or copied
// keeps its records).
QString StoredPath(const QString& path) {
    const QString relative = QDir(DataRoot()).relativeFilePath(path);
    return relative.startsWith(QLatin1String("../")) ? path : relative;
}

// The temporary file's name as recorded: empty (not null) for a file to go.
QString TemporaryName(const FileSet::Prepared& file) {
    return file.temporary.isEmpty() ? QStringLiteral("") : QFileInfo(file.temporary).fileName();
}

// The digest as recorded, empty (not null) where there is none.
QString RecordedDigest(const FileSet::Prepared& file) {
    return file.digest.isEmpty() ? QStringLiteral("") : QString::fromLatin1(file.digest);
}

// Inside db's open transaction: records the prepared files as to be put in
// place once it commits.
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

// Commits transaction (of db), whose rows recorded prepared files, so that
// the commit outlives a power cut before a file is put in place: SQLite
// commits by removing its journal and does not sync the database's folder
// after that, so a power cut could bring the journal back and roll the rows
// back, while the files put in place after it are synced at once. The
// folder is synced here, after these commits only: the program's other
// commits need not pay for it.
bool CommitBeforeFiles(Transaction& transaction, const QSqlDatabase& db) {
    if (!transaction.commit()) return false;
    if (const QString file = DatabaseFileOf(db); !file.isEmpty()) SyncFolderOf(file);
    return true;
}

// Once they are in place: clears their record. A failure is logged only
// (the next start clears it).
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

// Whether a prepared file is still where it was prepared (a file to go:
// still there), not put in place.
bool LeftBehind(const FileSet::Prepared& file) {
    struct stat found {};
    const QString left = file.temporary.isEmpty() ? file.target : file.temporary;
    return ::lstat(QFile::encodeName(left).constData(), &found) == 0;
}

} // namespace

bool CommitRowsWithFiles(Transaction& transaction, QSqlDatabase db, FileSet& files, QString* why) {
    const FailureWatch watch(FailureWatch::Role::ListensOnly);
    const auto failed = [&](const QString& reason) {
        if (why) *why = reason.isEmpty() ? watch.Reason() : reason;
        return false;
    };
    if (!transaction.active()) return failed(transaction.error());
    if (!files.Prepare()) return failed(files.ErrorString()); // the set dropped what it wrote
    const std::vector<FileSet::Prepared> prepared = files.PreparedFiles();
    if (!RecordPreparedFiles(db, prepared)) {
        files.Cancel();
        return failed({});
    }
    if (!CommitBeforeFiles(transaction, db)) {
        files.Cancel();
        return failed(transaction.error());
    }
    // The rows are kept: the files follow them. What cannot be put in place
    // now (a rename refused) stays with its record, as after a cut here, and
    // the next start puts it in place.
    const FailureWatch placing(FailureWatch::Role::ListensOnly);
    const bool placed = files.Commit(Unplaced::KeptForStart);
    std::vector<FileSet::Prepared> done, left;
    for (const FileSet::Prepared& file : prepared)
        (!placed && LeftBehind(file) ? left : done).push_back(file);
    ForgetPreparedFiles(db, done);
    for (const FileSet::Prepared& f : left) {
        // Each file with its own reason; the set's first one where it has
        // none for this file.
        QString reason = files.FailureOf(f.target);
        if (reason.isEmpty()) reason = placing.Reason().isEmpty() ? files.ErrorString() : placing.Reason();
        qCWarning(lcData).noquote() << "The rows were saved;" << ShownPath(f.target)
                                    << "is put in place at the next start:" << reason;
        NoteLeftForStart(ShownPath(f.target), reason);
    }
    return true;
}

bool CommitWithFiles(QSqlDatabase db, const std::function<bool()>& write, FileSet& files) {
    Transaction transaction(db);
    if (!transaction.active() || !write()) return false;
    return CommitRowsWithFiles(transaction, db, files);
}

void SetStartActHook(StartActHook hook) {
    startActHook.store(hook);
}

void SetStartReadHook(StartReadHook hook) {
    startReadHook.store(hook);
}

namespace {

// A name as a line of a message shows it whole: an empty one said so, a
// line break, a NUL or another control character as an escape.
QString Plain(const QString& name) {
    if (name.isEmpty()) return QStringLiteral("(an empty name)");
    QString shown;
    for (const QChar c : name) {
        if (c == QLatin1Char('\n'))
            shown += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            shown += QLatin1String("\\r");
        else if (c == QLatin1Char('\t'))
            shown += QLatin1String("\\t");
        else if (c.unicode() == 0)
            shown += QLatin1String("\\0");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

// The data root, opened once, and its folders, each reached from the one
// above it without following a link and held open while it lives: what is
// looked at in a folder and what is done there happen in the same folder,
// whatever is renamed or linked meanwhile.
class HeldRoot {
  public:
    HeldRoot()
        : root_(::open(QFile::encodeName(DataRoot()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~HeldRoot() {
        for (const int fd : std::as_const(held_))
            if (fd >= 0) ::close(fd);
        if (root_ >= 0) ::close(root_);
    }
    HeldRoot(const HeldRoot&) = delete;
    HeldRoot& operator=(const HeldRoot&) = delete;

    // The folder at relative (cleaned, below the root), or -1 when a part
    // of the way is missing, a link or no folder.
    int Folder(const QString& relative) {
        if (const auto it = held_.constFind(relative); it != held_.cend()) return *it;
        const qsizetype slash = relative.lastIndexOf(QLatin1Char('/'));
        const int parent = slash < 0 ? root_ : Folder(relative.left(slash));
        const int fd = parent < 0 ? -1
                                  : ::openat(parent, QFile::encodeName(relative.mid(slash + 1)).constData(),
                                             O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        held_.insert(relative, fd);
        return fd;
    }

  private:
    int root_;
    QHash<QString, int> held_;
};

// A folder of the data root as given (absolute, or relative to the root),
// relative to the root and cleaned; empty for one outside it, or the root.
QString RelativeFolder(const QString& path) {
    const QString relative = QDir::cleanPath(QDir(DataRoot()).relativeFilePath(path));
    if (relative == QLatin1String(".") || relative == QLatin1String("..") ||
        relative.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(relative))
        return {};
    return relative;
}

// A database's own files and the data root's lock: no save of the program
// replaces or removes them through a record.
bool IsDatabaseOrLock(const QString& name) {
    const QString lower = name.toLower();
    for (const char* end : {".db", "-journal", "-wal", "-shm"})
        if (lower.endsWith(QLatin1String(end))) return true;
    return lower == QLatin1String("tessaro.lock");
}

struct Record {
    qint64 id;
    QString path, temporary;
    QByteArray digest;
};

// The start's work over all databases' records.
class Finisher {
  public:
    explicit Finisher(CutOffFiles& found) : found_(found) {}

    // Reads db's records; false when they cannot be read (no table is an
    // empty record; a database that cannot say whether it has one is not).
    bool Read(QSqlDatabase db, std::vector<Record>& records) {
        if (const StartReadHook hook = startReadHook.load()) hook(db.connectionName());
        const auto unreadable = [&](const QString& why) {
            records.clear();
            Problem(QStringLiteral("%1: the record of saved files cannot be read (%2); the files of its "
                                   "saves stay as they are until a start can read it")
                        .arg(ShownPath(DatabaseFileOf(db)), why));
            return false;
        };
        QString why;
        const std::optional<bool> table = FindTable(db, QLatin1String(kPreparedTable), &why);
        if (!table) return unreadable(why);
        if (!*table) return true;
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!PrepareExec(q, QStringLiteral("select ID, FilePath, TempName, Digest from %1 order by ID")
                                .arg(QLatin1String(kPreparedTable))))
            return unreadable(ErrorReason(q.lastError()));
        while (q.next())
            records.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                               q.value(3).toString().toLatin1()});
        // A step that fails ends the rows as their end would: not all were read.
        if (q.lastError().isValid()) return unreadable(ErrorReason(q.lastError()));
        return true;
    }

    // Acts on one record of a database whose saves write into folders
    // (relative folder -> its entry); false when the record stays (its file
    // is kept for the next start).
    bool Finish(const Record& r, const QHash<QString, const SaveFolder*>& folders) {
        if (r.path.isEmpty() || r.path.contains(QChar(0)))
            return Cleared(QStringLiteral("%1 is no file name").arg(Plain(r.path)));
        const QString relative = RelativeFile(r.path);
        if (relative.isEmpty())
            return Cleared(QStringLiteral("%1 lies outside the data root").arg(Plain(r.path)));
        const QString shown = Plain(relative);
        const qsizetype slash = relative.lastIndexOf(QLatin1Char('/'));
        const QString folder = slash < 0 ? QString() : relative.left(slash);
        const QString name = relative.mid(slash + 1);
        const SaveFolder* saves = folders.value(folder);
        if (!saves || IsDatabaseOrLock(name))
            return Cleared(QStringLiteral("%1 is no file that saves write").arg(shown));
        const int folderFd = root_.Folder(folder);
        if (folderFd < 0)
            return Cleared(QStringLiteral("%1 is reached through a link or a missing folder").arg(shown));
        const QByteArray fileName = QFile::encodeName(name);
        if (r.temporary.isEmpty()) return Remove(folderFd, fileName, shown, *saves, r.digest);
        if (!IsTemporaryNameOf(r.temporary, name))
            return Cleared(QStringLiteral("%1 is no prepared file of %2").arg(Plain(r.temporary), shown));
        return PutInPlace(folderFd, QFile::encodeName(r.temporary), fileName, folder, shown, r.digest);
    }

    void SyncFolders() {
        for (const int fd : std::as_const(changed_))
            SyncFolderAt(fd);
        changed_.clear();
    }

    // Clears the records done, in one transaction.
    void Clear(QSqlDatabase db, const std::vector<qint64>& ids) {
        if (ids.empty()) return;
        Transaction transaction(db);
        QSqlQuery q(db);
        bool ok = transaction.active() &&
                  Prepare(q, QStringLiteral("delete from %1 where ID=?").arg(QLatin1String(kPreparedTable)));
        for (const qint64 id : ids) {
            if (!ok) break;
            ok = ExecPrepared(q, {id});
        }
        if (!ok || !transaction.commit())
            Problem(QStringLiteral("the records of %1 saves finished cannot be cleared (the next start "
                                   "clears them): %2")
                        .arg(ids.size())
                        .arg(q.lastError().isValid() ? ErrorReason(q.lastError()) : transaction.error()));
    }

    // Removes what killed runs left in the folder, but the files kept.
    void Clean(const SaveFolder& folder) {
        const QString relative = RelativeFolder(folder.path);
        if (relative.isEmpty()) return;
        const int fd = root_.Folder(relative);
        if (fd < 0) return;
        RemoveLeftoverTemporariesAt(fd, kept_.value(relative));
        if (!folder.oldLeftovers.isEmpty()) RemoveLeftoverTemporariesAt(fd, {}, folder.oldLeftovers);
    }

  private:
    // The recorded file relative to the data root; empty for one outside it.
    static QString RelativeFile(const QString& stored) {
        if (QDir::isAbsolutePath(stored)) return {};
        const QString cleaned = QDir::cleanPath(stored);
        if (cleaned == QLatin1String(".") || cleaned == QLatin1String("..") ||
            cleaned.startsWith(QLatin1String("../")) || cleaned.endsWith(QLatin1Char('/')))
            return {};
        return cleaned;
    }

    bool Remove(int folderFd, const QByteArray& name, const QString& shown, const SaveFolder& saves,
                const QByteArray& digest) {
        const QRegularExpression removes(QRegularExpression::wildcardToRegularExpression(
            saves.removes.isEmpty() ? QStringLiteral("\n") : saves.removes));
        if (saves.removes.isEmpty() || !removes.match(QFile::decodeName(name)).hasMatch())
            return Cleared(QStringLiteral("%1 is no file that saves remove").arg(shown));
        if (digest.isEmpty())
            return Cleared(QStringLiteral("%1 is not removed: its record does not say which file was deleted")
                               .arg(shown));
        const int fd = ::openat(folderFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) return true; // removed before the cut
        if (fd < 0)
            return Cleared(QStringLiteral("%1 is not removed: %2").arg(shown, qt_error_string(errno)));
        const auto close = qScopeGuard([fd] { ::close(fd); });
        struct stat file {};
        if (::fstat(fd, &file) != 0 || !S_ISREG(file.st_mode) || file.st_nlink != 1)
            return Cleared(QStringLiteral("%1 is not removed: it is no plain file of its own").arg(shown));
        if (DigestOfOpenFile(fd) != digest)
            return Cleared(
                QStringLiteral("%1 is not removed: it is no longer the file that was deleted").arg(shown));
        if (!StillThere(folderFd, name, file))
            return Cleared(QStringLiteral("%1 is not removed: it changed while it was looked at").arg(shown));
        if (!RemoveInFolder(folderFd, name) && errno != ENOENT)
            return Kept(QStringLiteral("%1 cannot be removed: %2").arg(shown, qt_error_string(errno)));
        changed_.insert(folderFd);
        found_.placed << shown;
        return true;
    }

    bool PutInPlace(int folderFd, const QByteArray& temporary, const QByteArray& name, const QString& folder,
                    const QString& shown, const QByteArray& digest) {
        const int fd =
            ::openat(folderFd, temporary.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) {
            // Put in place before the cut: the file in place is the one saved.
            if (DigestIn(folderFd, name) == digest) return true;
            return Cleared(QStringLiteral("the prepared %1 is gone and %1 is not what was saved: that "
                                          "save's file is lost")
                               .arg(shown));
        }
        if (fd < 0 && errno == ELOOP)
            return Cleared(QStringLiteral("the prepared %1 is no plain file of its own").arg(shown));
        if (fd < 0) return KeptFile(folder, temporary, shown, qt_error_string(errno));
        const auto close = qScopeGuard([fd] { ::close(fd); });
        struct stat file {};
        if (::fstat(fd, &file) != 0 || !S_ISREG(file.st_mode) || file.st_nlink != 1)
            return Cleared(QStringLiteral("the prepared %1 is no plain file of its own").arg(shown));
        if (DigestOfOpenFile(fd) != digest)
            return Cleared(
                QStringLiteral("the prepared %1 is not what was saved (it was changed since): it is removed")
                    .arg(shown));
        if (!StillThere(folderFd, temporary, file))
            return Cleared(QStringLiteral("the prepared %1 changed while it was looked at").arg(shown));
        if (!RenameInFolder(folderFd, temporary, name))
            return KeptFile(folder, temporary, shown,
                            QStringLiteral("cannot write %1: %2").arg(shown, qt_error_string(errno)));
        changed_.insert(folderFd);
        found_.placed << shown;
        return true;
    }

    // The digest of the plain file name in the folder (not through a link);
    // empty when there is none or it cannot be read.
    static QByteArray DigestIn(int folderFd, const QByteArray& name) {
        const int fd = ::openat(folderFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return {};
        const auto close = qScopeGuard([fd] { ::close(fd); });
        struct stat file {};
        if (::fstat(fd, &file) != 0 || !S_ISREG(file.st_mode)) return {};
        return DigestOfOpenFile(fd);
    }

    // The seam between the checks and the act, then whether the name still
    // is the file looked at.
    static bool StillThere(int folderFd, const QByteArray& name, const struct stat& file) {
        if (const StartActHook hook = startActHook.load()) hook(folderFd, name);
        struct stat now {};
        return ::fstatat(folderFd, name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
               now.st_dev == file.st_dev && now.st_ino == file.st_ino;
    }

    bool Cleared(const QString& why) {
        found_.cleared << why;
        Problem(why);
        return true;
    }
    bool Kept(const QString& why) {
        found_.kept << why;
        Problem(why);
        return false;
    }
    bool KeptFile(const QString& folder, const QByteArray& temporary, const QString& shown,
                  const QString& why) {
        kept_[folder].insert(temporary);
        return Kept(QStringLiteral("%1 cannot be put in place yet: %2").arg(shown, why));
    }
    void Problem(const QString& why) { found_.problems << why; }

    CutOffFiles& found_;
    HeldRoot root_;
    QSet<int> changed_;                     // folders with names renamed or removed
    QHash<QString, QSet<QByteArray>> kept_; // prepared files kept, by folder
};

} // namespace

CutOffFiles FinishCutOffFiles(const std::vector<RecordedSaves>& saves) {
    CutOffFiles found;
    Finisher finisher(found);
    struct Done {
        QSqlDatabase db;
        std::vector<qint64> ids;
        bool read = false;
    };
    std::vector<Done> done;
    for (const RecordedSaves& s : saves) {
        done.push_back({s.db, {}, false});
        if (!s.db.isOpen()) continue; // its folders may hold what its records would put in place
        QHash<QString, const SaveFolder*> folders;
        for (const SaveFolder& folder : s.folders)
            if (const QString relative = RelativeFolder(folder.path); !relative.isEmpty())
                folders.insert(relative, &folder);
        std::vector<Record> records;
        done.back().read = finisher.Read(s.db, records);
        for (const Record& r : records)
            if (finisher.Finish(r, folders)) done.back().ids.push_back(r.id);
    }
    // The renames and removals on the disk before their records go.
    finisher.SyncFolders();
    for (const Done& d : done)
        finisher.Clear(d.db, d.ids);
    // What no record names was prepared by a save that did not commit.
    for (size_t i = 0; i < saves.size(); ++i)
        if (done[i].read)
            for (const SaveFolder& folder : saves[i].folders)
                finisher.Clean(folder);
    for (const QString& problem : std::as_const(found.problems))
        qCWarning(lcData).noquote() << "A save whose files were not all put in place cannot be finished:"
                                    << problem;
    for (const QString& placed : std::as_const(found.placed))
        qCInfo(lcData).noquote() << "A save whose files were not all put in place is finished:" << placed;
    return found;
}

CutOffFiles FinishCutOffFiles(QSqlDatabase db, const QStringList& folders) {
    RecordedSaves saves{db, {}};
    for (const QString& folder : folders)
        saves.folders.push_back({folder, {}, {}});
    return FinishCutOffFiles(std::vector<RecordedSaves>{saves});
}

namespace {

// A heading and the first lines, then how many more.
QString Block(const QString& heading, const QStringList& lines) {
    QString text = heading;
    for (const QString& line : lines.mid(0, kShownProblems))
        text += QStringLiteral("\n- ") + line;
    if (lines.size() > kShownProblems)
        text += QStringLiteral("\n(and %1 more)").arg(lines.size() - kShownProblems);
    return text;
}

} // namespace

QString CutOffSavesMessage(const CutOffFiles& found) {
    QStringList blocks;
    if (!found.kept.isEmpty())
        blocks << Block(
            QStringLiteral("Files saved earlier are not in place yet. Each stays beside its place "
                           "with its record; mend what refuses it (below), then restart, and "
                           "that start puts it there:"),
            found.kept);
    if (!found.cleared.isEmpty())
        blocks << Block(QStringLiteral("Records of earlier saves could not be finished and were cleared; "
                                       "unless a line says otherwise, their files were left as they were:"),
                        found.cleared);
    QSet<QString> said(found.kept.cbegin(), found.kept.cend());
    said.unite(QSet<QString>(found.cleared.cbegin(), found.cleared.cend()));
    QStringList others;
    for (const QString& problem : found.problems)
        if (!said.contains(problem)) others << problem;
    if (!others.isEmpty()) blocks << Block(QStringLiteral("Left for the next start:"), others);
    return blocks.join(QStringLiteral("\n\n"));
}

} // namespace data
