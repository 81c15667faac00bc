#include "system/backup.h"

#include "core/datamodule.h"
#include "core/longjob.h"

#include <QCoreApplication>
#include <QThread>
#include <optional>

// The automatic backup: into the stored folder, every so many hours while
// the program runs, when no save is under way.
namespace {
// The backup into the stored folder, prepared; nullopt when no folder is stored.
std::optional<Backup::Job> storedFolderJob()
{
    Backup::Job job;
    QString folder;
    try {
        folder = dm().queryScalar(QStringLiteral("select back_path from jxc_backup"));
    } catch (const DbError &e) {
        job.error = QStringLiteral("备份失败：%1").arg(e.message());
        return job;
    }
    if (folder.trimmed().isEmpty())
        return std::nullopt;
    return Backup::prepareBackup(folder);
}
}

std::optional<Backup::Job> Backup::storedFolderBackup()
{
    return storedFolderJob();
}

Backup::Result backupDatabase()
{
    const std::optional<Backup::Job> job = storedFolderJob();
    if (!job) {
        Backup::Result nothing;
        nothing.ok = true;
        return nothing;
    }
    return Backup::runBackup(*job);
}

BackupScheduler::BackupScheduler(QObject *parent)
    : QObject(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &BackupScheduler::fire);
    m_retry.setInterval(1000);
    connect(&m_retry, &QTimer::timeout, this, &BackupScheduler::runWhenIdle);
}

BackupScheduler &BackupScheduler::instance()
{
    static BackupScheduler *s = new BackupScheduler(QCoreApplication::instance());
    return *s;
}

void BackupScheduler::arm(int hours)
{
    if (hours <= 0) {
        stop();
        return;
    }
    m_timer.start(hours * 3600000);
}

void BackupScheduler::stop()
{
    m_timer.stop();
    m_retry.stop();
    m_deferred = false;
}

void BackupScheduler::fire()
{
    if (m_deferred)
        return;
    if (!dm().inTransaction()) {
        run();
        return;
    }
    // A timer can tick inside a save that shows a box; a backup then would
    // copy half a save. The save's commit runs it; a rollback leaves it to
    // the retry timer.
    m_deferred = true;
    dm().afterCommit([this] { runWhenIdle(); });
    m_retry.start();
}

void BackupScheduler::runWhenIdle()
{
    if (!m_deferred || dm().inTransaction())
        return;
    m_deferred = false;
    m_retry.stop();
    run();
}

BackupScheduler::~BackupScheduler() = default; // waits for a copy under way

void BackupScheduler::run()
{
    // A tick while the last copy still runs has nothing new to add; one
    // during a long job (a restore closes the set) waits for the next.
    if (m_worker.started() || LongJob::anyRunning())
        return;
    const std::optional<Backup::Job> job = storedFolderJob();
    if (!job)
        return;
    // The copy runs on a connection of its own, so the windows stay usable
    // and saves may go on meanwhile: the copy is of one snapshot.
    auto result = std::make_shared<Backup::Result>();
    m_worker = Worker([result, job] { *result = Backup::runBackup(*job); }, this, [this, result] {
        m_worker.join(); // its work has ended
        if (!result->ok)
            emit backupFailed(result->error);
        else
            emit backupDone(result->file);
    });
}
