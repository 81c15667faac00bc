#pragma once
#include <QDate>
#include <QString>
#include <QVariantList>

// The per-supplier views of a period: what each supplier delivered (page
// "供货商供货情况"), how the goods whose supplier matches sold ("供货商商品销售情况"),
// one account line per supplier ("供货商账务") and the payments and refunds
// ("我方付款明细"). Each opens a named query of the data module with its values
// bound; each throws DbError.
namespace SupplierStatistics {

struct Filter {
    QString key;          // supplier text as typed
    QDate from, to;       // both days included
    QString goodsKeyword; // goods code, mnemonic or name (goods sales only)
};

inline const QString SupplySummaryQuery = QStringLiteral("Q_GHsGh");
inline const QString SupplyFlowQuery = QStringLiteral("Q_GhsGoodsList");
inline const QString SalesSummaryQuery = QStringLiteral("Q_GhsXs");
inline const QString SalesFlowQuery = QStringLiteral("Q_Glist7");
inline const QString AccountsQuery = QStringLiteral("Q_Ghszw");
inline const QString PaymentsQuery = QStringLiteral("Q_GhsXjyh");

// Per goods: receipt and return lines of the matching suppliers summed, the
// last movement day and the goods' stock.
void openSupplySummary(const Filter &f);
// Every movement line of the period whose own party matches, with the
// receipt's note; with no key that includes the sales lines.
void openSupplyFlow(const Filter &f);
// Sales and sales returns of goods whose supplier on the goods record (the
// last supplier) matches: per goods, or line by line, newest first.
void openSalesSummary(const Filter &f);
void openSalesFlow(const Filter &f);
// One row per supplier, disabled ones too: sales, sales returns, purchases,
// paid and still owing; every amount 0 where the supplier has no rows.
QString accountsSql(const Filter &f, QVariantList &params);
void openAccounts(const Filter &f);
// Cash movements of receipts, returns and vouchers (a payment positive) and
// the voucher rows without a whole amount; the last day compared without a
// time, as the cash journal stores days.
void openPayments(const Filter &f);
void closeAll();

}
