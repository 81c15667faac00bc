#pragma once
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

// Closes the year in one transaction. Returns "" or the message to show
// (a year already closed, a non-administrator, a database error); nothing is
// changed unless "" is returned.
QString closeYear(int year);

}
