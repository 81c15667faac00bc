#pragma once
#include <QList>
#include <QString>

// An index spoiled in a database file the way a faulty disk or copy can,
// with every page still well formed, so that SQLite's own checks pass: its
// entries all there but out of order. For files no connection writes (a
// backup), or whose pages were folded into the file before.
namespace IndexPages {
// The leaf pages of the index in key order, walked from its root page;
// empty when the file or the index cannot be read.
QList<int> leaves(const QString &file, const QString &index);
// Swaps the contents of two neighbouring leaves of the index.
bool swapLeaves(const QString &file, const QString &index);
// Swaps two neighbouring cell pointers in a leaf of the index.
bool swapCells(const QString &file, const QString &index);
}
