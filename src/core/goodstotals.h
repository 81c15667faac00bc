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
//
// A table's first fill (a set from before the table, or whose triggers are
// of another build) does not hold the opening: the table and triggers are
// made at once, with a mark in table jxc_hzjd (hz_table, hz_p) up to which
// goods code the lines are in the table, in the codes' order, letter case
// aside (null: none yet). Meanwhile the triggers keep only the lines of the
// goods up to the mark, and each step of the fill adds the lines of the
// goods after it, a few thousand lines at a time, and moves the mark, in one
// short transaction; the last step also puts the usual triggers in and
// removes the mark. The table per year is filled a year at a time, the
// latest first (its year in the row "jxc_spnhz.nf" of jxc_hzjd, null until
// the first step), the mark going back to null at each year: the triggers
// keep the lines of the years after it and of its goods up to the mark, so
// the year most asked for is whole soonest. A table is intact, and read,
// only once its fill has ended; a fill stopped anywhere goes on from its
// mark at the next opening.
#include "core/keptsummary.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

class TF_DataModule;
struct sqlite3;

namespace GoodsTotals {

inline constexpr const char *Table = "jxc_spljhz";
inline constexpr const char *YearTable = "jxc_spnhz";
inline constexpr const char *FillTable = "jxc_hzjd";

// Refills the tables and makes the triggers (in the caller's transaction;
// a fill under way ends there); checks them (intact: the totals over all
// time; yearsIntact: those per year, each whole and with its usual
// triggers). At opening, ensure begins the fill of the table per year when
// it is not intact, and of the one over all time when it is missing, and
// starts the worker that fills them (startFill); the totals over all time
// present but not intact are made again at once, as SalesDays does, and
// `expect` hears the work of that before it begins (see
// KeptSummary::Expect).
void rebuild(TF_DataModule &dm);
void ensure(TF_DataModule &dm, const KeptSummary::Expect &expect = {});
bool intact(TF_DataModule &dm);
bool yearsIntact(TF_DataModule &dm);
// What the whole-file check compares: the totals (the sale-side lines,
// their quantity and amount, the purchase-side lines and their quantity;
// per year for the table per year) against those of the lines, and only
// where they differ every kept row (per goods and warehouse; per year,
// goods and warehouse) against the sums of the lines, which reads for
// seconds at shop scale.
KeptSummary::Comparison comparison();
KeptSummary::Comparison yearsComparison();

// For a job that deletes the movement lines of whole stretches of the years
// firstYear..lastYear in the caller's transaction (the year-end closing, the
// clean-up of a period): the triggers of the table per year are dropped
// while `work` runs, then the rows of those years are summed again from the
// lines left and the triggers made again, before the caller commits; so
// such a job does not keep the table line by line. A failure anywhere
// throws, and the caller's rollback brings the triggers and rows back.
// While the table per year is still being filled, `work` runs under the
// fill's triggers as a posting does. Throws DbError (also outside a
// transaction) and whatever `work` throws.
void withYearsSummedAfter(TF_DataModule &dm, int firstYear, int lastYear, const std::function<void()> &work);

// Whether a fill is under way.
bool fillPending(TF_DataModule &dm);
// Whether the table per year is being filled, with the triggers that keep
// its rows of the goods up to the mark.
bool yearsFilling(TF_DataModule &dm);
// How far the table per year is filled for `years`, as connection `db`
// sees it: nullopt when each of them is whole (no fill under way, or the
// fill, which takes the latest year first, has ended them), else the last
// goods code filled in every one of them (a null QVariant: none yet). Their
// rows are exact for the goods up to that code, letter case aside; a reader
// reads the mark inside its own transaction, so that the two agree.
std::optional<QVariant> yearsFilledTo(sqlite3 *db, const std::vector<int> &years);
// One step of the fill, on the connection and in a transaction of its own:
// the lines of the goods after the mark, from the goods of the `lines`-th
// line after it to the end of that goods' lines. False once the fill has
// ended (nothing is left, or was). Throws DbError.
bool fillStep(TF_DataModule &dm, int lines = 5000);

// The table per year filled faster: readAhead reads, on connection `db` and
// without holding the file for writing (postings go on), the sums of the
// year the fill is in for every goods after the mark, per goods and
// warehouse, into a table of that connection (gone with it). A step on the
// same connection then adds the next `rows` of them, in goods order, instead
// of summing the lines, as long as no line can have changed since: no other
// connection committed and nothing but the steps wrote on this one (the
// file's data_version and the connection's total_changes, checked inside
// the step's transaction); otherwise it sums the lines past the mark as
// fillStep always does, and the rows read are let go. readAhead does
// nothing (false) while the rows it read last still hold, when no year is
// being filled, or once the rest of the year under way has been read a few
// times on this connection. Throws DbError.
bool readAhead(sqlite3 *db);
bool readAhead(TF_DataModule &dm);
// A step of a given size, and what it did: `lines` lines of the goods after
// the mark, or `rows` rows read ahead (0: as many as `lines`); ahead, whether
// it added rows read ahead.
struct Step {
    int lines = 5000;
    int rows = 0;
    bool ahead = false;
};
bool fillStep(TF_DataModule &dm, Step &step);

// The worker that fills the tables of the account-set file `path` behind the
// windows, on a connection of its own: each step kept to some 30 ms, a pause
// of at least as long after it, so that a posting waiting for the file gets
// in, and no step while the windows are busy (see setFillBehind). It reads
// each year's rest ahead (readAhead) before its steps, begun only while the
// windows are not busy and waiting whenever they become so. One per file;
// startFill on a file being filled does nothing.
void startFill(const QString &path);
// Stops the fills of the file (a step under way rolls back) and waits for
// their workers to let go of it; at closing, before the file is replaced.
void stopFills(const QString &path);
// Waits until every fill started has ended (a benchmark's, a test's).
void waitForFills();
// What the workers do, told as they do it, on their threads, to the one
// watch set (a benchmark's, a test's; none by default): a step and how long
// it held the file for writing, whether it added rows read ahead; a read
// ahead and how long it took; a checkpoint between steps and its time; a
// read ahead that waited for the windows. The watch is set while no worker
// runs, or outlives them (set it to null after waitForFills).
struct FillWatch {
    virtual ~FillWatch() = default;
    virtual void stepped(double /*heldMs*/, bool /*ahead*/) {}
    virtual void readAhead(double /*ms*/) {}
    virtual void checkpointed(double /*ms*/) {}
    virtual void readPaused() {}
};
void setFillWatch(FillWatch *watch);
// The workers step only while `busy` answers false. By default: while the
// program's event loop has run within the last 60 ms (a window being built
// or reading its first screen holds it longer); with no application, never
// busy. An empty function restores the default.
void setFillBehind(std::function<bool()> busy);

// For reading lines beside the kept rows: whether line `line` (an alias of
// the movement list) is kept, and the figures it adds as the kept columns
// ("… as xs_n, …, … as cg_odd"), taken away when negative.
QString keptLine(const QString &line);
QString lineFigures(const QString &line, bool negative);

}
