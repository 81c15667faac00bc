#pragma once
#include "core/datamodule.h"
#include "core/dberror.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

// Fills a window's own model from one statement with bound parameters and
// reads every row, so counts and footers are right at once. Throws DbError.
inline void fillModel(QSqlQueryModel *model, const QString &sql, const QVariantList &params = {})
{
    QSqlQuery q(dm().db());
    q.prepare(sql);
    for (const QVariant &p : params)
        q.addBindValue(p);
    if (!q.exec())
        throw DbError(q.lastError().text());
    model->setQuery(std::move(q));
    while (model->canFetchMore())
        model->fetchMore();
}
