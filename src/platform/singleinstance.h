#pragma once
#include <QString>
#include <memory>

class QLockFile;

// Keeps a second copy of the program from running on the same data folder.
class SingleInstance {
public:
    explicit SingleInstance(const QString &dataDir);
    ~SingleInstance();
    // False when another living process holds the lock.
    bool acquire();

private:
    std::unique_ptr<QLockFile> m_lock;
};
