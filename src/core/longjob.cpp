#include "core/longjob.h"

#include "core/datamodule.h"
#include "core/fastquery.h"
#include "core/worker.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <sqlite3.h>

#include <system_error>

namespace {
std::atomic<bool> g_jobRunning{false};

}

// SQLite's progress handler: a non-zero answer interrupts the statement.
int LongJob::interruptWhenCancelled(void *job)
{
    const auto *j = static_cast<const LongJob *>(job);
    return j->m_cancel.load() && j->m_cancellable.load() ? 1 : 0;
}

LongJob::Context::Context(LongJob &job)
    : m_job(job)
{
}

LongJob::Context::~Context() = default;

void LongJob::Context::progress(qint64 done, qint64 total)
{
    progressIn(0, 1000, done, total);
}

void LongJob::Context::progressIn(int from, int span, qint64 done, qint64 total)
{
    if (total <= 0)
        return;
    const qint64 part = qBound<qint64>(0, done, total) * span / total;
    m_job.report(from + int(part));
}

void LongJob::Context::stage(const QString &text)
{
    {
        QMutexLocker lock(&m_job.m_stageLock);
        m_job.m_stage = text;
    }
    emit m_job.stageChanged(text);
}

void LongJob::Context::setCancellable(bool on)
{
    if (m_job.m_cancellable.exchange(on) != on)
        emit m_job.cancellableChanged(on);
}

TF_DataModule &LongJob::Context::openAccountSet(const QString &path)
{
    if (!m_module) {
        m_module = std::make_unique<TF_DataModule>(TF_DataModule::ForThisThread{});
        QString why;
        if (!m_module->openDatabaseFile(path, &why)) {
            m_module.reset();
            throw DbError(why);
        }
        interruptOnCancel(Connections::handleOf(m_module->db()));
    }
    return *m_module;
}

namespace {
// The memory the system could give without swapping, in KiB; -1 unknown.
qint64 availableKib()
{
    bool ok = false;
    const qint64 configured = qEnvironmentVariableIntValue("QILAN_AVAILABLE_MIB", &ok);
    if (ok && configured > 0)
        return configured * 1024;
    QFile f(QStringLiteral("/proc/meminfo"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("MemAvailable:"))
            return line.mid(13).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

void setLargeCache(sqlite3 *db)
{
    const QByteArray pragma = "PRAGMA cache_size=-" + QByteArray::number(LongJob::largeCacheKib());
    sqlite3_exec(db, pragma.constData(), nullptr, nullptr, nullptr);
}
}

qint64 LongJob::largeCacheKib()
{
    const qint64 floor = 32 * 1024, ceiling = 256 * 1024;
    const qint64 available = availableKib();
    if (available < 0)
        return floor * 2;
    // A sixteenth of the free memory: with a compaction's two caches and the
    // program's own, the job takes no more than about a sixth of it.
    return qBound(floor, available / 16, ceiling);
}

void LongJob::Context::useLargeCache()
{
    if (sqlite3 *db = m_module ? Connections::handleOf(m_module->db()) : nullptr)
        setLargeCache(db);
}

void LongJob::Context::interruptOnCancel(sqlite3 *db)
{
    if (db)
        sqlite3_progress_handler(db, 1000, &LongJob::interruptWhenCancelled, &m_job);
}

namespace {

// VACUUM writes every page it keeps into the log: the log's growth against
// the pages in use is how far it has come.
struct VacuumWatch {
    LongJob::Context *job;
    QString log;
    qint64 expected;
    int from, span;
    QElapsedTimer sinceLook;
};

int watchVacuum(void *watch)
{
    auto *w = static_cast<VacuumWatch *>(watch);
    if (w->sinceLook.elapsed() >= 100) {
        w->sinceLook.restart();
        w->job->progressIn(w->from, w->span, QFileInfo(w->log).size(), w->expected);
    }
    return 0;
}
}

QString LongJob::Context::compactAccountSet(int from, int span)
{
    setCancellable(false);
    if (!m_module)
        return QString();
    sqlite3 *db = Connections::handleOf(m_module->db());
    if (!db)
        return QString();
    stage(QStringLiteral("正在压缩数据文件，请稍候……"));
    m_module->closeAllQueries();
    const auto pragma = [this](const char *name) {
        try {
            return m_module->queryScalar(QStringLiteral("PRAGMA ") + QLatin1String(name)).toLongLong();
        } catch (const DbError &) {
            return qint64(0);
        }
    };
    const qint64 pageSize = pragma("page_size");
    const qint64 used = pragma("page_count") - pragma("freelist_count");
    // The log's part of the bar; folding it into the file takes the rest.
    const int vacuumSpan = span * 3 / 4;
    VacuumWatch watch{this, m_module->databasePath() + QStringLiteral("-wal"), qMax<qint64>(1, used * (pageSize + 24)),
                      from, vacuumSpan, {}};
    watch.sinceLook.start();
    sqlite3_progress_handler(db, 10000, watchVacuum, &watch);
    // VACUUM rebuilds every index into a copy with the connection's page
    // cache: with the cache of a posting, a large index's random inserts go
    // to the disk for every page and the rebuild takes many times longer.
    setLargeCache(db);
    char *msg = nullptr;
    const bool vacuumed = sqlite3_exec(db, "VACUUM", nullptr, nullptr, &msg) == SQLITE_OK;
    sqlite3_exec(db, "PRAGMA cache_size=-16384", nullptr, nullptr, nullptr);
    QString why = vacuumed ? QString() : QString::fromUtf8(msg ? msg : sqlite3_errmsg(db));
    sqlite3_free(msg);
    interruptOnCancel(db);
    progressIn(from, vacuumSpan, 1, 1);
    if (vacuumed)
        m_module->checkpoint(true);
    progressIn(from, span, 1, 1);
    return why;
}

LongJob::LongJob(Work work, QObject *parent)
    : QObject(parent)
    , m_work(std::move(work))
{
}

LongJob::~LongJob()
{
    if (m_thread) {
        m_cancel = true;
        m_thread->join();
        if (m_running)
            g_jobRunning = false;
    }
}

QString LongJob::stageText() const
{
    QMutexLocker lock(&m_stageLock);
    return m_stage;
}

bool LongJob::anyRunning()
{
    return g_jobRunning.load();
}

QString LongJob::busyMessage()
{
    return QStringLiteral("有一项耗时的操作正在进行，请等它完成后再试！");
}

bool LongJob::start()
{
    if (m_thread || g_jobRunning.exchange(true))
        return false;
    m_running = true;
    try {
        m_thread = std::make_unique<Worker>([this] {
            QString message;
            {
                Context context(*this);
                try {
                    message = m_work(context);
                } catch (const DbError &e) {
                    message = e.message().isEmpty() ? QStringLiteral("操作失败！") : e.message();
                } catch (const std::exception &e) {
                    message = QString::fromLocal8Bit(e.what());
                }
                // The worker's connection closes here, on its own thread.
            }
            // A cancel that came after the work had committed changes nothing:
            // what was done stays and is reported as done.
            m_outcome.cancelled = m_cancel.load() && !message.isEmpty() && m_cancellable.load();
            m_outcome.message = m_outcome.cancelled ? QString() : message;
        }, this, [this] {
            m_running = false;
            g_jobRunning = false;
            emit finished();
        });
    } catch (const std::system_error &e) {
        // Nothing started: the outcome says so, as a job's failure.
        qCWarning(lcWorker, "a long job could not be given a thread: %s", e.what());
        m_running = false;
        g_jobRunning = false;
        m_outcome.message = QStringLiteral("系统资源不足，操作未能开始，数据未作改动。请关闭其他程序后重试！");
    }
    return true;
}

void LongJob::cancel()
{
    if (m_cancellable.load())
        m_cancel = true;
}

void LongJob::report(int permille)
{
    if (m_permille.exchange(permille) != permille)
        emit progressed(permille);
}

LongJob::Outcome LongJob::runAndWait(Work work)
{
    LongJob job(std::move(work));
    if (!job.start()) {
        Outcome busy;
        busy.message = busyMessage();
        return busy;
    }
    QEventLoop loop;
    connect(&job, &LongJob::finished, &loop, &QEventLoop::quit);
    if (job.isRunning())
        loop.exec();
    return job.outcome();
}
