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
#include <QStringList>
#include <functional>

namespace data {

class FailureWatch {
  public:
    // A watch that only listens (a test that learns why its touch failed)
    // puts no write on a failure path by its presence (WriteAccount, below).
    enum class Role { Page, ListensOnly };
    explicit FailureWatch(Role role = Role::Page);
    ~FailureWatch();
    FailureWatch(const FailureWatch&) = delete;
    FailureWatch& operator=(const FailureWatch&) = delete;

    // The first reason noted while the watch lives; empty when none was.
    const QString& Reason() const { return reason_; }
    // The files a save stored with its rows but could not put in place (a
    // rename refused after the commit), which the next start puts in place
    // from their record (NoteLeftForStart), as ShownPath shows them; and,
    // for each in the same order, why it could not be.
    const QStringList& LeftForStart() const { return leftForStart_; }
    const QStringList& LeftForStartReasons() const { return leftForStartReasons_; }

  private:
    friend void NoteFailure(const QString& reason);
    friend void NoteLeftForStart(const QString& file, const QString& reason);
    friend void CheckWriteAccounted(const QString& what);
    FailureWatch* outer_;
    Role role_;
    QString reason_;
    QStringList leftForStart_;
    QStringList leftForStartReasons_;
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

// Work the program does on its own, not for a touch of the user: the home
// page's timers (sensor alarms, schedules, meter totals), the video client
// carrying out what the panel sends. Its failures go to the log (or back to
// the panel), as nobody waits at a page for them: like a step on the way,
// it tells no watch around it. While one lives, a write needs no watch
// (below).
class BackgroundWork : public UnwatchedStep {};

// True while a watch lives on this thread (a reason worth making).
bool FailureWatched();

// Every write of the programs runs on a failure path: under a FailureWatch
// (a write the user started: its page says why it failed), an UnwatchedStep
// (a step done on the way) or a BackgroundWork. The test programs set a hook
// that is called, on the writing thread, for each write made while none of
// them lives: each statement that changes a database opened by
// OpenConnection (database.h) and each file the file writer starts. Without
// a hook (the programs themselves) nothing is checked.
using UnaccountedWriteHook = void (*)(const QString& what);
void SetUnaccountedWriteHook(UnaccountedWriteHook hook);
// How a write runs: under a watch (a write the user started), as a step on
// the way or background work, or off the write path.
enum class WriteAccount { Watched, Unwatched, Unaccounted };
// Test seam: told of every write checked (below), however it runs, on the
// writing thread; while a hook is set. Null removes it.
using WriteObserver = std::function<void(const QString& what, WriteAccount account)>;
void SetWriteObserver(WriteObserver observer);
bool WritesChecked();
// Calls the hook with what (the statement, the file) when a hook is set and
// no watch, step or background work lives on this thread; tells the
// observer of it in any case.
void CheckWriteAccounted(const QString& what);
// Gives the reason to the watches of this thread that have none yet.
void NoteFailure(const QString& reason);
// Tells the watches of this thread that file (as ShownPath shows it) was
// saved with its rows but is put in place only at the next start, and why.
void NoteLeftForStart(const QString& file, const QString& reason);

} // namespace data
