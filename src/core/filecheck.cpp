#include "core/filecheck.h"

#include "core/filereaders.h"
#include "core/goodstotals.h"
#include "core/guibeat.h"
#include "core/worker.h"
#include "core/indexdigest.h"
#include "core/salesdays.h"
#include "core/schema.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QScopeGuard>
#include <QSet>
#include <QThread>
#include <QWaitCondition>
#include <atomic>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcFileCheck, "qilan.filecheck")

namespace AccountSet {

bool hasDatabaseHeader(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

namespace {

// Why a statement of the check failed: SQLite's code and message.
struct Failure {
    int code = SQLITE_OK;
    QString text;
    bool failed() const { return code != SQLITE_OK; }
    void take(sqlite3 *db)
    {
        code = sqlite3_extended_errcode(db);
        if (code == SQLITE_OK)
            code = SQLITE_ERROR;
        text = QString::fromUtf8(sqlite3_errmsg(db));
    }
    // Whether the failure says the file's bytes are wrong or cannot be
    // read. Anything else (the schema changed under the check, the file
    // busy, the check interrupted, no memory) says nothing of the file.
    bool damage() const
    {
        switch (code & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_IOERR:
        case SQLITE_FORMAT:
            return true;
        default:
            return false;
        }
    }
    // For the log: the code and SQLite's words.
    QString said() const { return QStringLiteral("SQLite %1 %2").arg(code).arg(text); }
};

// Runs one statement and hands every row's first column to `row`; false
// (with the message) when the statement fails.
template <typename Row>
bool eachRow(sqlite3 *db, const char *sql, const QString &bind, Row row, Failure *error)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        error->take(db);
        return false;
    }
    const QByteArray b = bind.toUtf8();
    if (!bind.isNull())
        sqlite3_bind_text(st, 1, b.constData(), int(b.size()), SQLITE_STATIC);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        row(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))));
    if (rc != SQLITE_DONE)
        error->take(db);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

// "" when every table of the schema registry is there with its columns.
QString missingSchema(sqlite3 *db, Failure *error)
{
    for (const Schema::Table &t : Schema::tables()) {
        // Derived from the other tables and made at opening when missing.
        if (t.name == QLatin1String(SalesDays::Table) || t.name == QLatin1String(GoodsTotals::Table)
            || Schema::addedLater(t.name))
            continue;
        QSet<QString> present;
        if (!eachRow(db, "select lower(name) from pragma_table_info(?)", t.name,
                     [&](const QString &name) { present.insert(name); }, error))
            return QString();
        if (present.isEmpty())
            return QStringLiteral("缺少数据表%1").arg(t.name);
        for (const Schema::Column &c : t.columns)
            if (!present.contains(c.name.toLower()))
                return QStringLiteral("数据表%1缺少字段%2").arg(t.name, c.name);
    }
    return QString();
}

}

namespace {
// How far the check has come, 0..999. SQLite's check reads each page once,
// and with a small page cache nearly every read is a miss: its pages read
// so far against the file's. The comparison of the indexes that follows
// it counts by statements done: the second half of the way.
struct CheckWatch {
    sqlite3 *db;
    qint64 pages;
    const std::function<bool(int)> *progress;
    std::atomic<bool> *stop;
    const std::atomic<int> *statementsDone = nullptr; // the comparison's, once it has begun
    int statements = 0;
    const std::function<bool()> *busy = nullptr; // a check behind the windows waits while it answers true

    int permille() const
    {
        if (statementsDone)
            return 500 + int(qint64(qMin(statementsDone->load(), statements)) * 499 / qMax(1, statements));
        int misses = 0, high = 0;
        sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_MISS, &misses, &high, 0);
        const int share = statements > 0 ? 500 : 999;
        return int(qMin<qint64>(share, qint64(misses) * share / qMax<qint64>(1, pages)));
    }
    // Tells the caller; an answer of false stops the check.
    bool tell()
    {
        if (*progress && !(*progress)(permille()))
            *stop = true;
        while (busy && *busy && !stop->load() && (*busy)())
            QThread::msleep(5);
        return !stop->load();
    }
};

int watchCheck(void *watch)
{
    return static_cast<CheckWatch *>(watch)->tell() ? 0 : 1;
}

// A check behind the windows waits page by page. SQLite's own pass over the
// pages (quick_check's walk of every b-tree) calls no progress handler, but
// every page it reads from the file comes through this file layer: a read
// of the database file on a thread whose check runs behind the windows
// waits while they are busy, and fails at once once the check is stopped
// (the check then ends reading as stopped).
struct BehindWait {
    const std::function<bool()> *busy;
    const std::atomic<bool> *stop;
};
thread_local const BehindWait *t_behind = nullptr;

struct BehindFile {
    sqlite3_file base;
    sqlite3_file *real; // the default layer's file, right behind this one
    bool mainDb;
};
sqlite3_file *realFile(sqlite3_file *f) { return reinterpret_cast<BehindFile *>(f)->real; }

int behindRead(sqlite3_file *f, void *buf, int amount, sqlite3_int64 offset)
{
    if (const BehindWait *w = t_behind; w && reinterpret_cast<BehindFile *>(f)->mainDb) {
        while (!w->stop->load() && (*w->busy)())
            QThread::msleep(5);
        if (w->stop->load())
            return SQLITE_IOERR_READ;
    }
    sqlite3_file *r = realFile(f);
    return r->pMethods->xRead(r, buf, amount, offset);
}
// Every other call goes to the default layer's file as it stands.
template <auto Method, typename... Args>
auto passOn(sqlite3_file *f, Args... args)
{
    sqlite3_file *r = realFile(f);
    return (r->pMethods->*Method)(r, args...);
}
// No memory-mapped pages: every page is read through behindRead.
int behindFetch(sqlite3_file *, sqlite3_int64, int, void **out)
{
    *out = nullptr;
    return SQLITE_OK;
}
int behindUnfetch(sqlite3_file *, sqlite3_int64, void *) { return SQLITE_OK; }

using IoMethods = sqlite3_io_methods;
const sqlite3_io_methods kBehindMethods = {
    3, passOn<&IoMethods::xClose>, behindRead, passOn<&IoMethods::xWrite>, passOn<&IoMethods::xTruncate>, passOn<&IoMethods::xSync>,
    passOn<&IoMethods::xFileSize>, passOn<&IoMethods::xLock>, passOn<&IoMethods::xUnlock>, passOn<&IoMethods::xCheckReservedLock>,
    passOn<&IoMethods::xFileControl>, passOn<&IoMethods::xSectorSize>, passOn<&IoMethods::xDeviceCharacteristics>, passOn<&IoMethods::xShmMap>,
    passOn<&IoMethods::xShmLock>, passOn<&IoMethods::xShmBarrier>, passOn<&IoMethods::xShmUnmap>, behindFetch, behindUnfetch,
};

sqlite3_vfs *baseVfs(sqlite3_vfs *v) { return static_cast<sqlite3_vfs *>(v->pAppData); }
int behindOpen(sqlite3_vfs *v, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    auto *f = reinterpret_cast<BehindFile *>(file);
    f->real = reinterpret_cast<sqlite3_file *>(f + 1);
    f->mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    const int rc = baseVfs(v)->xOpen(baseVfs(v), name, f->real, flags, outFlags);
    // SQLite closes the file (through these methods) only when they are set.
    f->base.pMethods = f->real->pMethods ? &kBehindMethods : nullptr;
    return rc;
}
template <auto Method, typename... Args>
auto passOnVfs(sqlite3_vfs *v, Args... args)
{
    return (baseVfs(v)->*Method)(baseVfs(v), args...);
}

// The name of the file layer a check behind the windows opens its
// connection through, registered on first use.
const char *behindVfsName()
{
    static const char *const name = [] {
        static sqlite3_vfs vfs;
        sqlite3_vfs *base = sqlite3_vfs_find(nullptr);
        vfs.iVersion = 2;
        vfs.szOsFile = int(sizeof(BehindFile)) + base->szOsFile;
        vfs.mxPathname = base->mxPathname;
        vfs.zName = "qilan-behind";
        vfs.pAppData = base;
        vfs.xOpen = behindOpen;
        using V = sqlite3_vfs;
        vfs.xDelete = passOnVfs<&V::xDelete>;
        vfs.xAccess = passOnVfs<&V::xAccess>;
        vfs.xFullPathname = passOnVfs<&V::xFullPathname>;
        vfs.xDlOpen = passOnVfs<&V::xDlOpen>;
        vfs.xDlError = passOnVfs<&V::xDlError>;
        vfs.xDlSym = passOnVfs<&V::xDlSym>;
        vfs.xDlClose = passOnVfs<&V::xDlClose>;
        vfs.xRandomness = passOnVfs<&V::xRandomness>;
        vfs.xSleep = passOnVfs<&V::xSleep>;
        vfs.xCurrentTime = passOnVfs<&V::xCurrentTime>;
        vfs.xGetLastError = passOnVfs<&V::xGetLastError>;
        vfs.xCurrentTimeInt64 = passOnVfs<&V::xCurrentTimeInt64>;
        return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK ? vfs.zName : nullptr;
    }();
    return name;
}

// Every page of the tables opening and the log-in read: a damaged one
// fails here, before any window, rather than inside the log-in.
const char *const kOpeningReads[] = {
    "select * from jxc_admin",
    "select * from jxc_role",
    "select * from jxc_company",
};

QByteArray quotedName(const QString &name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return (QStringLiteral("\"") + q + QStringLiteral("\"")).toUtf8();
}

// A statement of the comparison and the text bound to its one parameter
// (none when null).
struct Digesting {
    QByteArray sql;
    QByteArray bound;
};

// The first row of a statement: its columns as integers, a blob's as the
// integers of each eight bytes; false when it fails.
bool firstRow(sqlite3 *db, const Digesting &statement, QList<qint64> *values, Failure *error)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, statement.sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
        error->take(db);
        return false;
    }
    if (!statement.bound.isNull())
        sqlite3_bind_text(st, 1, statement.bound.constData(), int(statement.bound.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW)
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            if (sqlite3_column_type(st, i) != SQLITE_BLOB) {
                *values << sqlite3_column_int64(st, i);
                continue;
            }
            const auto *bytes = static_cast<const char *>(sqlite3_column_blob(st, i));
            for (int at = 0; at + 8 <= sqlite3_column_bytes(st, i); at += 8) {
                qint64 word;
                std::memcpy(&word, bytes + at, sizeof word);
                *values << word;
            }
        }
    else
        error->take(db);
    sqlite3_finalize(st);
    return rc == SQLITE_ROW;
}

// How one table's indexes are compared with it: per table one pass over the
// rows digests each index's columns and the row id, and per index one pass
// over the index alone digests the same; counts and digests must agree. A
// table whose indexes cannot be read so (an expression or partial index, a
// table without row ids) gets SQLite's own check of that table. Names come
// from the file's schema and are quoted as identifiers.
struct TableCheck {
    QString table;
    QByteArray ownCheck; // integrity_check of the table, when not by digests
    Digesting rows;
    QList<QPair<QString, Digesting>> indexes; // name, its digest statement
};

bool addDigest(sqlite3 *db, Failure *error)
{
    if (IndexDigest::addTo(db))
        return true;
    error->take(db);
    return false;
}

// The comparisons of every table that has indexes.
// With `onlyTable`, that table's alone (none when it is gone).
QList<TableCheck> planIndexChecks(sqlite3 *db, Failure *error, const QString &onlyTable = QString())
{
    QList<TableCheck> out;
    QStringList tables;
    if (!eachRow(db, onlyTable.isNull() ? "select name from sqlite_master where type='table' and name not like 'sqlite\\_%' escape '\\'"
                                         : "select name from sqlite_master where type='table' and name=?",
                 onlyTable, [&](const QString &t) { tables << t; }, error))
        return {};
    for (const QString &table : std::as_const(tables)) {
        TableCheck plan;
        plan.table = table;
        const QByteArray from = quotedName(table);
        QStringList names;
        QString partial;
        if (!eachRow(db, "select name from pragma_index_list(?) where partial=0", table,
                     [&](const QString &n) { names << n; }, error)
            || !eachRow(db, "select count(*) from pragma_index_list(?) where partial<>0", table,
                        [&](const QString &n) { partial = n; }, error))
            return {};
        // A table without row ids has no "rowid" to name.
        sqlite3_stmt *probe = nullptr;
        const QByteArray probeSql = "select rowid from " + from + " limit 0";
        bool plain = sqlite3_prepare_v2(db, probeSql.constData(), -1, &probe, nullptr) == SQLITE_OK
            && partial == QLatin1String("0");
        sqlite3_finalize(probe);
        // The table's values every index holds, each read once a row, and
        // per index their places among them.
        QList<QByteArray> read;
        QByteArray layout;
        const auto place = [&](const QByteArray &column) {
            qsizetype at = read.indexOf(column);
            if (at < 0) {
                at = read.size();
                read << column;
            }
            return QByteArray::number(at);
        };
        for (const QString &ix : std::as_const(names)) {
            QByteArray columns;
            QByteArray order;
            QByteArray places;
            // Each key column as its direction, collation, char(31) and
            // name; cid -1 is the row id, -2 an expression.
            const bool ok = eachRow(db, "select desc||coll||char(31)||case cid when -1 then char(1) when -2 then char(2) "
                                          "else name end from pragma_index_xinfo(?) where key=1 order by seqno",
                                      ix, [&](const QString &row) {
                                          const qsizetype cut = row.indexOf(QChar(31));
                                          const QString c = row.mid(cut + 1);
                                          const char letter = IndexDigest::orderLetter(row.mid(1, cut - 1), row.startsWith(QLatin1Char('1')));
                                          if (c == QChar(2) || !letter)
                                              plain = false;
                                          order += letter;
                                          const QByteArray column = c == QChar(1) ? QByteArray("rowid") : quotedName(c);
                                          columns += column + ',';
                                          places += place(column) + ' ';
                                      }, error);
            if (!ok)
                return {};
            columns += "rowid";
            order += 'b';
            places += place("rowid");
            layout += (layout.isEmpty() ? "" : ",") + places;
            // The index read in its own order: its count, its digest and
            // whether an entry came out of order.
            plan.indexes << qMakePair(ix, Digesting{"select qilan_index_digest(?," + columns + ") from " + from
                                                        + " indexed by " + quotedName(ix),
                                                    order});
        }
        if (names.isEmpty() && plain)
            continue;
        plan.rows = read.isEmpty() ? Digesting{"select count(*) from " + from + " not indexed", QByteArray()}
                                   : Digesting{"select qilan_table_digests(?," + read.join(',') + ") from " + from + " not indexed",
                                               layout};
        if (!plain) {
            plan.ownCheck = "PRAGMA integrity_check(" + from + ")";
            plan.indexes.clear();
        }
        out << plan;
    }
    return out;
}

// What one look at a part of the file found: nothing wrong, damage (what,
// where, by which check), or a failure that says nothing of the file.
struct Look {
    enum Kind { Sound, Damage, Failed } kind = Sound;
    QString shown;   // the words for the operator
    QString finding; // for the log: what was found where, by which check

    static Look damage(const QString &shown, const QString &finding) { return {Damage, shown, finding}; }
    // A statement of `where` failed: damage when its code says so.
    static Look failed(const Failure &f, const QString &where)
    {
        return {f.damage() ? Damage : Failed, QStringLiteral("文件已损坏"), where + QStringLiteral("：") + f.said()};
    }
};

// The table's indexes against the table, all read in one transaction, so
// that a set being written compares one snapshot.
Look compareIndexes(sqlite3 *db, const TableCheck &plan)
{
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    const auto end = qScopeGuard([db] { sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr); });
    Failure f;
    if (!plan.ownCheck.isEmpty()) {
        QString verdict;
        if (!eachRow(db, plan.ownCheck.constData(), QString(), [&](const QString &l) { if (verdict.isEmpty()) verdict = l; }, &f))
            return Look::failed(f, QStringLiteral("数据表%1的完整性检查").arg(plan.table));
        if (verdict == QLatin1String("ok"))
            return {};
        const QString what = QStringLiteral("数据表%1与其索引不符").arg(plan.table);
        return Look::damage(QStringLiteral("文件已损坏（%1）").arg(what), what + QStringLiteral("（完整性检查：%1）").arg(verdict));
    }
    QList<qint64> rows;
    if (!firstRow(db, plan.rows, &rows, &f))
        return Look::failed(f, QStringLiteral("数据表%1的逐行读取").arg(plan.table));
    for (int i = 0; i < plan.indexes.size(); ++i) {
        QList<qint64> entries;
        const QString &index = plan.indexes[i].first;
        if (!firstRow(db, plan.indexes[i].second, &entries, &f))
            return Look::failed(f, QStringLiteral("索引%1（数据表%2）的逐条读取").arg(index, plan.table));
        if (entries.value(2) != 0) {
            const QString what = QStringLiteral("索引%1的条目顺序错误").arg(index);
            return Look::damage(QStringLiteral("文件已损坏（%1）").arg(what), what + QStringLiteral("（数据表%1，索引与数据表比对）").arg(plan.table));
        }
        if (entries.value(0) != rows.value(0) || entries.value(1) != rows.value(i + 1)) {
            const QString what = QStringLiteral("索引%1与数据表%2不符").arg(index, plan.table);
            return Look::damage(QStringLiteral("文件已损坏（%1）").arg(what),
                                what + QStringLiteral("（索引与数据表比对：条目%1，行%2）").arg(entries.value(0)).arg(rows.value(0)));
        }
    }
    return {};
}

// A look that found something is taken again: what it found is damage only
// when a second look shows it; one that now sees the file sound (the
// program's own change of the schema while the check read, say) sets it
// aside, and a look that keeps failing for a reason that says nothing of
// the file leaves the file unchecked.
Look lookedAgain(const Look &first, const std::function<Look()> &again, const std::atomic<bool> &stop)
{
    if (first.kind == Look::Sound)
        return first;
    Look last = first;
    for (int attempt = 0; attempt < 3 && !stop.load(); ++attempt) {
        if (attempt > 0)
            QThread::msleep(100);
        last = again();
        if (last.kind == Look::Sound)
            qCInfo(lcFileCheck, "%s", qPrintable(QStringLiteral("帐套数据库检查：%1，再查无误，不作损坏").arg(first.finding)));
        if (last.kind != Look::Failed)
            return last;
    }
    return last;
}

// The checks that hold a connection, so that they can be stopped from
// another thread.
QMutex g_checksLock;
QWaitCondition g_checkEnded;
QList<Checker *> g_checks;

QString checkedPath(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}
}

struct Checker::State {
    QString path;
    Check check;
    std::function<bool()> busy; // set: the check runs behind the windows
    std::atomic<bool> stop{false};
    QList<sqlite3 *> dbs; // the open connections, under g_checksLock
    bool damaged = false; // the last run found damage
    QString finding;      // what, where, by which check

    // Opens a read-only connection that stop() reaches; nullptr (with the
    // message) when it cannot be opened.
    sqlite3 *open(QString *error)
    {
        sqlite3 *db = nullptr;
        // Behind the windows: through the file layer that waits.
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY,
                                       busy ? behindVfsName() : nullptr);
        if (rc != SQLITE_OK) {
            *error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
            sqlite3_close_v2(db);
            return nullptr;
        }
        sqlite3_busy_timeout(db, 5000);
        QMutexLocker lock(&g_checksLock);
        dbs << db;
        if (stop.load())
            sqlite3_interrupt(db);
        return db;
    }
    void close(sqlite3 *db)
    {
        {
            QMutexLocker lock(&g_checksLock);
            dbs.removeOne(db);
        }
        sqlite3_close_v2(db);
    }
    void interrupt() // under g_checksLock
    {
        stop = true;
        for (sqlite3 *db : std::as_const(dbs))
            sqlite3_interrupt(db);
    }
};

namespace {
// Every table's indexes against the table, the statements shared out over
// the calling thread's connection and up to two more of their own. A
// disagreement seen is confirmed by the table's statements again in one
// transaction, since separate statements on a set being written may read
// different snapshots. *error is set when a statement fails.
struct IndexCheckRun {
    explicit IndexCheckRun(Checker::State &s) : state(s) {}
    Checker::State &state;
    QList<TableCheck> plans;
    struct Item {
        int plan;
        int index; // -1: the table's rows (or its own check)
        QList<qint64> values;
        QString verdict;
        Failure error;
        bool read = false;
    };
    std::vector<Item> items;
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::atomic<int> running{0}; // helpers still at work
    std::atomic<bool> abandon{false}; // the file failed SQLite's check

    bool stopped() const { return abandon.load() || state.stop.load(); }
    // A statement that fails leaves its table to be looked at again.
    void work(sqlite3 *db)
    {
        for (int i = next++; i < int(items.size()) && !stopped(); i = next++) {
            Item &it = items[size_t(i)];
            const TableCheck &plan = std::as_const(plans)[it.plan];
            if (it.index < 0 && !plan.ownCheck.isEmpty())
                it.read = eachRow(db, plan.ownCheck.constData(), QString(),
                                  [&](const QString &l) { if (it.verdict.isEmpty()) it.verdict = l; }, &it.error);
            else
                it.read = firstRow(db, it.index < 0 ? plan.rows : plan.indexes[it.index].second, &it.values, &it.error);
            ++done;
        }
    }
    static int watchHelper(void *run) { return static_cast<IndexCheckRun *>(run)->stopped() ? 1 : 0; }
    // A connection of its own, on a thread of its own.
    void helper()
    {
        QString why;
        if (sqlite3 *db = state.open(&why)) {
            sqlite3_exec(db, "PRAGMA cache_size=2000", nullptr, nullptr, nullptr);
            sqlite3_progress_handler(db, 20000, &IndexCheckRun::watchHelper, this);
            Failure f;
            if (addDigest(db, &f))
                work(db);
            state.close(db);
        }
        // A connection that cannot be had leaves its share to the others.
        --running;
    }
    // What the first pass saw of plan p: its statements were separate, so
    // on a set being written they may have read different moments.
    Look firstLook(int p) const
    {
        const TableCheck &plan = plans[p];
        QList<qint64> rows;
        for (const Item &it : items)
            if (it.plan == p && it.index < 0) {
                if (!it.read)
                    return Look::failed(it.error, QStringLiteral("数据表%1的逐行读取").arg(plan.table));
                if (!plan.ownCheck.isEmpty() && it.verdict != QLatin1String("ok"))
                    return Look::damage(QStringLiteral("文件已损坏"), QStringLiteral("数据表%1（完整性检查：%2）").arg(plan.table, it.verdict));
                rows = it.values;
            }
        for (const Item &it : items) {
            if (it.plan != p || it.index < 0)
                continue;
            const QString &index = plan.indexes[it.index].first;
            if (!it.read)
                return Look::failed(it.error, QStringLiteral("索引%1（数据表%2）的逐条读取").arg(index, plan.table));
            if (it.values.value(0) != rows.value(0) || it.values.value(1) != rows.value(it.index + 1) || it.values.value(2) != 0)
                return Look::damage(QStringLiteral("文件已损坏"), QStringLiteral("索引%1与数据表%2比对不符").arg(index, plan.table));
        }
        return {};
    }
    // After the work: the first table whose indexes disagree with it, each
    // looked at again on `db`, from the schema as it is then and in one
    // transaction (a table gone meanwhile has nothing left to check).
    Look disagreement(sqlite3 *db) const
    {
        for (int p = 0; p < plans.size(); ++p) {
            const Look look = lookedAgain(firstLook(p), [&] {
                Failure f;
                const QList<TableCheck> now = planIndexChecks(db, &f, plans[p].table);
                if (f.failed())
                    return Look::failed(f, QStringLiteral("数据表%1的索引结构读取").arg(plans[p].table));
                return now.isEmpty() ? Look() : compareIndexes(db, now.first());
            }, state.stop);
            if (look.kind != Look::Sound)
                return look;
        }
        return {};
    }
};
}

Checker::Checker(const QString &path, Check check)
    : d(std::make_unique<State>())
{
    d->path = checkedPath(path);
    d->check = check;
}

Checker::~Checker() = default;

void Checker::setBehind(std::function<bool()> busy)
{
    d->busy = busy ? std::move(busy) : [] { return false; };
}

void Checker::stop()
{
    QMutexLocker lock(&g_checksLock);
    d->interrupt();
}

bool Checker::wasStopped() const
{
    return d->stop.load();
}

bool Checker::foundDamage() const
{
    return d->damaged;
}

QString Checker::finding() const
{
    return d->finding;
}

void stopChecksOf(const QString &path)
{
    const QString file = checkedPath(path);
    QMutexLocker lock(&g_checksLock);
    const auto reading = [&] {
        bool any = false;
        for (Checker *c : std::as_const(g_checks))
            if (c->d->path == file) {
                any = true;
                c->d->interrupt();
            }
        return any;
    };
    // A stopped check lets go within milliseconds; one stuck elsewhere
    // (a slow disk) is not waited for without end.
    QDeadlineTimer deadline(3000);
    while (reading() && !deadline.hasExpired())
        g_checkEnded.wait(&g_checksLock, QDeadlineTimer(50));
}

bool validateFile(const QString &path, QString *error, Check check, const std::function<bool(int)> &progress)
{
    return Checker(path, check).run(error, progress);
}

namespace {
// One run of a check, in its named steps. Each step answers whether the
// check goes on; one that ends it has given the run's answer (and *error).
// Ending, the run lets go of what it holds: its helpers, its connection,
// the log and index files its reading made, its place among the checks.
class CheckSteps {
public:
    CheckSteps(Checker *checker, Checker::State &d, const std::function<bool(int)> &progress, QString *error)
        : m_checker(checker)
        , d(d)
        , m_progress(progress)
        , m_error(error)
        , m_indexes(d)
    {
        d.damaged = false;
        d.finding.clear();
    }
    ~CheckSteps()
    {
        if (m_db)
            sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
        m_indexes.abandon = true;
        m_helpers.join();
        if (m_registered) {
            if (m_db)
                d.close(m_db);
            for (const QString &f : std::as_const(m_made))
                if (QFileInfo(f).size() == 0 || f.endsWith(QLatin1String("-shm")))
                    QFile::remove(f);
            QMutexLocker lock(&g_checksLock);
            g_checks.removeOne(m_checker);
            g_checkEnded.wakeAll();
        }
        t_behind = nullptr;
    }
    CheckSteps(const CheckSteps &) = delete;
    CheckSteps &operator=(const CheckSteps &) = delete;

    // The file is a database, opened read-only where stop() reaches it.
    bool opened()
    {
        if (!hasDatabaseHeader(d.path))
            return refuse(QStringLiteral("文件不是数据库"));
        // Reading a file in write-ahead-log mode makes its log and index
        // files; the check leaves the folder as it found it.
        for (const QString &f : {d.path + QStringLiteral("-wal"), d.path + QStringLiteral("-shm")})
            if (!QFile::exists(f))
                m_made << f;
        // Closing the file stops the check through the list of its readers.
        FileReaders::add(&stopChecksOf);
        {
            QMutexLocker lock(&g_checksLock);
            g_checks << m_checker;
        }
        m_registered = true;
        // Behind the windows, every page read from the file waits while
        // they are busy, SQLite's own pass included.
        if (d.busy)
            t_behind = &m_behind;
        QString why;
        m_db = d.open(&why);
        if (!m_db)
            return refuse(QStringLiteral("文件不能打开：%1").arg(why));
        m_watch.db = m_db;
        return true;
    }

    // The schema: reading it is the header and the first page, and a file
    // of another program is told apart before its pages are read.
    bool schemaWhole()
    {
        QString missing;
        const auto readSchema = [&] {
            Failure f;
            missing = missingSchema(m_db, &f);
            return f.failed() ? Look::failed(f, QStringLiteral("数据表结构读取")) : Look();
        };
        if (const Look schema = lookedAgain(readSchema(), readSchema, d.stop); schema.kind != Look::Sound || d.stop.load())
            return concluded(schema);
        if (!missing.isEmpty())
            return refuse(QStringLiteral("文件不是帐套数据库（%1）").arg(missing));
        return true;
    }

    // What opening and the log-in read: the company and rights, and the
    // root page and first row of every table (a zeroed or foreign root page
    // fails here at the cost of a page or two a table).
    bool openingReadable()
    {
        const auto readOpening = [&] {
            Failure f;
            for (const char *sql : kOpeningReads)
                if (!eachRow(m_db, sql, QString(), [](const QString &) {}, &f))
                    return Look::failed(f, QString::fromLatin1(sql));
            // Names come from the schema registry, never from the file.
            for (const Schema::Table &t : Schema::tables()) {
                if (t.name == QLatin1String(SalesDays::Table) || t.name == QLatin1String(GoodsTotals::Table)
                    || Schema::addedLater(t.name))
                    continue;
                const QByteArray sql = QStringLiteral("select * from %1 limit 1").arg(t.name).toUtf8();
                if (!eachRow(m_db, sql.constData(), QString(), [](const QString &) {}, &f))
                    return Look::failed(f, QStringLiteral("数据表%1的首行读取").arg(t.name));
            }
            return Look();
        };
        if (const Look opening = lookedAgain(readOpening(), readOpening, d.stop); opening.kind != Look::Sound)
            return concluded(opening);
        return true;
    }

    // Every page: damage anywhere in the file (a garbage page, a zeroed
    // root page, a bad page header) is found by SQLite's check; a failing
    // statement is damage too when a second look fails so again. SQLite
    // calls no progress handler inside its own pass; stop() interrupts it
    // there, and behind the windows its page reads wait. For the quick
    // check, the indexes' comparison is planned first and read meanwhile by
    // helpers on connections of their own.
    bool pagesSound()
    {
        // Behind the windows: this thread alone, at the lowest priority (nice 19).
        if (d.busy)
            ::setpriority(PRIO_PROCESS, id_t(::gettid()), 19);
        sqlite3_exec(m_db, "PRAGMA cache_size=2000", nullptr, nullptr, nullptr);
        Failure pages;
        eachRow(m_db, "PRAGMA page_count", QString(), [&](const QString &n) { m_watch.pages = n.toLongLong(); }, &pages);
        if (d.check == Check::Quick && !indexesPlanned())
            return false;
        sqlite3_progress_handler(m_db, 20000, watchCheck, &m_watch);
        const char *sql = d.check == Check::Full ? "PRAGMA integrity_check(1)" : "PRAGMA quick_check(1)";
        const QString pass = QString::fromLatin1(d.check == Check::Full ? "integrity_check" : "quick_check");
        const auto wholePass = [&] {
            QString verdict;
            Failure f;
            if (!eachRow(m_db, sql, QString(), [&](const QString &line) { if (verdict.isEmpty()) verdict = line; }, &f))
                return Look::failed(f, pass);
            if (verdict != QLatin1String("ok"))
                return Look::damage(QStringLiteral("文件已损坏"), pass + QStringLiteral("：") + verdict);
            return Look();
        };
        const Look first = wholePass();
        if (first.kind != Look::Sound)
            m_indexes.abandon = true; // the comparison waits for the second look
        if (const Look whole = lookedAgain(first, wholePass, d.stop); whole.kind != Look::Sound || d.stop.load())
            return concluded(whole);
        return true;
    }

    // Every index against its table, read by this connection beside the
    // helpers (alone where the first pass was set aside).
    bool indexesAgree()
    {
        Failure f;
        if (!addDigest(m_db, &f))
            return unchecked(Look::failed(f, QStringLiteral("比对函数")));
        if (m_indexes.abandon.load()) {
            // The first pass was set aside: the comparison is read here alone.
            m_helpers.join();
            m_indexes.abandon = false;
        }
        m_watch.statementsDone = &m_indexes.done;
        if (!m_watch.tell())
            return refuse(QString());
        m_indexes.work(m_db);
        // The caller hears on while the helpers finish.
        while (m_indexes.running.load() > 0) {
            QThread::msleep(20);
            if (!m_watch.tell())
                m_indexes.abandon = true;
        }
        m_helpers.join();
        if (d.stop.load())
            return refuse(QString());
        if (const Look disagree = m_indexes.disagreement(m_db); disagree.kind != Look::Sound)
            return concluded(disagree);
        return true;
    }

    // Unstopped to the end: the whole way told.
    bool ended()
    {
        if (d.stop.load())
            return refuse(QString());
        if (m_progress && d.check != Check::Open)
            m_progress(1000);
        return true;
    }

private:
    // The indexes' comparison planned from the schema, its statements
    // shared out, and up to two helpers started on them (none behind the
    // windows: that check reads on its thread alone).
    bool indexesPlanned()
    {
        const auto plan = [&] {
            Failure f;
            m_indexes.plans = planIndexChecks(m_db, &f);
            return f.failed() ? Look::failed(f, QStringLiteral("索引结构读取")) : Look();
        };
        if (const Look planned = lookedAgain(plan(), plan, d.stop); planned.kind != Look::Sound || d.stop.load())
            return concluded(planned);
        for (int p = 0; p < m_indexes.plans.size(); ++p)
            m_indexes.items.push_back({p, -1, {}, {}, {}});
        for (int p = 0; p < m_indexes.plans.size(); ++p)
            for (int i = 0; i < m_indexes.plans[p].indexes.size(); ++i)
                m_indexes.items.push_back({p, i, {}, {}, {}});
        const int helperCount = d.busy ? 0 : qBound(0, QThread::idealThreadCount() - 1, 2);
        for (int h = 0; h < helperCount; ++h) {
            ++m_indexes.running;
            if (!m_helpers.add([this] { m_indexes.helper(); })) {
                --m_indexes.running;
                break;
            }
        }
        m_watch.statements = int(m_indexes.items.size());
        return true;
    }

    bool refuse(const QString &text)
    {
        if (m_error)
            *m_error = d.stop.load() ? QStringLiteral("检查已停止") : text;
        return false;
    }
    // Damage is said in the program's log with what was found where.
    bool damaged(const Look &look)
    {
        if (d.stop.load())
            return refuse(QString());
        d.damaged = true;
        d.finding = look.finding;
        qCWarning(lcFileCheck, "%s", qPrintable(QStringLiteral("帐套数据库检查发现错误：%1（文件：%2）")
                                                   .arg(look.finding, QDir::toNativeSeparators(d.path))));
        return refuse(look.shown);
    }
    // A look that failed for a reason that says nothing of the file.
    bool unchecked(const Look &look)
    {
        if (!d.stop.load())
            qCInfo(lcFileCheck, "%s", qPrintable(QStringLiteral("帐套数据库检查未能完成：%1（文件：%2）")
                                                    .arg(look.finding, QDir::toNativeSeparators(d.path))));
        return refuse(QStringLiteral("检查未能完成（%1）").arg(look.finding));
    }
    bool concluded(const Look &look) { return look.kind == Look::Damage ? damaged(look) : unchecked(look); }

    Checker *m_checker;
    Checker::State &d;
    const std::function<bool(int)> &m_progress;
    QString *m_error;
    QStringList m_made; // the side files the check's reading made
    bool m_registered = false;
    const BehindWait m_behind{&d.busy, &d.stop};
    sqlite3 *m_db = nullptr;
    CheckWatch m_watch{nullptr, 0, &m_progress, &d.stop, nullptr, 0, d.busy ? &d.busy : nullptr};
    IndexCheckRun m_indexes;
    Crew m_helpers;
};
}

bool Checker::run(QString *error, const std::function<bool(int)> &progress)
{
    CheckSteps steps(this, *d, progress, error);
    if (!steps.opened() || !steps.schemaWhole())
        return false;
    if (d->check == Check::Open)
        return steps.openingReadable() && steps.ended();
    return steps.pagesSound() && (d->check != Check::Quick || steps.indexesAgree()) && steps.ended();
}

struct CheckBehindWindows::Run {
    explicit Run(const QString &path) : checker(path, Check::Quick) {}
    Checker checker;
    QString why;
};

CheckBehindWindows::CheckBehindWindows(const QString &path, Ended ended)
    : m_run(std::make_shared<Run>(path))
    , m_heard(std::make_unique<QObject>())
{
    const std::shared_ptr<Run> run = m_run;
    GuiBeat::start();
    run->checker.setBehind([] { return GuiBeat::windowsBusy(); });
    // Heard through an object of this, so that nothing is heard once this
    // is gone.
    m_thread = std::make_unique<Worker>(
        [run] {
            QElapsedTimer took;
            took.start();
            if (run->checker.run(&run->why))
                qCInfo(lcFileCheck, "%s", qPrintable(QStringLiteral("帐套数据库检查完毕，未发现错误（%1 秒）").arg(took.elapsed() / 1000.0, 0, 'f', 1)));
            GuiBeat::stop();
        },
        m_heard.get(),
        [run, ended] {
            if (ended && !run->checker.wasStopped())
                ended(run->checker.foundDamage(), run->why, run->checker.finding());
        });
}

CheckBehindWindows::~CheckBehindWindows()
{
    // Stopped, the check lets go of the set within milliseconds.
    m_run->checker.stop();
    m_thread->join();
}

}
