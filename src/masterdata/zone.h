#pragma once
#include "core/lookup.h"

#include <QString>

class QueryModel;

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
// Opens every region, in the order added.
void openList(QueryModel &into);
// The drop-down list of the regions by name, a blank item first.
ComboSource names();

} // namespace Zone
