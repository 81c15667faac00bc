/*
 * Turns rows of a model into lists of text and looks cells up by field name. fromModel() sends
 * each cell through valueText(), and value() finds its column through fieldIndex().
 */
#include "ui/reportdataset.h"

#include "platform/workbook.h"
#include "ui/gridmodel.h"

#include <QAbstractItemModel>

int ReportDataset::fieldIndex(const QString &field) const
{
    // The first match wins: of two fields that differ only in case, the later one cannot be
    // reached by name.
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString ReportDataset::value(int row, const QString &field) const
{
    const int col = fieldIndex(field);
    if (row < 0 || row >= rows.size() || col < 0) return {};
    // value(col) gives an empty string where a row is shorter than the field list.
    return rows.at(row).value(col);
}

QString ReportDataset::valueText(const QVariant &v)
{
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) return plainNumberText(v.toDouble());
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}

ReportDataset ReportDataset::fromModel(const QAbstractItemModel &model, const QList<int> &columns,
                                       const std::function<bool(qsizetype row)> &stop)
{
    // Has to come before rowCount(), so that rows still being read are counted.
    GridModel::complete(const_cast<QAbstractItemModel *>(&model));
    QList<int> cols = columns;
    if (cols.isEmpty())
        for (int c = 0; c < model.columnCount(); ++c) cols << c;
    ReportDataset d;
    for (int c : cols) d.fields << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    const int count = model.rowCount();
    d.rows.reserve(count);
    for (int r = 0; r < count; ++r) {
        // Rows read so far are kept and returned.
        if (stop && stop(r))
            break;
        QStringList row;
        row.reserve(cols.size());
        for (int c : cols) row << valueText(model.data(model.index(r, c), Qt::DisplayRole));
        d.rows << row;
    }
    return d;
}
