#include "purchasing/purchasereturn.h"

#include "core/onetransaction.h"

#include "core/datamodule.h"
#include "core/oplog.h"
#include "core/codes.h"
#include "core/lookup.h"
#include "core/posting.h"
#include "purchasing/receiptposting.h"

namespace PurchaseReturn {

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

QString checkDoc(const Doc &d, const QList<Line> &lines)
{
    if (lines.isEmpty())
        return QStringLiteral("没有可保存的商品！");
    if (d.supplierSn.trimmed().isEmpty() || d.supplierName.trimmed().isEmpty())
        return QStringLiteral("请选择供货商！");
    if (d.handlerSn.isEmpty())
        return QStringLiteral("请选择经办人！");
    if (d.warehouseSn.isEmpty())
        return QStringLiteral("请选择仓库！");
    if (!d.date.isValid())
        return QStringLiteral("单据日期不正确！");
    for (const Line &l : lines) {
        if (l.goodsSn != Purchasing::DiscountGoodsSn && l.price.isNegative())
            return QStringLiteral("单价不能为负数！");
        if (!Money::checkedMul(l.price, l.quantity) || !l.amount.fitsAccountSet())
            return OutOfRangeMessage;
    }
    if (d.refund.isNegative())
        return QStringLiteral("实收金额不能为负数！");
    return {};
}

void writeHeader(const Doc &d, const QString &number, const QString &date, const Money &payable)
{
    dm().execSql(QStringLiteral("insert into jxc_thd (gl_djh,ghs_sn,ck_sn,th_thrq,th_yfje,th_sfje,u_sn,th_note,a_name,th_qk) "
                                "values (?,?,?,?,?,?,?,?,?,0)"),
                 {number, d.supplierSn, d.warehouseSn, date, (-payable).toVariant(), (-d.refund).toVariant(), d.handlerSn,
                  d.remark, d.operatorName});
}

void writeRefund(const Doc &d, const QString &number, const QString &date)
{
    // An empty account box moves no balance; the journal row is kept all the
    // same, so the refund shows in the cash and bank list.
    if (!d.accountName.isEmpty())
        updateAccountBalance(d.accountName, -d.refund, QStringLiteral("cg"));
    dm().execSql(QStringLiteral("insert into jxc_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,u_name,ghs_name,ghs_sn,ck_name,xj_kmmc,"
                                "xj_note,a_name) values (?,?,?,?,?,?,?,?,?,?,?)"),
                 {date, number, QStringLiteral("采购退货"), d.refund.toVariant(), d.handlerName, d.supplierName,
                  d.supplierSn, d.warehouseName, d.accountName, d.remark, d.operatorName});
}

void writeSummaries(const Doc &d, const QString &date, const Money &payable, const Money &qty)
{
    ensureDailyBusinessRow(date, d.operatorName);
    dm().execSql(QStringLiteral("update jxc_tempyyfx set yy_cgsl=round(yy_cgsl-?,4),yy_cgje=round(yy_cgje-?,4) where yy_rq=?"),
                 {qty.toVariant(), d.refund.toVariant(), date});
    const QString month = date.left(7);
    ensureMonthStockRow(month);
    dm().execSql(QStringLiteral("update jxc_kcjs set js_sl=round(js_sl-?,4),js_zje=round(js_zje-?,4),"
                                "js_cgsl=round(js_cgsl-?,4),js_cgje=round(js_cgje-?,4) where js_rq=? and ck_sn=?"),
                 {qty.toVariant(), payable.toVariant(), qty.toVariant(), d.refund.toVariant(), month, d.warehouseSn});
}

void takeOutOfStock(const Doc &d, const Line &l)
{
    if (rowExists(QStringLiteral("jxc_kcsp"), QStringLiteral("g_sn"), QStringLiteral("where ck_sn=? and g_sn=?"),
                  {d.warehouseSn, l.goodsSn}))
        dm().execSql(QStringLiteral("update jxc_kcsp set kc_sl=round(kc_sl-?,4) where ck_sn=? and g_sn=?"),
                     {l.quantity.toVariant(), d.warehouseSn, l.goodsSn});
    else
        dm().execSql(QStringLiteral("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (?,?,0,?,?)"),
                     {(-l.quantity).toVariant(), l.price.toVariant(), l.goodsSn, d.warehouseSn});
    dm().execSql(QStringLiteral("update jxc_goods set g_kc=round(g_kc-?,4),g_cgpl=coalesce(g_cgpl,0)+1,g_scjj=?,ghs_sn=? "
                                "where g_sn=?"),
                 {l.quantity.toVariant(), l.price.toVariant(), d.supplierSn, l.goodsSn});
}

void writeMovement(const Doc &d, const QString &number, const QString &date, const Line &l)
{
    dm().execSql(QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gl_dj,gl_sl,gl_zje,"
                                "gl_lr,u_name,a_name,ck_sn,ck_name,ghs_sn,ghs_name,gg_name,color_name,gl_sysl,gl_fdmc,gl_dqkc) "
                                "values ('ct',?,?,?,?,?,?,?,?,?,0,?,?,?,?,?,?,?,?,?,'',0)"),
                 {number, date, l.goodsSn, l.goodsName, l.mnemonic, l.unit, l.price.toVariant(), (-l.quantity).toVariant(),
                  (-l.amount).toVariant(), d.handlerName, d.operatorName, d.warehouseSn, d.warehouseName, d.supplierSn,
                  d.supplierName.trimmed(), l.spec, l.colour, (-l.quantity).toVariant()});
    dm().execSql(QStringLiteral("insert into jxc_tempspbd (t_rq,g_sn,g_name,t_cg,t_ct,t_cj,t_xs,t_xt,t_xj,a_name) "
                                "values (?,?,?,0,?,0,0,0,0,?)"),
                 {date, l.goodsSn, l.goodsName, l.quantity.toVariant(), d.operatorName});
}

} // namespace

QList<Line> draftLines(const QString &number)
{
    QList<Line> lines;
    QSqlQuery q = dm().openSelect(QStringLiteral("select b.id,b.g_sn,a.g_name,a.g_jm,a.dw_name,a.gg_name,a.color_name,"
                                                 "b.th_dj,b.th_sl,b.th_zje from jxc_thsp b left join jxc_goods a "
                                                 "on a.id=(select min(id) from jxc_goods where g_sn=b.g_sn) "
                                                 "where b.gl_djh=? order by b.id"),
                                  {number});
    while (q.next()) {
        Line l;
        l.id = q.value(0).toLongLong();
        l.goodsSn = q.value(1).toString();
        l.goodsName = q.value(2).toString();
        l.mnemonic = q.value(3).toString();
        l.unit = q.value(4).toString();
        l.spec = q.value(5).toString();
        l.colour = q.value(6).toString();
        l.price = Money::fromVariant(q.value(7));
        l.quantity = Money::fromVariant(q.value(8));
        l.amount = Money::fromVariant(q.value(9));
        lines.append(l);
    }
    return lines;
}

Money payableOf(const QString &number)
{
    Money sum;
    QSqlQuery q = dm().openSelect(QStringLiteral("select th_zje from jxc_thsp where gl_djh=?"), {number});
    while (q.next())
        sum += Money::fromVariant(q.value(0));
    return sum;
}

bool hasDraftLines(const QString &number)
{
    return !dm().queryScalar(QStringLiteral("select id from jxc_thsp where gl_djh=? limit 1"), {number}).isEmpty();
}

QString changeLine(qint64 lineId, const Money &price, const Money &quantity)
{
    if (quantity.isZero())
        return QStringLiteral("数量不能为0！");
    if (price.isNegative())
        return QStringLiteral("单价不能为负数！");
    if (!Money::checkedMul(price, quantity))
        return OutOfRangeMessage;
    return inOneTransaction([&] {
        dm().execSql(QStringLiteral("update jxc_thsp set th_dj=?,th_sl=?,th_zje=? where id=?"),
                     {price.toVariant(), quantity.toVariant(), (price * quantity).toVariant(), lineId});
    });
}

QString deleteLine(qint64 lineId)
{
    return inOneTransaction([&] { dm().execSql(QStringLiteral("delete from jxc_thsp where id=?"), {lineId}); });
}

QString discardDraft(const QString &number)
{
    return inOneTransaction([&] { dm().execSql(QStringLiteral("delete from jxc_thsp where gl_djh=?"), {number}); });
}

QString renumberDraft(const QString &from, const QString &to)
{
    if (from == to)
        return {};
    return inOneTransaction(
        [&] { dm().execSql(QStringLiteral("update jxc_thsp set gl_djh=? where gl_djh=?"), {to, from}); });
}

QString nextNumber(const QDate &date)
{
    return nextDocumentNoForDate(QStringLiteral("jxc_thd"), QStringLiteral("gl_djh"), Prefix, date);
}

Result post(const Doc &d)
{
    Result r;
    try {
        Transaction tx;
        QList<Line> lines = draftLines(d.number);
        if (!d.lineIds.isEmpty())
            lines.removeIf([&](const Line &l) { return !d.lineIds.contains(l.id); });
        r.error = checkDoc(d, lines);
        if (!r.error.isEmpty())
            return r;
        if (!d.wholeReturnOf.isEmpty()
            && !dm().queryScalar(QStringLiteral("select j_sn from jxc_jhd where j_sn=? and j_th=1"), {d.wholeReturnOf}).isEmpty()) {
            r.error = AlreadyReturnedMessage;
            return r;
        }

        const QString date = d.date.toString(kDateFormat);
        const QString number =
            takeDocumentNo(QStringLiteral("jxc_thd"), QStringLiteral("gl_djh"), Prefix, d.date, d.number);
        if (number != d.number)
            for (const Line &l : lines)
                dm().execSql(QStringLiteral("update jxc_thsp set gl_djh=? where id=?"), {number, l.id});

        Money payable, qty;
        for (const Line &l : lines) {
            payable += l.amount;
            qty += l.quantity;
        }
        QSqlQuery balance = dm().openSelect(QStringLiteral("select ghs_lwje from jxc_ghsxx where ghs_sn=?"), {d.supplierSn});
        const Money owed = balance.next() ? Money::fromVariant(balance.value(0)) : Money();
        balance.finish();
        r.error = outOfRangeError({payable, qty, d.refund, payable - d.refund, owed + payable - d.refund});
        if (!r.error.isEmpty())
            return r;

        addHandlerPurchaseCount(d.handlerSn);
        writeHeader(d, number, date, payable);
        writeRefund(d, number, date);
        dm().execSql(QStringLiteral("update jxc_ghsxx set ghs_pl=coalesce(ghs_pl,0)+1,ghs_lwje=round(coalesce(ghs_lwje,0)+?,4) "
                                    "where ghs_sn=?"),
                     {(payable - d.refund).toVariant(), d.supplierSn});
        writeSummaries(d, date, payable, qty);
        for (const Line &l : lines) {
            // The discount line only balances the amounts: it is no goods
            // that leaves a warehouse, so it changes no stock and no price.
            if (l.goodsSn != Purchasing::DiscountGoodsSn)
                takeOutOfStock(d, l);
            writeMovement(d, number, date, l);
        }
        if (!d.wholeReturnOf.isEmpty())
            dm().execSql(QStringLiteral("update jxc_jhd set j_th=1 where j_sn=?"), {d.wholeReturnOf});
        writeLog(QStringLiteral("增加采购退货单%1，共%2种商品").arg(number).arg(lines.size()));
        tx.commit();
        r.ok = true;
        r.number = number;
    } catch (const DbError &e) {
        r.error = e.message();
    }
    return r;
}

}
