/*
 * Fills the caller's QueryModel with the lists shown or printed beside a purchase document, and
 * looks up two single values for receipts. Goods history and quotes by goods are delegated to
 * Documents::GoodsList, while receipt and return print lines share one statement that differs only
 * in table and number column.
 */
#include "purchasing/purchaselookups.h"

#include "core/datamodule.h"
#include "core/querymodel.h"
#include "core/schema.h"
#include "documents/documentkind.h"
#include "documents/goodslist.h"

namespace PurchaseLookups {

void openQuotes(QueryModel &into, const QString &supplierSn)
{
    // The inner join leaves out a quote whose goods row does not exist.
    into.open(QStringLiteral("select a.g_sn,a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_jj,a.g_sj,b.gb_bjrq,b.gb_bj,"
                             "b.gb_note from jxc_goods a,jxc_ghsbj b where a.g_sn=b.g_sn and b.ghs_sn=? order by b.id"),
              {supplierSn});
}

void openReceiptHistory(QueryModel &into, const QString &goodsSn)
{
    Documents::GoodsList::openHistory(into, Documents::Kind::PurchaseReceipt,
                                      QStringLiteral("b.j_jhrq,a.j_sn,a.jh_dj,a.jh_sl,a.jh_zje"), goodsSn);
}

void openQuotesOfGoods(QueryModel &into, const QString &goodsSn, const QString &supplierSn)
{
    Documents::GoodsList::openQuotes(into, Documents::GoodsList::QuoteParty::Supplier, goodsSn, supplierSn);
}

namespace {

// The lines of a saved document of the kind with the goods' names and
// barcode, in entry order.
void openPrintLinesOf(QueryModel &into, Documents::Kind kind, const QString &number)
{
    // Table and column names cannot be bound, so they come from the document kind through arg();
    // the number itself is bound.
    const Documents::DocumentKind &k = Documents::documentKind(kind);
    into.open(QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,b.g_sptm from %1 a,jxc_goods b "
                             "where a.g_sn=b.g_sn and a.%2=? order by a.id")
                  .arg(k.lineTable, k.lineNumberColumn),
              {number});
}

}

void openReceiptPrintLines(QueryModel &into, const QString &number)
{
    openPrintLinesOf(into, Documents::Kind::PurchaseReceipt, number);
}

void openReturnPrintLines(QueryModel &into, const QString &number)
{
    openPrintLinesOf(into, Documents::Kind::PurchaseReturn, number);
}

QString receiptOperator(const QString &number)
{
    return dm().queryScalar(QStringLiteral("select a_name from jxc_jhd where j_sn=?"), {number});
}

// Taken from the schema, so the input limit follows the width of the column that stores it.
int originalNumberLength() { return Schema::columnWidth(QStringLiteral("jxc_jhd"), QStringLiteral("j_sn2")); }

}
