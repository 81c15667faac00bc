#include "crashpoints.h"

#include <atomic>
#include <cstdio>
#include <dlfcn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// The file calls are taken over for the whole test program while it is
// linked with this file: each forwards to the C library's own, and in a
// child of runCrashingAt counts down to the crash first.
namespace {
std::atomic<int> g_stepsLeft{0}; // 0: not counting
constexpr int CrashedCode = 77, FinishedCode = 78;

void step()
{
    if (g_stepsLeft.load() > 0 && g_stepsLeft.fetch_sub(1) == 1)
        ::_exit(CrashedCode);
}

template <typename F>
F real(const char *name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}
}

extern "C" {
ssize_t write(int fd, const void *buf, size_t n)
{
    static const auto f = real<ssize_t (*)(int, const void *, size_t)>("write");
    step();
    return f(fd, buf, n);
}
ssize_t pwrite(int fd, const void *buf, size_t n, off_t at)
{
    static const auto f = real<ssize_t (*)(int, const void *, size_t, off_t)>("pwrite");
    step();
    return f(fd, buf, n, at);
}
ssize_t pwrite64(int fd, const void *buf, size_t n, off64_t at)
{
    static const auto f = real<ssize_t (*)(int, const void *, size_t, off64_t)>("pwrite64");
    step();
    return f(fd, buf, n, at);
}
int fsync(int fd)
{
    static const auto f = real<int (*)(int)>("fsync");
    step();
    return f(fd);
}
int fdatasync(int fd)
{
    static const auto f = real<int (*)(int)>("fdatasync");
    step();
    return f(fd);
}
int ftruncate(int fd, off_t size) noexcept
{
    static const auto f = real<int (*)(int, off_t)>("ftruncate");
    step();
    return f(fd, size);
}
int ftruncate64(int fd, off64_t size) noexcept
{
    static const auto f = real<int (*)(int, off64_t)>("ftruncate64");
    step();
    return f(fd, size);
}
int rename(const char *from, const char *to) noexcept
{
    static const auto f = real<int (*)(const char *, const char *)>("rename");
    step();
    return f(from, to);
}
int link(const char *from, const char *to) noexcept
{
    static const auto f = real<int (*)(const char *, const char *)>("link");
    step();
    return f(from, to);
}
int unlink(const char *path) noexcept
{
    static const auto f = real<int (*)(const char *)>("unlink");
    step();
    return f(path);
}
}

namespace CrashPoints {

Ended runCrashingAt(int step, const std::function<void()> &work)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return Ended::Lost;
    if (child == 0) {
        g_stepsLeft = step;
        work();
        ::_exit(FinishedCode);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return Ended::Lost;
    return WEXITSTATUS(status) == CrashedCode ? Ended::Crashed
        : WEXITSTATUS(status) == FinishedCode ? Ended::Finished
                                              : Ended::Lost;
}

}
