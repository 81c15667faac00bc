#pragma once
// The rows a report repeats (report.h), read by the report and by its
// template language (reporttemplate.h) alike.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QAbstractItemModel;

// Rows of text that a report repeats in a {{#lines}} block. Field names are
// matched without regard to case.
struct ReportDataset {
    QStringList fields;
    QList<QStringList> rows;

    int fieldIndex(const QString &field) const;
    QString value(int row, const QString &field) const;
    bool isEmpty() const { return rows.isEmpty(); }

    // Every row of a model (a list still being read is waited for:
    // GridModel::complete()). Field names are
    // the horizontal header texts: a query model's column names, or the
    // captions a grid gave its columns. `columns` empty = all, in model order.
    // `stop` is asked for each row before it is read: true ends the rows there.
    static ReportDataset fromModel(const QAbstractItemModel &model, const QList<int> &columns = {},
                                   const std::function<bool(qsizetype row)> &stop = {});

    // Every row of an executed query (anything with record(), next() and
    // value(int)), fields named by the query's columns.
    template <class Query>
    static ReportDataset fromQuery(Query &query)
    {
        ReportDataset d;
        const auto rec = query.record();
        for (int i = 0; i < rec.count(); ++i) d.fields << rec.fieldName(i);
        while (query.next()) {
            QStringList row;
            row.reserve(d.fields.size());
            for (int i = 0; i < d.fields.size(); ++i) row << valueText(query.value(i));
            d.rows << row;
        }
        return d;
    }
    // The text a report shows for a stored value (numbers plainly, NULL "").
    static QString valueText(const QVariant &v);
};
