#pragma once
#include "core/sqlparams.h"
#include "core/money.h"
#include "documents/postingoutcome.h"

#include <QString>

// Opening stock: goods already on hand when the business starts, put into a
// warehouse with a quantity and a unit cost, without a document. Stock moves
// as by a receipt (warehouse row, total stock and its average cost, the
// month's row of the warehouse counting it as purchases) and the movement
// list gets one "期初建账" row.
namespace OpeningStock {

inline const QString SupplierCaption = QStringLiteral("期初建账");

struct Entry {
    QString warehouseSn;
    QString goodsSn;
    Money quantity;
    Money cost;
    QString operatorName;
};

// True once the goods stands on a purchase receipt line: its opening values
// are final from then on.
bool hasBusiness(const QString &goodsSn);

// Puts the goods into the warehouse: done, or refused with the refusal or the
// failure and nothing written.
Documents::PostingOutcome add(const Entry &e);
// Overwrites the quantity and cost of the goods' opening row in the
// warehouse; the total stock, its average cost and the month's row move by
// the difference to what the row held.
Documents::PostingOutcome correct(const Entry &e);

// The statements of the window's grids, values bound.
// Enabled goods (the discount item left out) without stock in the warehouse;
// classSn empty = every class, else that class only.
QString unstockedGoodsSql(const QString &warehouseSn, const QString &classSn, Params *params);
// The warehouse's stock rows; `ggsn` is not empty for goods that had business.
QString stockSql(const QString &warehouseSn, Params *params);
// The class tree's rows (the root left out).
QString classTreeSql();

}
