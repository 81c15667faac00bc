#pragma once
#include "core/fastquery.h"

#include <QString>

#include <atomic>
#include <functional>

class QueryModel;
struct sqlite3;

// The one list of every saved document of the nine kinds (purchase receipts
// and returns, supplier vouchers, sales, customer returns, customer
// vouchers, transfers, losses, overflows) and the goods lines of one.
namespace DocumentQuery {

// Columns: djh, rq, yfje, sfje, zflx, dnote, a_name, ghskh, u_name, ck_name,
// djh2, dsort; by kind, then number. A document whose party, employee or
// warehouse row is gone is still listed, with an empty name. A voucher
// spread in full over documents has no money (null), its note saying where
// it went.
QString listSql();
// The rows of listSql, in its order, read on the connection without its
// look-ups: each kind's documents with the codes of their parties,
// employees and warehouses, and those names from their tables, read once.
// Setting *cancel stops it (it then throws). Throws DbError.
QueryResult readList(sqlite3 *connection, const std::atomic<bool> *cancel = nullptr);
// The same on the connection and one more to its file, on this thread and
// one beside it, each reading about half of the documents; read again on
// the connection alone where the file changed meanwhile, so the list is
// always one moment of it. betweenParts is called while the parts are read,
// after this connection's part, before its read ends.
QueryResult readListApart(sqlite3 *connection, const std::atomic<bool> *cancel = nullptr,
                          const std::function<void()> &betweenParts = {});
// The same over a connection of its own to the account-set file.
QueryResult readListApart(const QString &path, const std::atomic<bool> *cancel = nullptr,
                          const std::function<void()> &betweenParts = {});
// The first `rows` rows of listSql, in its order, read without sorting every
// document: the window shows them while the whole list is read behind.
QString firstRowsSql(int rows);
// Opens the list into the window's model: its first screen at once, every
// document behind it on a worker (readListApart). Throws DbError.
void openList(QueryModel &into);

// Lines (sl, g_sn, g_name, dw_name, gg_name, color_name) of the document
// bound to the one parameter, in entry order. Empty for the two voucher
// kinds and an unknown prefix: nothing is to be run then.
QString linesSql(const QString &number);
// Opens them into the window's model; a voucher or an unknown kind leaves it
// closed. Throws DbError.
void openLines(QueryModel &into, const QString &number);

// The label over the lines: "单据" + number + "的详细内容：".
QString detailCaption(const QString &number);

}
