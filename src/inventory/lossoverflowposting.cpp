/*
 * Books stock losses and overflows in two steps tied by a ticket. confirmLossOverflow checks the
 * document, fills jxc_cfsptmp with stock before and after, and issues a ticket kept in memory with
 * the document number. postLossOverflow accepts only an open ticket for that same number, checks
 * the document again and, inside runPosting, writes the header, the stock and month moves, the
 * expense entry and the log. One code path serves both kinds: KindInfo supplies the differing
 * texts, note column and sign.
 */
#include "inventory/lossoverflowposting.h"

#include "core/datamodule.h"
#include "documents/postingframe.h"

#include <QHash>
#include <QSqlQuery>

namespace Inventory {

namespace {

using namespace Documents;

// The texts of each kind; its tables are the kind table's.
struct KindInfo {
    Kind kind;
    QString noteCol;
    // expenseKind, expenseSide and notePrefix end up in the expense entry; verb is handed to the
    // shortfall check and confirmed fills the ticket refusals.
    QString expenseKind, expenseSide, notePrefix, verb, confirmed;
    int sign; // -1 out of stock, +1 into stock
};

const KindInfo &info(LossOverflowKind k)
{
    static const KindInfo loss{Kind::Loss, "bs_note", "商品报损支出", "费用", "报损单", "报损", "报损", -1};
    static const KindInfo overflow{Kind::Overflow, "by_note", "商品报溢收入", "收入", "报溢单", "报溢", "报溢", 1};
    return k == LossOverflowKind::Loss ? loss : overflow;
}

// Outstanding confirmations: ticket → the number they confirmed.
QHash<quint64, QString> &openTickets()
{
    static QHash<quint64, QString> tickets;
    return tickets;
}
// Raised before use, so the first ticket is 1 and the 0 of a fresh Confirmation never matches one.
quint64 lastTicket = 0;

QString checkDocument(const LossOverflow &d)
{
    if (d.lines.isEmpty())
        return QStringLiteral("请选择商品！");
    // "新增经办人....." is an item of the list, not an employee.
    if (d.handlerSn.isEmpty() || d.handlerSn == QLatin1String("-1"))
        return QStringLiteral("请选择经办人！");
    if (d.warehouseSn.isEmpty())
        return QStringLiteral("请选择仓库！");
    if (!d.date.isValid())
        return QStringLiteral("请选择日期！");
    // A negative quantity is a correction the other way and goes through;
    // only a line of nothing is refused.
    for (const LossOverflowLine &l : d.lines) {
        if (l.goodsSn.isEmpty())
            return QStringLiteral("请选择商品！");
        if (l.quantity.isZero())
            return QStringLiteral("数量不能为0，重新输入！");
    }
    return checkLineAmounts(d.lines);
}

QString warehouseNameOf(const QString &sn)
{
    const QString name = Posting::nameOf(QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"), sn);
    if (name.isEmpty())
        throw Refusal(QStringLiteral("请选择仓库！"));
    return name;
}

}

Money amountOf(const QList<LossOverflowLine> &lines)
{
    return payableOf(lines);
}

Confirmation confirmLossOverflow(const LossOverflow &d, const PostingContext &context)
{
    Confirmation c;
    c.error = checkDocument(d);
    if (!c.error.isEmpty())
        return c;
    const KindInfo &k = info(d.kind);
    try {
        Transaction tx;
        c.warehouseName = warehouseNameOf(d.warehouseSn);
        // Only a loss is tested for stock. A shortfall does not fail the confirmation: ok still
        // becomes true and a ticket is issued, leaving the question to the caller.
        if (d.kind == LossOverflowKind::Loss) {
            c.shortfall = Ledger::StockBook(context.stock).shortfall(d.warehouseSn, goodsQuantities(d.lines), k.verb);
            if (!c.shortfall.isEmpty())
                c.shortfall += BelowZeroQuestion;
        }
        dm().execSql(QStringLiteral("delete from jxc_cfsptmp"));
        // The stock shown is the goods' total over all warehouses.
        QHash<QString, Money> after;
        for (const LossOverflowLine &l : d.lines) {
            if (l.goodsSn == DiscountGoodsSn)
                continue;
            ConfirmationRow r;
            r.goodsSn = l.goodsSn;
            r.quantity = l.quantity;
            r.price = l.price;
            QSqlQuery g = dm().openSelect(QStringLiteral("select g_name,g_kc from jxc_goods where g_sn=?"), {l.goodsSn});
            if (!g.next())
                throw Refusal(QStringLiteral("商品“%1”不存在！").arg(l.goodsSn));
            r.goodsName = g.value(0).toString();
            r.stockNow = Money::fromVariant(g.value(1));
            g.finish();
            // With 10 in stock, a loss of 3 shows 7 and an overflow of 3 shows 13; a loss of -3
            // also shows 13.
            r.stockAfter = r.stockNow + (d.kind == LossOverflowKind::Loss ? -l.quantity : l.quantity);
            dm().execSql(QStringLiteral("insert into jxc_cfsptmp (g_sn,g_name,tmp_cksl,tmp_ckje,tmp_currkc,tmp_kc) "
                                        "values (?,?,?,?,?,?)"),
                         {r.goodsSn, r.goodsName, r.quantity.toVariant(), r.price.toVariant(), r.stockNow.toVariant(),
                          r.stockAfter.toVariant()});
            c.rows << r;
        }
        c.total = amountOf(d.lines);
        tx.commit();
    } catch (const DbError &e) {
        c.error = e.message();
        return c;
    }
    // Reached only after the commit, so a failed confirmation uses up no ticket and leaves an
    // earlier one for the number open.
    c.ticket = ++lastTicket;
    // A newer confirmation of the number replaces any earlier one.
    openTickets().removeIf([&](const auto &it) { return it.value() == d.number; });
    openTickets().insert(c.ticket, d.number);
    c.ok = true;
    return c;
}

PostingResult postLossOverflow(const LossOverflow &d, quint64 ticket, const PostingContext &context)
{
    const KindInfo &k = info(d.kind);
    QString refusal;
    // A nonzero ticket up to lastTicket that is no longer open gets the already-saved text; 0 or a
    // higher number asks for a confirmation first.
    if (!openTickets().contains(ticket))
        refusal = ticket && ticket <= lastTicket ? QStringLiteral("该%1单已经保存，不能重复保存！").arg(k.confirmed)
                                                 : QStringLiteral("请先确认%1信息！").arg(k.confirmed);
    else if (openTickets().value(ticket) != d.number)
        refusal = QStringLiteral("请先确认%1信息！").arg(k.confirmed);
    else
        refusal = checkDocument(d);

    const QString day = d.date.toString(QStringLiteral("yyyy-MM-dd"));
    const QString month = day.left(7);

    const PostingResult result = runPosting(k.kind, context, refusal, [&](Posting &p) {
        warehouseNameOf(d.warehouseSn);
        // Must precede the moves below: a month row built from stock that already includes them
        // would count them twice.
        p.stock.prepareMonth(month);

        const QString number = p.takeNumberWithLines(d.date, d.number, d.lines, d.operatorName);
        dm().execSql(QStringLiteral("insert into %1 (gl_djh,ck_sn,%2,%3,u_sn,a_name) values (?,?,?,?,?,?)")
                         .arg(p.kind.headerTable, p.kind.dateColumn, k.noteCol),
                     {number, d.warehouseSn, day, d.note.trimmed(), d.handlerSn, d.operatorName});

        for (const LossOverflowLine &l : d.lines) {
            if (l.isDiscount())
                continue;
            // A negative quantity turns the move round: a loss of -2 puts 2 back.
            const Money moved = k.sign < 0 ? -l.quantity : l.quantity;
            p.stock.add(d.warehouseSn, l.goodsSn, moved, l.price);
            p.stock.moveTotal(l.goodsSn, moved);
            // Valued at the warehouse's cost as it stands after the move, so
            // a new row contributes the line price.
            const Money cost = p.stock.held(d.warehouseSn, l.goodsSn).cost;
            p.stock.moveMonth(month, d.warehouseSn, {moved, moved * cost});
        }

        // Uses the line prices, while the month move above uses the warehouse cost, so the two
        // values may differ. Lines worth 120 are booked as -120 for a loss and 120 for an
        // overflow.
        const Money amount = amountOf(d.lines);
        p.day.expense(day, k.expenseKind, k.sign < 0 ? -amount : amount, d.handlerSn,
                      k.notePrefix + number + QStringLiteral("成本差额"), d.operatorName, k.expenseSide);
        p.log(number, d.lines.size(), d.operatorName);
        return number;
    });
    // Matched on the number as shown, since that is what the ticket was stored under, even if the
    // posting saved another. After a failure the ticket stays open for a retry.
    if (result.ok)
        openTickets().removeIf([&](const auto &it) { return it.value() == d.number; });
    return result;
}

}
