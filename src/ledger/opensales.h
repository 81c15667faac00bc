#pragma once
// A member's open wholesale sales in the order its credits settle them,
// kept by the database itself, so that a posting at the member's end reads
// the oldest open sales it settles and the sum of what is open without
// reading every open sale.
//
// Table jxc_hyqkd holds one row per wholesale sale of a member (ls_zt 'pf',
// hy_sn not empty): its number (gl_djh), member (hy_sn), place in the
// settlement order (qk_rq, qk_xh: the day and order of the sale's own
// settlement row in jxc_hyjs, for a sale without one the start of its day)
// and what is open on it (qk_je: payable less received in ten-thousandths,
// 0 when nothing). Its index of the rows with something open, on (hy_sn,
// qk_rq, qk_xh, gl_djh), gives a member's open sales in the settlement
// order. A sale keeps its row while it stands, paid or not, so a posting
// and its deletion leave the table as it was.
//
// Table jxc_hyqkhz holds per member with a row there the count of its rows
// (qk_n) and what is open on them (qk_je, ten-thousandths).
//
// Triggers on the sale headers, on the settlement rows and on jxc_hyqkd
// keep both in step inside whatever transaction writes them: both are a
// function of jxc_lsxsd and jxc_hyjs alone. A job that rewrites the
// settlement rows wholesale drops the triggers first (pause) and rebuilds
// once at its end.
#include "core/keptsummary.h"
#include "core/money.h"

#include <QString>
#include <QStringList>

class TF_DataModule;

namespace OpenSales {

inline constexpr const char *Table = "jxc_hyqkd";
inline constexpr const char *TotalsTable = "jxc_hyqkhz";

// The join that adds the sale header `alias`'s own settlement row as `js`,
// and its place in the order (two columns: day, order); a sale without a
// row stands at the start of its day. On a set that has jxc_hyjs.
QString placeJoinSql(const QString &alias);
QString placeSql(const QString &alias);

// The open sales of the member bound to the statement's one parameter, in
// the settlement order, as gl_djh, qk_rq, qk_xh, qk_je: from the kept table,
// or while it is not intact (its step of the bring-up failed) derived from
// the sale headers, slower.
QString orderedSql(TF_DataModule &dm);
// What is open on the member's sales, those numbered in `leaving` aside;
// kept or derived as orderedSql.
Money openSum(TF_DataModule &dm, const QString &memberSn, const QStringList &leaving);

// Refills both tables from the sales and settlement rows and makes the
// triggers anew, in the caller's transaction (the tables made when missing).
// Throws DbError.
void rebuild(TF_DataModule &dm);
// Drops the triggers, in the caller's transaction, for a job that rebuilds
// at its end. Throws DbError.
void pause(TF_DataModule &dm);
// At opening: unless intact, makes what is missing and rebuilds, in one
// transaction; `expect` hears the work before it begins. Throws DbError.
void ensure(TF_DataModule &dm, const KeptSummary::Expect &expect = {});
// What the whole-file check compares: per member, the count of its kept
// sales and what is open on them, in either table, against the sale headers
// (0.7 s at shop scale: 67,000 wholesale sales).
KeptSummary::Comparison comparison();
// True when both tables are there and every trigger is this build's; asked
// once for each change of the file's schema, not at every read.
bool intact(TF_DataModule &dm);

}
