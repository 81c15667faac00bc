#pragma once
#include <QString>
#include <QTemporaryDir>
#include <functional>

// A program killed at a chosen file step, as kill -9 would leave it: no
// clean-up runs, and what it wrote before stays. A step is a call that
// changes a file (a write, a sync, a truncation, a rename, a link or a
// removal, its own or SQLite's); the caller finds the files as the next
// start would.
namespace CrashPoints {
enum class Ended {
    Crashed,  // the files are as a kill just before the step leaves them
    Finished, // the work ended before it came to the step
    Lost      // the child could not be started or ended otherwise
};

// Every step of one piece of work, killed in turn. The work runs once, to
// its end, in a child process (it must not need the caller's open
// connections); before each of its steps the files of `folder` are set aside.
// A kill -9 just before that step would leave exactly them: every earlier
// call had reached the kernel, and the memory SQLite maps from its -shm file
// is that file's own pages. So the work is not run again up to each step,
// which made the cost of n steps grow with n squared.
class EveryStep {
public:
    EveryStep(const QString &folder, const std::function<void()> &work);
    EveryStep(const EveryStep &) = delete;
    EveryStep &operator=(const EveryStep &) = delete;

    // Puts in `folder` the files as they stood before the work's `step`-th
    // step (counted from 1, asked for in turn) and nothing else.
    Ended layOut(int step);

private:
    QString m_folder;
    QTemporaryDir m_aside;
    int m_last = 0; // the files as the finished work left them; 0: the child was lost
    int m_next = 1;
};
}
