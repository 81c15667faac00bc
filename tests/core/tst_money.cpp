#include "core/money.h"
#include "testmain.h"

#include <QtTest>

// Range and overflow of Money: nothing wraps round, and the checked
// operations refuse whatever the account set could not store.
class TestMoney : public QObject {
    Q_OBJECT
private slots:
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
