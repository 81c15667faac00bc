#pragma once
#include "core/money.h"

#include <QList>
#include <QString>

// One goods line of any document: receipts, returns, sales, transfers,
// losses and overflows, split products and bundle components, and the
// operator's staged rows of a goods picker.
namespace Documents {

// The built-in goods that carries a document's discount. It is never stock:
// it has a line and a movement row, and no stock row ever moves for it.
inline const QString DiscountGoodsSn = QStringLiteral("00000000");

struct DocumentLine {
    QString goodsSn;
    Money price;    // unit price; the unit cost of a split product or bundle component
    Money quantity;
    Money amount;   // price × quantity unless the kind says otherwise
    QString operatorName; // who entered the line; empty: the document's operator
    qint64 draftId = 0;   // its row in the draft (or staged) table, 0 when it has none
    Money discountRate = Money::fromInt(1); // sales kinds: 1 = none
    Money fullAmount;                        // sales kinds: the amount before the line's discount
    QString warehouseSn; // split products and bundle components: the line's own warehouse
    QString note;        // loss and overflow lines

    // Read with the line for showing it; never written by a posting.
    QString goodsName, mnemonic, unit, spec, colour;

    bool isDiscount() const { return goodsSn == DiscountGoodsSn; }
    // price × quantity, for the kinds whose amount is not entered.
    Money extended() const { return price * quantity; }
};

using DocumentLines = QList<DocumentLine>;

// Whether lines read from a table take the goods' names for showing them; a
// posting, which takes the goods' columns from its own read, needs none.
enum class GoodsNames { With, Without };

// Sum of the line amounts, the discount goods left out.
Money payableOf(const DocumentLines &lines);
// The lines with amount = price × quantity, for the kinds whose amount is
// not entered (split products, bundle components).
DocumentLines withExtendedAmounts(DocumentLines lines);
// Sum of the line quantities, the discount goods left out: it is never stock,
// so no stock, month, day or sold quantity counts it, whatever it carries.
Money quantityOf(const DocumentLines &lines);

}
