#pragma once
#include "documents/postingoutcome.h"

#include <QDate>
#include <QString>

class QueryModel;

// The operation log as the log viewer shows and clears it.
namespace OperationLog {
// Opens the window's model on the rows from the first day to the end of the last whose
// note or operator contains the key (after the search form of safe text),
// newest first. An empty key lists the whole period. Throws DbError.
void search(QueryModel &into, const QDate &from, const QDate &to, const QString &key);

enum class Cleared { Done, NoRight, Failed };
// The posting outcome (ok once cleared; the fault in `error` when Failed),
// with how it ended and the rows removed.
struct ClearResult : Documents::PostingOutcome {
    Cleared outcome = Cleared::Failed;
    int removed = 0;
};
// Empties the whole log (not only the rows on show) for an operator holding
// the clear-log right, in one transaction. The clearing itself is the one
// row the log keeps, so the log always tells who emptied it and when.
ClearResult clearAll();
}
