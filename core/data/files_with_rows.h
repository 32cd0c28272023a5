// Files that change together with rows of a database (a room's name in the
// names file, its uploaded icon in every skin folder), all or none, also
// across a kill or a power cut:
// 1. the files' new contents are prepared: written whole and flushed beside
//    their old files (data::FileSet::Prepare), which is all a full disk can
//    stop;
// 2. the rows' own transaction records them in a table of its database
//    (Prepared_File: the file, the temporary file beside it and the digest
//    of its content), and commits, the database's folder synced after it
//    (CommitBeforeFiles);
// 3. the files are put in place (renames), and the record is cleared.
// A start after a cut finishes what the commit decided (FinishCutOffFiles):
// a prepared file whose record was committed is put in place, the record
// cleared; a prepared file without one is dropped. So a start shows the rows
// and their files both as they were or both as saved.
#pragma once

#include "database.h"
#include "file_save.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace data {

// Runs write (a store's write, which joins this transaction of db), prepares
// the files, records them and commits, then puts the files in place. False
// (with a FailureWatch that lives told why) when the write, a file or the
// commit failed: then no row and no file changed. Once the rows committed
// it is true: a file that cannot be put in place then (a rename refused)
// stays with its record for the next start (KeepForNextStart).
bool CommitWithFiles(QSqlDatabase db, const std::function<bool()>& write, FileSet& files);

// The steps of CommitWithFiles for a caller that prepares more than a
// FileSet (the names file's batch, joined to it): inside db's open
// transaction, records the prepared files (FileSet::PreparedFiles) as to be
// put in place once it commits. False when it cannot (the transaction then
// rolls back).
bool RecordPreparedFiles(QSqlDatabase db, const std::vector<FileSet::Prepared>& files);
// Commits transaction (of db), whose rows recorded prepared files, so that
// the commit outlives a power cut before a file is put in place: SQLite
// commits by removing its journal and does not sync the database's folder
// after that, so a power cut could bring the journal back and roll the rows
// back, while the files put in place after it are synced at once. The
// folder is synced here (through the file writer's SyncFolderOf), after
// these commits only: the program's other commits need not pay for it.
// False (with the transaction's error) when the commit failed.
bool CommitBeforeFiles(Transaction& transaction, const QSqlDatabase& db);
// Once they are in place: clears their record. A failure is logged only
// (the next start clears it).
void ForgetPreparedFiles(QSqlDatabase db, const std::vector<FileSet::Prepared>& files);

// After the commit, for the files that could not be put in place (a
// rename refused): they stay with their record for the next start, which
// puts them in place; each is logged and told to the failure watches
// (NoteLeftForStart) with why.
void KeepForNextStart(const std::vector<FileSet::Prepared>& files, const QString& why);

// What a start found of saves a cut ended between their commit and their
// files.
struct CutOffFiles {
    QStringList placed;   // files put in place (as ShownPath shows them)
    QStringList problems; // records that could not be finished, and why
};
// At start, with the databases open for writing and before the files are
// read: puts in place each prepared file whose record one of dbs holds (a
// file to go is removed), in their order, clears the records, and then
// removes the prepared files nobody recorded from folders. A record is
// honoured only for a file that saves write: in one of folders (each a real
// folder of the data root, reached through no link), no database or lock
// file, its prepared file a plain file; any other record is cleared with
// nothing touched, and named in problems.
CutOffFiles FinishCutOffFiles(const std::vector<QSqlDatabase>& dbs, const QStringList& folders);
CutOffFiles FinishCutOffFiles(QSqlDatabase db, const QStringList& folders);
// The text a start shows once when it could not finish some of them.
QString CutOffSavesMessage(const QStringList& problems);

} // namespace data
