/*
 * Presents another model's rows as a table by keeping a list of source row numbers, m_rows, which
 * holds the rows that pass the filter in display order. A structural change in the source runs
 * rebuild(), which reads the source to its end, indexes its field names and then computes the rows
 * again. A filter change reaches computeRows() too, over the whole source or just the rows still
 * shown. data() translates a cell through m_rows and the two column maps, so values are read from
 * the source on demand and not copied. Colour, tick and row-test functions are handed source row
 * numbers, while find(), sort() and the public value() work in grid rows and fields.
 */
#include "ui/gridmodel.h"

#include "platform/figures.h"
#include "platform/foldedtext.h"
#include "platform/keysearchsource.h"

#include <QMetaProperty>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {
// Sources being read to the end, and the grids that must re-read them when
// that is done: one query model may feed several grids (and charts), and a
// read started by one must not be re-entered from the row signals it sends.
QSet<const QAbstractItemModel *> &beingFetched()
{
    // One set serves the whole program and has no lock, so grids and their sources must be used
    // from a single thread.
    static QSet<const QAbstractItemModel *> s;
    return s;
}
QMultiHash<const QAbstractItemModel *, QPointer<GridModel>> &waiting()
{
    // Weak pointers, because a grid may be destroyed between parking itself here and the end of
    // the read.
    static QMultiHash<const QAbstractItemModel *, QPointer<GridModel>> w;
    return w;
}

// Row in the upper 32 bits, column in the lower: row 2, column 3 gives 2 * 4294967296 + 3 =
// 8589934595. The inner cast to quint32 keeps a negative column from spreading its sign bits over
// the row half.
quint64 cellKey(int row, int column) { return (quint64(quint32(row)) << 32) | quint32(column); }

// Numeric types convert directly; everything else is parsed from its trimmed text, so a text field
// holding " 12.50 " counts as 12.5 while a blank or "abc" yields false. Callers must look at the
// result before using *out.
bool asNumber(const QVariant &v, double *out)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Long: case QMetaType::ULong:
        *out = v.toDouble();
        return true;
    default:
        break;
    }
    bool ok = false;
    const QString t = v.toString().trimmed();
    if (t.isEmpty())
        return false;
    *out = t.toDouble(&ok);
    return ok;
}
}

// Null, blank, "0" and "false" in either case are off and everything else is on. The test is on
// the text, so "0.0" or "no" counts as on.
bool gridValueIsOn(const QVariant &v)
{
    if (v.isNull())
        return false;
    const QString t = v.toString().trimmed();
    return !(t.isEmpty() || t == QLatin1String("0") || t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
}

GridModel::GridModel(QObject *parent) : QAbstractTableModel(parent) {}

void GridModel::setSourceModel(QAbstractItemModel *source)
{
    // Without this the former source would go on triggering rebuilds of a grid that no longer
    // shows it.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source) {
        auto again = [this] { rebuild(); };
        connect(source, &QAbstractItemModel::modelReset, this, again);
        connect(source, &QAbstractItemModel::layoutChanged, this, again);
        connect(source, &QAbstractItemModel::rowsInserted, this, again);
        connect(source, &QAbstractItemModel::rowsRemoved, this, again);
        connect(source, &QAbstractItemModel::rowsMoved, this, again);
        connect(source, &QAbstractItemModel::columnsInserted, this, again);
        connect(source, &QAbstractItemModel::columnsRemoved, this, again);
        // Edited values can move a row into or out of the filter or change its sort place, so the
        // rows are computed anew. The model is reset only if the list differs; otherwise a plain
        // dataChanged lets views keep their selection and scroll position.
        connect(source, &QAbstractItemModel::dataChanged, this, [this] {
            if (beingFetched().contains(m_source)) {
                waiting().insert(m_source, this);
                return;
            }
            // The cached texts still hold the old values, and computeRows() below would filter by
            // them.
            m_lowerCache.clear();
            QVector<int> rows = computeRows();
            if (rows != m_rows) {
                beginResetModel();
                m_rows = std::move(rows);
                endResetModel();
            } else if (!m_rows.isEmpty()) {
                emit dataChanged(index(0, 0), index(m_rows.size() - 1, columnCount() - 1));
            }
            emit rowsChanged();
        });
        // Rebuilding with no source leaves zero rows and an empty field index, so later reads
        // return invalid values.
        connect(source, &QObject::destroyed, this, [this] { m_source = nullptr; rebuild(); });
        // "complete" is looked up by name, so a source needs no common base class to offer it. For
        // a source without the property the index is -1, the property is invalid and nothing is
        // connected. sourceCompleted() is found by name as well and must stay declared as a slot.
        const QMetaProperty complete = source->metaObject()->property(source->metaObject()->indexOfProperty("complete"));
        if (complete.hasNotifySignal())
            connect(source, complete.notifySignal(), this,
                    metaObject()->method(metaObject()->indexOfSlot("sourceCompleted()")));
    }
    rebuild();
}

// The sort column is a position among the visible columns and could mean another field in the new
// list, so sorting is dropped and the rows return to source order. The filter stays in force.
void GridModel::setColumns(const QList<GridColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    m_sortColumn = -1;
    mapColumns();
    m_rows = computeRows();
    endResetModel();
    emit rowsChanged();
}

// Works through setColumns(), so it also ends the current sort. A hidden field can still be read,
// filtered on and summed, since those look it up in the source by name.
void GridModel::setColumnHidden(const QString &field, bool hidden)
{
    for (GridColumn &c : m_columns)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0)
            c.hidden = hidden;
    setColumns(m_columns);
}

// Gives the position among the visible columns; a hidden field yields -1 just like an unknown one.
int GridModel::columnOf(const QString &field) const
{
    for (int i = 0; i < m_visible.size(); ++i)
        if (m_columns.at(m_visible.at(i)).field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString GridModel::fieldAt(int column) const
{
    return column >= 0 && column < m_visible.size() ? m_columns.at(m_visible.at(column)).field : QString();
}

// Fills two parallel lists with one entry per visible column: its place in m_columns and its
// source column, or -1 when the source lacks the field. With columns a, b (hidden), c, m_visible
// becomes {0, 2}. It relies on m_fieldIndex, so rebuild() must fill that first.
void GridModel::mapColumns()
{
    m_visible.clear();
    m_visibleSource.clear();
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).hidden)
            continue;
        m_visible.append(i);
        m_visibleSource.append(sourceColumnOf(m_columns.at(i).field));
    }
}

int GridModel::sourceColumnOf(const QString &field) const
{
    return m_fieldIndex.value(field.toLower(), -1);
}

// A source without a "complete" property counts as complete, as does having no source.
bool GridModel::sourceComplete() const
{
    if (!m_source)
        return true;
    const QVariant complete = m_source->property("complete");
    return !complete.isValid() || complete.toBool();
}

bool GridModel::sourceReadFailed() const
{
    return m_source && !m_source->property("restError").toString().isEmpty();
}

// A read that ended in an error need not have delivered rows, so no rebuild would tell listeners
// that the list's state has changed.
void GridModel::sourceCompleted()
{
    if (sourceReadFailed())
        emit rowsChanged();
}

void GridModel::completeSource()
{
    complete(m_source);
}

// Follows a grid stacked on another grid down to the real source, then lets it finish in two ways:
// waitComplete() for a source that reports itself incomplete, and the fetchMore() loop for one
// that hands out rows in portions.
void GridModel::complete(QAbstractItemModel *model)
{
    if (!model)
        return;
    if (auto *grid = qobject_cast<GridModel *>(model)) {
        complete(grid->m_source);
        return;
    }
    const QVariant done = model->property("complete");
    // The direct connection makes the call return only when waitComplete() has, so the fetch below
    // sees its result.
    if (done.isValid() && !done.toBool())
        QMetaObject::invokeMethod(model, "waitComplete", Qt::DirectConnection);
    fetchAll(model);
}

void GridModel::fetchAll(QAbstractItemModel *source)
{
    fetchAllFor(source, nullptr);
}

// Reads the source to its end while keeping grids from re-entering it. Rows arriving in the loop
// make connected grids call rebuild(), which parks them in waiting() because the source is marked;
// they are rebuilt here afterwards. The reader is left out because it goes on with its own
// rebuild.
void GridModel::fetchAllFor(QAbstractItemModel *source, GridModel *reader)
{
    if (!source || beingFetched().contains(source))
        return;
    beingFetched().insert(source);
    // Ends when canFetchMore() turns false, so a source must not keep promising rows it does not
    // deliver.
    while (source->canFetchMore(QModelIndex()))
        source->fetchMore(QModelIndex());
    beingFetched().remove(source);
    // The list is copied and cleared before the rebuilds, since each of them may start a fetch of
    // its own and park grids again.
    const QList<QPointer<GridModel>> others = waiting().values(source);
    waiting().remove(source);
    // A grid may have been destroyed or given another source while it waited.
    for (const QPointer<GridModel> &g : others)
        if (g && g != reader && g->m_source == source)
            g->rebuild();
}

// The order matters: fetch to the end, count rows and index fields, map the columns by that index,
// fill the text caches, then filter and sort. Each step uses what the earlier ones set.
void GridModel::rebuild()
{
    if (m_source && beingFetched().contains(m_source)) {
        waiting().insert(m_source, this);
        return;
    }
    fetchAllFor(m_source, this);
    beginResetModel();
    // Lets setData() notice that the tick writer caused a re-read while it ran.
    ++m_generation;
    m_lowerCache.clear();
    // Overrides are keyed by source row number, which may name a different record after the
    // re-read.
    m_tickOverride.clear();
    m_fieldIndex.clear();
    m_sourceRows = 0;
    if (m_source) {
        m_sourceRows = m_source->rowCount();
        // Counting down makes the first of several equally named columns win, because a later
        // insert replaces the earlier one: with "id" at 0 and 3, 0 remains.
        for (int c = m_source->columnCount() - 1; c >= 0; --c)
            m_fieldIndex.insert(m_source->headerData(c, Qt::Horizontal).toString().toLower(), c);
    }
    mapColumns();
    buildPrepared();
    m_rows = computeRows();
    endResetModel();
    emit rowsChanged();
    // New rows under a typed key (a first screen that came after the key):
    // the source is asked once the reset is through, not inside it.
    if (!m_key.isEmpty() && !sourceComplete() && dynamic_cast<KeySearchSource *>(m_source.data()))
        QMetaObject::invokeMethod(this, [this] { askSource(); }, Qt::QueuedConnection);
}

// The result tells setFilter() whether the source has taken over the change; on false the grid
// filters the rows itself.
bool GridModel::askSource()
{
    auto *source = dynamic_cast<KeySearchSource *>(m_source.data());
    if (!source)
        return false;
    // Conditions and row tests are the grid's own: a source searches a bare
    // keyword only, and shows its own rows under anything else.
    const bool bare = m_conditions.isEmpty() && !m_rowTest;
    return source->searchKey(bare ? m_key : QString(), bare ? m_keyFields : QStringList());
}

// Starts from the whole source, so rows dropped by an earlier filter can come back, and the
// current sort is applied again.
void GridModel::refilter()
{
    beginResetModel();
    m_rows = computeRows();
    endResetModel();
    emit rowsChanged();
}

// Lower-cased display texts of one source column, indexed by source row and not by grid row. A
// column is built on first use and kept until a rebuild or a data change clears the cache. The
// column must exist, so callers test for -1 first.
const QVector<QString> &GridModel::lowered(int sourceColumn) const
{
    auto it = m_lowerCache.find(sourceColumn);
    if (it != m_lowerCache.end())
        return *it;
    QVector<QString> texts(m_sourceRows);
    for (int r = 0; r < m_sourceRows; ++r) {
        // Once the variant is gone the text is ours alone, and lowering it
        // works in place instead of allocating a second copy.
        QString text = m_source->index(r, sourceColumn).data(Qt::DisplayRole).toString();
        texts[r] = std::move(text).toLower();
    }
    return *m_lowerCache.insert(sourceColumn, std::move(texts));
}

// The keyword and the conditions resolved to their columns and texts once,
// not per row: this is what a keystroke in a search box costs.
struct GridModel::Search {
    // Either folded or texts is set, never both; folded decides which one meetsConditions() reads.
    struct Cond {
        const QVector<QString> *texts;
        const FoldedColumn *folded;
        GridCondition::Op op;
        QString value;
        QByteArray key;
        std::vector<char> marks; // for Contains over a folded column
    };
    QString text; // the keyword, lower-cased
    QByteArray key; // the keyword, folded
    std::vector<char> keyMarks; // rows holding the key in a folded column
    QVector<const FoldedColumn *> keyFolded; // searched row by row
    QVector<const QVector<QString> *> keyTexts;
    // Tells a keyword whose fields are all unknown to the source from one that simply has no
    // match.
    bool anyKeyColumn = false;
    std::vector<Cond> conds;

    // One hit in one field is enough. The marks come first because they cost a single lookup, then
    // the folded columns, then the text caches.
    bool holdsKey(int r) const
    {
        bool any = !keyMarks.empty() && keyMarks[size_t(r)];
        for (int k = 0; !any && k < keyFolded.size(); ++k)
            any = FoldedText::contains(*keyFolded.at(k), r, key);
        for (int k = 0; !any && k < keyTexts.size(); ++k)
            any = keyTexts.at(k)->at(r).contains(text);
        return any;
    }
    // Every condition must hold, so an empty list lets each row pass. An operator other than
    // Contains and StartsWith is treated as equality.
    bool meetsConditions(int r) const
    {
        for (const Cond &c : conds) {
            bool ok;
            if (c.folded) {
                ok = c.op == GridCondition::Contains     ? c.marks[size_t(r)] != 0
                    : c.op == GridCondition::StartsWith ? FoldedText::startsWith(*c.folded, r, c.key)
                                                        : FoldedText::equals(*c.folded, r, c.key);
            } else {
                const QString &text = c.texts->at(r);
                ok = c.op == GridCondition::Contains     ? text.contains(c.value)
                    : c.op == GridCondition::StartsWith ? text.startsWith(c.value)
                                                        : text == c.value;
            }
            if (!ok)
                return false;
        }
        return true;
    }
};

// A source that gives its columns folded is searched in its UTF-8 bytes;
// any other through the lower-cased text cache (null here).
const FoldedColumn *GridModel::foldedColumn(int sourceColumn, const QByteArray &key) const
{
    const auto *foldedSource = dynamic_cast<const FoldedTextSource *>(m_source.data());
    if (!foldedSource || key.isEmpty())
        return nullptr;
    const FoldedColumn *f = foldedSource->foldedColumn(sourceColumn);
    // A folded column with a different row count does not line up with the source rows counted in
    // rebuild(), so the text cache is used instead.
    return f && f->rowCount() == m_sourceRows ? f : nullptr;
}

// Chooses the search method for each key field. A field the source lacks is skipped and the others
// are still searched, unlike a condition, where an unknown field rules out every row.
void GridModel::resolveKey(Search &search, bool fewRows) const
{
    search.text = m_key;
    search.key = FoldedText::key(m_key);
    if (m_key.isEmpty())
        return;
    for (const QString &f : m_keyFields) {
        const int c = sourceColumnOf(f);
        if (c < 0)
            continue;
        search.anyKeyColumn = true;
        if (const FoldedColumn *fc = foldedColumn(c, search.key)) {
            if (fewRows) {
                search.keyFolded << fc;
            } else {
                // One mark vector serves all folded key fields; resizing it again to the same
                // length keeps the marks set for earlier fields.
                search.keyMarks.resize(size_t(m_sourceRows));
                FoldedText::markContaining(*fc, search.key, search.keyMarks);
            }
        } else {
            search.keyTexts << &lowered(c);
        }
    }
}

bool GridModel::resolveConditions(Search &search) const
{
    for (const GridCondition &cond : m_conditions) {
        const int c = sourceColumnOf(cond.field);
        if (c < 0)
            return false;
        const QByteArray condKey = FoldedText::key(cond.value);
        Search::Cond k{nullptr, foldedColumn(c, condKey), cond.op, cond.value, condKey, {}};
        if (!k.folded)
            k.texts = &lowered(c);
        else if (cond.op == GridCondition::Contains) {
            k.marks.resize(size_t(m_sourceRows));
            FoldedText::markContaining(*k.folded, condKey, k.marks);
        }
        search.conds.push_back(std::move(k));
    }
    return true;
}

// Returns source row numbers. Without `within` it examines every source row and sorts the result;
// with it, it examines just those rows and keeps their order, which is already sorted. With 8000
// source rows the row-by-row key search is used when fewer than 1000 are left.
QVector<int> GridModel::computeRows(const QVector<int> *within) const
{
    Search search;
    // One pass over a whole folded column costs less than looking row by
    // row, unless only a few rows are left to look at.
    resolveKey(search, within && within->size() < m_sourceRows / 8);
    if (!resolveConditions(search))
        return {}; // a condition on a field the query lacks holds for no row
    QVector<int> rows;
    // A keyword that has no field to be searched in matches nothing, rather than everything.
    if (!m_key.isEmpty() && !search.anyKeyColumn)
        return rows;
    const bool keyed = !m_key.isEmpty();
    rows.reserve(within ? within->size() : m_sourceRows);
    const int count = within ? int(within->size()) : m_sourceRows;
    for (int i = 0; i < count; ++i) {
        const int r = within ? within->at(i) : i;
        if (keyed && !search.holdsKey(r))
            continue;
        // The caller's row test runs last, on rows that have already passed the key and the
        // conditions.
        if (search.meetsConditions(r) && (!m_rowTest || m_rowTest(r)))
            rows.append(r);
    }
    if (!within)
        sortRows(rows);
    return rows;
}

void GridModel::setKeyword(const QString &key, const QStringList &fields)
{
    setFilter(key, fields, {});
}

void GridModel::setConditions(const QList<GridCondition> &conditions)
{
    setFilter(QString(), {}, conditions);
}

// Keyword and conditions replace each other, while a row test stays until it is replaced or
// cleared. Going from "ap" to "app" narrows the shown rows; going back to "ap" needs the whole
// source, since rows dropped for "app" may match again.
void GridModel::setFilter(const QString &key, const QStringList &fields, const QList<GridCondition> &conditions)
{
    const QString lowered = key.toLower();
    // A key typed on (the old one inside the new) over the same fields can
    // only drop rows: only the rows shown are looked at, and they keep
    // their order, so a keystroke costs what is left, not the whole list.
    const bool narrows = !m_key.isEmpty() && lowered.contains(m_key) && fields == m_keyFields && conditions.isEmpty()
        && m_conditions.isEmpty();
    // Stored in lower case because it is compared with lower-cased texts; the condition values
    // below are lowered for the same reason.
    m_key = lowered;
    m_keyFields = fields;
    m_conditions = conditions;
    for (GridCondition &c : m_conditions)
        c.value = c.value.toLower();
    // A source that changed its rows for the key has had this grid rebuilt.
    if (askSource())
        return;
    if (!narrows) {
        refilter();
        return;
    }
    beginResetModel();
    // The old list is read in full before the new one is assigned to it.
    m_rows = computeRows(&m_rows);
    endResetModel();
    emit rowsChanged();
}

void GridModel::clearFilter()
{
    // Dropped before setFilter(), which would otherwise still apply the test to the rows it
    // computes.
    m_rowTest = nullptr;
    setFilter(QString(), {}, {});
}

// The test receives a source row and is combined with the current keyword or conditions; an empty
// function removes it.
void GridModel::setRowTest(RowTest test)
{
    m_rowTest = std::move(test);
    refilter();
}

// Pays for the text caches ahead of the first keystroke. The fields are remembered so that each
// rebuild prepares them again.
void GridModel::prepareKeyword(const QStringList &fields)
{
    m_preparedFields = fields;
    buildPrepared();
}

void GridModel::buildPrepared() const
{
    const auto *folded = dynamic_cast<const FoldedTextSource *>(m_source.data());
    for (const QString &f : m_preparedFields) {
        const int c = sourceColumnOf(f);
        if (c < 0)
            continue;
        // Such a column is searched in its folded form, so a lower-cased copy would usually just
        // take memory.
        if (folded && folded->foldedColumn(c))
            continue;
        lowered(c);
    }
}

// These setters store the function without emitting a signal, so new colours appear when a view
// next asks for the cells.
void GridModel::setBackground(ColorFn fn) { m_background = std::move(fn); }
void GridModel::setForeground(ColorFn fn) { m_foreground = std::move(fn); }
void GridModel::setTickWriter(TickWriter fn) { m_tickWriter = std::move(fn); }

int GridModel::sourceRow(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : -1;
}

// Searches the list from the start; -1 means the filter has left that source row out.
int GridModel::rowOfSource(int sourceRow) const
{
    return m_rows.indexOf(sourceRow);
}

// Negative rows and columns give an invalid value. The other getters rely on this: an unknown
// field or a grid row out of range arrives here as -1.
QVariant GridModel::rawValue(int sourceRow, int sourceColumn) const
{
    if (!m_source || sourceRow < 0 || sourceColumn < 0)
        return {};
    return m_source->index(sourceRow, sourceColumn).data(Qt::EditRole);
}

QVariant GridModel::sourceValue(int sourceRow, const QString &field) const
{
    return rawValue(sourceRow, sourceColumnOf(field));
}

QVariant GridModel::value(int row, const QString &field) const
{
    return sourceValue(sourceRow(row), field);
}

// Compares whole texts without regard to case, among the shown rows in grid order. The texts are
// the source's display texts, so 5 is sought as "5" and does not match a source text of "5.00".
int GridModel::find(const QString &field, const QVariant &value) const
{
    const int c = sourceColumnOf(field);
    if (c < 0)
        return -1;
    const QString want = value.toString().toLower();
    const QVector<QString> &texts = lowered(c);
    for (int i = 0; i < m_rows.size(); ++i)
        if (texts.at(m_rows.at(i)) == want)
            return i;
    return -1;
}

// Adds whole ten-thousandths, each value rounded first, so that binary fractions do not pile up:
// 0.1 and 0.2 become 1000 and 2000, and 3000 stands for exactly 0.3. Cells that are not numbers
// are left out. eachRow gets the position in the list before that row is read.
qint64 GridModel::sum4(const QString &field, const std::function<void(qsizetype)> &eachRow) const
{
    const int c = sourceColumnOf(field);
    qint64 total = 0;
    if (c < 0)
        return 0;
    // A copy of the row list: what eachRow turns may re-read the source.
    const QVector<int> rows = m_rows;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (eachRow)
            eachRow(i);
        double d = 0;
        if (asNumber(rawValue(rows.at(i), c), &d))
            total += std::llround(d * 10000.0);
    }
    return total;
}

double GridModel::sum(const QString &field) const
{
    return double(sum4(field)) / 10000.0;
}

// The pattern passed in wins, then the first non-empty pattern of a column with this field, hidden
// or not, then the quantity pattern.
QString GridModel::sumText(const QString &field, const QString &pattern,
                           const std::function<void(qsizetype)> &eachRow) const
{
    QString shown = pattern;
    for (int i = 0; shown.isEmpty() && i < m_columns.size(); ++i)
        if (m_columns.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            shown = m_columns.at(i).pattern;
    const double total = double(sum4(field, eachRow)) / 10000.0;
    return DisplayFormat::format(total, shown.isEmpty() ? DisplayFormat::QuantityPattern : shown);
}

QStringList GridModel::captions() const
{
    QStringList out;
    for (int i = 0; i < m_visible.size(); ++i)
        out << headerData(i, Qt::Horizontal).toString();
    return out;
}

QString GridModel::textAt(int row, int column) const
{
    if (column < 0 || column >= m_visible.size())
        return QString();
    // data() gives no display text for a tick column, so its state is turned into a sign here.
    if (m_columns.at(m_visible.at(column)).tick)
        return tickOn(sourceRow(row), column) ? QStringLiteral("√") : QString();
    return data(index(row, column)).toString();
}

QList<QStringList> GridModel::rowsAsShown() const
{
    QList<QStringList> out;
    out.reserve(m_rows.size());
    for (int r = 0; r < m_rows.size(); ++r) {
        QStringList line;
        for (int c = 0; c < m_visible.size(); ++c)
            line << textAt(r, c);
        out << line;
    }
    return out;
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_visible.size();
}

// A tick just written wins over the source's value until the next rebuild. The key uses the
// column's place in m_columns, not its visible position, so hiding another column does not shift
// it.
bool GridModel::tickOn(int sourceRow, int visibleColumn) const
{
    auto it = m_tickOverride.constFind(cellKey(sourceRow, m_visible.at(visibleColumn)));
    if (it != m_tickOverride.constEnd())
        return *it;
    return gridValueIsOn(rawValue(sourceRow, m_visibleSource.at(visibleColumn)));
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_visible.size())
        return {};
    const GridColumn &col = m_columns.at(m_visible.at(index.column()));
    const int srow = m_rows.at(index.row());
    const int scol = m_visibleSource.at(index.column());
    switch (role) {
    case Qt::DisplayRole: {
        // No text, so that a view draws the check box alone.
        if (col.tick)
            return {};
        const QVariant v = rawValue(srow, scol);
        // A day column shows the day alone, whether the row carries a time.
        if (col.pattern == DisplayFormat::DayFormat)
            return v.toString().left(10);
        if (!col.pattern.isEmpty())
            return DisplayFormat::format(v, col.pattern);
        // Fractions without a pattern get the quantity pattern; whole numbers and texts go out as
        // they are.
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            return DisplayFormat::format(v.toDouble(), DisplayFormat::QuantityPattern);
        return v;
    }
    // The unformatted value, so that code needing a number is not given a formatted text.
    case Qt::EditRole:
        return rawValue(srow, scol);
    case Qt::CheckStateRole:
        if (col.tick)
            return tickOn(srow, index.column()) ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        if (col.align)
            return int(col.align);
        if (col.pattern == DisplayFormat::DayFormat)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        // Decided by each cell's own value, so one column may hold cells aligned either way.
        if (col.pattern.isEmpty()) {
            // A figure without a pattern (a quantity, a count, points)
            // stands right like an amount; text, codes and days left.
            switch (rawValue(srow, scol).typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::ULongLong:
            case QMetaType::Double:
            case QMetaType::Float:
                return int(Qt::AlignRight | Qt::AlignVCenter);
            default:
                return int(Qt::AlignLeft | Qt::AlignVCenter);
            }
        }
        return int(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        if (m_background) {
            const QColor c = m_background(srow, col.field);
            if (c.isValid())
                return c;
        }
        return {};
    case Qt::ForegroundRole:
        if (m_foreground) {
            const QColor c = m_foreground(srow, col.field);
            if (c.isValid())
                return c;
        }
        return {};
    default:
        return {};
    }
}

// Accepts nothing but a tick on an editable tick column with a writer installed. The writer stores
// the change; if it returns false the cell keeps its state.
bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || !(flags(index) & Qt::ItemIsUserCheckable) || !m_tickWriter)
        return false;
    // Row and field are taken before the writer runs, because it may re-read the source and make
    // the index stale.
    const int srow = m_rows.at(index.row());
    const QString field = m_columns.at(m_visible.at(index.column())).field;
    const bool on = value.toInt() == Qt::Checked;
    const int generation = m_generation;
    if (!m_tickWriter(srow, field, on))
        return false;
    // A writer that re-read the source has already brought the new state.
    if (generation == m_generation) {
        m_tickOverride.insert(cellKey(srow, m_visible.at(index.column())), on);
        emit dataChanged(index, index, {Qt::CheckStateRole});
        // Lets listeners that depend on the ticks refresh; the rows are not filtered or sorted
        // again.
        emit rowsChanged();
    }
    return true;
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const GridColumn &col = m_columns.at(m_visible.at(index.column()));
    if (col.tick && col.editable)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (section < 0 || section >= m_visible.size())
        return {};
    const GridColumn &col = m_columns.at(m_visible.at(section));
    if (role == Qt::DisplayRole)
        return col.caption.isEmpty() ? col.field : col.caption;
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role == Qt::ToolTipRole && !col.tip.isEmpty())
        return col.tip;
    return {};
}

// Changes the tip without a model reset, so sort and selection stay. The signal names every
// visible section, which saves looking up the column.
void GridModel::setColumnTip(const QString &field, const QString &tip)
{
    for (GridColumn &c : m_columns)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0)
            c.tip = tip;
    if (!m_visible.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, int(m_visible.size()) - 1);
}

// Takes a visible column position and remembers it, so later filtering sorts the same way. A
// position out of range leaves the present order as it is and makes the next full computation
// return source order.
void GridModel::sort(int column, Qt::SortOrder order)
{
    m_sortColumn = column;
    m_sortOrder = order;
    beginResetModel();
    sortRows(m_rows);
    endResetModel();
    emit rowsChanged();
}

void GridModel::sortRows(QVector<int> &rows) const
{
    if (m_sortColumn < 0 || m_sortColumn >= m_visible.size())
        return;
    const int c = m_visibleSource.at(m_sortColumn);
    if (c < 0)
        return;
    struct Key { double num = 0; QString text; bool isNum = false; };
    // Indexed by source row, with each value read once here instead of at every comparison.
    QVector<Key> keys(m_sourceRows);
    bool allNumeric = true;
    for (int r : rows) {
        Key &k = keys[r];
        const QVariant v = rawValue(r, c);
        k.text = v.toString();
        k.isNum = asNumber(v, &k.num);
        // A single text that is neither blank nor a number makes the whole column compare as text,
        // where "10" comes before "9".
        allNumeric = allNumeric && (k.isNum || k.text.trimmed().isEmpty());
    }
    const bool asc = m_sortOrder == Qt::AscendingOrder;
    // Stable, so rows with equal keys keep their previous order. Descending tests cmp > 0 instead
    // of negating the ascending result, which keeps ties equal as the algorithm requires.
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        const Key &ka = keys.at(a), &kb = keys.at(b);
        int cmp;
        // Blanks rank below every number: first when ascending, last when descending.
        if (allNumeric)
            cmp = ka.isNum != kb.isNum ? (ka.isNum ? 1 : -1) : (ka.num < kb.num ? -1 : ka.num > kb.num ? 1 : 0);
        else
            cmp = QString::compare(ka.text, kb.text, Qt::CaseInsensitive);
        return asc ? cmp < 0 : cmp > 0;
    });
}
