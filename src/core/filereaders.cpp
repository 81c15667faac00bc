/*
 * Keeps one process-wide list of stop functions and runs them for a path.
 */
#include "core/filereaders.h"

#include <QList>
#include <QMutex>

namespace FileReaders {

namespace {
QMutex g_listLock;
QList<Stop> &list()
{
    static QList<Stop> stops; // under g_listLock
    return stops;
}
}

void add(Stop stop)
{
    QMutexLocker lock(&g_listLock);
    if (!list().contains(stop))
        list().append(stop);
}

void stopAll(const QString &path)
{
    QList<Stop> stops;
    {
        QMutexLocker lock(&g_listLock);
        // Copied so that a stop waiting for its worker doesn't hold up add().
        stops = list();
    }
    for (Stop stop : std::as_const(stops))
        stop(path);
}

}
