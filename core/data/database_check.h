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
#pragma once

#include "core/data/schema.h"

#include <QString>
#include <QStringList>
#include <future>

namespace data {

class DatabaseCheck {
  public:
    struct Verdict {
        enum Problem { None, Unreadable, Damaged, MissingTables, JournalPending };
        Problem problem = None;
        QString text;        // Unreadable, Damaged, JournalPending: the message for the user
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

} // namespace data
