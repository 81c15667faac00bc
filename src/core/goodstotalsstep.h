#pragma once
// Between the rooms of the goods totals: goodstotals.cpp (the tables, their
// triggers and rebuild, the fill begun), goodstotalsstep.cpp (the steps of
// the fill and the rest of a year read ahead) and the worker that takes the
// steps (goodstotalsfill.cpp). Those files alone include it.
#include "core/goodstotals.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace KeptSummary {
struct Trigger;
}

namespace GoodsTotals {

// A step, and how long it held the file for writing, which the worker
// keeps each step towards its aim with.
bool fillStepHeld(sqlite3 *db, Step &step, double &heldMs);

// The columns a line adds to: goods, warehouse, then the figures.
extern const QString Columns;
// Line `r` (an alias of the movement list) is kept; and kept in a year.
QString kept(const QString &r);
QString keptInYear(const QString &r);
// The year of line `r`'s day, as a number.
QString yearOf(const QString &r);
// The figures line `r` adds, each wrapped by `wrap` (a sum, a sign), in
// the order of Columns after the goods and warehouse.
QString figures(const QString &r, const QString &wrap);
// "c=c+excluded.c" for each figure column.
QString addedUp();
// Adds the select's rows (goods, warehouse, figures) to the table; with
// the years, (year, goods, warehouse, figures) to the table of years.
QString addTo(const QString &select, bool years = false);
// The sums of one side's lines of a day range (see goodstotals.cpp).
QString sideSums(bool sale, const QString &also = {});
// The row of jxc_hzjd holding the year the fill per year is in (null: none
// chosen yet); the years after it are whole, those before it not begun.
extern const QString FillYear;
// A year's first and last moment as the day column holds them.
QString yearStart(int year);
QString yearEnd(int year);
// Four digits.
bool isYear(const QString &text);

// The two tables, as their first fill handles them.
struct Kept {
    const char *table;
    const QString &prefix;
    const QList<KeptSummary::Trigger> &(*triggers)(bool filling);
    bool years;
};
extern const Kept AllTime;
extern const Kept Years;

}
