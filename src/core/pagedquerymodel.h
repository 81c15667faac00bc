#pragma once
#include "core/querymodel.h"

#include <memory>

// Reads the first rows of the select into a model of one's own (a limit is
// appended, so sql must not end in one) and, when there may be more, the
// whole select on a worker behind them (QueryModel::readRest), as
// openFirstScreen does for a named query. Inside a transaction, or on a set
// that is not a file, the whole select is read at once. Throws DbError.
void readFirstScreen(QueryModel *model, const QString &sql, const QVariantList &params = {},
                     int firstRows = FirstScreenRows);

// Reads the rows of firstSql, which must be the first rows of sql in the
// same order, into a model of one's own and the whole of sql on a worker
// behind them, as openFirstPart does for a named query: for a list whose
// full statement must see every row before its first, while a cheaper
// statement finds the first rows at once. When firstSql gives fewer than
// completeBelow rows they are the whole list. Inside a transaction, or on a
// set that is not a file, sql alone is read. A reopen() reads a first screen
// of sql. Throws DbError.
void readFirstPart(QueryModel *model, const QString &firstSql, const QVariantList &firstParams, const QString &sql,
                   const QVariantList &params, int completeBelow = 0);

// A list whose first page shows at once and whose rest is read only when
// asked: when the operator scrolls to its end (readDeferred), or before a
// print or an export (waitComplete). For a list that can be long and is
// seldom looked at whole, such as the history of the walk-in member, which
// holds a third of every sale: reading it all at each look would cost what
// the whole window may hold. Until the rest is in, "complete" is false, so
// the grids show their counts and sums as not yet known.
class PagedQueryModel : public QueryModel {
    Q_OBJECT
    Q_PROPERTY(bool complete READ isWhole)
public:
    explicit PagedQueryModel(QObject *parent = nullptr);
    ~PagedQueryModel() override;

    // Reads the first rows of the select (a limit is appended, so sql must
    // not end in one) on the data module's connection; when there may be
    // more, the rest waits to be asked for. Inside a transaction, or on a
    // set that is not a file, the whole select is read at once. Throws DbError.
    void open(const QString &sql, const QVariantList &params, int firstRows = FirstScreenRows);
    // The same with the first page read by firstSql, which must give the
    // first firstRows rows of sql in its order (or all of them when fewer):
    // for a list whose whole statement sorts all its rows before its first,
    // while a cheaper one stops after a page.
    void open(const QString &firstSql, const QVariantList &firstParams, const QString &sql, const QVariantList &params,
              int firstRows = FirstScreenRows);
    // No rows and nothing waiting.
    void close();

    // True when the rows shown are the whole list.
    bool isWhole() const { return !m_deferred && isComplete(); }
    bool hasDeferredRest() const { return m_deferred != nullptr; }
    // Starts reading the rest on a worker; nothing when none waits.
    Q_INVOKABLE void readDeferred();
    // Reads the rest (when it waits) and blocks until it is shown.
    Q_INVOKABLE void waitComplete();

private:
    struct Deferred;
    std::unique_ptr<Deferred> m_deferred;
};
