#pragma once
// The stock alarm: goods below their minimum stock (or the stock of one
// warehouse) and the purchases, returns and sales of one goods in a period.
// Reading only, except the minimum stock of a goods.
#include <QDate>
#include <QString>

namespace Inventory::StockAlarm {

inline const QString AlarmQuery = QStringLiteral("Q_Goods5");
inline const QString MovesQuery = QStringLiteral("Q_Jhxsmx");

// Opens the alarm list. warehouseSn "" or "-1": every goods whose total
// stock is below its minimum, lowest stock first; otherwise every goods with
// a stock row in that warehouse, lowest stock first. The text matches code,
// name or mnemonic. Throws DbError.
void openAlarm(const QString &warehouseSn, const QString &text);

// Opens the movements (purchases, purchase returns, sales, customer returns)
// of one goods in the period, whole days, optionally of one warehouse.
// Throws DbError.
void openMoves(const QString &goodsSn, const QDate &from, const QDate &to, const QString &warehouseSn);

// Sets the minimum stock of a goods; "" or the message.
QString setMinimum(const QString &goodsSn, int minimum);

// True when the goods is already on the purchase ("j") or return ("t") list.
bool onReferenceList(const QString &goodsSn, const QString &flag);

}
