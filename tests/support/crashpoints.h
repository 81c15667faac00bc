#pragma once
#include <functional>

// A program killed at a chosen file step, as kill -9 would leave it: no
// clean-up runs, and what it wrote before stays. The work runs in a child
// process that dies just before its n-th call that changes a file (a write,
// a sync, a truncation, a rename, a link or a removal, its own or SQLite's);
// the caller then finds the files as the next start would.
namespace CrashPoints {
enum class Ended {
    Crashed,  // the child died at the step
    Finished, // the work ended before it came to the step
    Lost      // the child could not be started or ended otherwise
};
// Steps are counted from 1. The work must not need the caller's open
// connections (the child has its own copy of the process).
Ended runCrashingAt(int step, const std::function<void()> &work);
}
