#pragma once
#include "core/money.h"

#include <QList>
#include <QString>

// A member's debt and its wholesale sales' parts, kept by record; the
// messages of a member's account. Inside the posting's transaction; throws
// DbError.
namespace Ledger {

inline const QString DebtBeyondSalesMessage =
    QStringLiteral("会员欠款超出其批发销售单的未付金额，不能保存！");

// What one document put on a member's balance for its sales to settle: the
// money received (a member's payment) and card value (a top-up, a transfer
// in, a cash-back, a return put on the card, a payment's bonus at the card
// type's factor), and the sale a payment was taken for. Nothing credited:
// an empty document.
struct MemberCredit {
    QString document;
    QString day; // yyyy-MM-dd, the document's place in the order with its number
    Money money;
    Money card;
    QString forSale;
};
inline const MemberCredit NoCredit{};
// Card value put on the member's card by its latest member journal row
// (jxc_hyxf: a top-up, a transfer in), which names the credit.
MemberCredit journalCredit(const QString &memberSn, const QString &day, Money card);

// A money row of a settling document on a sale that a re-spread changed.
struct SettlementChange {
    QString document;
    QString saleNo;
    Money change; // negative: the sale gave money back
};

// A debt no sale can carry left on the balance alone, or refused.
enum class UncarriedDebt { Stays, Refused };

// What settled each of a member's wholesale sales is a row of jxc_hyjs. The
// member's documents settle its sales in one order, by date then by the
// order they were posted in: a sale first takes what the balance holds
// (card value, the sale's own row); each credit then settles the sale a
// payment was taken for, a debt no sale carries, and the oldest open sales,
// in that order, and what is left stays on the card. A sale's received amount
// `ls_sfje` is the money taken with it (`pos_xj`) plus all its rows, its
// stored-value part `pos_czk` its card rows; the rest is open, and the open
// amounts sum to what the balance is below zero. Changes the balance made
// outside these documents (a counter sale paid from the card, a balance
// brought in) count as made before them.
//
// Called by every posting and deletion that moves a member's balance, after
// its own rows are written: `credit` is what the posting put there (the
// posting's sale takes its place by itself), and a deletion first forgets
// its document's rows. The rows after the change are made again from the
// live documents, so the figures depend on which documents stand, never on
// the order they came in; each payment's allocation rows (jxc_fkmx) follow
// its money rows. A debt none of the sales can carry throws
// Refusal(DebtBeyondSalesMessage) when `uncarried` refuses it (a payment
// taken back whose money was spent since). The walk-in member keeps no
// account and is left alone.
QList<SettlementChange> respreadMemberDebt(const QString &memberSn, const MemberCredit &credit, UncarriedDebt uncarried);

// The stored-value part of the sale header `alias` as an SQL expression, the
// one every reader of a sale's parts uses: a counter sale's card payment, a
// wholesale sale's card rows (negative: an overpayment put on the card).
// Money taken with the sale (`pos_xj`) + money rows + stored-value part +
// open = payable on every sale; a sale of an older set reads at most what it
// received beyond the money taken with it.
QString storedValuePartSql(const QString &alias);

// A settling document taken back: its own rows go (a sale's with the parts
// fixed on it), the sales after it in the order settle again from the
// documents that stand, as respreadMemberDebt says; the sales its money had
// settled and by how much come back, for their notes. Called by a deletion
// once the document's own rows and the balance are taken back.
struct SettledPart {
    QString saleNo;
    Money amount;
};
QList<SettledPart> takeBackMemberSettlements(const QString &memberSn, const QString &documentNo, UncarriedDebt uncarried);

// The walk-in member keeps no account: a sale to it settles in full, a
// return to it pays back in full.
inline const QString WalkInOwingMessage = QStringLiteral("无卡客户不能欠款，请选择优惠！");
inline const QString WalkInPartRefundMessage = QStringLiteral("无卡客户退货须全额退款！");
// A member's return pays back at most its amount; the rest goes onto the
// member's balance.
inline const QString RefundAboveDueMessage = QStringLiteral("退款金额不能大于退货金额！");

}
