#pragma once
#include <QString>
#include <memory>

class QLockFile;

// Keeps a second copy of the program from running on the same data folder.
class SingleInstance {
public:
    enum class Outcome {
        Acquired,      // this copy runs
        OtherCopyRuns, // another living process holds the lock
        CannotWrite,   // the lock file cannot be written (full disk, read-only folder)
    };

    explicit SingleInstance(const QString &dataDir);
    ~SingleInstance();
    Outcome acquire();

private:
    std::unique_ptr<QLockFile> m_lock;
};
