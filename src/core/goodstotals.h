#pragma once
// Sales and purchases per goods and warehouse over all time, kept by the
// database itself, so the sales ranking and the slow movers of all time read
// one row per goods instead of every movement line.
//
// Table jxc_spljhz holds, per goods code and warehouse code (an empty code
// for a line without one), over the movement lines of the kinds "xs" and
// "xt" (the sale side) and "cj" and "ct" (the purchase side):
//   xs_n             the sale-side lines;
//   xs_sl, xs_zje,   the sums of their gl_sl, gl_zje and gl_lr in
//   xs_lr            ten-thousandths, so they add up exactly whatever the
//                    order of the writes;
//   xs_sln, xs_zjen, how many of those values were not empty (a sum of
//   xs_lrn           none is empty, not 0);
//   xs_odd           the sale-side lines with a figure that is no number of
//                    at most four places (a list summing such figures reads
//                    the lines themselves);
//   cg_n, cg_sl, cg_sln, cg_odd   the same for the purchase side's gl_sl.
// A line without a goods code is not kept; a row whose line counts are both
// 0 is removed: the table is a function of the movement lines alone. Codes
// compare as the movement list's code columns do, letter case aside.
//
// Table jxc_spnhz holds the same figures per year (nf), goods and warehouse,
// over the lines whose day is a text a period from the year's first day to
// its last day's 23:59:59 holds, as the lists compare days; a period of
// whole years (or nearly) reads these rows and the lines of the rest.
//
// Triggers on the movement list keep both in step inside whatever
// transaction writes the lines, so every posting, deletion and import is
// covered.
#include <QString>

class TF_DataModule;

namespace GoodsTotals {

inline constexpr const char *Table = "jxc_spljhz";
inline constexpr const char *YearTable = "jxc_spnhz";

// Refills the tables, makes the triggers, checks them (intact: the totals
// over all time; yearsIntact: those per year), and makes what is missing at
// opening, as SalesDays does for the sales per day (see there).
void rebuild(TF_DataModule &dm);
void ensure(TF_DataModule &dm);
bool intact(TF_DataModule &dm);
bool yearsIntact(TF_DataModule &dm);

// For reading lines beside the kept rows: whether line `line` (an alias of
// the movement list) is kept, and the figures it adds as the kept columns
// ("… as xs_n, …, … as cg_odd"), taken away when negative.
QString keptLine(const QString &line);
QString lineFigures(const QString &line, bool negative);

}
