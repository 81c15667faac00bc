#pragma once
#include "documents/documentline.h"

#include <QString>
#include <QVariantList>

class QueryModel;

// The lists of a goods picker: the goods that may go on a document (whole or
// by class), the goods recently received, and the operator's staged rows.
// The statements live here; the picker owns the models. Each throws DbError.
namespace Documents::GoodsList {

// Which goods the picker's goods tabs list, and in which order.
struct Query {
    // The price column read beside g_jj (a sale's g_sj ...).
    QString priceField = QStringLiteral("g_jj");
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
    // Further conditions on the goods `a` a kind adds, with their values.
    QString narrowing;
    QVariantList narrowingParams;
    QString order = purchasedFirst();

    // The orders a list is read in: the most purchased first (in the
    // goods' frequency index, so the first screen needs no sort of the
    // whole list), or as entered.
    static QString purchasedFirst() { return QStringLiteral("a.g_cgpl desc,a.id"); }
    static QString asEntered() { return QStringLiteral("a.id"); }
};

// The first screen at once and the rest read on a worker.
void open(QueryModel &into, const Query &query);

// The goods of the last hundred purchase movements, the most frequent first:
// g_sn, name, jm, dwname, ggname, colorname, kdrq, dj, sl, cgpl.
void openRecentPurchases(QueryModel &into);

// The operator's staged rows with their goods, the newest first; a kind
// whose rows share the scratch table adds its condition on the rows `a`.
void openStaged(QueryModel &into, const QString &operatorName, const QString &condition = {});

}
