#include "inventory/transferposting.h"

#include "core/codes.h"
#include "core/datamodule.h"
#include "core/posting.h"
#include "core/textutil.h"

namespace Inventory {

namespace {

QString checkTransfer(const Transfer &t)
{
    if (t.lines.isEmpty())
        return QStringLiteral("没有调拨商品，不能保存！");
    if (t.handlerSn.isEmpty())
        return QStringLiteral("请选择经办人！");
    if (t.fromWarehouseSn.isEmpty())
        return QStringLiteral("请选择调出仓库！");
    if (t.toWarehouseSn.isEmpty())
        return QStringLiteral("请选择调入仓库！");
    if (t.fromWarehouseSn.compare(t.toWarehouseSn, Qt::CaseInsensitive) == 0)
        return QStringLiteral("调出仓库与调入仓库不能相同！");
    if (!t.date.isValid())
        return QStringLiteral("请选择调拨日期！");
    return checkLineQuantities(t.lines);
}

void requireWarehouse(const QString &sn, const QString &message)
{
    if (dm().queryScalar(QStringLiteral("select ck_name from jxc_ckxx where ck_sn=?"), {sn}).isEmpty())
        throw DbError(message);
}

}

PostingResult postTransfer(const Transfer &t)
{
    PostingResult result;
    result.error = checkTransfer(t);
    if (!result.error.isEmpty())
        return result;

    const QString day = t.date.toString(QStringLiteral("yyyy-MM-dd"));
    const QString month = day.left(7);
    const QString note = sanitizeInputText(t.note.trimmed().left(64));

    try {
        Transaction tx;
        requireWarehouse(t.fromWarehouseSn, QStringLiteral("请选择调出仓库！"));
        requireWarehouse(t.toWarehouseSn, QStringLiteral("请选择调入仓库！"));
        // Every line needs the source's row: its cost is what the goods carry
        // to the destination and into the month's stock value.
        for (const StockLine &l : t.lines)
            if (l.goodsSn != DiscountGoodsSn && !warehouseStock(t.fromWarehouseSn, l.goodsSn).exists)
                throw DbError(QStringLiteral("商品“%1”在调出仓库中没有库存记录，不能调拨！").arg(goodsName(l.goodsSn)));
        checkStockLimit(t.fromWarehouseSn, t.lines, QStringLiteral("调拨"));

        const QString number = takeDocumentNo(QStringLiteral("jxc_kcdbd"), QStringLiteral("gl_djh"), QStringLiteral("DB"),
                                              t.date, t.number);
        QList<qint64> drafts;
        for (const StockLine &l : t.lines)
            drafts << l.draftId;
        deleteDrafts(QStringLiteral("jxc_dbsp"), number, t.number, drafts);
        for (const StockLine &l : t.lines)
            dm().execSql(QStringLiteral("insert into jxc_dbsp (gl_djh,g_sn,db_sl,a_name) values (?,?,?,?)"),
                         {number, l.goodsSn, l.quantity.toVariant(), t.operatorName});

        dm().execSql(QStringLiteral("insert into jxc_kcdbd (gl_djh,ck_out,ck_in,db_dbrq,u_sn,db_note,a_name) "
                                    "values (?,?,?,?,?,?,?)"),
                     {number, t.fromWarehouseSn, t.toWarehouseSn, day, t.handlerSn, note, t.operatorName});

        ensureMonthStockRow(month);
        for (const StockLine &l : t.lines) {
            if (l.goodsSn == DiscountGoodsSn)
                continue;
            // Read per line: an earlier line of the same goods may have moved it.
            const Money cost = warehouseStock(t.fromWarehouseSn, l.goodsSn).cost;
            const Money value = l.quantity * cost;
            dm().execSql(QStringLiteral("update jxc_kcsp set kc_sl=round(kc_sl-?,4) where ck_sn=? and g_sn=?"),
                         {l.quantity.toVariant(), t.fromWarehouseSn, l.goodsSn});
            moveMonthStock(month, t.fromWarehouseSn, -l.quantity, -value);
            // The destination keeps its own cost; only a new row takes the source's.
            addToWarehouse(t.toWarehouseSn, l.goodsSn, l.quantity, cost);
            moveMonthStock(month, t.toWarehouseSn, l.quantity, value);
        }

        logDocument(QStringLiteral("增加库存调拨单"), number, t.lines.size());
        tx.commit();
        result.ok = true;
        result.number = number;
    } catch (const DbError &e) {
        result.error = e.message();
    }
    return result;
}

}
