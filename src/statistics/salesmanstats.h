#pragma once
#include "statistics/goodsstatistics.h"

#include <QDate>
#include <QString>

// What each salesman sold, took back and collected, and what he bought, over a
// period. Headers and vouchers name the salesman by code (`u_sn`); the
// movement list carries his name (`u_name`) on every line. Returns are stored
// negated on both sides, so every sum over lines is net of returns.
//
// Receipts, the customer filter and the per-customer breakdown go by the
// customer codes of `jxc_khxx`, while the sales postings fill the documents'
// `kh_sn` with member codes: a member and a customer sharing a code are
// counted together, and member sales find no customer name.
using GoodsStatistics::Statement;

namespace SalesmanSalesStats {

// One search of the sales side. Empty texts mean "all".
struct Criteria {
    QDate from;
    QDate to;              // inclusive; a stored time of day on this day is inside
    QString salesman;      // salesman's name
    QString customer;      // customer code picked in the filter dialog
    QString warehouse;     // warehouse name from the filter dialog
    QString kind;          // "销售单", "退货单", "付款单" or empty
};

// One row per sale, sales return and customer receipt, newest first: djh,
// khsn, khname, rq, yfje, sfje (money alone), czkje (the member's stored
// value that paid, negative where it took a return's value), lr, lrl,
// fktype, uname, dnote, aname, ckname, and czkje apart as czzf (what the
// card paid) and czcr (what was put on the card), each positive.
// A sale's yfje is the amount before the written-off discount; a return
// shows its stored negative amounts; a receipt of x shows x as sfje when
// positive, -x as yfje when negative, and has no warehouse; one spread in
// full over sales shows neither, its note saying where it went.
Statement documents(const Criteria &c);
// The goods lines of a sale ("XS") or sales return ("XT"): g_sn, g_name,
// dw_name, dj, sl, zje, gg_name, color_name. Empty sql for other numbers.
Statement documentLines(const QString &number);
// One row per goods sold or returned in the period (by the salesman when
// given; customer, warehouse and kind do not apply): g_sn, g_name, dw_name,
// gg_name, color_name, g_sccs, g_bz, g_kc, sl, zje, lr.
Statement goods(const Criteria &c);
// Every sale and return line of a goods, of any date and salesman: gl_djh,
// gl_kdrq, dw_name, gl_dj, gl_sl, gl_zje, gl_lr, gg_name, color_name, ghs_name.
Statement goodsLines(const QString &goodsSn);
// Every sale and return line of the period, newest first: g_sn, g_name,
// gl_djh, gl_kdrq, dw_name, gl_dj, gl_sl, gl_zje, gl_lr, gg_name, color_name,
// ghs_name, lrl. "付款单" does not narrow it.
Statement lines(const Criteria &c);

// One row per employee with a name, in code order, zeros where nothing
// happened: u_sn, u_name, yfje (sales), thje (returns, positive), xssfje,
// thsfje, khfkje, sfje (the money collected), czkje (what members' stored
// value settled, less what was put on it: a member's payment's money on the
// card is collected once, when paid), hjje (net sales), wfje (outstanding), u_tc (rate in
// percent), tcje (commission on what was collected: money and stored value);
// czkje apart: czzf (what the card paid) and czcr (what was put on it), so
// that neither is read as the net of the other.
// salesmanSn empty: every employee.
Statement performance(const QDate &from, const QDate &to, const QString &salesmanSn = QString());
// One row per party of this salesman's sales, returns and receipts in the
// period: kh_sn, kh_name, yfje, thje, sfje (money received on the sales and
// receipts less the money paid back on the returns), czkje (the stored-value
// part: what the card paid, less what returns and a member's payments put on
// it; czzf and czcr apart as in performance()), hjje, wfje. The rows add up
// to the salesman's line of performance().
Statement customers(const QDate &from, const QDate &to, const QString &salesmanSn);

}

namespace SalesmanPurchaseStats {

struct Criteria {
    QDate from;
    QDate to;
    QString salesman;   // salesman's name
    QString supplier;   // supplier code picked in the filter dialog
    QString warehouse;  // warehouse code from the filter dialog
    QString kind;       // "进货单", "退货单", "付款单" or empty
};

// One row per purchase receipt, purchase return and supplier payment other
// than 0 or spread in full over receipts (no money then, its note saying
// where it went), newest first: djh, ghs_sn, ck_sn, rq, yfje, sfje, zflx,
// u_sn, dnote, a_name, ghs_name, ghs_jm, u_name, ck_name. A row whose supplier,
// salesman or warehouse is not on file is not listed; payments have no
// warehouse.
Statement documents(const Criteria &c);
// The goods lines of a receipt ("CJ") or return ("CT"): g_sn, g_name,
// dw_name, dj, sl, zje, gg_name, color_name. Empty sql for other numbers.
Statement documentLines(const QString &number);
// Purchase and return lines carrying a number, oldest first: gl_djh,
// gl_kdrq, g_sn, g_name, ck_name, ck_sn, dw_name, gg_name, color_name,
// u_name, gl_sl, gl_dj, gl_zje, ghs_name. "付款单" does not narrow it.
Statement lines(const Criteria &c);
// The lines above per goods: g_sn, gname, dwname, ggname, colorname,
// ghsname (the name that sorts last), sl, zje.
Statement goods(const Criteria &c);

}
