#pragma once
// What an operator would see cut off in the lists of a window: a caption, a
// cell text or a footer figure wider than its column, columns wider than the
// list so that it scrolls sideways, or a list running past the window's
// right edge. Only the lists now visible are looked at.
#include "ui/grid.h"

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
            // A caption of two lines needs the room of its wider line.
            if (h->fontMetrics().size(0, caption).width() + 8 > h->sectionSize(c))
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

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolBar>
#include <QToolButton>

// Tool bars whose actions do not all show whole: an action pushed into the
// bar's overflow, a button running past the bar's end, or a box (the zoom of
// a print preview) too narrow for the text it shows.
inline QStringList toolbarFitFaults(QWidget *window, const QString &where)
{
    QCoreApplication::processEvents();
    QStringList faults;
    for (QToolBar *bar : window->findChildren<QToolBar *>()) {
        if (!bar->isVisible())
            continue;
        for (QAction *a : bar->actions()) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            QWidget *w = bar->widgetForAction(a);
            const QString name = a->text().isEmpty() ? a->objectName() : a->text();
            if (!w || !w->isVisible())
                faults << QStringLiteral("%1 %2: action %3 not shown").arg(where, bar->objectName(), name);
            else if (w->geometry().right() > bar->contentsRect().right() + 1)
                faults << QStringLiteral("%1 %2: action %3 cut").arg(where, bar->objectName(), name);
        }
        for (QToolButton *ext : bar->findChildren<QToolButton *>(QStringLiteral("qt_toolbar_ext_button")))
            if (ext->isVisible())
                faults << QStringLiteral("%1 %2: actions in the overflow").arg(where, bar->objectName());
        for (QComboBox *box : bar->findChildren<QComboBox *>()) {
            if (!box->isVisible() || !box->lineEdit())
                continue;
            QLineEdit *e = box->lineEdit();
            if (e->fontMetrics().horizontalAdvance(e->text()) + 6 > e->width())
                faults << QStringLiteral("%1 %2: box shows %3 cut").arg(where, bar->objectName(), e->text());
        }
    }
    return faults;
}

// Amounts read in two forms in one window: "￥1,234.00" in one place and a
// bare "1234.00" (or one without its thousands separator, "￥4378.00",
// "17031.00 元") in another. Rates below 10 ("0.90") are not amounts.
inline QStringList moneyFormFaults(QWidget *window, const QString &where)
{
    QCoreApplication::processEvents();
    static const QRegularExpression unseparated(QStringLiteral("(?:￥|^|[^\\d,.])(\\d{4,}\\.\\d\\d)(?:\\s*元|$|[^\\d])"));
    static const QRegularExpression bare(QStringLiteral("^-?[\\d,]+\\.\\d\\d$"));
    QStringList texts, bareTexts;
    bool yen = false;
    for (QLabel *l : window->findChildren<QLabel *>()) {
        if (!l->isVisible() || l->textFormat() == Qt::RichText)
            continue;
        const QString t = l->text().trimmed();
        texts << t;
        if (bare.match(t).hasMatch() && std::abs(QString(t).remove(QLatin1Char(',')).toDouble()) >= 10)
            bareTexts << t;
    }
    for (QilanGrid *g : window->findChildren<QilanGrid *>()) {
        if (!g->isVisible())
            continue;
        const QAbstractItemModel *m = g->view()->model();
        for (int c = 0; c < m->columnCount(); ++c) {
            // A rate (毛利率, 周转比率) is no amount.
            if (g->view()->horizontalHeader()->isSectionHidden(c)
                || m->headerData(c, Qt::Horizontal).toString().contains(QStringLiteral("率")))
                continue;
            for (int r = 0; r < std::min(m->rowCount(), 20); ++r)
                texts << m->index(r, c).data().toString();
            texts << g->footerText(g->model()->fieldAt(c));
        }
    }
    QStringList faults;
    for (const QString &t : texts) {
        if (t.contains(QChar(0xffe5)))
            yen = true;
        const auto m = unseparated.match(t);
        if (m.hasMatch())
            faults << QStringLiteral("%1: amount %2 without thousands separators").arg(where, t);
    }
    if (yen)
        for (const QString &t : bareTexts)
            faults << QStringLiteral("%1: bare amount %2 beside ￥ amounts").arg(where, t);
    faults.removeDuplicates();
    return faults;
}

// A date column read in two forms: some rows a bare day ("2026-12-13"),
// others a day with its time ("2026-12-13 10:15:00"). One column, one form.
inline QStringList dateFormFaults(QWidget *window, const QString &where)
{
    QCoreApplication::processEvents();
    static const QRegularExpression day(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d$"));
    static const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d"));
    QStringList faults;
    for (QilanGrid *g : window->findChildren<QilanGrid *>()) {
        if (!g->isVisible())
            continue;
        const QAbstractItemModel *m = g->view()->model();
        for (int c = 0; c < m->columnCount(); ++c) {
            if (g->view()->horizontalHeader()->isSectionHidden(c))
                continue;
            bool days = false, stamps = false;
            for (int r = 0; r < std::min(m->rowCount(), 50); ++r) {
                const QString t = m->index(r, c).data().toString().trimmed();
                days = days || day.match(t).hasMatch();
                stamps = stamps || stamp.match(t).hasMatch();
            }
            if (days && stamps)
                faults << QStringLiteral("%1 %2: column %3 mixes days and times")
                              .arg(where, g->objectName(), m->headerData(c, Qt::Horizontal).toString());
        }
    }
    return faults;
}

