#pragma once
#include "core/money.h"
#include "ledger/statement.h"

#include <QString>
#include <QVariant>

// The movement list (jxc_goodslist): one row per posted goods line with the
// kind's flag, and the day's goods changes (jxc_tempspbd). Inside the
// posting's transaction; throws DbError.
namespace Ledger {

struct MovementRow {
    QString flag;      // "cj", "ct", "xs", "xt"
    QString number;    // the document's number; "" for opening stock
    QString day;       // "yyyy-MM-dd"
    QString goodsSn;
    Money price, qty, amount; // signed as the list keeps them
    // The profit against the goods' reference purchase price
    // (amount − qty × g_jj); 0 when false.
    bool profitAtReference = false;
    QString handlerName;
    QString operatorName;
    QString warehouseSn, warehouseName;
    QString partySn, partyName; // supplier, or the member of a sale
    Money shownQty;             // gl_sysl
    QVariant multiplier;        // gl_dzl; null where the kind keeps none
};

// The column of the day's goods change a document counts in.
enum class DayColumn { Purchase, PurchaseReturn, Sale, SaleReturn };

class MovementBook {
public:
    // The row takes the goods' name, mnemonic, unit, spec and colour; a
    // goods code that is not on file writes no row.
    void record(const MovementRow &row);
    // The day's change of a goods, under the column of the kind.
    void dayGoods(const QString &day, const QString &goodsSn, DayColumn column, Money qty, const QString &operatorName);
    // A deleted document's movement rows, of either side.
    void forget(const QString &number);
    // Opening stock rewritten: its "期初建账" row of the goods in the warehouse.
    void rewriteOpening(const QString &goodsSn, const QString &warehouseSn, Money price, Money qty,
                        const QString &partyName);

private:
    // The goods' columns a row takes, then the row written with its values:
    // the movement list carries triggers, and SQLite runs an INSERT ... SELECT
    // into a table with triggers through a temporary table of its own.
    Statement m_goods{QStringLiteral(
        "select g_sn,g_name,g_jm,dw_name,g_jj,gg_name,color_name from jxc_goods where g_sn=? order by id limit 1")};
    Statement m_record{QStringLiteral(
        "insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gl_dj,gl_sl,gl_zje,gl_lr,u_name,a_name,"
        "ck_sn,ck_name,ghs_sn,ghs_name,gg_name,color_name,gl_sysl,gl_fdmc,gl_dqkc,gl_dzl) "
        "values (?,?,?,?,?,?,?,?,?,?,case when ? then round(?-?*coalesce(?,0),4) else 0 end,?,?,?,?,?,?,?,?,?,'',0,?)")};
    Statement m_day{QStringLiteral(
        "insert into jxc_tempspbd (t_rq,g_sn,g_name,t_cg,t_ct,t_cj,t_xs,t_xt,t_xj,a_name) "
        "select ?,g_sn,g_name,?,?,0,?,?,0,? from jxc_goods where g_sn=? order by id limit 1")};
};

}
