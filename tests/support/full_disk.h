// A full disk for a test, without mounting anything: while a FullDisk lives,
// no file of this process can grow (RLIMIT_FSIZE of 0). A write that would
// make a file longer fails with EFBIG, as one on a full disk fails with
// ENOSPC (SIGXFSZ, which would end the process, is ignored meanwhile); files
// keep what they hold and can be read. Pipes (the test's output) are not
// files and go on.
#pragma once

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace support {

class FullDisk {
  public:
    FullDisk() {
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit full = old_;
        full.rlim_cur = 0;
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

} // namespace support
