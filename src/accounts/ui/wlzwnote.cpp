/*
 * Makes a long note readable in two places. showWhole stretches the note column and puts an event
 * filter on the view's viewport to answer tool-tip requests, while detailLine joins a document's
 * text and its trimmed note into one line.
 */
#include "accounts/ui/wlzwnote.h"

#include "ui/grid.h"
#include "ui/gridmodel.h"

#include <QHelpEvent>
#include <QTableView>
#include <QToolTip>

namespace WlzwNote {

namespace {

// Answers the list's tool-tip requests over the note column with the cell's text.
class NoteTips : public QObject {
public:
    // The grid is the QObject parent, so it deletes the filter and m_grid stays valid for the
    // filter's lifetime.
    NoteTips(QilanGrid *grid, const QString &field) : QObject(grid), m_grid(grid), m_field(field) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip)
            return QObject::eventFilter(watched, event);
        auto *help = static_cast<QHelpEvent *>(event);
        QTableView *view = m_grid->view();
        // The filter watches the viewport, so the event's position is already in the coordinates
        // indexAt expects.
        const QModelIndex at = view->indexAt(help->pos());
        if (!at.isValid() || m_grid->model()->fieldAt(at.column()).compare(m_field, Qt::CaseInsensitive) != 0)
            return QObject::eventFilter(watched, event);
        const QString text = at.data(Qt::DisplayRole).toString().trimmed();
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, view->viewport(), view->visualRect(at));
        // True ends the event here; otherwise the view would go on to its own tool-tip handling.
        return true;
    }

private:
    QilanGrid *m_grid;
    QString m_field;
};

}

void showWhole(QilanGrid *grid, const QString &field)
{
    grid->setStretchColumn(field);
    grid->view()->viewport()->installEventFilter(new NoteTips(grid, field));
}

QString detailLine(const QString &document, const QString &note)
{
    const QString shown = note.trimmed();
    return shown.isEmpty() ? document : document + QStringLiteral("  备注：") + shown;
}

}
