#pragma once
#include "core/longjob.h"
#include "documents/postingoutcome.h"

#include <QString>

class QueryModel;

// Year-end closing: the documents of one calendar year condensed into one
// summary row of jxc_nj, then deleted with their lines and the year's rows of
// the movement list. Stock, balances, summaries and payments stay.
namespace YearEnd {

// The closed years, newest first, with net purchase and sales figures.
QString closedYearsSql();
// Opens them into the window's model. Throws DbError.
void openClosedYears(QueryModel &into);

// Closes the year in one transaction on a long job's worker, then gives the
// room of the deleted rows back to the disk. Made on the GUI thread: a
// refusal (a non-administrator, a save under way) comes back as work that
// only returns it. The work returns "" or the message to show (a year
// already closed, a database error); a cancel or a failure before the
// commit leaves nothing changed.
LongJob::Work closeYearJob(int year);
// The same, run to its end before returning (no window): the refused
// outcome carries the message the work returned.
Documents::PostingOutcome closeYear(int year);

}
