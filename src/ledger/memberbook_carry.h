#pragma once
#include "core/money.h"

#include <QHash>
#include <QString>

class TF_DataModule;

// A period's deletion (删除指定时间的营业信息) takes members' documents and
// keeps their balances. What the deleted documents moved a balance by stays
// where they stood in the order: a member journal row of its own kind
// (Settlement::CarriedKind) on the period's last day, which the settlement
// reads as a credit or a debit at that place. So a standing document keeps
// its place relative to what the deleted ones did: a payment whose card
// value a deleted sale spent stays spent (its deletion is refused, as before
// the clean-up), and the debt the deleted sales left is owed from the
// period on, not from before every document.
namespace Ledger {

// Each member's documents' whole move of the balance, read on `dm` as the
// settlement reads them. Throws DbError.
QHash<QString, Money> membersMoved(TF_DataModule &dm);

// After the deletion, inside its transaction: for each member whose
// documents moved the balance by less than `before` says, the difference
// written as the carried row, dated `lastDay` (yyyy-MM-dd) and noted with
// the period. The walk-in member keeps no account and gets none. Throws
// DbError.
void carryMembersMoved(TF_DataModule &dm, const QHash<QString, Money> &before, const QString &firstDay,
                       const QString &lastDay, const QString &operatorName);

}
