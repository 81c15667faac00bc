#pragma once
#include "core/money.h"
#include "ledger/goodsfacts.h"
#include "ledger/ledgersettings.h"
#include "ledger/statement.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QPair>
#include <QString>
#include <optional>

// Stock: the goods' rows per warehouse (jxc_kcsp), its total over all
// warehouses and its purchase figures (jxc_goods), and the month's stock
// account per warehouse (jxc_kcjs). Every statement runs inside the posting's
// transaction and throws DbError; one book serves one posting and prepares
// each statement once.
namespace Ledger {

// A warehouse's row of a goods.
struct Held {
    bool exists = false;
    Money qty;
    Money cost;
};

// What a document changes in the month's stock account of a warehouse.
struct MonthFigures {
    Money qty, value;                 // stock on hand and its value
    Money purchaseQty, purchaseAmount;
    Money saleQty, saleAmount, saleProfit, saleCost;
};

// Stock of one goods at its average cost, as held before a receipt.
struct StockAtCost {
    Money qty;
    Money cost;
};
// Moving-average cost after receiving lineQty for lineAmount:
// round((q·c + a) / (q + lq) + 0.0005, 2); the line's price when there is no
// stock row or the quantities add up to 0.
Money movingAverageCost(const std::optional<StockAtCost> &stock, const Money &lineQty, const Money &lineAmount,
                        const Money &linePrice);

using GoodsQuantities = QList<QPair<QString, Money>>;

class StockBook {
public:
    // The goods' totals preload() reads come with the goods' other columns
    // in `goods` when given (the posting's, shared with its other books).
    explicit StockBook(const StockSettings &settings = {}, GoodsFacts *goods = nullptr);

    Held held(const QString &warehouseSn, const QString &goodsSn);
    // Reads the warehouse rows and totals of many goods at once, so that a
    // posting of many lines reads each row once; later reads of these goods
    // are answered from what this book read and wrote.
    void preload(const QString &warehouseSn, const QStringList &goodsSns);
    // The goods' name, or its code when it has none.
    QString goodsName(const QString &goodsSn);
    bool negativeForbidden() const { return !m_settings.allowNegativeStock; }
    // While stock below zero is not allowed, the first goods the quantities
    // would take below zero in the warehouse, said as "商品“…”的库存数量为…，
    // 小于<verb>数量…"; "" when none would or it is allowed. Quantities of one
    // goods are added up; the discount goods is no stock and is left out.
    // A window asks with it; no posting refuses by it.
    QString shortfall(const QString &warehouseSn, const GoodsQuantities &wanted, const QString &verb);

    // A receipt: stock and moving-average cost in the warehouse and in
    // total, last purchase price, purchase count and supplier of the goods.
    void receive(const QString &warehouseSn, const QString &goodsSn, Money qty, Money amount, Money price,
                 const QString &supplierSn);
    // A return to the supplier: stock goes out at no cost calculation (a
    // warehouse without a row gets one at the price), last purchase price,
    // purchase count and supplier of the goods.
    void returnToSupplier(const QString &warehouseSn, const QString &goodsSn, Money qty, Money price,
                          const QString &supplierSn);
    // A sale (delta < 0) or a customer return (delta > 0): stock and sold
    // quantity of the warehouse, total and sales count of the goods. A
    // warehouse without a row gets one at the reference purchase price.
    void moveSold(const QString &warehouseSn, const QString &goodsSn, Money delta);
    // Stock that moves without a price of its own (transfers, losses,
    // overflows, split and bundle): a held row changes in quantity and keeps
    // its average cost; a new row takes costOfNewRow.
    void add(const QString &warehouseSn, const QString &goodsSn, Money qty, Money costOfNewRow);
    // Stock that moves at no price of its own in a warehouse and in total (a
    // gift redeemed, changed or deleted): a held row keeps its cost, a new
    // row takes the goods' reference purchase price. The cost it moved at.
    Money moveAtReference(const QString &warehouseSn, const QString &goodsSn, Money qty);
    // A counted quantity: the held row's stock becomes qty, its cost stays.
    // False when the warehouse holds no row of the goods.
    bool setQuantity(const QString &warehouseSn, const QString &goodsSn, Money qty);
    // The goods' total stock.
    void moveTotal(const QString &goodsSn, Money qty);
    // One purchase document fewer for the goods: a deleted receipt's line.
    void uncountPurchase(const QString &goodsSn);

    // Opening stock: a new row, or the row's quantity and cost overwritten;
    // the goods' total moves with moveTotal().
    void openRow(const QString &warehouseSn, const QString &goodsSn, Money qty, Money cost);
    void setRow(const QString &warehouseSn, const QString &goodsSn, Money qty, Money cost);

    // Makes the month's rows, one per warehouse from the stock as it stands,
    // when the month has none, and the row of any warehouse the month lacks.
    // Call it before the posting moves any stock, or the rows would be summed
    // from a stock that already holds the document.
    void prepareMonth(const QString &month);
    // Moves the month's row of the warehouse. A code the warehouse list does
    // not hold has no row after prepareMonth: it gets one from 0, so that the
    // move is never an update of nothing. The stock and its value are a level:
    // they move in the month and in every later month that has a row of the
    // warehouse; purchases, sales and profit move in the month alone.
    void moveMonth(const QString &month, const QString &warehouseSn, const MonthFigures &f);

private:
    // What this book knows of a row: as read, or as its own writes left it.
    QHash<QString, Held> m_rows;        // warehouse + "\n" + goods
    QHash<QString, StockAtCost> m_totals; // goods
    StockAtCost total(const QString &goodsSn);
    void forget(const QString &warehouseSn, const QString &goodsSn);
    void insertRow(const QString &warehouseSn, const QString &goodsSn, Money qty, Money cost, Money sold);

    StockSettings m_settings;
    GoodsFacts m_ownGoods;
    GoodsFacts &m_goods;
    QString m_preparedMonth;
    Statement m_held{QStringLiteral("select kc_sl,kc_cbj from jxc_kcsp where ck_sn=? and g_sn=?")};
    Statement m_insert{QStringLiteral("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (?,?,?,?,?)")};
    Statement m_setRow{QStringLiteral("update jxc_kcsp set kc_cbj=?,kc_sl=? where ck_sn=? and g_sn=?")};
    Statement m_setQuantity{QStringLiteral("update jxc_kcsp set kc_sl=? where ck_sn=? and g_sn=?")};
    Statement m_addRow{QStringLiteral("update jxc_kcsp set kc_sl=round(coalesce(kc_sl,0)+?,4) where ck_sn=? and g_sn=?")};
    Statement m_soldRow{QStringLiteral("update jxc_kcsp set kc_sl=round(coalesce(kc_sl,0)+?,4),"
                                       "kc_xssl=round(coalesce(kc_xssl,0)-?,4) where ck_sn=? and g_sn=?")};
    Statement m_total{QStringLiteral("select g_kc,g_pjjj from jxc_goods where g_sn=?")};
    Statement m_received{QStringLiteral("update jxc_goods set g_pjjj=?,g_kc=?,g_cgpl=g_cgpl+1,g_scjj=?,ghs_sn=? "
                                        "where g_sn=?")};
    Statement m_returned{QStringLiteral("update jxc_goods set g_kc=round(g_kc-?,4),g_cgpl=coalesce(g_cgpl,0)+1,g_scjj=?,"
                                        "ghs_sn=? where g_sn=?")};
    Statement m_sold{QStringLiteral("update jxc_goods set g_kc=round(coalesce(g_kc,0)+?,4),g_xspl=coalesce(g_xspl,0)+1 "
                                    "where g_sn=?")};
    Statement m_uncount{QStringLiteral("update jxc_goods set g_cgpl=coalesce(g_cgpl,0)-1 where g_sn=?")};
    Statement m_moveTotal{QStringLiteral("update jxc_goods set g_kc=round(coalesce(g_kc,0)+?,4) where g_sn=?")};
    Statement m_reference{QStringLiteral("select g_jj from jxc_goods where g_sn=?")};
    Statement m_name{QStringLiteral("select g_name from jxc_goods where g_sn=?")};
    Statement m_month{QStringLiteral(
        "update jxc_kcjs set js_sl=round(js_sl+?,4),js_zje=round(js_zje+?,4),js_cgsl=round(js_cgsl+?,4),"
        "js_cgje=round(js_cgje+?,4),js_xssl=round(js_xssl+?,4),js_xsje=round(js_xsje+?,4),js_xslr=round(js_xslr+?,4),"
        "js_xscb=round(js_xscb+?,4) where js_rq=? and ck_sn=?")};
    Statement m_laterMonths{QStringLiteral(
        "update jxc_kcjs set js_sl=round(js_sl+?,4),js_zje=round(js_zje+?,4) where js_rq>? and ck_sn=?")};
};

// The month's rows of every warehouse, made from the stock when the month has
// none ("yyyy-MM"); for the windows and registers that open a month.
void ensureMonthStockRows(const QString &month);

}
