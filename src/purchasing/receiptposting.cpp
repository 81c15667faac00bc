#include "purchasing/receiptposting.h"

#include "core/datamodule.h"
#include "core/oplog.h"
#include "core/codes.h"
#include "core/posting.h"

namespace Purchasing {

namespace {

const QString YhMode = QStringLiteral("yh");
const QString YfkMode = QStringLiteral("yfk");

// Every refusal before the first statement, in the form's order.
QString checkReceipt(const Receipt &r)
{
    if (r.lines.isEmpty())
        return QStringLiteral("单据中没有业务发生，不能保存！");
    for (const ReceiptLine &l : r.lines) {
        if (l.goodsSn != DiscountGoodsSn && l.price.isNegative())
            return QStringLiteral("单价不能为负数！");
        if (!Money::checkedMul(l.price, l.quantity) || !l.amount.fitsAccountSet())
            return OutOfRangeMessage;
    }
    if (r.paid.isNegative())
        return QStringLiteral("实付金额不能为负数！");
    if (r.supplierSn.isEmpty())
        return QStringLiteral("请选择供货商！");
    if (r.handlerSn.isEmpty())
        return QStringLiteral("请选择经办人！");
    if (r.warehouseSn.isEmpty())
        return QStringLiteral("请选择仓库！");
    if (!r.date.isValid())
        return QStringLiteral("请选择收货日期！");
    return QString();
}

// Stock after the line, its cost and its value must all stay storable.
void refuseBeyondRange(const StockAtCost &held, Money q, Money a, Money p)
{
    const Money qty = held.qty + q;
    if (!Money::checkedMul(qty, movingAverageCost(held, q, a, p)))
        throw DbError(OutOfRangeMessage);
}

Money supplierBalance(const QString &supplierSn)
{
    QSqlQuery q = dm().openSelect(QStringLiteral("select ghs_lwje from jxc_ghsxx where ghs_sn=?"), {supplierSn});
    return q.next() ? Money::fromVariant(q.value(0)) : Money();
}

QString nameOf(const QString &sql, const QString &code)
{
    return dm().queryScalar(sql, {code});
}

}

Money payableOf(const QList<ReceiptLine> &lines)
{
    Money p;
    for (const ReceiptLine &l : lines)
        if (l.goodsSn != DiscountGoodsSn)
            p += l.amount;
    return p;
}

void receiveIntoStock(const QString &warehouseSn, const QString &goodsSn, Money q, Money a, Money p,
                      const QString &supplierSn)
{
    QSqlQuery s = dm().openSelect(QStringLiteral("select kc_sl,kc_cbj from jxc_kcsp where ck_sn=? and g_sn=?"),
                                  {warehouseSn, goodsSn});
    if (s.next()) {
        const StockAtCost held{Money::fromVariant(s.value(0)), Money::fromVariant(s.value(1))};
        s.finish();
        refuseBeyondRange(held, q, a, p);
        dm().execSql(QStringLiteral("update jxc_kcsp set kc_cbj=?,kc_sl=? where ck_sn=? and g_sn=?"),
                     {movingAverageCost(held, q, a, p).toVariant(), (held.qty + q).toVariant(), warehouseSn, goodsSn});
    } else {
        s.finish();
        refuseBeyondRange({}, q, a, p);
        dm().execSql(QStringLiteral("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (?,?,0,?,?)"),
                     {q.toVariant(), p.toVariant(), goodsSn, warehouseSn});
    }

    QSqlQuery g = dm().openSelect(QStringLiteral("select g_kc,g_pjjj from jxc_goods where g_sn=?"), {goodsSn});
    // The total is averaged like a stock row that always exists (0 when empty).
    StockAtCost total;
    if (g.next())
        total = {Money::fromVariant(g.value(0)), Money::fromVariant(g.value(1))};
    g.finish();
    refuseBeyondRange(total, q, a, p);
    dm().execSql(QStringLiteral("update jxc_goods set g_pjjj=?,g_kc=?,g_cgpl=g_cgpl+1,g_scjj=?,ghs_sn=? where g_sn=?"),
                 {movingAverageCost(total, q, a, p).toVariant(), (total.qty + q).toVariant(), p.toVariant(), supplierSn,
                  goodsSn});
}

PostingResult postReceipt(const Receipt &r)
{
    PostingResult result;
    result.error = checkReceipt(r);
    if (!result.error.isEmpty())
        return result;

    const Money P = payableOf(r.lines);
    const Money S = r.paid;
    const Money d = S - P;
    result.error = outOfRangeError({P, S, d});
    if (!result.error.isEmpty())
        return result;
    // A treatment only ever applies to what is unpaid on this receipt.
    const QString mode = d.isNegative() ? r.settleMode : QString();
    const QString day = r.date.toString(QStringLiteral("yyyy-MM-dd"));
    const QString month = day.left(7);

    try {
        Transaction tx;
        const QString supplierName = nameOf(QStringLiteral("select ghs_name from jxc_ghsxx where ghs_sn=?"), r.supplierSn);
        if (supplierName.isEmpty())
            throw DbError(QStringLiteral("请选择供货商！"));
        const QString warehouseName = nameOf(QStringLiteral("select ck_name from jxc_ckxx where ck_sn=?"), r.warehouseSn);
        const QString handlerName = nameOf(QStringLiteral("select u_name from jxc_user where u_sn=?"), r.handlerSn);

        const QString number = takeDocumentNo(QStringLiteral("jxc_jhd"), QStringLiteral("j_sn"),
                                                         QStringLiteral("CJ"), r.date, r.number);

        // The lines posted are exactly the ones handed in. Under a number that
        // another receipt took meanwhile only this receipt's own drafts go.
        dm().execSql(QStringLiteral("delete from jxc_jhsp where j_sn=?"), {number});
        if (number != r.number)
            for (const ReceiptLine &l : r.lines)
                if (l.draftId)
                    dm().execSql(QStringLiteral("delete from jxc_jhsp where j_sn=? and id=?"), {r.number, l.draftId});
        Money Q;
        for (const ReceiptLine &l : r.lines) {
            dm().execSql(QStringLiteral("insert into jxc_jhsp (j_sn,g_sn,a_name,jh_dj,jh_sl,jh_zje) values (?,?,?,?,?,?)"),
                         {number, l.goodsSn, l.operatorName.isEmpty() ? r.operatorName : l.operatorName,
                          l.price.toVariant(), l.quantity.toVariant(), l.amount.toVariant()});
            Q += l.quantity;
        }

        // Discount line: its amount brings the sum of the lines down to what was paid.
        if (mode == YhMode)
            dm().execSql(QStringLiteral("insert into jxc_jhsp (j_sn,g_sn,a_name,jh_dj,jh_sl,jh_zje) values (?,?,?,?,0,?)"),
                         {number, DiscountGoodsSn, r.operatorName, d.toVariant(), d.toVariant()});

        Money yfje = P, sfje = S, yhje;
        if (mode == YhMode) {
            yfje = S;
            yhje = -d;
        } else if (mode == YfkMode) {
            sfje = P;
        }
        dm().execSql(QStringLiteral("insert into jxc_jhd (j_sn,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,j_note,a_name,j_sn2,"
                                    "j_yhje,j_th,j_qk) values (?,?,?,?,?,?,?,?,?,?,?,0,0)"),
                     {number, r.supplierSn, r.warehouseSn, day, yfje.toVariant(), sfje.toVariant(), r.handlerSn, r.remark,
                      r.operatorName, r.originalNo, yhje.toVariant()});

        dm().execSql(QStringLiteral("insert into jxc_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,u_name,ghs_name,ghs_sn,ck_name,xj_kmmc,"
                                    "xj_note,a_name) values (?,?,?,?,?,?,?,?,?,?,?)"),
                     {day, number, QStringLiteral("采购进货"), (-S).toVariant(), handlerName, supplierName, r.supplierSn,
                      warehouseName, r.accountName, r.remark, r.operatorName});
        // With no cash or bank account at all the movement names none and no balance moves.
        if (!r.accountName.isEmpty())
            updateAccountBalance(r.accountName, S, QStringLiteral("cg"));

        if (mode == YhMode)
            dm().execSql(QStringLiteral("update jxc_ghsxx set ghs_pl=ghs_pl+1 where ghs_sn=?"), {r.supplierSn});
        else if (!(supplierBalance(r.supplierSn) + d).fitsAccountSet())
            throw DbError(OutOfRangeMessage);
        else
            dm().execSql(QStringLiteral("update jxc_ghsxx set ghs_pl=ghs_pl+1,ghs_lwje=round(ghs_lwje+?,4) where ghs_sn=?"),
                         {d.toVariant(), r.supplierSn});

        if (mode == YfkMode) {
            const QString voucher = nextDocumentNo(QStringLiteral("jxc_ghsfk"), QStringLiteral("gf_sn"),
                                                              QStringLiteral("GF"));
            dm().execSql(QStringLiteral("insert into jxc_ghsfk (gf_sn,gf_fkrq,gf_fkfs,gf_fkje,gf_note,gl_djh,gf_je,u_sn,a_name,"
                                        "ghs_sn) values (?,?,?,?,?,?,0,?,?,?)"),
                         {voucher, day, QStringLiteral("预存款支付"), d.toVariant(),
                          number + QStringLiteral("从预付款中支付") + (-d).toString(), number, r.handlerSn, r.operatorName,
                          r.supplierSn});
        }

        ensureDailyBusinessRow(day, r.operatorName);
        dm().execSql(QStringLiteral("update jxc_tempyyfx set yy_cgsl=round(yy_cgsl+?,4),yy_cgje=round(yy_cgje+?,4) where yy_rq=?"),
                     {Q.toVariant(), yfje.toVariant(), day});

        ensureMonthStockRow(month);
        dm().execSql(QStringLiteral("update jxc_kcjs set js_sl=round(js_sl+?,4),js_zje=round(js_zje+?,4),"
                                    "js_cgsl=round(js_cgsl+?,4),js_cgje=round(js_cgje+?,4) where js_rq=? and ck_sn=?"),
                     {Q.toVariant(), P.toVariant(), Q.toVariant(), yfje.toVariant(), month, r.warehouseSn});

        dm().execSql(QStringLiteral(
                         "insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gl_dj,gl_sl,gl_zje,gl_lr,"
                         "u_name,a_name,ck_sn,ck_name,ghs_sn,ghs_name,gg_name,color_name,gl_sysl,gl_fdmc,gl_dqkc,gl_dzl) "
                         "select 'cj',b.j_sn,c.j_jhrq,b.g_sn,d.g_name,d.g_jm,d.dw_name,b.jh_dj,b.jh_sl,b.jh_zje,"
                         "round(b.jh_zje-b.jh_sl*coalesce(d.g_jj,0),4),e.u_name,b.a_name,c.ck_sn,f.ck_name,c.ghs_sn,g.ghs_name,"
                         "d.gg_name,d.color_name,b.jh_sl,'',0,1 from jxc_jhsp b,jxc_jhd c,jxc_goods d,jxc_user e,jxc_ckxx f,"
                         "jxc_ghsxx g where b.j_sn=c.j_sn and b.g_sn=d.g_sn and c.u_sn=e.u_sn and c.ck_sn=f.ck_sn and "
                         "c.ghs_sn=g.ghs_sn and b.j_sn=? order by b.id"),
                     {number});
        dm().execSql(QStringLiteral("insert into jxc_tempspbd (t_rq,g_sn,g_name,t_cg,t_ct,t_cj,t_xs,t_xt,t_xj,a_name) "
                                    "select c.j_jhrq,b.g_sn,d.g_name,b.jh_sl,0,0,0,0,0,c.a_name from jxc_jhsp b,jxc_jhd c,"
                                    "jxc_goods d where b.j_sn=c.j_sn and b.g_sn=d.g_sn and b.jh_sl>0 and b.j_sn=? order by b.id"),
                     {number});

        for (const ReceiptLine &l : r.lines)
            if (l.goodsSn != DiscountGoodsSn)
                receiveIntoStock(r.warehouseSn, l.goodsSn, l.quantity, l.amount, l.price, r.supplierSn);

        addHandlerPurchaseCount(r.handlerSn);
        writeLog(QStringLiteral("增加进货单") + number + QStringLiteral("，共") + QString::number(r.lines.size())
                 + QStringLiteral("种商品"));
        tx.commit();
        result.ok = true;
        result.number = number;
    } catch (const DbError &e) {
        result.error = e.message();
    }
    return result;
}

}
