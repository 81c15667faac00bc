#include "core/accountset.h"

#include "core/datamodule.h"
#include "core/goodstotals.h"
#include "core/salesdays.h"
#include "core/schema.h"
#include "platform/apppaths.h"
#include "platform/fileops.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStorageInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <functional>
#include <sqlite3.h>

namespace AccountSet {

QString dbPasswordText()
{
    static const char *const builtIn = "pwm417";
    const QString configured = qEnvironmentVariable("QILAN_ZT_DBPWD");
    return configured.isEmpty() ? QString::fromLatin1(builtIn) : configured;
}

bool hasDatabaseHeader(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

namespace {

// Runs one statement and hands every row's first column to `row`; false
// (with the message) when the statement fails.
template <typename Row>
bool eachRow(sqlite3 *db, const char *sql, const QString &bind, Row row, QString *error)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    const QByteArray b = bind.toUtf8();
    if (!bind.isNull())
        sqlite3_bind_text(st, 1, b.constData(), int(b.size()), SQLITE_STATIC);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        row(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))));
    if (rc != SQLITE_DONE)
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

// "" when every table of the schema registry is there with its columns.
QString missingSchema(sqlite3 *db, QString *error)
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
// The pages read so far against the pages of the file: a whole-file check
// reads each page once, and with a small page cache nearly every read is a
// miss.
struct CheckWatch {
    sqlite3 *db;
    qint64 pages;
    const std::function<bool(int)> *progress;
};

int watchCheck(void *watch)
{
    auto *w = static_cast<CheckWatch *>(watch);
    int misses = 0, high = 0;
    sqlite3_db_status(w->db, SQLITE_DBSTATUS_CACHE_MISS, &misses, &high, 0);
    const int permille = int(qMin<qint64>(999, qint64(misses) * 1000 / qMax<qint64>(1, w->pages)));
    return (*w->progress)(permille) ? 0 : 1;
}

// Every page of the tables opening and the log-in read: a damaged one
// fails here, before any window, rather than inside the log-in.
const char *const kOpeningReads[] = {
    "select * from jxc_admin",
    "select * from jxc_role",
    "select * from jxc_company",
};
}

bool validateFile(const QString &path, QString *error, Check check, const std::function<bool(int)> &progress)
{
    QString why;
    const auto refuse = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    if (!hasDatabaseHeader(path))
        return refuse(QStringLiteral("文件不是数据库"));
    // Reading a file in write-ahead-log mode makes its log and index files;
    // the check leaves the folder as it found it.
    const QStringList sideFiles{path + QStringLiteral("-wal"), path + QStringLiteral("-shm")};
    QStringList made;
    for (const QString &f : sideFiles)
        if (!QFile::exists(f))
            made << f;
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const auto closer = qScopeGuard([&] {
        sqlite3_close_v2(db);
        for (const QString &f : made)
            if (QFileInfo(f).size() == 0 || f.endsWith(QLatin1String("-shm")))
                QFile::remove(f);
    });
    if (rc != SQLITE_OK)
        return refuse(QStringLiteral("文件不能打开：%1").arg(db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString()));
    sqlite3_busy_timeout(db, 5000);
    // The schema first: reading it is the header and the first page, and a
    // file of another program is told apart before its pages are read.
    const QString missing = missingSchema(db, &why);
    if (!why.isEmpty())
        return refuse(QStringLiteral("文件已损坏"));
    if (!missing.isEmpty())
        return refuse(QStringLiteral("文件不是帐套数据库（%1）").arg(missing));
    if (check == Check::Open) {
        for (const char *sql : kOpeningReads)
            if (!eachRow(db, sql, QString(), [](const QString &) {}, &why))
                return refuse(QStringLiteral("文件已损坏"));
        // The root page and first row of every table: a zeroed or foreign
        // root page fails here at the cost of a page or two a table. Names
        // come from the schema registry, never from the file.
        for (const Schema::Table &t : Schema::tables()) {
            if (t.name == QLatin1String(SalesDays::Table) || t.name == QLatin1String(GoodsTotals::Table)
                || Schema::addedLater(t.name))
                continue;
            const QByteArray sql = QStringLiteral("select * from %1 limit 1").arg(t.name).toUtf8();
            if (!eachRow(db, sql.constData(), QString(), [](const QString &) {}, &why))
                return refuse(QStringLiteral("文件已损坏"));
        }
        return true;
    }
    // Damage anywhere in the file (a garbage page, a zeroed root page, a bad
    // page header) is found by the check; a failing statement is damage too.
    CheckWatch watch{db, 0, &progress};
    if (progress) {
        sqlite3_exec(db, "PRAGMA cache_size=2000", nullptr, nullptr, nullptr);
        eachRow(db, "PRAGMA page_count", QString(), [&](const QString &n) { watch.pages = n.toLongLong(); }, &why);
        sqlite3_progress_handler(db, 20000, watchCheck, &watch);
    }
    QString verdict;
    const char *sql = check == Check::Full ? "PRAGMA integrity_check(1)" : "PRAGMA quick_check(1)";
    const bool read = eachRow(db, sql, QString(), [&](const QString &line) { if (verdict.isEmpty()) verdict = line; }, &why);
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    if (!read || verdict != QLatin1String("ok"))
        return refuse(QStringLiteral("文件已损坏"));
    if (progress)
        progress(1000);
    return true;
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
    const QDir d(dir);
    const QStringList names = d.entryList({QStringLiteral("*") + QLatin1String(NewSuffix) + QStringLiteral("*"),
                                           QStringLiteral("*.DAT.tmp*")},
                                          QDir::Files | QDir::Hidden);
    for (const QString &name : names)
        QFile::remove(d.filePath(name));
}

namespace {

// Makes a new database at `path` under a temporary name and renames it into
// place only when `fill` has completed, so a crash part-way leaves no
// half-made file under the real name (the temporary one is removed at the
// next start).
bool createComplete(const QString &path, const std::function<bool(const QString &tmp, QString *why)> &fill,
                    QString *why)
{
    const QString tmp = path + QLatin1String(NewSuffix);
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

bool openDefault(TF_DataModule &dm, QString *error)
{
    Schema::registerBitColumns();
    const QString dir = AppPaths::dataDir();
    const QString path = QDir(dir).filePath(QLatin1String(DefaultFile));
    const QString listPath = QDir(dir).filePath(QLatin1String(ListFile));
    const auto fail = [&](const QString &file, const QString &why) {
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
    // A set made before a table joined the registry gets it now.
    try {
        Schema::createMissingTables(dm);
    } catch (const DbError &) {
    }
    // A set made before an index joined the registry gets it now; one that
    // cannot take it still opens, its lists only slower.
    try {
        Schema::createMissingIndexes(dm);
    } catch (const DbError &) {
    }
    // The same for the kept summaries; the statistics read the lines
    // themselves while one is not in place.
    try {
        SalesDays::ensure(dm);
    } catch (const DbError &) {
    }
    try {
        GoodsTotals::ensure(dm);
    } catch (const DbError &) {
    }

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

QString openPath()
{
    return dm().isConnected() ? dm().databasePath() : QString();
}

bool openDefaultModule(std::unique_ptr<QObject> &module, QString *error)
{
    auto *dm = new TF_DataModule;
    module.reset(dm);
    return openDefault(*dm, error);
}

}
