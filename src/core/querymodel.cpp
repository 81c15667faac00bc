#include "core/querymodel.h"

#include "core/datamodule.h"
#include "core/dberror.h"
#include "core/keysearch.h"
#include "core/pagedquerymodel.h"
#include "core/worker.h"

#include <QElapsedTimer>
#include <QSqlField>

#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>

namespace {

// How long a key rests before the whole list is searched for it: a
// typist's next key or a scanner's burst comes sooner. A search begun for
// every key read the whole table again and again beside the worker reading
// the list, and slowed it.
constexpr qint64 SearchRestMs = 250;

// A number as the grid shows it, lower-cased like every text.
QByteArray numberText(const QueryResult &result, int row, int column)
{
    return result.value(row, column).toString().toLower().toUtf8();
}

// Copies n bytes with the ASCII capitals lower-cased: one branch-free pass
// the compiler turns into vector code.
void copyFolded(char *out, const char *in, int n)
{
    for (int i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(in[i]);
        out[i] = char(c + (unsigned(c - 'A') < 26u ? 32 : 0));
    }
}

// A column's display texts folded for searching (FoldedColumn), written
// straight into a buffer of their final size: appended text by text it cost
// the worker a sixth of its time on the goods list.
FoldedColumn fold(const QueryResult &result, int column)
{
    const int rows = result.rowCount();
    FoldedColumn f;
    qsizetype size = 0;
    for (int r = 0; r < rows; ++r) {
        const char *p = nullptr;
        int n = 0;
        size += (result.textAt(r, column, &p, &n) ? n : numberText(result, r, column).size()) + 1;
    }
    f.starts.resize(size_t(rows) + 1);
    f.bytes = QByteArray(size, Qt::Uninitialized);
    char *const base = f.bytes.data();
    char *out = base;
    for (int r = 0; r < rows; ++r) {
        f.starts[size_t(r)] = quint32(out - base);
        const char *p = nullptr;
        int n = 0;
        if (result.textAt(r, column, &p, &n)) {
            copyFolded(out, p, n);
        } else {
            const QByteArray t = numberText(result, r, column);
            n = int(t.size());
            std::memcpy(out, t.constData(), size_t(n));
        }
        out += n;
        *out++ = '\0';
    }
    f.starts[size_t(rows)] = quint32(out - base);
    return f;
}

} // namespace

struct QueryModel::RestRead {
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    QueryResult result;
    // The columns searched on the rows shown, noted by the GUI thread as
    // the grids fold them: the worker folds them too, once its rows are in.
    std::mutex foldLock;
    QList<int> foldColumns;
    QHash<int, FoldedColumn> folded;
    QString error;
    // Where the worker read a list's first rows (readFirstRows): the reader
    // of the rest it gave, empty when they are the whole list.
    std::shared_ptr<RestReader> next;
    std::function<void()> read;
    Worker worker;

    // A first screen is waited for; the rest behind it is for later.
    void start()
    {
        if (!worker.started())
            worker = Worker(read, next ? Worker::For::Operator : Worker::For::Later);
    }

    // The next column to fold on the worker; -1 when none is left.
    int nextFold()
    {
        const std::lock_guard<std::mutex> lock(foldLock);
        for (int c : std::as_const(foldColumns))
            if (!folded.contains(c))
                return c;
        return -1;
    }
    void noteFold(int column)
    {
        const std::lock_guard<std::mutex> lock(foldLock);
        if (!foldColumns.contains(column))
            foldColumns.append(column);
    }
};

// The exact answer of a database search for a key, read on a worker once
// the key has rested.
struct QueryModel::SearchRead {
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    Answer asks; // its key and the fields it searches
    KeySearch::Statement statement;
    QString path;
    int cacheKiB = Connections::FileConnection::ListCacheKiB;
    QueryResult result;
    QString error;
    QElapsedTimer asked;
    Worker worker;

    bool started() const { return worker.started(); }
    void start()
    {
        if (worker.started())
            return;
        worker = Worker([this] {
            try {
                const Connections::FileConnection connection(path, &cancel, cacheKiB);
                result = FastQuery::readOn(connection.handle(), statement.sql, statement.params);
            } catch (const DbError &e) {
                error = e.message();
            } catch (const std::exception &e) {
                error = QString::fromUtf8(e.what());
            }
            done = true;
        }, Worker::For::Operator);
    }
    ~SearchRead()
    {
        cancel = true;
        worker.join();
    }
};

QueryModel::QueryModel(QObject *parent) : QAbstractTableModel(parent)
{
    // The poll starts the worker and the searches; the worker's rows are
    // taken as it ends (startRest).
    m_restPoll.setInterval(15);
    connect(&m_restPoll, &QTimer::timeout, this, [this] {
        if (!m_rest)
            return;
        m_rest->start(); // on the first tick
        // A search starts once its key has rested.
        if (m_search) {
            if (!m_search->started() && m_search->asked.elapsed() >= SearchRestMs)
                m_search->start();
            if (m_search->done.load())
                takeSearch();
        }
    });
}

QueryModel::~QueryModel()
{
    stopSearch();
    stopRest();
}

void QueryModel::stopRest()
{
    m_restPoll.stop();
    if (!m_rest)
        return;
    m_rest->cancel = true;
    m_rest->worker.join();
    m_rest.reset();
}

void QueryModel::startRest(RestReader rest)
{
    stopRest();
    m_restError.clear();
    m_rest = std::make_unique<RestRead>();
    RestRead *r = m_rest.get();
    // The columns a search has folded on the first rows will be searched on
    // the whole: folded on the worker, no keystroke waits for them.
    r->foldColumns = m_folded.keys();
    r->read = [this, r, rest = std::move(rest)] {
        try {
            r->result = rest(&r->cancel);
            for (int c = r->nextFold(); c >= 0 && !r->cancel.load(); c = r->nextFold()) {
                // A column the list lacks stays empty (foldedColumn never gives it).
                FoldedColumn f = c < r->result.columnCount() ? fold(r->result, c) : FoldedColumn();
                const std::lock_guard<std::mutex> lock(r->foldLock);
                r->folded.insert(c, std::move(f));
            }
        } catch (const DbError &e) {
            r->error = e.message();
        } catch (const std::exception &e) {
            r->error = QString::fromUtf8(e.what());
        }
        r->done = true;
        // Its rows are taken at once, not at the poll's next tick. The call
        // cannot outlive the model: the model waits for its worker before it
        // goes, and Qt drops what is posted to an object it deletes. A call
        // that finds another read under way (this one called off) leaves it.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_rest && m_rest->done.load())
                    takeRest();
            },
            Qt::QueuedConnection);
    };
    // The worker starts on the first tick, once the rows shown now are
    // painted: started at once it would take the core from that paint.
    m_restPoll.start();
}

void QueryModel::setWholeReader(const QString &sql, const QVariantList &params, WholeReader read)
{
    m_readerSql = sql;
    m_readerParams = params;
    m_reader = std::move(read);
}

QueryModel::RestReader QueryModel::wholeReader(const QString &dbPath, const QString &sql,
                                               const QVariantList &params) const
{
    WholeReader own;
    if (m_reader && sql == m_readerSql && params == m_readerParams)
        own = m_reader;
    return [dbPath, sql, params, cacheKiB = m_workerCacheKiB, own](const std::atomic<bool> *cancel) {
        const Connections::FileConnection connection(dbPath, cancel, cacheKiB);
        return own ? own(connection.handle(), cancel) : FastQuery::readOn(connection.handle(), sql, params);
    };
}

void QueryModel::readRest(const QString &dbPath, const QString &sql, const QVariantList &params)
{
    dropSearch();
    m_wholePath = dbPath;
    m_wholeSql = sql;
    m_wholeParams = params;
    startRest(wholeReader(dbPath, sql, params));
    // The grids on the rows shown learn they are only a part (and recount).
    beginResetModel();
    endResetModel();
}

void QueryModel::setFirstRows(QueryResult first, const QString &dbPath, const QString &sql, const QVariantList &params)
{
    setFirstRows(std::move(first), wholeReader(dbPath, sql, params));
    m_wholePath = dbPath;
    m_wholeSql = sql;
    m_wholeParams = params;
}

void QueryModel::setFirstRows(QueryResult first, RestReader rest)
{
    forgetSearch();
    stopRest();
    // The worker folds what is searched on these rows, not on the old ones.
    m_folded.clear();
    startRest(std::move(rest));
    // One reset: the grids see a part at their first look, and what they
    // fold of it is noted for the worker.
    beginResetModel();
    m_aside.reset();
    m_result = std::move(first);
    m_rows = m_result.rowCount();
    m_folded.clear();
    endResetModel();
}

void QueryModel::readFirstRows(QueryResult header, FirstReader first)
{
    auto next = std::make_shared<RestReader>();
    setFirstRows(std::move(header), [first = std::move(first), next](const std::atomic<bool> *cancel) {
        auto [rows, rest] = first(cancel);
        *next = std::move(rest);
        return std::move(rows);
    });
    m_rest->next = std::move(next);
    // No rows are shown to be painted first: the worker starts at once.
    m_rest->start();
}

void QueryModel::takeRest()
{
    stopSearch();
    m_restPoll.stop();
    m_rest->start();
    m_rest->worker.join();
    std::unique_ptr<RestRead> r = std::move(m_rest);
    // First rows read on the worker are shown, and the rest read behind them.
    if (r->error.isEmpty() && r->next && *r->next) {
        RestReader rest = std::move(*r->next);
        setFirstRows(std::move(r->result), std::move(rest));
        return;
    }
    m_restError = r->error;
    // A failed read leaves the first screen; the error is kept for the window.
    // The whole list replaces it (or a search's rows) in one reset, with the
    // columns folded so far already folded; from now on the grids answer
    // every search.
    if (r->error.isEmpty()) {
        beginResetModel();
        forgetSearch();
        m_aside.reset();
        m_result = std::move(r->result);
        m_rows = m_result.rowCount();
        m_folded = std::move(r->folded);
        endResetModel();
    } else {
        dropSearch();
    }
    emit completed();
}

void QueryModel::waitComplete()
{
    while (m_rest)
        takeRest();
}

void QueryModel::setResult(QueryResult result)
{
    forgetSearch();
    stopRest();
    beginResetModel();
    m_aside.reset();
    m_result = std::move(result);
    m_rows = m_result.rowCount();
    m_folded.clear();
    endResetModel();
}

void QueryModel::open(const QString &sql, const QVariantList &params)
{
    setResult(dm().read(sql, params));
    keepStatement(sql, params, 0);
}

void QueryModel::keepStatement(const QString &sql, const QVariantList &params, int firstRows)
{
    m_sql = sql;
    m_params = params;
    m_firstRows = firstRows;
}

void QueryModel::reopen()
{
    if (m_sql.isEmpty())
        return;
    // Copied: opening again replaces what is kept.
    const QString sql = m_sql;
    const QVariantList params = m_params;
    if (m_firstRows > 0)
        readFirstScreen(this, sql, params, m_firstRows);
    else
        open(sql, params);
}

void QueryModel::close()
{
    clear();
    keepStatement(QString(), {}, 0);
}

void QueryModel::clear()
{
    forgetSearch();
    stopRest();
    beginResetModel();
    m_aside.reset();
    m_result = QueryResult();
    m_rows = 0;
    m_folded.clear();
    m_captions.clear();
    endResetModel();
}

void QueryModel::setDatabaseSearch(const QStringList &prefixFields)
{
    m_searchOn = true;
    m_prefixFields = prefixFields;
}

void QueryModel::stopSearch() { m_search.reset(); }

void QueryModel::dropSearch()
{
    forgetSearch();
    showOwnRows();
}

void QueryModel::forgetSearch()
{
    stopSearch();
    m_answer.reset();
    m_searchKey.clear();
    m_searchFields.clear();
    m_wholePath.clear();
    m_wholeSql.clear();
    m_wholeParams.clear();
}

void QueryModel::showRows(QueryResult rows)
{
    beginResetModel();
    if (!m_aside)
        m_aside = std::move(m_result);
    m_result = std::move(rows);
    m_rows = m_result.rowCount();
    m_folded.clear();
    m_answer.reset();
    endResetModel();
}

bool QueryModel::showOwnRows()
{
    m_answer.reset();
    if (!m_aside)
        return false;
    beginResetModel();
    m_result = std::move(*m_aside);
    m_aside.reset();
    m_rows = m_result.rowCount();
    m_folded.clear();
    endResetModel();
    return true;
}

bool QueryModel::searchKey(const QString &lowerKey, const QStringList &fields)
{
    if (!m_searchOn || !m_rest || m_wholeSql.isEmpty())
        return false;
    if (lowerKey == m_searchKey && fields == m_searchFields)
        return false;
    m_searchKey = lowerKey;
    m_searchFields = fields;
    stopSearch();
    // Only the list's own columns are searched, as the grids skip a field
    // the list lacks.
    const QueryResult &own = m_aside ? *m_aside : m_result;
    QStringList searched, prefix;
    for (const QString &f : fields)
        if (own.indexOf(f) >= 0 && !searched.contains(f, Qt::CaseInsensitive))
            searched << f;
    for (const QString &f : std::as_const(searched))
        if (m_prefixFields.contains(f, Qt::CaseInsensitive))
            prefix << f;
    if (searched.isEmpty() || !KeySearch::answerable(lowerKey))
        return showOwnRows();
    // A key typed on narrows what is in: the whole answer to a key inside
    // this one, shown, holds every row that holds this one, and the grids
    // narrow it.
    if (m_answer && m_answer->holds(lowerKey, searched))
        return false;
    // A search reading for a key inside this one goes on, its answer to be
    // narrowed the same way; any other is called off, and a new one starts
    // once the key rests.
    if (!(m_search && m_search->started() && m_search->asks.holds(lowerKey, searched))) {
        stopSearch();
        m_search = std::make_unique<SearchRead>();
        m_search->asks = Answer{lowerKey, searched};
        m_search->path = m_wholePath;
        m_search->cacheKiB = m_workerCacheKiB;
        m_search->statement = KeySearch::containing(m_wholeSql, m_wholeParams, lowerKey, searched);
        m_search->asked.start();
    }
    if (!prefix.isEmpty() && lowerKey.size() >= KeySearch::PrefixKeyLength) {
        try {
            const KeySearch::Statement s =
                KeySearch::startingWith(m_wholeSql, m_wholeParams, lowerKey, prefix, FirstScreenRows);
            QueryResult found = FastQuery::read(dm().db(), s.sql, s.params);
            // None found through the index: the first rows' own matches stay
            // until the whole answer comes.
            if (found.rowCount() > 0) {
                showRows(std::move(found));
                return true;
            }
        } catch (const DbError &) {
            // The worker's answer still comes; until then the first rows stay.
        }
    }
    return showOwnRows();
}

void QueryModel::takeSearch()
{
    std::unique_ptr<SearchRead> s = std::move(m_search);
    s->worker.join();
    // A failed search leaves what is shown; the whole list comes anyway.
    if (!s->error.isEmpty())
        return;
    showRows(std::move(s->result));
    m_answer = s->asks;
    emit searchShown();
}

QSqlRecord QueryModel::record() const
{
    QSqlRecord rec;
    for (const QString &f : m_result.fields)
        rec.append(QSqlField(f));
    return rec;
}

QSqlRecord QueryModel::record(int row) const
{
    QSqlRecord rec = record();
    if (row >= 0)
        for (int c = 0; c < rec.count(); ++c)
            rec.setValue(c, m_result.value(row, c));
    return rec;
}

QVariant QueryModel::value(int row, const QString &field) const
{
    const int c = fieldIndex(field);
    if (c < 0 || row < 0 || row >= m_rows)
        return {};
    return m_result.value(row, c);
}

int QueryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int QueryModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_result.columnCount();
}

QVariant QueryModel::data(const QModelIndex &index, int role) const
{
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || !index.isValid())
        return {};
    return m_result.value(index.row(), index.column());
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && (role == Qt::DisplayRole || role == Qt::EditRole)) {
        const auto it = m_captions.constFind(section);
        if (it != m_captions.constEnd())
            return *it;
        if (role == Qt::DisplayRole && section >= 0 && section < m_result.columnCount())
            return m_result.fields.at(section);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool QueryModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()
        || (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    m_captions.insert(section, value);
    emit headerDataChanged(orientation, section, section);
    return true;
}

const FoldedColumn *QueryModel::foldedColumn(int column) const
{
    if (column < 0 || column >= m_result.columnCount())
        return nullptr;
    auto it = m_folded.find(column);
    if (it != m_folded.end())
        return &*it;
    if (m_rest)
        m_rest->noteFold(column);
    return &*m_folded.insert(column, fold(m_result, column));
}

QueryModel *openFirstScreen(const QString &name, const QString &sql, const QVariantList &params, int firstRows)
{
    const QString path = dm().fileForOwnConnections();
    if (path.isEmpty())
        return dm().openQuery(name, sql, params);
    QueryModel *m = dm().openQuery(name, sql + QStringLiteral(" limit ") + QString::number(firstRows), params);
    if (m->rowCount() >= firstRows)
        m->readRest(path, sql, params);
    return m;
}

QueryModel *openFirstPart(const QString &name, const QString &firstSql, const QVariantList &firstParams,
                          const QString &sql, const QVariantList &params, int completeBelow)
{
    const QString path = dm().fileForOwnConnections();
    if (path.isEmpty())
        return dm().openQuery(name, sql, params);
    QueryModel *m = dm().openQuery(name, firstSql, firstParams);
    if (m->rowCount() >= completeBelow)
        m->readRest(path, sql, params);
    return m;
}
