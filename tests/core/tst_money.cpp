#include "core/money.h"
#include "testmain.h"

#include <QtTest>

#include <cmath>
#include <random>

// Range and overflow of Money: nothing wraps round, and the checked
// operations refuse whatever the account set could not store.
class TestMoney : public QObject {
    Q_OBJECT
private slots:
    // A double reads as its decimal text to eight places would: amounts a
    // hair off four decimals, halves at the fifth, and values that are not
    // near four decimals at all, up to the largest the account set holds.
    void fromDoubleReadsAsItsText()
    {
        QList<double> values{0.1 + 0.2, 1.00005, -1.00005, 2.675, 0.00004999, 0.00005, 9999999.99995, 10000000.00005,
                             -123456.78905, 1e-9, 123.456789, 99999999.99999};
        std::mt19937_64 random(20261217);
        std::uniform_int_distribution<qint64> cents(-99999999999LL, 99999999999LL);
        std::uniform_real_distribution<double> any(-2e8, 2e8);
        for (int i = 0; i < 200000; ++i) {
            values << double(cents(random)) / 10000.0 << double(cents(random)) / 100.0 * 1.1 << any(random);
            values << double(cents(random)) / 10000.0 + 5e-5 << std::nextafter(double(cents(random)) / 10000.0, 1e9);
        }
        for (const double v : std::as_const(values)) {
            const Money text = Money::fromString(QString::number(v, 'f', 8));
            if (Money::fromDouble(v) != text)
                QFAIL(qPrintable(QStringLiteral("%1 reads %2, its text %3")
                                     .arg(QString::number(v, 'g', 17), Money::fromDouble(v).toString(), text.toString())));
        }
    }

    void checkedMul_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("product"); // "" when refused
        QTest::newRow("largest product") << "10000000" << "50000" << "500000000000";
        QTest::newRow("largest, negative") << "-10000000" << "50000" << "-500000000000";
        QTest::newRow("one beyond") << "500000000000.0001" << "1" << "";
        QTest::newRow("a fraction beyond") << "10000000.0001" << "50000" << "";
        QTest::newRow("boxes at full length") << "99999999" << "9999999" << "";
        QTest::newRow("smallest step kept") << "0.0001" << "0.5" << "0.0001";
        QTest::newRow("largest quantity at the smallest price") << "500000000000" << "0.0001" << "50000000";
    }
    void checkedMul()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, product);
        const auto p = Money::checkedMul(Money::fromString(a), Money::fromString(b));
        QCOMPARE(p.has_value(), !product.isEmpty());
        if (p)
            QCOMPARE(p->toString(), product);
    }

    void sumsOfLargeLines()
    {
        const Money line = Money::fromString(u"100000000000"); // 1e11
        std::optional<Money> sum = Money();
        int added = 0;
        while (sum && added < 10) {
            sum = Money::checkedAdd(*sum, line);
            ++added;
        }
        QCOMPARE(added, 6); // five lines reach the bound, the sixth leaves it
        QVERIFY(!Money::checkedSub(-Money::fromInt(500000000000LL), Money::fromRaw(1)));
        QCOMPARE(Money::checkedSub(Money::fromInt(500000000000LL), Money::fromInt(500000000000LL)), Money());
    }

    // The plain operators saturate, so a result beyond 64 bits never comes
    // back as a small or negative amount and one range check catches it.
    void operatorsNeverWrap()
    {
        const Money big = Money::fromString(u"99999999") * Money::fromString(u"9999999");
        QVERIFY(!big.isNegative());
        QVERIFY(!big.fitsAccountSet());
        QVERIFY(!(big * big).fitsAccountSet());
        QVERIFY((-big * big).isNegative());
        QVERIFY(!(big + big).fitsAccountSet());
        QVERIFY((-big - big).isNegative());
        QVERIFY(!Money::fromInt(INT64_MAX / 2).fitsAccountSet());
        QVERIFY(!Money::fromDouble(1e20).fitsAccountSet());
        QCOMPARE(outOfRangeError({Money::fromInt(1), big}), OutOfRangeMessage);
        QCOMPARE(outOfRangeError({Money::fromInt(500000000000LL)}), QString());
    }

    // The bound is where a stored double still keeps all four decimals.
    void boundSurvivesTheDatabase()
    {
        const Money top = Money::fromRaw(Money::MaxRaw - 1);
        QCOMPARE(Money::fromVariant(top.toVariant()), top);
        QCOMPARE(top.toString(), QString("499999999999.9999"));
    }
};

QILAN_TEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
