// A full disk for a test, without mounting anything: while a FullDisk lives,
// no file of this process can grow (RLIMIT_FSIZE of 0). A write that would
// make a file longer fails with EFBIG, as one on a full disk fails with
// ENOSPC (SIGXFSZ, which would end the process, is ignored meanwhile); files
// keep what they hold and can be read. Pipes (the test's output) are not
// files and go on. FullDisk(room) leaves room for files of up to that many
// bytes: a small file is written, a larger one finds the disk full.
#pragma once

#include "core/data/file_save.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <sys/resource.h>

namespace support {

class FullDisk {
  public:
    explicit FullDisk(rlim_t room = 0) {
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit full = old_;
        full.rlim_cur = room;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

  private:
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
};

// A disk that is full for one file: after Fill, the next write to a file of
// this process fails as one on a full disk fails (EFBIG, as above), and that
// failure gives the room back (the space the file would have taken is there
// for what is written after it, as when a large picture does not fit and a
// small file does). Free gives it back without a failure (a file that wrote
// nothing). The room comes back on the writing thread as the write fails
// (SIGXFSZ is caught meanwhile), before its caller learns of the failure.
// One lives at a time.
class DiskFullForOneFile {
  public:
    DiskFullForOneFile() {
        ::getrlimit(RLIMIT_FSIZE, &room_);
        struct sigaction refused {};
        refused.sa_handler = &GiveRoomBack;
        sigemptyset(&refused.sa_mask);
        EXPECT_EQ(::sigaction(SIGXFSZ, &refused, &oldAction_), 0);
    }
    ~DiskFullForOneFile() {
        Free();
        ::sigaction(SIGXFSZ, &oldAction_, nullptr);
    }
    DiskFullForOneFile(const DiskFullForOneFile&) = delete;
    DiskFullForOneFile& operator=(const DiskFullForOneFile&) = delete;

    // No file can grow until a write fails or Free.
    void Fill() {
        refused_ = false;
        rlimit full = room_;
        full.rlim_cur = 0;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    }
    void Free() { ::setrlimit(RLIMIT_FSIZE, &room_); }
    // Whether a write failed since Fill.
    bool Refused() const { return refused_; }

  private:
    static void GiveRoomBack(int) {
        const int error = errno; // the failed write's, which its caller reads
        ::setrlimit(RLIMIT_FSIZE, &room_);
        refused_ = true;
        errno = error;
    }

    static inline rlimit room_{};
    static inline std::atomic<bool> refused_{false};
    struct sigaction oldAction_ {};
};

// A disk that fills while an action writes its files: while a
// DiskFillsAtFile lives, the n-th file the file writer starts (from 1) and
// everything written after it fail as on a full disk (a FullDisk from then
// on); the files started before it were written whole. With n 0 the disk
// never fills, and the files started are only counted. One lives at a time
// (it holds the file writer's test seam, data::SetFileCallHook).
class DiskFillsAtFile {
  public:
    explicit DiskFillsAtFile(int n) : n_(n) {
        instance_ = this;
        data::SetFileCallHook(&Call);
    }
    ~DiskFillsAtFile() {
        data::SetFileCallHook(nullptr);
        instance_ = nullptr;
    }
    DiskFillsAtFile(const DiskFillsAtFile&) = delete;
    DiskFillsAtFile& operator=(const DiskFillsAtFile&) = delete;

    // The files started so far.
    int Files() const { return files_; }
    // Whether the disk filled (the n-th file was started).
    bool Filled() const { return full_.has_value(); }

  private:
    // A file is started with its temporary file (the writer's "open").
    static void Call(const char* call, int) {
        if (instance_ && std::strcmp(call, "open") == 0) instance_->Started();
    }
    void Started() {
        if (++files_ == n_) full_.emplace();
    }

    static inline DiskFillsAtFile* instance_ = nullptr;
    int n_;
    int files_ = 0;
    std::optional<FullDisk> full_;
};

} // namespace support
