// Why a save failed, in the words of what refused it, for the line the page
// where the user acted shows: the database's own ("database or disk is
// full"), or a file writer's ("cannot write <path>: <reason>").
//
//   data::FailureWatch watch;
//   if (!store.Save(...)) AddMemo(... + watch.Reason());
//
// While a watch lives, the steps that fail note their reason to it: a
// statement run by PrepareExec or ExecPrepared, a transaction that cannot
// begin or commit, a file the file writer cannot write (an ini file, a
// copied picture or sound, a backup: the path relative to the data root),
// and whatever calls NoteFailure. Pages run the writes a user starts under
// one through Page::Write. The
// watch keeps the first reason: what fails after it mostly follows from it
// (a rollback after a refused write). Watches nest, each seeing what failed
// while it lives; they belong to their thread.
#pragma once

#include <QString>

namespace data {

class FailureWatch {
  public:
    FailureWatch();
    ~FailureWatch();
    FailureWatch(const FailureWatch&) = delete;
    FailureWatch& operator=(const FailureWatch&) = delete;

    // The first reason noted while the watch lives; empty when none was.
    const QString& Reason() const { return reason_; }

  private:
    friend void NoteFailure(const QString& reason);
    FailureWatch* outer_;
    QString reason_;
};

// A step done on the way, not asked for by the user (an index made, names
// seeded into a language file when a page opens): while it lives, what fails
// tells no watch around it, so that it is not taken for the failure of a
// write the user started (its own log line says it).
class UnwatchedStep {
  public:
    UnwatchedStep();
    ~UnwatchedStep();
    UnwatchedStep(const UnwatchedStep&) = delete;
    UnwatchedStep& operator=(const UnwatchedStep&) = delete;

  private:
    FailureWatch* hidden_;
};

// True while a watch lives on this thread (a reason worth making).
bool FailureWatched();
// Gives the reason to the watches of this thread that have none yet.
void NoteFailure(const QString& reason);

} // namespace data
