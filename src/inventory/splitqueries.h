#pragma once
// What the split and bundle windows list: the goods to split or bundle, the
// lines of a document, the saved documents of a period and the preview the
// last staging left. Each list opens into a model the window owns; each
// throws DbError.
#include "core/money.h"

#include <QDate>
#include <QString>

class QueryModel;

namespace Inventory::SplitQueries {

struct Filter {
    QString warehouseSn, handlerSn; // "" = any
};

// The enabled goods with a stock row in the warehouse (the discount goods
// aside), in code order: g_sn, g_name, g_jm, g_jj, kc (the row's stock),
// dw_name, gg_name, kc_cbj, color_name.
void openHeldGoods(QueryModel &into, const QString &warehouseSn);
// Every enabled goods but the discount goods and `exceptSn`, in code order,
// with the same fields (kc the total stock, kc_cbj 0).
void openOtherGoods(QueryModel &into, const QString &exceptSn);

// A goods' row in a warehouse: its name, unit and size with the stock and
// cost there; found false when it has no stock row there.
struct HeldGoods {
    bool found = false;
    QString name, unit, size;
    Money stock, cost;
};
HeldGoods heldGoods(const QString &warehouseSn, const QString &goodsSn);

// The lines of a split (bundles false) or bundle with the goods' name, unit,
// size and colour and the warehouse's name, in entry order.
void openLines(QueryModel &into, bool bundles, const QString &number);
// The saved splits or bundles of the period (whole days) whose goods' name,
// initials or code hold the text, newest first, with the goods, warehouse
// and handler names and zje (cost × quantity).
void openDocuments(QueryModel &into, bool bundles, const QDate &from, const QDate &to, const QString &text,
                   const Filter &f);
// The preview rows the last staging left, in their order.
void openPreview(QueryModel &into);

}
