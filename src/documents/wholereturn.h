#pragma once
#include <QString>

// A return that takes a document back whole (a sale into a customer return,
// a purchase receipt into a purchase return) marks that document as returned
// (ls_th, j_th) and keeps the tie beside it (jxc_zdth), so that deleting the
// return clears the mark and the document can be returned whole again. Both
// run inside the caller's transaction and throw DbError.
namespace Documents::WholeReturn {

void tie(const QString &returnNo, const QString &documentNo);
// Clears the mark of the document the return took back whole, if any, and
// drops the tie.
void untie(const QString &returnNo);

}
