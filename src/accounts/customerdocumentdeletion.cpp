#include "accounts/customerdocumentdeletion.h"

#include "accounts/deletionframe.h"

#include "accounts/partypayment.h"
#include "accounts/partyledger.h"
#include "accounts/voucherallocation.h"
#include "core/datamodule.h"
#include "core/oplog.h"
#include "core/textutil.h"
#include "documents/documentline.h"
#include "documents/postingframe.h"
#include "documents/wholereturn.h"
#include "ledger/memberbook_debt.h"
#include "ledger/pointsrules.h"
#include "sales/memberfigures.h"
#include "sales/salesbook.h"

#include <QSqlQuery>

namespace CustomerDocumentDeletion {

namespace {

using Documents::Posting;
using Documents::PostingContext;
using Documents::PostingOutcome;

const QString kDay = QStringLiteral("yyyy-MM-dd");
const QString kCounterState = QStringLiteral("qtxs");
const int kCountCardUse = 6; // pos_zffs of a count-card use

struct SaleHeader {
    QString memberSn, warehouseSn, day, state;
    int payKind = 0;
    Money cashPart;  // pos_xj: what the sale received when posted; vouchers since leave it alone
    Money payable;   // ls_yfje: what the sale asks now (a member payment's write-off lowered it)
    Money fromCard;  // pos_czk
    Money charged;   // the four payment parts together: what a counter sale charged
    qint64 timesUsed = 0;
    bool counter() const { return state == kCounterState; }
};

// A document's lines as the posting recorded them in the movement list,
// signed as a sale's (a return's rows are kept negated), the discount line
// included; the quantity of the goods lines, the cost booked at the reference
// price of the posting day (amount less the recorded profit) and the amount
// as the posting counted it.
struct Posted {
    Documents::DocumentLines lines;
    Money qty, cost, amount;
};

bool readSale(const QString &number, SaleHeader &h)
{
    QSqlQuery q = dm().openSelect(
        QStringLiteral("select coalesce(hy_sn,kh_sn),ck_sn,ls_xsrq,coalesce(ls_zt,''),coalesce(pos_zffs,0),"
                       "coalesce(pos_xj,0),coalesce(pos_czk,0),"
                       "coalesce(pos_xj,0)+coalesce(pos_czk,0)+coalesce(pos_yhk,0)+coalesce(pos_djq,0),"
                       "coalesce(pos_xfcs,0),coalesce(ls_yfje,0) from jxc_lsxsd where gl_djh=?"),
        {number});
    if (!q.next())
        return false;
    h.memberSn = q.value(0).toString();
    h.warehouseSn = q.value(1).toString();
    // A counter sale's date carries its time: the figures were booked on the day.
    h.day = q.value(2).toString().left(10);
    h.state = q.value(3).toString();
    h.payKind = q.value(4).toInt();
    h.cashPart = Money::fromVariant(q.value(5));
    h.fromCard = Money::fromVariant(q.value(6));
    h.charged = Money::fromVariant(q.value(7));
    h.timesUsed = q.value(8).toLongLong();
    h.payable = Money::fromVariant(q.value(9));
    return true;
}

Posted postedLines(const QString &number, int sign)
{
    Posted out;
    auto s = [sign](const QVariant &v) { return sign > 0 ? Money::fromVariant(v) : -Money::fromVariant(v); };
    QSqlQuery q = dm().openSelect(
        QStringLiteral("select g_sn,coalesce(gl_dj,0),coalesce(gl_sl,0),coalesce(gl_zje,0),coalesce(gl_lr,0) "
                       "from jxc_goodslist where gl_djh=? order by id"),
        {number});
    while (q.next()) {
        Documents::DocumentLine l;
        l.goodsSn = q.value(0).toString();
        l.price = Money::fromVariant(q.value(1));
        l.quantity = s(q.value(2));
        l.amount = l.fullAmount = s(q.value(3));
        if (!l.isDiscount()) {
            out.qty += l.quantity;
            out.cost += l.amount - s(q.value(4));
            out.amount += l.amount;
        } else if (l.quantity.isZero()) {
            // The line a posting wrote to settle the amount; a discount line
            // carrying a quantity came in with the lines and counted nowhere.
            out.amount += l.amount;
        }
        out.lines << l;
    }
    return out;
}

// The counted lines' stock moved back the other way; the day's goods
// changes answered by counter-rows of today. Moving stock counts a sale on
// the goods; `uncount` takes back that count and, for a sale, the one its
// posting added (a return's count stays).
void takeBackStock(Posting &p, const Sales::SalesLinesOf &back, const Documents::DocumentLines &lines,
                   Ledger::DayColumn column, int uncount)
{
    const QString today = p.context.today.toString(kDay);
    Sales::SalesBook sales(p);
    for (const auto &l : lines) {
        if (l.isDiscount())
            continue;
        sales.moveStock(back, l);
        dm().execSql(QStringLiteral("update jxc_goods set g_xspl=coalesce(g_xspl,0)-? where g_sn=?"),
                     {uncount, l.goodsSn});
        if (l.quantity > Money())
            p.movement.dayGoods(today, l.goodsSn, column, -l.quantity, p.context.operatorName);
    }
}

// A count-card use moved no stock, money or points: its times go back to
// the member's items of the goods used, and to the member.
void takeBackCardUse(const QString &number, const SaleHeader &h)
{
    QSqlQuery q = dm().openSelect(
        QStringLiteral("select g_sn,coalesce(ls_sl,0) from jxc_lsxssp where gl_djh=? order by id"), {number});
    QList<QPair<QString, QVariant>> used;
    while (q.next())
        used << qMakePair(q.value(0).toString(), q.value(1));
    q.finish();
    for (const auto &[goods, times] : used)
        dm().execSql(QStringLiteral("update jxc_hycs set hc_cs=coalesce(hc_cs,0)+? where id=(select id from jxc_hycs "
                                    "where hy_sn=? and g_sn=? order by id limit 1)"),
                     {times, h.memberSn, goods});
    dm().execSql(QStringLiteral("update jxc_hyxx set hy_cs=coalesce(hy_cs,0)+? where hy_sn=?"),
                 {h.timesUsed, h.memberSn});
}

// The points of a counter sale were counted at the amount per point typed
// at the checkout, when points were given at all.
PostingContext saleContext(const QString &number, PostingContext context)
{
    try {
        QSqlQuery q = dm().openSelect(
            QStringLiteral("select coalesce(ls_zt,''),coalesce(pos_sdjf,0) from jxc_lsxsd where gl_djh=?"), {number});
        if (q.next() && q.value(0).toString() == kCounterState)
            context.points = Ledger::PointsRules::atCheckout(context.points, Money::fromVariant(q.value(1)));
    } catch (const DbError &) {
        // The deletion itself reports an unreadable sale.
    }
    return context;
}

void takeBackSale(Posting &p, const QString &number, const SaleHeader &h)
{
    const Posted posted = postedLines(number, 1);
    p.stock.prepareMonth(h.day.left(7));
    p.cash.reverseJournal(number);

    const Sales::SalesLinesOf back{number, h.day, QString(), h.warehouseSn, QString(), QString(),
                                   h.memberSn, QString(), p.context.operatorName, -1};
    takeBackStock(p, back, posted.lines, Ledger::DayColumn::Sale, 2);
    Sales::SalesBook(p).moveFigures(back, {posted.qty, posted.cost, posted.amount});

    // The member: spend, points and stored value as the posting moved them,
    // from what the header recorded then (a voucher since changes the
    // received amount, a write-off the payable). A counter sale charged the
    // sum of its payment parts and took its card part off the stored value;
    // a wholesale sale counted its payable (the movement rows' sum) and left
    // what it did not receive on the stored value: what it still asks less
    // the money taken with it, since a write-off of a member payment already
    // gave the rest back.
    Sales::MemberChange change{h.memberSn, -1, Money(), Money(), posted.lines, Money(), Money()};
    change.number = number;
    change.deleting = true;
    const Ledger::PointsSettings &points = p.context.points;
    if (h.counter()) {
        change.spend = -h.charged;
        change.pointsBase = Ledger::PointsRules::earningAmount(points, h.charged - h.fromCard, h.charged);
        change.storedChange = h.fromCard;
    } else {
        change.spend = -posted.amount;
        change.pointsBase = h.fromCard > Money() ? Ledger::PointsRules::earningAmount(points, h.cashPart, posted.amount)
                                                 : h.cashPart;
        change.storedChange = h.payable - h.cashPart;
    }
    change.bonusBase = change.pointsBase;
    Sales::MemberFigures(p).post(change);
}

} // namespace

QString refusal(const QString &number)
{
    if (PartyLedger::kindOf(number) != PartyLedger::DocKind::Sale)
        return QString();
    const QString paid = dm().queryScalar(
        QStringLiteral("select 1 from jxc_fkmx f join jxc_khfk k on k.kf_sn=f.fk_sn where f.gl_djh=? "
                       "and coalesce(k.kf_je,0)<>0 "
                       "union all select 1 from jxc_khfk where gl_djh=? and coalesce(kf_je,0)<>0 limit 1"),
        {number, number});
    if (!paid.isEmpty())
        return PaidByVoucherMessage;
    const QStringList returns = returnsAfter(number);
    return returns.isEmpty() ? QString() : ReturnedSinceMessage.arg(returns.join(QStringLiteral("、")));
}

QStringList returnsAfter(const QString &saleNo)
{
    QSqlQuery s = dm().openSelect(
        QStringLiteral("select coalesce(hy_sn,kh_sn),coalesce(pos_zffs,0) from jxc_lsxsd where gl_djh=?"), {saleNo});
    if (!s.next() || s.value(1).toInt() == kCountCardUse)
        return {};
    const QString memberSn = s.value(0).toString();
    s.finish();
    // Made since: posted after the sale, as the movement list's rows tell
    // (a wholesale sale's date has no time, and a return may be dated back).
    QSqlQuery q = dm().openSelect(
        QStringLiteral("select h.gl_djh from jxc_xsthd h where h.hy_sn=? "
                       "and exists (select 1 from jxc_xsthsp l where l.gl_djh=h.gl_djh and l.g_sn<>? and l.g_sn in "
                       "(select g_sn from jxc_lsxssp where gl_djh=?)) "
                       "and (select max(id) from jxc_goodslist where gl_djh=h.gl_djh)>"
                       "coalesce((select min(id) from jxc_goodslist where gl_djh=?),0) "
                       "order by h.th_xsrq,h.gl_djh"),
        {memberSn, Documents::DiscountGoodsSn, saleNo, saleNo});
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

namespace {

PostingOutcome deleteSale(const QString &number, const QString &reason, const PostingContext &given)
{
    return DeletionFrame::run(Documents::Kind::Sale, number, reason, saleContext(number, given), refusal, [&](Posting &p) {
        SaleHeader h;
        if (!readSale(number, h))
            throw Refusal(GoneMessage);
        if (h.payKind == kCountCardUse)
            takeBackCardUse(number, h);
        else
            takeBackSale(p, number, h);
        // Draw rows on the advance that outlived their voucher moved no
        // balance; they go with the sale they paid.
        p.voucher.forgetDocument(Ledger::VoucherSeries::Customer, number);
        dm().execSql(QStringLiteral("delete from jxc_lsxsd where gl_djh=?"), {number});
        dm().execSql(QStringLiteral("delete from jxc_lsxssp where gl_djh=?"), {number});
        p.movement.forget(number);
        Ledger::takeBackMemberSettlements(p.member, h.memberSn, number, Ledger::UncarriedDebt::Stays);
    });
}

PostingOutcome deleteReturn(const QString &number, const QString &reason, const PostingContext &context)
{
    return DeletionFrame::run(Documents::Kind::SaleReturn, number, reason, context, refusal, [&](Posting &p) {
        QSqlQuery q = dm().openSelect(
            QStringLiteral("select coalesce(hy_sn,kh_sn),ck_sn,th_xsrq,coalesce(th_yfje,0),coalesce(th_sfje,0),"
                           "coalesce(pos_czk,0),coalesce(th_zt,'') from jxc_xsthd where gl_djh=?"),
            {number});
        if (!q.next())
            throw Refusal(GoneMessage);
        const QString memberSn = q.value(0).toString();
        const QString warehouseSn = q.value(1).toString();
        // The header keeps the amounts negated: the amount the figures took
        // back (the lines' sum, or at the counter the refund typed), what was
        // paid back, and the part put on the stored value.
        const Money due = -Money::fromVariant(q.value(3));
        const Money toCard = Money::fromVariant(q.value(5));
        // A wholesale return to a member keeps its whole due as received and
        // the part not paid back on the card (negative): paid back is the
        // difference. Before the card part there was none.
        const Money refunded = q.value(6).toString() == QLatin1String("pf") ? -Money::fromVariant(q.value(4)) + toCard
                                                                           : -Money::fromVariant(q.value(4));
        const bool counter = q.value(6).toString() == kCounterState;
        // The return booked its figures on the day of its cash movement (the
        // picked day, or the counter's today); the header adds a time.
        QString day = q.value(2).toString().left(10);
        q.finish();
        if (const QString cashDay = p.cash.journalDay(number); !cashDay.isEmpty())
            day = cashDay;

        const Posted posted = postedLines(number, -1);
        p.stock.prepareMonth(day.left(7));
        p.cash.reverseJournal(number);
        const Sales::SalesLinesOf back{number, day, QString(), warehouseSn, QString(), QString(),
                                       memberSn, QString(), context.operatorName, +1};
        takeBackStock(p, back, posted.lines, Ledger::DayColumn::SaleReturn, 1);
        Sales::SalesBook(p).moveFigures(back, {posted.qty, posted.cost, due});
        // The spend the refund took back, the points the return took (at the
        // counter only under the rule that earns them on every payment), and
        // a refund put on the stored value taken off it again.
        if (p.member.read(memberSn).exists)
            Sales::MemberFigures(p).post({memberSn, +1, refunded, due, posted.lines, due, toCard,
                                          Ledger::PointsRules::returnTakesPoints(context.points, counter), number,
                                          true});
        p.member.forgetPoints(number);
        // A sale this return took back whole may be returned whole again.
        Documents::WholeReturn::untie(number);

        dm().execSql(QStringLiteral("delete from jxc_xsthd where gl_djh=?"), {number});
        dm().execSql(QStringLiteral("delete from jxc_xsthsp where gl_djh=?"), {number});
        p.voucher.forgetDocument(Ledger::VoucherSeries::Customer, number);
        p.movement.forget(number);
        Ledger::takeBackMemberSettlements(p.member, memberSn, number, Ledger::UncarriedDebt::Refused);
    });
}

PostingOutcome deleteReceiptVoucher(const QString &number, const QString &reason, const PostingContext &context)
{
    return DeletionFrame::run(Documents::Kind::CustomerReceipt, number, reason, context, refusal, [&](Posting &p) {
        PartyPayment::takeBack(PartyPayment::receiptParty(number), p, number);
    });
}

} // namespace

PostingOutcome deleteDocument(const QString &number, const QString &reason, const PostingContext &context)
{
    using PartyLedger::DocKind;
    return DeletionFrame::deleteBy({{DocKind::Sale, deleteSale},
                                    {DocKind::SaleReturn, deleteReturn},
                                    {DocKind::ReceiptVoucher, deleteReceiptVoucher}},
                                   number, reason, context);
}

}
