#include "statistics/salesrankingways.h"

#include "core/datamodule.h"
#include "core/dberror.h"
#include "core/goodstotals.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcRanking, "qilan.ranking")

namespace RankingParts {

namespace {
const char *roadName(Path path)
{
    switch (path) {
    case Path::Kept: return "kept totals";
    case Path::Merged: return "lines summed in code";
    case Path::Statement: return "the list's statement";
    case Path::Auto: break;
    }
    return "chosen on the worker";
}
}

bool keptServes(sqlite3 *db, const GoodsList &list, const SalesRanking::Criteria &c, const SalesRanking::ListFile &file)
{
    if (!list.totalsServeKey && !c.key.isEmpty())
        return false;
    switch (keptSource(db, list.kinds, c.from, c.to).kind) {
    case KeptSource::AllTime:
        return file.totalsIntact;
    case KeptSource::Years:
        return file.yearsIntact;
    case KeptSource::None:
        break;
    }
    return false;
}

Path choose(sqlite3 *db, const GoodsList &list, const SalesRanking::Criteria &c, const SalesRanking::ListFile &file)
{
    if (keptServes(db, list, c, file))
        return Path::Kept;
    return periodHoldsMost(db, list.flags, c.from, c.to) ? Path::Merged : Path::Statement;
}

QueryResult readList(sqlite3 *db, Path path, const GoodsList &list, const SalesRanking::Criteria &c,
                     const std::atomic<bool> *cancel)
{
    if (path == Path::Auto)
        path = choose(db, list, c, SalesRanking::ListFile::ofDataModule());
    if (path == Path::Kept) {
        try {
            qCDebug(lcRanking, "whole list read by %s", roadName(path));
            return list.kept(db, c, cancel);
        } catch (const NotPlain &) {
            path = Path::Merged; // a figure of more places than the totals keep
            qCInfo(lcRanking, "a figure of more places than the totals keep: the list is read by %s", roadName(path));
        }
    }
    if (path == Path::Merged) {
        try {
            qCDebug(lcRanking, "whole list read by %s", roadName(path));
            return list.merged(db, c, cancel);
        } catch (const NotPlain &) {
            // A value SQLite would convert its own way: let it.
            qCInfo(lcRanking, "a value SQLite converts its own way: the list is read by %s", roadName(Path::Statement));
        }
    }
    qCDebug(lcRanking, "whole list read by %s", roadName(Path::Statement));
    const Statement s = list.statement(db, c);
    return FastQuery::readOn(db, s.sql, s.params);
}

namespace {

// First rows with, unless they are the whole list, the read of the whole
// list on a worker's own connection to `file`.
SalesRanking::FirstRows withWholeListRest(QueryResult rows, bool whole, Path rest, const QString &file,
                                          const SalesRanking::Criteria &c, const GoodsList &list)
{
    SalesRanking::FirstRows out{std::move(rows), {}};
    if (!whole)
        out.rest = [file, c, &list, rest](const std::atomic<bool> *cancel) {
            const Connections::FileConnection own(file, cancel, Connections::FileConnection::SortCacheKiB);
            // Auto: a period the totals do not serve, its way counted
            // here, on the worker's own connection. A statement under
            // way on it is interrupted within a few thousand steps.
            const CallOffCheck calledOff(cancel);
            calledOff.now();
            Path path = rest;
            if (path == Path::Auto)
                path = periodHoldsMost(own.handle(), list.flags, c.from, c.to) ? Path::Merged : Path::Statement;
            QueryResult whole = readList(own.handle(), path, list, c, cancel);
            calledOff.now();
            return whole;
        };
    return out;
}

}

// The list's first rows at once where it may be long and a worker can read
// the rest: from the kept totals (all time, no key); for a shorter period
// (no key), the list's own way to them, or, where its statement reads it,
// the statement stopped after the first rows; else the whole list.
SalesRanking::FirstRows firstRowsOf(const GoodsList &list, FirstOf first, const SalesRanking::Criteria &c, int n,
                                    int parts, const SalesRanking::ListFile &listFile, const std::atomic<bool> *cancel)
{
    const QString file = listFile.path;
    // The lists' statements sort: a small page cache keeps each of SQLite's
    // sorts within reach of a call-off (see SortCacheKiB).
    std::optional<Connections::FileConnection> own;
    if (!file.isEmpty())
        own.emplace(file, cancel, Connections::FileConnection::SortCacheKiB);
    sqlite3 *const db = own ? own->handle() : Connections::handleOf(dm().db());
    const bool workers = c.key.isEmpty() && n > 0 && !file.isEmpty();
    const auto withRest = [&](QueryResult rows, bool whole, Path rest) {
        return withWholeListRest(std::move(rows), whole, rest, file, c, list);
    };
    // A period the totals do not serve: how the whole list reads it (a
    // count of up to two in five of every line) is chosen on the worker.
    const bool kept = keptServes(db, list, c, listFile);
    // While the totals per year are filled, the first rows of a period of
    // years read them for the goods up to the fill's mark and the lines of
    // the goods past it; the rest, the lines, or, once the fill has ended
    // the period's years, their totals alone.
    const KeptSource years = kept ? KeptSource() : keptSource(db, list.kinds, c.from, c.to);
    if (!kept && workers && allWarehouses(c.warehouse) && years.kind == KeptSource::Years
        && listFile.yearsFilling && hasIndex(db, CoveringCodeIndex)) {
        std::optional<std::pair<QueryResult, bool>> rows;
        try {
            rows = first(db, cancel, c, n, parts);
        } catch (const NotPlain &) {
            // A figure the totals cannot keep: the lines are read.
        }
        const bool whole = !GoodsTotals::yearsFilledTo(db, years.years).has_value();
        if (rows) {
            qCDebug(lcRanking, "first rows read from the totals being filled and the lines past their mark");
            return withRest(std::move(rows->first), rows->second, whole ? Path::Kept : Path::Auto);
        }
        qCInfo(lcRanking, "a figure the totals cannot keep: the first rows are read another way");
    }
    if (!kept && workers && list.periodFirst) {
        try {
            if (auto rows = list.periodFirst(db, cancel, c, n, parts)) {
                qCDebug(lcRanking, "first rows read by the list's own way to a period");
                return withRest(std::move(rows->first), rows->second, Path::Auto);
            }
        } catch (const NotPlain &) {
            // A value SQLite would convert its own way: its statement reads.
            qCInfo(lcRanking, "a value SQLite converts its own way: the first rows are read by the list's statement");
        }
    }
    const Path path = kept ? Path::Kept : choose(db, list, c, listFile);
    if (path == Path::Statement && workers) {
        // Ordering the period's goods takes all of them; their rows past
        // the first ones are neither built nor read here.
        Statement s = list.statement(db, c);
        s.sql += QStringLiteral(" limit ?");
        s.params << qint64(n);
        QueryResult rows = FastQuery::readOn(db, s.sql, s.params);
        const bool whole = rows.rowCount() < n;
        qCDebug(lcRanking, "first rows read by the list's statement, stopped after them");
        return withRest(std::move(rows), whole, Path::Statement);
    }
    if (path == Path::Kept && workers) {
        std::optional<std::pair<QueryResult, bool>> rows;
        try {
            rows = first(db, cancel, c, n, parts);
        } catch (const NotPlain &) {
            // A code that is no text: the whole list decides how it reads.
            qCInfo(lcRanking, "a code that is no text: the whole list decides how it reads");
        }
        if (rows) {
            qCDebug(lcRanking, "first rows read from the kept totals");
            return withRest(std::move(rows->first), rows->second, Path::Kept);
        }
    }
    return {readList(db, path, list, c, cancel), {}};
}

}

namespace SalesRanking {

ListFile ListFile::ofDataModule()
{
    ListFile f;
    f.path = dm().fileForOwnConnections();
    f.totalsIntact = GoodsTotals::intact(dm());
    f.yearsIntact = GoodsTotals::yearsIntact(dm());
    f.yearsFilling = !f.yearsIntact && GoodsTotals::yearsFilling(dm());
    return f;
}

}
