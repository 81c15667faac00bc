#pragma once
// What an operator would see cut off in the lists of a window: a caption or
// a cell text wider than its column, or columns wider than the list so that
// it scrolls sideways. Only the lists now visible are looked at.
#include "platform/ui/grid.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QHeaderView>
#include <QStringList>
#include <QTableView>

inline QStringList gridFitFaults(QWidget *window, const QString &where, int rowsLooked = 50)
{
    QCoreApplication::processEvents();
    QStringList faults;
    for (QilanGrid *g : window->findChildren<QilanGrid *>()) {
        if (!g->isVisible())
            continue;
        QTableView *v = g->view();
        QHeaderView *h = v->horizontalHeader();
        const QAbstractItemModel *m = v->model();
        int total = 0;
        int last = h->count() - 1; // stretched to the edge: its cells may run on
        while (last > 0 && h->isSectionHidden(last))
            --last;
        for (int c = 0; c < h->count(); ++c) {
            if (h->isSectionHidden(c))
                continue;
            total += h->sectionSize(c);
            auto tooWide = [&](const QString &text, const QFontMetrics &fm) {
                return fm.horizontalAdvance(text) + 8 > h->sectionSize(c);
            };
            const QString caption = m->headerData(c, Qt::Horizontal).toString();
            if (tooWide(caption, h->fontMetrics()))
                faults << QStringLiteral("%1 %2: caption %3 cut").arg(where, g->objectName(), caption);
            for (int r = 0; r < std::min(m->rowCount(), rowsLooked); ++r) {
                const QString text = m->index(r, c).data().toString();
                if (c != last && tooWide(text, v->fontMetrics()))
                    faults << QStringLiteral("%1 %2: %3 of row %4 cut").arg(where, g->objectName(), text).arg(r);
            }
        }
        if (total > v->viewport()->width())
            faults << QStringLiteral("%1 %2: %3 of %4 pixels, scrolls sideways")
                          .arg(where, g->objectName())
                          .arg(total)
                          .arg(v->viewport()->width());
    }
    return faults;
}
