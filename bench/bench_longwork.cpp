// The long work on the shop-sized set, each beside its reference in the same
// run, with the longest time the GUI thread went without running its events
// ("window blocked": a 10 ms timer's longest gap while the work ran):
//   startup  start-up to the main window warm (and with the file out of the
//            page cache), beside reading the file and an empty set's start;
//            the whole-file check the start no longer waits for, and how
//            soon it ends once stopped (a quit right after the log-in)
//   afterlogin (not run by default) the slow windows' first screens and a
//            500-line receipt save (beside its bare statements) 1 s after
//            the log-in on the main window, its whole-file check running
//            behind the windows, and 15 s after, the check ended
// Every section works on a copy of the cached set.
//   restore  a restore of a backup of the set, beside the sqlite3 shell's
//            .backup of the same file, three runs alternated; then one
//            started while the whole-file check of the log-in reads the set
//   yearend  closing 2024 and compacting the file, beside the same
//            statements run bare on a copy, then sqlite3's VACUUM of it;
//            with the process's peak memory (VmHWM) during the job
//   cleanup  deleting the first half of 2023, then every business table,
//            the period beside its bare statements and VACUUM likewise
//   import   100,000 goods in the template's 11 columns: read, stage, import
//   export   the whole goods list to .xlsx, beside sqlite3 -csv | gzip
//   noyeartotals (not run by default) yearend and cleanup on a set whose
//            totals per year no trigger keeps: their time without them
//   restoreparts (not run by default) the restore's check and copy each
//            alone beside sqlite3 .backup, three runs alternated
//   checks   (not run by default) the whole-file check's parts beside
//            SQLite's integrity_check and a REINDEX of a copy
//   shots    (not run by default) pictures of the progress window during a
//            year-end and a goods import, saved to QILAN_SHOTS=<folder>:
//            run under xvfb-run -s '-screen 0 1024x768x24' with
//            QT_QPA_PLATFORM=xcb to see it on a screen of that size
// Run: build/bench/bench_longwork [section...]   (QT_QPA_PLATFORM=offscreen;
// QILAN_BIGSET_SCALE=0.1 for a tenth of the shop)
#include "benchbare.h"
#include "benchmain.h"
#include "benchmemory.h"
#include "benchstats.h"
#include "bigset.h"
#include "core/accountset.h"
#include "core/datamodule.h"
#include "core/goodstotals.h"
#include "core/keptsummary.h"
#include "core/salesdays.h"
#include "core/session.h"
#include "core/longjob.h"
#include "ledger/opensales.h"
#include "masterdata/goodsclass.h"
#include "masterdata/import.h"
#include "platform/apppaths.h"
#include "platform/singleinstance.h"
#include "ui/gridexport.h"
#include "ui/longjobdialog.h"
#include "platform/workbook.h"
#include "shell/ui/mainform.h"
#include "app/forms.h"
#include "benchopenings.h"
#include "core/settings.h"
#include "documents/draftdocument.h"
#include "platform/clock.h"
#include "purchasing/ui/cgjh.h"
#include "system/ui/menutable.h"
#include "ui/windowentry.h"
#include "system/backup.h"
#include "system/cleanup.h"
#include "system/yearend.h"
#include <QSqlQuery>

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sqlite3.h>
#include <thread>
#include <unistd.h>

namespace {

// The longest the GUI thread went without its events while `work` ran.
struct LongworkGaps {
    QTimer timer;
    QElapsedTimer since;
    qint64 longest = 0;
    LongworkGaps()
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            longest = qMax(longest, since.restart());
        });
        since.start();
        timer.start();
    }
    double ms()
    {
        longest = qMax(longest, since.elapsed());
        return double(longest);
    }
};

// Seconds `work` took; *blocked gets the GUI thread's longest gap.
double lwTimed(const std::function<void()> &work, double *blocked = nullptr)
{
    QCoreApplication::processEvents();
    LongworkGaps gaps;
    QElapsedTimer t;
    t.start();
    work();
    const double s = t.nsecsElapsed() / 1e9;
    QCoreApplication::processEvents();
    if (blocked)
        *blocked = gaps.ms() / 1000.0;
    return s;
}

// Drops the file's pages from the page cache (they are clean: the file was
// checkpointed), so the next read comes from the disk.
void lwEvict(const QString &path)
{
    for (const QString &f : {path, path + QStringLiteral("-wal")}) {
        const int fd = ::open(QFile::encodeName(f).constData(), O_RDONLY);
        if (fd < 0)
            continue;
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

// A copy of the shop set's folder (its data/ with the set and the list) in
// a temporary folder of its own: the cached set is never opened in place.
std::unique_ptr<QTemporaryDir> lwCopyOfSet()
{
    auto dir = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("qilan-lwcopy-XXXXXX")));
    QDir(dir->path()).mkpath(QStringLiteral("data"));
    for (const char *f : {"data/jxc.mdb", "data/codeinfo.dll"})
        if (!QFile::copy(QDir(BigSet::home()).filePath(QLatin1String(f)), QDir(dir->path()).filePath(QLatin1String(f)))) {
            std::fprintf(stderr, "cannot copy %s\n", f);
            return nullptr;
        }
    return dir;
}

// A whole-file check of `path` on a worker, stopped `after` ms in: the ms
// from the stop until the worker has ended.
double lwStopLatency(const QString &path, int afterMs)
{
    AccountSet::Checker checker(path, AccountSet::Check::Quick);
    QThread *worker = QThread::create([&checker] { checker.run(); });
    worker->start();
    QThread::msleep(afterMs);
    QElapsedTimer t;
    t.start();
    checker.stop();
    worker->wait();
    delete worker;
    return t.nsecsElapsed() / 1e6;
}

double lwReadWhole(const QString &path)
{
    return lwTimed([&] {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return;
        QByteArray buf(4 << 20, Qt::Uninitialized);
        while (f.read(buf.data(), buf.size()) > 0) {
        }
    });
}

// Start-up to the main window on the set in `home`: the lock, the set opened,
// the main window made and shown (the log-in opens on it).
double lwStartOnce(const QString &home)
{
    return lwTimed([&] {
        AppPaths::setHome(home);
        SingleInstance instance(AppPaths::dataDir());
        if (instance.acquire() != SingleInstance::Outcome::Acquired)
            return;
        auto *mainForm = new TF_MainForm();
        TF_DataModule module;
        QString error;
        if (!AccountSet::openDefault(module, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return;
        }
        mainForm->show();
        QApplication::processEvents();
        delete mainForm;
    });
}

// The part of the check behind the windows that compares the kept summaries
// with their derivation, each summary timed alone (warm), on a connection
// of its own as the check's.
void lwSummariesCompared(const QString &db)
{
    std::thread([&db] {
        TF_DataModule module{TF_DataModule::ForThisThread{}};
        QString error;
        if (!module.openDatabaseFile(db, &error)) {
            std::printf("kept summaries compared: the set could not be opened: %s\n", qPrintable(error));
            return;
        }
        double all = 0;
        QString each;
        for (const KeptSummary::Comparison &c : {OpenSales::comparison(), SalesDays::comparison(),
                                                 GoodsTotals::comparison(), GoodsTotals::yearsComparison()}) {
            qint64 differing = 0;
            QElapsedTimer t;
            t.start();
            if (c.intact(module)) {
                if (!c.totalsKey.isEmpty())
                    differing = module.queryScalar(KeptSummary::differingSql(c.totalsKey, c.keptTotals, c.derivedTotals)).toLongLong();
                else
                    differing = module.queryScalar(KeptSummary::differingSql(c.key, c.kept, c.derived)).toLongLong();
            }
            const double s = t.nsecsElapsed() / 1e9;
            all += s;
            each += QStringLiteral(" | %1 %2 s (%3 differing)").arg(c.name).arg(s, 0, 'f', 2).arg(differing);
        }
        std::printf("of it, the kept summaries compared with their derivation, warm: %.2f s%s\n", all, qPrintable(each));
    }).join();
}

void lwStartup()
{
    const std::unique_ptr<QTemporaryDir> copy = lwCopyOfSet();
    if (!copy)
        return;
    const QString home = copy->path();
    const QString db = QDir(home).filePath(QStringLiteral("data/jxc.mdb"));
    std::vector<double> warm, empty;
    lwStartOnce(home);
    for (int i = 0; i < 5; ++i) {
        warm.push_back(lwStartOnce(home) * 1000);
        QTemporaryDir fresh;
        lwStartOnce(fresh.path());
        empty.push_back(lwStartOnce(fresh.path()) * 1000);
    }
    printBenchStats("start-up, shop set, warm (ms):        ", warm);
    printBenchStats("reference: an empty set's start (ms):  ", empty);
    std::printf("reference: reading the file, warm:     %.2f s\n", lwReadWhole(db));
    QString why;
    const double check = lwTimed([&] { AccountSet::validateFile(db, &why, AccountSet::Check::Quick); });
    std::printf("whole-file check with helper threads (a restore's), warm: %.2f s\n", check);
    // As the main window runs it after the log-in: one thread of its own at
    // the lowest priority, the windows idle.
    const auto behindTimed = [&] {
        return lwTimed([&] {
            AccountSet::Checker checker(db, AccountSet::Check::Quick);
            checker.setBehind([] { return false; });
            checker.setMendsSummaries(true);
            QThread *worker = QThread::create([&] { checker.run(&why); });
            worker->start();
            worker->wait();
            delete worker;
        });
    };
    const double behind = behindTimed();
    std::printf("whole-file check behind the windows (after the log-in), warm: %.2f s\n", behind);
    lwSummariesCompared(db);
    lwEvict(db);
    const double cold = lwStartOnce(home);
    lwEvict(db);
    const double coldRead = lwReadWhole(db);
    lwEvict(db);
    const double coldCheck = lwTimed([&] { AccountSet::validateFile(db, &why, AccountSet::Check::Quick); });
    lwEvict(db);
    const double coldBehind = behindTimed();
    std::printf("start-up, shop set, file not cached:   %.2f s | reference: reading the file cold %.2f s | whole-file check cold %.2f s"
                ", behind the windows %.2f s\n",
                cold, coldRead, coldCheck, coldBehind);
    // A quit right after the log-in stops the check: warm, then cold (in
    // the check's own pass, where SQLite calls no progress handler).
    const double warmStop = lwStopLatency(db, 500);
    lwEvict(db);
    const double coldStop = lwStopLatency(db, 500);
    std::printf("whole-file check stopped 0.5 s in: ended %.1f ms after the stop warm, %.1f ms cold\n", warmStop, coldStop);
}

// What the whole-file check costs beside the alternatives on the set.
void lwChecks()
{
    const std::unique_ptr<QTemporaryDir> set = lwCopyOfSet();
    if (!set)
        return;
    const QString db = QDir(set->path()).filePath(QStringLiteral("data/jxc.mdb"));
    const auto pragma = [&](const char *sql) {
        return lwTimed([&] {
            sqlite3 *c = nullptr;
            sqlite3_open_v2(QFile::encodeName(db).constData(), &c, SQLITE_OPEN_READONLY, nullptr);
            bareRead(c, sql);
            sqlite3_close(c);
        });
    };
    lwReadWhole(db);
    std::printf("checks, warm: quick_check %.2f s\n", pragma("PRAGMA quick_check(1)"));
    std::fflush(stdout);
    QString why;
    const double quick = lwTimed([&] { AccountSet::validateFile(db, &why, AccountSet::Check::Quick); });
    std::printf("checks, warm: the whole-file check (quick_check + every index against its table) %.2f s (%s)\n", quick,
                why.isEmpty() ? "ok" : qPrintable(why));
    std::fflush(stdout);
    std::printf("checks, warm: integrity_check %.2f s\n", pragma("PRAGMA integrity_check(1)"));
    std::fflush(stdout);
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copy.mdb"));
    QFile::copy(db, copy);
    const double reindex = lwTimed([&] {
        sqlite3 *c = nullptr;
        sqlite3_open(QFile::encodeName(copy).constData(), &c);
        sqlite3_exec(c, "REINDEX", nullptr, nullptr, nullptr);
        sqlite3_close(c);
    });
    std::printf("checks, warm: REINDEX of a copy %.2f s\n", reindex);
}

// A backup of the set beside it (backup.DAT in its folder); "" when the
// set or the copy failed.
QString lwBackupOf(BigAccountSet &set)
{
    if (!set.ok())
        return QString();
    const QString backup = QDir(set.home()).filePath(QStringLiteral("backup.DAT"));
    if (const Documents::PostingOutcome copied = Backup::copyDatabaseFile(set.dbPath(), backup); !copied) {
        std::fprintf(stderr, "%s\n", qPrintable(copied.error));
        return QString();
    }
    return backup;
}

void lwRestore()
{
    BigAccountSet set(BigAccountSet::Mode::Copy);
    const QString backup = lwBackupOf(set);
    if (backup.isEmpty())
        return;
    // Three runs, each beside the sqlite3 shell's .backup of the same file
    // into a new one, alternated.
    const QString bareTarget = QDir(set.home()).filePath(QStringLiteral("bare.DAT"));
    std::vector<double> restores, shells;
    Backup::Result r;
    for (int run = 0; run < 3; ++run) {
        QFile::remove(bareTarget);
        const double shell = lwTimed([&] {
            QProcess::execute(QStringLiteral("sqlite3"), {backup, QStringLiteral(".backup '%1'").arg(bareTarget)});
        });
        QFile::remove(bareTarget);
        double firstMove = -1;
        QElapsedTimer since;
        double blocked = 0;
        const double s = lwTimed([&] {
            since.start();
            const Backup::Job job = Backup::prepareRestore(backup);
            LongJob::runAndWait([&](LongJob::Context &c) {
                r = Backup::runRestore(job, [&](int percent) {
                    if (percent > 0 && firstMove < 0)
                        firstMove = since.elapsed() / 1000.0;
                    c.progress(percent, 100);
                });
                return QString();
            });
            r = Backup::finishRestore(job, r);
        }, &blocked);
        restores.push_back(s);
        shells.push_back(shell);
        std::printf("restore: %.2f s (%s), bar first moved at %.2f s, window blocked %.2f s | reference: sqlite3 .backup %.2f s "
                    "| ratio %.2f\n",
                    s, r.ok ? "ok" : qPrintable(r.error), firstMove, blocked, shell, s / shell);
        std::fflush(stdout);
    }
    std::printf("restore, median of 3: %.2f s | sqlite3 .backup %.2f s | ratio %.2f\n", benchStats(restores).median,
                benchStats(shells).median, benchStats(restores).median / benchStats(shells).median);
    std::fflush(stdout);

    // Soon after the log-in: the main window's whole-file check reads the
    // set on its worker when the restore closes it.
    set.dm().execSql(QStringLiteral("insert into jxc_log (log_note) values ('after the log-in')"));
    AccountSet::Checker checker(set.dbPath(), AccountSet::Check::Quick);
    bool sound = true;
    QThread *worker = QThread::create([&] { sound = checker.run(); });
    worker->start(QThread::LowPriority);
    QThread::msleep(300);
    double blocked = 0;
    const double soon = lwTimed([&] {
        const Backup::Job job = Backup::prepareRestore(backup);
        LongJob::runAndWait([&](LongJob::Context &c) {
            r = Backup::runRestore(job, [&](int percent) { c.progress(percent, 100); });
            return QString();
        });
        r = Backup::finishRestore(job, r);
    }, &blocked);
    const bool ended = worker->wait(0);
    worker->wait();
    delete worker;
    std::printf("restore 0.3 s after the log-in's check began: %.2f s (%s), window blocked %.2f s; the check %s\n", soon,
                r.ok ? "ok" : qPrintable(r.error), blocked,
                ended ? (checker.wasStopped() ? "was stopped before the set closed" : "had ended")
                      : "still ran after the restore");
}

// The restore's two halves alone beside the sqlite3 shell's .backup, three
// runs alternated: the whole-file check of the backup (as a restore runs it,
// with its helper threads) and the copy of its bytes into a new file forced
// to disk; then SQLite's quick_check alone once.
void lwRestoreParts()
{
    BigAccountSet set(BigAccountSet::Mode::Copy);
    const QString backup = lwBackupOf(set);
    if (backup.isEmpty())
        return;
    const QString target = QDir(set.home()).filePath(QStringLiteral("target.DAT"));
    std::vector<double> checks, copies, shells;
    for (int run = 0; run < 3; ++run) {
        QFile::remove(target);
        const double shell = lwTimed([&] {
            QProcess::execute(QStringLiteral("sqlite3"), {backup, QStringLiteral(".backup '%1'").arg(target)});
        });
        QFile::remove(target);
        QString why;
        bool sound = false;
        const double check = lwTimed([&] { sound = AccountSet::validateFile(backup, &why, AccountSet::Check::Quick); });
        bool copiedOk = false;
        const double copy = lwTimed([&] { copiedOk = bool(Backup::copyDatabaseFile(backup, target)); });
        QFile::remove(target);
        shells.push_back(shell);
        checks.push_back(check);
        copies.push_back(copy);
        std::printf("restore's parts: check %.2f s (%s), copy %.2f s (%s) | reference: sqlite3 .backup %.2f s\n", check,
                    sound ? "sound" : qPrintable(why), copy, copiedOk ? "ok" : "failed", shell);
        std::fflush(stdout);
    }
    std::printf("restore's parts, median of 3: check %.2f s, copy %.2f s | sqlite3 .backup %.2f s\n",
                benchStats(checks).median, benchStats(copies).median, benchStats(shells).median);
    sqlite3 *c = nullptr;
    sqlite3_open_v2(QFile::encodeName(backup).constData(), &c, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_exec(c, "PRAGMA cache_size=2000", nullptr, nullptr, nullptr);
    const double quick = lwTimed([&] { sqlite3_exec(c, "PRAGMA quick_check(1)", nullptr, nullptr, nullptr); });
    sqlite3_close(c);
    std::printf("restore's parts: SQLite's quick_check alone %.2f s\n", quick);
}

// sqlite3's own compaction of a file: `sqlite3 file VACUUM`, a fresh
// connection with its default settings, its log folded in as it closes.
double lwBareVacuum(const QString &path)
{
    return lwTimed([&] {
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        sqlite3_exec(db, "VACUUM", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    });
}

// The reference of a deletion that compacts the file: the same statements
// bare (the rows read, then the deletions, with the page cache the
// program's postings have) and committed on a copy of the checkpointed
// file, then sqlite3's VACUUM of that copy. Seconds of each in *statements and *vacuum.
void lwBareThenVacuum(const QString &path, const QStringList &reads, const QStringList &writes, double *statements,
                      double *vacuum)
{
    const QString copy = path + QStringLiteral(".bare");
    QFile::remove(copy);
    QFile::copy(path, copy);
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(copy).constData(), &db);
    sqlite3_exec(db, "PRAGMA cache_size=-16384", nullptr, nullptr, nullptr);
    // Closing folds the deletions' log into the file (the program's job does
    // that within its compaction).
    *statements = lwTimed([&] {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const QString &sql : reads)
            bareRead(db, sql.toUtf8().constData());
        for (const QString &sql : writes)
            sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    });
    *vacuum = lwBareVacuum(copy);
    for (const QString &f : {copy, copy + QStringLiteral("-wal"), copy + QStringLiteral("-shm")})
        QFile::remove(f);
}

double lwMib(const QString &path)
{
    return (QFileInfo(path).size() + QFileInfo(path + QStringLiteral("-wal")).size()) / 1048576.0;
}

// Runs the long job, with the time to its compaction stage in *committed.
LongJob::Outcome lwRunTimed(LongJob::Work work, double *committed)
{
    QElapsedTimer t;
    t.start();
    LongJob job(std::move(work));
    QObject::connect(&job, &LongJob::stageChanged, [&](const QString &stage) {
        if (stage.contains(QStringLiteral("压缩")))
            *committed = t.elapsed() / 1000.0;
    });
    QEventLoop loop;
    QObject::connect(&job, &LongJob::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    return job.outcome();
}

// A deletion that compacts the file after its commit, beside its reference
// (the same statements bare, then sqlite3's VACUUM).
void lwCompactingJob(BigAccountSet &set, const char *what, const QStringList &reads, const QStringList &writes,
                     const std::function<LongJob::Work()> &job)
{
    double bare = 0, vacuum = 0;
    lwBareThenVacuum(set.dbPath(), reads, writes, &bare, &vacuum);
    const double before = lwMib(set.dbPath());
    double committed = 0, blocked = 0;
    LongJob::Outcome o;
    benchResetPeak();
    const double base = benchPeakMib();
    const double s = lwTimed([&] { o = lwRunTimed(job(), &committed); }, &blocked);
    const double peak = benchPeakMib();
    set.dm().checkpoint(true);
    std::printf("%s: %.2f s (%s; committed at %.2f s, compacted in %.2f s), window blocked %.2f s, file %.0f -> %.0f MiB, "
                "peak memory %.0f MiB (%.0f before; page cache %lld MiB) "
                "| reference: the same statements bare %.2f s + sqlite3 VACUUM %.2f s = %.2f s | ratio %.2f (to the "
                "commit %.2f, compaction %.2f)\n",
                what, s, o.ok() ? "ok" : qPrintable(o.message), committed, s - committed, blocked, before,
                lwMib(set.dbPath()), peak, base, LongJob::largeCacheKib() / 1024, bare, vacuum, bare + vacuum,
                s / (bare + vacuum), committed / bare, (s - committed) / vacuum);
    std::fflush(stdout);
}

void lwYearEndAndCleanup(bool yearEnd, bool cleanup, bool withoutYearTotals = false)
{
    BigAccountSet set(BigAccountSet::Mode::Copy);
    if (!set.ok())
        return;
    editSession().operatorRole = QStringLiteral("100001");
    if (withoutYearTotals) {
        // The set as it was before the totals per year: nothing keeps their
        // table, and the jobs leave it alone.
        QStringList triggers;
        for (QSqlQuery q = set.dm().openSelect(QStringLiteral("select name from sqlite_master where type='trigger' "
                                                              "and name like 'tr_spnhz_%'"));
             q.next();)
            triggers << q.value(0).toString();
        for (const QString &t : std::as_const(triggers))
            set.dm().execSql(QStringLiteral("drop trigger ") + t);
        std::printf("without the per-line year totals (%lld triggers dropped):\n", qlonglong(triggers.size()));
    }
    std::printf("totals per year kept by their triggers: %s\n", GoodsTotals::yearsIntact(set.dm()) ? "yes" : "no");
    set.dm().checkpoint(true);
    if (yearEnd) {
        const QString y = QStringLiteral("'2024'");
        const QStringList reads{
            "select j_yfje from jxc_jhd where substr(j_jhrq,1,4)=" + y,
            "select a.jh_sl from jxc_jhsp a,jxc_jhd b where a.j_sn=b.j_sn and substr(b.j_jhrq,1,4)=" + y,
            "select ls_yfje from jxc_lsxsd where substr(ls_xsrq,1,4)=" + y,
            "select a.ls_sl from jxc_lsxssp a,jxc_lsxsd b where a.gl_djh=b.gl_djh and substr(b.ls_xsrq,1,4)=" + y};
        const QStringList writes{
            "delete from jxc_jhsp where j_sn in (select j_sn from jxc_jhd where substr(j_jhrq,1,4)=" + y + ")",
            "delete from jxc_jhd where substr(j_jhrq,1,4)=" + y,
            "delete from jxc_lsxssp where gl_djh in (select gl_djh from jxc_lsxsd where substr(ls_xsrq,1,4)=" + y + ")",
            "delete from jxc_lsxsd where substr(ls_xsrq,1,4)=" + y,
            "delete from jxc_goodslist where substr(gl_kdrq,1,4)=" + y};
        lwCompactingJob(set, "year-end 2024", reads, writes, [] { return YearEnd::closeYearJob(2024); });
    }
    if (cleanup) {
        const QString from = QStringLiteral("'2023-01-01'"), to = QStringLiteral("'2023-06-30 23:59:59'");
        const QStringList writes{
            "delete from jxc_jhsp where j_sn in (select j_sn from jxc_jhd where j_jhrq>=" + from + " and j_jhrq<=" + to + ")",
            "delete from jxc_jhd where j_jhrq>=" + from + " and j_jhrq<=" + to,
            "delete from jxc_lsxssp where gl_djh in (select gl_djh from jxc_lsxsd where ls_xsrq>=" + from + " and ls_xsrq<=" + to + ")",
            "delete from jxc_lsxsd where ls_xsrq>=" + from + " and ls_xsrq<=" + to,
            "delete from jxc_goodslist where gl_kdrq>=" + from + " and gl_kdrq<=" + to,
            "delete from jxc_tempyyfx where yy_rq>=" + from + " and yy_rq<=" + to};
        lwCompactingJob(set, "clean-up of 2023-01-01..06-30", {}, writes, [] {
            return Cleanup::runJob(Cleanup::Mode::Period, QDate(2023, 1, 1), QDate(2023, 6, 30));
        });
        const double before = lwMib(set.dbPath());
        double committed = 0, blocked = 0;
        LongJob::Outcome o;
        benchResetPeak();
        const double s = lwTimed([&] { o = lwRunTimed(Cleanup::runJob(Cleanup::Mode::KeepBasics), &committed); }, &blocked);
        const double peak = benchPeakMib();
        set.dm().checkpoint(true);
        std::printf("clean-up of every business table: %.2f s (%s; committed at %.2f s, compacted in %.2f s), window blocked "
                    "%.2f s, file %.0f -> %.0f MiB, peak memory %.0f MiB\n",
                    s, o.ok() ? "ok" : qPrintable(o.message), committed, s - committed, blocked, before, lwMib(set.dbPath()),
                    peak);
    }
}

// The import template's 11 columns with `rows` goods in a workbook at `path`,
// each with its own code (a class numbers at most 9,999 goods by itself).
void lwWriteGoodsWorkbook(const QString &path, int rows)
{
    WorkbookStream out;
    out.open(path);
    out.addSheet(QStringLiteral("商品信息模板"), {"商品编号", "商品名称", "商品条码", "单位", "产品规格", "颜色", "最低库存",
                                                "预设进价", "预设售价", "生产厂商", "备注"});
    for (int i = 0; i < rows; ++i)
        out.addRow({QStringLiteral("D%1").arg(i, 7, 10, QLatin1Char('0')), QStringLiteral("导入商品%1").arg(i), QString::number(6950000000000LL + i),
                    QStringLiteral("件"), QStringLiteral("规格%1").arg(i % 200), QString(), i % 10, 12.5, 20,
                    QStringLiteral("厂商"), QString()});
    out.close();
}

void lwGoodsImport(int rows)
{
    BigAccountSet set(BigAccountSet::Mode::Copy);
    if (!set.ok())
        return;
    const QString path = QDir(set.home()).filePath(QStringLiteral("商品信息模板.xlsx"));
    lwWriteGoodsWorkbook(path, rows);
    const GoodsClass::Outcome cls = GoodsClass::create(1, QStringLiteral("导入配件"));
    GoodsClass::Node node;
    GoodsClass::find(cls.cid, &node);
    Import::Session session(Import::Target::Goods);
    session.setGoodsClass({node.cid, node.sn, node.name});
    session.setAutoNumber(false);
    const QString db = set.dbPath();
    double readS = 0, stageS = 0, importS = 0, blocked = 0, worst = 0;
    Import::Session::Outcome out;
    const auto step = [&](const std::function<QString(LongJob::Context &)> &work) {
        const double s = lwTimed([&] {
            const LongJob::Outcome o = LongJob::runAndWait([&](LongJob::Context &c) {
                c.openAccountSet(db);
                return work(c);
            });
            if (!o.ok())
                std::fprintf(stderr, "import: %s\n", qPrintable(o.message));
        }, &blocked);
        worst = qMax(worst, blocked);
        return s;
    };
    readS = step([&](LongJob::Context &c) { return session.openWorkbook(path, &c).error; });
    stageS = step([&](LongJob::Context &c) { return session.stage(true, &c).error; });
    importS = step([&](LongJob::Context &c) {
        out = session.importRows(&c);
        return out.ok ? QString() : out.error;
    });
    std::printf("goods import of %d rows x 11 columns: %.2f s (read %.2f, stage %.2f, import %.2f; %d imported), "
                "window blocked %.2f s at the most\n",
                rows, readS + stageS + importS, readS, stageS, importS, out.summary.imported, worst);
}

void lwGoodsExport()
{
    BigAccountSet set;
    if (!set.ok())
        return;
    const QString sql = QStringLiteral("select g_sn,g_name,g_sptm,dw_name,gg_name,g_jj,g_sj,g_kc from jxc_goods order by g_sn");
    QueryModel *model = set.dm().openQuery(QStringLiteral("Q_BenchExport"), sql);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("商品.xlsx"));
    double blocked = 0;
    QString error;
    bool ok = false;
    const double s = lwTimed([&] { ok = GridExport::toXlsx(*model, path, &error); }, &blocked);
    const QString csv = dir.filePath(QStringLiteral("goods.csv.gz"));
    const double reference = lwTimed([&] {
        QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("sqlite3 -csv '%1' '%2' | gzip > '%3'")
                                                                             .arg(set.dbPath(), sql, csv)});
    });
    std::printf("goods export of %d rows: %.2f s (%s, %.1f MiB), window blocked %.2f s | reference: sqlite3 -csv | gzip %.2f s "
                "| ratio %.2f\n",
                model->rowCount(), s, ok ? "ok" : qPrintable(error), QFileInfo(path).size() / 1048576.0, blocked, reference,
                s / reference);
}

// Saves the progress window and the whole screen `after` ms from now.
void lwShootLater(const QString &dir, const QString &name, int after)
{
    QTimer::singleShot(after, [dir, name] {
        if (QWidget *w = QApplication::activeModalWidget())
            w->grab().save(QDir(dir).filePath(name + QStringLiteral("-window.png")));
        if (QScreen *screen = QApplication::primaryScreen())
            screen->grabWindow(0).save(QDir(dir).filePath(name + QStringLiteral("-screen.png")));
    });
}

void lwShots()
{
    const QString dir = qEnvironmentVariable("QILAN_SHOTS");
    if (dir.isEmpty() || !QDir().mkpath(dir)) {
        std::fprintf(stderr, "shots: QILAN_SHOTS=<folder> names where the pictures go\n");
        return;
    }
    BigAccountSet set(BigAccountSet::Mode::Copy);
    if (!set.ok())
        return;
    editSession().operatorRole = QStringLiteral("100001");
    lwShootLater(dir, QStringLiteral("longjob-yearend"), 1500);
    LongJob::Outcome o = TF_LongJobDialog::run(nullptr, QStringLiteral("年终结算"), YearEnd::closeYearJob(2024));
    std::printf("shots: year-end %s\n", o.ok() ? "ok" : qPrintable(o.message));
    const QString path = QDir(set.home()).filePath(QStringLiteral("商品信息模板.xlsx"));
    lwWriteGoodsWorkbook(path, 100000);
    Import::Session session(Import::Target::Goods);
    lwShootLater(dir, QStringLiteral("longjob-import"), 500);
    const QString db = set.dbPath();
    o = TF_LongJobDialog::run(nullptr, QStringLiteral("商品信息导入"), [&](LongJob::Context &job) {
        job.stage(QStringLiteral("正在读取Excel文件，请稍候……"));
        job.openAccountSet(db);
        return session.openWorkbook(path, &job).error;
    });
    std::printf("shots: import's reading %s; pictures in %s\n", o.ok() ? "ok" : qPrintable(o.message), qPrintable(dir));
}

} // namespace

// ---- the first minutes after the log-in --------------------------------

// Runs the events for `ms` without spinning.
void lwIdle(qint64 ms)
{
    if (ms <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(int(ms), &loop, &QEventLoop::quit);
    loop.exec();
}

// Whether the main window's whole-file check still runs: the window's
// heartbeat for it (a 20 ms timer) stands while it does.
bool lwCheckRunning(TF_MainForm &main)
{
    for (QTimer *t : main.findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly))
        if (t->interval() == 20 && t->isActive())
            return true;
    return false;
}

// The time from a window's entry to its first screen (shown, its posted
// events through); the window is then closed, and any it opens at once.
double lwFirstScreen(const std::function<void()> &entry)
{
    double first = -1;
    QElapsedTimer t;
    const Windows::OpenHook previous = Windows::setOpenHook([&](QDialog *w) {
        if (first < 0) {
            QApplication::processEvents();
            first = t.nsecsElapsed() / 1e6;
        }
        w->reject();
    });
    t.start();
    entry();
    Windows::setOpenHook(previous);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return first;
}

int lwGoodsOf(int run, int i) { return int((qint64(run) * 7919 + qint64(i) * 577) % BigSet::scale().goods); }

// A 500-line receipt saved in the receipt window (the save below the
// operator's "是": checks, posting, the next receipt shown), then the same
// rows written by bare prepared statements on `bare` in one transaction:
// the ms of each.
std::pair<double, double> lwReceiptSave(int run, sqlite3 *bare)
{
    const int lines = 500;
    double save = -1, bareMs = -1;
    // Both write through the log: each starts from a folded-in one.
    dm().checkpoint();
    whileBenchOpen<TF_Cgjh>([] { TF_Cgjh::open(nullptr); }, [&](TF_Cgjh *form) {
        QApplication::processEvents();
        {
            Documents::DraftDocument draft(Documents::Kind::PurchaseReceipt);
            draft.resume(form->number(), form->dateCg->date());
            Transaction tx;
            for (int i = 0; i < lines; ++i) {
                Documents::DocumentLine l;
                l.goodsSn = BigSet::goodsSn(lwGoodsOf(run, i));
                l.price = Money::fromString(QStringLiteral("5.37"));
                l.quantity = Money::fromInt(2);
                draft.addLine(l);
            }
            tx.commit();
        }
        form->reloadLines();
        QElapsedTimer t;
        t.start();
        if (form->save())
            save = t.nsecsElapsed() / 1e6;
        QApplication::processEvents();
    });
    dm().checkpoint();
    QElapsedTimer t;
    t.start();
    sqlite3_exec(bare, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    const QByteArray number = "BARE" + QByteArray::number(run);
    const char *const sql[] = {
        "insert into jxc_jhsp (j_sn,g_sn,a_name,jh_dj,jh_sl,jh_zje) values (?1,?2,'admin',5.37,2,10.74)",
        ("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_zje,ck_sn,ghs_sn) "
         "values ('cj',?1,'2024-12-31',?2,5.37,2,10.74,'100001','100001')"),
        "update jxc_kcsp set kc_cbj=5.37,kc_sl=kc_sl+2 where ck_sn='100001' and g_sn=?2 and ?1 is not null",
        "update jxc_goods set g_pjjj=5.37,g_kc=g_kc+2,g_cgpl=g_cgpl+1,g_scjj=5.37 where g_sn=?2 and ?1 is not null",
    };
    std::vector<sqlite3_stmt *> st;
    for (const char *q : sql) {
        st.push_back(nullptr);
        sqlite3_prepare_v2(bare, q, -1, &st.back(), nullptr);
    }
    sqlite3_stmt *head = nullptr;
    sqlite3_prepare_v2(bare, "insert into jxc_jhd (j_sn,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje) values (?,'100001','100001','2024-12-31',0,0)",
                       -1, &head, nullptr);
    sqlite3_bind_text(head, 1, number.constData(), -1, SQLITE_STATIC);
    sqlite3_step(head);
    sqlite3_finalize(head);
    for (int i = 0; i < lines; ++i) {
        const QByteArray sn = BigSet::goodsSn(lwGoodsOf(run, i)).toUtf8();
        for (sqlite3_stmt *s : st) {
            sqlite3_bind_text(s, 1, number.constData(), -1, SQLITE_STATIC);
            sqlite3_bind_text(s, 2, sn.constData(), -1, SQLITE_STATIC);
            sqlite3_step(s);
            sqlite3_reset(s);
        }
    }
    for (sqlite3_stmt *s : st)
        sqlite3_finalize(s);
    if (sqlite3_exec(bare, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
        bareMs = t.nsecsElapsed() / 1e6;
    return {save, bareMs};
}

// The slow windows and a 500-line receipt save 1 s after the log-in on the
// main window (its whole-file check running behind the windows) and 15 s
// after (the check ended), on a copy of the set; each round logs in afresh.
// Rounds warm, then one with the file out of the page cache at the log-in.
void lwAfterLogin()
{
    const std::unique_ptr<QTemporaryDir> home = lwCopyOfSet();
    if (!home)
        return;
    AppPaths::setHome(home->path());
    const QString db = QDir(home->path()).filePath(QStringLiteral("data/jxc.mdb"));
    TF_DataModule module;
    QString error;
    if (!AccountSet::openDefault(module, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return;
    }
    registerAllForms();
    Clock::freezeAt(QDateTime(QDate(2024, 12, 15), QTime(14, 0)));
    editSettings().params.autoPrintDoc = false;
    dm().execSql(QStringLiteral("insert into jxc_user (u_sn,u_name,u_cg,u_xs,u_kc,u_cgpl,u_xspl,u_tc) select '100002','张采购',1,0,0,0,0,0 "
                                "where not exists (select 1 from jxc_user where u_cg=1 and u_name<>'')"));
    const QStringList names{QStringLiteral("批发销售"), QStringLiteral("前台销售"), QStringLiteral("销售单据查询"),
                            QStringLiteral("商品销售统计"), QStringLiteral("往来账务"), QStringLiteral("财务报表")};
    QList<std::function<void()>> entries;
    for (const QString &name : names)
        for (const MenuTable::Item &i : MenuTable::items())
            if (i.caption == name || i.windowCaption == name) {
                entries << [w = i.window, c = i.windowCaption.isEmpty() ? i.caption : i.windowCaption] {
                    MenuTable::open(w, c, nullptr);
                };
                break;
            }
    sqlite3 *bare = nullptr;
    sqlite3_open_v2(QFile::encodeName(db).constData(), &bare, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(bare, 5000);
    sqlite3_exec(bare, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    // A box is answered "是" (or closed) as soon as it shows; a window that
    // opens by itself (the start-up windows) is closed at once.
    QTimer boxes;
    QObject::connect(&boxes, &QTimer::timeout, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            if (QAbstractButton *yes = box->button(QMessageBox::Yes))
                yes->click();
            else
                box->close();
        }
    });
    boxes.start(5);
    const Windows::OpenHook closeAll = Windows::setOpenHook([](QDialog *w) { w->reject(); });
    // Round 0 warms the process up (the first opening of each window costs
    // more) and is not counted.
    const int warmRounds = 3;
    std::vector<double> soon[6], later[6], saveSoon, bareSoon, saveLater, bareLater, checkEnds;
    for (int round = 0; round <= warmRounds + 1; ++round) {
        const bool cold = round == warmRounds + 1, counted = round > 0 && !cold;
        dm().checkpoint(true);
        if (cold)
            lwEvict(db);
        auto *main = new TF_MainForm();
        QTimer::singleShot(0, [] {
            if (QWidget *login = QApplication::activeModalWidget())
                if (auto *ok = login->findChild<QPushButton *>(QStringLiteral("btnOK")))
                    ok->click();
        });
        if (!main->start() || !lwCheckRunning(*main)) {
            std::fprintf(stderr, "the log-in did not start the check\n");
            delete main;
            break;
        }
        QElapsedTimer since;
        since.start();
        double checkEnded = -1;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (checkEnded < 0 && !lwCheckRunning(*main))
                checkEnded = since.elapsed() / 1000.0;
        });
        watch.start(50);
        lwIdle(1000 - since.elapsed());
        QString line = QStringLiteral("%1 round %2, 1 s after the log-in:").arg(cold ? QStringLiteral("cold") : QStringLiteral("warm")).arg(round + 1);
        for (int k = 0; k < entries.size(); ++k) {
            const double at = since.elapsed() / 1000.0;
            const bool running = lwCheckRunning(*main);
            const double ms = lwFirstScreen(entries[k]);
            if (counted)
                soon[k].push_back(ms);
            line += QStringLiteral(" %1 %2 ms (at %3 s%4)").arg(names[k]).arg(ms, 0, 'f', 1).arg(at, 0, 'f', 1)
                        .arg(running ? QString() : QStringLiteral(", check ended"));
        }
        const bool savingWithCheck = lwCheckRunning(*main);
        const auto [save1, bare1] = lwReceiptSave(round * 2, bare);
        line += QStringLiteral("; receipt save %1 ms, bare %2 ms%3").arg(save1, 0, 'f', 1).arg(bare1, 0, 'f', 1)
                    .arg(savingWithCheck ? QString() : QStringLiteral(" (check ended)"));
        std::printf("%s\n", qPrintable(line));
        std::fflush(stdout);
        lwIdle(15000 - since.elapsed());
        line = QStringLiteral("  15 s after%1:").arg(lwCheckRunning(*main) ? QStringLiteral(" (check running)") : QString());
        for (int k = 0; k < entries.size(); ++k) {
            const double ms = lwFirstScreen(entries[k]);
            if (counted)
                later[k].push_back(ms);
            line += QStringLiteral(" %1 %2 ms").arg(names[k]).arg(ms, 0, 'f', 1);
        }
        const auto [save2, bare2] = lwReceiptSave(round * 2 + 1, bare);
        line += QStringLiteral("; receipt save %1 ms, bare %2 ms").arg(save2, 0, 'f', 1).arg(bare2, 0, 'f', 1);
        // A check still running is waited for (up to 10 minutes), for its time.
        while (checkEnded < 0 && since.elapsed() < 600000)
            lwIdle(100);
        line += QStringLiteral("; the check ended %1 s after the log-in").arg(checkEnded, 0, 'f', 1);
        std::printf("%s\n", qPrintable(line));
        std::fflush(stdout);
        if (counted) {
            saveSoon.push_back(save1);
            bareSoon.push_back(bare1);
            saveLater.push_back(save2);
            bareLater.push_back(bare2);
            checkEnds.push_back(checkEnded);
        }
        delete main;
    }
    Windows::setOpenHook(closeAll);
    std::printf("warm, medians of %d log-ins after one to warm up: first screen 1 s after the log-in (check running) / 15 s after (check ended):\n",
                warmRounds);
    for (int k = 0; k < names.size(); ++k) {
        const double a = benchStats(soon[k]).median, b = benchStats(later[k]).median;
        std::printf("  %s %.1f / %.1f ms, ratio %.2f\n", qPrintable(names[k]), a, b, a / b);
    }
    std::printf("  500-line receipt save 1 s after: %.1f ms, its bare statements %.1f ms, ratio %.2f; 15 s after: %.1f ms, "
                "bare %.1f ms, ratio %.2f\n",
                benchStats(saveSoon).median, benchStats(bareSoon).median,
                benchStats(saveSoon).median / benchStats(bareSoon).median, benchStats(saveLater).median,
                benchStats(bareLater).median, benchStats(saveLater).median / benchStats(bareLater).median);
    std::printf("  the check ended %.1f s after the log-in (median)\n", benchStats(checkEnds).median);
    sqlite3_close(bare);
}

QILAN_BENCH_MAIN(bench_longwork)
{
    QApplication app(argc, argv);
    QStringList sections = app.arguments().mid(1);
    if (sections.isEmpty())
        sections = {"startup", "restore", "yearend", "cleanup", "import", "export"};
    if (!BigSet::ensure())
        return 1;
    for (const QString &s : sections) {
        if (s == QLatin1String("startup"))
            lwStartup();
        else if (s == QLatin1String("restore"))
            lwRestore();
        else if (s == QLatin1String("yearend"))
            lwYearEndAndCleanup(true, sections.contains(QLatin1String("cleanup")));
        else if (s == QLatin1String("cleanup") && !sections.contains(QLatin1String("yearend")))
            lwYearEndAndCleanup(false, true);
        else if (s == QLatin1String("import"))
            lwGoodsImport(int(100000 * BigSet::scale().factor));
        else if (s == QLatin1String("export"))
            lwGoodsExport();
        else if (s == QLatin1String("noyeartotals"))
            lwYearEndAndCleanup(true, true, true);
        else if (s == QLatin1String("checks"))
            lwChecks();
        else if (s == QLatin1String("restoreparts"))
            lwRestoreParts();
        else if (s == QLatin1String("shots"))
            lwShots();
        else if (s == QLatin1String("afterlogin"))
            lwAfterLogin();
        std::fflush(stdout);
    }
    return 0;
}
