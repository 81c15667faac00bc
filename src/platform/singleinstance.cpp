#include "platform/singleinstance.h"

#include <QDir>
#include <QLockFile>

SingleInstance::SingleInstance(const QString &dataDir)
{
    QDir().mkpath(dataDir);
    m_lock = std::make_unique<QLockFile>(QDir(dataDir).filePath(QStringLiteral("qilan.lock")));
    m_lock->setStaleLockTime(0); // a lock is stale only when its process is gone
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Outcome SingleInstance::acquire()
{
    if (m_lock->tryLock(0))
        return Outcome::Acquired;
    // Only a lock held by a living process means another copy: a lock file
    // that could not be made is the folder's fault and must be said.
    return m_lock->error() == QLockFile::LockFailedError ? Outcome::OtherCopyRuns : Outcome::CannotWrite;
}
