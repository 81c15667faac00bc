#pragma once
#include <QString>

class QueryModel;

// Common remark phrases of documents (jxc_djbz).
namespace Djbz {

struct Result {
    bool ok = false;
    QString error;
    QString sn; // the phrase's code
};

// Adds a phrase: the typed text trimmed, made safe, not empty and not yet
// among the phrases.
Result add(const QString &text);
// Changes the phrase with that code; its own text counts as no duplicate.
Result modify(const QString &sn, const QString &text);
// "" or the error text.
QString remove(const QString &sn);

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
