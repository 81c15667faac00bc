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

bool SingleInstance::acquire()
{
    return m_lock->tryLock(0);
}
