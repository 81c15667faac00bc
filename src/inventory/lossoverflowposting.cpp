#include "inventory/lossoverflowposting.h"

#include "core/codes.h"
#include "core/datamodule.h"
#include "core/posting.h"

#include <QHash>
#include <QSqlQuery>

namespace Inventory {

namespace {

// The tables and texts of each kind.
struct KindInfo {
    QString header, lines, dateCol, noteCol, prefix;
    QString qtyCol, priceCol, amountCol, lineNoteCol;
    QString expenseKind, expenseSide, notePrefix, logText, verb, confirmed;
    int sign; // -1 out of stock, +1 into stock
};

const KindInfo &info(LossOverflowKind k)
{
    static const KindInfo loss{"jxc_bsd", "jxc_bssp", "bs_bsrq", "bs_note", "BS",
                               "bs_sl", "bs_dj", "bs_zje", "bs_note",
                               "商品报损支出", "费用", "报损单", "增加商品报损单", "报损", "报损", -1};
    static const KindInfo overflow{"jxc_byd", "jxc_bysp", "by_byrq", "by_note", "BY",
                                   "by_sl", "by_dj", "by_zje", "by_note",
                                   "商品报溢收入", "收入", "报溢单", "增加商品报溢单", "报溢", "报溢", 1};
    return k == LossOverflowKind::Loss ? loss : overflow;
}

// Outstanding confirmations: ticket → the number they confirmed.
QHash<quint64, QString> &openTickets()
{
    static QHash<quint64, QString> tickets;
    return tickets;
}
quint64 lastTicket = 0;

QList<StockLine> stockLines(const QList<LossOverflowLine> &lines)
{
    QList<StockLine> out;
    for (const LossOverflowLine &l : lines)
        out << l;
    return out;
}

QString checkDocument(const LossOverflow &d)
{
    if (d.lines.isEmpty())
        return QStringLiteral("请选择商品！");
    if (d.handlerSn.isEmpty())
        return QStringLiteral("请选择经办人！");
    if (d.warehouseSn.isEmpty())
        return QStringLiteral("请选择仓库！");
    if (!d.date.isValid())
        return QStringLiteral("请选择日期！");
    return checkLineQuantities(stockLines(d.lines));
}

QString warehouseNameOf(const QString &sn)
{
    const QString name = dm().queryScalar(QStringLiteral("select ck_name from jxc_ckxx where ck_sn=?"), {sn});
    if (name.isEmpty())
        throw DbError(QStringLiteral("请选择仓库！"));
    return name;
}

}

Money amountOf(const QList<LossOverflowLine> &lines)
{
    Money a;
    for (const LossOverflowLine &l : lines)
        if (l.goodsSn != DiscountGoodsSn)
            a += l.amount;
    return a;
}

Confirmation confirmLossOverflow(const LossOverflow &d)
{
    Confirmation c;
    c.error = checkDocument(d);
    if (!c.error.isEmpty())
        return c;
    const KindInfo &k = info(d.kind);
    try {
        Transaction tx;
        c.warehouseName = warehouseNameOf(d.warehouseSn);
        if (d.kind == LossOverflowKind::Loss)
            checkStockLimit(d.warehouseSn, stockLines(d.lines), k.verb);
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
                throw DbError(QStringLiteral("商品“%1”不存在！").arg(l.goodsSn));
            r.goodsName = g.value(0).toString();
            r.stockNow = Money::fromVariant(g.value(1));
            g.finish();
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
    c.ticket = ++lastTicket;
    // A newer confirmation of the number replaces any earlier one.
    openTickets().removeIf([&](const auto &it) { return it.value() == d.number; });
    openTickets().insert(c.ticket, d.number);
    c.ok = true;
    return c;
}

PostingResult postLossOverflow(const LossOverflow &d, quint64 ticket)
{
    PostingResult result;
    const KindInfo &k = info(d.kind);
    if (!openTickets().contains(ticket)) {
        result.error = ticket && ticket <= lastTicket
            ? QStringLiteral("该%1单已经保存，不能重复保存！").arg(k.confirmed)
            : QStringLiteral("请先确认%1信息！").arg(k.confirmed);
        return result;
    }
    if (openTickets().value(ticket) != d.number) {
        result.error = QStringLiteral("请先确认%1信息！").arg(k.confirmed);
        return result;
    }
    result.error = checkDocument(d);
    if (!result.error.isEmpty())
        return result;

    const QString day = d.date.toString(QStringLiteral("yyyy-MM-dd"));
    const QString month = day.left(7);
    const bool loss = d.kind == LossOverflowKind::Loss;

    try {
        Transaction tx;
        warehouseNameOf(d.warehouseSn);
        // Checked again: stock may have moved since the confirmation.
        if (loss)
            checkStockLimit(d.warehouseSn, stockLines(d.lines), k.verb);

        const QString number = takeDocumentNo(k.header, QStringLiteral("gl_djh"), k.prefix, d.date, d.number);
        QList<qint64> drafts;
        for (const LossOverflowLine &l : d.lines)
            drafts << l.draftId;
        deleteDrafts(k.lines, number, d.number, drafts);
        for (const LossOverflowLine &l : d.lines)
            dm().execSql(QStringLiteral("insert into %1 (gl_djh,g_sn,%2,%3,%4,%5,a_name) values (?,?,?,?,?,?,?)")
                             .arg(k.lines, k.qtyCol, k.priceCol, k.amountCol, k.lineNoteCol),
                         {number, l.goodsSn, l.quantity.toVariant(), l.price.toVariant(), l.amount.toVariant(), l.note,
                          d.operatorName});

        dm().execSql(QStringLiteral("insert into %1 (gl_djh,ck_sn,%2,%3,u_sn,a_name) values (?,?,?,?,?,?)")
                         .arg(k.header, k.dateCol, k.noteCol),
                     {number, d.warehouseSn, day, d.note.trimmed(), d.handlerSn, d.operatorName});

        ensureMonthStockRow(month);
        for (const LossOverflowLine &l : d.lines) {
            if (l.goodsSn == DiscountGoodsSn)
                continue;
            const Money moved = k.sign < 0 ? -l.quantity : l.quantity;
            addToWarehouse(d.warehouseSn, l.goodsSn, moved, l.price);
            moveGoodsTotal(l.goodsSn, moved);
            // Valued at the warehouse's cost as it stands after the statement
            // above, so a new row contributes the line price.
            const Money cost = warehouseStock(d.warehouseSn, l.goodsSn).cost;
            moveMonthStock(month, d.warehouseSn, moved, moved * cost);
        }

        const Money amount = amountOf(d.lines);
        bookExpense(day, k.expenseKind, k.sign < 0 ? -amount : amount, d.handlerSn,
                    k.notePrefix + number + QStringLiteral("成本差额"), d.operatorName, k.expenseSide);
        logDocument(k.logText, number, d.lines.size());
        tx.commit();
        openTickets().removeIf([&](const auto &it) { return it.value() == d.number; });
        result.ok = true;
        result.number = number;
    } catch (const DbError &e) {
        result.error = e.message();
    }
    return result;
}

}
