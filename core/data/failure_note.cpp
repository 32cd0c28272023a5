/*
 * Keeps a per-thread chain of live failure watches, linked through outer_, with the innermost one
 * in a thread_local pointer. Constructors push onto the chain and destructors pop, so watches must
 * end in reverse order of creation. An UnwatchedStep hides the whole chain until it ends and
 * counts itself in accountedWork. The note functions walk the chain outward, and
 * CheckWriteAccounted classifies a write by searching it for a Page watch.
 */
#include "failure_note.h"

#include <atomic>

namespace data {

namespace {

// The innermost watch of this thread; each knows the one around it.
thread_local FailureWatch* innermostFailureWatch = nullptr;
// The unwatched steps (and background work) that live on this thread.
thread_local int accountedWork = 0;

// Shared by all threads, unlike the chain; null means no write is checked.
std::atomic<UnaccountedWriteHook> unaccountedWriteHook{nullptr};

// Built on first use as a function-local static.
WriteObserver& TheWriteObserver() {
    static WriteObserver observer;
    return observer;
}

} // namespace

FailureWatch::FailureWatch(Role role) : outer_(innermostFailureWatch), role_(role) {
    innermostFailureWatch = this;
}

FailureWatch::~FailureWatch() {
    innermostFailureWatch = outer_;
}

UnwatchedStep::UnwatchedStep() : hidden_(innermostFailureWatch) {
    innermostFailureWatch = nullptr;
    ++accountedWork;
}

UnwatchedStep::~UnwatchedStep() {
    innermostFailureWatch = hidden_;
    --accountedWork;
}

void SetUnaccountedWriteHook(UnaccountedWriteHook hook) {
    unaccountedWriteHook = hook;
}

void SetWriteObserver(WriteObserver observer) {
    TheWriteObserver() = std::move(observer);
}

bool WritesChecked() {
    return unaccountedWriteHook.load() != nullptr;
}

void CheckWriteAccounted(const QString& what) {
    const UnaccountedWriteHook hook = unaccountedWriteHook.load();
    if (!hook) return;
    bool watched = false;
    // Stops at the first Page watch. A chain of only ListensOnly watches, with no step living,
    // gives Unaccounted and calls the hook.
    for (const FailureWatch* watch = innermostFailureWatch; watch && !watched; watch = watch->outer_)
        watched = watch->role_ == FailureWatch::Role::Page;
    const WriteAccount account = watched             ? WriteAccount::Watched
                                 : accountedWork > 0 ? WriteAccount::Unwatched
                                                     : WriteAccount::Unaccounted;
    // Reached only while a hook is set, because of the early return above.
    if (const WriteObserver& observer = TheWriteObserver()) observer(what, account);
    if (account == WriteAccount::Unaccounted) hook(what);
}

bool FailureWatched() {
    return innermostFailureWatch != nullptr;
}

void NoteFailure(const QString& reason) {
    const QString said = reason.trimmed();
    if (said.isEmpty()) return;
    // An empty reason is dropped above. A watch that already has a reason keeps its first one.
    for (FailureWatch* watch = innermostFailureWatch; watch; watch = watch->outer_)
        if (watch->reason_.isEmpty()) watch->reason_ = said;
}

void NoteLeftForStart(const QString& file, const QString& reason) {
    for (FailureWatch* watch = innermostFailureWatch; watch; watch = watch->outer_) {
        // A file already listed by a watch is skipped there, so its first reason stays.
        if (watch->leftForStart_.contains(file)) continue;
        watch->leftForStart_ << file;
        watch->leftForStartReasons_ << reason.trimmed();
    }
}

} // namespace data
