#pragma once
// How a sales ranking chooses the way it is read (its statement, its lines
// summed here, or the kept totals), reads the whole list, and reads its
// first rows at once with the rest left to a worker. For the ranking's own
// files (salesranking*.cpp, slowmovers.cpp).
#include "statistics/salesrankingkept.h"
#include "statistics/salesrankingrows.h"

#include <atomic>
#include <optional>
#include <utility>

namespace RankingParts {

// ---- Choosing the way ------------------------------------------------------

using SalesRanking::Path;

// The first n rows of a list read on the connection, its stretches read at
// once on connections of their own, which *cancel stops.
using FirstOf = std::optional<std::pair<QueryResult, bool>> (*)(sqlite3 *db, const std::atomic<bool> *cancel,
                                                                 const SalesRanking::Criteria &, int n, int parts);

struct GoodsList {
    QString flags;       // the kinds, as a condition
    QStringList kinds;   // and one by one
    bool totalsServeKey; // the key is matched on the goods, not on the lines
    // Setting *cancel stops them (they then throw DbError), in their
    // statements where the connection's are interrupted, and in their
    // ordering and rows wherever they run.
    QueryResult (*kept)(sqlite3 *, const SalesRanking::Criteria &, const std::atomic<bool> *cancel);
    QueryResult (*merged)(sqlite3 *, const SalesRanking::Criteria &, const std::atomic<bool> *cancel);
    Statement (*statement)(sqlite3 *, const SalesRanking::Criteria &);
    // The first rows of a period shorter than all time, read the way the
    // path says, where the list has a way of its own to them.
    FirstOf periodFirst = nullptr;
};

// Whether the list reads the kept totals for the criteria.
bool keptServes(sqlite3 *db, const GoodsList &list, const SalesRanking::Criteria &c, const SalesRanking::ListFile &file);
Path choose(sqlite3 *db, const GoodsList &list, const SalesRanking::Criteria &c, const SalesRanking::ListFile &file);
// Reads a goods list the way the path (or, on Auto, the period) says;
// setting *cancel stops its ordering and rows (see GoodsList).
QueryResult readList(sqlite3 *db, Path path, const GoodsList &list, const SalesRanking::Criteria &c,
                     const std::atomic<bool> *cancel = nullptr);
// The list's first rows at once where it may be long and a worker can read
// the rest: from the kept totals (all time, no key), read by first(c, n,
// parts); for a shorter period (no key), the list's own way to them, or,
// where its statement reads it, the statement stopped after the first rows;
// else the whole list.
// Read on a connection of its own to file.path (the data module's where it
// is empty), which *cancel stops.
SalesRanking::FirstRows firstRowsOf(const GoodsList &list, FirstOf first, const SalesRanking::Criteria &c, int n,
                                    int parts, const SalesRanking::ListFile &file,
                                    const std::atomic<bool> *cancel = nullptr);

// The first n rows of the slow movers and of the basic ranking of a period
// shorter than all time (no key), and whether they are all of the list.
std::optional<std::pair<QueryResult, bool>> periodSlowMoversFirst(sqlite3 *db, const std::atomic<bool> *cancel,
                                                                  const SalesRanking::Criteria &c, int n, int parts);
std::optional<std::pair<QueryResult, bool>> periodBasicFirst(sqlite3 *db, const std::atomic<bool> *cancel,
                                                             const SalesRanking::Criteria &c, int n, int parts);

}
