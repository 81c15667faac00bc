#include "core/querymodel.h"

#include <QSqlField>

QueryModel::QueryModel(QObject *parent) : QAbstractTableModel(parent) {}

void QueryModel::setResult(QueryResult result)
{
    beginResetModel();
    m_result = std::move(result);
    m_rows = m_result.rowCount();
    m_folded.clear();
    endResetModel();
}

void QueryModel::clear()
{
    beginResetModel();
    m_result = QueryResult();
    m_rows = 0;
    m_folded.clear();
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

const FoldedColumn *QueryModel::foldedColumn(int column) const
{
    if (column < 0 || column >= m_result.columnCount())
        return nullptr;
    auto it = m_folded.find(column);
    if (it != m_folded.end())
        return &*it;
    FoldedColumn f;
    f.starts.reserve(size_t(m_rows) + 1);
    f.bytes.reserve(qsizetype(m_rows) * 16);
    for (int r = 0; r < m_rows; ++r) {
        const char *p = nullptr;
        int n = 0;
        if (m_result.textAt(r, column, &p, &n)) {
            f.append(p, n);
        } else {
            // Numbers as the grid shows them, lower-cased like every text.
            const QByteArray t = m_result.value(r, column).toString().toLower().toUtf8();
            f.append(t.constData(), t.size());
        }
    }
    f.finish();
    return &*m_folded.insert(column, std::move(f));
}
