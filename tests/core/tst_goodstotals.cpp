#include "goodstotalscheck.h"
#include "testmain.h"
#include "testsupport.h"

#include "core/accountset.h"
#include "core/datamodule.h"
#include "core/goodstotals.h"
#include "core/schema.h"
#include "core/dberror.h"
#include "core/fastquery.h"

#include <QRandomGenerator>
#include <QScopeGuard>

#include <atomic>
#include <memory>
#include <QtTest>

#include <optional>
#include <sqlite3.h>

// The goods totals against the movement lines they are kept from.
class tst_GoodsTotals : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAccountSet> m_set;

    static void line(const QVariant &flag, const QVariant &goods, const QVariant &warehouse, const QVariant &sl,
                     const QVariant &zje = 10, const QVariant &lr = 1, const QVariant &day = "2026-03-05")
    {
        QVERIFY(dm().execSql("insert into jxc_goodslist(gl_flag,gl_kdrq,g_sn,ck_sn,gl_sl,gl_zje,gl_lr) "
                             "values(?,?,?,?,?,?,?)",
                             {flag, day, goods, warehouse, sl, zje, lr})
                == 1);
    }
    static QString odd()
    {
        return scalar("select group_concat(g_sn||':'||xs_odd||'/'||cg_odd) from jxc_spljhz where xs_odd+cg_odd>0");
    }

    // Closes the set and opens it again, as the next start of the program does.
    static bool reopen()
    {
        dm().disconnectDatabase();
        QString error;
        const bool ok = AccountSet::openDefault(dm(), &error);
        if (!ok)
            qWarning("%s", qPrintable(error));
        return ok;
    }
    // The set as one made before the totals per year (and, with allTime,
    // before those over all time): no table, no triggers.
    static void forgetTotals(bool allTime)
    {
        for (const char *t : {"ins_xs", "del_xs", "ins_cg", "del_cg", "upd"})
            dm().execSql(QStringLiteral("drop trigger tr_spnhz_") + QLatin1String(t));
        dm().execSql("drop table jxc_spnhz");
        if (!allTime)
            return;
        for (const char *t : {"ins", "del", "upd"})
            dm().execSql(QStringLiteral("drop trigger tr_spljhz_") + QLatin1String(t));
        dm().execSql("drop table jxc_spljhz");
    }
    // The goods code up to which a table's fill has gone ("" before the first).
    static QString mark(const char *table = "jxc_spnhz")
    {
        if (!dm().tableExists("jxc_hzjd"))
            return {};
        return scalar("select hz_p from jxc_hzjd where hz_table=?", {QString::fromLatin1(table)});
    }
    // The year the fill per year is in ("" before the first step and after the fill).
    static QString fillYear()
    {
        if (!dm().tableExists("jxc_hzjd"))
            return {};
        return scalar("select hz_p from jxc_hzjd where hz_table='jxc_spnhz.nf'");
    }
    // The goods a table is whole for: every goods (nullopt) once its fill
    // has ended, those up to its mark while it runs ("": none yet).
    static std::optional<QString> wholeUpTo(bool years)
    {
        const QString table = QString::fromLatin1(years ? "jxc_spnhz" : "jxc_spljhz");
        if (!dm().tableExists("jxc_hzjd") || scalar("select count(*) from jxc_hzjd where hz_table=?", {table}) == "0")
            return std::nullopt;
        return scalar("select hz_p from jxc_hzjd where hz_table=?", {table});
    }
    // The kept rows of the goods each table is whole for, against the same
    // rows from the lines; "" when they agree.
    static QString differenceWhereWhole()
    {
        for (bool years : {false, true}) {
            const std::optional<QString> upTo = wholeUpTo(years);
            // The table per year is whole for the years after the one its
            // fill is in, and in that one for the goods up to the mark.
            const int fillYear = upTo && years ? scalar("select hz_p from jxc_hzjd where hz_table='jxc_spnhz.nf'").toInt() : 0;
            const auto within = [&](QStringList rows) {
                rows.removeIf([&](const QString &r) {
                    const int at = years ? 1 : 0;
                    if (!upTo)
                        return false;
                    if (years && fillYear > 0 && r.section(QLatin1Char('|'), 0, 0).toInt() != fillYear)
                        return r.section(QLatin1Char('|'), 0, 0).toInt() < fillYear;
                    return upTo->isEmpty() || r.section(QLatin1Char('|'), at, at) > upTo->toLower();
                });
                return rows;
            };
            const QStringList got = within(GoodsTotalsCheck::kept(years)), want = within(GoodsTotalsCheck::fresh(years));
            if (got != want)
                return QStringLiteral("up to %1%2:\n  %3\nfrom the lines:\n  %4")
                    .arg(upTo.value_or(QStringLiteral("the end")), years ? QStringLiteral(" per year") : QString(),
                         got.join(QStringLiteral("\n  ")), want.join(QStringLiteral("\n  ")));
        }
        return {};
    }
    // Lines over four years, of twelve goods (one code also in small letters),
    // both sides and other kinds, three warehouses and none, some days of no year.
    static void yearsOfLines(QRandomGenerator &rng)
    {
        const QVariant none{QMetaType(QMetaType::QString)};
        const QVariantList flags{"xs", "xt", "cj", "ct", "XS", "bs"};
        const QVariantList warehouses{"W1", "w1", "W2", none};
        const QVariantList days{"2023-01-01", "2023-12-31 23:59:59", "2024-02-29", "2025-06-30 10:00:00",
                                "2025-12-31 23:59:59.5", "2026-03-05", "2026", "abcd-01-01"};
        for (int i = 0; i < 80; ++i) {
            const int g = int(rng.bounded(12));
            const QVariant goods = g == 11 ? QVariant("g05") : QVariant(QStringLiteral("G%1").arg(g, 2, 10, QLatin1Char('0')));
            line(flags.at(int(rng.bounded(int(flags.size())))), goods, warehouses.at(int(rng.bounded(4))),
                 double(rng.bounded(1, 500)) / 4, double(rng.bounded(1, 9000)) / 100, double(rng.bounded(-500, 900)) / 100,
                 days.at(int(rng.bounded(int(days.size())))));
        }
    }
    // A change between two steps of a fill, to a line of a goods the fill
    // has passed (`passed`) or not yet: a posting, a deletion, a line moved
    // to another goods on the other side of the mark, another year, another
    // kind, other figures.
    static void changeLine(QRandomGenerator &rng, int what, bool passed)
    {
        const QString m = mark();
        const QString side = m.isEmpty() ? (passed ? QStringLiteral("0") : QStringLiteral("g_sn is not null"))
                                         : QStringLiteral("g_sn %1 ?").arg(QLatin1String(passed ? "<=" : ">"));
        const Params at = m.isEmpty() ? Params{} : Params{m};
        const QString id = scalar(QStringLiteral("select id from jxc_goodslist where %1 order by random() limit 1").arg(side), at);
        const QString otherGoods = scalar(
            QStringLiteral("select g_sn from jxc_goodslist where %1 order by random() limit 1")
                .arg(m.isEmpty() ? QStringLiteral("g_sn is not null") : QStringLiteral("g_sn %1 ?").arg(QLatin1String(passed ? ">" : "<="))),
            at);
        switch (what % 6) {
        case 0:
            line(rng.bounded(2) ? "xs" : "cj", id.isEmpty() ? QVariant("G00") : scalar("select g_sn from jxc_goodslist where id=?", {id}),
                 "W1", 3, 30, 3, "2025-05-05");
            break;
        case 1:
            dm().execSql("delete from jxc_goodslist where id=?", {id});
            break;
        case 2:
            dm().execSql("update jxc_goodslist set g_sn=? where id=?", {otherGoods.isEmpty() ? QString("G99") : otherGoods, id});
            break;
        case 3:
            dm().execSql("update jxc_goodslist set gl_kdrq=? where id=?", {rng.bounded(2) ? "2024-07-01" : "2026", id});
            break;
        case 4:
            dm().execSql("update jxc_goodslist set gl_flag=? where id=?", {rng.bounded(2) ? "xt" : "ct", id});
            break;
        default:
            dm().execSql("update jxc_goodslist set gl_sl=gl_sl+1.25,gl_zje=null,ck_sn='W2' where id=?", {id});
            break;
        }
    }

private slots:
    void init()
    {
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        QVERIFY(GoodsTotals::intact(dm()));
        // The worker a fill starts at opening waits; the tests step it.
        GoodsTotals::setFillBehind([] { return true; });
    }
    void cleanup()
    {
        // A fill a case left running goes with its set, not on into the next.
        GoodsTotals::stopFills(dm().databasePath());
        m_set.reset();
        GoodsTotals::setFillBehind({});
    }

    // Random writes of every kind the triggers answer: lines of the four
    // kinds and of others, a kind in capitals, codes in another case, no
    // goods code, no warehouse, empty figures, days at the ends of years
    // and days of no year (a time past the last second, no date, a number,
    // a day of no month, letters); changes of kind, goods, warehouse, day
    // and figures, of a column the totals do not read, and deletions. After
    // each step the totals over all time and per year are the lines' sums,
    // and at the end they equal totals built from scratch.
    void followsEveryWrite()
    {
        const QVariant none{QMetaType(QMetaType::QString)};
        const QVariantList flags{"xs", "xt", "cj", "ct", "XS", "bs", none};
        const QVariantList goods{"G1", "g1", "G2", "G3", none};
        const QVariantList warehouses{"W1", "w1", "W2", none};
        const QVariantList days{"2025-01-01",          "2025-06-30 10:00:00", "2025-12-31 23:59:59",
                                "2025-12-31 23:59:59.5", "2026-01-01",        "2026-03-05",
                                "2026-12-31",          "2026",                "2026-1-5",
                                "abcd-01-01",          20260305,              none};
        QRandomGenerator rng(20261213);
        const auto pick = [&](const QVariantList &list) { return list.at(int(rng.bounded(int(list.size())))); };
        const auto figure = [&]() -> QVariant {
            if (rng.bounded(10) == 0)
                return QVariant(QMetaType(QMetaType::Double));
            return double(rng.bounded(-200000, 2000000)) / 10000.0;
        };
        const char *const columns[] = {"gl_flag", "g_sn", "ck_sn", "gl_sl", "gl_zje", "gl_lr", "g_name", "gl_kdrq"};
        // The id of a line picked at random; 0 when there is none.
        const auto anyLine = [&] {
            const int lines = scalar("select count(*) from jxc_goodslist").toInt();
            return lines ? scalar("select id from jxc_goodslist order by id limit 1 offset ?", {int(rng.bounded(lines))})
                         : QString("0");
        };
        for (int step = 0; step < 300; ++step) {
            const int what = int(rng.bounded(10));
            if (what < 5) {
                line(pick(flags), pick(goods), pick(warehouses), figure(), figure(), figure(), pick(days));
            } else if (what < 8) {
                const char *column = columns[rng.bounded(8)];
                const QString c = QString::fromLatin1(column);
                const QVariant value = c == "gl_flag" ? pick(flags)
                                       : c == "g_sn"  ? pick(goods)
                                       : c == "ck_sn" ? pick(warehouses)
                                       : c == "g_name" ? QVariant("改名")
                                       : c == "gl_kdrq" ? pick(days)
                                                       : figure();
                dm().execSql(QStringLiteral("update jxc_goodslist set %1=? where id=?").arg(c), {value, anyLine()});
            } else {
                dm().execSql("delete from jxc_goodslist where id=?", {anyLine()});
            }
            const QString diff = GoodsTotalsCheck::difference();
            if (!diff.isEmpty())
                QFAIL(qPrintable(QStringLiteral("step %1: %2").arg(step).arg(diff)));
        }
        QVERIFY(GoodsTotalsCheck::kept().size() > 5); // of the nine goods and warehouses
        QVERIFY(GoodsTotalsCheck::kept(true).size() > 10); // and two years
        const QStringList kept = GoodsTotalsCheck::kept(), years = GoodsTotalsCheck::kept(true);
        Transaction tx;
        GoodsTotals::rebuild(dm());
        tx.commit();
        QCOMPARE(GoodsTotalsCheck::kept(), kept);
        QCOMPARE(GoodsTotalsCheck::kept(true), years);
    }

    // A figure the ten-thousandths cannot hold (more places, a text, a size
    // past what they add up safely) is counted on its side, and no longer
    // once it is mended or gone; a line of four places, in its binary form,
    // is not.
    void oddFiguresAreCounted()
    {
        line("xs", "G1", "W1", 2, 12.3456, 0.1 + 0.2);
        line("xs", "G2", "W1", 1, 10, 1.00005);
        line("cj", "G3", "W1", "两个");
        line("ct", "G4", "W1", 1e10);
        line("cj", "G5", "W1", 3, 1.00005); // the purchase side sums its quantity alone
        QCOMPARE(odd(), QString("G2:1/0,G3:0/1,G4:0/1"));
        dm().execSql("update jxc_goodslist set gl_lr=1.0001 where g_sn='G2'");
        dm().execSql("delete from jxc_goodslist where g_sn='G3'");
        dm().execSql("update jxc_goodslist set gl_sl=-1 where g_sn='G4'");
        QCOMPARE(odd(), QString());
    }

    // Made again wherever the tables are: at opening when the table or a
    // trigger is missing or differs, and on the clean-up.
    void madeAgainAtOpeningAndCleanUp()
    {
        line("xs", "G1", "W1", 2);
        line("cj", "G1", "W2", 5);
        dm().execSql("drop trigger tr_spljhz_ins");
        dm().execSql("create trigger tr_spljhz_old after delete on jxc_goods begin select 1; end");
        QVERIFY(!GoodsTotals::intact(dm()));
        line("xt", "G1", "W1", -1); // missed by the totals
        QVERIFY(!GoodsTotalsCheck::difference().isEmpty());
        dm().disconnectDatabase();
        QString error;
        QVERIFY2(AccountSet::openDefault(dm(), &error), qPrintable(error));
        QVERIFY(GoodsTotals::intact(dm()));
        QCOMPARE(scalar("select count(*) from sqlite_master where name='tr_spljhz_old'"), QString("0"));
        QCOMPARE(GoodsTotalsCheck::difference(), QString());

        // A set made before the totals: no table, no triggers. They are
        // made at opening and filled behind the windows.
        for (const char *t : {"ins", "del", "upd"})
            dm().execSql(QStringLiteral("drop trigger tr_spljhz_") + QLatin1String(t));
        dm().execSql("drop table jxc_spljhz");
        line("xs", "G2", "W1", 4);
        dm().disconnectDatabase();
        QVERIFY2(AccountSet::openDefault(dm(), &error), qPrintable(error));
        QVERIFY(!GoodsTotals::intact(dm()));
        QVERIFY(GoodsTotals::yearsIntact(dm()));
        while (GoodsTotals::fillStep(dm())) {
        }
        QVERIFY(GoodsTotals::intact(dm()));
        QCOMPARE(GoodsTotalsCheck::difference(), QString());
        QCOMPARE(GoodsTotalsCheck::kept().size(), 3);

        // The clean-up in the middle of a fill makes both whole and ends it.
        forgetTotals(true);
        QVERIFY(reopen());
        QVERIFY(GoodsTotals::fillStep(dm(), 1));
        QVERIFY(GoodsTotals::fillPending(dm()));
        Schema::recreateBusinessTablesKeepGoods(dm());
        QVERIFY(GoodsTotals::intact(dm()));
        QVERIFY(GoodsTotals::yearsIntact(dm()));
        QVERIFY(!dm().tableExists("jxc_hzjd"));
        QVERIFY(!GoodsTotals::fillStep(dm()));
        QCOMPARE(scalar("select count(*) from jxc_spljhz"), QString("0"));
        line("xs", "G1", "W1", 2);
        QCOMPARE(GoodsTotalsCheck::difference(), QString());
    }

    // The first fill at opening, step by step, while lines are posted,
    // deleted and changed between the steps on both sides of its mark: after
    // each step the goods it has passed are exact, the tables are not read
    // (not intact) until it ends, and then they hold what a rebuild holds.
    // Before each step the rest of the year is read ahead, as the worker
    // does; lines changed after it (every `every` steps) make the step sum
    // the lines instead, until it is read again (a few times a year at most).
    void fillsExactlyWhileLinesChange_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("every");
        QTest::newRow("per year missing, a line a step") << "years" << 1 << 1;
        QTest::newRow("both missing, three lines a step") << "both" << 3 << 1;
        QTest::newRow("triggers per year of another build, long steps") << "other build" << 12 << 1;
        QTest::newRow("per year missing, changes every third step") << "years" << 1 << 3;
        QTest::newRow("both missing, no change") << "both" << 2 << 0;
    }
    void fillsExactlyWhileLinesChange()
    {
        QFETCH(QString, missing);
        QFETCH(int, lines);
        QFETCH(int, every);
        QRandomGenerator rng(20261215);
        yearsOfLines(rng);
        if (missing == "other build") {
            dm().execSql("drop trigger tr_spnhz_upd");
            dm().execSql("create trigger tr_spnhz_upd after update of gl_sl on jxc_goodslist begin select 1; end");
            dm().execSql("update jxc_spnhz set xs_n=xs_n+7"); // figures the fill must not keep
        } else {
            forgetTotals(missing == "both");
        }
        QVERIFY(reopen());
        QVERIFY(!GoodsTotals::yearsIntact(dm()));
        QCOMPARE(GoodsTotals::intact(dm()), missing != "both");
        QVERIFY(GoodsTotals::fillPending(dm()));
        QCOMPARE(scalar("select count(*) from jxc_spnhz"), QString("0"));
        int steps = 0, aheadSteps = 0;
        bool more = true, held = false;
        while (more) {
            held = GoodsTotals::readAhead(dm()) || held;
            const bool change = every > 0 && steps % every == 0;
            if (change) {
                for (int i = 0; i < 4; ++i)
                    changeLine(rng, steps + i, i % 2 == 0);
                changeLine(rng, 0, false); // a posting, whatever the others did
            }
            GoodsTotals::Step step;
            step.lines = lines;
            more = GoodsTotals::fillStep(dm(), step);
            // Rows read ahead are added while no line changed since the read.
            QCOMPARE(step.ahead, held && !change);
            aheadSteps += step.ahead;
            held = step.ahead && !fillYear().isEmpty() && !mark().isEmpty(); // the year not ended
            ++steps;
            QVERIFY(steps < 400);
            if (more) {
                QCOMPARE(GoodsTotals::yearsIntact(dm()), !wholeUpTo(true).has_value());
                const QString diff = differenceWhereWhole();
                if (!diff.isEmpty())
                    QFAIL(qPrintable(QStringLiteral("step %1: %2").arg(steps).arg(diff)));
            }
        }
        QVERIFY(steps > 3);
        // Read again after changes, a few times a year: steps between
        // changes add rows read ahead.
        if (every != 1)
            QVERIFY(aheadSteps > 4);
        QVERIFY(GoodsTotals::yearsIntact(dm()));
        QVERIFY(GoodsTotals::intact(dm()));
        QVERIFY(!GoodsTotals::fillPending(dm()));
        QVERIFY(!dm().tableExists("jxc_hzjd"));
        QCOMPARE(GoodsTotalsCheck::difference(), QString());
        const QStringList years = GoodsTotalsCheck::kept(true);
        Transaction tx;
        GoodsTotals::rebuild(dm());
        tx.commit();
        QCOMPARE(GoodsTotalsCheck::kept(true), years);
        // The usual triggers are back: a posting is kept.
        line("xs", "G03", "W1", 2, 10, 1, "2024-01-02");
        QCOMPARE(GoodsTotalsCheck::difference(), QString());
    }

    // A posting, a deletion or an edit committed between two steps that add
    // rows read ahead, on another connection or on the fill's own, to a line
    // of a goods the fill has passed, of one after its mark, or of another
    // year: the next step sums the lines instead, the rest is read again,
    // and the totals end equal to the lines.
    void changeBetweenStepsReadAhead_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("other");
        for (const char *what : {"posting", "deletion", "edit"})
            for (const char *where : {"passed", "after the mark", "another year"})
                for (const bool other : {true, false})
                    QTest::addRow("%s, %s, %s", what, where, other ? "another connection" : "same connection")
                        << QString::fromLatin1(what) << QString::fromLatin1(where) << other;
    }
    void changeBetweenStepsReadAhead()
    {
        QFETCH(QString, what);
        QFETCH(QString, where);
        QFETCH(bool, other);
        QRandomGenerator rng(20261216);
        yearsOfLines(rng);
        forgetTotals(false);
        QVERIFY(reopen());
        QVERIFY(GoodsTotals::readAhead(dm()));
        QVERIFY(!GoodsTotals::readAhead(dm())); // still good: not read again
        GoodsTotals::Step step;
        step.lines = 1;
        for (int i = 0; i < 2; ++i) {
            QVERIFY(GoodsTotals::fillStep(dm(), step));
            QVERIFY(step.ahead);
        }
        const QString year = fillYear(), m = mark();
        QVERIFY(!m.isEmpty());
        QCOMPARE(differenceWhereWhole(), QString());

        // The line changed: of the year under way on the chosen side of the
        // mark, or of an earlier year.
        const QString first = year + "-01-01", last = year + "-12-31 23:59:59";
        const QString pick = where == "passed"           ? "gl_kdrq between ? and ? and g_sn<=? collate nocase"
                             : where == "after the mark" ? "gl_kdrq between ? and ? and g_sn>? collate nocase"
                                                         : "gl_kdrq<? and gl_kdrq>='2023' and ?<>? and g_sn is not null";
        const QString id = scalar(QStringLiteral("select id from jxc_goodslist where lower(gl_flag) in ('xs','xt','cj','ct') and %1 "
                                                 "order by id limit 1").arg(pick),
                                  {first, last, m});
        QVERIFY2(!id.isEmpty(), "no line to change");
        QString sql;
        if (what == "posting")
            sql = "insert into jxc_goodslist(gl_flag,gl_kdrq,g_sn,ck_sn,gl_sl,gl_zje,gl_lr) "
                  "select gl_flag,gl_kdrq,g_sn,ck_sn,7,70,7 from jxc_goodslist where id=?";
        else if (what == "deletion")
            sql = "delete from jxc_goodslist where id=?";
        else
            sql = "update jxc_goodslist set gl_sl=gl_sl+2,gl_zje=gl_zje+20,gl_lr=null where id=?";
        if (other) {
            Connections::FileConnection another(dm().databasePath());
            FastQuery::readOn(another.handle(), sql, {id});
            QCOMPARE(sqlite3_changes(another.handle()), 1);
        } else {
            QCOMPARE(dm().execSql(sql, {id}), 1);
        }
        QVERIFY(GoodsTotals::fillStep(dm(), step));
        QVERIFY(!step.ahead); // the lines summed
        QCOMPARE(differenceWhereWhole(), QString());

        // The rest, read again as the worker does.
        int aheadSteps = 0;
        for (bool more = true; more;) {
            GoodsTotals::readAhead(dm());
            more = GoodsTotals::fillStep(dm(), step);
            aheadSteps += step.ahead;
            QCOMPARE(differenceWhereWhole(), QString());
        }
        QVERIFY(aheadSteps > 0);
        QVERIFY(GoodsTotals::yearsIntact(dm()));
        QCOMPARE(GoodsTotalsCheck::difference(), QString());
    }

    // A fill stopped anywhere goes on at the next opening: a step that fails
    // half-way leaves nothing of itself, the next opening keeps the mark,
    // and the worker fills the rest to the exact figures while lines are
    // posted and deleted beside it.
    void stoppedFillGoesOnAtNextOpening()
    {
        QRandomGenerator rng(7);
        yearsOfLines(rng);
        forgetTotals(true);
        QVERIFY(reopen());
        QVERIFY(GoodsTotals::readAhead(dm()));
        GoodsTotals::Step step;
        step.lines = 2;
        for (int i = 0; i < 2; ++i) {
            QVERIFY(GoodsTotals::fillStep(dm(), step));
            QVERIFY(step.ahead);
        }
        const QString passed = mark();
        QVERIFY(!passed.isEmpty());
        const QStringList before = GoodsTotalsCheck::kept(true);

        // A step that fails half-way, as a kill inside it leaves the file.
        dm().execSql("create temp trigger tst_fail before insert on main.jxc_spnhz begin select raise(abort,'停止'); end");
        QVERIFY_THROWS_EXCEPTION(DbError, GoodsTotals::fillStep(dm(), step));
        dm().execSql("drop trigger temp.tst_fail");
        QCOMPARE(mark(), passed);
        QCOMPARE(GoodsTotalsCheck::kept(true), before);

        line("xs", "G00", "W1", 2, 10, 1, "2025-03-03");
        QVERIFY(reopen());
        QCOMPARE(mark(), passed);
        QVERIFY(!GoodsTotals::yearsIntact(dm()));
        QCOMPARE(differenceWhereWhole(), QString());

        // The worker started at opening fills the rest.
        GoodsTotals::setFillBehind([] { return false; });
        for (int i = 0; i < 12; ++i)
            changeLine(rng, i, i % 3 == 0);
        GoodsTotals::waitForFills();
        QVERIFY(GoodsTotals::yearsIntact(dm()));
        QVERIFY(GoodsTotals::intact(dm()));
        QCOMPARE(GoodsTotalsCheck::difference(), QString());
    }

    // The worker's read of a year's rest ahead waits while the windows are
    // busy (their first screens have the cores), then goes on, and the
    // totals come out exact.
    void readAheadWaitsWhileWindowsBusy()
    {
        QRandomGenerator rng(11);
        yearsOfLines(rng);
        forgetTotals(true);
        QVERIFY(reopen());
        QVERIFY(!GoodsTotals::yearsIntact(dm()));
        struct Pauses : GoodsTotals::FillWatch {
            std::atomic<int> count{0};
            void readPaused() override { ++count; }
        } pauses;
        GoodsTotals::setFillWatch(&pauses);
        const auto unwatch = qScopeGuard([] {
            GoodsTotals::waitForFills();
            GoodsTotals::setFillWatch(nullptr);
        });
        const int pausesBefore = pauses.count;
        // Busy at every other question: the worker begins a read on a "not
        // busy", and the read's first look at the windows finds them busy.
        auto asked = std::make_shared<std::atomic<int>>(0);
        GoodsTotals::setFillBehind([asked] { return (*asked)++ % 2 == 1; });
        GoodsTotals::waitForFills();
        QVERIFY(pauses.count > pausesBefore);
        QVERIFY(GoodsTotals::yearsIntact(dm()));
        QVERIFY(GoodsTotals::intact(dm()));
        QCOMPARE(GoodsTotalsCheck::difference(), QString());
    }
};

QILAN_TEST_GUILESS_MAIN(tst_GoodsTotals)
#include "tst_goodstotals.moc"
