// Files that change together with rows of a database (a room's name in the
// names file, its uploaded icon in every skin folder, an import's pictures),
// all or none, also across a kill or a power cut. Every such save goes the
// one way of CommitWithFiles:
// 1. the files' new contents are prepared: written whole beside their old
//    files, their data and names synced (data::FileSet::Prepare), which is
//    all a full disk can stop;
// 2. the rows' own transaction records them in a table of its database
//    (Prepared_File: the file, the temporary file beside it and the digest
//    of its content; for a file to go, the digest of the file that goes),
//    and commits, the database's folder synced after it;
// 3. the files are put in place (renames, then removals, each folder synced
//    once), and the record of those put in place is cleared. One that cannot
//    be put in place now (a rename refused) stays beside its place with its
//    record, and the page says so.
// A start finishes what the commits decided (FinishCutOffFiles): a prepared
// file whose record was committed is put in place, the record cleared; a
// prepared file without one is dropped. So a start shows the rows and their
// files both as they were or both as saved.
#pragma once

#include "database.h"
#include "file_save.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace data {

// Runs write (a store's write, which joins this transaction of db), then
// commits its rows with the files (CommitRowsWithFiles). False (with a
// FailureWatch that lives told why) when the write, a file or the commit
// failed: then no row and no file changed. Once the rows committed it is
// true: a file that cannot be put in place then (a rename refused) stays
// with its record for the next start, and the watches learn which and why
// (NoteLeftForStart).
bool CommitWithFiles(QSqlDatabase db, const std::function<bool()>& write, FileSet& files);
// The same for rows already written in transaction (of db), which it
// commits or, when a file cannot be prepared or recorded, leaves to roll
// back. why, when given, gets the reason of a failure.
bool CommitRowsWithFiles(Transaction& transaction, QSqlDatabase db, FileSet& files, QString* why = nullptr);

// A folder where saves of a database's rows write files (beside the ones
// they replace) and, for some, remove files.
struct SaveFolder {
    QString path; // under the data root
    // The files the saves remove from it, as a wildcard ("*.wav"); empty
    // where no save removes a file.
    QString removes;
    // Leftovers of an earlier version's writer cleaned with the folder's own:
    // the prefix of their names (followed by six letters or digits).
    QByteArray oldLeftovers;
};
// The records of one database and the folders its saves write into.
struct RecordedSaves {
    QSqlDatabase db;
    std::vector<SaveFolder> folders;
};

// What a start found of saves whose files were not all put in place.
struct CutOffFiles {
    QStringList placed; // files put in place or removed (as ShownPath shows them)
    // Files that still cannot be put in place (or removed), each with why:
    // they stay with their record, and the next start tries again.
    QStringList kept;
    // Records that were not finished and are cleared with nothing touched,
    // each with why: no file of the program's saves, or no longer the file
    // that was saved.
    QStringList cleared;
    // kept and cleared, and records that could not be read (their
    // database's folders are then left as they are) or cleared.
    QStringList problems;
};
// At start, with the databases open for writing and before the files are
// read: acts on each record of each database, in their order, and then
// removes the prepared files nobody recorded from the folders. The data root
// is opened once and every folder reached from it through real folders
// only, held open; each file is looked at and acted on through its held
// folder, never by a path looked at before. A record is honoured only for a
// file that its database's saves write: in one of its folders, no database
// or lock file, its prepared file a plain file of its own whose content is
// what was saved; a file to go only in a folder whose saves remove that kind
// of file, and only while it is the file that was saved (its digest). A
// record whose prepared file is gone was put in place before the cut only
// when the file in place is the one saved (its digest); else it is said and
// cleared. Any other record is cleared with nothing touched. The folders of
// a database that is not open, or whose records cannot be read (one that
// cannot even say whether it has a record is one of them), are not cleaned,
// and its records stay: what they hold may be what its records put in place.
CutOffFiles FinishCutOffFiles(const std::vector<RecordedSaves>& saves);
// One database's records, its folders removing nothing.
CutOffFiles FinishCutOffFiles(QSqlDatabase db, const QStringList& folders);
// The text a start shows once for what it could not finish (empty when all
// went): the first few lines of each kind and how many more.
QString CutOffSavesMessage(const CutOffFiles& found);

// Test seam: called between a record's checks and its act (a rename or a
// removal) with the folder's descriptor and the file's name in it. Null
// removes it.
using StartActHook = void (*)(int folderFd, const QByteArray& name);
void SetStartActHook(StartActHook hook);
// Test seam: called with a database's connection name just before a start
// reads its records. Null removes it.
using StartReadHook = void (*)(const QString& connectionName);
void SetStartReadHook(StartReadHook hook);

} // namespace data
