#include "accounts/partypayment.h"

#include "accounts/accountsql.h"
#include "accounts/voucherallocation.h"
#include "core/codes.h"
#include "core/datamodule.h"
#include "core/membersettlement.h"
#include "core/oplog.h"
#include "documents/postingframe.h"
#include "ledger/memberbook_debt.h"
#include "ledger/memberjournal.h"
#include "ledger/pointsrules.h"
#include "members/storedvalue.h"

#include <QSqlQuery>

#include <algorithm>

namespace PartyPayment {

namespace {

using VoucherAllocation::Allocation;
using VoucherAllocation::Side;

const QString kDay = QStringLiteral("yyyy-MM-dd");
const QString kTopUpKind = QStringLiteral("储值卡续费");

// What a written-off difference takes off the books besides the documents.
enum class WriteOffFigures {
    DayProfitWhenSpread, // sales: a write-off over all the party's sales is profit the day never made
    Purchases,           // purchases: each receipt's day and month buy for less
};

// What sets the parties apart; everything else is written once.
struct Settings {
    Documents::Kind kind;
    const Side &(*side)();
    QString prefix;          // of the voucher numbers
    QString stem;            // of the voucher table's columns ("kf" → kf_sn, kf_fkrq …)
    int cashSign;            // +1: the money comes in; −1: it goes out
    QString journalKind;     // xj_dlx of the cash movement
    QString logKind;         // the log row's text before the number
    QString documentWord;    // what the notes call the documents paid
    QString negativeMessage;
    QString missingMessage;  // the party has no row
    QString partyTable, partyKey, partyName, balanceColumn;
    int owedSign;            // what the party owes = owedSign × its balance
    QString returnTable;     // its returns, which rule a write-off over everything out
    QString seriesCondition; // its own rows where a table holds two series
    bool journalWarehouseWhenSpread; // the cash movement names the warehouse also when spread
    WriteOffFigures writeOffFigures;
};

const Settings &settings(Party party)
{
    static const Settings customer{Documents::Kind::CustomerReceipt,
                                   &VoucherAllocation::customerSales,
                                   QStringLiteral("KF"),
                                   QStringLiteral("kf"),
                                   +1,
                                   QStringLiteral("收款单收款"),
                                   QStringLiteral("客户付款单"),
                                   QStringLiteral("销售单"),
                                   ReceiveNegativeMessage,
                                   NoCustomerMessage,
                                   QStringLiteral("jxc_khxx"),
                                   QStringLiteral("kh_sn"),
                                   QStringLiteral("kh_name"),
                                   QStringLiteral("kh_lwje"),
                                   +1,
                                   QStringLiteral("jxc_xsthd"),
                                   QStringLiteral(" and coalesce(hy_sn,'')=''"),
                                   false,
                                   WriteOffFigures::DayProfitWhenSpread};
    static const Settings supplier{Documents::Kind::SupplierPayment,
                                   &VoucherAllocation::supplierReceipts,
                                   QStringLiteral("GF"),
                                   QStringLiteral("gf"),
                                   -1,
                                   QStringLiteral("付款单付款"),
                                   QStringLiteral("供货商付款单"),
                                   QStringLiteral("采购单"),
                                   PayNegativeMessage,
                                   NoSupplierMessage,
                                   QStringLiteral("jxc_ghsxx"),
                                   QStringLiteral("ghs_sn"),
                                   QStringLiteral("ghs_name"),
                                   QStringLiteral("ghs_lwje"),
                                   -1,
                                   QStringLiteral("jxc_thd"),
                                   QString(),
                                   true,
                                   WriteOffFigures::Purchases};
    static const Settings member{Documents::Kind::CustomerReceipt,
                                 &VoucherAllocation::memberSales,
                                 QStringLiteral("KF"),
                                 QStringLiteral("kf"),
                                 +1,
                                 QStringLiteral("收款单收款"),
                                 QStringLiteral("会员付款单"),
                                 QStringLiteral("销售单"),
                                 ReceiveNegativeMessage,
                                 NoMemberMessage,
                                 QStringLiteral("jxc_hyxx"),
                                 QStringLiteral("hy_sn"),
                                 QStringLiteral("hy_name"),
                                 QStringLiteral("hy_zhje"),
                                 -1,
                                 QStringLiteral("jxc_xsthd"),
                                 QString(),
                                 true,
                                 WriteOffFigures::DayProfitWhenSpread};
    switch (party) {
    case Party::Supplier:
        return supplier;
    case Party::Member:
        return member;
    default:
        return customer;
    }
}

QString yuan(Money m)
{
    return m.toString() + QStringLiteral("元");
}

// The party's name and balance; false when it has no row.
bool readParty(const Settings &s, const QString &partySn, QString &name, Money &balance)
{
    QSqlQuery q = dm().openSelect(QStringLiteral("select %1,coalesce(%2,0) from %3 where %4=?")
                                      .arg(s.partyName, s.balanceColumn, s.partyTable, s.partyKey),
                                  {partySn});
    if (!q.next())
        return false;
    name = q.value(0).toString();
    balance = Money::fromVariant(q.value(1));
    return true;
}

// A write-off over every document would close returns and vouchers that it
// cannot see: not offered to a party with any of its series.
bool writeOffAllowed(const Settings &s, const QString &partySn)
{
    const Side &side = s.side();
    return dm()
        .queryScalar(QStringLiteral("select 1 from %1 where %2=?%3 union select 1 from %4 where %5=?%3 limit 1")
                         .arg(s.returnTable, side.voucherPartyColumn, s.seriesCondition, side.voucherTable,
                              side.voucherPartyColumn),
                     {partySn, partySn})
        .isEmpty();
}

// The party's balance moved as a voucher moves it (a customer's or
// supplier's; a member's balance moves through its journal).
void moveBalance(Party party, Documents::Posting &posting, const QString &partySn, Money change)
{
    if (party == Party::Supplier)
        posting.cash.moveSupplierBalance(partySn, change);
    else
        posting.cash.moveCustomerBalance(partySn, change);
}

void insertVoucher(Party party, Documents::Posting &posting, const Request &r, const QString &number, Money unallocated,
                   const QString &note, Money whole, const QString &documentNo)
{
    // A member's voucher names the member in both party columns. It is
    // dated the day chosen for it, as its number and cash movement are.
    posting.voucher.write(settings(party).side().series,
                          {number, r.date.toString(kDay), r.method, unallocated, note, whole, r.handlerSn,
                           posting.context.operatorName, r.partySn,
                           party == Party::Member ? r.partySn : QString(), documentNo});
}

// The purchases a write-off takes off a receipt's day (dated `day`) and its
// month in its warehouse, as the one-receipt write-off has always done, so
// that a later deletion taking back the receipt's current payable leaves them
// right; a negative amount gives them back.
void writeOffPurchases(Documents::Posting &posting, const QString &day, const QString &warehouseSn, Money writtenOff,
                       const QString &operatorName)
{
    if (writtenOff.isZero())
        return;
    Ledger::DayFigures figures;
    figures.purchaseAmount = -writtenOff;
    posting.day.move(day, figures, operatorName);
    const QString month = day.left(7);
    posting.stock.prepareMonth(month);
    Ledger::MonthFigures m;
    m.value = -writtenOff;
    m.purchaseAmount = -writtenOff;
    posting.stock.moveMonth(month, warehouseSn, m);
}

// A write-off's figures besides the documents: `sign` +1 when written, −1
// when taken back.
void moveWriteOffFigures(const Settings &s, Documents::Posting &posting, const QList<Allocation> &allocations,
                         Money whole, bool spread, const QString &day, int sign)
{
    const QString &op = posting.context.operatorName;
    if (s.writeOffFigures == WriteOffFigures::Purchases) {
        for (const Allocation &a : allocations)
            writeOffPurchases(posting, a.item.day, a.item.warehouseSn, sign > 0 ? a.writtenOff : -a.writtenOff, op);
        return;
    }
    if (!spread || whole.isZero() || day.isEmpty())
        return;
    Ledger::DayFigures profit;
    profit.saleProfit = sign > 0 ? -whole : whole;
    posting.day.move(day, profit, op);
}

// Points on a member's credited value follow the top-up rule in force: a shop
// that gives points on stored-value spending gives none on putting it there.
Money pointsFor(const Documents::PostingContext &context, Money credited)
{
    return Ledger::PointsRules::forTopUp(context.points, credited);
}

// A customer's or supplier's voucher on its documents: spread oldest first,
// or put on one document, the difference settled as chosen.
void allocate(Party party, Documents::Posting &posting, const Request &r, const QString &number, Money P, Money Q,
              const QString &mode)
{
    const Settings &s = settings(party);
    const Side &side = s.side();
    const bool writeOff = mode == QLatin1String("yh");
    const QString day = r.date.toString(kDay);
    const QString paid = side.paidWord;
    if (r.documentNo.isEmpty()) {
        Money left = P;
        QList<Allocation> allocations;
        if (Q > Money())
            allocations = VoucherAllocation::walk(VoucherAllocation::openItems(side, r.partySn), P, writeOff, &left);
        VoucherAllocation::apply(posting.voucher, side, allocations, day, number);
        if (writeOff && Q > P)
            VoucherAllocation::writeOffRest(posting.voucher, allocations, Q - P, number);
        if (writeOff && Q > Money())
            moveWriteOffFigures(s, posting, allocations, Q - P, true, day, +1);
        // Nothing owed, or no document to put it on: the whole voucher is an advance.
        if (allocations.isEmpty())
            insertVoucher(party, posting, r, number, P, QString(), P, QString());
        else
            insertVoucher(party, posting, r, number, left, s.documentWord + QStringLiteral("合计") + paid + yuan(P), P,
                          QString());
        return;
    }
    VoucherAllocation::Item document;
    for (const auto &it : VoucherAllocation::openItems(side, r.partySn))
        if (it.number == r.documentNo)
            document = it;
    if (document.number.isEmpty())
        throw Refusal(QStringLiteral("该单据已没有欠款，不能") + paid + QStringLiteral("！"));
    const bool over = P > Q;
    const bool fromAdvance = mode == QLatin1String("yfk");
    // Credited on the document, and of that what this voucher's money paid.
    const Money credited = over || fromAdvance ? Q : P;
    const Money ownMoney = over ? Q : P;
    const Allocation a{document, credited, writeOff ? Q - P : Money()};
    VoucherAllocation::apply(posting.voucher, side, {a}, day, number);
    if (fromAdvance) // the allocation row of this voucher carries its own money only
        posting.voucher.setAllocated(number, r.documentNo, ownMoney);
    moveWriteOffFigures(s, posting, {a}, a.writtenOff, false, day, +1);
    insertVoucher(party, posting, r, number, over ? P - Q : Money(),
                  QStringLiteral("为") + s.documentWord + r.documentNo + paid + yuan(credited), fromAdvance ? Q : P,
                  r.documentNo);
    if (fromAdvance) {
        // The draw belongs to the voucher: numbered on its day as well.
        const QString draw = posting.takeNumber(r.date, QString());
        insertVoucher(party, posting, r, draw, P - Q, r.documentNo + QStringLiteral("从预付款中支付") + yuan(Q - P), Money(),
                      r.documentNo);
        posting.voucher.allocate(draw, r.documentNo, Q - P);
    }
}

// The note a member's payment voucher keeps: the sale it was taken for, or
// that its money settled sales (`settled` of it), and the card type's bonus.
QString memberVoucherNote(const Request &r, Money settled, Money bonus)
{
    QString note;
    if (!r.documentNo.isEmpty())
        note = QStringLiteral("为销售单") + r.documentNo + QStringLiteral("收款") + yuan(r.amount);
    else if (!settled.isZero())
        note = QStringLiteral("销售单合计收款") + yuan(r.amount);
    if (bonus > Money())
        note += (note.isEmpty() ? QString() : QStringLiteral("，")) + QStringLiteral("储值卡赠送") + yuan(bonus);
    return note;
}

// A member's payment: the credited value put on the balance with a journal
// row, settled by the rule from its place, each sale its money settled given
// its allocation row and note. A write-off is what the payment left owed when
// it was saved (on its one sale, or all the member owes), placed by the rule
// at the payment's place after the money and bonus, like any credit; a
// payment dated before the sales that hold that debt finds less owed there,
// and only what was placed is its write-off. Each replay places it again;
// where a replay finds less owed, only what is owed is written off and the
// rest is let go, not put on the card. Its settlement rows keep what was
// written off; its voucher's write-off rows and, over the whole debt, the
// day's profit move with them (ledger/memberbook_debt.h).
void creditMember(Documents::Posting &posting, const Request &r, const QString &number, const Preview &v,
                  bool writeOff)
{
    const Documents::PostingContext &context = posting.context;
    const QString day = r.date.toString(kDay);
    const Money credited = v.credited;
    const Money writtenOff = writeOff && v.owed > credited ? v.owed - credited : Money();
    // What it asks to let go, read by the settlement as the payment's
    // write-off, and the day's profit with it; the settlement then says
    // what was placed.
    if (!writtenOff.isZero()) {
        posting.voucher.writeOff(number, QString(), writtenOff);
        moveWriteOffFigures(settings(Party::Member), posting, {}, writtenOff, r.documentNo.isEmpty(), day, +1);
    }

    const Members::PaymentSplit split = r.split.value_or(Members::PaymentSplit{r.amount, Money(), Money()});
    // The money received is what the voucher holds; the card type's bonus
    // on it is card value.
    const Money bonus = v.bonus;
    // The journal row is stamped on the voucher's day too, so the member's
    // payment record lists it where the voucher stands: taken on the day, at
    // the moment it was saved; dated to another day, with that day alone, as
    // the voucher is, for it was taken at no time of that day.
    const QString stamp = r.date == context.today ? Members::StoredValue::nowText(context) : day;
    Ledger::MemberJournal journal;
    journal.journal({r.partySn, stamp, r.amount, bonus, split.cash, split.card,
                     split.voucher, context.operatorName, r.note.trimmed(), kTopUpKind, number});
    journal.credit(r.partySn, credited, pointsFor(context, credited));

    // The voucher is written first: the settlement reads the payment from
    // it as it reads every other. What its money puts on the card is the
    // voucher's unallocated part, as a customer's advance is (money received
    // that no sale holds), added by the settlement; the sales its money
    // settles get its allocation rows and notes, and its note says so.
    const QString note = memberVoucherNote(r, Money(), bonus);
    insertVoucher(Party::Member, posting, r, number, Money(), note, r.amount, r.documentNo);
    Money settled;
    for (const auto &c : Ledger::respreadMemberDebt(posting.member, r.partySn, {number}, Ledger::UncarriedDebt::Stays))
        if (c.document == number && c.change > Money())
            settled += c.change;
    if (const QString said = memberVoucherNote(r, settled, bonus); said != note)
        posting.voucher.setNote(number, said);
}

// A member's payment: what is owed, the refusal and the choices; with
// `settles`, also what the save settles, for the window to show (the
// posting reads that in its own walk).
Preview previewMember(const Request &r, bool settles)
{
    Preview v;
    v.credited = r.amount;
    if (r.cardFactor) {
        const Money factor = Members::StoredValue::factorOf(r.partySn);
        if (factor > Money())
            v.credited = (r.amount * factor).rounded(2);
    }
    Money balance;
    if (!readParty(settings(Party::Member), r.partySn, v.partyName, balance)) {
        v.refusal = NoMemberMessage;
        return v;
    }
    if (r.partySn == Ledger::WalkInMemberSn) {
        v.refusal = WalkInMessage;
        return v;
    }
    if (!r.documentNo.isEmpty()) {
        const Money open = Money::fromVariant(dm().queryScalar(
            QStringLiteral("select round(coalesce(ls_yfje,0)-coalesce(ls_sfje,0),4) from jxc_lsxsd where gl_djh=? and "
                           "hy_sn=? and ls_zt='pf'"),
            {r.documentNo, r.partySn}));
        v.owed = open > Money() ? open : Money();
    } else if (balance.isNegative()) {
        v.owed = -balance;
    }
    v.bonus = v.credited - r.amount;
    if (r.amount.isNegative() || v.credited.isNegative())
        v.refusal = ReceiveNegativeMessage;
    else if (r.amount.isZero())
        v.refusal = ZeroMessage;
    else if (!r.amount.fitsAccountSet() || !v.credited.fitsAccountSet())
        v.refusal = OutOfRangeMessage;
    else if (v.credited < v.owed)
        v.choices = {QStringLiteral("yh"), QStringLiteral("qk")};
    if (!v.refusal.isEmpty() || !settles)
        return v;

    // What the save settles: the rule run from the payment's place as the
    // save runs it, the money first, then the bonus as card value; a debt
    // no sale carries is paid before anything goes onto the card.
    // A write-off of the difference is walked too: it is placed at the
    // payment's place, where less may be owed than now.
    const bool offered = v.choices.contains(QStringLiteral("yh"));
    const Ledger::CreditWalk walk = Ledger::walkMemberPayment(
        r.partySn, {r.date.toString(kDay), r.amount, v.bonus, r.documentNo, offered ? v.difference() : Money()});
    Money settled, writtenOff;
    for (const Settlement::Row &row : walk.rows) {
        if (row.kind == Settlement::WriteOffRow) {
            writtenOff += row.amount;
            continue;
        }
        if (row.sale.isEmpty()) {
            if (row.kind == Settlement::MoneyRow)
                v.toCard += row.amount;
            continue;
        }
        auto it = std::find_if(v.settles.begin(), v.settles.end(),
                               [&](const SettledSale &s) { return s.saleNo == row.sale; });
        if (it == v.settles.end())
            it = v.settles.insert(v.settles.end(), SettledSale{row.sale, Money(), Money()});
        (row.kind == Settlement::MoneyRow ? it->money : it->card) += row.amount;
        if (row.kind == Settlement::MoneyRow)
            settled += row.amount;
    }
    v.note = memberVoucherNote(r, settled, v.bonus);
    if (offered && writtenOff < v.difference()) {
        v.writeOff = writtenOff;
        if (writtenOff.isZero())
            v.choices.removeAll(QStringLiteral("yh"));
    }
    return v;
}

} // namespace

Preview preview(Party party, const Request &r)
{
    if (party == Party::Member)
        return previewMember(r, true);
    const Settings &s = settings(party);
    const Side &side = s.side();
    Preview v;
    v.credited = r.amount;
    Money balance;
    readParty(s, r.partySn, v.partyName, balance);
    if (r.documentNo.isEmpty())
        v.owed = s.owedSign > 0 ? balance : -balance;
    else
        v.owed = Money::fromVariant(dm().queryScalar(
            QStringLiteral("select round(coalesce(%1,0)-coalesce(%2,0),4) from %3 where %4=?")
                .arg(side.payableColumn, side.paidColumn, side.headerTable, side.numberColumn),
            {r.documentNo}));
    // Money is paid out only above 0 where something is owed; a receipt
    // may be 0.
    const bool refused = party == Party::Supplier
                             ? !(r.amount > Money()) && (!r.documentNo.isEmpty() || v.owed > Money())
                             : r.amount.isNegative();
    if (refused) {
        v.refusal = s.negativeMessage;
        return v;
    }
    if (!r.amount.fitsAccountSet()) {
        v.refusal = OutOfRangeMessage;
        return v;
    }
    if (r.amount < v.owed) {
        if (!r.documentNo.isEmpty())
            v.choices = {QStringLiteral("yfk"), QStringLiteral("yh"), QStringLiteral("qk")};
        else if (writeOffAllowed(s, r.partySn))
            v.choices = {QStringLiteral("yh"), QStringLiteral("qk")};
        else
            v.choices = {QStringLiteral("qk")};
    }
    return v;
}

Outcome post(Party party, const Request &r, const Documents::PostingContext &context)
{
    const Settings &s = settings(party);
    Outcome res;
    Preview v;
    try {
        v = party == Party::Member ? previewMember(r, false) : preview(party, r);
        if (!v.refusal.isEmpty()) {
            res.error = v.refusal;
            return res;
        }
        if (!v.choices.isEmpty() && !v.choices.contains(r.settleMode)) {
            res.choices = v.choices;
            res.error = ChoiceMessage;
            return res;
        }
        // A voucher without its handler would be missing from every list
        // that names the handler, and so could never be deleted.
        if (r.handlerSn.isEmpty()
            || dm().queryScalar(QStringLiteral("select u_sn from jxc_user where u_sn=?"), {r.handlerSn}).isEmpty()) {
            res.error = NoHandlerMessage;
            return res;
        }
    } catch (const DbError &e) {
        res.error = e.message();
        return res;
    }
    const QString mode = v.choices.isEmpty() ? QString() : r.settleMode;
    const Money P = r.amount, Q = v.owed;
    const bool writeOff = mode == QLatin1String("yh");
    const QString day = r.date.toString(kDay);
    const auto outcome = Documents::runPosting(s.kind, context, QString(), [&](Documents::Posting &posting) {
        if (v.partyName.isEmpty())
            throw Refusal(s.missingMessage);
        const QString handlerName = posting.nameOf(QStringLiteral("jxc_user"), QStringLiteral("u_name"),
                                                   QStringLiteral("u_sn"), r.handlerSn);
        const QString number = posting.takeNumber(r.date, r.number);
        const bool spread = r.documentNo.isEmpty();
        if (party != Party::Member)
            moveBalance(party, posting, r.partySn, s.cashSign > 0 ? -(writeOff ? Q : P) : (writeOff ? Q : P));
        const Money cash = s.cashSign > 0 ? P : -P;
        posting.cash.journal({day, number, s.journalKind, cash, handlerName, v.partyName, r.partySn,
                              spread && !s.journalWarehouseWhenSpread ? QString() : r.warehouseName, r.accountName,
                              r.note, context.operatorName});
        posting.cash.moveAccount(r.accountName, cash);
        if (party == Party::Member)
            creditMember(posting, r, number, v, writeOff);
        else
            allocate(party, posting, r, number, P, Q, mode);
        writeLog(s.logKind + number + QStringLiteral("，付款金额：") + yuan(P), context.operatorName);
        return number;
    });
    res.ok = outcome.ok;
    res.error = outcome.error;
    res.number = outcome.number;
    return res;
}

QString nextNumber(Party party, const QDate &day)
{
    const Settings &s = settings(party);
    return nextDocumentNoForDate(s.side().voucherTable, s.stem + QStringLiteral("_sn"), s.prefix, day);
}

bool isMember(const QString &memberSn)
{
    return !memberSn.isEmpty()
           && !dm().queryScalar(QStringLiteral("select hy_sn from jxc_hyxx where hy_sn=?"), {memberSn}).isEmpty();
}

Party receiptParty(const QString &number)
{
    return dm().queryScalar(QStringLiteral("select 1 from jxc_khfk where kf_sn=? and coalesce(hy_sn,'')<>'' limit 1"),
                            {number})
                   .isEmpty()
               ? Party::Customer
               : Party::Member;
}

namespace {

void takeBackMember(Documents::Posting &p, const QString &number)
{
    const Side &side = VoucherAllocation::memberSales();
    const QList<Ledger::VoucherRow> rows = p.voucher.forget(side.series, number);
    if (rows.isEmpty())
        throw Refusal(QStringLiteral("该单据已不存在，请刷新列表！"));
    const QString memberSn = rows.first().memberSn;
    // What the payment put on the card: its money and the card type's bonus
    // as its journal row keeps them (a voucher of an older set holds both).
    Money credited = rows.first().whole;
    {
        QSqlQuery q = dm().openSelect(
            QStringLiteral("select coalesce(xf_je,0)+coalesce(xf_yhje,0) from jxc_hyxf where xf_id=? limit 1"), {number});
        if (q.next())
            credited = Money::fromVariant(q.value(0));
    }
    const bool spread = rows.first().documentNo.isEmpty();
    const QString day = p.cash.journalDay(number);
    p.cash.reverseJournal(number);

    // A write-off the settlement placed comes off the sales and the balance
    // with its settlement rows; one an earlier build fixed on the sales its
    // rows name gives their payables and the balance back here.
    Money writtenOff, fixedOnSales;
    if (Ledger::writeOffPlacedBySettlement(number)) {
        for (const Ledger::AllocationRow &w : p.voucher.forgetWriteOffs(number))
            writtenOff += w.amount;
    } else {
        for (const auto &w : VoucherAllocation::takeBackWriteOffs(p.voucher, side, number))
            writtenOff += w.amount;
        fixedOnSales = writtenOff;
    }
    moveWriteOffFigures(settings(Party::Member), p, {}, writtenOff, spread, day, -1);
    Ledger::MemberJournal journal;
    journal.credit(memberSn, -(credited + fixedOnSales), -pointsFor(p.context, credited));
    journal.forget(number);
    p.voucher.forgetAllocations(number);

    const QString today = p.context.today.toString(kDay);
    // The sales its money settled say so; what it freed is settled again
    // by the documents that stand. A debt none of its sales can carry means
    // the money was spent since.
    for (const auto &part : Ledger::takeBackMemberSettlements(p.member, memberSn, number, Ledger::UncarriedDebt::Refused))
        VoucherAllocation::appendDeletionNote(side, part.saleNo, part.amount, today);
}

} // namespace

void takeBack(Party party, Documents::Posting &p, const QString &number)
{
    if (party == Party::Member) {
        takeBackMember(p, number);
        return;
    }
    const Settings &s = settings(party);
    const Side &side = s.side();
    const auto back = VoucherAllocation::takeBackVoucher(side, p, number, p.context.today.toString(kDay));
    if (!back)
        throw Refusal(QStringLiteral("该单据已不存在，请刷新列表！"));
    if (!back->balance.isZero())
        moveBalance(party, p, back->partySn, back->balance);
    // The figures the write-offs moved, on the documents' own days.
    QList<Allocation> writtenOff;
    Money whole;
    for (const auto &w : back->writeOffs) {
        whole += w.amount;
        QSqlQuery q = dm().openSelect(QStringLiteral("select %1,%2 from %3 where %4=?")
                                          .arg(side.dateColumn, side.warehouseColumn, side.headerTable, side.numberColumn),
                                      {w.number});
        if (!q.next())
            continue;
        VoucherAllocation::Item item;
        item.number = w.number;
        item.day = q.value(0).toString().left(10);
        item.warehouseSn = q.value(1).toString();
        writtenOff << Allocation{item, Money(), w.amount};
    }
    moveWriteOffFigures(s, p, writtenOff, whole, back->document.isEmpty(), back->day, -1);
}

}
