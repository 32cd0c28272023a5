// The checks a database file passes before a program writes to it, run on a
// thread of their own with their own read-only connection, so that the
// program can go on with work that only reads (the panel builds its home page
// meanwhile) and waits for the verdict before its first write. A file is
// refused when it is no SQLite database, fails SQLite's quick check, or lacks
// tables of its base schema. Nothing is ever written by the checks.
//
// A write cut off (a power cut, a kill) leaves its journal beside the file,
// and the file is sound only once the journal has been rolled back, which a
// read-only connection cannot do: such a file gets the verdict
// JournalPending, and the program checks it again once its own read-write
// connection has opened the file (which rolls the journal back).
//
// OpenAtStart runs the whole of it for a program's start: the checks, the
// program's own connection, the check again after a rollback, and the
// message for a file it refuses.
#pragma once

#include "core/data/database.h"
#include "core/data/schema.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <future>
#include <memory>

namespace data {

class DatabaseCheck {
  public:
    struct Verdict {
        enum Problem { None, Unreadable, Damaged, MissingTables, JournalPending };
        Problem problem = None;
        QString text;        // every problem: the message for the user (the file relative to the data root)
        QString reason;      // Unreadable, Damaged, JournalPending: SQLite's own words
        int code = 0;        // Unreadable, JournalPending: SQLite's result code (extended)
        QStringList missing; // MissingTables: the base tables the file lacks, in schema order
        int baseTables = 0;  // the number of base tables of the kind
    };

    // Starts checking the file at path against the base schema of kind; returns
    // at once.
    DatabaseCheck(const QString& path, SchemaKind kind);
    // Waits for the checks if they still run.
    ~DatabaseCheck();
    DatabaseCheck(const DatabaseCheck&) = delete;
    DatabaseCheck& operator=(const DatabaseCheck&) = delete;

    const QString& Path() const { return path_; }
    // Waits for the checks (at once when they are done) and says how they
    // ended; the same verdict on every call.
    const Verdict& Wait();

    // The checks themselves, on the calling thread.
    static Verdict Run(const QString& path, SchemaKind kind);

  private:
    QString path_;
    std::future<Verdict> running_;
    Verdict verdict_;
    bool done_ = false;
};

// What gets a program going again after its start refused a database:
// nothing the tool does (a locked file, one that may not be read, a data
// root that cannot be written), a database made where there is none, or a
// new one made in place of what is there (a file that is no database of the
// program's, a damaged one, a folder), the old one moved aside.
enum class Remedy { None, Make, Replace };

// How the opening of a database file at a program's start ended.
struct StartupOpen {
    enum Outcome {
        Opened,          // checked, and open on the program's connection
        Missing,         // there is no such file (none is made)
        Refused,         // it cannot be used; it was left as it is
        RootNotWritable, // a write cut off left a journal that the data root does not let roll back
    };
    Outcome outcome = Opened;
    DatabaseCheck::Verdict verdict; // Refused by the checks: their verdict (else its problem is None)
    QString message;                // all but Opened: what the user is told
    Remedy remedy = Remedy::None;   // all but Opened: what makes it usable
};

// Text as a POSIX shell reads it back unchanged as one word: as it is when
// it holds only letters, digits and "_@%+=:,./-", else between single
// quotes (a quote in it written '\'').
QString ShellQuoted(const QString& text);

// tessaro-mkdb as a shell started where the program runs reaches it, quoted
// for the shell. Installed (the tool beside the program, and the same file
// is the first tessaro-mkdb along searchPath, the PATH's folders): its name.
// Beside the program otherwise, or in a build (the program in
// <build>/apps/<name>/, the tool in <build>/tools/mkdb/): its absolute path.
// Its name when none of these is there.
QString MkdbCommand(const QString& programFolder, const QString& searchPath);
// The same for the running program: its folder and the PATH it was given
// (its name when no application object exists).
QString MkdbCommand();

// The line that tells the user how to get going again, ending with the
// command that does it on the data root (quoted for a shell): "Make one
// with: MKDB --root ROOT FILE", or for Replace "Make a new one (the old one
// is kept aside under a new name) with: MKDB --root ROOT --replace FILE";
// MKDB is MkdbCommand(), FILE the database at path, named from the data
// root (left out for Make when nameFile is false: every database of the
// panel that is missing). Empty for Remedy::None.
QString RemedyLine(Remedy remedy, const QString& path, bool nameFile = true);
// text, then the remedy's line under it (text alone for Remedy::None).
QString WithRemedy(const QString& text, Remedy remedy, const QString& path, bool nameFile = true);

// Opens the database file at path for a program's start, with the checks of
// kind: those started earlier (started, when it is for path) or started
// here run beside open, the program's own read-write connection (given a
// place for its failure, it must not show one), which rolls back the journal
// a write cut off left; then meanwhile (when given) does work that writes
// nothing, and the verdict is awaited. A file the checks could not read for
// that journal is checked again as it is after the rollback. A refused file
// is closed again (close) with nothing written into it; a folder (or
// anything else that is no file) in its place is refused without opening.
// A journal that cannot be rolled back because the data root cannot be
// written is said as such. Nothing is shown here.
StartupOpen OpenAtStart(const QString& path, SchemaKind kind, const std::function<bool(OpenFailure*)>& open,
                        const std::function<void()>& close, std::unique_ptr<DatabaseCheck> started = nullptr,
                        const std::function<void()>& meanwhile = {});

} // namespace data
