#include "statistics/ui/statwidgets.h"
#include "platform/ui/captionfit.h"

#include "platform/ui/grid.h"

#include <QEvent>
#include <QHeaderView>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>

namespace {

// Sizes its widgets again whenever the skin may have changed their measure.
class Refit : public QObject {
public:
    using QObject::QObject;
    virtual void refit() = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Polish:
        case QEvent::FontChange:
        case QEvent::StyleChange:
            refit();
            break;
        default:
            break;
        }
        return false;
    }
};

// Widens the columns of a list to their captions as the window's skin draws
// them (the declared widths are counted in the plain font, and the skin's
// larger one cut "毛利率(%)" to "毛利率(%"), and lets one column take the
// room the others leave, never less than its own width.
class ColumnFit : public Refit {
public:
    explicit ColumnFit(QilanGrid *grid) : Refit(grid), m_grid(grid)
    {
        setObjectName(QStringLiteral("columnFit"));
        QTableView *v = grid->view();
        v->viewport()->installEventFilter(this);
        QHeaderView *h = v->horizontalHeader();
        h->installEventFilter(this);
        connect(h, &QHeaderView::sectionResized, this, [this](int column) {
            if (column != m_grid->model()->columnOf(m_stretch))
                refit();
        });
        connect(h, &QHeaderView::sectionCountChanged, this, &ColumnFit::refit);
        // After the grid has put its own widths back.
        connect(grid->model(), &QAbstractItemModel::modelReset, this, &ColumnFit::refit);
    }
    static ColumnFit *of(QilanGrid *grid)
    {
        auto *fit = grid->findChild<ColumnFit *>(QStringLiteral("columnFit"), Qt::FindDirectChildrenOnly);
        return fit ? fit : new ColumnFit(grid);
    }
    void setStretch(const QString &field)
    {
        m_stretch = field;
        refit();
    }
    void refit() override
    {
        QHeaderView *h = m_grid->view()->horizontalHeader();
        if (m_refitting || h->count() != m_grid->model()->columnCount())
            return;
        m_refitting = true;
        const int stretch = m_stretch.isEmpty() ? -1 : m_grid->model()->columnOf(m_stretch);
        int others = 0;
        for (int c = 0; c < h->count(); ++c) {
            if (c == stretch || h->isSectionHidden(c))
                continue;
            if (h->sectionSize(c) < captionWidth(c))
                h->resizeSection(c, captionWidth(c));
            others += h->sectionSize(c);
        }
        if (stretch >= 0) {
            const GridColumn &col = m_grid->model()->columnAt(stretch);
            const int own = qMax(col.width, captionWidth(stretch));
            if (m_grid->view()->viewport()->width() - others >= own) {
                if (h->sectionResizeMode(stretch) != QHeaderView::Stretch)
                    h->setSectionResizeMode(stretch, QHeaderView::Stretch);
            } else {
                if (h->sectionResizeMode(stretch) != QHeaderView::Interactive)
                    h->setSectionResizeMode(stretch, QHeaderView::Interactive);
                h->resizeSection(stretch, own);
            }
        }
        m_refitting = false;
    }

private:
    int captionWidth(int column) const
    {
        QHeaderView *h = m_grid->view()->horizontalHeader();
        QStyleOptionHeader opt;
        opt.initFrom(h);
        opt.section = column;
        opt.text = m_grid->model()->headerData(column, Qt::Horizontal).toString();
        return h->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), h).width();
    }

    QilanGrid *m_grid;
    QString m_stretch;
    bool m_refitting = false;
};

}

namespace StatWidgets {

QPushButton *button(QWidget *parent, const char *name, const char *caption)
{
    auto *b = named(new QPushButton(QString::fromUtf8(caption), parent), name);
    b->setAutoDefault(false);
    CaptionFit::button(b);
    return b;
}

void stretch(QilanGrid *grid, const QString &field) { ColumnFit::of(grid)->setStretch(field); }

void fitCaptions(QWidget *window)
{
    for (QilanGrid *grid : window->findChildren<QilanGrid *>())
        ColumnFit::of(grid)->refit();
}

}
