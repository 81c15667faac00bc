#pragma once
// What an operator would see cut off in the lists of a window: a caption, a
// cell text or a footer figure wider than its column, columns wider than the
// list so that it scrolls sideways, or a list running past the window's
// right edge. Only the lists now visible are looked at.
#include "platform/ui/grid.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QHeaderView>
#include <QStringList>
#include <QTableView>

enum class GridFit {
    Everything, // every caption and cell; the list must not scroll sideways
    Figures,    // captions, footers and the cells of figures, codes, numbers, days and kinds
};

// Text that must show whole whatever the width of the list: figures, codes,
// document numbers, days and times (no CJK, at most two blanks) and the
// short words of a kind or type (eight characters at most).
inline bool gridFitFigureText(const QString &text)
{
    if (text.isEmpty())
        return false;
    if (text.size() <= 8)
        return true;
    int blanks = 0;
    for (QChar c : text) {
        if (c == QLatin1Char(' ') && ++blanks > 2)
            return false;
        if (c.unicode() > 0x7e && c.unicode() != 0xffe5)
            return false;
    }
    return true;
}

inline QStringList gridFitFaults(QWidget *window, const QString &where, int rowsLooked = 50,
                                 GridFit mode = GridFit::Everything)
{
    QCoreApplication::processEvents();
    QStringList faults;
    for (QilanGrid *g : window->findChildren<QilanGrid *>()) {
        if (!g->isVisible())
            continue;
        QTableView *v = g->view();
        QHeaderView *h = v->horizontalHeader();
        const QAbstractItemModel *m = v->model();
        const GridModel *gm = g->model();
        const QWidget *footer = g->findChild<QWidget *>(QStringLiteral("gridFooter"));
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
                const bool figures = m->index(r, c).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight;
                const bool looked = mode == GridFit::Everything ? c != last
                                                                : figures || gridFitFigureText(text);
                if (looked && tooWide(text, v->fontMetrics()))
                    faults << QStringLiteral("%1 %2: %3 of row %4 cut").arg(where, g->objectName(), text).arg(r);
            }
            const QString sum = g->footerText(gm->fieldAt(c));
            if (footer && footer->isVisible() && !sum.isEmpty() && tooWide(sum, footer->fontMetrics()))
                faults << QStringLiteral("%1 %2: footer %3 cut").arg(where, g->objectName(), sum);
        }
        if (mode == GridFit::Everything && total > v->viewport()->width())
            faults << QStringLiteral("%1 %2: %3 of %4 pixels, scrolls sideways")
                          .arg(where, g->objectName())
                          .arg(total)
                          .arg(v->viewport()->width());
        const int right = g->mapTo(g->window(), QPoint(g->width(), 0)).x();
        if (right > g->window()->width() + 1)
            faults << QStringLiteral("%1 %2: runs past the window's right edge (%3 of %4)")
                          .arg(where, g->objectName())
                          .arg(right)
                          .arg(g->window()->width());
    }
    return faults;
}
