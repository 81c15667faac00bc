#pragma once
#include "statistics/goodsstatistics.h"

// What was bought over a period, read from the movement list: purchase
// receipt and purchase return lines. Returns are stored negated, so every
// sum here is net of returns.
namespace GoodsPurchaseStats {

using GoodsStatistics::Statement;

// The find dialog's choices. They narrow one search only: the window drops
// them once that search has run.
struct Find {
    QString supplierSn;  // a supplier picked from the list: its code exactly
    QString supplierKey; // typed, not picked: code, mnemonic or name contains it
    QString employee;    // handler name
    QString kind;        // "进货单", "退货单" or empty for both
    QString warehouse;   // warehouse code
    bool isEmpty() const
    {
        return supplierSn.isEmpty() && supplierKey.isEmpty() && employee.isEmpty() && kind.isEmpty()
            && warehouse.isEmpty();
    }
};

struct Criteria {
    QDate from;
    QDate to;
    QString classCode; // empty: all classes; else the class and its sub-classes
    QString key;       // goods code, mnemonic or name, already sanitized
    Find find;
};

// Line detail, newest first: gl_djh, gl_kdrq, ghs_name, g_sn, g_name, ck_name,
// dw_name, gl_dj, gl_sl, gl_zje, gg_name, color_name, u_name, g_jm, a_name.
Statement lines(const Criteria &c);
// One row per goods: g_sn, gname, dwname, ggname, colorname, sl, zje, ghsname
// (the greatest supplier name among the goods' lines).
Statement byGoods(const Criteria &c);
// One row per class that directly holds goods: gc_sn, gcname, sl, zje. The
// goods key and the find choices do not apply here.
Statement byClass(const Criteria &c);

}
