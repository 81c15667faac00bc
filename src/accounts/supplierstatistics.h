#pragma once
#include <QDate>
#include <QString>
#include <QVariantList>

class QueryModel;

// The per-supplier views of a period: what each supplier delivered (page
// "供货商供货情况"), how the goods whose supplier matches sold ("供货商商品销售情况"),
// one account line per supplier ("供货商账务") and the payments and refunds
// ("我方付款明细"). Each opens the window's model with its values bound; each
// throws DbError.
namespace SupplierStatistics {

struct Filter {
    QString key;          // supplier text as typed
    QDate from, to;       // both days included
    QString goodsKeyword; // goods code, mnemonic or name (goods sales only)
};

// Per goods: receipt and return lines of the matching suppliers summed, the
// last movement day and the goods' stock.
void openSupplySummary(QueryModel &into, const Filter &f);
// Every movement line of the period whose own party matches, with the
// receipt's note; with no key that includes the sales lines.
void openSupplyFlow(QueryModel &into, const Filter &f);
// Sales and sales returns of goods whose supplier on the goods record (the
// last supplier) matches: per goods, or line by line, newest first.
void openSalesSummary(QueryModel &into, const Filter &f);
void openSalesFlow(QueryModel &into, const Filter &f);
// One row per supplier, disabled ones too: sales, sales returns, purchases,
// paid and still owing; every amount 0 where the supplier has no rows.
QString accountsSql(const Filter &f, QVariantList &params);
void openAccounts(QueryModel &into, const Filter &f);
// Cash movements of receipts, returns and vouchers (a payment positive) and
// the voucher rows without a whole amount; the last day compared without a
// time, as the cash journal stores days.
void openPayments(QueryModel &into, const Filter &f);

}
