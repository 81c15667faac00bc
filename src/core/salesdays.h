#pragma once
// Net sales per day, kept by the database itself, so the single-goods
// analysis reads the sales of all goods and of a class over a year from a few
// hundred rows instead of every sale line of the year.
//
// Table jxc_xsrhz holds, per day (the first ten characters of the header's
// date) and per kind of row:
//   lx 0, gc_sn ''      every sale line joined to its header (returns apart),
//                       as the figures of all goods count them;
//   lx 1, gc_sn class   the same lines joined to their goods as well, one
//                       row per class code, as the class figures count them.
// Quantities and amounts are sums of the values in ten-thousandths, so they
// add up exactly whatever the order of postings; *_n counts the line-header
// (or line-header-goods) pairs, and a row whose counts are both 0 is removed:
// the table is a function of the lines, headers and goods alone.
//
// Triggers on the sale and return lines and headers and on the goods keep it
// in step inside whatever transaction writes them, so every posting,
// deletion and import is covered without knowing of it.
#include "core/keptsummary.h"

class TF_DataModule;

namespace SalesDays {

inline constexpr const char *Table = "jxc_xsrhz";

// Refills the table from the lines and makes the triggers anew; run inside
// the caller's transaction (after tables were created or recreated).
// Throws DbError.
void rebuild(TF_DataModule &dm);
// At opening: when the table or a trigger is missing, or a trigger differs
// from this build's, creates what is missing and rebuilds, in one
// transaction; `expect` hears the work of the rebuild before it begins (see
// KeptSummary::Expect). Throws DbError.
void ensure(TF_DataModule &dm, const KeptSummary::Expect &expect = {});
// True when every trigger of this build is in place as this build makes it.
bool intact(TF_DataModule &dm);
// What the whole-file check compares: per day, the sums of the row of all
// goods against those of the lines (1.2 s at shop scale: a million lines).
// The classes' rows are not compared: deriving them reads the goods of
// every line (5-7 s at that scale); they are rebuilt with the day's rows.
KeptSummary::Comparison comparison();

}
