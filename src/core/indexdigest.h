#pragma once
// The SQL functions through which the whole-file check compares an index
// with its table, each read once in its own order:
//   qilan_table_digests(layout, v1, v2, ...) over a table's rows, and
//   qilan_index_digest(order, v1, v2, ...) over an index's entries
// (what each gives is told where they are made).
#include <QString>

struct sqlite3;

namespace IndexDigest {

// Adds both functions to the connection; false (SQLite's error on it) when
// it cannot.
bool addTo(sqlite3 *db);
// How an index orders a column, one letter each: its collation ('b' BINARY,
// 'n' NOCASE, 'r' RTRIM), upper case when the column sorts descending.
char orderLetter(const QString &collation, bool descending);

}
