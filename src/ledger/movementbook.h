#pragma once
#include "core/money.h"
#include "ledger/goodsfacts.h"
#include "ledger/statement.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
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

// Goods and quantity of one day's change.
using GoodsChanges = QList<QPair<QString, Money>>;

class MovementBook {
public:
    // The goods' columns come from `goods` when given (the posting's, shared
    // with its other books), else from a read of its own.
    explicit MovementBook(GoodsFacts *goods = nullptr);
    // The row takes the goods' name, mnemonic, unit, spec and colour; a
    // goods code that is not on file writes no row.
    void record(const MovementRow &row);
    // The rows of a whole document, stored as record() one row after
    // another stores them, the goods' columns read once for all rows. Each
    // row is a statement of its own: a statement on the movement list copies
    // every page it changes aside for its triggers, and once those copies
    // pass SQLite's limit (64 KiB) they go to a temporary file for the
    // rest of the transaction, a write for every page every later statement
    // changes. A statement of many rows always passed it.
    void recordAll(const QList<MovementRow> &rows);
    // The day's change of a goods, under the column of the kind. The
    // discount goods is never stock and has no day's changes.
    void dayGoods(const QString &day, const QString &goodsSn, DayColumn column, Money qty, const QString &operatorName);
    // The day's changes of many goods, stored as dayGoods() one after
    // another stores them, the goods' columns read once.
    void dayGoodsAll(const QString &day, DayColumn column, const GoodsChanges &changes, const QString &operatorName);
    // A deleted document's movement rows, of either side.
    void forget(const QString &number);
    // Opening stock rewritten: its "期初建账" row of the goods in the warehouse.
    void rewriteOpening(const QString &goodsSn, const QString &warehouseSn, Money price, Money qty,
                        const QString &partyName);

private:
    static Params recordValues(const MovementRow &r, const QList<QVariant> &goods);
    static Params dayValues(const QString &day, DayColumn column, Money qty, const QString &operatorName,
                            const QList<QVariant> &goods);

    GoodsFacts m_ownGoods;
    GoodsFacts &m_goodsRead; // the columns a row takes of the goods' first row
    // The goods' columns a row takes, then the row written with its values:
    // the movement list carries triggers, and SQLite runs an INSERT ... SELECT
    // into a table with triggers through a temporary table of its own.
    Statement m_goods{QStringLiteral(
        "select g_sn,g_name,g_jm,dw_name,g_jj,gg_name,color_name from jxc_goods where g_sn=? order by id limit 1")};
    Statement m_record;
    Statement m_day{QStringLiteral(
        "insert into jxc_tempspbd (t_rq,g_sn,g_name,t_cg,t_ct,t_cj,t_xs,t_xt,t_xj,a_name) "
        "select ?,g_sn,g_name,?,?,0,?,?,0,? from jxc_goods where g_sn=? order by id limit 1")};
    Statement m_dayValues; // a day's row with the goods' columns given
};

}
