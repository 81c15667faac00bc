#pragma once
// How a worker behind the windows tells that they are at work: a timer on
// the GUI thread beats every BeatMs while that thread runs its events, and
// a beat more than LateMs late means a window is being built or at work;
// so does a worker reading what the operator waits for.
#include <QtGlobal>

#include <chrono>

namespace GuiBeat {

inline constexpr int BeatMs = 20;
inline constexpr qint64 LateMs = 60;

// A steady clock in milliseconds, for the beat's times.
inline qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Whether the last beat, at `lastBeatMs`, is late.
inline bool late(qint64 lastBeatMs) { return nowMs() - lastBeatMs > LateMs; }

// The program's one beat, shared by every worker behind the windows: it
// runs while any of them holds it. A worker calls start() as it begins and
// stop() once as it ends; any thread (the timer lives on the application's).
void start();
void stop();
// Whether the windows are at work: the beat is late, or a worker reads what
// the operator waits for. Never with no application (nothing to come first).
bool windowsBusy();

// Whether a worker reads what the operator waits for.
bool operatorWaits();

// While one lives, on any thread, the operator waits for that thread's work
// (worker.h counts the work so).
class OperatorWaits {
public:
    OperatorWaits();
    ~OperatorWaits();
    OperatorWaits(const OperatorWaits &) = delete;
    OperatorWaits &operator=(const OperatorWaits &) = delete;
};

}
