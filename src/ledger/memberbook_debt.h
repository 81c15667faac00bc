#pragma once
#include "core/membersettlement.h"
#include "core/money.h"

#include <QList>
#include <QString>

// A member's debt and its wholesale sales' parts, kept by record; the
// messages of a member's account. Inside the posting's transaction; throws
// DbError.
class TF_DataModule;
namespace FastQuery {
class KeptStatement;
}

namespace Ledger {

class MemberBook;

// Said when taking a document back would leave the member owing more than
// its wholesale sales carry: card value it gave has been spent since, by a
// sale or by a transfer to another member, and the operator is told both
// ways of giving it back.
inline const QString DebtBeyondSalesMessage =
    QStringLiteral("删除后会员欠款将超出其批发销售单的未付金额，不能删除！请先在往来账务(客户)中删除用去这笔储值卡金额的销售单（前台销售或批发销售），"
                   "或在会员管理中用会员转账把转出的储值卡金额转回。");

// The numbers the member's latest `count` member journal rows (jxc_hyxf: a
// top-up, a transfer) stand under as the member's documents, oldest first.
QStringList journalDocuments(const QString &memberSn, int count = 1);

// Whether a member payment's write-off is placed by the settlement (it keeps
// its write-off rows in jxc_hyjs); an earlier build fixed a write-off on the
// sales its rows name, where it stays until the payment is deleted.
bool writeOffPlacedBySettlement(const QString &voucherNo);

// A member payment's write-off over the member's whole debt (not for one
// sale) lowers the profit of the payment's day by what it takes off: moved
// by `more` taken off (negative: given back) on `dm`'s connection, with its
// voucher's write-off rows. The postings' replay and the bring-up both move
// it here.
void moveWriteOffProfit(TF_DataModule &dm, const Settlement::Event &payment, Money more);

// A write-off placed on a sale: `amount` taken off its payable `ls_yfje`
// and added to its discount `ls_yhje` (negative: given back), through
// `statement` on `dm`'s connection. The postings' replay and the bring-up
// both move a sale's write-off here.
void moveWriteOffOnSale(TF_DataModule &dm, FastQuery::KeptStatement &statement, const QString &saleNo, Money amount);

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
// moves a member's balance, once its own rows are written: `posted` are the
// numbers of the documents it wrote (a top-up's or a transfer's from
// journalDocuments), read from their tables by the one reader of the
// member's documents (Settlement::readNamed) as every other document is; one
// that moves nothing settles nothing. The rule runs from the posting's
// place in the order: after the last document it settles the posting alone;
// dated back, the documents after it settle again. A sale's received amount
// `ls_sfje` is the money taken with it (`pos_xj`) plus its rows, its
// stored-value part `pos_czk` its card rows; the rest is open, and the open
// amounts sum to what the balance is below zero. Each payment's allocation
// rows (jxc_fkmx) and the sales' notes follow its money rows; a payment's
// money put on the card is added to its voucher's unallocated amount. A debt
// none of the sales can carry throws Refusal(DebtBeyondSalesMessage) when
// `uncarried` refuses it. A sale whose cash-back and points depend on whether
// the card paid its rest earns the way the settlement says, through `book`,
// the posting's. The walk-in member keeps no account and is left alone.
QList<SettlementChange> respreadMemberDebt(MemberBook &book, const QString &memberSn, const QStringList &posted,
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

// A member's payment not yet saved, as its window shows it: the day its
// money comes, the money, the card type's bonus on it, the sale it is taken
// for and what it lets go.
struct PaymentToCome {
    QString day; // yyyy-MM-dd
    Money money, bonus;
    QString forSale;
    Money writeOff;
};

// What a member's payment not yet posted would settle, the rule run from the
// place its posting would take (`p.day`, after every document of that
// day) as the posting runs it, the documents after that place settling
// again: the rows the payment itself makes, in the order the rule makes them
// (their document empty: not numbered yet), and the card, what the
// balance holds beyond the open sales, just before the payment at its place
// and just after it, whatever later documents take from it. Reads only.
struct CreditWalk {
    QList<Settlement::Row> rows;
    Money cardBefore, cardAfter; // 0 where the balance holds none
};
CreditWalk walkMemberPayment(const QString &memberSn, const PaymentToCome &p);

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
