#pragma once
#include <QString>

// Where a sale's money came from. A sale's received amount `ls_sfje` holds,
// besides the money handed over, what the member's stored value paid and,
// for a wholesale sale, what came in later against it (the member's
// payments and bonuses re-spread over the open sales). The stored-value
// part is the one the sale kept when it was posted (`pos_czk`; negative: an
// overpayment put on the card), so money received later never reads as
// paid from the card. A wholesale sale reopened since (a top-up or payment
// deleted) cannot have its card part above what it has received beyond the
// money handed over, so the part is clamped there; received (money) +
// stored value + owed = due on every sale.
namespace Sales {

// The stored-value part of the sale header `alias` as an SQL expression.
QString storedValuePartSql(const QString &alias);

}
