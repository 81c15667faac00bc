/*
 * Writes sale lines from two sources: the goods of a purchase receipt, copied in one
 * insert-select, and a single transfer-sale line, written either to the draft or to the operator's
 * scratch rows. Both transfer paths share transferSaleRefusal, which runs before a transaction is
 * opened. Each write then checks the total's range inside its transaction, after the insert, so
 * that the new lines are counted.
 */
#include "sales/salelinesources.h"
#include "core/querymodel.h"

#include "core/linerange.h"
#include "core/datamodule.h"
#include "documents/smallsave.h"
#include "documents/documentline.h"
#include "documents/documentkind.h"
#include "documents/draftrows.h"
#include "documents/stagedlines.h"

namespace Sales {

using Documents::PostingOutcome;
using Documents::saveInOneTransaction;

QString receiptsSql()
{
    // Inner joins throughout: a receipt whose supplier, warehouse or user row is gone does not
    // appear in the list.
    return QStringLiteral("select a.*,a.j_yfje-a.j_sfje as wfje,b.ghs_name,b.ghs_jm,c.ck_name,d.u_name "
                          "from jxc_jhd a,jxc_ghsxx b,jxc_ckxx c,jxc_user d where a.ghs_sn=b.ghs_sn "
                          "and a.ck_sn=c.ck_sn and a.u_sn=d.u_sn order by a.id desc");
}

void openReceipts(QueryModel &into)
{
    into.open(receiptsSql());
}

PostingOutcome copyReceiptLines(const QString &saleNo, const QString &receiptNo, const QString &operatorName)
{
    // The lines are entered by whoever copies them: the receipt's operator
    // has nothing to do with this sale.
    return saveInOneTransaction([&] {
        // The price is the goods' g_sj and not what the receipt paid: with g_sj 12 and a received
        // quantity of 3, the line gets price 12, rate 1 and 36 in both amounts. The two closing
        // zeros leave the transfer price and its mark unset, where addTransferSaleLine fills them.
        dm().execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,a_name,ls_dhdj,ls_dhbz) "
                                    "select ?,b.g_sn,c.g_sj,b.jh_sl,c.g_sj*b.jh_sl,1,c.g_sj*b.jh_sl,?,0,0 "
                                    "from jxc_jhsp b,jxc_goods c where b.g_sn=c.g_sn and b.g_sn<>? and b.j_sn=? order by b.id"),
                     {saleNo, operatorName, Documents::DiscountGoodsSn, receiptNo});
        Documents::DraftRows::requireTotalInRange(Documents::documentKind(Documents::Kind::Sale), saleNo);
    });
}

QString transferSaleRefusal(const TransferSaleLine &line)
{
    // Only a quantity of exactly zero stops here; a negative one goes on to the range checks.
    if (line.quantity == Money())
        return QStringLiteral("数量不能为0，重新输入！");
    if (line.supplierSn.trimmed().isEmpty())
        return QStringLiteral("供货商必须输入！");
    if (const QString e = lineRangeError(line.salePrice, line.quantity); !e.isEmpty())
        return e;
    // The quantity has to fit both prices. An error at the sale price is reported first, and the
    // empty result of this last check is what lets the line through.
    return lineRangeError(line.transferPrice, line.quantity);
}

PostingOutcome addTransferSaleLine(const QString &number, const TransferSaleLine &line)
{
    const QString refusal = transferSaleRefusal(line);
    if (!refusal.isEmpty())
        return PostingOutcome::refused(refusal);
    // Rate 1 makes the full and the discounted amount the same, so one product serves both
    // columns: 20 × 3 writes 60 twice. The transfer price does not enter it.
    const QVariant total = (line.salePrice * line.quantity).toVariant();
    return saveInOneTransaction([&] {
        // The literal 1 after the transfer price is ls_dhbz, the mark that tells this line from a
        // copied receipt line, which gets 0.
        dm().execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh,ls_dj,ls_sl,ls_zje,g_sn,a_name,ls_dzl,ls_zhje,ls_dhdj,ls_dhbz,ghs_sn) "
                                    "values (?,?,?,?,?,?,1,?,?,1,?)"),
                     {number, line.salePrice.toVariant(), line.quantity.toVariant(), total, line.goodsSn, line.operatorName,
                      total, line.transferPrice.toVariant(), line.supplierSn});
        Documents::DraftRows::requireTotalInRange(Documents::documentKind(Documents::Kind::Sale), number);
    });
}

PostingOutcome stageTransferSaleLine(const TransferSaleLine &line)
{
    const QString refusal = transferSaleRefusal(line);
    if (!refusal.isEmpty())
        return PostingOutcome::refused(refusal);
    return saveInOneTransaction([&] {
        // ts_dzl carries the transfer price here, so code reading these scratch rows must not take
        // it for a discount rate. ts_zje is still sale price times quantity.
        dm().execSql(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,a_name,ghs_sn) values (?,?,?,?,?,?,?)"),
                     {line.goodsSn, line.salePrice.toVariant(), line.quantity.toVariant(),
                      (line.salePrice * line.quantity).toVariant(), line.transferPrice.toVariant(), line.operatorName,
                      line.supplierSn});
        Documents::StagedLines::requireTotalInRange(line.operatorName);
    });
}

}
