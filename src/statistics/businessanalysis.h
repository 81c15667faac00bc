#pragma once
#include "core/money.h"

#include <QDate>
#include <QString>
#include <QVariantList>

#include <memory>

class QueryModel;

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
// are always counted in full. The stock figures are read again only when
// the set may have changed since they were last read; without withStock
// they are left at 0 (a window reads them through StockValuation).
Summary summary(const Period &period, const QString &warehouse, bool withStock = true);

struct StockFigures;

// The current stock figures on their own, for a window that shows the rest
// of the summary at once: known at once when nothing changed since they
// were last read, else read on a worker over a connection of its own to the
// account-set file (inside a transaction at once, on this connection).
class StockValuation {
public:
    StockValuation();
    ~StockValuation();
    StockValuation(const StockValuation &) = delete;
    StockValuation &operator=(const StockValuation &) = delete;

    // A reading still under way is called off.
    void start(const QString &warehouse);
    // True once the figures are in: quantity(), value(), error().
    bool ready();
    // Blocks until they are.
    void wait();
    Money quantity() const { return m_quantity; }
    Money value() const { return m_value; }
    QString error() const { return m_error; }

private:
    struct Reading;
    void stop();
    void take();

    std::unique_ptr<Reading> m_reading;
    std::unique_ptr<StockFigures> m_state;
    Money m_quantity, m_value;
    QString m_error;
};

// Display forms of the summary labels.
QString count(qint64 documents);
// A quantity with the decimals it has (DisplayFormat::quantity).
QString quantity(Money quantity);
// Amounts as a summary block shows them (DisplayFormat::moneyText): "166.00 元".
QString yuan(Money amount);
// The net totals: the same.
QString twoDecimals(Money amount);
// The settlement figures: the same.
QString settlement(Money amount);
QString rate(Money percent);
// Net quantity of a block and its return block.
Money netQuantity(const Block &in, const Block &back);

// Daily summary rows (newest first) with their profit rate `lrl`.
QString dailySql(const QDate &from, const QDate &to, QVariantList &params);
// Monthly stock account summed over the warehouses, newest month first;
// months as "yyyy-MM" keys.
QString monthKey(int year, int month);
QString monthlySql(const QString &fromKey, const QString &toKey, QVariantList &params);
// The two summaries opened into the window's models. Throw DbError.
void openDaily(QueryModel &into, const QDate &from, const QDate &to);
void openMonthly(QueryModel &into, const QString &fromKey, const QString &toKey);

}
