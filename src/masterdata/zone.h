#pragma once
#include "core/lookup.h"
#include "documents/postingoutcome.h"

#include <QString>

class QueryModel;

// Regions that customers and suppliers are filed under, by name.
namespace Zone {

// Adds (id 0) or changes a region; a ticked default clears it on every other row.
Documents::PostingOutcome save(qint64 id, const QString &name, bool isDefault);
// "" when the region may be deleted, else why not.
QString deleteBlocker(const QString &name);
Documents::PostingOutcome remove(qint64 id);
// Opens every region, in the order added.
void openList(QueryModel &into);
// The drop-down list of the regions by name, a blank item first.
ComboSource names();

} // namespace Zone
