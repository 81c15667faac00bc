/*
 * Runs the goods purchase statistics against a freshly opened account set and compares the result
 * rows as text. The statement builders return SQL with its parameters; a shared helper executes
 * them and joins the chosen fields of each row with "|". The tests start from criteria for March
 * 2026 and change one or more fields, then check the detail lines, the sums per goods and the sums
 * per class. Rows are compared in order, so a changed sort fails as well as a changed figure.
 */
#include "goodspurchasefixture.h"
#include "testmain.h"
#include "testsupport.h"

#include "core/fastquery.h"
#include "core/money.h"
#include "statistics/goodspurchasestats.h"

#include <QtTest>

using namespace GoodsPurchaseStats;

// Lets Criteria travel inside a QVariant, which the data table needs for addColumn and QFETCH.
Q_DECLARE_METATYPE(GoodsPurchaseStats::Criteria)

class tst_GoodsPurchaseStats : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAccountSet> m_set;

    // The rows as "a|b|c", amounts and quantities with two decimals.
    static QStringList rows(const Statement &s, const QStringList &fields)
    {
        const QueryResult r = FastQuery::read(dm().db(), s.sql, s.params);
        QStringList out;
        for (int row = 0; row < r.rowCount(); ++row) {
            QStringList cells;
            for (const QString &f : fields) {
                const QVariant v = r.value(row, r.indexOf(f));
                // gl_djh shares the gl_ prefix of the figures but holds document numbers such as
                // "CJ3", so it is excluded here and stays plain text.
                const bool figure = f == QLatin1String("sl") || f == QLatin1String("zje") || f.startsWith(QLatin1String("gl_"));
                cells << (figure && f != QLatin1String("gl_djh") ? Money::fromVariant(v).toFixed(2) : v.toString());
            }
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    static QStringList numbers(const Statement &s) { return rows(s, {"gl_djh"}); }
    static GoodsPurchaseStats::Criteria march()
    {
        GoodsPurchaseStats::Criteria c;
        c.from = QDate(2026, 3, 1);
        c.to = QDate(2026, 3, 31);
        return c;
    }

private slots:
    void init()
    {
        // Runs before each test function and each data row, so no case sees another's data. The
        // fixture reports failure as text, and an empty string means it opened.
        QCOMPARE(GoodsPurchaseFixture::open(m_set), QString());
    }
    void cleanup() { m_set.reset(); }

    // 20 received and 5 returned: two detail lines, one summary row of 15 at
    // the net amount; both last-day lines, bare and time-stamped, are in; the
    // line of a deleted supplier still counts.
    void netOfReturns()
    {
        QCOMPARE(rows(lines(march()), {"gl_djh", "gl_sl", "gl_zje"}),
                 QStringList({"CJ3|2.00|30.00", "CJ2|4.00|80.00", "CJ5|1.00|10.00", "CT1|-5.00|-50.00",
                              "CJ1|20.00|200.00"}));
        // G2 nets CJ2 and CJ5: 4 + 1 = 5 pieces, 80 + 10 = 90.
        QCOMPARE(rows(byGoods(march()), {"g_sn", "gname", "sl", "zje", "ghsname"}),
                 QStringList({"G1|名G1|15.00|150.00|甲供货商", "G2|名G2|5.00|90.00|乙供货商", "G3|名G3|2.00|30.00|乙供货商"}));
        // A class is not rolled up into its parent: 1001 keeps its own 15 while 100101 stands
        // apart with 5.
        QCOMPARE(rows(byClass(march()), {"gc_sn", "gcname", "sl", "zje"}),
                 QStringList({"1001|轮胎|15.00|150.00", "100101|子轮胎|5.00|90.00", "201001|机油|2.00|30.00"}));
    }

    void filters_data()
    {
        QTest::addColumn<GoodsPurchaseStats::Criteria>("criteria");
        QTest::addColumn<QStringList>("numbers");
        GoodsPurchaseStats::Criteria c = march();
        c.to = QDate(2026, 3, 30);
        QTest::newRow("end day") << c << QStringList({"CJ5", "CT1", "CJ1"});
        // Starting again from march() keeps one row's filter from leaking into the next.
        c = march();
        c.from = QDate(2026, 3, 31);
        QTest::newRow("last day, bare and time-stamped") << c << QStringList({"CJ3", "CJ2"});
        c = march();
        c.classCode = QStringLiteral("1001"); // its sub-class is in, "201001" is not
        QTest::newRow("class prefix") << c << QStringList({"CJ2", "CJ5", "CT1", "CJ1"});
        c = march();
        c.key = QStringLiteral("G3");
        QTest::newRow("goods key") << c << QStringList({"CJ3"});
        c = march();
        c.find.supplierSn = QStringLiteral("S1");
        QTest::newRow("picked supplier: its code exactly") << c << QStringList({"CT1", "CJ1"});
        c = march();
        // CJ3 and CJ2 join the exact matches of the row above because their supplier's code
        // contains S1 without equalling it.
        c.find.supplierKey = QStringLiteral("S1");
        QTest::newRow("typed supplier: code contains") << c << QStringList({"CJ3", "CJ2", "CT1", "CJ1"});
        c = march();
        c.find.supplierKey = QStringLiteral("乙");
        QTest::newRow("typed supplier: name") << c << QStringList({"CJ3", "CJ2"});
        c = march();
        c.find.supplierKey = QStringLiteral("jghs");
        QTest::newRow("typed supplier: mnemonic, any case") << c << QStringList({"CT1", "CJ1"});
        c = march();
        c.find.employee = QStringLiteral("李四");
        QTest::newRow("employee") << c << QStringList({"CJ3", "CJ2"});
        c = march();
        c.find.kind = QStringLiteral("退货单");
        QTest::newRow("returns") << c << QStringList({"CT1"});
        c = march();
        c.find.kind = QStringLiteral("进货单");
        QTest::newRow("receipts") << c << QStringList({"CJ3", "CJ2", "CJ5", "CJ1"});
        c = march();
        c.find.warehouse = QStringLiteral("002");
        QTest::newRow("warehouse") << c << QStringList({"CJ2"});
    }
    void filters()
    {
        QFETCH(GoodsPurchaseStats::Criteria, criteria);
        QFETCH(QStringList, numbers);
        // this-> is needed because QFETCH declares a local list that hides the function of the
        // same name.
        QCOMPARE(this->numbers(lines(criteria)), numbers);
        // The summary narrows the same way.
        QStringList goods;
        // Goods with several lines are taken once, then sorted to match the summary's order by
        // code: "end day" gives G2, G1, G1, which becomes G1, G2.
        for (const QString &row : rows(lines(criteria), {"g_sn"}))
            if (!goods.contains(row))
                goods << row;
        goods.sort();
        QCOMPARE(rows(byGoods(criteria), {"g_sn"}), goods);
    }

    // The class page reads neither the goods key nor the find choices, but
    // does narrow by class.
    void classPageIgnoresKeyAndFind()
    {
        GoodsPurchaseStats::Criteria c = march();
        // Applied together, these four choices would leave no line at all, so the full class list
        // below shows that none of them is read.
        c.key = QStringLiteral("G3");
        c.find.supplierSn = QStringLiteral("S1");
        c.find.kind = QStringLiteral("退货单");
        c.find.warehouse = QStringLiteral("002");
        QCOMPARE(rows(byClass(c), {"gc_sn", "sl"}), QStringList({"1001|15.00", "100101|5.00", "201001|2.00"}));
        // The key G3 is still set here, yet its class 201001 is the one that drops out.
        c.classCode = QStringLiteral("1001");
        QCOMPARE(rows(byClass(c), {"gc_sn", "sl"}), QStringList({"1001|15.00", "100101|5.00"}));
    }
};

QILAN_TEST_GUILESS_MAIN(tst_GoodsPurchaseStats)
#include "tst_goodspurchasestats.moc"
#include "core/datamodule.h"
