#pragma once
#include "core/membersettlement.h"
#include "core/money.h"

#include <QList>
#include <QString>

// A member's debt and its wholesale sales' parts, kept by record; the
// messages of a member's account. Inside the posting's transaction; throws
// DbError.
namespace Ledger {

class MemberBook;

inline const QString DebtBeyondSalesMessage =
    QStringLiteral("会员欠款超出其批发销售单的未付金额，不能保存！");

// What one document put on a member's balance for its sales to settle, or
// took off it: the money received (a member's payment), card value (a
// top-up, a transfer in, a cash-back, an overpayment put on the card, a
// return put on the card, a payment's bonus at the card type's factor), card
// value taken off by a document that is not a wholesale sale (a counter sale
// paid from the card, a transfer out), and the sale a payment was taken for.
// Nothing put or taken: an empty document.
struct MemberCredit {
    QString document;
    QString day; // yyyy-MM-dd, the document's place in the order with its posting
    Money money;
    Money card;
    QString forSale;
    Money debit;
    // A member's payment's write-off: the amount let go, placed by the rule
    // after its money and bonus (Settlement::Event::writeOff). The posting
    // keeps it as its voucher's write-off row with no sale; the rows it
    // makes take it off the sales' payables and put it on the balance.
    Money writeOff;
};
inline const MemberCredit NoCredit{};
// Card value put on the member's card (negative: taken off) by its latest
// member journal row (jxc_hyxf: a top-up, a transfer), which names the credit.
MemberCredit journalCredit(const QString &memberSn, const QString &day, Money card);

// Whether a member payment's write-off is placed by the settlement (it keeps
// its write-off rows in jxc_hyjs); an earlier build fixed a write-off on the
// sales its rows name, where it stays until the payment is deleted.
bool writeOffPlacedBySettlement(const QString &voucherNo);

// A money row of a settling document on a sale that a settlement changed.
struct SettlementChange {
    QString document;
    QString saleNo;
    Money change; // negative: the sale gave money back
    QString day;  // the settling document's
};

// A debt no sale can carry left on the balance alone, or refused.
enum class UncarriedDebt { Stays, Refused };

// What settled each of a member's wholesale sales is a row of jxc_hyjs, made
// by the one rule of core/membersettlement.h. Called by every posting that
// moves a member's balance, after its own rows are written: `credit` is what
// the posting put there or took off (the posting's wholesale sale takes its
// place by itself). The rule runs from the posting's place in the order:
// after the last document it settles the posting alone; dated back, the
// documents after it settle again. A sale's received amount `ls_sfje` is the
// money taken with it (`pos_xj`) plus its rows, its stored-value part
// `pos_czk` its card rows; the rest is open, and the open amounts sum to what
// the balance is below zero. Each payment's allocation rows (jxc_fkmx) and
// the sales' notes follow its money rows. A debt none of the sales can carry
// throws Refusal(DebtBeyondSalesMessage) when `uncarried` refuses it. A
// sale whose cash-back and points depend on whether the card paid its rest
// earns the way the settlement says, through `book`, the posting's. The
// walk-in member keeps no account and is left alone.
QList<SettlementChange> respreadMemberDebt(MemberBook &book, const QString &memberSn, const MemberCredit &credit,
                                          UncarriedDebt uncarried);

// The order the member's credits settle its wholesale sales in, oldest
// first (core/membersettlement.h), for the sale header `alias`: by the place
// of the sale's own settlement row, a sale without one from the start of its
// day, the number last. The join adds that row as `js`; the place is two
// columns (day, order), the order three. The settlement walks the sales in
// it and every list of a member's open sales shows them in it.
QString settlePlaceJoinSql(const QString &alias);
QString settlePlaceSql(const QString &alias);
QString settleOrderSql(const QString &alias);

// The stored-value part of the sale header `alias` as an SQL expression, the
// one every reader of a sale's parts uses: a counter sale's card payment, a
// wholesale sale's card rows (negative: an overpayment put on the card).
// Money taken with the sale (`pos_xj`) + money rows + stored-value part +
// open = payable on every sale.
QString storedValuePartSql(const QString &alias);
// The same of the receipt voucher `alias` (jxc_khfk): the money a member's
// payment put on the card (its unallocated amount `kf_fkje`, received when
// paid), negative as put on the card; a customer's voucher has none. Its
// money `kf_fkje` + this part is what it settled of the member's documents,
// so the card's later spending is not received again.
QString voucherCardPartSql(const QString &alias);

// What a member's credit not yet posted would settle, the rule run from the
// place its posting would take (`credit.day`, after every document of that
// day) as the posting runs it, the documents after that place settling
// again: the rows the credit itself makes, in the order the rule makes them
// (its `document` may be empty: not numbered yet), and the card, what the
// balance holds beyond the open sales, just before the credit at its place
// and just after it, whatever later documents take from it. Reads only.
struct CreditWalk {
    QList<Settlement::Row> rows;
    Money cardBefore, cardAfter; // 0 where the balance holds none
};
CreditWalk walkMemberCredit(const QString &memberSn, const MemberCredit &credit);

// A document taken back: its own rows go, and the rule runs again from its
// place, as if it had never been posted; the sales its money had settled and
// by how much come back, for their notes. Called by a deletion once the
// document's own rows and the balance are taken back.
struct SettledPart {
    QString saleNo;
    Money amount;
};
QList<SettledPart> takeBackMemberSettlements(MemberBook &book, const QString &memberSn, const QString &documentNo,
                                             UncarriedDebt uncarried);

// A member's sale note with a payment's part on it said as the records say:
// "day:number收款m元" replaced, added or (amount 0) taken out.
QString noteWithPayment(const QString &note, const QString &day, const QString &voucherNo, Money amount);
// A note with an addition after it, parted from what came before, cut to
// `limit` characters from the front (the newest matter most).
QString appendNote(const QString &note, const QString &addition, int limit);

// The walk-in member keeps no account: a sale to it settles in full, a
// return to it pays back in full.
inline const QString WalkInOwingMessage = QStringLiteral("无卡客户不能欠款，请选择优惠！");
inline const QString WalkInPartRefundMessage = QStringLiteral("无卡客户退货须全额退款！");
// A member's return pays back at most its amount; the rest goes onto the
// member's balance.
inline const QString RefundAboveDueMessage = QStringLiteral("退款金额不能大于退货金额！");

}
