#pragma once
#include <QDate>
#include <QString>
#include <QVariantList>

// The per-customer views of a period on the customer accounts window: one
// account line per customer ("客户账务信息"), the money received and refunded
// ("客户回款明细") and every sale, return and voucher as an event
// ("客户事件跟踪"). Each opens a named query of the data module with its
// values bound; each throws DbError.
namespace CustomerStatistics {

struct Filter {
    QString key;    // customer name or mnemonic as typed; empty for all
    QDate from, to; // both days included
};

inline const QString AccountsQuery = QStringLiteral("Q_Khzw");
inline const QString ReceiptsQuery = QStringLiteral("Q_Khhk");
inline const QString EventsQuery = QStringLiteral("Q_Khsj");

// One row per customer, forbidden ones too: sold, returned (negative), their
// total, receivable, received and still open. Every amount is 0 where the
// customer has no rows of its kind, so a customer who owes is never hidden
// behind an empty sum.
QString accountsSql(const Filter &f, QVariantList &params);
void openAccounts(const Filter &f);
// Vouchers (all, those of 0 too) and the money taken at a sale or refunded
// at a return (negative), ordered by number.
QString receiptsSql(const Filter &f, QVariantList &params);
void openReceipts(const Filter &f);
// Sales, returns and the vouchers with a whole amount or an opening
// receivable, ordered by number.
QString eventsSql(const Filter &f, QVariantList &params);
void openEvents(const Filter &f);
void closeAll();

}
