#pragma once
// The rows of a stock statement as texts, the named columns joined by "/".
#include "core/fieldtext.h"
#include "inventory/stockquery.h"
#include "core/datamodule.h"

#include <QSqlQuery>
#include <QStringList>

inline QStringList statementRows(const StockQuery::Statement &s, const QStringList &cols)
{
    QStringList out;
    QSqlQuery q = dm().openSelect(s.sql, s.params);
    while (q.next()) {
        QStringList cells;
        for (const QString &c : cols)
            cells << FieldText::text(q.value(c), false);
        out << cells.join(QLatin1Char('/'));
    }
    return out;
}
