#pragma once
// The list grid every window uses: a read-only table over a data-module
// query with a keyword filter, footer sums and counts, tick columns, banded
// headers, row colours and a right-click menu repeating the window's buttons.
//
//   grid = new QilanGrid(this);
//   grid->setObjectName("cxGrid1");
//   grid->setColumns({{"g_sn", "商品编码", 80}, {"g_name", "商品名称", 160},
//                     {"g_jj", "预设进价", 80, "￥,0.00;-￥,0.00"},
//                     {"g_jy", "禁用", 40, {}, false, true},   // tick column
//                     {"id", {}, 0, {}, true}});              // hidden, still readable
//   grid->setFooter({{"g_sn", GridFooter::Text, "商品合计:"},
//                    {"g_name", GridFooter::Count},
//                    {"g_jj", GridFooter::Sum}});
//   grid->setSourceModel(m_goods);          // the window's own model, which its service opens
//   grid->setKeyword(key, {"g_jm", "g_name", "g_sn"});        // quick search
//   grid->addMenuAction("增加(&O)", btnAdd2);                 // right-click menu
//   connect(grid, &QilanGrid::rowDoubleClicked, this, &TF_X::modify);
//   QString code = grid->value("g_sn").toString();            // current row
//
// Exporting writes the workbook (GridExport::toXlsx), or hands the rows to a
// handler a test installed (setExportHandler); every window's "导出" calls
// exportWithDialog(). For printing "as
// shown", model()->captions() and model()->rowsAsShown() give the visible
// columns and the filtered rows as text.
#include "ui/gridmodel.h"

#include <QWidget>

class QAbstractButton;
class QAction;
class QMenu;
class QTableView;
class GridFooterBar;
class GridBandBar;

struct GridFooter {
    enum Kind { Text, Count, Sum };
    QString field;      // the column under which it stands
    Kind kind = Text;
    QString text;       // shown before the figure ("记录数：", "合计：")
    QString pattern;    // for sums; default: the column's pattern, else plain
};

struct GridBand {
    QString caption;
    QStringList fields; // neighbouring columns under the band
};

class QilanGrid : public QWidget {
    Q_OBJECT
public:
    // Writes a model to an .xlsx file; installed by the program at start-up.
    using ExportFn = std::function<bool(const QAbstractItemModel &model, const QString &path, QString *error)>;

    explicit QilanGrid(QWidget *parent = nullptr);

    QTableView *view() const { return m_view; }
    GridModel *model() const { return m_model; }

    void setSourceModel(QAbstractItemModel *source);
    void setColumns(const QList<GridColumn> &columns);
    void setColumnHidden(const QString &field, bool hidden);
    // The column takes the room the other columns leave, so the list fills
    // its width, but never less than its own width: with no room left the
    // list scrolls sideways instead of squeezing it. "" = the widest text
    // column (none of figures or ticks: the last one shown). A column a
    // window sets to QHeaderView::Stretch itself, or the header's stretched
    // last section, is taken the same way.
    void setStretchColumn(const QString &field);
    QString stretchColumn() const { return m_stretch; }
    // The narrowest a column may be: its caption in the header's font and
    // style padding (the skin's header font is larger than the plain one
    // the widths are counted in).
    int captionWidth(int column) const;
    void setFooter(const QList<GridFooter> &items);
    void setBands(const QList<GridBand> &bands);
    // The bands over the given columns in their order, as a print heads them
    // (GridPrint::bands): each band's caption and how many neighbouring
    // columns of the list it spans, a column under none an empty caption of
    // its own; empty when the grid has no bands over them.
    QList<QPair<QString, int>> bandsOver(const QStringList &fields) const;
    void setRowNumbers(bool on);
    // Colours by row (ignore the field) or by cell; invalid colour = default.
    void setBackground(GridModel::ColorFn fn);
    void setForeground(GridModel::ColorFn fn);
    void setTickWriter(GridModel::TickWriter fn);

    // Filters (see GridModel): each call replaces the previous filter.
    void setKeyword(const QString &key, const QStringList &fields);
    void setConditions(const QList<GridCondition> &conditions);
    void clearFilter();

    int rowCount() const;
    int currentRow() const;        // -1 when the grid is empty
    int currentSourceRow() const;
    void setCurrentRow(int row);
    // Moves to the first row whose field equals the value; false when none.
    bool locate(const QString &field, const QVariant &value);
    QVariant value(const QString &field) const; // of the current row
    QVariant value(int row, const QString &field) const;
    QString footerText(const QString &field) const;
    // Whether the footer counts the rows under that column (whatever its caption).
    bool footerCounts(const QString &field) const;

    // Right-click menu. Entries run the button's click (so a disabled or
    // hidden button does nothing) or a function.
    QAction *addMenuAction(const QString &caption, QAbstractButton *button);
    QAction *addMenuAction(const QString &caption, std::function<void()> fn);
    void addMenuSeparator();
    // One entry per button, captioned like the button without its key hint,
    // with mnemonics from `first` on ("(&U)", "(&V)" ...); nullptr = separator.
    void mirrorButtons(const QList<QAbstractButton *> &buttons, QChar first = QLatin1Char('U'));
    QMenu *menu() const { return m_menu; }

    static void setExportHandler(ExportFn fn);
    // Writes the grid as shown; false with a message when it cannot.
    bool exportTo(const QString &path, QString *error) const;
    // Save dialog, then exportTo(); failures are shown to the operator.
    void exportWithDialog();

signals:
    void rowDoubleClicked(int row);
    void currentRowChanged(int row);
    // Just before the right-click menu opens (set check states here).
    void menuAboutToShow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyWidths();
    void adoptStretch();
    int stretchedColumn() const;
    void fitStretch();
    void refreshBars();

    QTableView *m_view;
    GridModel *m_model;
    GridFooterBar *m_footer;
    GridBandBar *m_bands;
    QMenu *m_menu;
    QHash<QString, int> m_widths; // by lower-case field
    bool m_applyingWidths = false;
    QString m_stretch; // lower-case field of the column that fills the width
    bool m_stretchLast = false; // else the last column shown does
    QString m_fitted; // lower-case field of the column fitStretch() widened last
    friend class GridFooterBar;
    friend class GridBandBar;
};
