#pragma once
#include <QString>

// Regions that customers and suppliers are filed under, by name.
namespace Zone {

struct Outcome {
    bool ok = false;
    QString message;
};

// Adds (id 0) or changes a region; a ticked default clears it on every other row.
Outcome save(qint64 id, const QString &name, bool isDefault);
// "" when the region may be deleted, else why not.
QString deleteBlocker(const QString &name);
Outcome remove(qint64 id);

} // namespace Zone
