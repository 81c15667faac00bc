#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QVector>
#include <functional>

struct FoldedColumn;

// One column of a grid, named by the field it shows (the source model's
// horizontal header text, which for a query model is the column name).
struct GridColumn {
    QString field;
    QString caption;
    int width = 0;          // pixels; 0 sizes the column to its contents once
    QString pattern;        // DisplayFormat pattern ("￥,0.00;-￥,0.00"); empty: as stored
    bool hidden = false;    // kept for look-ups, not shown, not printed, not exported
    bool tick = false;      // shown as a check box ("0", "False", "" and NULL are off)
    bool editable = false;  // a tick column the operator can click (see GridModel::setTickWriter)
    Qt::Alignment align = {}; // default: right for patterned columns, left otherwise
    QString tip;            // the caption's tool tip: what the figure counts
};

// One AND condition of a grid filter; every comparison ignores case.
struct GridCondition {
    enum Op { Contains, StartsWith, Equals };
    QString field;
    QString value;
    Op op = Contains;
};

// The rows of a source model as a grid shows them: only the configured,
// visible columns in their order with their captions and display patterns,
// filtered and sorted. Exporting or printing this model gives the grid "as
// shown". The source model is never changed by the grid, so one
// model can feed several grids. Lazily fetched sources (canFetchMore()) are
// read to the end, since counts and sums need every row.
//
// While a source reads the rest of its rows, a keyword is also handed to it
// when it can search its whole list (KeySearchSource: a query model with a
// database search): the rows it then shows are narrowed as any others.
//
// Filtering searches the source's columns as folded UTF-8 when the source
// offers them (FoldedTextSource: the query models do), with no
// text made per cell; other sources get the lower-cased text of the filtered
// fields kept per source row until the source changes. Either way a keyword
// typed into a list of hundreds of thousands of rows filters in milliseconds.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Colour of a cell (field) of a source row; an invalid colour keeps the default.
    using ColorFn = std::function<QColor(int sourceRow, const QString &field)>;
    // The operator clicked a tick cell; return true when the new state was
    // stored (the grid then shows it until the source is re-read).
    using TickWriter = std::function<bool(int sourceRow, const QString &field, bool on)>;

    explicit GridModel(QObject *parent = nullptr);

    // Reads a lazily fetched model to its last row; every
    // grid on it is brought up to date afterwards. Use this rather than a
    // fetchMore() loop of one's own on a model that grids show.
    static void fetchAll(QAbstractItemModel *source);
    // The column shown at a grid column.
    const GridColumn &columnAt(int column) const { return m_columns.at(m_visible.at(column)); }

    void setSourceModel(QAbstractItemModel *source);
    QAbstractItemModel *sourceModel() const { return m_source; }
    // False while the source shows only the first of its rows and reads the
    // rest (a source whose "complete" property is false); counts and sums
    // then stand for a part only.
    bool sourceComplete() const;
    // True when the source could not read the rest of its rows (its
    // "restError" property, set when its "complete" one came true): it
    // shows a part for good, and counts and sums still stand for a part.
    bool sourceReadFailed() const;
    // Waits for such a source to have all its rows (before printing or
    // exporting what the grid shows): complete(sourceModel()).
    void completeSource();
    // Brings a model to the last row of its list before a print or an export
    // reads it: a source still reading the rest of its rows on a worker
    // (its "complete" property false) is waited for through its
    // waitComplete() slot, a lazily fetched one is fetched to its end, and a
    // grid's model completes its source. The one way a print or an export
    // waits for a list.
    static void complete(QAbstractItemModel *model);
    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const { return m_columns; }
    // The tool tip of a column's caption (what its figure counts).
    void setColumnTip(const QString &field, const QString &tip);
    void setColumnHidden(const QString &field, bool hidden);
    // Index of the visible column showing the field, or -1.
    int columnOf(const QString &field) const;
    QString fieldAt(int column) const;

    // Filters replace each other. Keyword: the row matches when any of the
    // fields contains the key; conditions: every one must hold. Both may be
    // given together (keyword group AND conditions). An empty key matches all.
    void setKeyword(const QString &key, const QStringList &fields);
    void setConditions(const QList<GridCondition> &conditions);
    void setFilter(const QString &key, const QStringList &fields, const QList<GridCondition> &conditions);
    void clearFilter();
    // A test of each source row on top of the filter (both must hold), for
    // what a text condition cannot say ("owing amount not 0"); an empty
    // function tests nothing. clearFilter() drops it.
    using RowTest = std::function<bool(int sourceRow)>;
    void setRowTest(RowTest test);
    // Builds the search texts of these fields now, and again right after
    // every re-read of the source, so that the first keystroke in a search
    // box costs what the next ones do. The fields are those setKeyword gets.
    void prepareKeyword(const QStringList &fields);

    void setBackground(ColorFn fn);
    void setForeground(ColorFn fn);
    void setTickWriter(TickWriter fn);

    // Rows: row r of the grid stands on source row sourceRow(r).
    int sourceRow(int row) const;
    int rowOfSource(int sourceRow) const;
    QVariant sourceValue(int sourceRow, const QString &field) const;
    QVariant value(int row, const QString &field) const;
    // First grid row whose field equals the value (case ignored), or -1.
    int find(const QString &field, const QVariant &value) const;

    // Over the rows shown: sum in ten-thousandths (exact for stored amounts
    // with up to four decimals) and as a number. `eachRow`, when given, is
    // told each row's place as it is added (a print turns its progress
    // window's events there).
    qint64 sum4(const QString &field, const std::function<void(qsizetype)> &eachRow = {}) const;
    double sum(const QString &field) const;
    // The sum as a footer shows it, and as every print and note that repeats
    // the footer's figure: in `pattern`, else in the field's column pattern,
    // else as a plain figure ("1010.75"). Summed from the values, never
    // from the texts the cells show ("存入￥224.00" adds -224).
    QString sumText(const QString &field, const QString &pattern = {},
                    const std::function<void(qsizetype)> &eachRow = {}) const;

    // The grid as shown, for printing: visible captions and each row's texts.
    QStringList captions() const;
    QList<QStringList> rowsAsShown() const;
    QString textAt(int row, int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    // The rows shown changed (filter, source re-read, sort): footers recount.
    void rowsChanged();

private slots:
    // The source has read the rest of its rows, or failed to: a failure
    // changes no row, so the footers hear of it here.
    void sourceCompleted();

private:
    void rebuild();
    // Hands the keyword to a source that searches its whole list itself
    // (KeySearchSource); true when that changed its rows (and so this grid's).
    bool askSource();
    static void fetchAllFor(QAbstractItemModel *source, GridModel *reader);
    void refilter();
    void mapColumns();
    // The rows the filter keeps, sorted; with within, only those of these
    // rows, in their order.
    QVector<int> computeRows(const QVector<int> *within = nullptr) const;
    struct Search;
    const FoldedColumn *foldedColumn(int sourceColumn, const QByteArray &key) const;
    void resolveKey(Search &search, bool fewRows) const;
    // False when a condition names a field the source lacks.
    bool resolveConditions(Search &search) const;
    void sortRows(QVector<int> &rows) const;
    const QVector<QString> &lowered(int sourceColumn) const;
    void buildPrepared() const;
    int sourceColumnOf(const QString &field) const;
    QVariant rawValue(int sourceRow, int sourceColumn) const;
    bool tickOn(int sourceRow, int visibleColumn) const;

    QPointer<QAbstractItemModel> m_source;
    QList<GridColumn> m_columns;
    QVector<int> m_visible;       // index into m_columns per grid column
    QVector<int> m_visibleSource; // source column per grid column (-1 when absent)
    QHash<QString, int> m_fieldIndex; // lower-case field -> source column
    QVector<int> m_rows;
    int m_sourceRows = 0;

    QString m_key;
    QVector<int> m_keyColumns;
    QStringList m_keyFields;
    QStringList m_preparedFields;
    QList<GridCondition> m_conditions;
    RowTest m_rowTest;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;

    mutable QHash<int, QVector<QString>> m_lowerCache;
    QHash<quint64, bool> m_tickOverride;
    ColorFn m_background, m_foreground;
    TickWriter m_tickWriter;
    int m_generation = 0;
};

// True unless the text reads "0", "False" or "" (how stored switches read).
bool gridValueIsOn(const QVariant &v);
