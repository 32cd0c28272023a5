// A save killed right after its commit: KilledAtFirstRename runs the save in
// a child process (fork) that ends (SIGKILL) just before the file writer's
// first rename, the first file put in place after the rows' commit, as a
// kill or a power cut there leaves it: the rows committed, the prepared
// files and their record beside them. The child uses the parent's open
// connections as they are; the parent's connections read the file anew.
#pragma once

#include "core/data/file_save.h"

#include <csignal>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace support {

// True when the child was killed at the rename (false: it never got there).
inline bool KilledAtFirstRename(const std::function<void()>& save) {
    const pid_t child = ::fork();
    if (child == 0) {
        data::SetFileCallHook([](const char* call, int) {
            if (std::strcmp(call, "rename") == 0) ::kill(::getpid(), SIGKILL);
        });
        save();
        ::_exit(0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return false;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

} // namespace support
