#pragma once
// The list of what reads an account-set file on threads of its own behind
// the windows (the whole-file check, the goods totals' fill). Each kind of
// worker puts its stop on the list when it first starts; closing or
// replacing a file stops them all through the list, so the data layer knows
// none of them by name.
#include <QString>

namespace FileReaders {

// Stops every worker of one kind on the file at `path` and returns once each
// has let go of it (a no-op when none reads it).
using Stop = void (*)(const QString &path);

// Puts `stop` on the list, once however often it is called; any thread.
void add(Stop stop);
// Runs every stop on the list for `path`, in the order they were put on it.
void stopAll(const QString &path);

}
