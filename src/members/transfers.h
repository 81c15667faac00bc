#pragma once
#include "documents/postingframe.h"

// Stored value moved from one member's card to another's: a pair of member
// journal rows and the two balances, in one transaction.
namespace Members {

struct TransferRequest {
    QString giverSn;
    QString receiverSn; // the member confirmed in the picker
    QString typedCard;  // the card number in the entry box when saving
    Money amount;
};

namespace Transfers {

// True when the typed password (trimmed) opens the member's card; an empty
// or missing stored password means the card has none.
bool passwordMatches(const QString &memberSn, const QString &typed);
Documents::PostingOutcome transfer(const TransferRequest &r, const Documents::PostingContext &context);

}
}
