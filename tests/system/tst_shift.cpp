/*
 * Checks how an operator's shift is opened, summed up, closed and listed. Before a test, init
 * freezes the clock at 18:00, names the operator in the session and inserts an open shift row that
 * began at 08:00. The tests then add sales, returns and top-ups straight into the tables, and
 * compare either the figures computed by Shift or the row that endShift writes. The session's
 * operator ties these together, so the name has to be set before the row is inserted.
 */
#include "core/session.h"
#include "testmain.h"
#include "system/shift.h"
#include "platform/clock.h"
#include "coretestfixture.h"

#include <QtTest>

namespace {
// The frozen present, which becomes the end time of a shift closed in these tests.
const QDateTime Evening(QDate(2024, 5, 1), QTime(18, 0, 0));

// Writes one payment row for a sale or a return. The amounts are cash, stored value, bank card and
// voucher, in that order, and a return passes them as negative numbers.
void shiftAddSale(const QString &table, const QString &dateColumn, const QString &when, const QString &op,
             double xj, double czk, double yhk, double djq)
{
    // A counter sale (its stored-value part is the one it kept).
    const bool sale = table == QStringLiteral("jxc_lsxsd");
    // Table and column names go in through arg, since SQL placeholders take values alone. For a
    // sale %3 and %4 add the column ls_zt with 'qtxs'; for the return table both are empty and the
    // statement keeps six columns.
    dm().execSql(QStringLiteral("insert into %1 (%2,a_name,pos_xj,pos_czk,pos_yhk,pos_djq%3) values (?,?,?,?,?,?%4)")
                     .arg(table, dateColumn, sale ? QStringLiteral(",ls_zt") : QString(),
                          sale ? QStringLiteral(",'qtxs'") : QString()),
                 {when, op, xj, czk, yhk, djq});
}

// Writes one top-up whose total xf_je is the sum of its three parts: 200 in cash and 100 by card
// give 300. The stored-value part is 0.
void addTopUp(const QString &when, const QString &op, double xj, double xyk, double djq)
{
    dm().execSql(QStringLiteral("insert into jxc_hyxf (xf_rq,a_name,xf_je,xf_xj,xf_xyk,xf_djq,xf_czk,xf_zt) "
                                "values (?,?,?,?,?,?,0,'储值卡续费')"),
                 {when, op, xj + xyk + djq, xj, xyk, djq});
}

QString shiftValue(const QString &column, const QString &op)
{
    // The highest id is the operator's latest shift, so after beginShift this reads the new row
    // and no longer the one from init.
    return dm().queryScalar(QStringLiteral("select %1 from jxc_jbgl2 where a_name=? order by id desc limit 1").arg(column), {op});
}
}

class TestShift : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_set = std::make_unique<FrozenAccountSet>(Evening);
        QVERIFY(m_set->ok());
        editSession().operatorName = QStringLiteral("张三");
        // The flag starts as ended. Tests that need to see it change or stay put set it or call
        // beginShift themselves.
        editSession().shiftEnded = true;
        // The amounts start at zero and no end time is given, which makes this an open shift.
        dm().execSql(QStringLiteral("insert into jxc_jbgl2 (jb_begintime,a_name,jb_xjje,jb_czkje,jb_yhkje,jb_djqje,"
                                    "jb_xfje,jb_xjxf,jb_yhkxf,jb_djqxf) values ('2024-05-01 08:00:00',?,0,0,0,0,0,0,0,0)"),
                     {session().operatorName});
    }
    void cleanup()
    {
        // Runs after a failed test too, so the next one starts with a set of its own.
        m_set.reset();
    }

    // Sales and returns of the operator within the shift are added (returns
    // carry negative amounts); top-ups are counted on their own and once more
    // in the paid figures, never twice in the totals.
    void figuresOverSalesReturnsAndTopUps()
    {
        const QString me = session().operatorName;
        shiftAddSale("jxc_lsxsd", "ls_xsrq", "2024-05-01 09:00:00", me, 100, 0, 0, 0);
        shiftAddSale("jxc_lsxsd", "ls_xsrq", "2024-05-01 10:30:00", me, 50, 20, 30, 10);
        // One second before the begin time, to pin the lower edge of the shift.
        shiftAddSale("jxc_lsxsd", "ls_xsrq", "2024-05-01 07:59:59", me, 1000, 0, 0, 0); // before the shift
        shiftAddSale("jxc_lsxsd", "ls_xsrq", "2024-05-01 11:00:00", "李四", 500, 0, 0, 0);
        shiftAddSale("jxc_xsthd", "th_xsrq", "2024-05-01 12:00:00", me, -30, 0, 0, 0);
        shiftAddSale("jxc_xsthd", "th_xsrq", "2024-05-01 12:30:00", me, 0, -5, 0, 0);
        addTopUp("2024-05-01 13:00:00", me, 200, 100, 0);
        addTopUp("2024-05-01 13:30:00", "李四", 999, 0, 0);

        const ShiftFigures f = Shift::currentFigures(me);
        QCOMPARE(f.begin, QString("2024-05-01 08:00:00"));
        QCOMPARE(f.end, QString("2024-05-01 18:00:00"));
        // 100 + 50 - 30 = 120. The 1000 taken before 08:00 and the 500 of the other operator stay
        // out.
        QCOMPARE(f.cash.toString(), QString("120"));
        // 20 - 5 = 15, the return having gone back to stored value.
        QCOMPARE(f.stored.toString(), QString("15"));
        QCOMPARE(f.card.toString(), QString("30"));
        QCOMPARE(f.voucher.toString(), QString("10"));
        // The paid figures add the top-ups to the counter's: 120 + 200 = 320 in cash, 30 + 100 =
        // 130 by card, 10 + 0 = 10 in vouchers.
        QCOMPARE(f.paidCash().toString(), QString("320"));
        QCOMPARE(f.paidCard().toString(), QString("130"));
        QCOMPARE(f.paidVoucher().toString(), QString("10"));
        // Cash taken: 120 at the counter + 200 of top-ups.
        QCOMPARE(f.cashTotal().toString(), QString("320"));
        QCOMPARE(f.storedTotal().toString(), QString("15"));
        // 320 + 130 + 10 = 460. The 15 paid from stored value are not in it, as that money is
        // counted when the card is topped up.
        QCOMPARE(f.turnover().toString(), QString("460"));

        // Closing must store the figures just computed: the first four columns hold the counter's
        // amounts, the jb_..xf columns the paid ones with top-ups, and jb_xfje the turnover.
        QVERIFY(endShift().ok);
        QVERIFY(session().shiftEnded);
        QCOMPARE(shiftValue("jb_endtime", me), QString("2024-05-01 18:00:00"));
        QCOMPARE(shiftValue("jb_xjje", me), QString("120"));
        QCOMPARE(shiftValue("jb_czkje", me), QString("15"));
        QCOMPARE(shiftValue("jb_yhkje", me), QString("30"));
        QCOMPARE(shiftValue("jb_djqje", me), QString("10"));
        QCOMPARE(shiftValue("jb_xjxf", me), QString("320"));
        QCOMPARE(shiftValue("jb_yhkxf", me), QString("130"));
        QCOMPARE(shiftValue("jb_djqxf", me), QString("10"));
        QCOMPARE(shiftValue("jb_xfje", me), QString("460"));
    }

    void noSalesLeavesTopUpsOnly()
    {
        addTopUp("2024-05-01 13:00:00", session().operatorName, 80, 0, 20);
        QVERIFY(endShift().ok);
        // A sum over no rows is null in SQL, yet the stored figure has to read "0".
        QCOMPARE(shiftValue("jb_xjje", session().operatorName), QString("0"));
        QCOMPARE(shiftValue("jb_xjxf", session().operatorName), QString("80"));
        QCOMPARE(shiftValue("jb_djqxf", session().operatorName), QString("20"));
        // 80 in cash and 20 in vouchers give 100.
        QCOMPARE(shiftValue("jb_xfje", session().operatorName), QString("100"));
    }

    // Only the operator's latest row is closed; a new shift opens with zeros.
    void beginAndEndTouchTheOperatorsLatestRow()
    {
        // An open row of another operator, newer than the one from init, which neither call below
        // may touch.
        dm().execSql("insert into jxc_jbgl2 (jb_begintime,a_name) values ('2024-05-01 09:00:00','李四')");
        // One hour before Evening, so the new shift begins at 17:00.
        Clock::freezeAt(Evening.addSecs(-3600));
        QVERIFY(beginShift().ok);
        QVERIFY(!session().shiftEnded);
        QCOMPARE(dm().queryScalar("select count(*) from jxc_jbgl2 where a_name=?", {session().operatorName}), QString("2"));
        QCOMPARE(shiftValue("jb_begintime", session().operatorName), QString("2024-05-01 17:00:00"));
        QCOMPARE(shiftValue("jb_xfje", session().operatorName), QString("0"));

        // 10:00 falls into the shift begun at 08:00, not into the one begun at 17:00, so the
        // closing below finds nothing to add.
        shiftAddSale("jxc_lsxsd", "ls_xsrq", "2024-05-01 10:00:00", session().operatorName, 70, 0, 0, 0); // earlier shift
        // Back to 18:00, so that the shift ends after it began.
        Clock::freezeAt(Evening);
        QVERIFY(endShift().ok);
        QCOMPARE(shiftValue("jb_xjje", session().operatorName), QString("0"));
        // One of three rows is closed. The operator's older row stays open too; a null end time
        // does not match <>'' and is not counted.
        QCOMPARE(dm().queryScalar("select count(*) from jxc_jbgl2 where jb_endtime<>''"), QString("1"));
        QCOMPARE(shiftValue("jb_endtime", "李四"), QString());
    }

    // The records list the shifts that ended within the days, of one
    // operator or of all, newest first; an open shift is never listed.
    void recordsOfAPeriod_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("who");
        // Names in the expected order, so the sorting is checked along with the selection.
        QTest::addColumn<QStringList>("listed");
        const QDate may1(2024, 5, 1), may2(2024, 5, 2);
        // An empty name asks for all operators. The ends run from 2024-05-02 09:00:00 through
        // 23:59:59 to 12:00:00 the day before, newest first.
        QTest::newRow("every operator, two days") << may1 << may2 << QString() << QStringList{"王五", "李四", "张三"};
        // The shift that ended at 23:59:59 still belongs to a period whose last day is that day.
        QTest::newRow("last second of the day") << may1 << may1 << QString() << QStringList{"李四", "张三"};
        QTest::newRow("one operator") << may1 << may2 << "李四" << QStringList{"李四"};
        QTest::newRow("nobody that day") << QDate(2024, 4, 30) << QDate(2024, 4, 30) << QString() << QStringList{};
    }
    void recordsOfAPeriod()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, who);
        QFETCH(QStringList, listed);
        // Closes the row from init, which is the entry of 张三 in the expected lists.
        dm().execSql("update jxc_jbgl2 set jb_endtime='2024-05-01 12:00:00'");
        // The last of these rows has an empty end time. It is an open shift on a day within the
        // period and must not add a second 张三.
        dm().execSql("insert into jxc_jbgl2 (jb_begintime,jb_endtime,a_name) values "
                     "('2024-05-01 13:00:00','2024-05-01 23:59:59','李四'),"
                     "('2024-05-02 08:00:00','2024-05-02 09:00:00','王五'),"
                     "('2024-05-02 10:00:00','','张三')");
        QueryModel records;
        Shift::openRecords(records, from, to, who);
        QStringList got;
        for (int r = 0; r < records.rowCount(); ++r)
            got << records.value(r, "a_name").toString();
        QCOMPARE(got, listed);
    }

    void failedEndLeavesTheRowOpen()
    {
        // init leaves the flag true, so it is cleared here; otherwise the check below could not
        // tell that the failure left it alone.
        editSession().shiftEnded = false;
        // Without the top-up table the closing fails while it gathers its figures.
        dm().execSql("drop table jxc_hyxf");
        const Documents::PostingOutcome ended = endShift();
        QVERIFY(!ended.ok);
        QVERIFY(!ended.error.isEmpty());
        QVERIFY(!session().shiftEnded);
        // No end time was written, so the shift still counts as open.
        QCOMPARE(shiftValue("jb_endtime", session().operatorName), QString());
    }

private:
    std::unique_ptr<FrozenAccountSet> m_set;
};

QILAN_TEST_GUILESS_MAIN(TestShift)
#include "tst_shift.moc"
#include "core/datamodule.h"
