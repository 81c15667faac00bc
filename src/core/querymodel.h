#pragma once
#include "core/fastquery.h"
#include "platform/foldedtext.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QSqlRecord>

// The rows of a named query as the grids read them: read-only, every row in
// memory (filled by FastQuery), columns named by the statement's fields. It
// answers like Qt's query model where the windows use one: the header of a
// column is its field name unless a caption was set, record() gives the
// field names, and captions survive a re-open but not clear().
class QueryModel : public QAbstractTableModel, public FoldedTextSource {
    Q_OBJECT
public:
    explicit QueryModel(QObject *parent = nullptr);

    // Shows a new result in one reset.
    void setResult(QueryResult result);
    // No columns, no rows, no captions: a query that is not open.
    void clear();
    const QueryResult &result() const { return m_result; }

    // The fields (names only), for record().indexOf(field) and fieldName(i).
    QSqlRecord record() const;
    // The fields with the values of a row (just the fields for a row < 0).
    QSqlRecord record(int row) const;
    // Column of a field, case ignored; -1 when the query has no such field.
    int fieldIndex(const QString &field) const { return m_result.indexOf(field); }
    // A field of a row; an invalid QVariant when either is out of range.
    QVariant value(int row, const QString &field) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role = Qt::EditRole) override;
    // Every row is read when the query opens: there is never more to fetch.
    bool canFetchMore(const QModelIndex & = {}) const override { return false; }
    void fetchMore(const QModelIndex & = {}) override {}
    // Built from the stored UTF-8 on the first search of the column and kept
    // until the rows change.
    const FoldedColumn *foldedColumn(int column) const override;

private:
    QueryResult m_result;
    int m_rows = 0;
    QHash<int, QVariant> m_captions; // by column
    mutable QHash<int, FoldedColumn> m_folded;
};
