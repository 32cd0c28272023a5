// A kill or a power cut at any moment of a save: while a CutAtCall lives,
// the process ends (SIGKILL, nothing of it runs after) just before its N-th
// call that changes a file, SQLite's (a database or journal written, synced,
// truncated, a journal made or deleted: SqliteShim) and the file writer's
// (a temporary file made, written, synced, named, renamed or removed:
// data::SetFileCallHook). With N 0 it ends nothing and only counts the calls.
// One lives at a time; the connections opened while it lives are cut.
#pragma once

#include "sqlite_shim.h"

#include "core/data/file_save.h"

#include <csignal>
#include <unistd.h>

namespace support {

class CutAtCall : public SqliteShim {
  public:
    explicit CutAtCall(int n) : SqliteShim("tessaro-cut-at-call"), n_(n) {
        instance_ = this;
        data::SetFileCallHook(&FileCall);
    }
    ~CutAtCall() override {
        data::SetFileCallHook(nullptr);
        instance_ = nullptr;
    }

    // The calls counted since it was made (or armed).
    int Calls() const { return calls_; }
    // Counts from now on: the calls before (opening what the save needs)
    // are not cut.
    void Arm() {
        calls_ = 0;
        armed_ = true;
    }

  private:
    int Before(Call, bool, const char*) override {
        Count();
        return SQLITE_OK;
    }
    static void FileCall(const char*, int) {
        if (instance_) instance_->Count();
    }
    void Count() {
        if (armed_ && ++calls_ == n_) ::kill(::getpid(), SIGKILL);
    }

    static inline CutAtCall* instance_ = nullptr;
    int n_;
    int calls_ = 0;
    bool armed_ = false;
};

} // namespace support
