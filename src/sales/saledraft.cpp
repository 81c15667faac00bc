/*
 * Lists the lines of a draft and turns a scanned barcode into a new one. A scan goes from barcode
 * to goods number, from there to a proposed price, and ends in addLine on the draft handed in,
 * whose outcome is returned as it is. An unknown barcode or a database error while pricing ends
 * the scan with a refusal before the draft is touched.
 */
#include "sales/saledraft.h"

#include "core/datamodule.h"
#include "core/lookup.h"
#include "core/querymodel.h"
#include "purchasing/receiptdraft.h"
#include "sales/salesquery.h"

namespace Sales {

void openSaleDraftLines(QueryModel &into, const QString &number)
{
    SalesQuery::open(into, SalesQuery::documentLines(number));
}

void openReturnDraftLines(QueryModel &into, const QString &number)
{
    // The join is an inner one: a return line whose g_sn has no row in jxc_goods is not listed.
    into.open(QStringLiteral("select b.id,b.g_sn,a.g_name,a.g_jm,a.dw_name,a.gg_name,a.color_name,a.g_sccs,a.g_kc,a.g_bz,"
                             "b.gl_djh,b.th_dj,b.th_sl,b.th_dzl,b.th_zje,b.th_zhje,b.a_name from jxc_goods a,jxc_xsthsp b "
                             "where a.g_sn=b.g_sn and b.gl_djh=? order by b.id"),
              {number});
}

Money proposedSalePrice(const QString &goodsSn, const QString &salesPriceMode)
{
    if (salesPriceMode == QLatin1String("1")) {
        const QString last = lastRetailPrice(goodsSn);
        // Without an earlier price the goods falls through to g_sj: with a g_sj of 15, a last
        // price of 12 proposes 12, and no last price proposes 15.
        if (!last.isEmpty())
            return Money::fromString(last);
    }
    return Money::fromString(dm().queryScalar(QStringLiteral("select g_sj from jxc_goods where g_sn=?"), {goodsSn}));
}

Documents::PostingOutcome addBarcodeLine(Documents::DraftDocument &sale, const QString &barcode,
                                         const QString &salesPriceMode, const QString &operatorName)
{
    // An empty box would match every goods that has no barcode at all.
    const QString code = barcode.trimmed();
    const QString goods = code.isEmpty() ? QString() : Purchasing::goodsByBarcode(code);
    if (goods.isEmpty())
        return Documents::PostingOutcome::refused(QStringLiteral("没有找到与该条码匹配的商品，请检查！"));
    Documents::DocumentLine l;
    l.goodsSn = goods;
    try {
        l.price = proposedSalePrice(goods, salesPriceMode);
    } catch (const DbError &e) {
        return Documents::PostingOutcome::refused(e.message());
    }
    // Fields not set here, such as the amounts, go to addLine with DocumentLine's defaults.
    l.quantity = Money::fromInt(1);
    l.operatorName = operatorName;
    return sale.addLine(l);
}

}
