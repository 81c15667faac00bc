#include "goodstotalscheck.h"
#include "testmain.h"
#include "testsupport.h"

#include "core/accountset.h"
#include "core/datamodule.h"
#include "core/goodstotals.h"
#include "core/schema.h"

#include <QRandomGenerator>
#include <QtTest>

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

private slots:
    void init()
    {
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        QVERIFY(GoodsTotals::intact(dm()));
    }
    void cleanup() { m_set.reset(); }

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
        const QVariant none(QMetaType(QMetaType::QString));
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

        // A set made before the totals: no table, no triggers.
        for (const char *t : {"ins", "del", "upd"})
            dm().execSql(QStringLiteral("drop trigger tr_spljhz_") + QLatin1String(t));
        dm().execSql("drop table jxc_spljhz");
        line("xs", "G2", "W1", 4);
        dm().disconnectDatabase();
        QVERIFY2(AccountSet::openDefault(dm(), &error), qPrintable(error));
        QVERIFY(GoodsTotals::intact(dm()));
        QCOMPARE(GoodsTotalsCheck::difference(), QString());
        QCOMPARE(GoodsTotalsCheck::kept().size(), 3);

        Schema::recreateBusinessTablesKeepGoods(dm());
        QVERIFY(GoodsTotals::intact(dm()));
        QCOMPARE(scalar("select count(*) from jxc_spljhz"), QString("0"));
        line("xs", "G1", "W1", 2);
        QCOMPARE(GoodsTotalsCheck::difference(), QString());
    }
};

QILAN_TEST_GUILESS_MAIN(tst_GoodsTotals)
#include "tst_goodstotals.moc"
