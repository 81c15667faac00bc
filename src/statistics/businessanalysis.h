#pragma once
#include "core/money.h"

#include <QDate>
#include <QString>
#include <QVariantList>

// The one summary of the whole business over a period: purchasing, sales,
// transfers, loss and overflow, current stock, payments and receipts, sales
// profit; and the daily and monthly analyses behind it. Reads only; every
// statement binds its values. Throws DbError.
namespace BusinessAnalysis {

inline const QString AllWarehouses = QStringLiteral("-1");

// Dates are stored as text, some with a time behind the day, so the last day
// is compared up to " 23:59:59".
struct Period {
    QString start, end;
    static Period of(const QDate &from, const QDate &to);
};

struct Block {
    qint64 documents = 0;
    Money quantity;
    Money amount;
};

struct Summary {
    Block purchases, purchaseReturns, sales, salesReturns, losses, overflows;
    qint64 transferDocuments = 0; // out of or into the warehouse
    Money transferredOut, transferredIn;
    Money stockQuantity, stockValue; // current stock, whatever the period
    qint64 supplierVouchers = 0, customerVouchers = 0;
    Money supplierDue, supplierPaid, customerDue, customerReceived;
    Money salesCost, salesProfit, profitRate; // rate in percent, 2 decimals
};

// `warehouse` is a ck_sn or AllWarehouses. Vouchers carry no warehouse and
// are always counted in full.
Summary summary(const Period &period, const QString &warehouse);

// Display forms of the summary labels.
QString count(qint64 documents);
// Rounded to a whole number, a half to the even neighbour.
qint64 wholeQuantity(Money quantity);
QString quantity(Money quantity);
// Shortest decimal form followed by "元".
QString yuan(Money amount);
// Exactly two decimals, no unit.
QString twoDecimals(Money amount);
// Exactly two decimals followed by "元".
QString settlement(Money amount);
QString rate(Money percent);
// Net quantity of a block and its return block, each rounded first.
qint64 netQuantity(const Block &in, const Block &back);

// Daily summary rows (newest first) with their profit rate `lrl`.
QString dailySql(const QDate &from, const QDate &to, QVariantList &params);
// Monthly stock account summed over the warehouses, newest month first;
// months as "yyyy-MM" keys.
QString monthKey(int year, int month);
QString monthlySql(const QString &fromKey, const QString &toKey, QVariantList &params);

}
