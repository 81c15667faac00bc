#include "statistics/ui/statwidgets.h"

#include "platform/ui/grid.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableView>

namespace {

class ColumnFill : public QObject {
public:
    ColumnFill(QilanGrid *grid, const QString &field) : QObject(grid), m_grid(grid), m_field(field)
    {
        QTableView *v = grid->view();
        v->viewport()->installEventFilter(this);
        QHeaderView *h = v->horizontalHeader();
        connect(h, &QHeaderView::sectionResized, this, [this](int column) {
            if (column != m_grid->model()->columnOf(m_field))
                refit();
        });
        connect(h, &QHeaderView::sectionCountChanged, this, &ColumnFill::refit);
        // After the grid has put its own widths back.
        connect(grid->model(), &QAbstractItemModel::modelReset, this, &ColumnFill::refit);
        refit();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            refit();
        return false;
    }

private:
    void refit()
    {
        const int c = m_grid->model()->columnOf(m_field);
        QHeaderView *h = m_grid->view()->horizontalHeader();
        if (c < 0 || c >= h->count() || m_refitting)
            return;
        m_refitting = true;
        const GridColumn &col = m_grid->model()->columnAt(c);
        const int own = col.width > 0 ? col.width : h->fontMetrics().horizontalAdvance(col.caption) + 28;
        int others = 0;
        for (int i = 0; i < h->count(); ++i)
            if (i != c && !h->isSectionHidden(i))
                others += h->sectionSize(i);
        if (m_grid->view()->viewport()->width() - others >= own) {
            if (h->sectionResizeMode(c) != QHeaderView::Stretch)
                h->setSectionResizeMode(c, QHeaderView::Stretch);
        } else {
            if (h->sectionResizeMode(c) != QHeaderView::Interactive)
                h->setSectionResizeMode(c, QHeaderView::Interactive);
            h->resizeSection(c, own);
        }
        m_refitting = false;
    }

    QilanGrid *m_grid;
    QString m_field;
    bool m_refitting = false;
};

}

namespace StatWidgets {

void stretch(QilanGrid *grid, const QString &field) { new ColumnFill(grid, field); }

}
