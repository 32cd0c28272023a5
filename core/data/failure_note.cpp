#include "failure_note.h"

#include <atomic>

namespace data {

namespace {

// The innermost watch of this thread; each knows the one around it.
thread_local FailureWatch* innermostFailureWatch = nullptr;
// The unwatched steps and background work that live on this thread.
thread_local int accountedWork = 0;

std::atomic<UnaccountedWriteHook> unaccountedWriteHook{nullptr};

} // namespace

FailureWatch::FailureWatch() : outer_(innermostFailureWatch) {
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

BackgroundWork::BackgroundWork() : hidden_(innermostFailureWatch) {
    innermostFailureWatch = nullptr;
    ++accountedWork;
}

BackgroundWork::~BackgroundWork() {
    innermostFailureWatch = hidden_;
    --accountedWork;
}

void SetUnaccountedWriteHook(UnaccountedWriteHook hook) {
    unaccountedWriteHook = hook;
}

bool UnaccountedWriteHookSet() {
    return unaccountedWriteHook.load() != nullptr;
}

void CheckWriteAccounted(const QString& what) {
    const UnaccountedWriteHook hook = unaccountedWriteHook.load();
    if (hook && !innermostFailureWatch && accountedWork == 0) hook(what);
}

bool FailureWatched() {
    return innermostFailureWatch != nullptr;
}

void NoteFailure(const QString& reason) {
    const QString said = reason.trimmed();
    if (said.isEmpty()) return;
    for (FailureWatch* watch = innermostFailureWatch; watch; watch = watch->outer_)
        if (watch->reason_.isEmpty()) watch->reason_ = said;
}

} // namespace data
