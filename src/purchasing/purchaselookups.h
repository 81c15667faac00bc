#pragma once
#include <QString>

class QueryModel;

// What the purchase windows read beside their documents: a supplier's
// quotes, a line dialog's history and quotes, the lines of
// a saved document as its print lists them, and the longest original number
// a receipt takes. Every value is bound; each throws DbError.
namespace PurchaseLookups {

// The supplier's quotes with their goods, in the order entered.
void openQuotes(QueryModel &into, const QString &supplierSn);

// The line dialog's lists: the receipt lines of a goods with their date
// (j_jhrq, j_sn, jh_dj, jh_sl, jh_zje), the newest first; the supplier's
// quotes of a goods with the goods' preset prices and who quoted (g_jj, g_sj,
// gb_bjrq, gb_bj, gb_note, u_name), in the order entered.
void openReceiptHistory(QueryModel &into, const QString &goodsSn);
void openQuotesOfGoods(QueryModel &into, const QString &goodsSn, const QString &supplierSn);

// The lines of a saved receipt or return with their goods and barcodes,
// in the order entered, for its print.
void openReceiptPrintLines(QueryModel &into, const QString &number);
void openReturnPrintLines(QueryModel &into, const QString &number);
// The operator who saved the receipt.
QString receiptOperator(const QString &number);

// The longest original number ("原始单号") a receipt keeps.
int originalNumberLength();

}
