// A full disk for a test, without mounting anything: while a FullDisk lives,
// no file of this process can grow (RLIMIT_FSIZE of 0). A write that would
// make a file longer fails with EFBIG, as one on a full disk fails with
// ENOSPC (SIGXFSZ, which would end the process, is ignored meanwhile); files
// keep what they hold and can be read. Pipes (the test's output) are not
// files and go on. FullDisk(room) leaves room for files of up to that many
// bytes: a small file is written, a larger one finds the disk full.
#pragma once

#include "core/data/file_save.h"

#include <algorithm>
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

// A disk that is full for one file of those the file writer writes: the
// test numbers the files as the writer starts them (FileStarted, on the
// thread that writes them) and names the one to fail (FailFile). Right
// before that file's first write the disk is full: the write fails as one on
// a full disk fails (EFBIG, as above), and that failure gives the room back,
// so the files before it, the databases and the files after it are written
// as usual. It says whether and where the write it refused fell (RefusedAt):
// the room is gone for the whole process while that write is made, so a
// write another thread makes meanwhile may be the one refused. The writes of
// a file are those the writer makes on its thread after the file started
// and before it is synced, the files started after it written and synced
// first (a file opened first and written last is known as well).
// One lives at a time (it holds the file writer's test seam,
// data::SetFileCallHook).
class DiskFullForOneFile {
  public:
    // Where a refused write fell when it was no file writer's write of a
    // numbered file (a database's, a file written another way).
    static constexpr int kElsewhere = -1;

    DiskFullForOneFile() {
        ::getrlimit(RLIMIT_FSIZE, &room_);
        struct sigaction refused {};
        refused.sa_handler = &GiveRoomBack;
        sigemptyset(&refused.sa_mask);
        EXPECT_EQ(::sigaction(SIGXFSZ, &refused, &oldAction_), 0);
        data::SetFileCallHook(&FileCall);
    }
    ~DiskFullForOneFile() {
        data::SetFileCallHook(nullptr);
        FailFile(0);
        ::sigaction(SIGXFSZ, &oldAction_, nullptr);
    }
    DiskFullForOneFile(const DiskFullForOneFile&) = delete;
    DiskFullForOneFile& operator=(const DiskFullForOneFile&) = delete;

    // From now on the first write of the file numbered n fails (none for
    // 0), and RefusedAt starts again.
    void FailFile(int n) {
        target_ = n;
        refusedAt_ = 0;
        ::setrlimit(RLIMIT_FSIZE, &room_);
    }
    // Where the write refused since FailFile fell: the number of the file
    // whose write it was, kElsewhere, or 0 while none was refused.
    int RefusedAt() const { return refusedAt_; }
    // The file writer started the file the test numbers n on the calling
    // thread (file 1 begins a new count there: the files before are
    // forgotten).
    static void FileStarted(int n) {
        if (n == 1) depth_ = 0;
        if (depth_ == kOpenFiles) {
            std::copy(started_ + 1, started_ + kOpenFiles, started_);
            --depth_;
        }
        started_[depth_++] = n;
    }

  private:
    static constexpr int kOpenFiles = 16;

    // Each call that changes a file, announced by the writer on its thread
    // right before it makes it: a write is the file's started last and not
    // yet synced there.
    static void FileCall(const char* call, int /*fd*/) {
        if (std::strcmp(call, "write") != 0) {
            writing_ = 0;
            if (std::strcmp(call, "fsync") == 0 && depth_ > 0) --depth_;
            return;
        }
        writing_ = depth_ > 0 ? started_[depth_ - 1] : kElsewhere;
        if (writing_ == target_ && refusedAt_ == 0) {
            rlimit full = room_;
            full.rlim_cur = 0;
            ::setrlimit(RLIMIT_FSIZE, &full);
        }
    }
    static void GiveRoomBack(int) {
        const int error = errno; // the failed write's, which its caller reads
        ::setrlimit(RLIMIT_FSIZE, &room_);
        refusedAt_ = writing_ > 0 ? writing_ : kElsewhere;
        errno = error;
    }

    static inline rlimit room_{};
    static inline std::atomic<int> target_{0};
    static inline std::atomic<int> refusedAt_{0};
    // The files started on a thread and not yet synced, the last on top,
    // and the one whose write the thread makes now (0: none).
    static inline thread_local int started_[kOpenFiles] = {};
    static inline thread_local int depth_ = 0;
    static inline thread_local int writing_ = 0;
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
