#pragma once
#include "core/fastquery.h"
#include "core/querymodel.h"
#include "statistics/goodsstatistics.h"

#include <QDate>
#include <QString>

#include <atomic>


// Rankings of what sold over a period, read from the movement list. Sale
// and customer-return lines carry their signs, so every sum is net of
// returns; the discount goods "00000000" and disabled goods are left out of
// the goods rankings, not out of the customer and pair rankings. Building a
// ranking's statement counts the period's lines, to choose how it reads them.
namespace SalesRanking {

using GoodsStatistics::Statement;

struct Criteria {
    QDate from;
    QDate to;
    QString key;       // goods code, mnemonic or name, already sanitized
    QString warehouse; // warehouse code; empty or "-1" for all
    QString classCode; // the class ranking: the class and its sub-classes; empty = all
};

// One row per goods with a sale or return line: g_sn, g_name, g_kc (total
// stock now, whatever the warehouse), xssl, xsje, xslr, lrl; most sold first.
Statement basic(const Criteria &c);
// The same within a class, with gc_name.
Statement byClass(const Criteria &c);

// How a goods list is read. A period that no line of the list's kinds lies
// outside (all time) is read from the totals per goods the database keeps
// (core/goodstotals.h), merged with one straight read of the goods; a period
// of whole years, or nearly, from the totals of its years, with the lines of
// its other days added or those of the rest of its years taken away. Those
// totals add the figures exactly in ten-thousandths where the statement adds
// binary floating-point numbers, so a sum can differ from the statement's in
// its last binary digits, never within the four places money is kept to; a
// listed goods with a figure of more places makes the list sum the lines.
// Another period holding most of the movement list (a whole year) is summed
// in code over one straight read of the lines and merged with the goods the
// same way: SQLite can only group the lines by goods through a sort, and that
// sort was most of the time; this gives the statement's rows, order and
// values exactly. A shorter period runs the statement, which reaches its
// lines by the date index. Kept, asked for, reads the totals whatever the
// period.
enum class Path { Auto, Statement, Merged, Kept };

// The rows of basic(c), read on the data module's connection; throws DbError.
// Setting *cancel stops the ordering of its goods and the building of its
// rows, on any connection (it then throws DbError).
QueryResult readBasic(const Criteria &c, Path path = Path::Auto, const std::atomic<bool> *cancel = nullptr);
// The way readBasic(c) takes on Auto.
Path pathOf(const Criteria &c);

// A goods list as a window shows a long one: its first rows at once, the
// rest read on a worker.
struct FirstRows {
    // The start of the list, in its order; the whole list when rest is empty.
    QueryResult rows;
    // Reads the whole list over a connection of its own to the account-set
    // file, on any thread; setting *cancel stops it (it then throws DbError).
    using Rest = QueryModel::RestReader;
    Rest rest;
};
// What a search's lists are read from, as the data module sees it when the
// search begins (taken on its thread): the account-set file, and whether the
// kept totals over all time and per year are whole or being filled.
struct ListFile {
    // Empty where a connection of its own would not see what the data
    // module's does (inside a transaction, a set held in memory): the lists
    // are then read on the data module's connection, on its thread.
    QString path;
    bool totalsIntact = false;
    bool yearsIntact = false;
    bool yearsFilling = false;
    static ListFile ofDataModule();
};

// The first n rows of readBasic(c), or all of them. A list read from the
// kept totals with no key (all time, or years) orders every goods by its totals but
// reads the goods of its first rows only, and leaves the rest to a worker;
// one its statement reads with no key (a shorter period) is the statement
// stopped after n rows, its rest likewise read on a worker. Any other list,
// or one read inside a transaction, is read whole. The kept totals are read
// in stretches of code order at once, each on a thread and a connection of
// its own, as many as the list's size and the machine's cores suit; or in
// `parts` stretches.
FirstRows firstOfBasic(const Criteria &c, int n = FirstScreenRows);
FirstRows firstOfBasic(const Criteria &c, int n, int parts);
// The same read from the file on a connection of its own (on the data
// module's where file.path is empty), on any thread: a window reads its
// first screen on a worker and stays answering. Setting *cancel stops it
// (it then throws DbError).
FirstRows firstOfBasic(const ListFile &file, const Criteria &c, const std::atomic<bool> *cancel,
                       int n = FirstScreenRows);

// How one goods' customers are grouped.
enum class CustomerGroup { Type, Region, Name };
// The customers of one goods, matched exactly by code or name: by type and
// region kt_name, xssl, xsje (lines whose party is no customer record are
// left out); by name khname, xssl, xsje, xslr, lrl.
Statement customersOf(const QString &goods, const QDate &from, const QDate &to, CustomerGroup group);

// One row per goods and party: gsn, gname, khname, xssl, xsje, xslr, lrl.
Statement pairs(const Criteria &c);

}

namespace SlowMovers {

// One row per goods with a purchase or a sale line in the period: g_sn,
// g_name, cgsl (purchases net of purchase returns), xssl, g_kc and zzbl, the
// sold share of purchases plus stock in percent (0 when that is 0 or nothing
// sold); slowest first.
GoodsStatistics::Statement ranking(const SalesRanking::Criteria &c);
// The rows of ranking(c), read as SalesRanking::readBasic reads; the kept
// totals serve no key, which this list matches on the lines' own columns.
QueryResult read(const SalesRanking::Criteria &c, SalesRanking::Path path = SalesRanking::Path::Auto,
                 const std::atomic<bool> *cancel = nullptr);
SalesRanking::Path pathOf(const SalesRanking::Criteria &c);
// The first n rows of read(c), or all of them, as SalesRanking::firstOfBasic
// gives the basic ranking's: the first rows of a list from the kept totals
// take every goods' stock, the names of the rows shown only, and read the
// goods in stretches of code order at once as the basic ranking reads its
// totals. A period its statement reads sums its lines per code and reads
// every listed goods' code and stock from the goods' code index alone.
SalesRanking::FirstRows firstOf(const SalesRanking::Criteria &c, int n = FirstScreenRows);
SalesRanking::FirstRows firstOf(const SalesRanking::Criteria &c, int n, int parts);
// The same read as SalesRanking::firstOfBasic(file, …) reads, on any thread.
SalesRanking::FirstRows firstOf(const SalesRanking::ListFile &file, const SalesRanking::Criteria &c,
                                const std::atomic<bool> *cancel, int n = FirstScreenRows);

}
