#pragma once
#include "core/datamodule.h"

#include <QDate>
#include <QString>
#include <QStringList>

// Reading side of the stock: the current stock list per warehouse or over all
// warehouses, and the movement ledger of one goods. Nothing here writes.
namespace StockQuery {

inline const QString StockListQuery = QStringLiteral("Q_Kccx1");
inline const QString LedgerQuery = QStringLiteral("Q_KccxMx1");
inline const QString GoodsStockQuery = QStringLiteral("Q_KccxMx2");

struct StockFilter {
    QString warehouseSn;  // empty: all warehouses
    QString classSn;      // the class code; the goods of its sub-classes too; empty: every class
    QString text;         // part of the goods code, initials or name
    bool hideZero = false;
    bool showDisabled = false;
};

struct Statement {
    QString sql;
    Params params;
};

// " and (c1 like ? or c2 like ? ...) " for the typed text, cleaned and its
// wildcards taken literally; nothing for an empty text.
void addContains(Statement &s, const QStringList &columns, const QString &typed);

// One row per goods with stock rows, in code order: g_sn, g_name, kcsl, xssl,
// g_scjj, cbjj, g_sj, kczje, xszje, dw_name, gg_name, color_name, g_jy, g_bz,
// g_kc, g_zdkc. Over all warehouses the cost is the quantity-weighted
// average of the warehouses' costs, or the preset purchase price when the
// summed stock is not above 0.
Statement stockList(const StockFilter &f);
void openStockList(const StockFilter &f);

inline const QString PeriodQuery = QStringLiteral("Q_Kccx2");

// Every enabled goods with what was received, returned to suppliers, sold
// and returned by customers from `from` to the whole of `to` (0 where
// nothing moved), and the net figures: g_sn, g_name, dw_name, gg_name, g_kc,
// jhsl, jhje, thsl, thje, zjhsl, zjhje, xssl, xsje, xsthsl, xsthje, zxssl, zxsje.
Statement periodList(const QDate &from, const QDate &to, const QString &text);
// The first rows of periodList (a screen of them), each goods summed as it
// is reached, so they come without summing the whole period first.
Statement periodFirstScreen(const QDate &from, const QDate &to, const QString &text);
void openPeriodList(const QDate &from, const QDate &to, const QString &text);

inline const QString GoodsInfoQuery = QStringLiteral("Q_Goods4");
inline const QString ClassHistoryQuery = QStringLiteral("Q_GClass8");

// The goods with their class name (g_sn, g_name, gc_name, dw_name, gg_name,
// color_name, g_jj, g_sj, g_jy, g_bz, gc_sn, g_jm), in code order; disabled
// goods only when asked.
Statement goodsInfo(bool showDisabled);
void openGoodsInfo(bool showDisabled);
// Every class but the root.
void openClassHistory();

// Every stock movement of the goods from `from` to the whole of `to`,
// optionally in one warehouse: rq, djh, dnote, ghskh, rksl, cksl, dj, zje,
// ck_sn, ck_name, u_name, a_name, g_sn, xh; ordered by kind, then date.
Statement ledger(const QString &goodsSn, const QDate &from, const QDate &to, const QString &warehouseSn = {});
// The goods' stock per warehouse.
Statement goodsStock(const QString &goodsSn);
void openLedger(const QString &goodsSn, const QDate &from, const QDate &to, const QString &warehouseSn = {});

}
