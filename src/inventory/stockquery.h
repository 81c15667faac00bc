#pragma once
#include "core/sqlparams.h"

#include <QDate>
#include <QString>
#include <QStringList>


struct sqlite3;
class QueryModel;
class QueryResult;
namespace Documents {
struct DocumentKind;
}

// Reading side of the stock: the current stock list per warehouse or over all
// warehouses, and the movement ledger of one goods. Nothing here writes.
namespace StockQuery {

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
// The rows of stockList, read in `parts` stretches of code order at once,
// each on a thread and a connection of its own to the account-set file (0:
// one per core the program may use, each of 20,000 stock rows at the
// least), as the file was at one moment. Throws DbError.
QueryResult readStockList(const StockFilter &f, int parts = 0);
// SQL's round(x, places) as SQLite works it out, on the connection where
// SQLite itself must say (x a hair from half a unit of the place).
double roundedLikeSql(double x, int places, sqlite3 *db);
// The goods codes readStockList cuts the list at for `parts` stretches, in
// code order (fewer where the codes are few). Throws DbError.
QStringList stockListCuts(int parts);
// Into the model, its first screen at once and the whole (as readStockList
// reads it) on a worker.
void openStockList(QueryModel &into, const StockFilter &f);

// Every enabled goods with what was received, returned to suppliers, sold
// and returned by customers from `from` to the whole of `to` (0 where
// nothing moved), and the net figures: g_sn, g_name, dw_name, gg_name, g_kc,
// jhsl, jhje, thsl, thje, zjhsl, zjhje, xssl, xsje, xsthsl, xsthje, zxssl, zxsje.
Statement periodList(const QDate &from, const QDate &to, const QString &text);
// The first rows of periodList (a screen of them), each goods summed as it
// is reached, so they come without summing the whole period first.
Statement periodFirstScreen(const QDate &from, const QDate &to, const QString &text);
// Into the model: the first screen of periodFirstScreen at once, the whole
// of periodList on a worker behind it.
void openPeriodList(QueryModel &into, const QDate &from, const QDate &to, const QString &text);

// The goods with their class name (g_sn, g_name, gc_name, dw_name, gg_name,
// color_name, g_jj, g_sj, g_jy, g_bz, gc_sn, g_jm), in code order; disabled
// goods only when asked.
Statement goodsInfo(bool showDisabled);
void openGoodsInfo(QueryModel &into, bool showDisabled);
// Every class but the root.
void openClassHistory(QueryModel &into);

// Every stock movement of the goods from `from` to the whole of `to`,
// optionally in one warehouse: rq, djh, dnote, ghskh, rksl, cksl, dj, zje,
// ck_sn, ck_name, u_name, a_name, g_sn, xh; ordered by kind, then date.
Statement ledger(const QString &goodsSn, const QDate &from, const QDate &to, const QString &warehouseSn = {});
// True when a document of the kind is saved under the number (the ledger
// lists what it moved; only a saved one can be printed again).
bool documentSaved(const Documents::DocumentKind &kind, const QString &number);

// The goods' stock per warehouse.
Statement goodsStock(const QString &goodsSn);
// The ledger into one model, the goods' stock per warehouse into the other.
void openLedger(QueryModel &ledgerRows, QueryModel &stockRows, const QString &goodsSn, const QDate &from,
                const QDate &to, const QString &warehouseSn = {});

}
