#pragma once
#include "core/money.h"
#include "statistics/businessanalysis.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

class QueryModel;

// The financial statements: what each supplier is owed or owes and the
// documents behind it, the operating statement, the balance sheet at a day
// and the income, expense, profit and expense-by-month charts. Reads only;
// every statement binds its values; each statement comes back as rows in the
// order they are shown. Throws DbError.
namespace FinancialStatements {

using BusinessAnalysis::Period;

// --- supplier accounts ------------------------------------------------------

// Every supplier whose code, name or mnemonic begins with the key (typed
// text, sanitized here; wildcards taken literally): dwsn, dwname, jm, ysje
// (a positive balance), yfje (a zero or negative balance, negated), dwlx.
QString supplierBalancesSql(const QString &key, QVariantList &params);

enum class OpenFilter { All, Owing, Settled };
inline const QStringList OpenFilterItems{QStringLiteral("所有单据"), QStringLiteral("仅欠款单据"),
                                         QStringLiteral("不欠款的单据")};

// A supplier's receipts, returns and vouchers in the period, newest first:
// rq, djh, zflx, yfje, sfje, wfje, a_name, u_name, dnote.
QString supplierDetailSql(const QString &supplierSn, const Period &period, OpenFilter filter, QVariantList &params);

// The two lists opened into the window's models.
void openSupplierBalances(QueryModel &into, const QString &key);
void openSupplierDetail(QueryModel &into, const QString &supplierSn, const Period &period, OpenFilter filter);

// --- operating statement and balance sheet ------------------------------------

enum class Item {
    IncomeTotal, Sales, OtherIncome, IncomeType,
    ExpenseTotal, SalesCost, OtherExpense, ExpenseType,
    Profit,
    Assets, Stock, FixedAssets, Cash, Banks, Bank, Receivable,
    Liabilities, Payable,
};

struct Row {
    QString code;    // "100", "1021", ...: the row's number, not its place
    QString caption; // indented as shown: items by two blanks, types and accounts by four
    Item item;
    QString name;    // the income or expense type, or the bank account
    Money total;     // all time, or the amount at the day
    Money period;    // operating statement only
};

// Income, expenditure and profit over the period and over all time.
QList<Row> operatingStatement(const Period &period);

// The documents behind a statement row in the period, newest first: rq, lx,
// je, u_name, dnote. Empty for a bracketed total or the profit.
QString statementDetailSql(const Row &row, const Period &period, QVariantList &params);
// Opens them into the window's model; false, and the model as it was, for a
// row without documents.
bool openStatementDetail(QueryModel &into, const Row &row, const Period &period);

// Assets and liabilities at the end of the day; the stock is valued as it is
// now, whatever the day.
QList<Row> balanceSheet(const QDate &day);

// --- charts -------------------------------------------------------------------

struct Point {
    QString label;
    Money value;
};

// All-time sales and each income type.
QList<Point> incomePie();
// All-time sales cost and each expense type (positive amounts).
QList<Point> expensePie();
// Sales profit of each month of the stock account, months as "yyyy-MM".
QList<Point> monthlyProfit(const QString &fromKey, const QString &toKey);
// Expenses of each month.
QList<Point> monthlyExpenses(const QString &fromKey, const QString &toKey);

}
