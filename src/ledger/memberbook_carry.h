#pragma once

#include <QString>
#include <functional>

class TF_DataModule;

// A period's deletion (删除指定时间的营业信息) and a year's closing (年终结算)
// take members' documents and keep their balances. What the deleted
// documents moved a balance by stays where they stood in the order: a member
// journal row of its own kind (Settlement::CarriedKind) on the period's last
// day, which the settlement reads as a credit or a debit at that place. So a
// standing document keeps its place relative to what the deleted ones did: a
// payment whose card value a deleted sale spent stays spent (its deletion is
// refused, as before), and the debt the deleted sales left is owed from the
// period on, not from before every document.
namespace Ledger {

// Runs `deletion` (which deletes the documents dated firstDay..lastDay,
// yyyy-MM-dd) inside the caller's transaction; then, for each member whose
// documents, read as the settlement reads them, moved the balance by less
// than before, writes the difference as the carried row, noted with the
// period, and settles every member's sales afresh from the documents that
// stand, so no settlement row names a document gone. The row is dated
// `today` when the period holds it, else the period's day nearest to it:
// the documents posted afterwards on the days still to come follow what was
// deleted, and those dated before a period still to come precede it, as
// they stood to the deleted documents. The walk-in member keeps no account
// and gets no row. Throws DbError.
void deleteKeepingMembersMoved(TF_DataModule &dm, const QString &firstDay, const QString &lastDay,
                               const QString &today, const QString &operatorName,
                               const std::function<void()> &deletion);

}
