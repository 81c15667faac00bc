#include "rankingfixture.h"
#include "testmain.h"
#include "testsupport.h"
#include "core/accountset.h"
#include "core/goodstotals.h"
#include "statistics/salesranking.h"
#include <QtTest>

// The sales ranking of a year while the totals per year are still being
// filled: it reads the lines, and gives the figures it gives once they are in.
class tst_YearFillRanking : public QObject {
    Q_OBJECT

    static QStringList yearFillCells(const QueryResult &r)
    {
        QStringList out{r.fields.join(QLatin1Char(','))};
        for (int row = 0; row < r.rowCount(); ++row) {
            QStringList line;
            for (int c = 0; c < r.columnCount(); ++c) {
                const QVariant v = r.value(row, c);
                line << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 6) : v.toString());
            }
            out << line.join(QLatin1Char('|'));
        }
        return out;
    }

private slots:
    void rankingReadsTheLinesWhileTheYearsFill()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        // The worker a fill starts at opening waits; the test steps the fill.
        GoodsTotals::setFillBehind([] { return true; });
        QCOMPARE(RankingFixture::seed(), QString());
        QVERIFY(RankingFixture::line("xs", "2025-11-03", "G2", 3, 33, 6, "K1", "W1").isEmpty());
        using SalesRanking::Path;
        const SalesRanking::Criteria year{QDate(2026, 1, 1), QDate(2026, 12, 31), {}, {}, {}};
        QCOMPARE(SalesRanking::pathOf(year), Path::Kept);
        const QStringList lines = yearFillCells(SalesRanking::readBasic(year, Path::Statement));
        QVERIFY(lines.size() > 3);
        QCOMPARE(yearFillCells(SalesRanking::readBasic(year)), lines);

        // A set from before the totals per year.
        for (const char *t : {"ins_xs", "del_xs", "ins_cg", "del_cg", "upd"})
            dm().execSql(QStringLiteral("drop trigger tr_spnhz_") + QLatin1String(t));
        dm().execSql("drop table jxc_spnhz");
        dm().disconnectDatabase();
        QString error;
        QVERIFY2(AccountSet::openDefault(dm(), &error), qPrintable(error));
        QVERIFY(!GoodsTotals::yearsIntact(dm()));
        QVERIFY(SalesRanking::pathOf(year) != Path::Kept);
        QCOMPARE(yearFillCells(SalesRanking::readBasic(year)), lines);
        // Part-way, the rows of the goods passed are in; still the lines.
        QVERIFY(GoodsTotals::fillStep(dm(), 2));
        QVERIFY(dm().queryScalar("select count(*) from jxc_spnhz").toInt() > 0);
        QVERIFY(SalesRanking::pathOf(year) != Path::Kept);
        QCOMPARE(yearFillCells(SalesRanking::readBasic(year)), lines);

        while (GoodsTotals::fillStep(dm())) {
        }
        QCOMPARE(SalesRanking::pathOf(year), Path::Kept);
        QCOMPARE(yearFillCells(SalesRanking::readBasic(year)), lines);
        GoodsTotals::setFillBehind({});
    }
};

QILAN_TEST_GUILESS_MAIN(tst_YearFillRanking)
#include "tst_yearfillranking.moc"
