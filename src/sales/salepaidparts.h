#pragma once
#include <QString>

// Where a sale's money came from. A sale's received amount `ls_sfje` holds,
// besides the money handed over, what the member's stored value paid and,
// for a wholesale sale, what came in later against it. The stored-value part
// is `pos_czk` (negative: an overpayment put on the card): set when the sale
// is posted and, for a wholesale sale, moved by the member's re-spread as the
// stored value settles or reopens it (a cash-back, a transfer, a top-up, a
// return); a member's payment moves the money part instead
// (ledger/memberbook_debt.h). A sale of an older set reopened before the
// part was kept this way cannot have its card part above what it has
// received beyond the money handed over, so the part is clamped there;
// received (money) + stored value + owed = due on every sale.
namespace Sales {

// The stored-value part of the sale header `alias` as an SQL expression.
QString storedValuePartSql(const QString &alias);

}
