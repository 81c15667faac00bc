#pragma once
// Windows reach the account set only through their subsystem's services:
// the window libraries are built with QILAN_WINDOW_LIBRARY, so a window, or a
// service header a window includes, that reaches for this header stops the
// build here. Service headers that only take statements include
// core/sqlparams.h.
#ifdef QILAN_WINDOW_LIBRARY
#error "a window reaches data only through its subsystem's services, not through the data module"
#endif
#include "core/dberror.h"
#include "core/sqlparams.h"
#include "core/querymodel.h"
#include "core/worker.h"

#include <map>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QVariantList>
#include <functional>
#include <memory>

// The one gateway to the account set. Every helper binds its values; none
// takes a value by concatenation. Helpers throw DbError when a statement fails.
class TF_DataModule : public QObject {
    Q_OBJECT
public:
    explicit TF_DataModule(QObject *parent = nullptr);
    // A module for the thread that creates it (a long job's): its own
    // connection (named apart from the run's), created, used and destroyed
    // on that thread, and what dm() answers on that thread while it lives,
    // so a service runs unchanged there. The run's module stays the one
    // every other thread sees.
    struct ForThisThread {};
    explicit TF_DataModule(ForThisThread);
    ~TF_DataModule() override;

    // The data module of the run (the most recently created one), or on a
    // worker thread that thread's own module.
    static TF_DataModule *instance();

    // --- connections -------------------------------------------------------
    // Opens data/<fileName> under the program's home ("ADOConn").
    bool connectDatabase(const QString &fileName, QString *error = nullptr);
    // Opens an account set at a full path.
    bool openDatabaseFile(const QString &path, QString *error = nullptr);
    void disconnectDatabase();
    bool isConnected() const;
    // The file a connection of its own (a worker's) may read a list from,
    // as this module sees it; empty where it would not see the same rows:
    // inside a transaction (a connection of its own would not see what it
    // wrote) and for a set held in memory. The one place that decides it.
    QString fileForOwnConnections() const;
    QString databasePath() const { return m_dbPath; }
    QSqlDatabase db() const;

    // The account-set list data/codeinfo.dll ("ADOConnZT").
    bool connectAccountSetList(QString *error = nullptr);
    void closeAccountSetList();
    QSqlDatabase dbZT() const;

    // The workbook being imported ("XLSConn"): only its path is kept; the
    // workbook reader opens it when the import reads it.
    void connectExcel(const QString &workbookPath) { m_excelPath = workbookPath; }
    void closeExcel(const QString & = QString()) { m_excelPath.clear(); }
    QString excelPath() const { return m_excelPath; }

    // --- scratch helpers ----------------------------------------------------
    // First column of the first row as text; "" for no row or NULL.
    QString queryScalar(const QString &sql, const Params &params = {});
    QString queryScalarZT(const QString &sql, const Params &params = {});
    // Executes one statement; returns the number of rows it changed.
    int execSql(const QString &sql, const Params &params = {});
    int execSqlZT(const QString &sql, const Params &params = {});
    // Runs a select; the caller reads it with next() and value(). Its
    // prepared statement is kept for the next select of the same text once the
    // caller has finish()ed it or read it to its end; one left half-read is
    // never re-run under the caller, it is only not reused.
    QSqlQuery openSelect(const QString &sql, const Params &params = {});
    // Id of the row inserted last on this connection.
    qint64 lastInsertId();
    // Drops the table when it exists; never throws.
    bool dropTableIfExists(const QString &table);
    bool tableExists(const QString &table);

    // Every row of a select, read at once on this connection (so inside an
    // open transaction); the statement is finished before this returns.
    QueryResult read(const QString &sql, const Params &params = {});

    // --- named queries (Q_...) the grids bind to ---------------------------
    // The model of a named query, created on first use (empty until opened).
    QueryModel *query(const QString &name);
    // Sets the statement of a named query and opens it: every row is read
    // at once, on this connection (so inside an open transaction), and the
    // statement is finished before this returns. Returns query(name).
    QueryModel *openQuery(const QString &name, const QString &sql, const Params &params = {});
    // Runs the named query's last statement again (a re-open refreshes).
    void reopenQuery(const QString &name);
    void closeQuery(const QString &name);
    // Ends every reading statement (a reading statement blocks DROP).
    void closeAllQueries();

    // --- the write-ahead log ------------------------------------------------
    // Commits land in the WAL and are copied into the account set here, never
    // inside a commit: on a timer after the last commit (the run's module
    // alone, on a worker's connection of its own behind the windows), and
    // when the set is closed. A file copy of the set must call this
    // (truncate) first; it waits for a checkpoint behind the windows.
    bool checkpoint(bool truncate = false);
    // A worker's module whose commits the window thread's module is to fold
    // in behind the windows, not the worker as it closes: the set's
    // bring-up at start-up, whose log the log-in would otherwise wait for.
    void foldBehindWhenClosed() { m_foldBehindWhenClosed = true; }
    // Milliseconds of quiet after a commit before the checkpoint runs.
    static constexpr int CheckpointDelayMs = 1500;

    // Prepared statements kept for re-use (for tests and diagnostics).
    int cachedStatementCount() const { return int(m_statements.size()); }

    // --- transactions (see Transaction) ------------------------------------
    void beginTransaction();
    void commitTransaction();
    void rollbackTransaction();
    int transactionDepth() const { return m_txDepth; }
    bool inTransaction() const { return m_txDepth > 0; }
    // Runs fn now when no transaction is open, else right after the outermost
    // one commits (dropped when it rolls back).
    void afterCommit(std::function<void()> fn);

    static QString connectionName() { return QStringLiteral("ADOConn"); }
    static QString connectionNameZT() { return QStringLiteral("ADOConnZT"); }

private:
    struct Cached {
        QSqlQuery query;
        quint64 lastUse = 0;
    };
    using StatementCache = std::map<QString, Cached>;
    QSqlQuery prepareAndExec(QSqlDatabase db, StatementCache &cache, const QString &sql, const Params &params);
    // Stops keeping the selects handed out since the last call that a caller
    // has not finished: one still reading keeps its own copy alive, one left
    // half-read is then finalized as soon as its caller drops it, so no kept
    // statement holds a read snapshot across a commit, a checkpoint, a DROP or
    // into a transaction begun.
    void releaseBusyStatements();
    void clearStatements();
    bool openSqlite(const QString &connection, const QString &path, QString *error);

    QString m_connection;   // the main connection's name
    QString m_connectionZT; // the account-set list's
    QString m_dbPath;
    QString m_excelPath;
    struct Named {
        std::unique_ptr<QueryModel> model;
        QString sql;
        Params params;
    };
    std::map<QString, Named> m_named;
    int m_txDepth = 0;
    bool m_txFailed = false;
    std::vector<std::function<void()>> m_afterCommit;
    StatementCache m_statements;
    StatementCache m_statementsZT;
    std::vector<QString> m_lent; // selects handed out still stepping through rows
    quint64 m_useCounter = 0;
    // The run's module alone has one, living on the thread that made it: a
    // module of another thread folds its commits in when it closes.
    std::unique_ptr<QTimer> m_checkpointTimer;
    void checkpointSoon();
    // The timer's checkpoint, on a worker: copying a large commit's pages
    // into the file and waiting for the disk stood the window still.
    Worker m_checkpointBehind;
    quint64 m_checkpointsBehind = 0;
    void checkpointBehind();
    bool m_foldBehindWhenClosed = false;
};

// Settles how SQLite and the heap serve the process; main() calls it first,
// before anything opens a database. Opening the account set calls it too.
void prepareSqlite();

// The data module of the run.
inline TF_DataModule &dm() { return *TF_DataModule::instance(); }

// One unit of work: rolls back unless committed. Nests through savepoints,
// so a service can call another service inside its own transaction.
class Transaction {
public:
    explicit Transaction(TF_DataModule &module = dm());
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    // Throws DbError when the commit fails (the work is then rolled back).
    void commit();

private:
    TF_DataModule &m_dm;
    bool m_done = false;
};
