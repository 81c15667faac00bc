#include "core/datamodule.h"

#include "core/fieldtext.h"
#include "core/connections.h"
#include "core/filereaders.h"
#include "platform/apppaths.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>
#include <QThread>
#include <mutex>
#include <sqlite3.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

Q_DECLARE_LOGGING_CATEGORY(lcAccountSet)

namespace {

// SQLite gives each temporary table, sorter and subquery list a page cache
// of its own, allocated and freed as the statement runs; a trigger's
// statements do so for every row they fire on. glibc hands freed memory at
// the top of the heap back to the system from 128 KB on, so every such cache
// came back as fresh pages faulted in one by one: deleting a million sale
// lines through the summaries' triggers spent most of its time there. Freed
// memory up to 64 MB now stays with the program for the next allocation.
// Setting that also fixes glibc's threshold for mapping a block of its own at
// 128 KB (by default it rises as such blocks are freed): every block of a long
// list's rows and search texts was mapped when allocated and unmapped when
// freed, so each opening of a goods picker faulted tens of megabytes in afresh,
// which cost more than reading its rows. Blocks up to 32 MB (glibc's own upper
// bound for that rise) come from the heap and are reused.
void keepFreedMemory()
{
#ifdef __GLIBC__
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
}
TF_DataModule *g_instance = nullptr;
thread_local TF_DataModule *t_workerInstance = nullptr;

QString errorText(const QSqlError &e)
{
    QString t = e.databaseText();
    if (t.isEmpty())
        t = e.text();
    return t;
}

// Statements kept per connection; the texts built with a varying filter come
// and go, the postings' and lookups' own stay.
constexpr size_t kMaxStatements = 256;

sqlite3_stmt *statementOf(const QSqlQuery &q)
{
    const QSqlResult *r = q.result();
    if (!r)
        return nullptr;
    const QVariant h = r->handle();
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0)
        return *static_cast<sqlite3_stmt *const *>(h.constData());
    return nullptr;
}

// Not stepping through rows: never run, read to its end, or finished. Only
// such a statement may be run again for another caller.
bool isIdle(const QSqlQuery &q)
{
    sqlite3_stmt *st = statementOf(q);
    return st && !sqlite3_stmt_busy(st);
}

// The helpers that read a statement to the end of what they need finish it,
// so its kept statement is free for the next caller at once.
QString firstCellText(QSqlQuery q)
{
    QString v;
    if (q.next())
        v = FieldText::text(q.value(0), FieldText::isBitColumn(q.record().fieldName(0)));
    q.finish();
    return v;
}

int changedRows(QSqlQuery q)
{
    const int n = q.numRowsAffected();
    q.finish();
    return n;
}

// The kept statement and the caller's query share one prepared statement:
// Qt's query is implicitly shared, and that sharing is the whole point here
// (the copy Qt discourages is only of the handle, never of the rows).
QSqlQuery share(const QSqlQuery &q)
{
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    return QSqlQuery(q);
    QT_WARNING_POP
}

bool isIdentifier(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}
}

TF_DataModule::TF_DataModule(QObject *parent)
    : QObject(parent)
    , m_connection(connectionName())
    , m_connectionZT(connectionNameZT())
{
    g_instance = this;
    m_checkpointTimer = std::make_unique<QTimer>();
    m_checkpointTimer->setSingleShot(true);
    m_checkpointTimer->setInterval(CheckpointDelayMs);
    connect(m_checkpointTimer.get(), &QTimer::timeout, this, [this] {
        if (inTransaction())
            m_checkpointTimer->start();
        else
            checkpointBehind();
    });
}

void TF_DataModule::checkpointBehind()
{
    const QString path = fileForOwnConnections();
    if (path.isEmpty()) {
        checkpoint();
        return;
    }
    // One at a time: a later commit's pages wait for the next.
    if (m_checkpointBehind.started()) {
        m_checkpointTimer->start();
        return;
    }
    // As checkpoint() does: no kept statement's snapshot holds the pages back.
    releaseBusyStatements();
    auto fold = [path] {
        try {
            // Passive: it waits for no reader or writer of the windows.
            Connections::FileConnection own(path, nullptr, Connections::FileConnection::SmallCacheKiB);
            const int rc = sqlite3_wal_checkpoint_v2(own.handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            if (rc != SQLITE_OK && rc != SQLITE_BUSY)
                qCWarning(lcAccountSet, "the log was not folded into the account set behind the windows (%s): the next "
                                        "checkpoint or the closing folds it", sqlite3_errmsg(own.handle()));
        } catch (const DbError &e) {
            qCWarning(lcAccountSet, "the log was not folded into the account set behind the windows: its file could not "
                                    "be opened (%s)", qPrintable(e.message()));
        }
    };
    try {
        // Its end joins it, unless a later one has taken its place.
        const quint64 mine = ++m_checkpointsBehind;
        m_checkpointBehind = Worker(fold, this, [this, mine] {
            if (mine == m_checkpointsBehind)
                m_checkpointBehind.join();
        });
    } catch (const std::system_error &e) {
        qCWarning(lcAccountSet, "the log was folded into the account set on the window's thread: no thread could be had (%s)",
                  e.what());
        checkpoint();
    }
}

TF_DataModule::TF_DataModule(ForThisThread)
    : QObject(nullptr)
{
    static QAtomicInt serial;
    const QString tag = QString::number(serial.fetchAndAddRelaxed(1));
    m_connection = connectionName() + QStringLiteral("-worker-") + tag;
    m_connectionZT = connectionNameZT() + QStringLiteral("-worker-") + tag;
    // No checkpoint timer: the thread (a std::thread) runs no event loop
    // and starts no timers; its commits are folded into the file when it
    // disconnects.
    t_workerInstance = this;
}

void TF_DataModule::checkpointSoon()
{
    // Started on the timer's own thread: at once there, posted from any other.
    if (m_checkpointTimer)
        QMetaObject::invokeMethod(m_checkpointTimer.get(), [timer = m_checkpointTimer.get()] { timer->start(); });
}

TF_DataModule::~TF_DataModule()
{
    disconnectDatabase();
    closeAccountSetList();
    if (g_instance == this)
        g_instance = nullptr;
    if (t_workerInstance == this)
        t_workerInstance = nullptr;
}

TF_DataModule *TF_DataModule::instance()
{
    if (t_workerInstance)
        return t_workerInstance;
    Q_ASSERT_X(g_instance, "TF_DataModule", "the data module is created before any database work");
    return g_instance;
}

bool TF_DataModule::openSqlite(const QString &connection, const QString &path, QString *error)
{
    prepareSqlite();
    if (QSqlDatabase::contains(connection)) {
        {
            QSqlDatabase old = QSqlDatabase::database(connection, false);
            old.close();
        }
        QSqlDatabase::removeDatabase(connection);
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        if (error)
            *error = errorText(db.lastError());
        return false;
    }
    // A committed save must survive a power cut; the schema has no foreign keys.
    QSqlQuery q(db);
    const char *pragmas[] = {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA foreign_keys=OFF"};
    for (const char *p : pragmas) {
        if (!q.exec(QLatin1String(p))) {
            if (error)
                *error = errorText(q.lastError());
            q = QSqlQuery();
            db.close();
            QSqlDatabase::removeDatabase(connection);
            return false;
        }
    }
    return true;
}

bool TF_DataModule::connectDatabase(const QString &fileName, QString *error)
{
    return openDatabaseFile(QDir(AppPaths::dataDir()).filePath(fileName), error);
}

bool TF_DataModule::openDatabaseFile(const QString &path, QString *error)
{
    disconnectDatabase();
    if (!openSqlite(m_connection, path, error))
        return false;
    // A page cache that holds a large posting's pages, so none spill to the
    // WAL before its commit; and no automatic checkpoint, which would run
    // inside whichever commit crossed the threshold (see checkpoint()).
    QSqlQuery q(db());
    for (const char *p : {"PRAGMA cache_size=-16384", "PRAGMA wal_autocheckpoint=0"})
        q.exec(QLatin1String(p));
    m_dbPath = path;
    return true;
}

void TF_DataModule::disconnectDatabase()
{
    m_checkpointBehind.join();
    // The closing checkpoint would wait for a worker reading the set behind
    // the windows (a whole-file check, which would go on reading a file
    // being replaced; the goods totals' fill, which would go on writing it).
    if (g_instance == this && !m_dbPath.isEmpty())
        FileReaders::stopAll(m_dbPath);
    closeAllQueries();
    if (m_checkpointTimer && m_checkpointTimer->thread() == QThread::currentThread())
        m_checkpointTimer->stop();
    // Only the window thread's module, which has stopped the readers, folds
    // the whole log in and empties it. A worker's module closes with a
    // passive checkpoint, which never waits: a full one would stand until
    // whatever reads the file behind the windows (the totals' fill the
    // worker has just started, say) has ended.
    if (m_txDepth == 0 && isConnected()) {
        if (m_foldBehindWhenClosed && g_instance && g_instance != this)
            g_instance->checkpointSoon();
        else
            checkpoint(g_instance == this);
    }
    m_txDepth = 0;
    m_afterCommit.clear();
    if (QSqlDatabase::contains(m_connection)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connection);
    }
    m_dbPath.clear();
}

QString TF_DataModule::fileForOwnConnections() const
{
    const QString path = databasePath();
    if (inTransaction() || path.isEmpty() || path == QLatin1String(":memory:"))
        return QString();
    return path;
}

bool TF_DataModule::isConnected() const
{
    return QSqlDatabase::contains(m_connection) && db().isOpen();
}

QSqlDatabase TF_DataModule::db() const
{
    return QSqlDatabase::database(m_connection, false);
}

bool TF_DataModule::connectAccountSetList(QString *error)
{
    m_statementsZT.clear();
    return openSqlite(m_connectionZT, QDir(AppPaths::dataDir()).filePath(QStringLiteral("codeinfo.dll")), error);
}

void TF_DataModule::closeAccountSetList()
{
    m_statementsZT.clear();
    if (QSqlDatabase::contains(m_connectionZT)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connectionZT, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connectionZT);
    }
}

QSqlDatabase TF_DataModule::dbZT() const
{
    return QSqlDatabase::database(m_connectionZT, false);
}

QSqlQuery TF_DataModule::prepareAndExec(QSqlDatabase db, StatementCache &cache, const QString &sql,
                                        const Params &params)
{
    if (!db.isOpen())
        throw DbError(QStringLiteral("数据库没有连接"));
    releaseBusyStatements();
    QSqlQuery q;
    auto it = cache.find(sql);
    if (it != cache.end() && isIdle(it->second.query)) {
        q = share(it->second.query);
        // A kept statement still holds the last run's values; a call short of
        // values must fail as a fresh statement would, not reuse them.
        if (sqlite3_bind_parameter_count(statementOf(q)) != params.size())
            throw DbError(QStringLiteral("Parameter count mismatch"));
    } else {
        // Absent, or a caller is still reading it (or left it half-read):
        // that caller keeps its copy, this call gets a statement of its own.
        if (it != cache.end())
            cache.erase(it);
        q = QSqlQuery(db);
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            throw DbError(errorText(q.lastError()));
        if (cache.size() >= kMaxStatements) {
            auto oldest = cache.begin();
            for (auto i = cache.begin(); i != cache.end(); ++i)
                if (i->second.lastUse < oldest->second.lastUse)
                    oldest = i;
            cache.erase(oldest);
        }
        it = cache.emplace(sql, Cached{share(q), 0}).first;
    }
    it->second.lastUse = ++m_useCounter;
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, params.at(i));
    if (!q.exec()) {
        const QString msg = errorText(q.lastError());
        cache.erase(sql);
        throw DbError(msg);
    }
    return q;
}

QString TF_DataModule::queryScalar(const QString &sql, const Params &params)
{
    return firstCellText(prepareAndExec(db(), m_statements, sql, params));
}

QString TF_DataModule::queryScalarZT(const QString &sql, const Params &params)
{
    return firstCellText(prepareAndExec(dbZT(), m_statementsZT, sql, params));
}

int TF_DataModule::execSql(const QString &sql, const Params &params)
{
    return changedRows(prepareAndExec(db(), m_statements, sql, params));
}

int TF_DataModule::execSqlZT(const QString &sql, const Params &params)
{
    return changedRows(prepareAndExec(dbZT(), m_statementsZT, sql, params));
}

QSqlQuery TF_DataModule::openSelect(const QString &sql, const Params &params)
{
    QSqlQuery q = prepareAndExec(db(), m_statements, sql, params);
    // With no row the statement is idle at once, yet the caller has not read
    // it: running it again for someone else would change what it reads.
    if (isIdle(q))
        m_statements.erase(sql);
    else
        m_lent.push_back(sql);
    return q;
}

void TF_DataModule::releaseBusyStatements()
{
    for (const QString &sql : m_lent) {
        auto it = m_statements.find(sql);
        if (it != m_statements.end() && !isIdle(it->second.query))
            m_statements.erase(it);
    }
    m_lent.clear();
}

void TF_DataModule::clearStatements()
{
    m_lent.clear();
    m_statements.clear();
    m_statementsZT.clear();
}

bool TF_DataModule::checkpoint(bool truncate)
{
    m_checkpointBehind.join();
    if (m_txDepth > 0 || !isConnected())
        return false;
    releaseBusyStatements();
    QSqlQuery q(db());
    if (!q.exec(truncate ? QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)") : QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)")))
        return false;
    // The row is (busy, log frames, frames checkpointed).
    return q.next() && q.value(0).toInt() == 0;
}

qint64 TF_DataModule::lastInsertId()
{
    return queryScalar(QStringLiteral("select last_insert_rowid()")).toLongLong();
}

bool TF_DataModule::tableExists(const QString &table)
{
    return !queryScalar(QStringLiteral("select name from sqlite_master where type='table' and name=? collate nocase"),
                        {table}).isEmpty();
}

bool TF_DataModule::dropTableIfExists(const QString &table)
{
    if (!isIdentifier(table))
        return false;
    try {
        if (!tableExists(table))
            return false;
        execSql(QStringLiteral("drop table ") + table);
        return true;
    } catch (const DbError &) {
        return false;
    }
}

QueryModel *TF_DataModule::query(const QString &name)
{
    Named &n = m_named[name];
    if (!n.model) {
        n.model = std::make_unique<QueryModel>();
        n.model->setObjectName(name);
    }
    return n.model.get();
}

QueryResult TF_DataModule::read(const QString &sql, const Params &params)
{
    releaseBusyStatements();
    return FastQuery::read(db(), sql, params);
}

QueryModel *TF_DataModule::openQuery(const QString &name, const QString &sql, const Params &params)
{
    QueryModel *model = query(name);
    Named &n = m_named[name];
    n.sql = sql;
    n.params = params;
    model->setResult(read(sql, params));
    return model;
}

void TF_DataModule::reopenQuery(const QString &name)
{
    auto it = m_named.find(name);
    if (it == m_named.end() || it->second.sql.isEmpty())
        return;
    const QString sql = it->second.sql;
    const Params params = it->second.params;
    openQuery(name, sql, params);
}

void TF_DataModule::closeQuery(const QString &name)
{
    auto it = m_named.find(name);
    if (it != m_named.end() && it->second.model)
        it->second.model->clear();
}

void TF_DataModule::closeAllQueries()
{
    clearStatements();
    for (auto &entry : m_named)
        if (entry.second.model)
            entry.second.model->clear();
}

void TF_DataModule::beginTransaction()
{
    // A select its caller left half-read keeps a snapshot open: the
    // transaction would begin from it, and SQLite refuses at once, without
    // waiting, whenever another connection (the goods totals' fill behind
    // the windows) writes or has committed since it was read.
    if (m_txDepth == 0)
        releaseBusyStatements();
    QSqlQuery q(db());
    const QString sql = m_txDepth == 0 ? QStringLiteral("BEGIN IMMEDIATE")
                                       : QStringLiteral("SAVEPOINT sp%1").arg(m_txDepth);
    if (!q.exec(sql))
        throw DbError(errorText(q.lastError()));
    ++m_txDepth;
}

void TF_DataModule::commitTransaction()
{
    if (m_txDepth <= 0)
        return;
    if (m_txDepth == 1)
        releaseBusyStatements();
    QSqlQuery q(db());
    const QString sql = m_txDepth == 1 ? QStringLiteral("COMMIT")
                                       : QStringLiteral("RELEASE SAVEPOINT sp%1").arg(m_txDepth - 1);
    if (!q.exec(sql)) {
        QString msg = errorText(q.lastError());
        // A failed write or fsync of the commit (an I/O error, or a full disk,
        // which Linux can report from fsync on NFS and thin volumes) may still
        // have reached the disk: the operator must not take it as not saved.
        const int primary = q.lastError().nativeErrorCode().toInt() & 0xff;
        if ((primary == 10 /* SQLITE_IOERR */ || primary == 13 /* SQLITE_FULL */) && m_txDepth == 1)
            msg += QStringLiteral("，保存结果不确定，请重新打开后检查该单据");
        rollbackTransaction();
        throw DbError(msg);
    }
    --m_txDepth;
    if (m_txDepth == 0) {
        checkpointSoon();
        auto pending = std::move(m_afterCommit);
        m_afterCommit.clear();
        for (auto &fn : pending)
            fn();
    }
}

void TF_DataModule::rollbackTransaction()
{
    if (m_txDepth <= 0)
        return;
    QSqlQuery q(db());
    if (m_txDepth == 1) {
        releaseBusyStatements();
        q.exec(QStringLiteral("ROLLBACK"));
        m_afterCommit.clear();
    } else {
        const int sp = m_txDepth - 1;
        q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT sp%1").arg(sp));
        q.exec(QStringLiteral("RELEASE SAVEPOINT sp%1").arg(sp));
    }
    --m_txDepth;
}

void TF_DataModule::afterCommit(std::function<void()> fn)
{
    if (m_txDepth == 0)
        fn();
    else
        m_afterCommit.push_back(std::move(fn));
}

Transaction::Transaction(TF_DataModule &module)
    : m_dm(module)
{
    m_dm.beginTransaction();
}

Transaction::~Transaction()
{
    if (!m_done)
        m_dm.rollbackTransaction();
}

void Transaction::commit()
{
    if (m_done)
        return;
    m_done = true;
    m_dm.commitTransaction();
}

// SQLite counts every allocation it makes in figures shared by the whole
// process, under one lock. The program never reads those figures, and with
// several connections reading at once (the long lists read in stretches of
// code order, the summary's parts) every allocation of every thread waited
// for that lock. The count is switched off before SQLite first starts; once
// it has started the call changes nothing.
void prepareSqlite()
{
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        keepFreedMemory();
    });
}
