/*
 * Checks that two ways of finding a key in a column of texts give the same rows: one pass that
 * marks rows over the whole column, and a question asked row by row. Texts are appended as UTF-8
 * and finish() is called before searching; both answers are then joined to a string such as "0 2"
 * and compared with one expected value.
 */
#include "platform/foldedtext.h"
#include "testmain.h"

#include <QtTest>

class TestFoldedText : public QObject {
    Q_OBJECT
private slots:
    // Rows holding a key, found in one pass over the column and row by row.
    void findsTheRowsHoldingTheKey_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("rows"); // marked rows, e.g. "0 2"
        // Row 2 is empty and adds no bytes, yet it keeps its number: the later hits must still
        // come out as 3 and 4.
        const QStringList goods{"机油滤清器", "ABC-12", "", "空气滤清器 型号7", "滤"};
        QTest::newRow("chinese in two rows") << goods << "滤清器" << "0 3";
        QTest::newRow("at the end of the last row") << goods << "滤" << "0 3 4";
        QTest::newRow("upper case folded") << goods << "abc" << "1";
        QTest::newRow("whole row") << goods << "abc-12" << "1";
        QTest::newRow("longer than every row") << goods << "机油滤清器机油滤清器" << "";
        // Laid end to end the rows read "abcd", which does hold "bc"; a hit must lie within one
        // row.
        QTest::newRow("never across two rows") << QStringList{"ab", "cd"} << "bc" << "";
        // The b at index 1 follows an x, so a search led by the key's last byte must go on to the
        // b at index 4.
        QTest::newRow("last byte early, whole key later") << QStringList{"xbxab"} << "ab" << "0";
        QTest::newRow("twice in a row, counted once") << QStringList{"aXaXa", "b"} << "a" << "0";
        QTest::newRow("one byte") << QStringList{"1", "21", "3"} << "1" << "0 1";
    }
    void findsTheRowsHoldingTheKey()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, key);
        QFETCH(QString, rows);
        FoldedColumn column;
        for (const QString &t : texts) {
            const QByteArray u = t.toUtf8();
            column.append(u.constData(), u.size());
        }
        column.finish();
        // The key is lowered here while the rows go in as they are, so "abc" finds "ABC-12" only
        // if the column folds its own text.
        const QByteArray k = FoldedText::key(key.toLower());
        std::vector<char> marks(size_t(texts.size()));
        FoldedText::markContaining(column, k, marks);
        QStringList marked, contained;
        for (int r = 0; r < texts.size(); ++r) {
            if (marks[size_t(r)])
                marked << QString::number(r);
            if (FoldedText::contains(column, r, k))
                contained << QString::number(r);
        }
        QCOMPARE(marked.join(' '), rows);
        QCOMPARE(contained.join(' '), rows);
    }
};

QILAN_TEST_GUILESS_MAIN(TestFoldedText)
#include "tst_foldedtext.moc"
