#include "core/apartreads.h"
#include "testmain.h"
#include "core/dberror.h"
#include "testsupport.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <sqlite3.h>

#if defined(__GLIBC__)
#include <pthread.h>
#endif

#include <cmath>
#include <mutex>
#include <thread>

namespace {

// Never ends unless it is interrupted.
const QString kEndless = QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n) "
                                        "select count(*) from n");

QString apartFailure(const std::function<void()> &work)
{
    try {
        work();
    } catch (const DbError &e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

qint64 apartCount(sqlite3 *connection, const QString &sql, const QVariantList &params = {})
{
    Cursors::Cursor c(connection, sql, params);
    return c.next() ? c.whole(0) : -1;
}

}

class TestApartReads : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        dm().execSql("create table w (id integer primary key, t text, v real)");
        dm().execSql("with recursive n(i) as (select 1 union all select i+1 from n where i<2000) "
                     "insert into w select i,case when i%7=0 then null else 'w'||i end,i*0.5 from n");
    }
    void cleanup() { m_set.reset(); }

    // Reads started apart each run on a connection of their own while this
    // thread reads on; joined, their results are all in. A failure is thrown
    // at the join, the first started first, after every read has ended.
    void readsApartAndJoins()
    {
        Apart::ApartReads reads;
        QVERIFY(reads.apart());
        qint64 counted = 0, summed = 0;
        sqlite3 *mine = Connections::handleOf(dm().db());
        std::vector<sqlite3 *> used(2);
        reads.start([&](sqlite3 *db, const std::atomic<bool> *) {
            used[0] = db;
            counted = apartCount(db, "select count(*) from w where t is null");
        });
        reads.start([&](sqlite3 *db, const std::atomic<bool> *) {
            used[1] = db;
            summed = apartCount(db, "select sum(id) from w where id<=?", {100});
        });
        QCOMPARE(scalar("select count(*) from w"), QString("2000"));
        reads.join();
        QCOMPARE(counted, qint64(285));
        QCOMPARE(summed, qint64(5050));
        QVERIFY(used[0] && used[1] && used[0] != used[1] && used[0] != mine && used[1] != mine);
        QVERIFY(reads.done());

        bool laterRan = false;
        reads.start([](sqlite3 *db, const std::atomic<bool> *) { FastQuery::readOn(db, "select missing from w"); });
        reads.start([](sqlite3 *, const std::atomic<bool> *) { throw DbError(QStringLiteral("second")); });
        reads.start([&](sqlite3 *db, const std::atomic<bool> *) { laterRan = apartCount(db, "select 1") == 1; });
        QCOMPARE(apartFailure([&] { reads.join(); }), QString("no such column: missing"));
        QVERIFY(laterRan);
        reads.join(); // the failure was taken
    }

    // Inside a transaction a connection of its own would not see what it
    // wrote: every read runs at once on this thread's connection and sees it.
    void insideATransactionReadsHere()
    {
        Transaction t;
        dm().execSql("delete from w where id>10");
        Apart::ApartReads reads;
        QVERIFY(!reads.apart());
        qint64 n = -1;
        reads.start([&](sqlite3 *db, const std::atomic<bool> *) {
            QCOMPARE(db, Connections::handleOf(dm().db()));
            n = apartCount(db, "select count(*) from w");
        });
        QCOMPARE(n, qint64(10)); // read before start() returned
        QVERIFY(reads.done());
        reads.join();
    }

    // Called off, a read stops mid-statement; the reads that went on are
    // waited for, and nothing of theirs is thrown.
    void stopCallsEveryReadOff()
    {
        std::mutex m;
        QStringList ended;
        {
            Apart::ApartReads reads;
            for (int i = 0; i < 2; ++i)
                reads.start([&](sqlite3 *db, const std::atomic<bool> *) {
                    const QString e = apartFailure([&] { FastQuery::readOn(db, kEndless); });
                    const std::lock_guard<std::mutex> lock(m);
                    ended << e;
                });
            QVERIFY(!reads.done());
        } // stopped as it goes
        QCOMPARE(ended, QStringList({"interrupted", "interrupted"}));

        Apart::ApartReads reads;
        reads.start([](sqlite3 *db, const std::atomic<bool> *) { FastQuery::readOn(db, kEndless); });
        reads.stop();
        QVERIFY(reads.done());
        reads.join();
    }

    // Stretches read at once, the first on this thread, each on a connection
    // of its own; the first stretch to fail is the one thrown.
    void eachReadsEveryStretch()
    {
        Apart::ApartReads reads;
        std::vector<qint64> sums(4, -1);
        std::vector<sqlite3 *> used(4);
        reads.each(4, [&](size_t i, sqlite3 *db) {
            used[i] = db;
            sums[i] = apartCount(db, "select sum(id) from w where id>? and id<=?", {qint64(i) * 500, qint64(i + 1) * 500});
        });
        QCOMPARE(sums[0] + sums[1] + sums[2] + sums[3], qint64(2001000));
        for (size_t i = 0; i < 4; ++i)
            QVERIFY(used[i] && used[i] != Connections::handleOf(dm().db()));
        QCOMPARE(apartFailure([&] {
                     reads.each(3, [](size_t i, sqlite3 *) {
                         if (i > 0)
                             throw DbError(QString::number(i));
                     });
                 }),
                 QString("1"));
        QCOMPARE(apartFailure([&] {
                     reads.each(3, [](size_t i, sqlite3 *) { throw DbError(QString::number(i)); });
                 }),
                 QString("0"));
    }

    // Where another connection committed while the stretches were read,
    // each reads them again, one after another on one connection, so the
    // stretches together show one moment of the file: here the commit comes
    // after the first stretch has read the row it changes.
    void eachReadsAgainAfterACommitMeanwhile()
    {
        Apart::ApartReads reads;
        std::vector<qint64> sums(3, -1);
        std::atomic<int> calls{0};
        std::atomic<bool> firstRead{false}, wrote{false};
        const auto sum = [&](size_t i, sqlite3 *db) {
            ++calls;
            sums[i] = apartCount(db, "select sum(v*2) from w where id>? and id<=?", {qint64(i) * 700, qint64(i + 1) * 700});
        };
        reads.each(3, sum);
        QCOMPARE(calls.load(), 3);
        calls = 0;
        reads.each(3, [&](size_t i, sqlite3 *db) {
            sum(i, db);
            if (i == 0)
                firstRead = true;
            if (i == 2 && !wrote.exchange(true)) {
                while (!firstRead)
                    std::this_thread::yield();
                const Connections::FileConnection other(m_set->dbPath());
                QCOMPARE(sqlite3_exec(other.handle(), "update w set v=v+1000 where id=1", nullptr, nullptr, nullptr),
                         SQLITE_OK);
            }
        });
        QCOMPARE(calls.load(), 6);
        QCOMPARE(sums[0] + sums[1] + sums[2], qint64(2001000 + 2000));
    }

    // Stretches read at once on the caller's connection and on connections
    // of their own tell whether another connection committed while they were
    // read; the ones on their own connections stop when called off.
    void stretchesTellACommitMeanwhile()
    {
        sqlite3 *mine = Connections::handleOf(dm().db());
        std::vector<qint64> sums(3, -1);
        std::vector<sqlite3 *> used(3);
        std::vector<std::thread::id> on(3);
        const auto sum = [&](size_t i, sqlite3 *db) {
            used[i] = db;
            on[i] = std::this_thread::get_id();
            sums[i] = apartCount(db, "select sum(id) from w where id>? and id<=?", {qint64(i) * 700, qint64(i + 1) * 700});
        };
        QVERIFY(!Apart::readStretches(mine, 3, sum, nullptr, Connections::FileConnection::SmallCacheKiB));
        QCOMPARE(sums[0] + sums[1] + sums[2], qint64(2001000));
        QCOMPARE(used[0], mine);
        // A stretch's connection closes when it has read, so the next may get
        // the same address: the threads tell the stretches apart.
        QVERIFY(used[1] && used[2] && used[1] != mine && used[2] != mine);
        QCOMPARE(on[0], std::this_thread::get_id());
        QVERIFY(on[1] != on[0] && on[2] != on[0] && on[1] != on[2]);

        int wrote = -1;
        const bool committed = Apart::readStretches(
            mine, 3,
            [&](size_t i, sqlite3 *db) {
                sum(i, db);
                if (i == 2) {
                    const Connections::FileConnection other(m_set->dbPath());
                    wrote = sqlite3_exec(other.handle(), "update w set v=-1 where id=1", nullptr, nullptr, nullptr);
                }
            },
            nullptr, Connections::FileConnection::SmallCacheKiB);
        QCOMPARE(wrote, SQLITE_OK);
        QVERIFY(committed);
        QCOMPARE(scalar("select v from w where id=1"), QString("-1"));
        QCOMPARE(sums[0] + sums[1] + sums[2], qint64(2001000));

        const std::atomic<bool> cancel{true};
        QCOMPARE(apartFailure([&] {
                     (void)Apart::readStretches(
                         mine, 2,
                         [](size_t i, sqlite3 *db) {
                             if (i > 0)
                                 FastQuery::readOn(db, kEndless);
                         },
                         &cancel, Connections::FileConnection::SmallCacheKiB);
                 }),
                 QString("interrupted"));
    }

    // Where no thread can be had (none of the size asked can be made), every
    // stretch is read here, on the caller's connection after the first.
    void stretchesReadHereWithoutThreads()
    {
#if !defined(__GLIBC__)
        QSKIP("threads are made too large to be had through glibc's default attributes");
#else
        pthread_attr_t was;
        QCOMPARE(pthread_getattr_default_np(&was), 0);
        pthread_attr_t huge;
        pthread_attr_init(&huge);
        QCOMPARE(pthread_attr_setstacksize(&huge, size_t(1) << 60), 0);
        QCOMPARE(pthread_setattr_default_np(&huge), 0);
        sqlite3 *mine = Connections::handleOf(dm().db());
        std::vector<size_t> order;
        std::vector<sqlite3 *> used;
        qint64 total = 0;
        QString failure;
        try {
            (void)Apart::readStretches(
                mine, 3,
                [&](size_t i, sqlite3 *db) {
                    order.push_back(i);
                    used.push_back(db);
                    total += apartCount(db, "select sum(id) from w where id>? and id<=?", {qint64(i) * 700, qint64(i + 1) * 700});
                },
                nullptr, Connections::FileConnection::SmallCacheKiB);
        } catch (const DbError &e) {
            failure = e.message();
        } catch (...) {
            failure = QStringLiteral("(not read)");
        }
        QCOMPARE(pthread_setattr_default_np(&was), 0);
        pthread_attr_destroy(&huge);
        pthread_attr_destroy(&was);
        QCOMPARE(failure, QString());
        QCOMPARE(order, std::vector<size_t>({0, 1, 2}));
        QCOMPARE(used, std::vector<sqlite3 *>(3, mine));
        QCOMPARE(total, qint64(2001000));
#endif
    }

    // A cursor steps a select row by row: kinds, texts (none for NULL),
    // numbers, run again with a new value; it stops when called off, and a
    // statement it cannot prepare or bind leaves nothing open.
    void cursorStepsRows()
    {
        sqlite3 *db = Connections::handleOf(dm().db());
        Cursors::Cursor c(db, "select id,t,v from w where id>=? order by id", {qint64(6)});
        QVERIFY(c.next());
        QCOMPARE(c.kind(0), Cursors::Cursor::Integer);
        QCOMPARE(c.kind(1), Cursors::Cursor::Text);
        QCOMPARE(c.kind(2), Cursors::Cursor::Real);
        QCOMPARE(QByteArray(c.text(1).data(), qsizetype(c.text(1).size())), QByteArray("w6"));
        QCOMPARE(c.real(2), 3.0);
        QVERIFY(c.next());
        QVERIFY(c.isNull(1));
        QVERIFY(c.text(1).data() == nullptr);
        QCOMPARE(c.whole(1), qint64(0));
        c.again(qint64(2000));
        QVERIFY(c.next());
        QCOMPARE(c.whole(0), qint64(2000));
        QVERIFY(!c.next());
        c.again(std::string_view("1999")); // a text compares with the integer as SQLite converts it
        QVERIFY(c.next());
        QCOMPARE(c.whole(0), qint64(1999));

        std::atomic<bool> cancel{true};
        Cursors::Cursor stopped(db, "select id from w", {}, &cancel);
        QCOMPARE(apartFailure([&] { stopped.next(); }), QString("interrupted"));

        QCOMPARE(apartFailure([&] { Cursors::Cursor(db, "select x from nowhere"); }), QString("no such table: nowhere"));
        QCOMPARE(apartFailure([&] { Cursors::Cursor(db, "select id from w where id=?", {}); }),
                 QString("Parameter count mismatch"));
        QCOMPARE(apartFailure([&] { Cursors::Cursor(nullptr, "select 1"); }), QString("数据库没有连接"));
    }

    // The mark moves with a write on this connection and with a commit of
    // another; a transaction open here gives none.
    void writeMarkMovesWithWrites()
    {
        const auto first = Connections::writeMark(dm().db());
        QVERIFY(first && first->connection != 0);
        QVERIFY(*first == *Connections::writeMark(dm().db()));
        dm().execSql("update w set v=1 where id=1");
        const auto written = Connections::writeMark(dm().db());
        QVERIFY(!(*written == *first));
        {
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "apartreads-other");
            other.setDatabaseName(m_set->dbPath());
            QVERIFY(other.open());
            QVERIFY(QSqlQuery(other).exec("update w set v=2 where id=1"));
            other.close();
        }
        QSqlDatabase::removeDatabase("apartreads-other");
        QVERIFY(!(*Connections::writeMark(dm().db()) == *written));
        Transaction t;
        QVERIFY(!Connections::writeMark(dm().db()));
    }

    // round(x,2) as SQLite rounds, halves and binary near-halves included.
    void roundsAsSqlDoes()
    {
        for (const double x : {0.0, 1.005, 2.675, -2.675, 0.125, 1e-9, 123456.785, -0.004, 9.995, 4503599627370497.0})
            QCOMPARE(*FastQuery::roundedAsSql(x, 2), FastQuery::read(dm().db(), "select round(?,2)", {x}).value(0, 0).toDouble());
    }

private:
    std::unique_ptr<TempAccountSet> m_set;
};

QILAN_TEST_MAIN(TestApartReads)
#include "tst_apartreads.moc"
