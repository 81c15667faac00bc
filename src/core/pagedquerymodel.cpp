#include "core/pagedquerymodel.h"

#include "core/datamodule.h"

struct PagedQueryModel::Deferred {
    QString dbPath, sql;
    QVariantList params;
};

PagedQueryModel::PagedQueryModel(QObject *parent) : QueryModel(parent) {}

PagedQueryModel::~PagedQueryModel() = default;

namespace {

// The file a worker can read the rest from; empty when it cannot.
QString restPath()
{
    return dm().fileForOwnConnections();
}

// The first rows, or the whole select when no worker can read the rest;
// `more` tells whether there may be more.
QueryResult readFirst(const QString &sql, const QVariantList &params, int firstRows, const QString &path, bool *more)
{
    *more = false;
    if (path.isEmpty())
        return FastQuery::read(dm().db(), sql, params);
    QueryResult first = FastQuery::read(dm().db(), sql + QStringLiteral(" limit ") + QString::number(firstRows), params);
    *more = first.rowCount() >= firstRows;
    return first;
}

}

void readFirstScreen(QueryModel *model, const QString &sql, const QVariantList &params, int firstRows)
{
    // The old rows go first: holding them while the new ones are read would
    // double what a long list costs.
    model->setResult(QueryResult());
    const QString path = restPath();
    bool more = false;
    QueryResult first = readFirst(sql, params, firstRows, path, &more);
    if (more)
        model->setFirstRows(std::move(first), path, sql, params);
    else
        model->setResult(std::move(first));
    model->keepStatement(sql, params, firstRows);
}

void readFirstPart(QueryModel *model, const QString &firstSql, const QVariantList &firstParams, const QString &sql,
                   const QVariantList &params, int completeBelow)
{
    model->setResult(QueryResult());
    const QString path = restPath();
    if (path.isEmpty()) {
        model->setResult(FastQuery::read(dm().db(), sql, params));
    } else {
        QueryResult first = FastQuery::read(dm().db(), firstSql, firstParams);
        if (first.rowCount() >= completeBelow)
            model->setFirstRows(std::move(first), path, sql, params);
        else
            model->setResult(std::move(first));
    }
    model->keepStatement(sql, params, FirstScreenRows);
}

void PagedQueryModel::open(const QString &sql, const QVariantList &params, int firstRows)
{
    m_deferred.reset();
    setResult(QueryResult());
    const QString path = restPath();
    bool more = false;
    QueryResult first = readFirst(sql, params, firstRows, path, &more);
    if (more)
        m_deferred = std::make_unique<Deferred>(Deferred{path, sql, params});
    // Set after the rest is noted, so the grids see a part at their first look.
    setResult(std::move(first));
}

void PagedQueryModel::open(const QString &firstSql, const QVariantList &firstParams, const QString &sql,
                           const QVariantList &params, int firstRows)
{
    m_deferred.reset();
    setResult(QueryResult());
    const QString path = restPath();
    if (path.isEmpty()) {
        setResult(FastQuery::read(dm().db(), sql, params));
        return;
    }
    QueryResult first = FastQuery::read(dm().db(), firstSql, firstParams);
    if (first.rowCount() >= firstRows)
        m_deferred = std::make_unique<Deferred>(Deferred{path, sql, params});
    setResult(std::move(first));
}

void PagedQueryModel::close()
{
    m_deferred.reset();
    QueryModel::close();
}

void PagedQueryModel::readDeferred()
{
    if (!m_deferred)
        return;
    const std::unique_ptr<Deferred> d = std::move(m_deferred);
    readRest(d->dbPath, d->sql, d->params);
}

void PagedQueryModel::waitComplete()
{
    readDeferred();
    QueryModel::waitComplete();
}
