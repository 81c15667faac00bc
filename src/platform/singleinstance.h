#pragma once
#include <QString>
#include <memory>

class QLockFile;

// Keeps a second copy of the program from running on the same data folder.
class SingleInstance {
public:
    enum class Outcome {
        Acquired,        // this copy runs
        OtherCopyRuns,   // another living process holds the lock
        OtherCopyCloses, // it does, and is closing (its quit has begun)
        CannotWrite,     // the lock file cannot be written (full disk, read-only folder)
    };

    explicit SingleInstance(const QString &dataDir);
    ~SingleInstance();
    Outcome acquire();
    // Marks this process's copy (the one that acquired its lock) as closing,
    // so that a start meanwhile can say so; no effect when none holds it.
    static void markClosing();

private:
    std::unique_ptr<QLockFile> m_lock;
    QString m_closingFile;
    bool m_held = false;
};
