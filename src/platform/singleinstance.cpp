#include "platform/singleinstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSaveFile>

namespace {
// The copy of this process that holds its lock.
SingleInstance *g_held = nullptr;
QString g_heldClosingFile;

qint64 closingPid(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.readLine(32).trimmed().toLongLong();
}
}

SingleInstance::SingleInstance(const QString &dataDir)
{
    QDir().mkpath(dataDir);
    m_lock = std::make_unique<QLockFile>(QDir(dataDir).filePath(QStringLiteral("qilan.lock")));
    m_lock->setStaleLockTime(0); // a lock is stale only when its process is gone
    // Beside the lock, the process id of a copy whose quit has begun.
    m_closingFile = QDir(dataDir).filePath(QStringLiteral("qilan.closing"));
}

SingleInstance::~SingleInstance()
{
    if (!m_held)
        return;
    QFile::remove(m_closingFile);
    if (g_held == this) {
        g_held = nullptr;
        g_heldClosingFile.clear();
    }
}

SingleInstance::Outcome SingleInstance::acquire()
{
    if (m_lock->tryLock(0)) {
        // A mark left by a copy that was killed while closing.
        QFile::remove(m_closingFile);
        m_held = true;
        g_held = this;
        g_heldClosingFile = m_closingFile;
        return Outcome::Acquired;
    }
    // Only a lock held by a living process means another copy: a lock file
    // that could not be made is the folder's fault and must be said.
    if (m_lock->error() != QLockFile::LockFailedError)
        return Outcome::CannotWrite;
    qint64 holder = 0;
    QString host, app;
    if (m_lock->getLockInfo(&holder, &host, &app) && holder > 0 && closingPid(m_closingFile) == holder)
        return Outcome::OtherCopyCloses;
    return Outcome::OtherCopyRuns;
}

void SingleInstance::markClosing()
{
    if (!g_held)
        return;
    // Written whole under another name and renamed into place: a start
    // meanwhile never meets it empty (and so ends without a word).
    QSaveFile f(g_heldClosingFile);
    if (f.open(QIODevice::WriteOnly))
        f.write(QByteArray::number(QCoreApplication::applicationPid()) + '\n');
    f.commit();
}
