#pragma once
#include "core/money.h"

#include <QList>
#include <QString>

// A member's debt and its wholesale sales' open amounts, kept equal; the
// messages of a member's account. Inside the posting's transaction; throws
// DbError.
namespace Ledger {

// A wholesale sale whose received amount the re-spread changed.
struct SaleSettlement {
    QString saleNo;
    Money rise; // ls_sfje after less before; negative when the sale reopened
};

inline const QString DebtBeyondSalesMessage =
    QStringLiteral("会员欠款超出其批发销售单的未付金额，不能保存！");

// What a member owes is its stored balance below zero, and nothing else. This
// puts that debt on the member's wholesale sales, newest first, each carrying
// at most what it left unpaid (payable less the money taken with it), so that
// money paid settles the oldest sales first; every other wholesale sale of the
// member reads as received in full. Called by every posting and deletion that
// moves a member's balance, after its own rows are written. A debt no sale can
// carry (a balance brought in below zero, say) stays on the balance alone;
// where the caller's change made it (`refuseUncarried`: a payment taken back
// whose money was spent since) it throws Refusal(DebtBeyondSalesMessage). The
// walk-in member keeps no account and is left alone.
//
// A sale's received amount is the money taken with it (`pos_xj`), the money
// received on it later, and the stored value's part (`pos_czk`). `source`
// says which the caller's change moved: a member's payment or its deletion
// moves money, everything else (a cash-back, a transfer, a top-up, a return
// put on the card, a deletion of one of them) the stored value. A sale that
// settles takes the rise in that part; one that reopens gives back that part
// first and the other only for what that part does not hold, so that money +
// stored value + owed = payable on every sale at every moment.
enum class SpreadSource { StoredValue, Money };

// The stored-value part of the sale header `alias` as an SQL expression, the
// one every reader of a sale's parts uses (sales/salepaidparts.h says how
// the parts are kept).
QString storedValuePartSql(const QString &alias);
QList<SaleSettlement> respreadMemberDebt(const QString &memberSn, bool refuseUncarried = false,
                                         SpreadSource source = SpreadSource::StoredValue);

// The walk-in member keeps no account: a sale to it settles in full, a
// return to it pays back in full.
inline const QString WalkInOwingMessage = QStringLiteral("无卡客户不能欠款，请选择优惠！");
inline const QString WalkInPartRefundMessage = QStringLiteral("无卡客户退货须全额退款！");
// A member's return pays back at most its amount; the rest goes onto the
// member's balance.
inline const QString RefundAboveDueMessage = QStringLiteral("退款金额不能大于退货金额！");

}
