/*
 * Posts a transfer between two warehouses and answers beforehand whether it would be refused or
 * would leave too little stock. checkTransfer holds the checks that need no database and serves
 * both postTransfer and transferRefusal. postTransfer repeats the test for the source's stock rows
 * itself, so it does not depend on the other two having been called. Inside the posting a refusal
 * travels as a thrown Refusal, before the number is taken.
 */
#include "inventory/transferposting.h"

#include "core/datamodule.h"
#include "core/textutil.h"
#include "documents/postingframe.h"

namespace Inventory {

namespace {

using namespace Documents;

// Gives the first refusal that applies, or an empty text when the values may be posted.
QString checkTransfer(const Transfer &t)
{
    if (t.lines.isEmpty())
        return QStringLiteral("没有调拨商品，不能保存！");
    // "新增经办人....." is an item of the list, not an employee.
    if (t.handlerSn.isEmpty() || t.handlerSn == QLatin1String("-1"))
        return QStringLiteral("请选择经办人！");
    if (t.fromWarehouseSn.isEmpty())
        return QStringLiteral("请选择调出仓库！");
    if (t.toWarehouseSn.isEmpty())
        return QStringLiteral("请选择调入仓库！");
    // Codes differing in case alone count as one warehouse: "a01" to "A01" is refused.
    if (t.fromWarehouseSn.compare(t.toWarehouseSn, Qt::CaseInsensitive) == 0)
        return QStringLiteral("调出仓库与调入仓库不能相同！");
    if (!t.date.isValid())
        return QStringLiteral("请选择调拨日期！");
    if (const QString refusal = checkLineQuantities(t.lines); !refusal.isEmpty())
        return refusal;
    return checkLineAmounts(t.lines);
}

QString missingAtSource(const QString &goodsName)
{
    return QStringLiteral("调出仓库中没有商品[%1]的库存，不能保存！").arg(goodsName);
}

// A chosen code may have no warehouse record; the empty name then ends the posting through the
// exception.
void requireWarehouse(const QString &sn, const QString &message)
{
    if (Posting::nameOf(QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"), sn).isEmpty())
        throw Refusal(message);
}

}

PostingResult postTransfer(const Transfer &t, const PostingContext &context)
{
    const QString day = t.date.toString(QStringLiteral("yyyy-MM-dd"));
    // The month key is the first seven characters of the day: "2024-03-15" gives "2024-03".
    const QString month = day.left(7);
    // Trimmed before the cut, so that leading blanks do not use up the 64 characters.
    const QString note = sanitizeInputText(t.note.trimmed().left(64));

    return runPosting(Kind::Transfer, context, checkTransfer(t), [&](Posting &p) {
        requireWarehouse(t.fromWarehouseSn, QStringLiteral("请选择调出仓库！"));
        requireWarehouse(t.toWarehouseSn, QStringLiteral("请选择调入仓库！"));
        p.stock.preload(t.fromWarehouseSn, goodsOf(t.lines));
        // Every line needs the source's row: its cost is what the goods carry
        // to the destination and into the month's stock value.
        for (const StockLine &l : t.lines)
            if (!l.isDiscount() && !p.stock.held(t.fromWarehouseSn, l.goodsSn).exists)
                throw Refusal(missingAtSource(p.stock.goodsName(l.goodsSn)));

        // The number returned may differ from t.number, so the header, the log and the result all
        // use this one.
        const QString number = p.takeNumberWithLines(t.date, t.number, t.lines, t.operatorName);
        dm().execSql(QStringLiteral("insert into jxc_kcdbd (gl_djh,ck_out,ck_in,db_dbrq,u_sn,db_note,a_name) "
                                    "values (?,?,?,?,?,?,?)"),
                     {number, t.fromWarehouseSn, t.toWarehouseSn, day, t.handlerSn, note, t.operatorName});

        p.stock.prepareMonth(month);
        for (const StockLine &l : t.lines) {
            // Discount lines are saved with the document but move no stock.
            if (l.isDiscount())
                continue;
            // Read per line: an earlier line of the same goods may have moved it.
            const Money cost = p.stock.held(t.fromWarehouseSn, l.goodsSn).cost;
            // Both warehouses' months take the same value with opposite signs: 5 pieces at cost 12
            // give -5 and -60 at the source, 5 and 60 at the destination, even where the
            // destination's own cost differs.
            const Money value = l.quantity * cost;
            p.stock.add(t.fromWarehouseSn, l.goodsSn, -l.quantity, cost);
            p.stock.moveMonth(month, t.fromWarehouseSn, {-l.quantity, -value});
            // The destination keeps its own cost; only a new row takes the source's.
            p.stock.add(t.toWarehouseSn, l.goodsSn, l.quantity, cost);
            p.stock.moveMonth(month, t.toWarehouseSn, {l.quantity, value});
        }

        p.log(number, t.lines.size(), t.operatorName);
        return number;
    });
}

QString transferShortfall(const Transfer &t, const PostingContext &context)
{
    try {
        Ledger::StockBook stock(context.stock);
        // The question is appended to a non-empty shortfall alone, so an empty result still means
        // there is nothing to ask.
        const QString what = stock.shortfall(t.fromWarehouseSn, goodsQuantities(t.lines), QStringLiteral("调拨"));
        return what.isEmpty() ? what : what + BelowZeroQuestion;
    } catch (const DbError &) {
        return QString(); // the posting reports an unreadable stock
    }
}

// Reads the tables directly and stops at the first line that fails. A database error comes back as
// the refusal text, so the caller needs no handler for DbError here.
QString transferRefusal(const Transfer &t)
{
    if (const QString refusal = checkTransfer(t); !refusal.isEmpty())
        return refusal;
    try {
        for (const StockLine &l : t.lines) {
            if (l.isDiscount())
                continue;
            // The row's presence counts, not its quantity: a row with zero stock still yields "1"
            // and passes.
            if (dm().queryScalar(QStringLiteral("select 1 from jxc_kcsp where ck_sn=? and g_sn=?"), {t.fromWarehouseSn, l.goodsSn})
                    .isEmpty()) {
                const QString name = dm().queryScalar(QStringLiteral("select g_name from jxc_goods where g_sn=?"), {l.goodsSn});
                return missingAtSource(name.isEmpty() ? l.goodsSn : name);
            }
        }
    } catch (const DbError &e) {
        return e.message();
    }
    return {};
}

}
