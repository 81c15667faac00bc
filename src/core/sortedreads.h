#pragma once
// Long lists put in the order of a key in memory, read whole or in
// stretches at once (through readStretches).
#include "core/queryresult.h"

#include <QString>
#include <QVariantList>

#include <atomic>
#include <vector>

struct sqlite3;

namespace SortedReads {

// The order of a list read by readSortedOn: by its key, smallest first or
// largest first.
enum class KeyOrder { Ascending, Descending };
// The rows of a list ordered by a key whose index lies all over the table
// (the goods most purchased first): walking that index costs every row a
// look-up of its own in the table, and a page of the table is read again
// for each of its rows. Instead sql reads the same rows in the order rows
// of equal keys keep (the table's own, page after page) with the key as
// one more column, the last, which is not kept; the rows are then put in
// the key's order here. Keys compare as SQLite compares a column of no
// collation: NULL below every number, numbers by value, texts after them
// and blobs last, each by its bytes; rows of equal keys stay in sql's
// order. So "... order by a.id" with the key a.g_cgpl read here
// descending gives the rows of "... order by a.g_cgpl desc,a.id". Throws
// DbError.
QueryResult readSortedOn(sqlite3 *connection, const QString &sql, const QVariantList &params, KeyOrder order);
// A stretch of such a list: a statement as above and its values.
struct SortedPart {
    QString sql;
    QVariantList params;
};
// The same for a list read in stretches (of the table's order) at once,
// each on a connection of its own to the connection's file, the first on
// this one: put together in their order and sorted as one. Each stretch
// sees the file as it was when its own read began; where another
// connection committed while they were read (they may show two moments),
// or where a connection of its own would not see what this one does (a
// transaction open on it, a set held in memory), the stretches are read
// one after another on this connection in one read transaction. Setting
// *cancel stops the other connections' statements as the connection's own
// (it then throws). Throws DbError.
QueryResult readSortedOn(sqlite3 *connection, const std::vector<SortedPart> &parts, KeyOrder order,
                         const std::atomic<bool> *cancel = nullptr);

}
