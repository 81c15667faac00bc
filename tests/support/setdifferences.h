#pragma once
// What changed between two dumps of an account set (Probe::dumpAll): the
// rows each table lost and gained, as "table\nbefore: …\nafter: …"; "" when
// nothing did. A round trip compares the set before and after with it.
#include <QMap>
#include <QStringList>

inline QString differences(const QMap<QString, QStringList> &before, const QMap<QString, QStringList> &after)
{
    QStringList out;
    for (const QString &table : before.keys() + after.keys()) {
        const QStringList was = before.value(table), now = after.value(table);
        QStringList gone, added;
        for (const QString &r : was)
            if (!now.contains(r))
                gone << r;
        for (const QString &r : now)
            if (!was.contains(r))
                added << r;
        if (!gone.isEmpty() || !added.isEmpty())
            out << table + "\nbefore: " + gone.join("\n") + "\nafter:  " + added.join("\n");
    }
    out.removeDuplicates();
    return out.join("\n");
}
