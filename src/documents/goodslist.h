#pragma once
#include "documents/documentkind.h"
#include "documents/documentline.h"

#include <QString>
#include <QVariantList>

class QueryModel;

// The lists of a goods picker: the goods that may go on a document (whole or
// by class), the goods recently received, and the operator's staged rows.
// The statements live here; the picker owns the models. Each throws DbError.
namespace Documents::GoodsList {

// The orders a list is read in: the most purchased or the most sold first
// (in the goods' frequency indexes, so the first screen needs no sort of the
// whole list), or as entered.
enum class Order { PurchasedFirst, SoldFirst, AsEntered };

// Which goods the picker's goods tabs list, and in which order.
struct Query {
    // The price column read beside g_jj (a sale's g_sj ...).
    QString priceField = QStringLiteral("g_jj");
    // What the goods sell for (g_sj) read too, beside the purchase price.
    bool salePrice = false;
    // Only goods with a row in the warehouse, with that row's stock; else
    // every goods with its total stock.
    bool byWarehouse = false;
    QString warehouseSn;
    QString excludedGoods = DiscountGoodsSn; // a goods never listed
    bool byClass = false;     // only the goods of exactly that class
    QString classSn;
    bool bySupplier = false;  // only the goods whose supplier this is
    bool onlySupplied = false; // only the goods ever received from this supplier
    QString supplierSn;
    // Further conditions on the goods `a` that a kind's service adds (the
    // sale's return lists only what was sold: Sales::Pickers::narrowToSold),
    // with their values; a window never writes them.
    QString narrowing;
    QVariantList narrowingParams;
    Order order = Order::PurchasedFirst;
};

// The first screen at once and the rest read on a worker.
void open(QueryModel &into, const Query &query);

// The goods of the last hundred purchase movements, the most frequent first:
// g_sn, name, jm, dwname, ggname, colorname, kdrq, dj, sl, cgpl.
void openRecentPurchases(QueryModel &into);

// A goods' lines on the saved documents of a kind, the newest first:
// `columns` of the lines `a` and their header `b`.
void openHistory(QueryModel &into, Kind kind, const QString &columns, const QString &goodsSn);
// Whose price quotes a list reads: a supplier's (jxc_ghsbj, columns gb_*)
// or a customer's (jxc_khbj, columns kb_*).
enum class QuoteParty { Supplier, Customer };
// A goods' quotes to one party, in entry order: g_jj, g_sj, the quote's
// date, price and note (<p>_bjrq, <p>_bj, <p>_note) and who quoted (u_name).
void openQuotes(QueryModel &into, QuoteParty party, const QString &goodsSn, const QString &partySn);
// Which of the operator's staged rows a picker lists: all, or only those
// that carry no member (the counter checkout's own lines, which share the
// scratch table, carry the member's code).
enum class StagedRows { All, WithoutMember };

// The operator's staged rows with their goods, the newest first.
void openStaged(QueryModel &into, const QString &operatorName, StagedRows rows = StagedRows::All);

}
