#pragma once
#include "core/sqlparams.h"

#include <QDate>
#include <QString>

#include <utility>

class QueryModel;

// Sales of goods over a period, read from the movement list. Sale and
// sales-return lines are stored with their signs (returns negative), so
// every sum here is net of returns.
namespace GoodsStatistics {

// A statement and the values bound to its placeholders, in order.
struct Statement {
    QString sql;
    Params params;
};

// Reads one of the statistics' lists into a window's model: the read (a
// function of this folder's services answering a Statement) with its
// arguments. A read without a statement (a payment has no lines) empties the
// model. Throws DbError.
void openStatement(QueryModel &into, const Statement &statement);
template <class... Args, class... Given>
void open(QueryModel &into, Statement (*read)(Args...), Given &&...given)
{
    openStatement(into, read(std::forward<Given>(given)...));
}
// The same for a long list: its first screen at once, the rest on a worker.
void openStatementFirstScreen(QueryModel &into, const Statement &statement);
template <class... Args, class... Given>
void openFirstScreen(QueryModel &into, Statement (*read)(Args...), Given &&...given)
{
    openStatementFirstScreen(into, read(std::forward<Given>(given)...));
}

// One search of the sales statistics. Each window tab keeps its own copy, so
// a choice made on one tab never narrows another.
struct SalesCriteria {
    QDate from;
    QDate to;
    QString classCode;       // empty: all classes; else the class and its sub-classes
    QString key;             // goods code, mnemonic or name, already sanitized
    QString warehouse;       // the window's warehouse box; empty for all
    QString party;           // customer code picked in the filter dialog
    QString filterWarehouse; // the filter dialog's warehouse
    QString employee;        // the filter dialog's employee (handler name)
    QString kind;            // "销售单", "退货单" or empty for both
};

// The end bound of a period whose column holds a time of day after the date.
QString dayEnd(const QDate &day);

// Pieces of the statistics conditions, each appending its bound values.
// The period over a date-text column, the last day to 23:59:59.
QString periodCondition(const QString &column, const QDate &from, const QDate &to, Params &params);
// A goods key against code, mnemonic and name of the table alias ("a." or
// ""); empty when the key is empty.
QString keyCondition(const QString &alias, const QString &key, Params &params);
// The class and its sub-classes: the code as a prefix of the column.
QString classCondition(const QString &column, const QString &classCode, Params &params);

// The conditions every goods statistic shares, on the movement list `a`
// joined to the goods `b`: lines of the two flags within the period (the end
// day whole, time-stamped or not), the class as a code prefix, the goods
// keyword against code, mnemonic and name. Empty class or key: no condition.
// The plan steers the reading: DateOrder sends a list read newest first to
// the date index, which needs no sort, away from the kind index, whose two
// kinds must be merged; GoodsOrder sends sums per goods over a long period
// to the goods index that covers them, which needs no sort either.
enum class LinePlan { Free, DateOrder, GoodsOrder };
QString movementConditions(const char *flag1, const char *flag2, const QDate &from, const QDate &to,
                           const QString &classCode, const QString &key, Params &params,
                           LinePlan plan = LinePlan::Free);
// The plan for sums per goods of the lines of two kinds in a period, with no
// condition on other columns of the lines: GoodsOrder when the period holds
// an eighth of the movement list or more (reading the whole goods index then
// costs less than sorting the period's lines), else Free. Only the speed
// depends on it, never a figure.
LinePlan sumsPlan(const char *flag1, const char *flag2, const QDate &from, const QDate &to);
// The movement list `a` as a detail list reads it: joined to the goods `b`
// only when a class narrows it (goods with movements cannot be deleted, so
// the join would drop nothing but cost a look-up per line).
QString linesFrom(const QString &classCode);

// A summary whose lines are summed per goods first, over the lines alone,
// so that the covering index of the movement list answers a period without
// reading its rows: `x` holds g_sn, sl, zje and lr of the lines meeting
// lineConditions (on `a` only), joined to the goods `b`, then `joins`; the
// class (a code prefix on b) narrows the goods; tail groups and orders.
Statement groupedSums(const QString &columns, const QString &lineConditions, const Params &lineParams,
                      const QString &joins, const QString &classCode, const QString &tail);

// Line detail: gl_djh, gl_kdrq, ghs_name, g_sn, g_name, dw_name, gl_dj, gl_sl,
// gl_zje, gl_lr, lrl, u_name, ck_name, gg_name, color_name, g_jm; newest first.
Statement salesLines(const SalesCriteria &c);
// One row per goods: g_sn, gname, ghsname (the goods' latest supplier), sl,
// zje, lr, lrl.
Statement salesByGoods(const SalesCriteria &c);
// One row per class that directly holds goods: gc_sn, gcname, sl, zje, lr, lrl.
Statement salesByClass(const SalesCriteria &c);

// The supplier tab's search. Sales count under the goods' latest supplier,
// purchases under the supplier written on the purchase line.
struct SupplierCriteria {
    QDate from;
    QDate to;
    QString classCode; // empty: all classes; else the class and its sub-classes
    QString supplier;  // one supplier's code; empty for every supplier
    QString zone;      // the supplier's zone name; empty for all
    QString type;      // the supplier's type name; empty for all
};

// One row per supplier, also those with nothing in the period: ghs_sn,
// ghs_name, jhsl, jhje, xssl, xsje, xslr, xswcl (sold per purchased, %), lrl.
// Unless a supplier, zone or type narrows the list, a last row "无供货商"
// (ghs_sn NULL) holds what moved of the goods without a supplier on file, so
// the sales add up to the sales of the first tab. The sums are read here
// beforehand; throws DbError when that reading fails.
Statement salesBySupplier(const SupplierCriteria &c);
// The same list read wholly in SQL (seconds on a shop's years of lines): the
// reference the tests and the benchmark hold salesBySupplier's figures to.
Statement salesBySupplierInSql(const SupplierCriteria &c);
// The sale and return lines of the goods whose latest supplier is `supplier`
// (an empty code: of the goods without a supplier on file):
// gl_djh, gl_kdrq, g_sn, g_name, gl_dj, gl_sl, gl_zje, gl_lr, lrl, dw_name,
// gg_name, color_name, ck_name, u_name, ghs_name; newest first.
Statement supplierLines(const SupplierCriteria &c, const QString &supplier);

// The member tab's search over the sale and sales-return documents.
struct MemberCriteria {
    enum State { All, Wholesale, Retail };
    QDate from;
    QDate to;
    QString member; // the member's code; empty for every member
    State state = All;
};

// What members bought, sales first then returns (quantity and amount
// negated), each newest first: xsrq, hy_bh, hy_name, hy_sn, g_sn, g_name,
// dw_name, dj, dzl, sl, zje, a_name, zffs, dnote, zt. Lines equal in every
// column are all kept. Disabled goods and the discount item are left out.
Statement memberLines(const MemberCriteria &c);
// The where-conditions of the tab's lines over the movement list aliased `a`
// (and the goods `b`, when a class is chosen), with their values appended.
QString salesConditions(const SalesCriteria &c, Params &params);

}
