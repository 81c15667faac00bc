#pragma once
#include "core/money.h"
#include "core/settings.h"
#include "documents/postingoutcome.h"

#include <QString>

// The stock checks of the return goods picker and its line dialog, and the
// chosen-goods list (the operator's rows of jxc_tempspxf) that becomes the
// lines of the return in entry.
namespace PurchaseReturn {

// The goods' total stock over all warehouses; 0 for an unknown goods.
Money totalStock(const QString &goodsSn);

// "" when the picker may offer the goods, else the refusal. The stock is
// taken to the nearest whole number (halves to even) first.
QString pickRefusal(const Money &totalStock, const SystemParameters &params);
// "" when the quantity may go back, else the refusal.
QString quantityRefusal(const Money &stock, const Money &quantity);

// Adds one chosen row after the quantity check against the goods' total stock.
Documents::PostingOutcome stageLine(const QString &goodsSn, const Money &price, const Money &quantity,
                                    const QString &operatorName);
Documents::PostingOutcome changeStagedLine(qint64 id, const Money &price, const Money &quantity);
Documents::PostingOutcome deleteStagedLine(qint64 id);
Documents::PostingOutcome clearStaged(const QString &operatorName);
// The operator's chosen rows become lines of the return, in the order they
// were added, and the list is emptied; one transaction.
Documents::PostingOutcome takeStaged(const QString &returnNo, const QString &operatorName);

}
