#pragma once
// A list model that can answer a grid's keyword search itself while the
// whole of its list is not yet in (the grid's own filter sees only the rows
// already there): it then shows rows of the whole list that hold the key,
// and the grid narrows them as it always does.
#include <QString>
#include <QStringList>

class KeySearchSource {
public:
    virtual ~KeySearchSource() = default;
    // Shows the rows holding the key (lower-cased) in one of the fields; an
    // empty key shows the list's own rows again. True when the rows shown
    // changed (the model was reset, and its grids with it).
    virtual bool searchKey(const QString &lowerKey, const QStringList &fields) = 0;
};
