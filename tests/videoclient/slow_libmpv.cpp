// A libmpv that takes as long to load as a test wants (VIDALKO_LIBMPV names
// it). It needs the real libmpv, whose entry points are found through it, and
// holds one function that is resolved while it loads (an IFUNC): the
// dynamic loader runs the resolver with its locks held, as it holds them the
// whole time libmpv's many libraries are mapped. The resolver says it has
// begun (it creates "slow-libmpv-entered" in the working directory) and
// waits while "slow-libmpv-hold" exists there, a minute at most.
//
// The resolver runs before this library's calls into the C library are
// bound, so it makes its system calls itself (x86-64; elsewhere it does not
// wait, and never says it has begun).
#include <fcntl.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace {

int Answer() {
    return 42;
}

#if defined(__x86_64__)
long Sys(long number, long a, long b, long c, long d) {
    long result;
    register long r10 asm("r10") = d;
    asm volatile("syscall"
                 : "=a"(result)
                 : "a"(number), "D"(a), "S"(b), "d"(c), "r"(r10)
                 : "rcx", "r11", "memory");
    return result;
}
#endif

} // namespace

using AnswerFunction = int (*)();

extern "C" __attribute__((visibility("hidden"))) AnswerFunction ResolveSlowAnswer() {
#if defined(__x86_64__)
    const long fd =
        Sys(SYS_openat, AT_FDCWD, reinterpret_cast<long>("slow-libmpv-entered"), O_CREAT | O_WRONLY, 0644);
    if (fd >= 0) Sys(SYS_close, fd, 0, 0, 0);
    const timespec tick{0, 10'000'000};
    for (int i = 0;
         i < 6000 && Sys(SYS_faccessat, AT_FDCWD, reinterpret_cast<long>("slow-libmpv-hold"), F_OK, 0) == 0;
         ++i)
        Sys(SYS_nanosleep, reinterpret_cast<long>(&tick), 0, 0, 0);
#endif
    return &Answer;
}

extern "C" {
int SlowLibmpvAnswer() __attribute__((ifunc("ResolveSlowAnswer")));
// A pointer to it, bound while the library loads.
__attribute__((used)) int (*const slowLibmpvAnswerAtLoad)() = &SlowLibmpvAnswer;
}
