/*
 * Checks which tip of the day is shown at the opening, how next and previous step through the
 * tips, and the switch for showing them at the start. The clock is frozen on 2024-05-01 because
 * the choice depends on the day a tip was last shown. opening picks a tip and markShown records
 * it, so the sequence moves on when the two are called in turn.
 */
#include "system/tips.h"
#include "testmain.h"
#include "platform/clock.h"
#include "coretestfixture.h"

#include <QtTest>

class TestTips : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_set = std::make_unique<FrozenAccountSet>(QDateTime(QDate(2024, 5, 1), QTime(9, 0)));
        QVERIFY(m_set->ok());
        // Removes the tips a new set brings, so that ids and order are those of addTips alone.
        dm().execSql("delete from jxc_mryt");
    }
    void cleanup()
    {
        m_set.reset();
    }

    // Tips in their shipped state: the opening shows the second tip, then
    // the third, then the second again.
    void openingSequenceFromDefaults()
    {
        const QList<qint64> ids = addTips(4);
        const QList<qint64> expected{ids[1], ids[2], ids[1]};
        for (qint64 want : expected) {
            const Tip t = TipOfDay::opening();
            QCOMPARE(t.id, want);
            // Without this mark the next opening would have no record of the tip just shown.
            TipOfDay::markShown(t);
        }
        // Marking a tip takes the mark off the one before: three calls leave a single row with
        // '1'.
        QCOMPARE(dm().queryScalar("select count(*) from jxc_mryt where mr_state='1'"), QString("1"));
        QCOMPARE(dm().queryScalar("select mr_rq from jxc_mryt where mr_state='1'"), QString("2024-05-01"));
        // The last tip marked was the second, so the third follows again; the fourth is not
        // reached.
        QCOMPARE(TipOfDay::opening().text, QString("提示3"));
    }

    // The first tip in order was shown today already: it is shown again.
    void firstTipShownTodayIsKept()
    {
        const QList<qint64> ids = addTips(3);
        // The date alone is set and mr_state stays '0', so the date decides here.
        dm().execSql("update jxc_mryt set mr_rq='2024-05-01' where id=?", {ids[0]});
        QCOMPARE(TipOfDay::opening().id, ids[0]);
    }

    void nextAndPreviousWrapAround()
    {
        const QList<qint64> ids = addTips(3);
        QCOMPARE(TipOfDay::next(ids[0]).id, ids[1]);
        // After the last tip comes the first, and before the first comes the last.
        QCOMPARE(TipOfDay::next(ids[2]).id, ids[0]);
        QCOMPARE(TipOfDay::previous(ids[1]).id, ids[0]);
        QCOMPARE(TipOfDay::previous(ids[0]).id, ids[2]);
        QCOMPARE(TipOfDay::next(ids[2]).text, QString("提示1"));
    }

    void singleTipIsShown()
    {
        const QList<qint64> ids = addTips(1);
        // There is no second tip to move on to, so the one tip serves for the opening and as its
        // own successor.
        QCOMPARE(TipOfDay::opening().id, ids[0]);
        QCOMPARE(TipOfDay::next(ids[0]).id, ids[0]);
    }

    void emptyTableShowsNothing()
    {
        const Tip t = TipOfDay::opening();
        QVERIFY(!t.isValid());
        QVERIFY(t.text.isEmpty());
        // An invalid tip is marked on purpose; the lookups after it must still find nothing.
        TipOfDay::markShown(t);
        QVERIFY(!TipOfDay::next(0).isValid());
        QVERIFY(!TipOfDay::previous(0).isValid());
    }

    void startUpSwitch()
    {
        TipOfDay::setShowAtStart(false);
        // The switch is stored as text in the column that also decides the start-up windows.
        QCOMPARE(dm().queryScalar("select t_mryt from jxc_txdisp"), QString("0"));
        QVERIFY(!TipOfDay::showAtStart());
        TipOfDay::setShowAtStart(true);
        QVERIFY(TipOfDay::showAtStart());
    }

private:
    // Adds n tips with state '0' and a date long before the frozen day, and returns their ids in
    // order. ids[k] has the text number k + 1, so ids[2] is 提示3.
    QList<qint64> addTips(int n)
    {
        QList<qint64> ids;
        for (int i = 1; i <= n; ++i) {
            dm().execSql("insert into jxc_mryt (mr_ts,mr_state,mr_rq) values (?,'0','2011-1-1')",
                         {QStringLiteral("提示%1").arg(i)});
            // Must be read right after its own insert, as the next one replaces the value.
            ids << dm().lastInsertId();
        }
        return ids;
    }

    std::unique_ptr<FrozenAccountSet> m_set;
};

QILAN_TEST_GUILESS_MAIN(TestTips)
#include "tst_tips.moc"
#include "core/datamodule.h"
