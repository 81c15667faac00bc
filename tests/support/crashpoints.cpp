#include "crashpoints.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// The file calls are taken over for the whole test program while it is
// linked with this file: each forwards to the C library's own, and in the
// child of an EveryStep first sets the folder's files aside.
namespace {
constexpr int FinishedCode = 78, LostCode = 79;
std::atomic<bool> g_counting{false}; // only ever set in a child
// One step at a time, its call included: a thread of the work writing while
// another's step is set aside would leave files no kill could.
std::recursive_mutex g_order;
int g_steps = 0;
std::string g_folder, g_aside;

template <typename F>
F real(const char *name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

ssize_t realWrite(int fd, const void *buf, size_t n)
{
    static const auto f = real<ssize_t (*)(int, const void *, size_t)>("write");
    return f(fd, buf, n);
}

bool copyFile(int from, int to)
{
    static char buffer[1 << 16]; // g_order is held
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = realWrite(to, buffer + done, size_t(got - done));
            if (put < 0 && errno != EINTR)
                return false;
            done += put > 0 ? put : 0;
        }
    }
}

// The folder's files as they stand now, into a folder named by the step.
// Only calls that are not counted are used, so setting aside is no step of
// its own. Anything amiss ends the child as lost: a missing file would pass
// for one the kill removed.
void setAside(int step)
{
    const std::string into = g_aside + '/' + std::to_string(step);
    DIR *folder = ::opendir(g_folder.c_str());
    if (::mkdir(into.c_str(), 0700) != 0 || !folder)
        ::_exit(LostCode);
    while (const dirent *e = ::readdir(folder)) {
        struct stat st;
        if (::fstatat(::dirfd(folder), e->d_name, &st, 0) != 0)
            ::_exit(LostCode);
        if (!S_ISREG(st.st_mode))
            continue;
        const int from = ::openat(::dirfd(folder), e->d_name, O_RDONLY | O_CLOEXEC);
        const int to = ::open((into + '/' + e->d_name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (from < 0 || to < 0 || !copyFile(from, to) || ::close(from) != 0 || ::close(to) != 0)
            ::_exit(LostCode);
    }
    ::closedir(folder);
}

class Step {
public:
    Step()
    {
        if (!g_counting.load())
            return;
        m_held = std::unique_lock(g_order);
        if (g_counting.load())
            setAside(++g_steps);
    }

private:
    std::unique_lock<std::recursive_mutex> m_held;
};
}

extern "C" {
ssize_t write(int fd, const void *buf, size_t n)
{
    static const auto f = real<ssize_t (*)(int, const void *, size_t)>("write");
    const Step counted;
    return f(fd, buf, n);
}
ssize_t pwrite(int fd, const void *buf, size_t n, off_t at)
{
    static const auto f = real<ssize_t (*)(int, const void *, size_t, off_t)>("pwrite");
    const Step counted;
    return f(fd, buf, n, at);
}
ssize_t pwrite64(int fd, const void *buf, size_t n, off64_t at)
{
    static const auto f = real<ssize_t (*)(int, const void *, size_t, off64_t)>("pwrite64");
    const Step counted;
    return f(fd, buf, n, at);
}
int fsync(int fd)
{
    static const auto f = real<int (*)(int)>("fsync");
    const Step counted;
    return f(fd);
}
int fdatasync(int fd)
{
    static const auto f = real<int (*)(int)>("fdatasync");
    const Step counted;
    return f(fd);
}
int ftruncate(int fd, off_t size) noexcept
{
    static const auto f = real<int (*)(int, off_t)>("ftruncate");
    const Step counted;
    return f(fd, size);
}
int ftruncate64(int fd, off64_t size) noexcept
{
    static const auto f = real<int (*)(int, off64_t)>("ftruncate64");
    const Step counted;
    return f(fd, size);
}
int rename(const char *from, const char *to) noexcept
{
    static const auto f = real<int (*)(const char *, const char *)>("rename");
    const Step counted;
    return f(from, to);
}
int link(const char *from, const char *to) noexcept
{
    static const auto f = real<int (*)(const char *, const char *)>("link");
    const Step counted;
    return f(from, to);
}
int unlink(const char *path) noexcept
{
    static const auto f = real<int (*)(const char *)>("unlink");
    const Step counted;
    return f(path);
}
}

namespace CrashPoints {

EveryStep::EveryStep(const QString &folder, const std::function<void()> &work)
    : m_folder(folder)
{
    if (!m_aside.isValid())
        return;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        g_folder = QFile::encodeName(folder).toStdString();
        g_aside = QFile::encodeName(m_aside.path()).toStdString();
        g_counting = true;
        try {
            work();
        } catch (...) {
            ::_exit(LostCode);
        }
        const std::lock_guard held(g_order);
        g_counting = false;
        setAside(++g_steps);
        ::_exit(FinishedCode);
    }
    // The work has the folder to itself until it ends: the files laid out
    // for a step are opened and written by the caller.
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == FinishedCode)
        m_last = int(QDir(m_aside.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

Ended EveryStep::layOut(int step)
{
    if (step != m_next || step > m_last)
        return Ended::Lost;
    ++m_next;
    const QDir::Filters files = QDir::Files | QDir::Hidden | QDir::System;
    const QDir folder(m_folder);
    for (const QString &name : folder.entryList(files))
        if (!QFile::remove(folder.filePath(name)))
            return Ended::Lost;
    QDir aside(m_aside.filePath(QString::number(step)));
    for (const QString &name : aside.entryList(files))
        if (!QFile::rename(aside.filePath(name), folder.filePath(name)))
            return Ended::Lost;
    aside.removeRecursively();
    return step == m_last ? Ended::Finished : Ended::Crashed;
}

}
