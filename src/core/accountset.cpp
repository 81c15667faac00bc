#include "core/accountset.h"

#include "core/connections.h"
#include "core/datamodule.h"
#include "core/keptsummaries.h"
#include "core/schema.h"
#include "platform/apppaths.h"
#include "platform/fileops.h"

#include <QLoggingCategory>
#include <QCryptographicHash>
#include <QScopeGuard>
#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <algorithm>
#include <cmath>
#include <functional>
#include <sqlite3.h>

Q_LOGGING_CATEGORY(lcAccountSet, "qilan.accountset")

namespace AccountSet {

QString dbPasswordText()
{
    static const char *const builtIn = "pwm417";
    const QString configured = qEnvironmentVariable("QILAN_ZT_DBPWD");
    return configured.isEmpty() ? QString::fromLatin1(builtIn) : configured;
}

static void removeDatabaseFiles(const QString &path)
{
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

QString folderProblem(const QString &dir, qint64 minFreeBytes)
{
    const QString shown = QDir::toNativeSeparators(QDir(dir).absolutePath());
    QDir().mkpath(dir);
    QFile probe(QDir(dir).filePath(QStringLiteral(".qilan-write-test")));
    const bool writable = probe.open(QIODevice::WriteOnly) && probe.write("x", 1) == 1 && probe.flush();
    probe.close();
    probe.remove();
    const QStorageInfo disk(dir);
    if (disk.isValid() && disk.bytesAvailable() >= 0 && disk.bytesAvailable() < minFreeBytes)
        return QStringLiteral("磁盘空间不足：数据文件夹“%1”所在的磁盘只剩%2 KB，请腾出磁盘空间后再启动。")
            .arg(shown).arg(disk.bytesAvailable() / 1024);
    if (!writable)
        return QStringLiteral("数据文件夹“%1”不能写入（只读、无权限或磁盘已满），请检查后再启动。").arg(shown);
    return QString();
}

void removeLeftovers(const QString &dir)
{
    FileOps::clearLeftoverParts(QDir(dir).filePath(QLatin1String(DefaultFile)));
    const QDir d(dir);
    const QStringList names = d.entryList({QStringLiteral("*") + QLatin1String(NewSuffix) + QStringLiteral("*"),
                                           QStringLiteral("*.DAT.tmp*")},
                                          QDir::Files | QDir::Hidden);
    for (const QString &name : names)
        QFile::remove(d.filePath(name));
}

namespace {

// Makes a new database at `path` under its scratch name and renames it into
// place only when `fill` has completed, so a crash part-way leaves no
// half-made file under the real name (the scratch is removed at the next
// start).
bool createComplete(const QString &path, const std::function<bool(const QString &tmp, QString *why)> &fill,
                    QString *why)
{
    const QString tmp = FileOps::partOf(path);
    removeDatabaseFiles(tmp);
    if (!fill(tmp, why)) {
        removeDatabaseFiles(tmp);
        return false;
    }
    if (!FileOps::renameDurably(tmp, path, why)) {
        removeDatabaseFiles(tmp);
        return false;
    }
    return true;
}

}

namespace {

QList<AddedStep> &addedSteps()
{
    static QList<AddedStep> steps;
    return steps;
}

constexpr qint64 bitOf(int step)
{
    return qint64(1) << step;
}

// The core's own steps, each its bits: a registry changed later gives each
// a bit more, never one given before, and ShapeOfTheSteps the digest its
// steps then bring a set to.
constexpr qint64 TablesSteps = bitOf(0) | bitOf(3);
constexpr qint64 IndexesSteps = bitOf(1) | bitOf(4);
constexpr QLatin1StringView ShapeOfTheSteps("0623d1cfb9a71874");

// The registry's tables and indexes, digested.
QByteArray registryShape()
{
    QCryptographicHash digest(QCryptographicHash::Sha1);
    for (const Schema::Table &t : Schema::tables()) {
        digest.addData(Schema::createTableSql(t).toUtf8());
        for (const QString &ix : Schema::createIndexSql(t))
            digest.addData(ix.toUtf8());
    }
    return digest.result().toHex().left(16);
}

// The steps the set has been through (0: a set of an earlier build, which
// kept no record).
qint64 stepsRecorded(TF_DataModule &dm)
{
    return dm.queryScalar(QStringLiteral("pragma user_version")).toLongLong();
}

// Adds `steps` to the set's record, in the caller's transaction.
void record(TF_DataModule &dm, qint64 steps)
{
    const qint64 now = stepsRecorded(dm);
    if ((now | steps) != now)
        dm.execSql(QStringLiteral("pragma user_version=%1").arg(now | steps));
}

void recordEveryStep(TF_DataModule &dm)
{
    qint64 steps = TablesSteps | IndexesSteps;
    for (const AddedStep &a : std::as_const(addedSteps()))
        steps |= bitOf(a.bit);
    record(dm, steps);
}

}

void addBringUpStep(const AddedStep &step)
{
    Q_ASSERT(step.bit >= 0 && step.bit < 31 && !((TablesSteps | IndexesSteps) & bitOf(step.bit)));
    QList<AddedStep> &steps = addedSteps();
    for (AddedStep &s : steps)
        if (s.named == step.named) {
            s = step;
            return;
        }
    Q_ASSERT(std::none_of(steps.cbegin(), steps.cend(), [&step](const AddedStep &s) { return s.bit == step.bit; }));
    steps << step;
}

bool stepsKnowTheRegistry()
{
    static const bool known = registryShape() == ShapeOfTheSteps;
    return known;
}

bool waitsFor(TF_DataModule &dm, int bit)
{
    if (const qint64 recorded = stepsRecorded(dm))
        return !(recorded & bitOf(bit));
    for (const AddedStep &a : std::as_const(addedSteps()))
        if (a.bit == bit)
            return !a.doneByShape || !a.doneByShape(dm);
    return true;
}

bool openForLogIn(TF_DataModule &dm, QString *error)
{
    Schema::registerBitColumns();
    const QString dir = AppPaths::dataDir();
    const QString path = QDir(dir).filePath(QLatin1String(DefaultFile));
    const QString listPath = QDir(dir).filePath(QLatin1String(ListFile));
    const auto fail = [&](const QString &file, const QString &why) {
        qCWarning(lcAccountSet, "%s",
                  qPrintable(QStringLiteral("帐套数据库不能打开（文件：%1，原因：%2）").arg(file, why)));
        if (error)
            *error = QStringLiteral("无法打开帐套数据库“%1”：%2").arg(QDir::toNativeSeparators(file), why);
        return false;
    };
    // A full disk or a read-only folder makes every check below fail; saying
    // "damaged" then would invite a restore over good data.
    if (const QString problem = folderProblem(dir); !problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    removeLeftovers(dir);

    QString why;
    if (QFile::exists(path)) {
        // The whole-file check runs on a worker once the main window is up.
        if (!validateFile(path, &why, Check::Open))
            return fail(path, why);
    } else {
        const bool made = createComplete(path, [&](const QString &tmp, QString *whyNot) {
            if (!dm.openDatabaseFile(tmp, whyNot))
                return false;
            try {
                Schema::createAllTables(dm);
                recordEveryStep(dm);
            } catch (const DbError &e) {
                *whyNot = e.message();
                dm.disconnectDatabase();
                return false;
            }
            dm.disconnectDatabase();
            return true;
        }, &why);
        if (!made)
            return fail(path, why);
    }
    if (!dm.openDatabaseFile(path, &why))
        return fail(path, why);

    if (!QFile::exists(listPath)) {
        const bool made = createComplete(listPath, [&](const QString &tmp, QString *whyNot) {
            // The list's own connection name, on the file being made.
            bool ok = false;
            {
                QSqlDatabase list = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), TF_DataModule::connectionNameZT());
                list.setDatabaseName(tmp);
                if (!list.open()) {
                    *whyNot = list.lastError().text();
                } else {
                    try {
                        Schema::createAccountSetList(dm);
                        ok = true;
                    } catch (const DbError &e) {
                        *whyNot = e.message();
                    }
                    list.close();
                }
            }
            QSqlDatabase::removeDatabase(TF_DataModule::connectionNameZT());
            return ok;
        }, &why);
        if (!made)
            return fail(listPath, why);
    }
    return true;
}

bool openDefault(TF_DataModule &dm, QString *error)
{
    if (!openForLogIn(dm, error))
        return false;
    bringUpToDate(dm);
    return true;
}

QString bringUpFailureMessage(const QStringList &failed, const QStringList &causes, const QStringList &meanwhile)
{
    if (failed.isEmpty())
        return QString();
    bool full = false;
    for (const QString &cause : causes)
        full = full || cause.contains(QLatin1String("full"), Qt::CaseInsensitive)
               || cause.contains(QLatin1String("no space"), Qt::CaseInsensitive);
    QString text = QStringLiteral("帐套数据库的更新未能全部完成：%1未能完成").arg(failed.join(QStringLiteral("、")));
    // The database's own words (SQLite's English) stay in the log, which
    // each failed step's line names with its cause.
    text += full ? QStringLiteral("，磁盘空间不足。") : QStringLiteral("，数据库出错（原因已记入日志）。");
    QStringList cannot;
    for (const QString &m : meanwhile)
        if (!m.isEmpty() && !cannot.contains(m))
            cannot << m;
    if (cannot.isEmpty())
        text += QStringLiteral("\n\n帐套可以照常使用，数据没有丢失，只是统计查询会慢一些。");
    else
        text += QStringLiteral("\n\n数据没有丢失。在更新完成之前，%1；其余功能可以照常使用。")
                    .arg(cannot.join(QStringLiteral("；")));
    text += full ? QStringLiteral("请清理数据所在磁盘、腾出空间后退出并重新打开本系统，未完成的更新将在下次打开帐套时继续进行。")
                 : QStringLiteral("未完成的更新将在下次打开帐套时继续进行；如果再次出现本提示，请联系维护人员。");
    return text;
}

namespace {

constexpr qint64 PerStep = 1000;

// A step's part of its share, in thousandths, from the steps of SQLite's
// virtual machine counted against those expected: in proportion up to four
// fifths, then ever slower towards the end, so that a guess short of the
// work still moves and never shows the step done before it is.
qint64 stepPart(qint64 counted, qint64 expected)
{
    if (expected <= 0)
        return 0;
    const double x = double(counted) / double(expected);
    const double part = x < 0.8 ? x : 1.0 - 0.2 * std::exp((0.8 - x) / 0.2);
    return qBound<qint64>(0, qint64(part * PerStep), PerStep - 1);
}

// SQLite's progress handler while the bring-up runs: counts the steps of the
// statements of the step under way and tells how far it has come.
struct StepWatch {
    static constexpr int Period = 1000;
    const Progress *progress = nullptr;
    qint64 step = 0, steps = 0;
    qint64 expected = 0, counted = 0;

    static int tick(void *watch)
    {
        auto *w = static_cast<StepWatch *>(watch);
        w->counted += Period;
        const qint64 done = w->step * PerStep + stepPart(w->counted, w->expected);
        return (*w->progress)(done, w->steps * PerStep, QString()) ? 0 : 1;
    }
};

}

namespace {

struct BringUpStep {
    QString named; // what it does, as the bar and the operator's message say it
    std::function<void(const KeptSummary::Expect &)> run;
    // What cannot be done while it is not done, asked once it failed;
    // "" when the set works as before, only slower.
    std::function<QString()> meanwhile;
};

// The work of the steps the libraries above add that the set still waits for.
QString waitedFor(TF_DataModule &dm, const AddedStep *only)
{
    QStringList cannot;
    for (const AddedStep &a : std::as_const(addedSteps()))
        if ((!only || only == &a) && waitsFor(dm, a.bit))
            cannot << a.meanwhile;
    return cannot.join(QStringLiteral("；"));
}

// The steps in the order they run, read from the set's record. The core's
// two stand on the bar also when recorded (passed at once). `tablesExpect`
// carries the first step's measure of work to the tables the libraries
// above fill as they are made.
std::vector<BringUpStep> bringUpSteps(TF_DataModule &dm, KeptSummary::Expect &tablesExpect)
{
    const qint64 recorded = stepsRecorded(dm);
    // A registry changed without a step: the core's steps make what this
    // set lacks of it at every opening.
    const qint64 shapeDone = stepsKnowTheRegistry() ? recorded : 0;
    if (!shapeDone && recorded)
        qCWarning(lcAccountSet, "the schema registry changed without a bring-up step: its tables and indexes are "
                                "checked at every opening until one is added");
    // A set of an earlier build: the steps whose work its shape holds are
    // recorded with its first step; those that need a step of their own,
    // asked before any step has changed it.
    qint64 recognised = 0;
    QList<const AddedStep *> added;
    for (const AddedStep &a : std::as_const(addedSteps())) {
        if (recorded & bitOf(a.bit))
            continue;
        if (!recorded && a.doneByShape && a.doneByShape(dm))
            recognised |= bitOf(a.bit);
        else if (recorded || !a.due || a.due(dm))
            added << &a;
    }
    std::vector<BringUpStep> steps = {
        // A set made before a table, a column or an index joined the registry
        // gets it: the tables and their columns first, so that every step
        // after finds what it reads.
        {QStringLiteral("补建新增的数据表"),
         [&dm, &tablesExpect, recorded, shapeDone, recognised](const KeptSummary::Expect &expect) {
             if ((shapeDone & TablesSteps) == TablesSteps)
                 return;
             tablesExpect = expect;
             Schema::createMissingTables(dm, [&dm, &tablesExpect, recorded, recognised](const QStringList &made) {
                 qint64 done = recognised | TablesSteps;
                 for (const AddedStep &a : std::as_const(addedSteps()))
                     if (!(recorded & bitOf(a.bit)) && a.withTables && a.withTables(dm, made, tablesExpect))
                         done |= bitOf(a.bit);
                 record(dm, done);
             });
         },
         [&dm] { return waitedFor(dm, nullptr); }},
        {QStringLiteral("建立查询索引"),
         [&dm, shapeDone](const KeptSummary::Expect &expect) {
             if ((shapeDone & IndexesSteps) == IndexesSteps)
                 return;
             Transaction tx(dm);
             Schema::createMissingIndexes(dm, expect);
             record(dm, IndexesSteps);
             tx.commit();
         },
         [] { return QString(); }},
    };
    for (const AddedStep *a : std::as_const(added))
        steps.push_back({a->named,
                         [&dm, a](const KeptSummary::Expect &expect) {
                             // Done already with the tables it reads.
                             if (stepsRecorded(dm) & bitOf(a->bit))
                                 return;
                             Transaction tx(dm);
                             a->run(dm, expect);
                             record(dm, bitOf(a->bit));
                             tx.commit();
                         },
                         [&dm, a] { return waitedFor(dm, a); }});
    // The kept summaries: their triggers compared with this build's at
    // every opening, a summary that differs rebuilt.
    for (const KeptSummaries::Kept &k : KeptSummaries::all())
        steps.push_back({k.named, [&dm, ensure = k.ensure](const KeptSummary::Expect &expect) { ensure(dm, expect); },
                         [] { return QString(); }});
    return steps;
}

// Runs the steps with the bar moving inside each; one that fails is logged
// and named in the message returned.
QString runBringUpSteps(TF_DataModule &dm, const std::vector<BringUpStep> &steps, const Progress &progress)
{
    const int count = int(steps.size());
    StepWatch watch{&progress, 0, count};
    sqlite3 *const db = progress ? Connections::handleOf(dm.db()) : nullptr;
    if (db)
        sqlite3_progress_handler(db, StepWatch::Period, &StepWatch::tick, &watch);
    const auto unwatched = qScopeGuard([db] {
        if (db)
            sqlite3_progress_handler(db, 0, nullptr, nullptr);
    });
    const KeptSummary::Expect expect = [&watch](qint64 work) {
        watch.expected = work;
        watch.counted = 0;
    };
    QStringList failed, causes, meanwhile;
    for (int done = 0; done < count; ++done) {
        watch.step = done;
        watch.expected = 0;
        if (progress && !progress(done * PerStep, count * PerStep, QStringLiteral("正在%1……").arg(steps[done].named)))
            return bringUpFailureMessage(failed, causes, meanwhile);
        // One that cannot be done still leaves the set open: its lists are
        // only slower, the statistics reading the lines themselves while a
        // kept summary is not in place.
        try {
            steps[done].run(expect);
        } catch (const DbError &e) {
            qCWarning(lcAccountSet, "%s",
                      qPrintable(QStringLiteral("帐套数据库更新未能完成：%1（文件：%2，原因：%3），下次打开帐套时再做")
                                     .arg(steps[done].named, dm.databasePath(), e.message())));
            failed << steps[done].named;
            causes << e.message();
            meanwhile << steps[done].meanwhile();
            // The steps after the first read the tables and columns it
            // makes: they wait for the next opening with it.
            if (done == 0)
                break;
        }
    }
    if (progress)
        progress(count * PerStep, count * PerStep, QString());
    return bringUpFailureMessage(failed, causes, meanwhile);
}

}

QString bringUpToDate(TF_DataModule &dm, const Progress &progress)
{
    KeptSummary::Expect tablesExpect;
    const std::vector<BringUpStep> steps = bringUpSteps(dm, tablesExpect);
    return runBringUpSteps(dm, steps, progress);
}

QString bringUpToDate(LongJob::Context &job, const QString &path)
{
    TF_DataModule &set = job.openAccountSet(path);
    // Its log is folded in behind the windows: the log-in goes on meanwhile.
    set.foldBehindWhenClosed();
    // A set made before the members' settlement rows gets hundreds of
    // thousands of them and their indexes in one transaction.
    job.useLargeCache();
    // The steps take the bar to 95 %: the rest is the job's own end (its
    // connection closed), so the bar stands full only once all is done.
    const QString failed = bringUpToDate(set, [&job](qint64 done, qint64 total, const QString &stage) {
        if (!stage.isEmpty())
            job.stage(stage);
        job.progressIn(0, 950, done, total);
        return !job.cancelled();
    });
    // The job's own handler again, which stops a statement on a cancel.
    job.interruptOnCancel(Connections::handleOf(set.db()));
    return failed;
}

QString openPath()
{
    return dm().isConnected() ? dm().databasePath() : QString();
}

bool openDefaultModule(std::unique_ptr<QObject> &module, QString *error)
{
    auto *dm = new TF_DataModule;
    module.reset(dm);
    return openForLogIn(*dm, error);
}

}
