/*
 * Makes small adjustments to buttons and grids for the statistics windows.
 */
#include "statistics/ui/statwidgets.h"

#include "ui/captionfit.h"
#include "ui/grid.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolTip>

namespace {

// Watches the viewport, since that is where a table's tooltip events arrive and what their
// positions refer to. Returning false leaves the event to the view.
class CutCellTips : public QObject {
public:
    explicit CutCellTips(QTableView *view) : QObject(view), m_view(view) { view->viewport()->installEventFilter(this); }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip)
            return false;
        const auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = m_view->indexAt(help->pos());
        const QString text = index.data().toString();
        if (text.isEmpty())
            return false;
        // The delegate keeps a margin of the focus frame and a pixel on
        // either side of the text.
        const int margins = 2 * (m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1);
        const QRect cell = m_view->visualRect(index);
        // With a frame margin of 2 the margins are 2 * (2 + 1) = 6, so text 58 wide needs 64 and
        // gets a tip in a cell of 60.
        if (m_view->fontMetrics().horizontalAdvance(text) + margins <= cell.width())
            return false;
        QToolTip::showText(help->globalPos(), text, m_view->viewport(), cell);
        return true;
    }

private:
    QTableView *m_view;
};

}

namespace StatWidgets {

QPushButton *button(QWidget *parent, const char *name, const char *caption)
{
    auto *b = named(new QPushButton(QString::fromUtf8(caption), parent), name);
    // Keeps Enter in a dialog from pressing this button merely because it has the focus.
    b->setAutoDefault(false);
    CaptionFit::button(b);
    return b;
}

void compactHeader(QilanGrid *grid)
{
    // Only the padding: the skin's colours and borders stay.
    grid->view()->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { padding-left: 1px; padding-right: 1px; }"));
}

void tipCutCells(QilanGrid *grid)
{
    // Owned by the view and deleted with it, so no pointer is kept.
    new CutCellTips(grid->view());
}

}
