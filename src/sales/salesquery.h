#pragma once
#include <QDate>
#include <QString>
#include <QVariantList>

#include <utility>

#include "core/fastquery.h"

class QueryModel;

// The statements behind the sales document query and the return history:
// documents, their lines, goods summed, the lines of one goods, every line
// with its profit, and the sales per day. Every typed value is bound; a
// period ends at the end of its last day, so a counter sale stamped with a
// time of day on that day is in. Parties are members (jxc_hyxx), joined
// loosely: a document whose member was deleted is still listed.
namespace Sales::SalesQuery {

struct Filter {
    QDate from, to;
    QString key;          // number, member name, mnemonic or card number
    QString warehouseSn;  // "" = every warehouse
    QString operatorName; // "" = every operator
    QString memberName;   // "" = every member; else name or mnemonic contains it
};

struct Statement {
    QString sql;
    QVariantList params;
};

// "yyyy-MM-dd 23:59:59" of the day.
QString endOfDay(const QDate &day);

// ---- sales (jxc_lsxsd, jxc_lsxssp, movement rows "xs")
// gl_djh, ls_xsrq, kh_sn, hy_name, hy_bh, ck_name, ls_yfje, ls_sfje, wfje
// (due − received), ls_yhje, gtype "商品销售", gl_djh2, u_name, a_name,
// ls_note, ls_th; newest first.
Statement documents(const Filter &f);
// The lines of a sale, saved or in entry, in the order entered: id, the
// goods' fields, gl_djh, ls_sl, ls_dj, ls_zje, ls_dzl, ls_zhje, sj (the
// discounted price), a_name.
Statement documentLines(const QString &number);
// g_sn, g_name, dw_name, sl, zje, g_kc, gg_name, color_name, g_bz.
Statement summary(const Filter &f);
// The sale lines of one goods: movement rows with the member's name.
Statement goodsLines(const QString &goodsSn, const Filter &f);
// Every sale line with profit lr (amount − quantity × g_jj) and rate lrl
// (profit × 100 ÷ amount), both 0 for an amount of 0.
Statement detail(const Filter &f);
// One row per day (day, xssl, xsje, xslr), in day order.
Statement chart(const Filter &f);
// Opens chart(f) into the window's model. The whole shop's sales (no key,
// no condition) take every line of the period with its goods: their
// quantity and amount per day come at once from the day summary the
// database keeps (profit null), and every figure of chart(f) is read on a
// worker behind them. Otherwise, and on a set whose summary is not kept,
// chart(f) is read at once. Throws DbError.
void openChart(QueryModel &into, const Filter &f);
// The same for one goods, over the period only.
Statement goodsChart(const QString &goodsSn, const Filter &f);

// ---- customer returns (jxc_xsthd, jxc_xsthsp, movement rows "xt"), amounts
// turned positive.
Statement returnDocuments(const Filter &f);
Statement returnLines(const QString &number);
Statement returnSummary(const Filter &f);
Statement returnGoodsMoves(const QString &goodsSn);
Statement returnDetail(const Filter &f);

// The goods on sale with their class, in list order: g_sn, g_name, g_jm,
// g_sccs, g_bz, dw_name, color_name, gg_name, gc_name.
Statement goodsOnSale();


// A window's model holds the statement's rows (every one); a chart reads
// them once. Both throw DbError.
void open(QueryModel &into, const Statement &s);
QueryResult read(const Statement &s);
// A long list: its first screen at once, the rest read on a worker.
void openFirstScreen(QueryModel &into, const Statement &s);

// The same for a window, named by the read above and its arguments, so the
// statement never passes through the window.
template <class... Args, class... Given>
void openRead(QueryModel &into, Statement (*make)(Args...), Given &&...given)
{
    open(into, make(std::forward<Given>(given)...));
}
template <class... Args, class... Given>
void openFirstScreenRead(QueryModel &into, Statement (*make)(Args...), Given &&...given)
{
    openFirstScreen(into, make(std::forward<Given>(given)...));
}
template <class... Args, class... Given>
QueryResult readRows(Statement (*make)(Args...), Given &&...given)
{
    return read(make(std::forward<Given>(given)...));
}

}
