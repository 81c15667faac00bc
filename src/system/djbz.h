#pragma once
#include "documents/postingoutcome.h"
#include <QString>

class QueryModel;

// Common remark phrases of documents (jxc_djbz).
namespace Djbz {


// Adds a phrase: the typed text trimmed, made safe, not empty and not yet
// among the phrases. The outcome carries the phrase's code.
Documents::PostingOutcome add(const QString &text);
// Changes the phrase with that code; its own text counts as no duplicate.
Documents::PostingOutcome modify(const QString &sn, const QString &text);
// Done, or the error text.
Documents::PostingOutcome remove(const QString &sn);

// The remarks typed on earlier purchase receipts that the picker offers.
inline const int HistoryLimit = 100;

// The phrases in list order, and the first HistoryLimit remarks of earlier
// purchase receipts, into the picker's models. Throw DbError.
void openPhrases(QueryModel &into);
void openHistory(QueryModel &into);
// The text of the phrase with that code ("" when there is none). Throws DbError.
QString textOf(const QString &sn);
// The longest text a phrase holds.
int maxLength();

}
