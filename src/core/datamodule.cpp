#include "core/datamodule.h"

#include "core/fieldtext.h"
#include "platform/apppaths.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>

namespace {
TF_DataModule *g_instance = nullptr;

QString errorText(const QSqlError &e)
{
    QString t = e.databaseText();
    if (t.isEmpty())
        t = e.text();
    return t;
}

bool isIdentifier(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}
}

TF_DataModule::TF_DataModule(QObject *parent)
    : QObject(parent)
{
    g_instance = this;
}

TF_DataModule::~TF_DataModule()
{
    disconnectDatabase();
    closeAccountSetList();
    if (g_instance == this)
        g_instance = nullptr;
}

TF_DataModule *TF_DataModule::instance()
{
    Q_ASSERT_X(g_instance, "TF_DataModule", "the data module is created before any database work");
    return g_instance;
}

bool TF_DataModule::openSqlite(const QString &connection, const QString &path, QString *error)
{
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
    if (!openSqlite(connectionName(), path, error))
        return false;
    m_dbPath = path;
    return true;
}

void TF_DataModule::disconnectDatabase()
{
    closeAllQueries();
    m_txDepth = 0;
    m_afterCommit.clear();
    if (QSqlDatabase::contains(connectionName())) {
        {
            QSqlDatabase db = QSqlDatabase::database(connectionName(), false);
            db.close();
        }
        QSqlDatabase::removeDatabase(connectionName());
    }
    m_dbPath.clear();
}

bool TF_DataModule::isConnected() const
{
    return QSqlDatabase::contains(connectionName()) && db().isOpen();
}

QSqlDatabase TF_DataModule::db() const
{
    return QSqlDatabase::database(connectionName(), false);
}

bool TF_DataModule::connectAccountSetList(QString *error)
{
    return openSqlite(connectionNameZT(), QDir(AppPaths::dataDir()).filePath(QStringLiteral("codeinfo.dll")), error);
}

void TF_DataModule::closeAccountSetList()
{
    if (QSqlDatabase::contains(connectionNameZT())) {
        {
            QSqlDatabase db = QSqlDatabase::database(connectionNameZT(), false);
            db.close();
        }
        QSqlDatabase::removeDatabase(connectionNameZT());
    }
}

QSqlDatabase TF_DataModule::dbZT() const
{
    return QSqlDatabase::database(connectionNameZT(), false);
}

QSqlQuery TF_DataModule::prepareAndExec(QSqlDatabase db, const QString &sql, const Params &params)
{
    if (!db.isOpen())
        throw DbError(QStringLiteral("数据库没有连接"));
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DbError(errorText(q.lastError()));
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, params.at(i));
    if (!q.exec())
        throw DbError(errorText(q.lastError()));
    return q;
}

QString TF_DataModule::queryScalar(const QString &sql, const Params &params)
{
    QSqlQuery q = prepareAndExec(db(), sql, params);
    if (!q.next())
        return QString();
    return FieldText::text(q.value(0), FieldText::isBitColumn(q.record().fieldName(0)));
}

QString TF_DataModule::queryScalarZT(const QString &sql, const Params &params)
{
    QSqlQuery q = prepareAndExec(dbZT(), sql, params);
    if (!q.next())
        return QString();
    return FieldText::text(q.value(0), FieldText::isBitColumn(q.record().fieldName(0)));
}

int TF_DataModule::execSql(const QString &sql, const Params &params)
{
    QSqlQuery q = prepareAndExec(db(), sql, params);
    return q.numRowsAffected();
}

int TF_DataModule::execSqlZT(const QString &sql, const Params &params)
{
    QSqlQuery q = prepareAndExec(dbZT(), sql, params);
    return q.numRowsAffected();
}

QSqlQuery TF_DataModule::openSelect(const QString &sql, const Params &params)
{
    return prepareAndExec(db(), sql, params);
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

QueryModel *TF_DataModule::openQuery(const QString &name, const QString &sql, const Params &params)
{
    QueryModel *model = query(name);
    Named &n = m_named[name];
    n.sql = sql;
    n.params = params;
    model->setResult(FastQuery::read(db(), sql, params));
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
    for (auto &entry : m_named)
        if (entry.second.model)
            entry.second.model->clear();
}

void TF_DataModule::beginTransaction()
{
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
    QSqlQuery q(db());
    const QString sql = m_txDepth == 1 ? QStringLiteral("COMMIT")
                                       : QStringLiteral("RELEASE SAVEPOINT sp%1").arg(m_txDepth - 1);
    if (!q.exec(sql)) {
        QString msg = errorText(q.lastError());
        // A failed write or fsync of the commit (an I/O error) may still have
        // reached the disk: the operator must not take it as not saved.
        if ((q.lastError().nativeErrorCode().toInt() & 0xff) == 10 /* SQLITE_IOERR */ && m_txDepth == 1)
            msg += QStringLiteral("，保存结果不确定，请重新打开后检查该单据");
        rollbackTransaction();
        throw DbError(msg);
    }
    --m_txDepth;
    if (m_txDepth == 0) {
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
