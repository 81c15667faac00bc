#include "core/filecheck.h"

#include "core/filecheckindexes.h"
#include "core/filereaders.h"
#include "core/keptsummaries.h"
#include "core/schema.h"
#include "core/worker.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QThread>
#include <QWaitCondition>
#include <atomic>
#include <cstring>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcFileCheck, "qilan.filecheck")

namespace AccountSet {

bool hasDatabaseHeader(const QString &path)
{
    // Read through SQLite's own file layer, never through a descriptor of
    // our own: the locks on a file belong to the process, and closing any
    // descriptor of it lets go of them all, the program's own connections'
    // included. Another program would then take the set for no one's and
    // could fold and delete the write-ahead log the program still writes.
    // SQLite keeps its descriptors of a file open while a connection of the
    // process holds a lock on it. Opened read-only, the file is not changed.
    if (!QFileInfo(path).isFile())
        return false;
    sqlite3 *db = nullptr;
    bool header = false;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_file *file = nullptr;
        if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK && file && file->pMethods) {
            char bytes[16] = {};
            header = file->pMethods->xRead(file, bytes, sizeof bytes, 0) == SQLITE_OK
                     && std::memcmp(bytes, "SQLite format 3\0", sizeof bytes) == 0;
        }
    }
    sqlite3_close_v2(db);
    return header;
}

using namespace FileCheck;

namespace {

// A table derived from the others, or one that joined later: made at
// opening when missing.
bool madeAtOpening(const QString &name)
{
    return KeptSummaries::isKept(name) || Schema::addedLater(name);
}

// "" when every table of the schema registry is there with its columns.
QString missingSchema(sqlite3 *db, Failure *error)
{
    for (const Schema::Table &t : Schema::tables()) {
        // Derived from the other tables and made at opening when missing.
        if (madeAtOpening(t.name))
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

// Every page of the tables opening and the log-in read: a damaged one
// fails here, before any window, rather than inside the log-in.
const char *const kOpeningReads[] = {
    "select * from jxc_admin",
    "select * from jxc_role",
    "select * from jxc_company",
};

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

Look FileCheck::lookedAgain(const Look &first, const std::function<Look()> &again, const std::atomic<bool> &stop)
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

sqlite3 *Checker::State::open(QString *error)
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

void Checker::State::close(sqlite3 *db)
{
    {
        QMutexLocker lock(&g_checksLock);
        dbs.removeOne(db);
    }
    sqlite3_close_v2(db);
}

void Checker::State::keep(sqlite3 *db)
{
    QMutexLocker lock(&g_checksLock);
    dbs << db;
    if (stop.load())
        sqlite3_interrupt(db);
}

void Checker::State::letGo(sqlite3 *db)
{
    QMutexLocker lock(&g_checksLock);
    dbs.removeOne(db);
}

void Checker::State::interrupt()
{
    stop = true;
    for (sqlite3 *db : std::as_const(dbs))
        sqlite3_interrupt(db);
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

void Checker::setMendsSummaries(bool on)
{
    d->mendsSummaries = on;
}

QStringList Checker::mended() const
{
    return d->mended;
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
        d.mended.clear();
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
        readBehind(nullptr);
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
            readBehind(&m_behind);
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
                if (madeAtOpening(t.name))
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

    // The kept summaries against their derivation, those that differ
    // rebuilt: only for the open set, once it has been found sound.
    bool summariesMended()
    {
        if (d.mendsSummaries && !d.stop.load())
            d.mended = mendKeptSummaries(d);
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
    return steps.pagesSound() && (d->check != Check::Quick || steps.indexesAgree()) && steps.summariesMended()
           && steps.ended();
}

}
