#pragma once
// The 备注 column of the accounts windows' document and voucher lists: a
// voucher's note ("￥130.00已核销到XS240504010001") reads whole.
class QilanGrid;
class QString;

namespace WlzwNote {

// The column takes the room the others leave in the list, and each of its
// cells shows its whole text as a tool tip (an empty cell none).
void showWhole(QilanGrid *grid, const QString &field);

}
