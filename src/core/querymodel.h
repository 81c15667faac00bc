#pragma once
#include "core/fastquery.h"
#include "platform/foldedtext.h"
#include "platform/keysearchsource.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QSqlRecord>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

// The rows of a named query as the grids read them: read-only, every row in
// memory (filled by FastQuery), columns named by the statement's fields. It
// answers like Qt's query model where the windows use one: the header of a
// column is its field name unless a caption was set, record() gives the
// field names, and captions survive a re-open but not clear().
//
// A list of hundreds of thousands of rows can show its first screen at once
// and have the whole of it read on a worker thread (readRest, or openFirstScreen below); until
// the rows are complete the model says so through its "complete" property,
// which the grids read to keep counts and sums from showing a part as the
// whole; a rest that could not be read leaves its error in "restError".
//
// While the rest is read, a keyword typed into a grid on the model can be
// answered by the database (setDatabaseSearch): the first rows give way to
// the rows of the whole list that hold the key, so a code typed at once
// finds its goods whether or not the list has come in yet.
class QueryModel : public QAbstractTableModel, public FoldedTextSource, public KeySearchSource {
    Q_OBJECT
    Q_PROPERTY(bool complete READ isComplete NOTIFY completed)
    Q_PROPERTY(QString restError READ restError NOTIFY completed)
public:
    explicit QueryModel(QObject *parent = nullptr);
    ~QueryModel() override;

    // Reads every row of the select on the account set's connection (so
    // inside an open transaction too) and keeps it for reopen(). A window
    // owns its models and has a service of its subsystem open them: the
    // statement lives in the service, the rows in the window. Throws DbError.
    void open(const QString &sql, const QVariantList &params = {});
    // Reads the statement it was last opened with again, the same way (a
    // first screen again when it was opened as one); nothing when never
    // opened or closed since.
    void reopen();
    // No rows and no statement: a model not open.
    void close();
    // True when opened and not closed since.
    bool isOpen() const { return !m_sql.isEmpty(); }

    // Shows a new result in one reset.
    void setResult(QueryResult result);
    // No columns, no rows, no captions: a query that is not open.
    void clear();
    const QueryResult &result() const { return m_result; }

    // The rows shown are the first of this statement: reads all of it on a
    // worker thread over a connection of its own to the account-set file;
    // the whole result then replaces the first rows in one reset. A result
    // shown or cleared meanwhile calls the read off.
    void readRest(const QString &dbPath, const QString &sql, const QVariantList &params);
    // Shows the first rows of the statement and reads all of it as
    // readRest() does, in one reset (so the grids on it look at their rows
    // once, and see them as a part at that look).
    void setFirstRows(QueryResult first, const QString &dbPath, const QString &sql, const QVariantList &params);
    // Reads a whole list on a worker thread, over a connection of its own to
    // the account-set file; setting *cancel stops it (it then throws).
    using RestReader = std::function<QueryResult(const std::atomic<bool> *cancel)>;
    // The same for a list that is no one statement: rest gives the whole of
    // what first starts.
    void setFirstRows(QueryResult first, RestReader rest);
    // A list whose first rows take longer to read than a window may stand
    // still: shows `header` (its fields, no rows; counts and sums not yet
    // known) and reads the first rows on a worker as well. first(cancel)
    // gives them and, when they are not the whole list, the reader of the
    // rest, which then reads on as setFirstRows reads it. completed() comes
    // once, when the whole list is in; waitComplete() waits for both.
    using FirstReader = std::function<std::pair<QueryResult, RestReader>(const std::atomic<bool> *cancel)>;
    void readFirstRows(QueryResult header, FirstReader first);
    // False while the rest of the rows is being read.
    bool isComplete() const { return !m_rest; }
    // Blocks until the rest is read and shown (for printing, exporting).
    Q_INVOKABLE void waitComplete();
    // The error of the last worker read; empty when it went well.
    QString restError() const { return m_restError; }

    // The fields (names only), for record().indexOf(field) and fieldName(i).
    QSqlRecord record() const;
    // The fields with the values of a row (just the fields for a row < 0).
    QSqlRecord record(int row) const;
    // Column of a field, case ignored; -1 when the query has no such field.
    int fieldIndex(const QString &field) const { return m_result.indexOf(field); }
    // A field of a row; an invalid QVariant when either is out of range.
    QVariant value(int row, const QString &field) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role = Qt::EditRole) override;
    // Every row is read when the query opens: there is never more to fetch.
    bool canFetchMore(const QModelIndex & = {}) const override { return false; }
    void fetchMore(const QModelIndex & = {}) override {}
    // Built from the stored UTF-8 on the first search of the column and kept
    // until the rows change.
    const FoldedColumn *foldedColumn(int column) const override;

    // Lets the database answer the grids' keyword searches while the rest
    // of the rows is read: at once, on this connection, the rows whose
    // prefixFields start with the key (fields with an index that finds them:
    // codes, barcodes, document numbers; a key of PrefixKeyLength characters
    // or more); then, read on a worker, exactly the
    // rows of the whole list that hold the key in any searched field, in the
    // list's order, which is what the grid's filter keeps of the whole list.
    // A name fragment has only the worker's answer (a scan of the list's
    // table, begun once the key has rested); until it comes the grid filters
    // the rows it has. A key typed on narrows what is in: a search begun for
    // the key inside it goes on, and its answer, like a whole answer shown,
    // holds every row the longer key keeps, so the grid narrows it and the
    // table is not read again. Kept until
    // set again; off by default. Works for a list opened as one statement
    // (readFirstScreen, readFirstPart, setFirstRows with a statement).
    void setDatabaseSearch(const QStringList &prefixFields);
    bool searchKey(const QString &lowerKey, const QStringList &fields) override;
    // True while the rows shown are a search's rather than the list's own.
    bool showsSearch() const { return m_aside.has_value(); }

    // The page cache of the connections the workers read the whole
    // statement and its database searches on
    // (Connections::FileConnection::ListCacheKiB unless set): a statement that
    // reads its table once through in entry order comes back to few pages,
    // and a small cache spares it the fresh memory of a large one, which
    // the other threads' memory faults wait on. Kept until set again.
    void setWorkerCache(int cacheKiB) { m_workerCacheKiB = cacheKiB; }

    // How a worker reads the whole of one statement on its own connection,
    // in place of running the statement: for a list that a join makes
    // dearer than reading its parts and putting them together. It must give
    // the statement's rows, in its order; the statement itself still reads
    // the first screen, the whole inside a transaction, and the database
    // searches. Kept until set again, for that statement and its values alone.
    // Setting *cancel (as the connection's own statements are) stops it: it
    // then throws.
    using WholeReader = std::function<QueryResult(sqlite3 *connection, const std::atomic<bool> *cancel)>;
    void setWholeReader(const QString &sql, const QVariantList &params, WholeReader read);

    // Notes the statement the model was last opened with (what reopen()
    // reads again): firstRows > 0 for a first screen (readFirstScreen).
    void keepStatement(const QString &sql, const QVariantList &params, int firstRows);

signals:
    // The rest of a first screen has been read and is shown.
    void completed();
    // The rows of the whole list that hold the searched key are shown.
    void searchShown();

private:
    struct RestRead;
    struct SearchRead;
    // The key and fields whose whole answer is shown.
    struct Answer {
        QString key;
        QStringList fields;
        bool holds(const QString &lowerKey, const QStringList &searched) const
        {
            return searched == fields && lowerKey.contains(key);
        }
    };
    void startRest(RestReader rest);
    // How a worker reads the whole of the statement (setWholeReader).
    RestReader wholeReader(const QString &dbPath, const QString &sql, const QVariantList &params) const;
    void stopRest();
    void takeRest();
    void stopSearch();
    void takeSearch();
    // Shows rows in one reset, keeping the list's own first rows aside.
    void showRows(QueryResult rows);
    // Puts the list's own rows back; false when they are shown already.
    bool showOwnRows();
    // Forgets the search and the statement it asks (a new list) and shows
    // the list's own rows again.
    void dropSearch();
    // The same without touching the rows.
    void forgetSearch();

    QueryResult m_result;
    int m_rows = 0;
    QHash<int, QVariant> m_captions; // by column
    mutable QHash<int, FoldedColumn> m_folded;
    std::unique_ptr<RestRead> m_rest;
    QTimer m_restPoll;
    QString m_restError;
    QString m_sql;
    QVariantList m_params;
    int m_firstRows = 0;

    // The statement of the whole list being read, for the database search.
    QString m_wholePath, m_wholeSql;
    QVariantList m_wholeParams;
    bool m_searchOn = false;
    QStringList m_prefixFields;
    int m_workerCacheKiB = Connections::FileConnection::ListCacheKiB;
    QString m_readerSql; // the statement m_reader reads
    QVariantList m_readerParams;
    WholeReader m_reader;
    QString m_searchKey;
    QStringList m_searchFields;
    std::optional<QueryResult> m_aside; // the list's own rows while a search's are shown
    std::optional<Answer> m_answer;     // what the rows shown answer, when a whole search's
    std::unique_ptr<SearchRead> m_search;
};

// Rows a long list shows before the rest of it is read.
inline constexpr int FirstScreenRows = 200;

// Opens the named query of the data module with its first rows at once
// (the statement with a limit appended, so sql must not end in one) and the
// rest read on a worker (QueryModel::readRest). A statement that must see
// all its rows before its first (a sum per goods over every line) is opened
// with firstRows 0: its columns come at once and its rows when read. Inside
// a transaction the whole statement is read at once, as a worker could not
// see what the transaction wrote. A re-open of the named query reads only
// the first rows: open it again through here.
QueryModel *openFirstScreen(const QString &name, const QString &sql, const QVariantList &params = {},
                            int firstRows = FirstScreenRows);

// Opens the named query with the rows of firstSql, which must be the first
// rows of sql in the same order (all of them or fewer: a cheaper statement
// that stops early), and reads the whole of sql on a worker. For a list
// whose full statement must see every row before its first, while a
// different plan finds the first rows at once. When firstSql gives fewer
// than completeBelow rows they are the whole list and nothing more is read;
// inside a transaction sql alone is read.
QueryModel *openFirstPart(const QString &name, const QString &firstSql, const QVariantList &firstParams,
                          const QString &sql, const QVariantList &params, int completeBelow = 0);
