#pragma once
#include "core/fastquery.h"

#include <QDate>
#include <QString>
#include <QVariantList>

class QueryModel;

// The per-customer views of a period on the customer accounts window: the
// goods bought ("客户消费情况表") and returned ("客户退货情况表"), one account
// line per customer ("客户账务信息"), the money received and refunded
// ("客户回款明细") and every sale, return and voucher as an event
// ("客户事件跟踪"). Each opens the window's model with its values bound;
// each throws DbError.
namespace CustomerStatistics {

struct Filter {
    QString key;    // customer name or mnemonic as typed; empty for all
    QDate from, to; // both days included
};

// One row per customer, forbidden ones too: sold, returned (negative), their
// total, receivable, the money received (ssje), the members' stored value
// that settled their documents (czje) and still open. Every amount is 0 where the
// customer has no rows of its kind, so a customer who owes is never hidden
// behind an empty sum.
QString accountsSql(const Filter &f, QVariantList &params);
// The same rows, read faster than the statement gives them.
QueryResult readAccounts(const Filter &f);
void openAccounts(QueryModel &into, const Filter &f);
// Vouchers (all, those of 0 too; one spread in full over sales with no
// money and a note of where it went) and the money taken at a sale or
// refunded at a return (negative), ordered by number; a document settled
// from the member's stored value alone received no money and is not listed.
QString receiptsSql(const Filter &f, QVariantList &params);
void openReceipts(QueryModel &into, const Filter &f);
// Sales, returns and the vouchers with a whole amount or an opening
// receivable, ordered by number; a document's money (sfje) and its
// stored-value part (czkje) apart.
QString eventsSql(const Filter &f, QVariantList &params);
void openEvents(QueryModel &into, const Filter &f);
// Goods bought (Sales) or returned (Returns). The customer key matches the
// document number and the customer's name, mnemonic or code; on the
// movement lists also the name the line was posted under.
enum class GoodsSide { Sales, Returns };

// Per goods: quantity `sl` and amount `zje` of the matching customers'
// document lines with the goods record (`g_kc` its stock); returns negated,
// as the list shows what went back.
QString goodsSummarySql(GoodsSide side, const Filter &f, QVariantList &params);
void openGoodsSummary(QueryModel &into, GoodsSide side, const Filter &f);
// The movement lines of one goods in the period: for sales every sale and
// return line of all customers; for returns the return lines of the
// customers matching the key (its text as typed, only trimmed).
QString goodsLinesSql(GoodsSide side, const QString &goodsSn, const Filter &f, QVariantList &params);
void openGoodsLines(QueryModel &into, GoodsSide side, const QString &goodsSn, const Filter &f);
// The movement lines of the matching sales or returns with the document's
// note (`dnote`); profit `lr` against the goods' current reference price
// and its rate `lrl` in percent of the line amount, 0 on a line of 0.
QString flowSql(GoodsSide side, const Filter &f, QVariantList &params);
void openFlow(QueryModel &into, GoodsSide side, const Filter &f);
// Sales lines only, per month `kdrq` ("yyyy-MM"), newest first: quantity
// `xssl`, amount `xsje`, profit `xslr`.
QString monthlySql(const Filter &f, QVariantList &params);
void openMonthly(QueryModel &into, const Filter &f);

}
