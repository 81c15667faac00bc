#pragma once
// A list made in a test or a benchmark as a window's list is: values in a
// table model as a query gives them (named by their fields), a grid's model
// over it with each column's caption and pattern, and the GridPrint read
// from that grid, its texts as the grid shows them and its sums those of
// the values (GridPrint::figures).
#include "ui/gridmodel.h"
#include "ui/reportlayouts.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QList>
#include <QStringList>
#include <QVariant>

class ListFigures : public QAbstractTableModel {
public:
    explicit ListFigures(const QList<GridColumn> &columns, QObject *parent = qApp)
        : QAbstractTableModel(parent), m_grid(new GridModel(this))
    {
        for (const GridColumn &c : columns)
            m_fields << c.field;
        m_grid->setColumns(columns);
    }
    // One row of values, a value per column, in the columns' order.
    void add(const QVariantList &values) { m_rows << values; }

    // The grid over the values, and the list read from it as a window reads
    // its list for a print: the grid keeps the values for the print's sums
    // as long as this lives (by default, as long as the application).
    GridModel *grid()
    {
        if (!m_grid->sourceModel())
            m_grid->setSourceModel(this);
        return m_grid;
    }
    GridPrint print(const QString &title, const QString &period = {})
    {
        GridModel *g = grid();
        GridPrint p;
        p.title = title;
        p.period = period;
        p.figures = g;
        p.captions = g->captions();
        for (int c = 0; c < g->columnCount(); ++c)
            p.fields << g->fieldAt(c);
        p.rows.reserve(g->rowCount());
        for (int r = 0; r < g->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < g->columnCount(); ++c)
                row << g->textAt(r, c);
            p.rows << std::move(row);
        }
        return p;
    }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_fields.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        return m_rows.at(index.row()).value(index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        return orientation == Qt::Horizontal && role == Qt::DisplayRole ? QVariant(m_fields.value(section)) : QVariant();
    }

private:
    QStringList m_fields;
    QList<QVariantList> m_rows;
    GridModel *m_grid;
};
