#pragma once

// A disk whose fsync fails on demand: a SQLite VFS that forwards everything
// to the real one and makes xSync return an I/O error (or, with diskFull, a
// full disk: ENOSPC from fsync) while failing is on.
// Connections opened while it is installed use it.
class FailingSync {
public:
    FailingSync();  // installs it as the default VFS
    ~FailingSync(); // puts the real one back
    FailingSync(const FailingSync &) = delete;
    FailingSync &operator=(const FailingSync &) = delete;
    void setFailing(bool on, bool diskFull = false);
};
