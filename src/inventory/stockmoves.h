#pragma once
#include "core/money.h"

#include <QDate>
#include <QList>
#include <QString>

// Pieces shared by the stock postings of this subsystem (transfers, losses,
// overflows). Each runs inside the caller's transaction and throws DbError.
namespace Inventory {

inline const QString DiscountGoodsSn = QStringLiteral("00000000");

struct PostingResult {
    bool ok = false;
    QString error;
    QString number; // the number the document was posted under
};

// One goods line as the stock postings take it.
struct StockLine {
    QString goodsSn;
    Money quantity;
    qint64 draftId = 0; // its draft row under the shown number, 0 when it has none
};

// True when stock may not go below what a warehouse holds: zero-stock
// business is switched off, or the costing option needs stock on hand.
bool negativeStockForbidden();

// The warehouse's quantity and unit cost of a goods; nullopt-like: exists=false
// when the warehouse has no row for it.
struct WarehouseStock {
    bool exists = false;
    Money qty;
    Money cost;
};
WarehouseStock warehouseStock(const QString &warehouseSn, const QString &goodsSn);

// Refuses, with the goods named, a document that would take a warehouse
// below zero while that is forbidden. Lines of one goods are added up.
void checkStockLimit(const QString &warehouseSn, const QList<StockLine> &lines, const QString &verb);

// The goods' name, or its code when it has none.
QString goodsName(const QString &goodsSn);

// Moves the month's stock account of a warehouse by a quantity and value. A
// warehouse added after the month's rows were made starts its row from 0.
void moveMonthStock(const QString &month, const QString &warehouseSn, Money qty, Money value);

// Raises (or lowers, for a negative quantity) the goods' total stock.
void moveGoodsTotal(const QString &goodsSn, Money qty);

// Adds stock to a warehouse: a held row only grows in quantity and keeps its
// average cost; a new row takes the given cost.
void addToWarehouse(const QString &warehouseSn, const QString &goodsSn, Money qty, Money costOfNewRow);

// One business expense or income row, when the amount is not 0.
void bookExpense(const QString &day, const QString &kind, Money amount, const QString &handlerSn, const QString &note,
                 const QString &operatorName, const QString &side);

// The log row of a posted document: text + number + "，共n种商品".
void logDocument(const QString &text, const QString &number, qsizetype lines);

// Every line needs a goods and a quantity above 0; the first fault's message.
QString checkLineQuantities(const QList<StockLine> &lines);

// Clears the way for the document's lines under its number: under the shown
// number all its drafts go; under another number (the shown one was posted
// meanwhile) only this document's own draft rows go.
void deleteDrafts(const QString &lineTable, const QString &number, const QString &shown, const QList<qint64> &draftIds);

}
