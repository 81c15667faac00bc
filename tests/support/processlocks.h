#pragma once
// The locks this process holds on a file, as the kernel lists them
// (/proc/locks): a connection's locks on its account set, which a
// descriptor of the file closed outside SQLite would let go of.
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QString>

#include <sys/stat.h>

// -1 when the file or the list cannot be read.
inline int processLocksOn(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray inode = ':' + QByteArray::number(qulonglong(st.st_ino));
    const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid());
    int n = 0;
    for (const QByteArray &line : locks.readAll().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        n += f.size() > 5 && f[4] == pid && f[5].endsWith(inode);
    }
    return n;
}
