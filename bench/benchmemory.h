#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>

// The high-water mark of this process's resident memory in MiB (VmHWM: from
// the start of the process, or from the last benchResetPeak()); -1 unknown.
inline double benchPeakMib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// Starts the high-water mark afresh from the memory in use now.
inline void benchResetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}
