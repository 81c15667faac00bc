#pragma once
#include "documents/postingoutcome.h"
// The stock alarm: goods below their minimum stock (or the stock of one
// warehouse) and the purchases, returns and sales of one goods in a period.
// Reading only, except the minimum stock of a goods.
#include <QDate>
#include <QSqlRecord>
#include <QString>

class QueryModel;

namespace Inventory::StockAlarm {

// Opens the alarm list into the model. warehouseSn "" or "-1": every goods whose total
// stock is below its minimum, lowest stock first; otherwise every goods with
// a stock row in that warehouse, lowest stock first. The text matches code,
// name or mnemonic. Throws DbError.
void openAlarm(QueryModel &into, const QString &warehouseSn, const QString &text);

// Opens into the model the movements (purchases, purchase returns, sales, customer returns)
// of one goods in the period, whole days, optionally of one warehouse.
// Throws DbError.
void openMoves(QueryModel &into, const QString &goodsSn, const QDate &from, const QDate &to, const QString &warehouseSn);

// What the minimum stock dialog shows of a goods: g_sn, g_name, gg_name,
// dw_name, color_name, g_bz, g_sccs, g_kc, g_zdkc; an empty record when no
// goods has that code. Throws DbError.
QSqlRecord goodsFigures(const QString &goodsSn);

// Sets the minimum stock of a goods; done, or the message.
Documents::PostingOutcome setMinimum(const QString &goodsSn, int minimum);

// True when the goods is already on the purchase ("j") or return ("t") list.
bool onReferenceList(const QString &goodsSn, const QString &flag);

}
