#pragma once
#include <QString>

// What a purchase amount counts, as the windows' tips say it. A write-off
// granted when a receipt is paid (付款时的优惠) lowers the receipt's
// payable and raises its discount; the lines stay as they were received.
// So every figure read from the receipts' payable has it taken off, and
// every figure summed from goods lines (the movement list, the document
// lines) has not. A discount granted when the receipt was saved stands on
// its lines as the discount goods' line, and both kinds of figure count it.
namespace PurchaseAmounts {

// Sums of the receipts' payable, net of purchase returns.
inline const QString PayableTip = QStringLiteral("进货单应付金额减采购退货金额，已扣付款时的优惠");
// The payable of each document in a list of receipts, returns and payments.
inline const QString DocumentPayableTip = QStringLiteral("单据的应付金额：进货单已扣付款时的优惠，退货单为负");
// Sums of goods lines, net of purchase returns.
inline const QString LinesTip = QStringLiteral("进货单上的商品金额减采购退货金额，未扣付款时的优惠");
// Goods lines one by one.
inline const QString LineTip = QStringLiteral("单据上的商品金额，未扣付款时的优惠");
// Sums of goods lines that leave the discount goods' lines out.
inline const QString GoodsOnlyTip = QStringLiteral("进货单上的商品金额减采购退货金额，未扣进货时和付款时的优惠");

}
