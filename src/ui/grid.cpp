#include "ui/grid.h"

#include "platform/displayformat.h"
#include "ui/filedialogs.h"
#include "ui/gridexport.h"
#include "ui/messages.h"
#include "ui/printservice.h"

#include <QAbstractButton>
#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {
QilanGrid::ExportFn &exportHandler()
{
    static QilanGrid::ExportFn fn;
    return fn;
}

// Caption of a button without its accelerator and key hint: "查询(F2)" -> "查询".
QString plainCaption(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\((&?[A-Za-z]|F\\d+|Esc|Del)\\)\\s*$")));
    text.remove(QLatin1Char('&'));
    return text.trimmed();
}

// Horizontal extent of a grid column, in the coordinates of the grid widget.
QRect columnSpan(const QTableView *view, int column, int top, int height)
{
    const QHeaderView *h = view->horizontalHeader();
    if (h->isSectionHidden(column))
        return {};
    const int x = view->viewport()->mapTo(view->parentWidget(), QPoint(0, 0)).x() + h->sectionViewportPosition(column);
    return QRect(x, top, h->sectionSize(column), height);
}
}

const QColor FooterRed(0xc0, 0, 0);

namespace {
// Room a cell or footer text needs beside its own width: the margins the
// item delegate (or the footer) keeps on either side, and a pixel to spare.
const int TextPadding = 10;
// The rows a list shows on its first screen at 1024x768, and some more.
const int FirstScreenRows = 50;

// Codes, numbers, document numbers, days and times, and the short words of
// a kind or type ("商品销售付款"): text a column shows whole or not at all.
// Longer words (names, remarks) may be cut.
bool figureText(const QString &text)
{
    if (text.isEmpty() || text.size() > 40)
        return false;
    if (text.size() <= 8)
        return true;
    int blanks = 0;
    for (QChar c : text) {
        if (c == QLatin1Char(' ')) {
            if (++blanks > 2)
                return false;
        } else if (c.unicode() > 0x7e && c.unicode() != 0xffe5) {
            return false;
        }
    }
    return true;
}
}

// The footer row under the grid: sums, counts and fixed texts that follow
// the columns as they are resized, moved or scrolled.

class GridFooterBar : public QWidget {
public:
    explicit GridFooterBar(QilanGrid *grid) : QWidget(grid), m_grid(grid)
    {
        setObjectName(QStringLiteral("gridFooter"));
        QPalette p = palette();
        p.setColor(QPalette::WindowText, FooterRed);
        setPalette(p);
        QFont f = font();
        f.setBold(true);
        setFont(f);
        hide();
    }
    QSize sizeHint() const override { return QSize(100, fontMetrics().height() + 8); }

    void recount()
    {
        m_texts.clear();
        const GridModel *m = m_grid->model();
        // A part of the rows must not read as the whole: the figures wait
        // for the rest, which brings a recount, or say that it could not
        // be read.
        const bool partial = !m->sourceComplete();
        const bool failed = !partial && m->sourceReadFailed();
        for (const GridFooter &item : std::as_const(items)) {
            QString text = item.text;
            if (partial && item.kind != GridFooter::Text) {
                text += QStringLiteral("…");
            } else if (failed && item.kind != GridFooter::Text) {
                text += QStringLiteral("没有读全");
            } else if (item.kind == GridFooter::Count) {
                text += QString::number(m->rowCount());
            } else if (item.kind == GridFooter::Sum) {
                text += m->sumText(item.field, item.pattern);
            }
            QString &slot = m_texts[item.field.toLower()];
            slot = slot.isEmpty() ? text : slot + QLatin1Char(' ') + text;
        }
        update();
    }
    QString text(const QString &field) const { return m_texts.value(field.toLower()); }
    // Whether the footer sums the column.
    bool sums(const QString &field) const
    {
        return std::any_of(items.cbegin(), items.cend(), [&field](const GridFooter &f) {
            return f.kind == GridFooter::Sum && f.field.compare(field, Qt::CaseInsensitive) == 0;
        });
    }

    // Under its column's figures: the first of the first rows whose cell
    // holds a value decides (a quantity without a pattern stands right too);
    // with none, the column's alignment or pattern, and a sum stands right
    // all the same (its 0 is a figure).
    bool standsRight(int column) const
    {
        const GridModel *m = m_grid->model();
        const int rows = qMin(m->rowCount(), FirstScreenRows);
        for (int r = 0; r < rows; ++r) {
            const QModelIndex i = m->index(r, column);
            if (!m->data(i, Qt::EditRole).isNull())
                return m->data(i, Qt::TextAlignmentRole).toInt() & Qt::AlignRight;
        }
        const GridColumn &col = m->columnAt(column);
        return col.align ? bool(col.align & Qt::AlignRight) : !col.pattern.isEmpty() || sums(m->fieldAt(column));
    }

    // The widest text of the column's first rows, for figures, codes and
    // dates; 0 for a tick column.
    int rowsWidth(int column) const
    {
        const GridModel *m = m_grid->model();
        if (m->columnAt(column).tick)
            return 0;
        int width = 0;
        const QFontMetrics fm = m_grid->view()->fontMetrics();
        const int rows = qMin(m->rowCount(), FirstScreenRows);
        for (int r = 0; r < rows; ++r) {
            const QModelIndex i = m->index(r, column);
            const QString t = m->data(i).toString();
            const bool figure = m->data(i, Qt::TextAlignmentRole).toInt() & Qt::AlignRight;
            if (figure ? !t.isEmpty() : figureText(t))
                width = qMax(width, fm.horizontalAdvance(t) + TextPadding);
        }
        return width;
    }
    // The narrowest the column may be: caption, footer text and the width
    // its first rows need (as last measured).
    int contentWidth(int column) const
    {
        const GridModel *m = m_grid->model();
        int width = qMax(m_grid->captionWidth(column), m_rowWidths.value(m->fieldAt(column).toLower()));
        const QString footer = text(m->fieldAt(column));
        if (!footer.isEmpty() && !isHidden())
            width = qMax(width, fontMetrics().horizontalAdvance(footer) + TextPadding);
        return width;
    }
    // contentWidth() of every column as the rows now shown need it. The
    // rows are looked at again when asked, or when they changed without a
    // reset since (a reset measures them, and the recount of the footers
    // that follows it only needs the new footer texts).
    void measure(bool rowsAgain = true)
    {
        const GridModel *m = m_grid->model();
        if (rowsAgain || rowsStale) {
            m_rowWidths.clear();
            for (int c = 0; c < m->columnCount(); ++c)
                m_rowWidths.insert(m->fieldAt(c).toLower(), rowsWidth(c));
            rowsStale = false;
        }
        floors.clear();
        for (int c = 0; c < m->columnCount(); ++c)
            floors.insert(m->fieldAt(c).toLower(), contentWidth(c));
    }
    // Widens what the rows now shown need wider; the filling column gives the room.
    void refit()
    {
        QTableView *v = m_grid->view();
        const GridModel *m = m_grid->model();
        if (v->horizontalHeader()->count() != m->columnCount())
            return;
        measure(false);
        m_grid->m_applyingWidths = true;
        for (int c = 0; c < m->columnCount(); ++c)
            if (v->columnWidth(c) < floor(c))
                v->setColumnWidth(c, floor(c));
        m_grid->m_applyingWidths = false;
        m_grid->fitStretch();
        m_grid->refreshBars();
    }
    int floor(int column) const
    {
        const int f = floors.value(m_grid->model()->fieldAt(column).toLower(), -1);
        return f >= 0 ? f : m_grid->captionWidth(column);
    }

    QList<GridFooter> items;
    QHash<QString, int> floors; // by lower-case field
    // The rows changed in place since they were last measured.
    bool rowsStale = true;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().brush(backgroundRole()));
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, 0, width(), 0);
        const QTableView *v = m_grid->view();
        const QRect clip(v->viewport()->mapTo(m_grid, QPoint(0, 0)).x(), 0, v->viewport()->width(), height());
        p.setClipRect(clip);
        // Red in every skin, even one whose sheet colours all text.
        p.setPen(FooterRed);
        const GridModel *m = m_grid->model();
        for (int c = 0; c < m->columnCount(); ++c) {
            const QString t = m_texts.value(m->fieldAt(c).toLower());
            if (t.isEmpty())
                continue;
            const QRect cell = columnSpan(v, c, 0, height());
            const QRect r = cell.adjusted(4, 0, -4, 0);
            const bool number = standsRight(c);
            // A column the operator narrowed shows "…", never text over its neighbour.
            p.save();
            p.setClipRect(cell.intersected(clip));
            // A cell of its own under the column: two figures in columns side
            // by side never read as one line.
            p.setPen(palette().color(QPalette::Mid));
            p.setBrush(palette().brush(QPalette::Base));
            p.drawRect(cell.adjusted(1, 2, -2, -3));
            p.setPen(FooterRed);
            p.setClipRect(r.intersected(clip));
            p.drawText(r, Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft),
                       fontMetrics().elidedText(t, Qt::ElideRight, r.width()));
            p.restore();
        }
    }

private:
    QilanGrid *m_grid;
    QHash<QString, QString> m_texts;
    QHash<QString, int> m_rowWidths; // by lower-case field
};

// The band row above the column headers.
class GridBandBar : public QWidget {
public:
    explicit GridBandBar(QilanGrid *grid) : QWidget(grid), m_grid(grid) { hide(); }
    QSize sizeHint() const override { return QSize(100, m_grid->view()->horizontalHeader()->sizeHint().height()); }
    QList<GridBand> bands;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QTableView *v = m_grid->view();
        const QHeaderView *h = v->horizontalHeader();
        p.setClipRect(QRect(v->viewport()->mapTo(m_grid, QPoint(0, 0)).x(), 0, v->viewport()->width(), height()));
        for (const GridBand &band : std::as_const(bands)) {
            QRect span;
            for (const QString &f : band.fields) {
                const int c = m_grid->model()->columnOf(f);
                if (c >= 0)
                    span = span.united(columnSpan(v, c, 0, height()));
            }
            if (span.isEmpty())
                continue;
            QStyleOptionHeader opt;
            opt.initFrom(h);
            opt.rect = span;
            opt.text = band.caption;
            opt.textAlignment = Qt::AlignCenter;
            opt.position = QStyleOptionHeader::Middle;
            style()->drawControl(QStyle::CE_Header, &opt, &p, h);
        }
    }

private:
    QilanGrid *m_grid;
};

namespace {
// The list's table: an empty list says so in its body.
class GridView : public QTableView {
public:
    using QTableView::QTableView;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QTableView::paintEvent(event);
        const auto *m = qobject_cast<const GridModel *>(model());
        if (!m || !m->sourceModel() || m->rowCount() > 0 || !m->sourceComplete())
            return;
        QPainter p(viewport());
        p.setPen(palette().color(QPalette::Disabled, QPalette::Text));
        p.drawText(viewport()->rect().adjusted(8, 8, -8, -8), Qt::AlignHCenter | Qt::AlignTop,
                   QStringLiteral("没有符合条件的记录"));
    }
};
}

QilanGrid::QilanGrid(QWidget *parent)
    : QWidget(parent), m_view(new GridView(this)), m_model(new GridModel(this)), m_menu(new QMenu(this))
{
    m_footer = new GridFooterBar(this);
    m_bands = new GridBandBar(this);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(m_bands);
    lay->addWidget(m_view, 1);
    lay->addWidget(m_footer);

    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setAlternatingRowColors(true);
    m_view->setWordWrap(false);
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 8);
    m_view->verticalHeader()->hide();
    QHeaderView *h = m_view->horizontalHeader();
    h->setHighlightSections(false);
    h->setSectionsClickable(true);
    h->setSortIndicatorShown(true);
    h->setSortIndicator(-1, Qt::AscendingOrder);
    connect(h, &QHeaderView::sortIndicatorChanged, m_model, [this](int col, Qt::SortOrder order) {
        if (col >= 0)
            m_model->sort(col, order);
    });
    connect(h, &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        if (!m_applyingWidths) {
            // Qt's stretch sizing is no width the window chose.
            QHeaderView *h = m_view->horizontalHeader();
            if (h->sectionResizeMode(col) != QHeaderView::Stretch && !h->stretchLastSection())
                m_widths.insert(m_model->fieldAt(col).toLower(), size);
            fitStretch();
        }
        refreshBars();
    });
    connect(h, &QHeaderView::sectionMoved, this, &QilanGrid::refreshBars);
    connect(h, &QHeaderView::geometriesChanged, this, &QilanGrid::refreshBars);
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this, &QilanGrid::refreshBars);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        m_footer->rowsStale = true;
        applyWidths();
        if (m_model->rowCount() > 0)
            setCurrentRow(0);
    });
    // Rows changed in place: the next refit looks at them again.
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this] { m_footer->rowsStale = true; });
    connect(m_model, &QAbstractItemModel::layoutChanged, this, [this] { m_footer->rowsStale = true; });
    connect(m_model, &GridModel::rowsChanged, this, [this] {
        m_footer->recount();
        // New figures may be wider than the old ones: the columns follow.
        m_footer->refit();
    });
    connect(m_view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) {
        if (i.isValid())
            emit rowDoubleClicked(i.row());
    });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &cur) { emit currentRowChanged(cur.isValid() ? cur.row() : -1); });
    m_view->viewport()->installEventFilter(this);
    // A new skin or font changes what the captions need.
    h->installEventFilter(this);
}

void QilanGrid::setSourceModel(QAbstractItemModel *source) { m_model->setSourceModel(source); }

void QilanGrid::setColumns(const QList<GridColumn> &columns)
{
    for (const GridColumn &c : columns)
        m_widths.insert(c.field.toLower(), c.width > 0 ? c.width : fontMetrics().horizontalAdvance(c.caption) + 28);
    m_model->setColumns(columns);
}

void QilanGrid::setColumnHidden(const QString &field, bool hidden) { m_model->setColumnHidden(field, hidden); }

void QilanGrid::setStretchColumn(const QString &field)
{
    // fitStretch() gives the column that filled the list before its own width back.
    m_stretch = field.toLower();
    fitStretch();
}

int QilanGrid::captionWidth(int column) const
{
    const QString caption = m_model->headerData(column, Qt::Horizontal).toString();
    if (caption.isEmpty())
        return 0;
    QHeaderView *h = m_view->horizontalHeader();
    QStyleOptionHeader opt;
    opt.initFrom(h);
    opt.section = column;
    opt.text = caption;
    const int styled = h->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), h).width();
    // Some styles size a section by its padding alone; the text must fit all
    // the same, a caption of two lines by its wider line.
    return qMax(styled, h->fontMetrics().size(0, caption).width() + 8);
}

void QilanGrid::applyWidths()
{
    QHeaderView *h = m_view->horizontalHeader();
    if (h->count() != m_model->columnCount())
        return;
    m_applyingWidths = true;
    adoptStretch();
    m_footer->measure();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        m_view->setColumnWidth(c, qMax(m_widths.value(m_model->fieldAt(c).toLower(), 100), m_footer->floor(c)));
    }
    m_applyingWidths = false;
    fitStretch();
    refreshBars();
}

void QilanGrid::adoptStretch()
{
    // Qt's own stretch squeezes the column to a sliver once the others fill
    // the list; fitStretch() does the same with a floor instead.
    // The header's stretch of its last section is taken the same way.
    QHeaderView *h = m_view->horizontalHeader();
    const bool applying = m_applyingWidths;
    m_applyingWidths = true;
    if (h->stretchLastSection()) {
        h->setStretchLastSection(false);
        m_stretchLast = true;
    }
    for (int c = 0; c < h->count() && c < m_model->columnCount(); ++c) {
        if (h->sectionResizeMode(c) == QHeaderView::Stretch) {
            h->setSectionResizeMode(c, QHeaderView::Interactive);
            m_stretch = m_model->fieldAt(c).toLower();
        }
    }
    m_applyingWidths = applying;
}

int QilanGrid::stretchedColumn() const
{
    if (!m_stretch.isEmpty())
        return m_model->columnOf(m_stretch);
    const QHeaderView *h = m_view->horizontalHeader();
    if (m_stretchLast) {
        for (int v = h->count() - 1; v >= 0; --v)
            if (!h->isSectionHidden(h->logicalIndex(v)))
                return h->logicalIndex(v);
        return -1;
    }
    // No column chosen: the widest text column fills the list, so no list
    // ends in a blank strip; figures (patterned or set right) and ticks keep
    // the width they were given.
    int widest = -1;
    int widestWidth = -1;
    for (int c = 0; c < h->count() && c < m_model->columnCount(); ++c) {
        const GridColumn &col = m_model->columnAt(c);
        if (h->isSectionHidden(c) || !col.pattern.isEmpty() || col.tick || (col.align & Qt::AlignRight))
            continue;
        const int width = m_widths.value(col.field.toLower(), 100);
        if (width > widestWidth) {
            widest = c;
            widestWidth = width;
        }
    }
    if (widest >= 0)
        return widest;
    for (int v = h->count() - 1; v >= 0; --v)
        if (!h->isSectionHidden(h->logicalIndex(v)))
            return h->logicalIndex(v);
    return -1;
}

void QilanGrid::fitStretch()
{
    if (m_applyingWidths)
        return;
    adoptStretch();
    QHeaderView *h = m_view->horizontalHeader();
    if (h->count() != m_model->columnCount())
        return;
    const int stretch = stretchedColumn();
    if (stretch < 0 || stretch >= h->count())
        return;
    int others = 0;
    for (int c = 0; c < h->count(); ++c)
        if (c != stretch && !h->isSectionHidden(c))
            others += h->sectionSize(c);
    const QString field = m_model->fieldAt(stretch).toLower();
    m_applyingWidths = true;
    // A column that filled the list before gives the room back.
    const int before = m_fitted.isEmpty() || m_fitted == field ? -1 : m_model->columnOf(m_fitted);
    if (before >= 0 && before < h->count()) {
        const int own = qMax(m_widths.value(m_fitted, 100), m_footer->floor(before));
        if (!h->isSectionHidden(before))
            others -= h->sectionSize(before) - own;
        h->resizeSection(before, own);
    }
    m_fitted = field;
    const int own = qMax(m_widths.value(field, 100), m_footer->floor(stretch));
    const int width = qMax(own, m_view->viewport()->width() - others);
    if (h->sectionSize(stretch) != width)
        h->resizeSection(stretch, width);
    m_applyingWidths = false;
}

void QilanGrid::refreshBars()
{
    m_footer->update();
    m_bands->update();
}

void QilanGrid::setFooter(const QList<GridFooter> &items)
{
    // One style in every list: a caption always ends in a full-width colon.
    m_footer->items = items;
    for (GridFooter &item : m_footer->items) {
        QString &t = item.text;
        t = t.trimmed();
        if (t.endsWith(QLatin1Char(':')))
            t.chop(1);
        if (!t.isEmpty() && !t.endsWith(QChar(0xff1a)))
            t += QChar(0xff1a);
    }
    // One row count per footer: a bare count beside a captioned one says
    // the same again ("记录数：2  2").
    QList<GridFooter> &all = m_footer->items;
    const bool captionedCount = std::any_of(all.cbegin(), all.cend(), [](const GridFooter &i) {
        return i.kind == GridFooter::Count && !i.text.isEmpty();
    });
    if (captionedCount)
        all.removeIf([](const GridFooter &i) { return i.kind == GridFooter::Count && i.text.isEmpty(); });
    m_footer->setVisible(!items.isEmpty());
    m_footer->recount();
    m_footer->refit();
}

void QilanGrid::setBands(const QList<GridBand> &bands)
{
    m_bands->bands = bands;
    m_bands->setVisible(!bands.isEmpty());
    m_bands->update();
}

QList<QPair<QString, int>> QilanGrid::bandsOver(const QStringList &fields) const
{
    QList<QPair<QString, int>> spans;
    int last = -2;
    bool any = false;
    for (const QString &field : fields) {
        const auto &bands = m_bands->bands;
        const auto band = std::find_if(bands.cbegin(), bands.cend(), [&field](const GridBand &b) {
            return b.fields.contains(field, Qt::CaseInsensitive);
        });
        const int at = band == bands.cend() ? -1 : int(band - bands.cbegin());
        any = any || at >= 0;
        if (at >= 0 && at == last)
            ++spans.last().second;
        else
            spans.append({at >= 0 ? band->caption : QString(), 1});
        last = at;
    }
    return any ? spans : QList<QPair<QString, int>>();
}

void QilanGrid::setRowNumbers(bool on) { m_view->verticalHeader()->setVisible(on); }
void QilanGrid::setBackground(GridModel::ColorFn fn) { m_model->setBackground(std::move(fn)); m_view->viewport()->update(); }
void QilanGrid::setForeground(GridModel::ColorFn fn) { m_model->setForeground(std::move(fn)); m_view->viewport()->update(); }
void QilanGrid::setTickWriter(GridModel::TickWriter fn) { m_model->setTickWriter(std::move(fn)); }
void QilanGrid::setKeyword(const QString &key, const QStringList &fields) { m_model->setKeyword(key, fields); }
void QilanGrid::setConditions(const QList<GridCondition> &conditions) { m_model->setConditions(conditions); }
void QilanGrid::clearFilter() { m_model->clearFilter(); }

int QilanGrid::rowCount() const { return m_model->rowCount(); }

int QilanGrid::currentRow() const
{
    const QModelIndex i = m_view->currentIndex();
    return i.isValid() ? i.row() : -1;
}

int QilanGrid::currentSourceRow() const { return m_model->sourceRow(currentRow()); }

void QilanGrid::setCurrentRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    int col = m_view->currentIndex().isValid() ? m_view->currentIndex().column() : 0;
    const QModelIndex i = m_model->index(row, qBound(0, col, qMax(0, m_model->columnCount() - 1)));
    m_view->setCurrentIndex(i);
    m_view->scrollTo(i);
}

bool QilanGrid::locate(const QString &field, const QVariant &value)
{
    const int row = m_model->find(field, value);
    if (row >= 0)
        setCurrentRow(row);
    return row >= 0;
}

QVariant QilanGrid::value(const QString &field) const { return m_model->value(currentRow(), field); }
QVariant QilanGrid::value(int row, const QString &field) const { return m_model->value(row, field); }
QString QilanGrid::footerText(const QString &field) const { return m_footer->text(field); }

bool QilanGrid::footerCounts(const QString &field) const
{
    return std::any_of(m_footer->items.cbegin(), m_footer->items.cend(), [&field](const GridFooter &item) {
        return item.kind == GridFooter::Count && item.field.compare(field, Qt::CaseInsensitive) == 0;
    });
}

QAction *QilanGrid::addMenuAction(const QString &caption, QAbstractButton *button)
{
    return addMenuAction(caption, [button] {
        if (button && button->isEnabled())
            button->click();
    });
}

QAction *QilanGrid::addMenuAction(const QString &caption, std::function<void()> fn)
{
    QAction *a = m_menu->addAction(caption);
    connect(a, &QAction::triggered, this, [fn = std::move(fn)] { fn(); });
    return a;
}

void QilanGrid::addMenuSeparator() { m_menu->addSeparator(); }

void QilanGrid::mirrorButtons(const QList<QAbstractButton *> &buttons, QChar first)
{
    char16_t letter = first.unicode();
    for (QAbstractButton *b : buttons) {
        if (!b) {
            addMenuSeparator();
            continue;
        }
        addMenuAction(plainCaption(b->text()) + QStringLiteral("(&") + QChar(letter++) + QLatin1Char(')'), b);
    }
}

bool QilanGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view->horizontalHeader()) {
        switch (event->type()) {
        case QEvent::StyleChange:
        case QEvent::FontChange:
        case QEvent::Polish:
            applyWidths();
            break;
        default:
            break;
        }
        return QWidget::eventFilter(watched, event);
    }
    if (watched == m_view->viewport() && event->type() == QEvent::Resize)
        fitStretch();
    if (watched == m_view->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::RightButton && !m_menu->isEmpty()) {
            const QModelIndex i = m_view->indexAt(me->position().toPoint());
            if (i.isValid())
                setCurrentRow(i.row());
            emit menuAboutToShow();
            m_menu->popup(me->globalPosition().toPoint());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void QilanGrid::setExportHandler(ExportFn fn) { exportHandler() = std::move(fn); }

bool QilanGrid::exportTo(const QString &path, QString *error) const
{
    m_model->completeSource();
    if (exportHandler())
        return exportHandler()(*m_model, path, error);
    return GridExport::toXlsx(*m_model, path, error);
}

void QilanGrid::exportWithDialog()
{
    if (!PrintPreparation::readForExport(this, *m_model))
        return;
    const QString path = FileDialogs::getSaveFileName(this, QStringLiteral("导出"), QString(),
                                                      QStringLiteral("Excel 文件 (*.xlsx)"), QStringLiteral("xlsx"));
    if (path.isEmpty())
        return;
    QString error;
    if (!exportTo(path, &error))
        Msg::info(this, QStringLiteral("导出失败：") + error);
}
