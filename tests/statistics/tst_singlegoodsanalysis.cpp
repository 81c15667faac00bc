#include "goodssalesfixture.h"
#include "testmain.h"
#include "testsupport.h"

#include "core/querymodel.h"
#include "core/salesdays.h"
#include "statistics/singlegoodsanalysis.h"

#include <QtTest>

using namespace SingleGoodsAnalysis;

// Sale and return documents of 2026 on top of the month of movement lines:
// G1 sold 10 and returned 4 this year (6 of them this month), G2 of the
// sub-class sold 5, G3 of another class sold 20. "Today" is 2026-03-31;
// nothing at all is sold that day.
class tst_SingleGoodsAnalysis : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAccountSet> m_set;

    static void document(bool sale, const char *djh, const char *rq, const char *goods, double sl, double zje)
    {
        const QString head = sale ? QStringLiteral("insert into jxc_lsxsd(gl_djh,ls_xsrq) values(?,?)")
                                  : QStringLiteral("insert into jxc_xsthd(gl_djh,th_xsrq) values(?,?)");
        const QString line = sale ? QStringLiteral("insert into jxc_lsxssp(gl_djh,g_sn,ls_sl,ls_zje) values(?,?,?,?)")
                                  : QStringLiteral("insert into jxc_xsthsp(gl_djh,g_sn,th_sl,th_zje) values(?,?,?,?)");
        QVERIFY(dm().execSql(head, {djh, rq}) == 1);
        QVERIFY(dm().execSql(line, {djh, goods, sl, zje}) == 1);
    }
    static QStringList table(const QString &goods)
    {
        QStringList out;
        try {
            for (const Figure &f : figures(goods, QDate(2026, 3, 31)))
                out << QStringLiteral("%1|%2|%3|%4").arg(f.code).arg(f.year.toFixed(2), f.month.toFixed(2), f.day.toFixed(2));
        } catch (const DbError &e) {
            out << e.message();
        }
        return out;
    }

private slots:
    void init()
    {
        QCOMPARE(GoodsSalesFixture::open(m_set), QString());
        document(true, "XS1", "2026-01-10", "G1", 4, 40);
        document(true, "XS2", "2026-03-05 10:00:00", "G1", 6, 60);
        document(false, "XT1", "2026-01-20", "G1", 4, 40);
        document(true, "XS3", "2026-03-06", "G2", 5, 50);
        document(true, "XS4", "2026-03-07", "G3", 20, 100);
        document(true, "XS5", "2025-12-31", "G1", 100, 1000); // last year: not counted
    }
    void cleanup() { m_set.reset(); }

    void figuresOfOneGoods()
    {
        // Year: item 6 of all 31 and of its class 11 (sub-class G2 counted).
        // No stock row: cost 0, profit equals the amount, margin 100.
        // No sales today: every day figure 0.
        QCOMPARE(table(QStringLiteral("G1")),
                 QStringList({"5|6.00|6.00|0.00", "6|60.00|60.00|0.00", "7|19.35|19.35|0.00",
                              "8|28.57|28.57|0.00", "9|54.55|54.55|0.00", "10|54.55|54.55|0.00",
                              "11|60.00|60.00|0.00", "12|100.00|100.00|0.00", "13|0.00|0.00|0.00"}));
    }

    // The day summary and, on a set without it in place, the lines give the
    // same figures, the day's among them. Today G1 sold 2 for 30 (of 4 for
    // 50 in all, 3 for 40 in its class); a line of a goods no longer on file
    // counts for all goods only.
    void figuresAlikeFromTheSummaryAndTheLines_data()
    {
        QTest::addColumn<bool>("summary");
        QTest::newRow("day summary") << true;
        QTest::newRow("lines, summary not in place") << false;
    }
    void figuresAlikeFromTheSummaryAndTheLines()
    {
        QFETCH(bool, summary);
        document(true, "XS6", "2026-03-31 20:15:00", "G1", 2, 30);
        document(true, "XS7", "2026-03-31", "G2", 1, 10);
        document(true, "XS8", "2026-03-31", "GONE", 1, 10);
        document(true, "XS9", "2026-03-30", "G3", 7, 70);
        if (!summary)
            dm().execSql(QStringLiteral("drop trigger tr_xsrhz_goods_upd"));
        QCOMPARE(SalesDays::intact(dm()), summary);
        // Year: item 8 for 90 of all 42 for 330 and of its class 14 for 150.
        QCOMPARE(table(QStringLiteral("G1")),
                 QStringList({"5|8.00|8.00|2.00", "6|90.00|90.00|30.00", "7|19.05|19.05|50.00",
                              "8|27.27|27.27|60.00", "9|57.14|57.14|66.67", "10|60.00|60.00|75.00",
                              "11|90.00|90.00|30.00", "12|100.00|100.00|100.00", "13|0.00|0.00|0.00"}));
    }

    void costFromTheFirstStockRow()
    {
        QCOMPARE(dm().execSql(QStringLiteral("insert into jxc_kcsp(g_sn,ck_sn,kc_cbj) values('G1','01',7.5)")), 1);
        QCOMPARE(dm().execSql(QStringLiteral("insert into jxc_kcsp(g_sn,ck_sn,kc_cbj) values('G1','02',99)")), 1);
        const QStringList t = table(QStringLiteral("G1"));
        // Cost 6 × 7.50 = 45, profit 15, margin 25.
        QCOMPARE(t.mid(6), QStringList({"11|15.00|15.00|0.00", "12|25.00|25.00|0.00", "13|45.00|45.00|0.00"}));
    }

    // One point per day: the time-stamped sale of the last day is inside and
    // merges with that day's other lines.
    void dayChartGroupsByDay()
    {
        QVERIFY(GoodsSalesFixture::line("xs", "XS9", "2026-03-31 09:00:00", "G2", 2, 20, 4).isEmpty());
        const GoodsStatistics::Statement s = dayChart(QStringLiteral("G2"), QDate(2026, 3, 1), QDate(2026, 3, 31));
        QueryModel *m = dm().openQuery(QStringLiteral("Q_tst"), s.sql, s.params);
        m->waitComplete();
        QCOMPARE(m->rowCount(), 1);
        QCOMPARE(m->value(0, QStringLiteral("kdrq")).toString(), QStringLiteral("2026-03-31"));
        QCOMPARE(Money::fromVariant(m->value(0, QStringLiteral("sl"))).toFixed(2), QStringLiteral("3.00"));
        const GoodsStatistics::Statement months = monthChart(QStringLiteral("G1"), QStringLiteral("2026-03"),
                                                             QStringLiteral("2026-04"));
        m = dm().openQuery(QStringLiteral("Q_tst"), months.sql, months.params);
        m->waitComplete();
        QCOMPARE(m->rowCount(), 2);
        QCOMPARE(Money::fromVariant(m->value(0, QStringLiteral("sl"))).toFixed(2), QStringLiteral("7.00"));
    }
};

QILAN_TEST_GUILESS_MAIN(tst_SingleGoodsAnalysis)
#include "tst_singlegoodsanalysis.moc"
#include "core/datamodule.h"
