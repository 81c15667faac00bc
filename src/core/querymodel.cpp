#include "core/querymodel.h"

#include <QSqlField>

QueryModel::QueryModel(QObject *parent) : QAbstractTableModel(parent) {}

void QueryModel::setResult(QueryResult result)
{
    beginResetModel();
    m_result = std::move(result);
    m_rows = m_result.rowCount();
    endResetModel();
}

void QueryModel::clear()
{
    beginResetModel();
    m_result = QueryResult();
    m_rows = 0;
    m_captions.clear();
    endResetModel();
}

QSqlRecord QueryModel::record() const
{
    QSqlRecord rec;
    for (const QString &f : m_result.fields)
        rec.append(QSqlField(f));
    return rec;
}

QSqlRecord QueryModel::record(int row) const
{
    QSqlRecord rec = record();
    if (row >= 0)
        for (int c = 0; c < rec.count(); ++c)
            rec.setValue(c, m_result.value(row, c));
    return rec;
}

QVariant QueryModel::value(int row, const QString &field) const
{
    const int c = fieldIndex(field);
    if (c < 0 || row < 0 || row >= m_rows)
        return {};
    return m_result.value(row, c);
}

int QueryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int QueryModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_result.columnCount();
}

QVariant QueryModel::data(const QModelIndex &index, int role) const
{
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || !index.isValid())
        return {};
    return m_result.value(index.row(), index.column());
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && (role == Qt::DisplayRole || role == Qt::EditRole)) {
        const auto it = m_captions.constFind(section);
        if (it != m_captions.constEnd())
            return *it;
        if (role == Qt::DisplayRole && section >= 0 && section < m_result.columnCount())
            return m_result.fields.at(section);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool QueryModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()
        || (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    m_captions.insert(section, value);
    emit headerDataChanged(orientation, section, section);
    return true;
}
