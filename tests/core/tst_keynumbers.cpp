#include "core/keynumbers.h"
#include "testmain.h"

#include <QtTest>

// KeyNumbers gives each key the number it was first given, through the
// table's growth, and finds no number for a key never added.
class TestKeyNumbers : public QObject {
    Q_OBJECT
private slots:
    void keysKeepTheirFirstNumbers()
    {
        KeyNumbers numbers;
        QCOMPARE(numbers.find(0), -1); // an empty table
        // 0 and all bits set are keys like any other; a key met again keeps
        // its number whatever next number is offered.
        const quint64 keys[] = {0, ~quint64(0), 1, quint64(1) << 32, 42};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(numbers.numberOf(keys[i], i), i);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(numbers.numberOf(keys[i], 99), i);
            QCOMPARE(numbers.find(keys[i]), i);
        }
        QCOMPARE(numbers.find(2), -1);
        QCOMPARE(numbers.find(quint64(42) << 32), -1);
    }

    // 100,000 keys grow the table many times over; keys that differ only in
    // their high half (a pair of codes) and keys one apart are all told
    // apart.
    void growthKeepsEveryNumber()
    {
        KeyNumbers numbers;
        const int count = 100000;
        const auto key = [](int i) { return i % 2 ? quint64(i) << 32 : quint64(i) * 7; };
        for (int i = 0; i < count; ++i)
            QCOMPARE(numbers.numberOf(key(i), i), i);
        for (int i = 0; i < count; ++i) {
            if (numbers.find(key(i)) != i)
                QFAIL(qPrintable(QStringLiteral("key %1 found as %2").arg(i).arg(numbers.find(key(i)))));
        }
        for (int i = 0; i < 1000; ++i)
            QCOMPARE(numbers.find((quint64(i) << 32) + 1), -1);
    }
};

QILAN_TEST_GUILESS_MAIN(TestKeyNumbers)
#include "tst_keynumbers.moc"
