#pragma once
// A table's row whole on its page, whatever the template (report.cpp's and
// reportpages.cpp's own helper).
#include <QList>

#include <functional>

class QTextDocument;
class QTextTable;

namespace ReportPages {

// Qt's layout of a table in pages breaks a row between its lines where the
// page ends (it moves a row only when none of its cells' first lines fits).
// This moves each such row whole to the next page, as a list's pages do:
// the row before it is made to reach the page's foot (its cells' bottom
// padding), as Qt stretches a row whose next one it moved; the first row
// under a table's heading takes the table along. A row taller than a page
// stays broken between its lines. Rows of cells that
// span rows move together. The document is laid out again after each row
// moved, in the order of the pages, so a row is judged where the rows
// before it have come to stand; `stop`, asked before each, ends it (-1
// then, else the number of rows moved). The document must be laid out in
// pages (its page size's height).
// `moves`, when given, hears each move: the table, the row made taller and
// by how much (row -1: the table moved to the next page).
struct RowMove {
    int table = 0; // among the document's tables, in the order of their text
    int row = -1;
    double by = 0;
};
// `lastPage`: only rows that start on it or before are moved (-1: all).
int keepRowsWhole(QTextDocument &doc, const std::function<bool()> &stop = {}, QList<RowMove> *moves = nullptr,
                  int lastPage = -1);
// Whether its pages break a row that keepRowsWhole would move (a look, no layout).
bool anyRowBroken(QTextDocument &doc);
// Where a table stands among the document's tables (RowMove::table); -1 for none.
int tableIndex(const QTextDocument &doc, const QTextTable *table);
// Makes each row `moves` names as much taller (a table moved), as
// keepRowsWhole moved them, in one edit.
void applyRowMoves(QTextDocument &doc, const QList<RowMove> &moves);

}
