#pragma once
// The 备注 column of the accounts windows' document and voucher lists: a
// voucher's note ("￥130.00已核销到XS240504010001") reads whole.
#include <QString>

class QilanGrid;

namespace WlzwNote {

// The column takes the room the others leave in the list, and each of its
// cells shows its whole text as a tool tip (an empty cell none).
void showWhole(QilanGrid *grid, const QString &field);

// The line under the list that tells the current document, with its whole
// note after it: what the column has no room for at a shop's figures.
QString detailLine(const QString &document, const QString &note);

}
