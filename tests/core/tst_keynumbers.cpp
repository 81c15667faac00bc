#include "core/keynumbers.h"
#include "testmain.h"

#include <QtTest>

// KeyNumbers gives each key the number it was first given, through the
// table's growth, and finds no number for a key never added; TextMap finds
// each text's own value, also among texts whose hashes are the same.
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

    // Texts keyed as they are (the empty text, one a prefix of another,
    // 50,000 through the table's growth); with every hash the same, each
    // text still finds its own value and a text never added none.
    void textsFindTheirOwnValues_data()
    {
        QTest::addColumn<bool>("oneHash");
        QTest::newRow("own hashes") << false;
        QTest::newRow("every hash the same") << true;
    }
    void textsFindTheirOwnValues()
    {
        QFETCH(bool, oneHash);
        const int count = oneHash ? 2000 : 50000;
        const auto text = [](int i) { return i == 0 ? std::string() : "c" + std::to_string(i); };
        const auto check = [&](auto &map) {
            QCOMPARE(map.find("c1"), nullptr); // an empty map
            for (int i = 0; i < count; ++i)
                map[text(i)].push_back(i);
            map[text(7)].push_back(-7); // a text met again keeps its value
            QCOMPARE(map.size(), count);
            for (int i = 0; i < count; ++i) {
                const std::vector<int> *v = map.find(text(i));
                const std::vector<int> want = i == 7 ? std::vector<int>{7, -7} : std::vector<int>{i};
                if (!v || *v != want)
                    QFAIL(qPrintable(QStringLiteral("text %1 finds the wrong value").arg(i)));
            }
            QCOMPARE(map.find("c"), nullptr);
            QCOMPARE(map.find(std::to_string(count)), nullptr);
            QCOMPARE(map.find("c" + std::to_string(count)), nullptr);
        };
        struct SameHash {
            size_t operator()(std::string_view) const { return 42; }
        };
        if (oneHash) {
            TextMap<std::vector<int>, SameHash> map;
            check(map);
        } else {
            TextMap<std::vector<int>> map;
            check(map);
        }
    }
};

QILAN_TEST_GUILESS_MAIN(TestKeyNumbers)
#include "tst_keynumbers.moc"
