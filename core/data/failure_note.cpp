#include "failure_note.h"

namespace data {

namespace {

// The innermost watch of this thread; each knows the one around it.
thread_local FailureWatch* innermostFailureWatch = nullptr;

} // namespace

FailureWatch::FailureWatch() : outer_(innermostFailureWatch) {
    innermostFailureWatch = this;
}

FailureWatch::~FailureWatch() {
    innermostFailureWatch = outer_;
}

UnwatchedStep::UnwatchedStep() : hidden_(innermostFailureWatch) {
    innermostFailureWatch = nullptr;
}

UnwatchedStep::~UnwatchedStep() {
    innermostFailureWatch = hidden_;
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
